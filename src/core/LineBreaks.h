// Line breaks: the bytes of each kind, the record of every line's break (LineBreaks), the most
// common break (BreakTally, BreakRecord), the search for the next break, and the forms a text's
// end takes in an editor and in an Undo copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/TextTypes.h"

namespace tabulex {

// The bytes of a line break in a single-byte or UTF-8 text.
std::string_view lineBreakBytes(LineBreak kind);

// The break a row goes out with, given the break written just before it (as written). Rows that
// move or go can put an empty row with an LF break right after a lone CR: the bytes CR LF would
// read back as one break, and a row would be lost. Such a row's break goes out as a lone CR, the
// kind of the break before it: the row reads back as an empty row again, a row with text keeps
// its own break, and the writer needs to look back one break only, never ahead. Every writer of
// rows with their own breaks goes through this.
inline LineBreak separateBreak(LineBreak before, bool emptyRow, LineBreak kind)
{
    return kind == LineBreak::Lf && emptyRow && before == LineBreak::Cr ? LineBreak::Cr : kind;
}
// The same over the bytes of breaks ("" for no break).
inline std::string_view separateBreak(std::string_view before, bool emptyRow, std::string_view kind)
{
    return kind == "\n" && emptyRow && before == "\r" ? before : kind;
}
// For bytes of rows with their breaks copied as they stand after bytes that end with `before`:
// how many of their first bytes are empty rows with an LF break that separateBreak turns into
// lone CRs.
inline std::size_t emptyRowsToSeparate(std::string_view before, std::string_view rows)
{
    if (before != "\r")
        return 0;
    const std::size_t n = rows.find_first_not_of('\n');
    return n == std::string_view::npos ? rows.size() : n;
}

// The break that follows each line. Each line keeps the break it was read with; a new line gets
// the text's most common break. A text whose breaks are all alike records nothing per line.
class LineBreaks {
public:
    LineBreaks() = default;
    explicit LineBreaks(LineBreak common) : common_(common) {}

    // The most common break of the text as read (CR LF for a text without any).
    LineBreak common() const { return common_; }
    // Whether some line's break differs from the common one.
    bool mixed() const { return !kinds_.empty(); }
    // How many lines have a record: none past the last one whose break differs.
    std::size_t recorded() const { return kinds_.size(); }
    // The break after line `row`; rows that were never recorded have the common break.
    LineBreak at(std::size_t row) const { return row < kinds_.size() ? kinds_[row] : common_; }
    void set(std::size_t row, LineBreak kind);
    // Keeps the records of the first `rows` lines only.
    void truncate(std::size_t rows);
    // Builds the record from every line's break, in order.
    static LineBreaks fromKinds(std::vector<LineBreak> kinds, LineBreak common);

    bool operator==(const LineBreaks& other) const;

private:
    void trim();
    // No record at the end says what the common break says anyway.
    bool trimmed() const { return kinds_.empty() || kinds_.back() != common_; }

    LineBreak common_ = LineBreak::CrLf;
    std::vector<LineBreak> kinds_;  // one per line up to the last one that differs, else empty
};

// Gives the rows from `from` on the breaks separateBreak writes them with, so that lines held
// between two runs are the rows their bytes read back as. With `from` past the first row, the
// rows before it are taken as done, and the walk ends at the first row after `from` that keeps
// its break; nothing to do where the breaks are all alike.
void separateBreaks(const Lines& lines, LineBreaks& breaks, std::size_t from = 0);

// Lines with their breaks.
struct TextLines {
    Lines lines;
    LineBreaks breaks;
};

// The most common line break of a text, counted as its rows end: on a tie, the kind met first;
// CR LF for a text without any.
class BreakTally {
public:
    void note(LineBreak kind)
    {
        const auto k = static_cast<int>(kind);
        ++counts_[k];
        if (first_ < 0)
            first_ = k;
    }
    LineBreak common() const;

private:
    std::size_t counts_[3] = {0, 0, 0};
    int first_ = -1;
};

// Every row's break as a text is read, with the tally: nothing per row while all are alike.
class BreakRecord {
public:
    // Keeps the tally alone: for rows that pass through (a stream), where a record of every
    // row's break would grow with the text. finish() then gives the common break alone.
    void tallyOnly() { tallyOnly_ = true; }
    // Row `row` (the rows come in order) ended with `kind`.
    void note(std::size_t row, LineBreak kind)
    {
        tally_.note(kind);
        if (!tallyOnly_)
            record(row, kind);
    }
    LineBreak common() const { return tally_.common(); }
    // The record of the text; `lastOpen`: a last row without a break follows the rows noted.
    LineBreaks finish(bool lastOpen);

private:
    void record(std::size_t row, LineBreak kind)
    {
        const auto k = static_cast<int>(kind);
        if (first_ < 0)
            first_ = k;
        if (kinds_.empty() && k != first_)
            kinds_.assign(row, static_cast<LineBreak>(first_));
        if (!kinds_.empty())
            kinds_.push_back(kind);
    }

