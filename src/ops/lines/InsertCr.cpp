#include "ops/lines/InsertCr.h"

#include "ops/lines/Walk.h"

#include <algorithm>
#include <deque>

namespace tabulex::ops {

namespace {

constexpr Char kBlank = U' ';

// What follows line `row` in the joined text.
LineView joinAfter(const std::vector<bool>& sentences, std::size_t row)
{
    return !sentences.empty() && sentences[row] ? kSentenceJoin : kJoinBlank;
}

// The rows of the joined text: lines held in memory, each released once it has been read to
// its end, so the text is never held twice.
class HeldRows {
public:
    explicit HeldRows(Lines& lines) : lines_(lines) {}
    std::size_t count() const { return lines_.size(); }
    std::size_t size(std::size_t row) const { return lines_[row].size(); }
    LineView at(std::size_t row, Line& /*buffer*/) const { return lines_[row]; }
    void release(std::size_t row) { Line().swap(lines_[row]); }

private:
    Lines& lines_;
};

// The same over a view's rows, each decoded into a buffer of its reader's when it is reached.
class ViewRows {
public:
    explicit ViewRows(const RowView& rows) : rows_(rows) {}
    std::size_t count() const { return rows_.rowCount(); }
    std::size_t size(std::size_t row) const
    {
        if (const auto ascii = rows_.asciiBytes(row))
            return ascii->size();
        rows_.decode(row, sizing_);
        return sizing_.size();
    }
    LineView at(std::size_t row, Line& buffer) const
    {
        rows_.decode(row, buffer);
        return buffer;
    }
    void release(std::size_t /*row*/) {}

private:
    const RowView& rows_;
    mutable Line sizing_;
};

// The joined text read front to back: each line's characters, then what joins it to the next.
// A line is released as soon as it has been read to its end.
template <class Rows>
class JoinedReader {
public:
    JoinedReader(Rows& rows, const std::vector<bool>& sentences) : rows_(rows), sentences_(sentences) {}

    // Appends the next n characters (no more than are left) to out.
    void take(std::size_t n, Line& out)
    {
        while (n > 0) {
            const LineView line = current();
            const std::size_t size = line.size();
            if (column_ < size) {
                const std::size_t k = std::min(n, size - column_);
                out.append(line.substr(column_, k));
                column_ += k;
                n -= k;
                continue;
            }
            const LineView join = joinAfter(sentences_, row_);
            const std::size_t at = column_ - size;
            const std::size_t k = std::min(n, join.size() - at);
            out.append(join.substr(at, k));
            column_ += k;
            n -= k;
            if (column_ == size + join.size()) {
                rows_.release(row_);
                ++row_;
                column_ = 0;
            }
        }
    }

private:
    // The row being read, decoded once.
    LineView current()
    {
        if (loaded_ != row_) {
            line_ = rows_.at(row_, buffer_);
            loaded_ = row_;
        }
        return line_;
    }

    Rows& rows_;
    const std::vector<bool>& sentences_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t loaded_ = static_cast<std::size_t>(-1);
    LineView line_;
    Line buffer_;
};

// Finds the blanks of the joined text, front to back, never reading a character twice; it
// runs ahead of the reader, so it never meets a released line.
template <class Rows>
class BlankScanner {
public:
    BlankScanner(const Rows& rows, const std::vector<bool>& sentences) : rows_(rows), sentences_(sentences) {}

    // Scans on until a blank at or after `index` has been seen, forgetting the blanks before
    // `from` (already cut off). The joined text ends with a blank, so one is always found.
    void reach(std::size_t index, std::size_t from)
    {
        while (!blanks_.empty() && blanks_.front() < from)
            blanks_.pop_front();
        while (blanks_.empty() || blanks_.back() < index) {
            const LineView line = current();
            const std::size_t j = line.find(kBlank, column_);
            if (j != LineView::npos) {
                position_ += j - column_;
                blanks_.push_back(position_++);
                column_ = j + 1;
                continue;
            }
            position_ += line.size() - column_;
            for (Char c : joinAfter(sentences_, row_)) {
                if (c == kBlank)
                    blanks_.push_back(position_);
                ++position_;
            }
            ++row_;
            column_ = 0;
        }
    }
    // The last blank at or before `index`, if any, and the first one at or after it.
    std::optional<std::size_t> atOrBefore(std::size_t index) const
    {
        auto it = std::upper_bound(blanks_.begin(), blanks_.end(), index);
        if (it == blanks_.begin())
            return std::nullopt;
        return *(it - 1);
    }
    std::size_t atOrAfter(std::size_t index) const { return *std::lower_bound(blanks_.begin(), blanks_.end(), index); }

private:
    // The row being scanned, decoded once.
    LineView current()
    {
        if (loaded_ != row_) {
            line_ = rows_.at(row_, buffer_);
            loaded_ = row_;
        }
        return line_;
    }

