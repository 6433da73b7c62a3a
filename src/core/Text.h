// The text model: a document is a list of lines of Unicode code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ChunkedWriter.h"

namespace tabulex {

using Char = char32_t;
using Line = std::u32string;
using LineView = std::u32string_view;
using Lines = std::vector<Line>;

enum class Encoding { Utf8, Windows1252, Utf16Le, Utf16Be };
enum class LineBreak : std::uint8_t { CrLf, Lf, Cr };

// How a text's bytes are read: by the reading rule (UTF-16 by its byte order mark, UTF-8 while
// valid, else the whole text Windows-1252), or in an encoding the user declared.
enum class Reading { Auto, Utf8, Windows1252 };

// A text read as UTF-8 holds a sequence that is not UTF-8.
class NotUtf8Text : public std::runtime_error {
public:
    // Why the text was read as UTF-8: it was declared so; it was taken so after the reading had
    // held back as much as it may without a sequence that is not; or a check of the whole file
    // found it UTF-8 (and the file changed since).
    enum class Basis { Declared, TakenAfterHoldBack, Checked };
    NotUtf8Text(std::size_t row, Basis basis)
        : std::runtime_error("a sequence that is not UTF-8"), row(row), basis(basis)
    {
    }
    std::size_t row;  // 1-based
    Basis basis;
};

// The byte order mark of a UTF-8 text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

// How a text was stored, so that writing it back gives the same kind of bytes.
struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    // A byte order mark before the text: UTF-16 always has one; a UTF-8 one is kept as a marker
    // (also in front of a text that proved to be Windows-1252), never as characters of row 1.
    bool byteOrderMark = false;
    bool finalBreak = true;  // the last line is followed by a line break

    bool operator==(const TextFormat&) const = default;
};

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

struct DecodedText {
    Lines lines;
    LineBreaks breaks;
    TextFormat format;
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
    void record(std::size_t row, LineBreak kind);

    BreakTally tally_;
    std::vector<LineBreak> kinds_;  // every row's break, once two kinds have been met
    int first_ = -1;
    bool tallyOnly_ = false;
};

// 1: the bytes start with the byte order mark of UTF-16 LE, 2: of UTF-16 BE, 0: neither.
int utf16ByteOrder(std::string_view bytes);

// The reading of a text's bytes, fed in pieces: it decides the encoding, the byte order mark
// and the rows with their breaks, for every store and decoder of a whole text. A text that
// starts with a UTF-16 byte order mark (LE or BE; looked for only when the encoding is not
// declared) is UTF-16: its bytes are left to the caller, who converts them whole at the end.
// Other bytes are taken as UTF-8 while they are valid UTF-8; at the first row that is not, the
// whole text (what came before included) is Windows-1252, byte for byte. A declared UTF-8 text
// throws NotUtf8Text at a row that is not. A UTF-8 byte order mark before the first row is
// dropped and remembered. Rows end at CR LF, CR or LF; a final empty piece is not a row.
//
// A reader whose rows pass through as they come (a stream) cannot wait for the text's end to
// know its encoding: with decideOutside(), its caller decides it. The reading then stops before
// the first row beyond ASCII while the encoding is open (awaitsDecision()) until decide() says
// what the text is, and only the tally of the breaks is kept.
class TextReader {
public:
    // What a row's bytes are: ASCII or valid UTF-8 while the text is read as UTF-8; once it is
    // Windows-1252, every row (ASCII or not) is Windows-1252.
    enum class RowKind { Ascii, Utf8, Windows1252 };
    // Receives each row as it ends: its bytes without the break (and without a byte order mark),
    // where they begin in the bytes held (see feedHeld), and what the bytes are.
    class Rows {
    public:
        virtual void row(std::string_view bytes, std::size_t begin, RowKind kind) = 0;
        // A row beyond ASCII while the text is read as UTF-8: taken as a UTF-8 row when it is
        // valid UTF-8, else false (and nothing taken). A receiver that decodes the row may check
        // it while it decodes.
        virtual bool utf8Row(std::string_view bytes, std::size_t begin);

    protected:
        ~Rows() = default;
    };

    explicit TextReader(Reading reading = Reading::Auto);