    BreakTally tally_;
    std::vector<LineBreak> kinds_;  // every row's break, once two kinds have been met
    int first_ = -1;
    bool tallyOnly_ = false;
};

// Splits a text of code points at CR LF, CR or LF; a final empty piece is not a line.
Lines splitLines(std::u32string_view text);
// The same, keeping each line's break (a last line without one gets `common`).
TextLines splitTextLines(std::u32string_view text, LineBreak common);

// How a text ends. An editor holds every line followed by its break, the last one only when the
// text has a final break; a text kept for Undo holds every line followed by its break, the last
// one included, and keeps its final break beside it. Bytes of the editor's form that end with a
// break (or hold nothing) leave open whether that is the final break or the end of the line
// before an empty last line that has none: the document keeps that answer beside its bytes
// (`emptyLastLine`). These functions are the one place where the forms are turned into each
// other.
//
// Whether bytes hold nothing or end with a line break.
bool endsWithLineBreak(std::string_view bytes);
// Whether lines that end so are, in the editor's form, followed by an empty last line that the
// bytes alone do not show.
inline bool emptyLastLineOf(const Lines& lines, bool finalBreak)
{
    return !finalBreak && !lines.empty() && lines.back().empty();
}
// Whether the editor's bytes, with their empty last line or not, end with a final break.
inline bool finalBreakOf(std::string_view shown, bool emptyLastLine)
{
    return endsWithLineBreak(shown) && !emptyLastLine;
}
// The editor's form of a text kept with every line followed by its break: without the last break
// when the text has no final break. `emptyLastLine` tells whether what is left ends with an empty
// line that has no break.
std::string_view shownForm(std::string_view kept, bool finalBreak, bool& emptyLastLine);
// The kept form of the editor's bytes: a last line without its break gets `common`, and an empty
// last line is written out.
std::string keptForm(std::string_view shown, bool emptyLastLine, LineBreak common);

// The bytes from `begin` to `end` without the line break they end with (CR LF, LF or CR; none).
inline std::string_view withoutLineBreak(const char* bytes, std::size_t begin, std::size_t end)
{
    if (end > begin && bytes[end - 1] == '\n')
        --end;
    if (end > begin && bytes[end - 1] == '\r')
        --end;
    return std::string_view(bytes + begin, end - begin);
}

// The position of the next CR or LF at or after `from`, or the text's size when there is none.
std::size_t findLineBreak(std::string_view bytes, std::size_t from);

// The length of the line break that starts at `at` (a line's end): 2 for CR LF, 1 for CR or
// LF, 0 at the end of the text.
inline std::size_t breakLengthAt(std::string_view bytes, std::size_t at)
{
    if (at >= bytes.size())
        return 0;
    return bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

// Calls f(std::string_view) for each line of a byte text split at CR LF, CR or LF; a final empty
// piece is not a line.
template <class F>
void forEachByteLine(std::string_view bytes, F&& f)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t j = findLineBreak(bytes, i);
        f(bytes.substr(i, j - i));
        if (j == bytes.size())
            return;
        i = j + breakLengthAt(bytes, j);
    }
}

// Length of a text in the editor's counting: every line break counts as two characters.
std::size_t textLength(const Lines& lines);

}  // namespace tabulex
