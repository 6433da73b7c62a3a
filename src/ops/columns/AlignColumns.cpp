/*
 * Lines up blank-separated fields by giving them one common width across the document.
 * runAlignColumns first has normaliseFields compact and measure every line, then has padFields
 * rebuild each one. The passes cannot be merged, because the widest field may stand in the last
 * line. Either pass ends early with Outcome::Stopped when the runner's poll returns false.
 */
#include "ops/columns/AlignColumns.h"

#include <algorithm>

#include "ops/columns/LayoutSizes.h"

namespace tabulex::ops {

namespace {

// Control characters are cut at the ends only; inside a line a TAB is part of its field, since
// only U' ' separates.
bool isTrimmed(Char c) { return c <= U' '; }

}  // namespace

FieldShape normaliseFields(Line& line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isTrimmed(line[begin]))
        ++begin;
    while (end > begin && isTrimmed(line[end - 1]))
        --end;
    FieldShape shape;
    std::size_t out = 0;
    std::size_t field = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Char c = line[i];
        if (c == U' ') {
            // Compacting in place works because out never passes i, so no unread character is
            // overwritten. "  ab   c " becomes "ab c" with two fields, the widest 2.
            if (line[out - 1] == U' ')
                continue;  // the first character is never a blank, so out > 0 here
            shape.widest = std::max(shape.widest, field);
            field = 0;
            ++shape.fields;
        } else {
            ++field;
        }
        line[out++] = c;
    }
    // The last field has no blank after it, so the loop has not measured it yet.
    shape.widest = std::max(shape.widest, field);
    line.resize(out);
    return shape;
}

void padFields(Line& line, std::size_t width, bool rightJustify)
{
    if (line.empty())
        return;  // one empty field: its padding would be trimmed away again
    const auto blanks = static_cast<std::size_t>(std::count(line.begin(), line.end(), U' '));
    // A left-aligned last field keeps no padding: the trim at the right end would take it off.
    const std::size_t lastLength = blanks == 0 ? line.size() : line.size() - line.rfind(U' ') - 1;
    const std::size_t step = addSize(width, 1);
    // This is the exact final length. With width 3, "ab c" takes 2 * 4 - 1 = 7 characters
    // right-justified (" ab   c") and 1 * 4 + 1 = 5 otherwise ("ab  c").
    const std::size_t size = rightJustify ? mulSize(blanks + 1, step) - 1 : addSize(mulSize(blanks, step), lastLength);
    Line out;
    out.reserve(size);
    std::size_t start = 0;
    for (;;) {
        std::size_t stop = line.find(U' ', start);
        const bool last = stop == Line::npos;
        if (last)
            stop = line.size();
        // The width must be at least the longest field's length, or this unsigned difference
        // wraps; the caller's maximum over all lines ensures it.
        const std::size_t padding = width - (stop - start);
        if (rightJustify)
            out.append(padding, U' ');
        out.append(line, start, stop - start);
        if (last)
            break;
        if (!rightJustify)
            out.append(padding, U' ');
        out += U' ';
        start = stop + 1;
    }
    line.swap(out);
}

Outcome runAlignColumns(Session& session, const AlignColumnsParams& p)
{
    OperationRunner runner(session, WholeDocument);
    runner.keepBreaksByRow();
    runner.prepare();
    Lines& lines = runner.work();
    const auto n = static_cast<long long>(lines.size());

    // Collapse, trim and measure every line.
    std::size_t width = 0;
    std::size_t fields = 0;
    runner.beginWalk(n);
    for (long long i = 0; i < n; ++i) {
        if (!runner.poll(i))
            return Outcome::Stopped;
        const FieldShape shape = normaliseFields(lines[static_cast<std::size_t>(i)]);
        width = std::max(width, shape.widest);
        fields += shape.fields;
    }
    // Counting every field at full width plus one blank gives an upper bound for the padded text,
    // checked before any line grows.
    checkResultFits(mulSize(fields, addSize(width, 1)), lines.size());
    // Pad every field to the common width and join the fields again.
    runner.beginWalk(n);
    for (long long i = 0; i < n; ++i) {
        if (!runner.poll(i))
            return Outcome::Stopped;
        padFields(lines[static_cast<std::size_t>(i)], width, p.rightJustify);
    }
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
