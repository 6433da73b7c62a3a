#include "ops/lines/ReplaceWithList.h"

namespace tabulex::ops {

ReplaceWithListResult replaceWithList(Lines& lines, const Line& find, const Lines& list)
{
    ReplaceWithListResult r;
    if (find.empty())
        return r;
    std::vector<std::size_t> occurrences;  // of one line
    for (std::size_t row = 0; row < lines.size() && r.replaced < list.size(); ++row) {
        Line& line = lines[row];
        std::size_t at = line.find(find);
        if (at == Line::npos)
            continue;
        // The line is built anew once, at its exact size, however many of its occurrences
        // are replaced.
        occurrences.clear();
        std::size_t size = line.size();
        while (at != Line::npos && r.replaced + occurrences.size() < list.size()) {
            size = size - find.size() + list[r.replaced + occurrences.size()].size();
            occurrences.push_back(at);
            at = line.find(find, at + find.size());
        }
        Line out;
        out.reserve(size);
        std::size_t from = 0;
        for (std::size_t found : occurrences) {
            out.append(line, from, found - from).append(list[r.replaced++]);
            from = found + find.size();
        }
        r.end = {row, out.size()};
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
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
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
