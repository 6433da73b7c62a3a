// Random access to the rows of a text held whole, wherever it is held (the compact store, an
// editor's UTF-8 buffer, lines in memory), and the builder a walk writes its result into. A walk
// that needs more than one row at a time reads rows by position through a RowView, decoding one
// row at a time into a buffer of its own, and puts its result rows into a RowBuilder: no decoded
// copy of the whole text is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/KeepGoing.h"
#include "core/PageArray.h"
#include "core/Text.h"

namespace tabulex {

class CompactText;

// Rows held in one buffer, each followed by its break there, with each row's start in 32 bits
// (one more entry for the end): for a walk that reads many rows' bytes in a tight loop. Empty
// where a view holds its rows otherwise.
struct HeldRows {
    const char* bytes = nullptr;
    const std::uint32_t* starts = nullptr;

    explicit operator bool() const { return bytes != nullptr; }
    // Row `row`'s bytes without its break.
    std::string_view row(std::size_t row) const { return withoutLineBreak(bytes, starts[row], starts[row + 1]); }
};

class RowView {
public:
    virtual ~RowView() = default;

    virtual std::size_t rowCount() const = 0;
    // Row `row` as characters, into `out` (its buffer is reused).
    virtual void decode(std::size_t row, Line& out) const = 0;
    // Row `row` as characters, a copy.
    Line row(std::size_t row) const
    {
        Line line;
        decode(row, line);
        return line;
    }
    // The row's bytes when it is ASCII alone (a byte is a column); nothing for any other row, or
    // where the view holds no bytes.
    virtual std::optional<std::string_view> asciiBytes(std::size_t /*row*/) const { return std::nullopt; }
    // Appends the row's UTF-8 bytes (without its break) to `out`.
    virtual void appendUtf8(std::size_t row, std::string& out) const;
    // The row's UTF-8 bytes as they are held, where the view holds the row as UTF-8; else
    // nothing (appendUtf8 then makes them).
    virtual std::optional<std::string_view> utf8Bytes(std::size_t /*row*/) const { return std::nullopt; }
    // The row's bytes as the text holds them, for a walk that compares rows byte for byte: UTF-8,
    // or Windows-1252 where heldAsWindows1252(); nothing where the view holds no bytes.
    virtual std::optional<std::string_view> heldBytes(std::size_t row) const { return utf8Bytes(row); }
    virtual bool heldAsWindows1252() const { return false; }
    // The rows' bytes as held, as one buffer with 32-bit starts, where the view holds them so.
    virtual HeldRows heldRows() const { return {}; }
    // Whether the held rows may stand for a UTF-16 text (lone surrogates in their three-byte form).
    virtual bool heldFromUtf16() const { return false; }
    // The break after row `row`; a last row without one has the common break.
    virtual LineBreak breakAt(std::size_t row) const = 0;
    // The break a new row gets: the text's most common one.
    virtual LineBreak commonBreak() const = 0;
    // Whether the text ends with a break after its last row (a text of no rows: true).
    virtual bool finalBreak() const = 0;
    // About how many bytes the rows hold as UTF-8, for sizing a result.
    virtual std::size_t byteSize() const = 0;
};

// Rows of lines held in memory with their breaks (not copied: they must outlive the view).
class LinesRowView final : public RowView {
public:
    LinesRowView(const Lines& lines, const LineBreaks& breaks, bool finalBreak)
        : lines_(lines), breaks_(breaks), finalBreak_(finalBreak || lines.empty())
    {
    }
    std::size_t rowCount() const override { return lines_.size(); }
    void decode(std::size_t row, Line& out) const override { out.assign(lines_[row]); }
    LineBreak breakAt(std::size_t row) const override { return breaks_.at(row); }
    LineBreak commonBreak() const override { return breaks_.common(); }
    bool finalBreak() const override { return finalBreak_; }
    std::size_t byteSize() const override;

private:
    const Lines& lines_;
    const LineBreaks& breaks_;
    bool finalBreak_;
};

// The same over lines the view owns.
class OwnedLinesRowView final : public RowView {
public:
    OwnedLinesRowView(TextLines text, bool finalBreak)
        : text_(std::move(text)), view_(text_.lines, text_.breaks, finalBreak)
    {
    }
    std::size_t rowCount() const override { return view_.rowCount(); }
    void decode(std::size_t row, Line& out) const override { view_.decode(row, out); }
    LineBreak breakAt(std::size_t row) const override { return view_.breakAt(row); }
    LineBreak commonBreak() const override { return view_.commonBreak(); }
    bool finalBreak() const override { return view_.finalBreak(); }
    std::size_t byteSize() const override { return view_.byteSize(); }

private:
    TextLines text_;
    LinesRowView view_;
};

// Rows of valid UTF-8 bytes without a byte order mark in an editor's form: every line followed
// by its break, the last one perhaps not; `emptyLastLine`, an empty last line the bytes cannot
// show follows them. The bytes are not copied (they must outlive the view and not change); the
// row starts are found once, in 32 bits a row while the bytes stay under 4 GiB. With `keepGoing`
// the starts are found in pieces of about `pieceBytes`, keepGoing asked after each: when it says
// stop, the view is left with no rows and stopped() tells so.
class Utf8RowView final : public RowView {
public:
    Utf8RowView(std::string_view bytes, LineBreak common, bool emptyLastLine = false,
                const KeepGoing& keepGoing = {}, std::size_t pieceBytes = std::size_t(4) << 20);

