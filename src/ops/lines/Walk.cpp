/*
 * Rewrites the rows of a text and hands the result on as bytes or as lines. One path never
 * decodes: rows are named by tags or flags, and their original bytes go through a ChunkedWriter to
 * a sink. The other decodes row by row under an OperationRunner, which supplies the range, the
 * polling and the RowBuilder, and takes the result over only once the walk has come to its end.
 * TextBreaks serves walks that build new rows: it is filled from the input rows first, then asked
 * or told about each output row in output order, since every answer uses up a break.
 */
#include "ops/lines/Walk.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/ChunkedWriter.h"
#include "ops/lines/KeyGroups.h"
#include "ops/lines/RowBytes.h"
#include "ops/lines/Search.h"

namespace tabulex::ops {

namespace {

// A tag is a noncharacter followed by the row number in two characters of 20 bits each, taken
// from the supplementary planes: every one of them has a UTF-8 form, so a tag comes back
// unchanged from a walk that writes its rows as UTF-8 bytes.
constexpr Char kTagMark = 0xFFFFu;
constexpr Char kTagDigitBase = 0x10000u;
constexpr unsigned kTagDigitBits = 20;
constexpr std::uint64_t kTagDigitMask = (std::uint64_t(1) << kTagDigitBits) - 1;

}  // namespace

// Splits n into a low and a high digit of 20 bits, so the largest row number is 2^40 - 1 and a
// larger one throws. Row 1048577 (0x100001) becomes 0xFFFF, 0x10001, 0x10001. With the base added,
// a digit lies between 0x10000 and 0x10FFFF, the last code point there is.
Line rowTag(std::size_t n)
{
    const auto wide = static_cast<std::uint64_t>(n);
    if (wide >> (2 * kTagDigitBits) != 0)
        throw std::length_error("too many lines");
    return Line{kTagMark, static_cast<Char>(kTagDigitBase + (wide & kTagDigitMask)),
                static_cast<Char>(kTagDigitBase + (wide >> kTagDigitBits))};
}

std::optional<std::size_t> rowOfTag(LineView line)
{
    if (line.size() != 3 || line[0] != kTagMark)
        return std::nullopt;
    // The inverse of rowTag: 0x10001 gives digit 1, and the second digit is shifted up by 20 bits
    // before the two are joined.
    const auto digit = [](Char c) { return static_cast<std::uint64_t>(c - kTagDigitBase) & kTagDigitMask; };
    return static_cast<std::size_t>(digit(line[1]) | digit(line[2]) << kTagDigitBits);
}

void writeTaggedLines(const std::function<std::string_view(std::size_t)>& row, const Lines& lines,
                      std::string_view lineBreak, bool finalBreak, const std::function<void(std::string_view)>& sink)
{
    ChunkedWriter writer(sink);
    std::string& out = writer.buffer();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto tagged = rowOfTag(lines[i]))
            out += row(*tagged);
        else
            appendUtf8(out, LineView(lines[i]));
        if (i + 1 < lines.size() || finalBreak)
            out += lineBreak;
        writer.flushIfFull();
    }
    writer.flush();
}

