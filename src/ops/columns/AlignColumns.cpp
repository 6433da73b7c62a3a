#include "ops/columns/AlignColumns.h"

#include <algorithm>

#include "ops/columns/LayoutSizes.h"
#include "ops/columns/RowText.h"

namespace tabulex::ops {

namespace {

// What a line holds once every run of blanks is one blank and the characters 0..32 are cut
// from both ends.
struct FieldShape {
    std::size_t fields = 1;  // blanks + 1; an empty line has one empty field
    std::size_t widest = 0;  // length of its longest field
};

// The rules below are written once for a row's ASCII bytes and for its characters.
template <class View>
bool isTrimmed(typename View::value_type c)
{
    return static_cast<char32_t>(c) <= U' ';
}

template <class View>
View trimmed(View line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isTrimmed<View>(line[begin]))
        ++begin;
    while (end > begin && isTrimmed<View>(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

// Calls f(field, last) for every field of a trimmed, non-empty line: the runs of characters
// between runs of blanks.
template <class View, class F>
void forEachField(View line, F&& f)
{
    const auto blank = static_cast<typename View::value_type>(' ');
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = line.find(blank, start);
        if (stop == View::npos) {
            f(line.substr(start), true);
            return;
        }
        f(line.substr(start, stop - start), false);
        start = line.find_first_not_of(blank, stop);  // a trimmed line ends with a non-blank
    }
}

template <class View>
FieldShape shapeOf(View line)
{
    line = trimmed(line);
    FieldShape shape{0, 0};
    if (line.empty())
        return {1, 0};
    forEachField(line, [&](View field, bool) {
        ++shape.fields;
        shape.widest = std::max(shape.widest, field.size());
    });
    return shape;
}

template <class View, class Out>
void appendAligned(View line, std::size_t width, bool rightJustify, Out& out)
{
    using C = typename Out::value_type;
    line = trimmed(line);
    if (line.empty())
        return;  // one empty field: its padding would be trimmed away again
    forEachField(line, [&](View field, bool last) {
        const std::size_t padding = width - field.size();
        if (rightJustify)
            out.append(padding, C(' '));
        out.append(field.begin(), field.end());
        if (last)
            return;  // a left-aligned last field keeps no padding: the trim would take it off
        if (!rightJustify)
            out.append(padding, C(' '));
        out += C(' ');
    });
}

}  // namespace

Outcome runAlignColumns(Session& session, const AlignColumnsParams& p)
{
    OperationRunner runner(session, WholeDocument);
    const RowView& rows = runner.prepareView();
    const std::size_t count = rows.rowCount();
    const auto n = static_cast<long long>(count);
    Line buffer;

    // Measure every row's fields: only the common width and the number of fields are kept.
    std::size_t width = 0;
    std::size_t fields = 0;
    runner.beginWalk(n);
    for (std::size_t i = 0; i < count; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        const FieldShape shape = withRowText(rows, i, buffer, [](auto line) { return shapeOf(line); });
        width = std::max(width, shape.widest);
        fields += shape.fields;
    }
    checkResultFits(mulSize(fields, addSize(width, 1)), count);

    // Write every row with its fields padded to the common width, keeping its own break.
    RowBuilder result = runner.resultBuilder();
    result.reserve(addSize(mulSize(fields, addSize(width, 1)), mulSize(count, 2)));
    RowOutputs outputs;
    runner.beginWalk(n);
    for (std::size_t i = 0; i < count; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        withRowText(rows, i, buffer, [&](auto line) {
            auto& out = outputs.emptyFor(line);
            appendAligned(line, width, p.rightJustify, out);
            putBuilt(result, out, rows.breakAt(i));
        });
    }
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