    // A piece of the text; a row cut between pieces is gathered here. The bytes of a UTF-16 text
    // are kept here too (utf16Bytes).
    void feed(std::string_view piece, Rows& rows);
    // For a caller that holds every byte fed, in one buffer: `all` is all of them so far, and the
    // rows' `begin` are positions in it. Nothing is gathered or kept here.
    void feedHeld(std::string_view all, Rows& rows);
    // 1: the text is UTF-16 LE, 2: UTF-16 BE, 0: not (or not known yet).
    int utf16() const { return utf16_; }
    // The bytes of a UTF-16 text fed with feed(), byte order mark included.
    std::string& utf16Bytes() { return pending_; }
    // The text proved not to be UTF-16 (not whole units): its bytes are read as any other text.
    // With feed(), the kept bytes are read now; with feedHeld(), the caller feeds them again.
    void notUtf16(Rows& rows);
    // The bytes to come are rows of a UTF-16 text converted to UTF-8 (which may hold surrogates),
    // to be split into rows alone, fed with feedHeld() from the start of a new buffer.
    void readConverted();
    // The end of the text: the last row goes out; returns the break record.
    LineBreaks finish(Rows& rows);
    // The end of a text fed with feedHeld(). Called alone, it reads bytes already known not to be
    // UTF-16 as a whole.
    LineBreaks finishHeld(std::string_view all, Rows& rows);
    // feedHeld() a row at a time: hands the next whole row of `all` (every byte fed so far, in
    // one buffer) to `rows` and returns true; false when `all` holds no further whole row (with
    // `atEnd`, the text's end: after its last row), when the text is UTF-16, or when the
    // reading awaits a decision.
    bool nextHeld(std::string_view all, bool atEnd, Rows& rows);
    // Looks at the first bytes held for a UTF-16 byte order mark: false while too few are held
    // to tell (never with `atEnd`, nor for a declared encoding). nextHeld() does it itself.
    bool headHeld(std::string_view all, bool atEnd);
    // The break of the row nextHeld() handed last; none for a last row without one.
    std::optional<LineBreak> rowBreak() const { return rowBreak_; }
    // Where the next row begins in the bytes held: nothing before it is needed any more.
    std::size_t heldRowStart() const { return rowStart_; }
    // The caller dropped the first `n` bytes of its buffer (at most heldRowStart()): the
    // positions are moved with them.
    void dropHeld(std::size_t n);

    // The caller decides the encoding (see above).
    void decideOutside();
    bool awaitsDecision() const { return awaiting_; }
    // Whether the encoding is known: declared, decided, or (read by the rule) found Windows-1252.
    bool decided() const { return windows1252_ || utf8Basis_.has_value(); }
    // The text is Windows-1252, or UTF-8 on `basis`: a row beyond ASCII is then taken through
    // Rows::utf8Row, and one that is not UTF-8 throws NotUtf8Text on that basis.
    void decide(bool windows1252, NotUtf8Text::Basis basis);

    // Known after finish(); with nextHeld(), whether the row handed last had a break.
    bool finalBreak() const { return endsWithBreak_; }
    bool byteOrderMark() const { return byteOrderMark_; }
    bool windows1252() const { return windows1252_; }
    // The text's most common break among the rows that ended so far.
    LineBreak commonBreak() const { return record_.common(); }
    std::size_t rowCount() const { return rows_; }

private:
    bool lookAtHead(std::string_view head);
    // Hands a row to `rows`; false when it is beyond ASCII and the reading awaits a decision.
    bool endRow(std::string_view bytes, std::size_t begin, Rows& rows);
    void noteBreak(LineBreak kind) { record_.note(rows_ - 1, kind); }
    void feedGathered(std::string_view bytes, Rows& rows);

    Reading reading_;
    // Set while the text is read as UTF-8 for certain (declared, or decided), with the reason.
    std::optional<NotUtf8Text::Basis> utf8Basis_;
    bool outside_ = false;       // the caller decides the encoding
    bool awaiting_ = false;      // stopped before a row beyond ASCII until decide()
    std::optional<LineBreak> rowBreak_;
    int utf16_ = 0;
    bool headSeen_ = false;      // the first two bytes have been looked at
    bool converted_ = false;     // the rows are converted from UTF-16: no checks
    bool windows1252_ = false;
    bool byteOrderMark_ = false;
    bool endsWithBreak_ = true;  // nothing yet, or the text so far ends with a line break
    bool pendingCr_ = false;     // feed(): the last byte fed was CR; an LF may follow
    std::string head_;           // feed(): the first bytes, until it is known whether they are UTF-16
    std::string pending_;        // feed(): bytes of the row not yet ended (or of a UTF-16 text)
    std::size_t scanned_ = 0;    // feedHeld(): bytes split into rows so far
    std::size_t rowStart_ = 0;   // feedHeld(): where the row being read begins
    std::size_t rows_ = 0;
    BreakRecord record_;
};

