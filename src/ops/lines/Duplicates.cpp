#include "ops/lines/Duplicates.h"

#include <algorithm>
#include <string>

#include "ops/lines/KeyGroups.h"

namespace tabulex::ops {

namespace {

// Squeezes every run of two or more blanks to one blank.
void squeezeBlanks(Line& line)
{
    const auto pair = std::adjacent_find(line.begin(), line.end(),
                                         [](Char a, Char b) { return a == U' ' && b == U' '; });
    if (pair == line.end())
        return;
    line.erase(std::unique(pair, line.end(), [](Char a, Char b) { return a == U' ' && b == U' '; }), line.end());
}

LineView trimmedKey(LineView line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && line[begin] <= 32)
        ++begin;
    while (end > begin && line[end - 1] <= 32)
        --end;
    return line.substr(begin, end - begin);
}

}  // namespace

bool markDuplicateLines(Lines& lines, bool ignoreMultipleBlanks, const Poll& poll)
{
    const std::size_t n = lines.size();
    KeyGroups groups;
    // The squeeze is done on the way, line by line, before the line's key is read.
    const auto key = [&](std::size_t i) { return trimmedKey(lines[i]); };
    const auto pollAndSqueeze = [&](long long i) {
        if (!poll(i))
            return false;
        if (ignoreMultipleBlanks)
            squeezeBlanks(lines[static_cast<std::size_t>(i)]);
        return true;
    };
    if (!groupKeys(n, key, pollAndSqueeze, groups))
        return false;
    // Numbers in the order of the groups' first lines, which is the order of the groups.
    std::vector<std::uint32_t> number(groups.first.size(), 0);
    std::uint32_t next = 0;
    for (std::size_t g = 0; g < groups.first.size(); ++g) {
        if (groups.size[g] >= 2 && !key(groups.first[g]).empty())
            number[g] = ++next;
    }
    if (next == 0)
        return true;
    // The marked text of each numbered group, made from its first line before that changes.
    std::vector<Line> marked(next + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t g = groups.group[i];
        const std::uint32_t k = number[g];
        if (k == 0)
            continue;
        if (groups.first[g] == i)
            marked[k] = fromUtf8(std::to_string(k)) + U"-->" + lines[i];
        // A copy of exactly the marked size: assigning into the shorter line would double its
        // capacity, and with it the memory of a document full of duplicates.
        Line copy(marked[k]);
        lines[i].swap(copy);
    }
    return true;
}

Outcome runMarkDuplicateLines(Session& session, bool ignoreMultipleBlanks)
{
    return runWholeDocument(session, Plain, true, [ignoreMultipleBlanks](Lines& lines, const Poll& poll) {
        return markDuplicateLines(lines, ignoreMultipleBlanks, poll);
    });
}

void removeMarker(Line& line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= U'0' && line[digits] <= U'9')
        ++digits;
    if (digits > 0 && LineView(line).substr(digits, 3) == U"-->")
        line.erase(0, digits + 3);
}

Outcome runRemoveMarkers(Session& session)
{
    return OperationRunner(session, WholeDocument).run([](Line& line, std::size_t) { removeMarker(line); });
}

namespace {

// Whether a row, as characters or as bytes of ASCII, is empty or holds only blanks.
template <class Row>
bool isBlankRow(const Row& row)
{
    return std::all_of(row.begin(), row.end(), [](auto c) { return c == ' ' || c == 0; });
}

}  // namespace

bool removeBlankLines(Lines& lines, const Poll& poll)
{
    std::vector<char> keep(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        keep[i] = !isBlankRow(lines[i]);
    }
    keepFlagged(lines, keep);
    return true;
}

Outcome runRemoveBlankLines(Session& session)
{
    return OperationRunner(session, Unflagged)
        .filter({[](LineView row) { return isBlankRow(row); }, [](std::string_view row) { return isBlankRow(row); }, 0,
                 false});
}

}  // namespace tabulex::ops
