#include "core/RowView.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/Check.h"
#include "core/CompactText.h"

namespace tabulex {

namespace {

// A row's characters as UTF-8, a lone surrogate (from a UTF-16 text) in its three-byte form, so
// that the row reads back as it was; a value beyond Unicode as U+FFFD.
void appendRowUtf8(std::string& out, LineView row)
{
    if (isAscii(row)) {
        appendAscii(out, row);
        return;
    }
    char bytes[4];
    for (Char c : row)
        out.append(bytes, static_cast<std::size_t>(encodeUtf8(c > 0x10FFFF ? 0xFFFD : c, bytes)));
}

}  // namespace

void RowView::appendUtf8(std::size_t row, std::string& out) const
{
    if (const auto ascii = asciiBytes(row)) {
        out += *ascii;
        return;
    }
    Line line;
    decode(row, line);
    appendRowUtf8(out, line);
}

std::size_t LinesRowView::byteSize() const
{
    std::size_t size = 0;
    for (const Line& line : lines_)
        size += line.size() + 2;
    return size;
}

Utf8RowView::Utf8RowView(std::string_view bytes, LineBreak common, bool emptyLastLine,
                         const KeepGoing& keepGoing, std::size_t pieceBytes)
    : text_(bytes), common_(common)
{
    const bool narrow = bytes.size() < std::numeric_limits<std::uint32_t>::max();
    auto add = [&](std::size_t at) {
        if (narrow)
            narrow_.push_back(static_cast<std::uint32_t>(at));
        else
            wide_.push_back(at);
    };
    // Reserving by a guess of 40 bytes a row keeps most texts to one allocation without
    // holding much more than the starts need.
    if (narrow)
        narrow_.reserve(bytes.size() / 40 + 2);
    std::size_t at = 0;
    std::size_t askAt = keepGoing ? std::max<std::size_t>(pieceBytes, 1) : bytes.size();
    while (at < bytes.size()) {
        add(at);
        ++rows_;
        const std::size_t end = findLineBreak(bytes, at);
        at = end + breakLengthAt(bytes, end);
        if (at >= askAt && at < bytes.size()) {
            if (!keepGoing()) {
                // Stopped: no rows, and nothing of the starts held.
                std::vector<std::uint32_t>().swap(narrow_);
                std::vector<std::size_t>().swap(wide_);
                rows_ = 0;
                stopped_ = true;
                return;
            }
            askAt = at + pieceBytes;
        }
    }
    finalBreak_ = endsWithLineBreak(bytes);
    if (emptyLastLine) {
        // The empty last line starts where the bytes end; the text then ends without a break
        // (with no bytes before it, the text is that one empty row, as an editor counts it).
        add(bytes.size());
        ++rows_;
        finalBreak_ = false;
    }
    add(bytes.size());
    TABULEX_CHECK(narrow_.empty() != wide_.empty());
}

std::string_view Utf8RowView::bytes(std::size_t row) const
{
    return withoutLineBreak(text_.data(), start(row), start(row + 1));
}

void Utf8RowView::decode(std::size_t row, Line& out) const
{
    decodeValidUtf8(bytes(row), out);
}

std::optional<std::string_view> Utf8RowView::asciiBytes(std::size_t row) const
{
    const std::string_view b = bytes(row);
    if (isAscii(b))
        return b;
    return std::nullopt;
}

LineBreak Utf8RowView::breakAt(std::size_t row) const
{
    const std::size_t begin = start(row);
    const std::size_t end = start(row + 1);
    const char last = end > begin ? text_[end - 1] : '\0';
    if (last == '\r')
        return LineBreak::Cr;
    if (last != '\n')
        return common_;  // a last row without a break
    return end - begin >= 2 && text_[end - 2] == '\r' ? LineBreak::CrLf : LineBreak::Lf;
}

std::size_t CompactRowView::rowCount() const { return text_.rowCount(); }

void CompactRowView::decode(std::size_t row, Line& out) const { text_.decodeRow(row, out); }

std::optional<std::string_view> CompactRowView::asciiBytes(std::size_t row) const
{
    const std::string_view b = text_.row(row);
    if (isAscii(b))
        return b;
    return std::nullopt;
}

void CompactRowView::appendUtf8(std::size_t row, std::string& out) const
{
    if (text_.rowsAreUtf8()) {
        out += text_.row(row);
        return;
    }
    RowView::appendUtf8(row, out);
}

std::optional<std::string_view> CompactRowView::utf8Bytes(std::size_t row) const
{
    if (text_.rowsAreUtf8())
        return text_.row(row);
    return std::nullopt;
}

std::optional<std::string_view> CompactRowView::heldBytes(std::size_t row) const { return text_.row(row); }
bool CompactRowView::heldAsWindows1252() const { return !text_.rowsAreUtf8(); }
HeldRows CompactRowView::heldRows() const { return text_.heldRows(); }

bool CompactRowView::heldFromUtf16() const
{
    return text_.format().encoding == Encoding::Utf16Le || text_.format().encoding == Encoding::Utf16Be;
}

LineBreak CompactRowView::breakAt(std::size_t row) const { return text_.breakAt(row); }
LineBreak CompactRowView::commonBreak() const { return text_.breaks().common(); }
bool CompactRowView::finalBreak() const { return text_.format().finalBreak || text_.rowCount() == 0; }
std::size_t CompactRowView::byteSize() const { return text_.byteSize(); }

void RowBuilder::endRow(std::size_t rowStart, LineBreak kind)
{
    before_ = separateBreak(before_, out_.size() == rowStart, kind);
    append(lineBreakBytes(before_));
    ++rows_;
    if (sink_ && out_.size() >= piece_)
        send();
}

void RowBuilder::send()
{
    // The last break and the byte before it stay, so that the rest shows how the text ends.
    std::size_t n = out_.size() - lineBreakBytes(before_).size();
    n = n > 0 ? n - 1 : 0;
    if (n > 0 && out_[n - 1] == '\r')
        --n;
    if (n == 0)
        return;
    sink_(std::string_view(out_.data(), n));
    // What stays back is a few bytes: moved to the front.
    const std::size_t rest = out_.size() - n;
    std::memmove(out_.data(), out_.data() + n, rest);
    out_.resize(rest);
    sent_ = true;
}

void RowBuilder::put(LineView row, LineBreak kind)
{
    const std::size_t start = out_.size();
    scratch_.clear();
    appendRowUtf8(scratch_, row);
    append(scratch_);
    endRow(start, kind);
}

void RowBuilder::putUtf8(std::string_view bytes, LineBreak kind)
{
    const std::size_t start = out_.size();
    append(bytes);
    endRow(start, kind);
}

void RowBuilder::copy(const RowView& view, std::size_t row, LineBreak kind)
{
    const std::size_t start = out_.size();
    if (const auto bytes = view.utf8Bytes(row)) {
        append(*bytes);
    } else {
        scratch_.clear();
        view.appendUtf8(row, scratch_);
        append(scratch_);
    }
    endRow(start, kind);
}

void RowBuilder::copyRows(const RowView& view, std::size_t from, std::size_t to)
{
    for (std::size_t row = from; row < to; ++row)
        copy(view, row);
}

std::string RowBuilder::take()
{
    std::string out(bytes());
    takeBytes();
    return out;
}

PageArray<char> RowBuilder::takeBytes()
{
    PageArray<char> out;
    out.swap(out_);
    rows_ = 0;
    before_ = LineBreak::Lf;
    return out;
}

}  // namespace tabulex
