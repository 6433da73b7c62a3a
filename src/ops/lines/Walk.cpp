#include "ops/lines/Walk.h"

#include "ops/lines/Search.h"

namespace tabulex::ops {

void keepFlagged(Lines& lines, const std::vector<char>& keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!keep[i])
            continue;
        if (kept != i)
            lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
}

Outcome runRowsUntilRefused(Session& session, unsigned variant, const std::function<bool(Line&)>& row,
                            std::string_view refusal, const std::function<void()>& afterCompleted)
{
    OperationRunner runner(session, variant);
    runner.keepBreaksByRow();
    runner.prepare();
    if (!runner.restrain())
        return Outcome::Refused;
    runner.beginWalk(runner.lastRow() + 1);
    for (long long i = static_cast<long long>(runner.firstRow()); i <= runner.lastRow(); ++i) {
        if (!runner.poll(i))
            return Outcome::Stopped;
        if (!row(runner.work()[static_cast<std::size_t>(i)])) {
            session.host().hideProgress();
            session.host().error(refusal);
            runner.abandon();
            return Outcome::Refused;
        }
    }
    runner.finish(runner.lastRow());
    if (afterCompleted)
        afterCompleted();
    return Outcome::Completed;
}

Outcome runRowsWithOffset(Session& session, std::string_view offsetText, LineView find,
                          const std::function<void(Line&, long long offset)>& edit,
                          const std::function<void()>& afterCompleted)
{
    const std::optional<long long> offset = parseOffset(offsetText);
    return runRowsUntilRefused(
        session, Unflagged,
        [&](Line& line) {
            if (!offset)
                return !containsData(line, find);
            edit(line, *offset);
            return true;
        },
        invalidIntegerMessage(offsetText), afterCompleted);
}

}  // namespace tabulex::ops