    const Rows& rows_;
    const std::vector<bool>& sentences_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t position_ = 0;  // index in the joined text of (row_, column_)
    std::deque<std::size_t> blanks_;
    std::size_t loaded_ = static_cast<std::size_t>(-1);
    LineView line_;
    Line buffer_;
};

template <class Rows>
std::size_t joinedLengthOf(const Rows& rows, const std::vector<bool>& sentences)
{
    std::size_t n = 0;
    for (std::size_t row = 0; row < rows.count(); ++row)
        n += rows.size(row) + joinAfter(sentences, row).size();
    return n;
}

// The cutting of cutJoinedText over a row source of `total` joined characters; each line cut
// goes to put(Line&&). False when a poll said stop.
template <class Rows, class Put>
bool cutJoined(Rows& rows, std::size_t total, std::size_t width, bool nearestBlank, const Poll& poll,
               const std::vector<bool>& sentences, Put&& put)
{
    JoinedReader<Rows> reader(rows, sentences);
    BlankScanner<Rows> blanks(rows, sentences);
    std::size_t start = 0;
    Line line;
    while (total - start > width) {
        if (!keepGoing(poll, static_cast<long long>(start)))
            return false;
        std::size_t cut = width;
        if (nearestBlank) {
            // Positions are indexes into the joined text; `at` is the width's own position.
            const std::size_t at = start + width - 1;
            blanks.reach(at, start);
            const std::size_t after = blanks.atOrAfter(at);
            const std::optional<std::size_t> before = blanks.atOrBefore(at);
            cut = (before && at - *before < after - at ? *before : after) - start + 1;
        }
        line.clear();  // emptied, or moved away by put
        line.reserve(cut);
        reader.take(cut, line);
        put(line);
        start += cut;
    }
    line.clear();
    line.reserve(total - start);
    reader.take(total - start, line);
    put(line);
    return true;
}

}  // namespace

std::size_t joinedLength(const Lines& lines, const std::vector<bool>& sentences)
{
    std::size_t n = 0;
    for (std::size_t row = 0; row < lines.size(); ++row)
        n += lines[row].size() + joinAfter(sentences, row).size();
    return n;
}

std::optional<Lines> cutJoinedText(Lines lines, std::size_t width, bool nearestBlank, const Poll& poll,
                                   const std::vector<bool>& sentences)
{
    Lines out;
    if (lines.empty() || width == 0)
        return out;
    const std::size_t total = joinedLength(lines, sentences);
    out.reserve(total / width + 1);
    HeldRows rows(lines);
    if (!cutJoined(rows, total, width, nearestBlank, poll, sentences,
                   [&out](Line& line) { out.push_back(std::move(line)); }))
        return std::nullopt;
    return out;
}

std::size_t joinedRowsLength(const RowView& rows)
{
    return joinedLengthOf(ViewRows(rows), {});
}

bool cutJoinedRows(const RowView& rows, std::size_t total, std::size_t width, bool nearestBlank, RowBuilder& result,
                   const Poll& poll)
{
    if (rows.rowCount() == 0 || width == 0)
        return true;
    ViewRows source(rows);
    TextBreaks breaks(rows);
    return cutJoined(source, total, width, nearestBlank, poll, {}, [&](const Line& line) {
        result.put(line, breaks.forNew(line).value_or(result.commonBreak()));
    });
}

std::size_t insertCrWidth(const Line* line, std::size_t column)
{
    if (column == 0)
        return 0;
    const bool blankBefore = line && column - 1 < line->size() && (*line)[column - 1] == kBlank;
    return blankBefore ? column - 1 : column;
}

Outcome runInsertCr(Session& session, const InsertCrParams& p)
{
    Surface& editor = session.editor();
    const std::optional<Line> caretLine =
        p.caret.row < editor.lineCount() ? std::optional<Line>(editor.line(p.caret.row)) : std::nullopt;
    const std::size_t width = insertCrWidth(caretLine ? &*caretLine : nullptr, p.caret.column);
    OperationRunner runner(session, WholeDocument);
    if (width == 0) {
        // A width of 0 could never cut anything.
        session.host().warn(kColumnPositionMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    // Every row of the result is a new one, with the common break.
    const RowView& rows = runner.prepareView();
    runner.beginWalk(100);
    if (!runner.poll(0))
        return Outcome::Stopped;
    const std::size_t total = joinedRowsLength(rows);
    const auto scale = static_cast<long long>(std::max<std::size_t>(total, 1));
    session.host().setProgress(50);
    RowBuilder result = runner.resultBuilder();
    if (!cutJoinedRows(rows, total, width, p.nearestBlank, result,
                       [&](long long used) { return runner.poll(50 + used * 50 / scale); }))
        return Outcome::Stopped;
    session.host().setProgress(100);
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