// Turns bytes into lines incrementally, so a large file never has to be held twice, by the
// rules of TextReader.
class TextDecoder {
public:
    // `reading`: by the reading rule, or in a declared encoding (see TextReader).
    explicit TextDecoder(Reading reading = Reading::Auto) : reading_(reading), reader_(reading) {}
    void feed(std::string_view bytes);
    DecodedText finish();

private:
    struct Decoded : TextReader::Rows {
        void row(std::string_view bytes, std::size_t begin, TextReader::RowKind kind) override;
        bool utf8Row(std::string_view bytes, std::size_t begin) override;
        tabulex::Lines lines;
        std::vector<std::size_t> nonAscii;  // lines decoded as UTF-8 that hold non-ASCII
        bool windows1252 = false;
    };

    Reading reading_ = Reading::Auto;
    TextReader reader_;
    Decoded decoded_;
};

DecodedText decodeText(std::string_view bytes, Reading reading = Reading::Auto);

// The byte order mark a text in `format` is written with (nothing when it has none).
std::string_view byteOrderMarkBytes(const TextFormat& format);
// Calls unit(char16_t) with a character's UTF-16 units: a surrogate pair beyond U+FFFF, else
// the one unit (a lone surrogate stays as it is).
template <class Unit>
void forEachUtf16Unit(Char c, Unit&& unit)
{
    if (c >= 0x10000 && c <= 0x10FFFF) {
        unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        unit(static_cast<char16_t>(c));
    }
}
// Appends a line as UTF-16 units, little- or big-endian; a lone surrogate goes out as it is.
void appendUtf16(std::string& out, LineView text, bool littleEndian);
// Appends a line break as a text in `encoding` holds it.
void appendLineBreak(std::string& out, LineBreak kind, Encoding encoding);

// Writes lines in a given format in pieces to a sink, without building the whole text.
// Characters that Windows-1252 cannot hold make the whole text go out as UTF-8 instead,
// so nothing is lost; effectiveFormat() tells which encoding will be used.
class TextEncoder {
public:
    // Keeps references to the lines and breaks: they must outlive the encoder.
    TextEncoder(const Lines& lines, const LineBreaks& breaks, TextFormat format);
    TextEncoder(Lines&&, const LineBreaks&, TextFormat) = delete;
    TextEncoder(const Lines&, LineBreaks&&, TextFormat) = delete;
    const TextFormat& effectiveFormat() const { return format_; }
    // Calls sink(std::string_view) with successive pieces of the encoded text.
    template <class Sink>
    void write(Sink&& sink) const;
    std::string toString() const;

private:
    void encodeLine(const Line& line, std::string& out) const;
    void encodeBreak(LineBreak kind, std::string& out) const;
    const Lines& lines_;
    const LineBreaks& breaks_;
    TextFormat format_;
};

std::string encodeText(const Lines& lines, const LineBreaks& breaks, const TextFormat& format);
std::string encodeText(const DecodedText& text);

// Carries each line's own break through a walk that reorders, adds or removes lines. A line that
// comes out unchanged keeps the break of an equal line that went in (equal lines in their
// order); when the walk kept the number of lines, any other line keeps the break of the line
// that stood at its row; every other line gets the common break. A text whose breaks are all
// alike costs nothing.
class BreakKeeper {
public:
    BreakKeeper(const Lines& before, const LineBreaks& breaks);
    LineBreaks breaksFor(const Lines& after) const;

private:
    struct LineHash {
        std::size_t operator()(const Line& l) const { return std::hash<Line>()(l); }
    };
    LineBreaks before_;
    std::size_t beforeCount_;
    // For every text that some line with an uncommon break holds: the breaks of all lines
    // with that text, in order.
    std::unordered_map<Line, std::vector<LineBreak>, LineHash> byText_;
    // The hashes of the other lines' texts, sorted: a line found here came in with the common
    // break, wherever it stands now.
    std::vector<std::size_t> commonHashes_;
};

// Splits a text of code points at CR LF, CR or LF; a final empty piece is not a line.
Lines splitLines(std::u32string_view text);
// The same, keeping each line's break (a last line without one gets `common`).
TextLines splitTextLines(std::u32string_view text, LineBreak common);

// UTF-8 helpers for text that is known to be UTF-8 (user input, messages, Qt strings).
// Invalid bytes are read as Windows-1252 characters, one character each.
Line fromUtf8(std::string_view bytes);
std::string toUtf8(LineView text);
void appendUtf8(std::string& out, Char c);
// Writes a character's UTF-8 bytes to `out` (room for four) and returns their number. A
// surrogate gets its three-byte form (as the rows of a UTF-16 text are held); appendUtf8 writes
// U+FFFD for it instead.
int encodeUtf8(Char c, char* out);
// Appends a whole line as UTF-8 (ASCII lines take a vectorised path).
void appendUtf8(std::string& out, LineView text);
// The lines of a UTF-8 text such as an editor's buffer: split at CR LF, CR or LF (a final empty
// piece is not a line), each line read as fromUtf8 does.
Lines linesFromUtf8(std::string_view text);
// The same with each line's break; a last line without one gets `common`.
TextLines textLinesFromUtf8(std::string_view text, LineBreak common);
// The text an editor holds for the lines: UTF-8, every line followed by its break.
std::string utf8WithLineBreaks(const Lines& lines, const LineBreaks& breaks = LineBreaks(LineBreak::Lf));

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

