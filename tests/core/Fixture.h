// A session over in-memory surfaces with a recording host.
#pragma once

#include <string>

#include "core/OperationRunner.h"
#include "core/RecordingHost.h"

namespace tabulex::testing {

inline Lines numberedLines(int n)
{
    Lines out;
    for (int i = 1; i <= n; ++i)
        out.push_back(U"line" + fromUtf8(std::to_string(i)));
    return out;
}

struct SessionFixture {
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    Session session{editor, sheet, host};

    explicit SessionFixture(Lines lines = {}) { editor.setLines(std::move(lines)); session.textChanged = false; }

    // Appends '*' to every row it visits.
    Outcome markRows(unsigned variant = Plain, const std::function<void()>& after = {})
    {
        return OperationRunner(session, variant).run([](Line& l, std::size_t) { l += U'*'; }, after);
    }
};

// Rows `from` to `to` only, as unchecking "Auto reset" and filling the two fields does.
inline void restrain(SessionFixture& f, long long from, long long to)
{
    f.session.rowRestraint.setAutoReset(false);
    f.session.rowRestraint.setFrom(from);
    f.session.rowRestraint.setTo(to);
}

}  // namespace tabulex::testing