void writeFlaggedLines(std::string_view text, const std::vector<char>& keep,
                       const std::function<void(std::string_view)>& sink)
{
    // Rows after the last kept one can't affect the output, and that row is the one whose break
    // may have to be left out. With "a\nb\nc" and flags 1, 1, 0, last is 2 and the output is
    // "a\nb".
    std::size_t last = keep.size();  // one past the last line kept
    while (last > 0 && !keep[last - 1])
        --last;
    if (last == 0)
        return;
    const bool finalBreak = text.back() == '\r' || text.back() == '\n';

    ChunkedWriter writer(sink);
    bool afterLoneCr = false;  // the bytes put so far end with a lone CR
    const auto put = [&](std::string_view run) {
        // A run that follows a lone CR from another place of the text: its first empty rows go
        // out with lone CRs, so that no CR LF forms.
        if (const std::size_t n = emptyRowsToSeparate(afterLoneCr ? "\r" : "", run)) {
            writer.buffer().append(n, '\r');
            writer.flushIfFull();
            run.remove_prefix(n);
        }
        // When the CRs written above used up the whole run, the flag keeps its value, because the
        // output still ends with a CR.
        if (!run.empty())
            afterLoneCr = run.back() == '\r';
        writer.put(run);
    };
    std::size_t row = 0, runStart = 0, runEnd = 0;
    forEachByteLine(text, [&](std::string_view line) {
        // The callback can't end the walk, so later rows are passed over here.
        if (row >= last)
            return;
        const std::size_t start = static_cast<std::size_t>(line.data() - text.data());
        std::size_t end = start + line.size();
        if (row + 1 < last || finalBreak)
            end += breakLengthAt(text, end);
        if (keep[row]) {
            // A kept row that starts where the pending run ends only extends it; otherwise the run
            // is put and a new one starts. If the first row is dropped, the first run put is
            // empty, which writes nothing.
            if (runEnd != start) {
                put(text.substr(runStart, runEnd - runStart));
                runStart = start;
            }
            runEnd = end;
        }
        ++row;
    });
    put(text.substr(runStart, runEnd - runStart));
    writer.flush();
}

// Where the breaks are all alike the members stay empty, and forNew and copied take that as
// nothing to do. Otherwise rows are grouped by their text, and only groups with an uncommon break
// are kept, though with the breaks of all their rows, common ones included.
TextBreaks::TextBreaks(const RowView& rows) : rows_(rows)
{
    const std::size_t n = rows.rowCount();
    const LineBreak common = rows.commonBreak();
    bool mixed = false;
    for (std::size_t i = 0; i < n && !mixed; ++i)
        mixed = rows.breakAt(i) != common;
    if (!mixed)
        return;
    KeyGroups groups;
    {
        RowBytes current(rows);
        RowBytes earlier(rows);
        groupKeys(
            n, [&](std::size_t i) { return current(i); },
            [&](std::string_view k, std::size_t j) { return earlier(j) == k; }, [](long long) { return true; },
            groups);
    }
    // The groups whose rows hold an uncommon break are kept, numbered anew.
    std::vector<std::uint32_t> kept(groups.first.size(), 0);
    for (std::size_t i = 0; i < n; ++i)
        if (rows.breakAt(i) != common)
            kept[groups.group[i]] = 1;
    std::uint32_t count = 0;
    for (std::size_t g = 0; g < kept.size(); ++g) {
        if (!kept[g])
            continue;
        kept[g] = ++count;
        first_.push_back(groups.first[g]);
    }
    // A counting sort by group. Counts are stored one place up, so the running sums turn them into
    // start positions: groups of 2 and 3 rows give 0, 2, 3 and then 0, 2, 5. Group number g,
    // counted from 1, owns the breaks from start_[g - 1] up to start_[g].
    start_.assign(count + 1, 0);
    groupOf_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        groupOf_[i] = kept[groups.group[i]];
        if (groupOf_[i] != 0)
            ++start_[groupOf_[i]];
    }
    for (std::size_t g = 1; g <= count; ++g)
        start_[g] += start_[g - 1];
    breaks_.resize(start_[count]);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        if (const std::uint32_t g = groupOf_[i])
            breaks_[next[g - 1]++] = rows.breakAt(i);
    used_.assign(count, 0);
    RowBytes text(rows);
    for (std::uint32_t g = 0; g < count; ++g)
        byHash_.emplace(std::hash<std::string_view>()(text(first_[g])), g);
}

