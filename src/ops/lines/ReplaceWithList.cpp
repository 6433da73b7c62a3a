#include "ops/lines/ReplaceWithList.h"

namespace tabulex::ops {

void replaceWithList(Line& line, std::size_t row, const Line& find, const Lines& list, ReplaceWithListResult& r)
{
    if (find.empty() || r.replaced >= list.size())
        return;
    std::size_t at = line.find(find);
    if (at == Line::npos)
        return;
    // The line is built anew once, at its exact size, however many of its occurrences are
    // replaced.
    std::vector<std::size_t> occurrences;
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

ReplaceWithListResult replaceWithList(Lines& lines, const Line& find, const Lines& list)
{
    ReplaceWithListResult r;
    for (std::size_t row = 0; row < lines.size() && r.replaced < list.size(); ++row)
        replaceWithList(lines[row], row, find, list, r);
    return r;
}

Outcome runReplaceDataWithList(Session& session, const ReplaceWithListParams& p,
                               const std::function<void()>& saveHistory)
{
    OperationRunner runner(session, WholeDocument | Unflagged | Unpolled);
    ReplaceWithListResult r;
    // The rows go by in order, so the entries are used from the top down; the rows after the
    // last entry stay as they are.
    RunExtras extras;
    extras.refusal = p.find.empty() ? kNoFurtherOccurrencesMessage : nullptr;
    const Outcome outcome =
        runner.run([&](Line& line, std::size_t row) { replaceWithList(line, row, p.find, p.list, r); }, {}, extras);
    if (outcome != Outcome::Completed)
        return outcome;
    if (r.replaced > 0)
        runner.surface().setCaret(r.end);
    if (r.replaced < p.list.size()) {
        session.host().warn(kNoFurtherOccurrencesMessage);
        return Outcome::Completed;
    }
    if (saveHistory)
        saveHistory();
    return Outcome::Completed;
}

}  // namespace tabulex::ops
