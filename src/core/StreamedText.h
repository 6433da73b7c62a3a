// A text that passes through a run one row at a time, for the command line's per-row commands:
// read in blocks, each row decoded into a reused buffer, changed, and written out before the
// next one is read, so memory stays bounded by the longest row and a few blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ChunkedWriter.h"
#include "core/Text.h"

namespace tabulex {

// A Windows-1252 result that no encoding writes faithfully (see StreamedText).
class UnfaithfulResult : public std::runtime_error {
public:
    UnfaithfulResult() : std::runtime_error("the result cannot be written faithfully") {}
};

// The rows of the editor's text when they pass through a run instead of being held: the frame
// takes each row with next(), changes it and hands it back with put() before taking the next.
class RowStream {
public:
    virtual ~RowStream() = default;
    // The next row, decoded into `line`; false after the last one.
    virtual bool next(Line& line) = 0;
    // The first row taken by next() and not yet put, as the run left it (a run may read a few
    // rows ahead before it puts the first).
    virtual void put(const Line& line) = 0;

    // The next row as its bytes when it is ASCII alone (a byte is a column): `ascii` then stays
    // valid until the next call, and the row goes back with putAscii(). Any other row is decoded
    // into `line` as next() does, and goes back with put().
    enum class Taken { None, Chars, Ascii };
    virtual Taken nextAscii(Line& line, std::string_view& /*ascii*/) { return next(line) ? Taken::Chars : Taken::None; }
    // As put(), for a row taken as ASCII bytes and changed into `bytes`, ASCII alone.
    virtual void putAscii(std::string_view bytes) { put(Line(bytes.begin(), bytes.end())); }
    // Leaves the first row taken by next() and not yet put out of the text. The text keeps its
    // presence or absence of a final break: when the rows at its end are dropped, the last row
    // kept takes that over.
    virtual void drop() = 0;
    // After the last row was taken and put: adds a row at the end, with the text's most common
    // break (a text that ended without a break still ends without one).
    virtual void append(const Line& line) = 0;
    // Said before the first row by a run that may drop rows: a row's break then waits until a row
    // after it is kept or the text ends.
    virtual void expectDrops() {}
};

// Reads a text from `read` and writes the rows handed back to `sink` in the text's own encoding,
// with each row's own line break, the byte order mark and the presence or absence of a final
// break, giving the same bytes as decoding the whole text, changing its rows and encoding it
// again. The encoding of a text is only known at its end (a text is UTF-8 if all of it is valid
// UTF-8), so it is decided when a row that is not ASCII is taken or put (or, for output that
// must wait for a refusal, at the first row put). Deciding holds nothing back where the input
// can be read again (a regular file: the rest of it is checked for UTF-8 where it lies, in
// constant memory), where the encoding is declared, or for a run whose result bytes are the same
// under both readings. From a pipe the reading looks ahead until an invalid sequence shows the
// text to be Windows-1252, or the text ends (then it is UTF-8), but holds back at most
// `holdBack` bytes: past that the text is taken as UTF-8, and a sequence that is not UTF-8 after
// that throws NotUtf8Text, as it does in a text declared UTF-8. An output row that is not ASCII
// is held back in a Windows-1252 text until its end unless the run puts in only characters
// Windows-1252 holds (a character it cannot hold turns the whole result into UTF-8). A text with
// a UTF-16 byte order mark is read as a whole and written at the end.
//
// A Windows-1252 result that gains a character Windows-1252 lacks while it also holds byte
// sequences that are valid UTF-8 characters cannot be written faithfully in any encoding: put()
// or finish() then throw UnfaithfulResult as soon as that is certain. Where the output cannot be
// taken back (standard output, a pipe), `holdWhileRefusable` keeps every byte back for as long
// as that refusal can still come: only for a run that may put in such characters, until the
// text proves to be UTF-8 (for a text of ASCII alone, at its end).
class StreamedText : public RowStream {
public:
    // Reads up to `size` bytes into `buffer`, 0 at the end of the input; may throw.
    using Reader = std::function<std::size_t(char* buffer, std::size_t size)>;
    using Sink = std::function<void(std::string_view)>;

    // Reads up to `size` bytes at `offset` from the first byte `read` gave, without moving the
    // reading; 0 at the end.
    using ReadAt = std::function<std::size_t(char* buffer, std::size_t size, std::uint64_t offset)>;