// The hash only narrows the search; the text of a group's first row decides, since different texts
// may share a hash. Each success advances used_, so asking twice for the same text gives two
// successive breaks, and nothing once the group's are used up.
std::optional<LineBreak> TextBreaks::forNew(LineView text)
{
    if (byHash_.empty())
        return std::nullopt;
    exactUtf8(text, text_);
    const auto [begin, end] = byHash_.equal_range(std::hash<std::string_view>()(text_));
    for (auto it = begin; it != end; ++it) {
        const std::uint32_t g = it->second;
        if (const auto ascii = rows_.asciiBytes(first_[g])) {
            if (*ascii != text_)
                continue;
        } else {
            rows_.decode(first_[g], decoded_);
            exactUtf8(decoded_, other_);
            if (other_ != text_)
                continue;
        }
        if (used_[g] >= start_[g + 1] - start_[g])
            return std::nullopt;
        return breaks_[start_[g] + used_[g]++];
    }
    return std::nullopt;
}

// Skips the group's next break, so that a later new row with the same text doesn't get it. The
// group number counts from 1 here, hence the g - 1. A group already used up stays as it is.
void TextBreaks::copied(std::size_t row)
{
    if (groupOf_.empty())
        return;
    if (const std::uint32_t g = groupOf_[row]; g != 0 && used_[g - 1] < start_[g] - start_[g - 1])
        ++used_[g - 1];
}

// `lines` is replaced only after the walk returns true; a stopped walk leaves it untouched.
bool rebuildLines(Lines& lines, const std::function<bool(const RowView& rows, RowBuilder& result)>& walk)
{
    const LineBreaks breaks(LineBreak::Lf);
    RowBuilder result(LineBreak::Lf);
    if (!walk(LinesRowView(lines, breaks, true), result))
        return false;
    lines = textLinesFromUtf8(result.bytes(), LineBreak::Lf).lines;
    return true;
}

// `keep` needs a flag for every line. The kept count never passes i, so no line still to be read
// is overwritten, and the test against i avoids moving a line onto itself.
void keepFlagged(Lines& lines, const std::vector<char>& keep)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!keep[i])
            continue;
        if (kept != i)
            lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
}

Outcome runRowsUntilRefused(Session& session, unsigned variant, const std::function<bool(Line&)>& row,
                            std::string_view refusal, const std::function<void()>& afterCompleted)
{
    OperationRunner runner(session, variant);
    const RowView& rows = runner.prepareView();
    if (!runner.restrain())
        return runner.unrestrained();
    runner.beginWalk(runner.lastRow() + 1);
    RowBuilder result = runner.resultBuilder();
    // Rows outside the range go over as they are; each row keeps its own break.
    const std::size_t end = std::min(static_cast<std::size_t>(runner.lastRow() + 1), rows.rowCount());
    // Both bounds are clamped, so first <= end <= rowCount holds and the three stretches (before,
    // walked, after) cover each row exactly once, even when the range starts past the last row.
    const std::size_t first = std::min(runner.firstRow(), end);
    result.copyRows(rows, 0, first);
    Line line;
    for (std::size_t i = first; i < end; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        rows.decode(i, line);
        // Rows edited so far exist only in `result`, which is dropped on a refusal.
        if (!row(line)) {
            session.host().hideProgress();
            session.host().error(refusal);
            runner.abandon();
            return Outcome::Refused;
        }
        result.put(line, rows.breakAt(i));
    }
    result.copyRows(rows, end, rows.rowCount());
    if (!runner.finishBuilt(result, runner.lastRow()))
        return Outcome::Stopped;
    if (afterCompleted)
        afterCompleted();
    return Outcome::Completed;
}

// The offset is parsed once, ahead of the walk, but a bad one refuses only at a row that contains
// `find`; without such a row the run completes with its rows unchanged. With a valid offset every
// walked row is passed to `edit`, whether it contains `find` or not.
Outcome runRowsWithOffset(Session& session, std::string_view offsetText, LineView find,
                          const std::function<void(Line&, long long offset)>& edit,
                          const std::function<void()>& afterCompleted)
{
    const std::optional<long long> offset = parseOffset(offsetText);
    return runRowsUntilRefused(
        session, Unflagged,
        [&](Line& line) {
            if (!offset)
                return !containsData(line, find);
            edit(line, *offset);
            return true;
        },
        invalidIntegerMessage(offsetText), afterCompleted);
}

}  // namespace tabulex::ops
