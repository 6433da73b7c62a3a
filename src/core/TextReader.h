// The reading of a text's bytes: TextReader (encoding, byte order mark, rows and breaks, fed in
// pieces), and TextDecoder / decodeText, which turn the bytes into lines by its rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Text.h"

namespace tabulex {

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
    // reading awaits a decision. `rows` is a Rows, or any class with the same two members,
    // which are then called directly (the stream's, once per row).
    template <class Receiver>
    bool nextHeld(std::string_view all, bool atEnd, Receiver& rows);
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
    template <class Receiver>
    bool endRow(std::string_view bytes, std::size_t begin, Receiver& rows);
    // Whether rows can be split from the bytes held: the head is known, the text is not UTF-16
    // and no decision is awaited.
    bool readsHeld(std::string_view all, bool atEnd);
    // nextHeld() once readsHeld(): the next row, if `all` holds it whole.
    template <class Receiver>
    bool rowHeld(std::string_view all, bool atEnd, Receiver& rows);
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

// Once per row of every text read: inline in the loops that split the rows.
template <class Receiver>
[[gnu::always_inline]] inline bool TextReader::endRow(std::string_view bytes, std::size_t begin, Receiver& rows)
{
    RowKind kind = RowKind::Utf8;
    if (!converted_) {
        if (rows_ == 0 && bytes.starts_with(kUtf8ByteOrderMark)) {
            byteOrderMark_ = true;
            bytes.remove_prefix(kUtf8ByteOrderMark.size());
            begin += kUtf8ByteOrderMark.size();
        }
        if (windows1252_) {
            kind = RowKind::Windows1252;
        } else if (isAscii(bytes)) {
            kind = RowKind::Ascii;
        } else {
            if (outside_ && !decided()) {
                awaiting_ = true;  // the row is read again once the encoding is decided
                return false;
            }
            ++rows_;
            if (rows.utf8Row(bytes, begin))
                return true;
            if (utf8Basis_)
                throw NotUtf8Text(rows_, *utf8Basis_);
            windows1252_ = true;
            rows.row(bytes, begin, RowKind::Windows1252);
            return true;
        }
    }
    ++rows_;
    rows.row(bytes, begin, kind);
    return true;
}

template <class Receiver>
bool TextReader::nextHeld(std::string_view all, bool atEnd, Receiver& rows)
{
    return readsHeld(all, atEnd) && rowHeld(all, atEnd, rows);
}

inline bool TextReader::readsHeld(std::string_view all, bool atEnd)
{
    // A UTF-16 text is left as it is, to be converted as a whole at the end.
    return (headSeen_ || headHeld(all, atEnd)) && utf16_ == 0 && !awaiting_;
}

template <class Receiver>
[[gnu::always_inline]] inline bool TextReader::rowHeld(std::string_view all, bool atEnd, Receiver& rows)
{
    const std::size_t n = all.size();
    const std::size_t j = findLineBreak(all, scanned_);
    if (j == n) {
        scanned_ = n;
        if (!atEnd || rowStart_ >= n)
            return false;
        // The last row, without a break.
        rowBreak_.reset();
        if (!endRow(all.substr(rowStart_), rowStart_, rows))
            return false;
        endsWithBreak_ = false;
        rowStart_ = n;
        return true;
    }
    LineBreak kind;
    std::size_t next = j + 1;
    if (all[j] == '\n') {
        kind = LineBreak::Lf;
    } else if (j + 1 < n) {
        kind = all[j + 1] == '\n' ? LineBreak::CrLf : LineBreak::Cr;
        next = kind == LineBreak::CrLf ? j + 2 : j + 1;
    } else if (atEnd) {
        kind = LineBreak::Cr;
    } else {
        scanned_ = j;  // the LF of a CR LF may come with the next piece
        return false;
    }
    rowBreak_ = kind;
    if (!endRow(all.substr(rowStart_, j - rowStart_), rowStart_, rows)) {
        scanned_ = j;
        return false;
    }
    noteBreak(kind);
    endsWithBreak_ = true;
    rowStart_ = next;
    scanned_ = next;
    return true;
}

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

}  // namespace tabulex
