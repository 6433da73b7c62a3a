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
    const std::size_t n = lines.size();
    // At most one result line per line, plus the last: appended in place, so room for them all
    // keeps every line where it is while the walk goes on.
    lines.reserve(2 * n + 1);
    // The result line being built; it grows with blanks to the widest line laid over it and is
    // wiped only as far as it was written, so a long line early on costs nothing later.
    Line overlay;
    std::size_t used = 0;
    auto emit = [&] {
        std::size_t length = used;
        while (length > 0 && overlay[length - 1] <= 0x20)
            --length;
        lines.emplace_back(overlay.data(), length);
        std::fill(overlay.begin(), overlay.begin() + static_cast<std::ptrdiff_t>(used), kBlank);
        used = 0;
    };
    long long previousIndent = -1;
    for (std::size_t row = 0; row < n; ++row) {
        if (!keepGoing(poll, static_cast<long long>(row)))
            return false;
        const Line& line = lines[row];
        const std::size_t first = line.find_first_not_of(kBlank);
        const long long indent = first == Line::npos ? 0 : static_cast<long long>(first) + 1;
        if (indent <= previousIndent)
            emit();
        previousIndent = indent;
        if (first == Line::npos)
            continue;
        if (overlay.size() < line.size())
            overlay.resize(line.size(), kBlank);
        used = std::max(used, line.size());
        for (std::size_t j = first; j < line.size(); ++j) {
            if (line[j] == kBlank)
                continue;
            if (overlay[j] != kBlank)
                overlaid = true;
            overlay[j] = line[j];
        }
    }
    emit();
    return true;
}

Outcome runDeleteHtmlTags(Session& session)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.prepare();
    runner.beginWalk(static_cast<long long>(runner.work().size()));
    if (!deleteHtmlTags(runner.work(), [&runner](long long row) { return runner.poll(row); }))
        return Outcome::Stopped;
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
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
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    if (overlaid)
        session.host().warn(kOverlaidMessage);
    return Outcome::Completed;
}

}  // namespace tabulex::ops