    std::size_t rowCount() const override { return rows_; }
    void decode(std::size_t row, Line& out) const override;
    std::optional<std::string_view> asciiBytes(std::size_t row) const override;
    void appendUtf8(std::size_t row, std::string& out) const override { out += bytes(row); }
    std::optional<std::string_view> utf8Bytes(std::size_t row) const override { return bytes(row); }
    LineBreak breakAt(std::size_t row) const override;
    LineBreak commonBreak() const override { return common_; }
    bool finalBreak() const override { return finalBreak_; }
    std::size_t byteSize() const override { return text_.size(); }
    // Row `row`'s bytes without its break.
    std::string_view bytes(std::size_t row) const;
    // Whether keepGoing said stop before the rows were all found.
    bool stopped() const { return stopped_; }

private:
    std::size_t start(std::size_t row) const { return narrow_.empty() ? wide_[row] : narrow_[row]; }

    std::string_view text_;
    std::vector<std::uint32_t> narrow_;  // the row starts and the end, while under 4 GiB
    std::vector<std::size_t> wide_;      // else
    std::size_t rows_ = 0;
    LineBreak common_;
    bool finalBreak_ = true;
    bool stopped_ = false;
};

// Rows of the compact store, as read (UTF-8 or Windows-1252). The store must outlive the view.
class CompactRowView final : public RowView {
public:
    explicit CompactRowView(const CompactText& text) : text_(text) {}

    std::size_t rowCount() const override;
    void decode(std::size_t row, Line& out) const override;
    std::optional<std::string_view> asciiBytes(std::size_t row) const override;
    void appendUtf8(std::size_t row, std::string& out) const override;
    std::optional<std::string_view> utf8Bytes(std::size_t row) const override;
    std::optional<std::string_view> heldBytes(std::size_t row) const override;
    bool heldAsWindows1252() const override;
    bool heldFromUtf16() const override;
    HeldRows heldRows() const override;
    LineBreak breakAt(std::size_t row) const override;
    LineBreak commonBreak() const override;
    bool finalBreak() const override;
    std::size_t byteSize() const override;

private:
    const CompactText& text_;
};

// The result of a walk, as UTF-8 bytes with every row followed by its break (the form an undo
// snapshot keeps, which Surface::restoreText takes). Whether the text ends with a final break is
// not the builder's business: the frame keeps the text's own. An empty row with an LF break put
// right after a lone CR goes out with a lone CR (see separateBreak), so no row is lost.
class RowBuilder {
public:
    explicit RowBuilder(LineBreak common = LineBreak::CrLf) : common_(common) {}

    // Room for about `bytes`; the result may grow past it (its pages move, nothing is copied).
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    // From now on, whenever at least `pieceBytes` are built, they go to `sink` and the builder
    // keeps only the last row's break and the byte before it (never a CR whose LF would follow
    // in the next piece): the text is then never whole in the builder, and take() gives the rest.
    void sendTo(std::function<void(std::string_view)> sink, std::size_t pieceBytes = std::size_t(1) << 18)
    {
        sink_ = std::move(sink);
        piece_ = pieceBytes;
    }
    // Whether any bytes went to the sink.
    bool sent() const { return sent_; }
    // A row of characters with `kind`, or with the text's common break (a lone surrogate goes in
    // its three-byte form, which Surface::restoreText reads back).
    void put(LineView row, LineBreak kind);
    void put(LineView row) { put(row, common_); }
    // A row given as UTF-8 bytes (valid UTF-8, no break).
    void putUtf8(std::string_view bytes, LineBreak kind);
    void putUtf8(std::string_view bytes) { putUtf8(bytes, common_); }
    // Row `row` of `view` unchanged, with its own break or with `kind`.
    void copy(const RowView& view, std::size_t row) { copy(view, row, view.breakAt(row)); }
    void copy(const RowView& view, std::size_t row, LineBreak kind);
    // Rows from..to-1 of `view` unchanged, each with its own break.
    void copyRows(const RowView& view, std::size_t from, std::size_t to);

    std::size_t rowCount() const { return rows_; }
    LineBreak commonBreak() const { return common_; }
    std::string_view bytes() const { return viewOf(out_); }
    // The bytes built (those not sent), as a copy; the builder is empty afterwards.
    std::string take();
    // The bytes built, handed over without a copy; the builder is empty afterwards.
    PageArray<char> takeBytes();

private:
    void append(std::string_view bytes) { out_.append(bytes.data(), bytes.size()); }
    void endRow(std::size_t rowStart, LineBreak kind);
    void send();

    // In pages of its own: a result that outgrows its room moves instead of being copied, so it
    // is never held twice while it grows.
    PageArray<char> out_;
    std::string scratch_;  // a row being encoded
    std::function<void(std::string_view)> sink_;
    std::size_t piece_ = 0;
    bool sent_ = false;
    LineBreak common_;
    LineBreak before_ = LineBreak::Lf;  // the break put last
    std::size_t rows_ = 0;
};

}  // namespace tabulex
