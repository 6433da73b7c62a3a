#include "ops/lines/LineData.h"

#include <algorithm>

#include "ops/lines/Search.h"

namespace tabulex::ops {

void removeCharacters(Line& line, long long start, long long count)
{
    const auto length = static_cast<long long>(line.size());
    if (start < 1 || start > length || count <= 0)
        return;
    line.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, length - start + 1)));
}

void deleteRetainLineData(Line& line, LineView find, bool retain, bool after, long long offset)
{
    const std::optional<std::size_t> found = findData(line, find);
    if (!found)
        return;
    const long long p = static_cast<long long>(*found) + 1;
    const long long f = static_cast<long long>(find.size());
    const long long n = offset;
    const long long whole = static_cast<long long>(line.size());  // "to the end": all that is left
    if (!retain && !after)
        removeCharacters(line, 1, p + n - 1);
    else if (!retain && after)
        removeCharacters(line, p + f + n, whole);
    else if (retain && !after)
        removeCharacters(line, p + n, whole);
    else
        removeCharacters(line, 1, p + f + n - 1);
}

Outcome runDeleteRetainLineData(Session& session, const DeleteRetainLineDataParams& p,
                                const std::function<void()>& saveHistory)
{
    return runRowsWithOffset(
        session, p.offset, p.find,
        [&p](Line& line, long long offset) { deleteRetainLineData(line, p.find, p.retain, p.after, offset); },
        saveHistory);
}

namespace {

// A place in the text: a line and a column in it (0-based).
struct Place {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const Place&) const = default;
};

// A row of a view decoded when it is asked for, kept while the same row is asked for again.
class DecodedRow {
public:
    LineView get(const RowView& rows, std::size_t row)
    {
        if (row != row_) {
            rows.decode(row, line_);
            row_ = row;
        }
        return line_;
    }

private:
    std::size_t row_ = static_cast<std::size_t>(-1);
    Line line_;
};

// Builds the result while the stretches are cut out: the text between them is put into the
// result as it is read, rows that no stretch touches copied as they are.
class Stripper {
public:
    Stripper(const RowView& rows, RowBuilder& result, const Poll& poll)
        : rows_(rows), result_(result), poll_(poll), breaks_(rows)
    {
    }

    // The first occurrence at or after `from`, read through `cache`; a line break is never
    // part of one.
    std::optional<Place> find(Place from, const AsciiCaseMatcher& data, DecodedRow& cache)
    {
        for (std::size_t l = from.line; l < rows_.rowCount(); ++l) {
            if (l > polled_) {
                polled_ = l;
                if (!poll_(static_cast<long long>(l))) {
                    stopped_ = true;
                    return std::nullopt;
                }
            }
            if (auto c = data.find(cache.get(rows_, l), l == from.line ? from.column : 0))
                return Place{l, *c};
        }
        return std::nullopt;
    }

    // Puts the text from `from` up to `to` into the result.
    void keep(Place from, Place to)
    {
        if (from.line == to.line) {
            const LineView line = row_.get(rows_, from.line);
            current_.append(line.substr(from.column, to.column - from.column));
            return;
        }
        endLine(from);
        copyRows(from.line + 1, to.line);
        if (to.line < rows_.rowCount())
            current_.append(row_.get(rows_, to.line).substr(0, to.column));
    }

    // Puts the rest of the text from `from` into the result.
    void finish(Place from)
    {
        if (from.line >= rows_.rowCount())
            return;
        endLine(from);
        copyRows(from.line + 1, rows_.rowCount());
    }

    bool stopped() const { return stopped_; }

private:
    // The result row under way ends with the rest of row `from.line`, and with its break (or
    // the break TextBreaks keeps for a row of its text).
    void endLine(Place from)
    {
        if (current_.empty() && from.column == 0) {
            copyRows(from.line, from.line + 1);  // an untouched row
            return;
        }
        current_.append(row_.get(rows_, from.line).substr(from.column));
        result_.put(current_, breaks_.forNew(current_).value_or(rows_.breakAt(from.line)));
        current_.clear();
    }

    void copyRows(std::size_t from, std::size_t to)
    {
        for (std::size_t l = from; l < to; ++l) {
            result_.copy(rows_, l);
            breaks_.copied(l);
        }
    }

    const RowView& rows_;
    RowBuilder& result_;
    const Poll& poll_;
    TextBreaks breaks_;
    DecodedRow row_;
    Line current_;
    std::size_t polled_ = 0;
    bool stopped_ = false;
};

}  // namespace

bool stripOutRows(const RowView& rows, LineView start, LineView end, RowBuilder& result, const Poll& poll)
{
    if (start.empty() || end.empty() || rows.rowCount() == 0) {
        result.copyRows(rows, 0, rows.rowCount());
        return true;
    }
    if (!poll(0))
        return false;
    const AsciiCaseMatcher s(start);
    const AsciiCaseMatcher e(end);
    Stripper text(rows, result, poll);
    DecodedRow startRow;
    DecodedRow endRow;
    Place at;
    for (;;) {
        const std::optional<Place> c = text.find(at, s, startRow);
        if (!c)
            break;
        const std::optional<Place> f = text.find(at, e, endRow);
        if (!f)
            break;
        // The stretch runs from S through the last character of E; an E that ends before or
        // where S begins ends the run.
        const Place last{f->line, f->column + e.size() - 1};
        if (*c >= last)
            break;
        text.keep(at, *c);
        at = Place{f->line, f->column + e.size()};
    }
    if (text.stopped())
        return false;
    text.finish(at);
    return true;
}

bool stripOutData(Lines& lines, LineView start, LineView end, const Poll& poll)
{
    return rebuildLines(lines, [&](const RowView& rows, RowBuilder& result) {
        return stripOutRows(rows, start, end, result, poll);
    });
}

Outcome runStripOutData(Session& session, const StripOutDataParams& p, const std::function<void()>& saveHistory)
{
    return runBuiltWalk(
        session, Unflagged, false,
        [&p](const RowView& rows, RowBuilder& result, const Poll& poll) {
            return stripOutRows(rows, p.start, p.end, result, poll);
        },
        saveHistory);
}

void appendData(Line& line, const AppendDataParams& p)
{
    if (p.onlyContaining && !containsData(line, p.find))
        return;
    const auto blanks = static_cast<std::size_t>(std::max(p.blanks, 0LL));
    Line out;
    out.reserve(line.size() + blanks + p.data.size());
    out.append(line).append(blanks, U' ').append(p.data);
    line.swap(out);
}

Outcome runAppendData(Session& session, const AppendDataParams& p, const std::function<void()>& saveHistory)
{
    return OperationRunner(session, Unflagged)
        .run([&p](Line& line, std::size_t) { appendData(line, p); }, saveHistory);
}

}  // namespace tabulex::ops
