// Line-by-line rewriting of a text, over the lines of a surface or straight over the bytes of a
// file. A rewrite turns one line into one or more lines; every line keeps its own line break,
// and where a line became several, the ones before the last get the text's common break.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/FileIO.h"
#include "core/Host.h"
#include "core/Text.h"

namespace tabulex::ops {

class LineRewrite {
public:
    virtual ~LineRewrite() = default;
    // Rewrites line `row` (`last`: no line follows it). Returns false when the line stays as it
    // is; otherwise `out`, empty on entry, holds the lines it becomes (at least one).
    virtual bool rewrite(const Line& line, std::size_t row, bool last, Lines& out) = 0;
    // Whether rewriteLineBytes can take every line in place of rewrite(): the rewrite puts ASCII
    // characters in place of ASCII characters only (the same bytes in UTF-8 and Windows-1252)
    // and never makes a line into several.
    virtual bool worksOnBytes() const { return false; }
    // rewrite() over a line's bytes: appends the new bytes of the line to `out` and returns
    // true, or returns false, appending nothing, when the line stays as it is.
    virtual bool rewriteLineBytes(std::string_view, std::size_t, bool, std::string&) { return false; }
    // True once no later line can change (a rewrite that replaces one occurrence only).
    virtual bool finished() const { return false; }
    // Whether the rewrite may put in characters that Windows-1252 cannot hold.
    virtual bool mayAddNon1252() const { return false; }
    // Back to the state before the first line.
    virtual void reset() {}
};

struct RewriteOutcome {
    bool completed = true;     // false: stopped by the poll
    bool changed = false;      // some line was rewritten
    std::size_t rowsDone = 0;  // rows handed to the rewrite
};

// Rewrites the lines in place. poll(row) is asked before each row; false stops the walk, and the
// rows before it stay rewritten. Rewritten lines that became several are put in place in one
// linear pass.
RewriteOutcome rewriteLines(Lines& lines, LineBreaks& breaks, LineRewrite& rewrite,
                            const std::function<bool(std::size_t row)>& poll = {});

// Whether the bytes are a text that starts with a UTF-16 byte order mark (and has whole UTF-16
// units), which rewriteBytes does not take.
bool isUtf16Text(std::string_view bytes);

struct ByteRewriteReport {
    bool changed = false;
    bool toUtf8 = false;  // a Windows-1252 text came out as UTF-8, as it gained other characters
};

// Rewrites a UTF-8 or Windows-1252 text (as the command line reads it) straight from its bytes,
// with the same result as decoding it, rewriting its lines and encoding them again: unchanged
// lines are copied byte for byte, so a run that changes nothing gives back the input. The
// result goes to `sink` in pieces. `stop` is asked between pieces (true throws Interrupted);
// `progress` (may be null) is shown in bytes.
ByteRewriteReport rewriteBytes(std::string_view bytes, LineRewrite& rewrite,
                               const std::function<void(std::string_view)>& sink, const StopCheck& stop,
                               Host* progress);

}  // namespace tabulex::ops
