#include "ops/text/HtmlTools.h"

#include <algorithm>

namespace tabulex::ops {

namespace {

constexpr Char kBlank = U' ';

}  // namespace

bool deleteHtmlTags(Lines& lines, const Poll& poll)
{
    // A "<" opens a tag only when some ">" follows it somewhere in the text: find the last ">".
    std::size_t lastRow = 0;
    std::size_t lastColumn = Line::npos;
    for (std::size_t row = lines.size(); row-- > 0;) {
        const std::size_t c = lines[row].rfind(U'>');
        if (c != Line::npos) {
            lastRow = row;
            lastColumn = c;
            break;
        }
    }
    if (lastColumn == Line::npos)
        return keepGoing(poll, 0);
    auto closedLater = [&](std::size_t row, std::size_t column) {
        return row < lastRow || (row == lastRow && column < lastColumn);
    };

    Lines out;
    out.reserve(lines.size());
    Line current;
    bool inTag = false;  // a tag is open: the line break before this line lies inside it
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (!keepGoing(poll, static_cast<long long>(row)))
            return false;
        Line& line = lines[row];
        if (!inTag && line.find(U'<') == Line::npos) {
            out.push_back(std::move(line));  // nothing to delete in this line
            continue;
        }
        if (!inTag)
            current.reserve(line.size());
        std::size_t i = 0;
        while (i < line.size()) {
            if (inTag) {
                const std::size_t close = line.find(U'>', i);
                if (close == Line::npos) {
                    i = line.size();
                    break;
                }
                inTag = false;
                i = close + 1;
                continue;
            }
            const std::size_t open = line.find(U'<', i);
            if (open == Line::npos || !closedLater(row, open)) {
                current.append(line, i);
                i = line.size();
                break;
            }
            current.append(line, i, open - i);
            inTag = true;
            i = open + 1;
        }
        Line().swap(line);  // done with: the text is not held twice
        if (inTag)
            continue;  // the next line joins this one
        out.push_back(std::move(current));
        current = Line();
    }
    lines.swap(out);
    return true;
}

bool htmlRealign(Lines& lines, bool& overlaid, const Poll& poll)
{
    overlaid = false;
    if (lines.empty())
        return true;
    Lines results;
    Line overlay;  // grows with blanks to the widest line laid over it
    auto emit = [&] {
        Line l;
        l.swap(overlay);
        auto last = std::find_if(l.rbegin(), l.rend(), [](Char c) { return c > 0x20; });
        l.erase(last.base(), l.end());
        results.push_back(std::move(l));
    };
    long long previousIndent = -1;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (!keepGoing(poll, static_cast<long long>(row)))
            return false;
        const Line& line = lines[row];
        const std::size_t first = line.find_first_not_of(kBlank);
        const long long indent = first == Line::npos ? 0 : static_cast<long long>(first) + 1;
        if (indent <= previousIndent)
            emit();
        previousIndent = indent;
        if (overlay.size() < line.size())
            overlay.resize(line.size(), kBlank);
        for (std::size_t j = first == Line::npos ? line.size() : first; j < line.size(); ++j) {
            if (line[j] == kBlank)
                continue;
            if (overlay[j] != kBlank)
                overlaid = true;
            overlay[j] = line[j];
        }
    }
    emit();
    lines.reserve(lines.size() + results.size());
    std::move(results.begin(), results.end(), std::back_inserter(lines));
    return true;
}

Outcome runDeleteHtmlTags(Session& session)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.prepare();
    runner.beginWalk(static_cast<long long>(runner.work().size()));
    if (!deleteHtmlTags(runner.work(), [&runner](long long row) { return runner.poll(row); }))
        return Outcome::Stopped;
    runner.finish(std::nullopt);
    return Outcome::Completed;
}

Outcome runHtmlRealign(Session& session)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.keepBreaksByRow();
    runner.prepare();
    runner.beginWalk(static_cast<long long>(runner.work().size()));
    bool overlaid = false;
    if (!htmlRealign(runner.work(), overlaid, [&runner](long long row) { return runner.poll(row); }))
        return Outcome::Stopped;
    runner.finish(std::nullopt);
    if (overlaid)
        session.host().warn(kOverlaidMessage);
    return Outcome::Completed;
}

}  // namespace tabulex::ops