    struct Options {
        // Every character the run puts into a row is one Windows-1252 holds.
        bool keepsWindows1252 = false;
        // The output cannot be taken back (see above).
        bool holdWhileRefusable = false;
        Reading reading = Reading::Auto;
        // The run gives the same bytes whether the text is read as UTF-8 or as Windows-1252 (its
        // rules see only ASCII and it puts in only ASCII): the encoding never has to be decided.
        bool sameBytesEitherReading = false;
        // Given for an input that can be read again (a regular file).
        ReadAt readAt;
        // Whether the next read would wait for more input: what is ready to go out goes first.
        std::function<bool()> inputWaits;
        // Every row goes out as soon as it is put (the output is a terminal).
        bool flushEachRow = false;
        // The text's bytes are followed by an empty last row without a break, which they cannot
        // show (a text of some rows that ends in an empty row without a break).
        bool endsWithEmptyRow = false;
        // The most that is held back from a pipe while the encoding is open.
        std::size_t holdBack = std::size_t(64) << 20;
    };

    // `keepsWindows1252`: every character the run puts into a row is one Windows-1252 holds.
    StreamedText(Reader read, Sink sink, bool keepsWindows1252, bool holdWhileRefusable = false);
    StreamedText(Reader read, Sink sink, Options options);

    bool next(Line& line) override;
    void put(const Line& line) override;
    Taken nextAscii(Line& line, std::string_view& ascii) override;
    void putAscii(std::string_view bytes) override;
    void drop() override;
    void append(const Line& line) override;
    void expectDrops() override { dropsExpected_ = true; }
    // Writes whatever was held back. Call once, after the last row was put.
    void finish();
    // Whether a Windows-1252 text was written as UTF-8 because its result holds characters that
    // Windows-1252 cannot hold (known after finish()).
    bool wroteUtf8Instead() const { return utf8Instead_; }
    // How the bytes written are read back as the text they hold (known after finish()): as
    // UTF-8, as Windows-1252, or by their UTF-16 byte order mark (Auto). Rows of ASCII alone
    // whose encoding was never decided read back as UTF-8, as the text itself would be read.
    Reading writtenReading() const;
    // Whether the text written ends with a line break after its last row (known after finish()).
    // For a text written without a final break, after finish(): the break its last row had as
    // read when it had one (the rows after it were dropped), which the bytes do not show.
    std::optional<LineBreak> keptLastBreak() const;
    bool writtenWithFinalBreak() const { return whole() ? whole_.format.finalBreak : lastHadBreak_; }

private:
    enum class Encoding { Open, Utf8, Windows1252, Whole };
    using Writer = ChunkedWriter<Sink>;

    // As the reader has decided it (Open while it is not), or Whole for a text read whole.
    Encoding encoding() const
    {
        if (whole())
            return Encoding::Whole;
        if (!reader_.decided())
            return Encoding::Open;
        return reader_.windows1252() ? Encoding::Windows1252 : Encoding::Utf8;
    }
    bool whole() const { return wholeText_; }
    // The reader's receiver of rows (see TextReader::Rows), called directly by nextHeld with no
    // virtual call per row: the row taken now, as it lies in in_.
    friend class TextReader;
    void row(std::string_view bytes, std::size_t begin, TextReader::RowKind kind);
    bool utf8Row(std::string_view bytes, std::size_t begin);
    // Tells the reader the encoding; the output is held or let go as the decision allows.
    void settle(bool windows1252, NotUtf8Text::Basis basis);
    // Holds the output back while it cannot be taken back and the run may still be refused.
    void holdOutput() { out_.hold(holdWhileRefusable_ && refusable()); }

