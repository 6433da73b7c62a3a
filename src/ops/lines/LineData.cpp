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

// Rebuilds the lines in place while the stretches are cut out: lines before the reading place
// have been read for good, so the output (never longer than what was read) can take their slots.
class Stripper {
public:
    Stripper(Lines& lines, const Poll& poll) : lines_(lines), poll_(poll) {}

    // The first occurrence at or after `from`; a line break is never part of one.
    std::optional<Place> find(Place from, const AsciiCaseMatcher& data)
    {
        for (std::size_t l = from.line; l < lines_.size(); ++l) {
            if (l > polled_) {
                polled_ = l;
                if (!poll_(static_cast<long long>(l))) {
                    stopped_ = true;
                    return std::nullopt;
                }
            }
            if (auto c = data.find(lines_[l], l == from.line ? from.column : 0))
                return Place{l, *c};
        }
        return std::nullopt;
    }

    // Copies the text from `from` up to `to` into the output.
    void keep(Place from, Place to)
    {
        if (from.line == to.line) {
            current_.append(lines_[from.line], from.column, to.column - from.column);
            return;
        }
        endLine(from);
        for (std::size_t l = from.line + 1; l < to.line; ++l)
            emit(std::move(lines_[l]));
        if (to.line < lines_.size())
            current_.append(lines_[to.line], 0, to.column);
    }

    // Copies the rest of the text from `from` and gives the output its place.
    void finish(Place from)
    {
        if (from.line < lines_.size()) {
            endLine(from);
            for (std::size_t l = from.line + 1; l < lines_.size(); ++l)
                emit(std::move(lines_[l]));
        }
        lines_.resize(written_);
    }

    bool stopped() const { return stopped_; }

private:
    // The output line under way ends with the rest of line `from.line`.
    void endLine(Place from)
    {
        Line& source = lines_[from.line];
        if (current_.empty() && from.column == 0) {
            emit(std::move(source));  // an untouched line is moved, not copied
            return;
        }
        current_.append(source, from.column);
        // Appending pieces may have doubled the capacity; keep the document at its size.
        if (current_.capacity() > current_.size() + current_.size() / 4 + 16)
            current_.shrink_to_fit();
        emit(std::move(current_));
        current_ = Line();
    }

    void emit(Line&& line)
    {
        if (&lines_[written_] != &line)
            lines_[written_] = std::move(line);
        ++written_;
    }

    Lines& lines_;
    const Poll& poll_;
    Line current_;
    std::size_t written_ = 0;
    std::size_t polled_ = 0;
    bool stopped_ = false;
};

}  // namespace

bool stripOutData(Lines& lines, LineView start, LineView end, const Poll& poll)
{
    if (start.empty() || end.empty() || lines.empty())
        return true;
    if (!poll(0))
        return false;
    const AsciiCaseMatcher s(start);
    const AsciiCaseMatcher e(end);
    Stripper text(lines, poll);
    Place at;
    for (;;) {
        const std::optional<Place> c = text.find(at, s);
        if (!c)
            break;
        const std::optional<Place> f = text.find(at, e);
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

Outcome runStripOutData(Session& session, const StripOutDataParams& p, const std::function<void()>& saveHistory)
{
    return runWholeDocument(
        session, Unflagged, false,
        [&p](Lines& lines, const Poll& poll) { return stripOutData(lines, p.start, p.end, poll); }, saveHistory);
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
