#include "ops/lines/ReplaceWithList.h"

namespace tabulex::ops {

ReplaceWithListResult replaceWithList(Lines& lines, const Line& find, const Lines& list)
{
    ReplaceWithListResult r;
    if (find.empty())
        return r;
    for (std::size_t row = 0; row < lines.size() && r.replaced < list.size(); ++row) {
        Line& line = lines[row];
        std::size_t at = line.find(find);
        if (at == Line::npos)
            continue;
        // The line is built anew once, however many of its occurrences are replaced.
        Line out;
        out.reserve(line.size());
        std::size_t from = 0;
        while (at != Line::npos && r.replaced < list.size()) {
            out.append(line, from, at - from).append(list[r.replaced++]);
            from = at + find.size();
            r.end = {row, out.size()};
            at = line.find(find, from);
        }
        out.append(line, from);
        line.swap(out);
    }
    return r;
}

Outcome runReplaceDataWithList(Session& session, const ReplaceWithListParams& p,
                               const std::function<void()>& saveHistory)
{
    OperationRunner runner(session, WholeDocument | Unflagged | Unpolled);
    runner.keepBreaksByRow();
    runner.prepare();
    if (p.find.empty()) {
        session.host().warn(kNoFurtherOccurrencesMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    const ReplaceWithListResult r = replaceWithList(runner.work(), p.find, p.list);
    Surface& surface = runner.surface();
    runner.finish(std::nullopt);
    if (r.replaced > 0)
        surface.setCaret(r.end);
    if (r.replaced < p.list.size()) {
        session.host().warn(kNoFurtherOccurrencesMessage);
        return Outcome::Completed;
    }
    if (saveHistory)
        saveHistory();
    return Outcome::Completed;
}

}  // namespace tabulex::ops