    void start();
    // Takes the next row: its bytes into `ascii` when it is ASCII and `ascii` is given, else
    // decoded into `line`.
    Taken take(Line& line, std::string_view* ascii);
    // The break of the first row not yet put, which is put now; writes the byte order mark
    // before the first row.
    std::string_view putBreak();
    void writeMarkOnce();
    void putRow(const Line& line, std::string_view rowBreak);
    // Writes the break of the row put last, held back until it is known that a row follows it
    // (or, at the end, that the text ended with a break).
    void writePendingBreak();
    // Bytes of ASCII alone, where the rows before them went.
    void putAsciiBytes(std::string_view bytes);
    // A row of ASCII alone, with the break it goes out with once a row follows.
    void putAsciiRow(std::string_view bytes, std::string_view rowBreak);
    // Reads a block (at most `most` bytes) more into in_; false at the end of the input.
    bool readMore(std::size_t most = static_cast<std::size_t>(-1));
    // Decides the encoding of a text still open; reads ahead from a pipe.
    void decide();
    // The end of the last line break in what was read (0: none), looking only at what came since.
    std::size_t lastBreakEnd();
    // Checks the input from `offset` to its end where it lies; the end checked, or none when some
    // sequence is not UTF-8.
    std::optional<std::uint64_t> checkRestAsUtf8(std::uint64_t offset);
    // The bytes held back while the encoding is open.
    std::size_t heldBack() const;
    // Writes what may go out now, the break of the row put last included unless a row may
    // still be dropped: before a read that would wait, and after each row on a terminal.
    void flushReady();
    void release();
    // Whether the bytes written so far must wait, as the run may still be refused.
    bool refusable() const;
    void refuseIfUnfaithful() const;
    // The read positions below lie in order within what was read; a text read whole has put
    // or dropped no row it did not take.
    bool positionsHold() const;

    Reader read_;
    Sink sink_;
    bool keeps1252_;
    bool holdWhileRefusable_;
    Options options_;

    // Input: in_ holds the bytes read and not yet dropped; the reader hands its rows, one at a
    // time, from in_[reader_.heldRowStart()..]. consumed_ bytes of the input were dropped from
    // in_'s front; the input's bytes before validatedTo_ (counted from its start) are known to
    // be valid UTF-8.
    std::string in_;
    TextReader reader_;
    std::string_view row_;  // the row the reader handed last, and what its bytes are
    TextReader::RowKind rowKind_ = TextReader::RowKind::Ascii;
    std::uint64_t consumed_ = 0;
    std::uint64_t validatedTo_ = 0;
    // in_[..breakScanned_) was looked at for line breaks; the last one ends at lastBreak_.
    std::size_t breakScanned_ = 0;
    std::size_t lastBreak_ = 0;
    bool dropsExpected_ = false;
    bool eof_ = false;
    bool started_ = false;
    bool wholeText_ = false;
    // The breaks of the rows taken and not yet put, oldest first: a ring, as there is mostly
    // one, that grows when a run reads ahead.
    class Breaks {
    public:
        bool empty() const { return count_ == 0; }
        void push(std::string_view rowBreak)
        {
            if (count_ == ring_.size())
                grow();
            ring_[(head_ + count_++) & (ring_.size() - 1)] = rowBreak;
        }
        std::string_view pop()
        {
            const std::string_view rowBreak = ring_[head_];
            head_ = (head_ + 1) & (ring_.size() - 1);
            --count_;
            return rowBreak;
        }

    private:
        void grow()
        {
            std::vector<std::string_view> larger(ring_.empty() ? 8 : 2 * ring_.size());
            for (std::size_t i = 0; i < count_; ++i)
                larger[i] = ring_[(head_ + i) & (ring_.size() - 1)];
            ring_.swap(larger);
            head_ = 0;
        }
        std::vector<std::string_view> ring_;  // a power of two in size
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };
    Breaks breaks_;
    bool lastHadBreak_ = true;    // the last row taken had a break
    bool emptyRowTaken_ = false;  // the empty last row of Options::endsWithEmptyRow

    // Output: out_ gathers the bytes into blocks for the sink, all of them while held; held_
    // holds rows as UTF-8 (with their breaks) while their bytes may still change.
    Writer out_;
    std::string held_;
    bool holding_ = false;
    bool markWritten_ = false;
    std::string_view pendingBreak_;
    bool pendingEmpty_ = false;       // the row put last, whose break is pending, is empty
    std::string_view writtenBreak_;   // the break written last, as written
    bool utf8Instead_ = false;
    // Tracked while a refusal can come: a row put holds a character Windows-1252 lacks, and a
    // row put, read as Windows-1252 bytes, holds a valid UTF-8 multi-byte sequence.
    bool gainedNon1252_ = false;
    bool multiByte_ = false;

    // A UTF-16 text (or what proved not to be one), decoded whole.
    DecodedText whole_;
    std::size_t wholeRow_ = 0;
    Lines wholeOut_;
    // The rows of wholeOut_ came from: the next row to put or drop, the breaks of those put
    // (needed only once a row was dropped).
    std::size_t wholePut_ = 0;
    std::vector<LineBreak> wholeKinds_;
    bool wholeDropped_ = false;
};

}  // namespace tabulex