// Whether bytes are strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF). Long
// texts are checked 32 bytes at a time where the processor allows.
bool isValidUtf8(std::string_view bytes);
// The 1-based row (split at CR LF, CR or LF) of the first sequence that is not UTF-8, or 0 when
// the bytes are valid UTF-8.
std::size_t firstRowNotUtf8(std::string_view bytes);

// Checks bytes that come in pieces for UTF-8, a character cut between two pieces included,
// holding nothing but the few bytes of such a character.
class Utf8Checker {
public:
    // False once some sequence is not UTF-8.
    bool feed(std::string_view bytes);
    // Whether everything fed was UTF-8, the end included (no character left unfinished).
    bool finish() const { return valid_ && (tail_.empty() || isValidUtf8(tail_)); }

private:
    std::string tail_;  // the start of a character not finished in the last piece
    bool valid_ = true;
};

// Whether bytes read as Windows-1252 hold sequences that are valid UTF-8 multi-byte characters,
// as a mostly-UTF-8 text with a stray byte does. Once such a text gains a character that
// Windows-1252 lacks, no encoding writes it faithfully: as UTF-8, every such sequence would
// become several characters (é stored as C3 A9 would come out as Ã©).
bool holdsUtf8MultiByteSequences(std::string_view bytes);
// The same for lines read as Windows-1252, each character standing for its byte (a character
// that Windows-1252 lacks stands for none).
bool holdsUtf8MultiByteSequences(const Lines& lines);
bool holdsUtf8MultiByteSequences(LineView line);
// Whether bytes or characters are all ASCII (below 0x80).
bool isAscii(std::string_view bytes);
bool isAscii(LineView text);
// Reads bytes known to be ASCII into `out` (its buffer is reused), a byte a character.
void widenAscii(std::string_view bytes, Line& out);
// Appends a line known to be ASCII, a character a byte.
void appendAscii(std::string& out, LineView text);
// Reads bytes that are known to be valid UTF-8 (isValidUtf8) into `out` (its buffer is reused).
// A surrogate in its three-byte form is read as its own value (the rows of a UTF-16 text).
void decodeValidUtf8(std::string_view bytes, Line& out);
// The same for bytes known to hold some byte beyond ASCII (no check for ASCII alone first).
void decodeValidUtf8BeyondAscii(std::string_view bytes, Line& out);
// Reads bytes as strict UTF-8 (isValidUtf8's rule) into `out`, checking as it goes: false at the
// first sequence that is not UTF-8 (`out` then holds what came before it).
bool decodeStrictUtf8(std::string_view bytes, Line& out);
// Whether Windows-1252 holds every character of a line.
bool fitsWindows1252(LineView text);
// Whether every line fitsWindows1252.
bool fitsWindows1252(const Lines& lines);
// Appends a line that fitsWindows1252 as Windows-1252 bytes.
void appendWindows1252(std::string& out, LineView text);

// Length of a text in the editor's counting: every line break counts as two characters.
std::size_t textLength(const Lines& lines);

// The characters of Windows-1252 for the bytes 0x80..0x9F (undefined bytes map to C1 controls).
Char windows1252ToChar(unsigned char byte);
// Reads bytes as Windows-1252, one character each, into `out` (its buffer is reused).
void decodeWindows1252(std::string_view bytes, Line& out);
// The byte for a character, or -1 when Windows-1252 has none.
int charToWindows1252(Char c);

template <class Sink>
void TextEncoder::write(Sink&& sink) const
{
    ChunkedWriter writer(sink);
    std::string& chunk = writer.buffer();
    chunk += byteOrderMarkBytes(format_);
    const bool single = format_.encoding == Encoding::Utf8 || format_.encoding == Encoding::Windows1252;
    const bool uniform = !breaks_.mixed();
    const std::string_view common = lineBreakBytes(breaks_.common());
    LineBreak before = LineBreak::Lf;  // the break written last
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        encodeLine(lines_[i], chunk);
        if (i + 1 < lines_.size() || format_.finalBreak) {
            if (single && uniform) {
                chunk += common;
            } else {
                before = separateBreak(before, lines_[i].empty(), breaks_.at(i));
                encodeBreak(before, chunk);
            }
        }
        writer.flushIfFull();
    }
    writer.flush();
}

}  // namespace tabulex
