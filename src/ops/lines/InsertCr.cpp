#include "ops/lines/InsertCr.h"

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

// The joined text read front to back: each line's characters, then what joins it to the next.
// A line is released as soon as it has been read to its end.
class JoinedReader {
public:
    JoinedReader(Lines& lines, const std::vector<bool>& sentences) : lines_(lines), sentences_(sentences) {}

    // Appends the next n characters (no more than are left) to out.
    void take(std::size_t n, Line& out)
    {
        while (n > 0) {
            Line& line = lines_[row_];
            const std::size_t size = line.size();
            if (column_ < size) {
                const std::size_t k = std::min(n, size - column_);
                out.append(line, column_, k);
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
                Line().swap(line);
                ++row_;
                column_ = 0;
            }
        }
    }

private:
    Lines& lines_;
    const std::vector<bool>& sentences_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

// Finds the blanks of the joined text, front to back, never reading a character twice; it
// runs ahead of the reader, so it never meets a released line.
class BlankScanner {
public:
    BlankScanner(const Lines& lines, const std::vector<bool>& sentences) : lines_(lines), sentences_(sentences) {}

    // Scans on until a blank at or after `index` has been seen, forgetting the blanks before
    // `from` (already cut off). The joined text ends with a blank, so one is always found.
    void reach(std::size_t index, std::size_t from)
    {
        while (!blanks_.empty() && blanks_.front() < from)
            blanks_.pop_front();
        while (blanks_.empty() || blanks_.back() < index) {
            const Line& line = lines_[row_];
            const std::size_t j = line.find(kBlank, column_);
            if (j != Line::npos) {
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
    const Lines& lines_;
    const std::vector<bool>& sentences_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t position_ = 0;  // index in the joined text of (row_, column_)
    std::deque<std::size_t> blanks_;
};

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
    JoinedReader reader(lines, sentences);
    BlankScanner blanks(lines, sentences);
    std::size_t start = 0;
    while (total - start > width) {
        if (!keepGoing(poll, static_cast<long long>(start)))
            return std::nullopt;
        std::size_t cut = width;
        if (nearestBlank) {
            // Positions are indexes into the joined text; `at` is the width's own position.
            const std::size_t at = start + width - 1;
            blanks.reach(at, start);
            const std::size_t after = blanks.atOrAfter(at);
            const std::optional<std::size_t> before = blanks.atOrBefore(at);
            cut = (before && at - *before < after - at ? *before : after) - start + 1;
        }
        Line line;
        line.reserve(cut);
        reader.take(cut, line);
        out.push_back(std::move(line));
        start += cut;
    }
    Line last;
    last.reserve(total - start);
    reader.take(total - start, last);
    out.push_back(std::move(last));
    return out;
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
    runner.prepare();
    runner.beginWalk(100);
    if (!runner.poll(0))
        return Outcome::Stopped;
    const std::size_t total = std::max<std::size_t>(joinedLength(runner.work()), 1);
    session.host().setProgress(50);
    std::optional<Lines> result =
        cutJoinedText(std::move(runner.work()), width, p.nearestBlank, [&](long long used) {
            return runner.poll(50 + used * 50 / static_cast<long long>(total));
        });
    if (!result)
        return Outcome::Stopped;
    runner.work() = std::move(*result);
    session.host().setProgress(100);
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
