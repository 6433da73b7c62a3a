#include "core/StreamedText.h"

#include <algorithm>

namespace tabulex {

namespace {

// The size of one read and of one write.
constexpr std::size_t kBlock = std::size_t(1) << 17;

// Turns UTF-8 rows with their breaks into Windows-1252; false (and `out` unfinished) when some
// character has no Windows-1252 byte.
bool utf8ToWindows1252(std::string_view utf8, std::string& out)
{
    Line chars;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t j = findLineBreak(utf8, i);
        chars = fromUtf8(utf8.substr(i, j - i));
        if (!fitsWindows1252(chars))
            return false;
        appendWindows1252(out, chars);
        const std::size_t breakLength = breakLengthAt(utf8, j);
        out.append(utf8.substr(j, breakLength));
        i = j + breakLength;
    }
    return true;
}

}  // namespace

StreamedText::StreamedText(Reader read, Sink sink, bool keepsWindows1252, bool holdWhileRefusable)
    : read_(std::move(read)), sink_(std::move(sink)), keeps1252_(keepsWindows1252),
      holdWhileRefusable_(holdWhileRefusable)
{
}

bool StreamedText::refusable() const
{
    return !keeps1252_ && encoding_ != Encoding::Utf8;
}

void StreamedText::refuseIfUnfaithful() const
{
    if (encoding_ == Encoding::Windows1252 && gainedNon1252_ && multiByte_)
        throw UnfaithfulResult();
}

bool StreamedText::readMore()
{
    if (eof_)
        return false;
    // What was taken is dropped once it is the larger part, so the buffer is moved rarely.
    if (pos_ > 0 && pos_ >= in_.size() / 2) {
        in_.erase(0, pos_);
        scanned_ = scanned_ > pos_ ? scanned_ - pos_ : 0;
        validated_ = validated_ > pos_ ? validated_ - pos_ : 0;
        pos_ = 0;
    }
    const std::size_t old = in_.size();
    in_.resize(old + kBlock);
    const std::size_t got = read_(in_.data() + old, kBlock);
    in_.resize(old + got);
    eof_ = got == 0;
    return got > 0;
}

void StreamedText::start()
{
    started_ = true;
    while (in_.size() < 2 && readMore()) {
    }
    if (!in_.starts_with("\xFF\xFE") && !in_.starts_with("\xFE\xFF"))
        return;
    // UTF-16 is rare and only known to be UTF-16 when its length proves even: read as a whole.
    encoding_ = Encoding::Whole;
    while (readMore()) {
    }
    whole_ = decodeText(in_);
    std::string().swap(in_);
}

void StreamedText::decide()
{
    // Everything before the row being taken was ASCII: the text is UTF-8 unless an invalid
    // sequence follows. Whole rows are checked as they come in.
    for (;;) {
        const std::size_t from = std::max(validated_, pos_);
        std::size_t limit = in_.size();
        if (!eof_) {
            while (limit > from && in_[limit - 1] != '\n' && in_[limit - 1] != '\r')
                --limit;
        }
        if (!isValidUtf8(std::string_view(in_).substr(from, limit - from))) {
            encoding_ = Encoding::Windows1252;
            break;
        }
        validated_ = limit;
        if (eof_) {
            encoding_ = Encoding::Utf8;
            break;
        }
        readMore();
    }
    refuseIfUnfaithful();
    release();
}

bool StreamedText::next(Line& line)
{
    return take(line, nullptr) != Taken::None;
}

RowStream::Taken StreamedText::nextAscii(Line& line, std::string_view& ascii)
{
    return take(line, &ascii);
}

RowStream::Taken StreamedText::take(Line& line, std::string_view* ascii)
{
    if (!started_)
        start();
    if (encoding_ == Encoding::Whole) {
        if (wholeRow_ >= whole_.lines.size())
            return Taken::None;
        line.swap(whole_.lines[wholeRow_++]);
        return Taken::Chars;
    }
    std::size_t end;
    for (;;) {
        end = findLineBreak(in_, std::max(pos_, scanned_));
        // A CR at the end of what was read may be the first half of a CR LF.
        if (end < in_.size() ? !(in_[end] == '\r' && end + 1 == in_.size() && !eof_) : eof_)
            break;
        scanned_ = end;
        readMore();
    }
    if (pos_ >= in_.size())
        return Taken::None;
    const std::size_t length = end - pos_;
    const std::size_t breakLength = breakLengthAt(in_, end);
    // The break's bytes, as one of the constant break texts ("" for a last row without one).
    lastHadBreak_ = breakLength != 0;
    if (lastHadBreak_) {
        const LineBreak kind = in_[end] == '\n' ? LineBreak::Lf : breakLength == 2 ? LineBreak::CrLf : LineBreak::Cr;
        ++breakCounts_[static_cast<int>(kind)];
        if (firstBreak_ < 0)
            firstBreak_ = static_cast<int>(kind);
        breaks_.push_back(lineBreakBytes(kind));
    } else {
        breaks_.push_back(std::string_view());
    }
    std::size_t skip = 0;
    if (firstRow_) {
        firstRow_ = false;
        // A UTF-8 byte order mark is a marker of the text, never characters of its first row.
        if (std::string_view(in_).substr(pos_, length).starts_with(kUtf8ByteOrderMark)) {
            byteOrderMark_ = true;
            skip = kUtf8ByteOrderMark.size();
        }
    }
    std::string_view row = std::string_view(in_).substr(pos_ + skip, length - skip);
    const bool isAsciiRow = isAscii(row);
    if (!isAsciiRow && encoding_ == Encoding::Open) {
        decide();  // may read ahead and move the buffer
        row = std::string_view(in_).substr(pos_ + skip, length - skip);
    }
    pos_ += length + breakLength;
    scanned_ = pos_;
    if (isAsciiRow && ascii) {
        // in_ is not touched until the next row is taken.
        *ascii = row;
        return Taken::Ascii;
    }
    if (isAsciiRow)
        widenAscii(row, line);
    else if (encoding_ == Encoding::Windows1252)
        decodeWindows1252(row, line);
    else
        decodeValidUtf8(row, line);
    return Taken::Chars;
}

std::string_view StreamedText::putBreak()
{
    const std::string_view rowBreak = breaks_.front();
    breaks_.pop_front();
    writeMarkOnce();
    return rowBreak;
}

void StreamedText::writeMarkOnce()
{
    if (!markWritten_) {
        markWritten_ = true;
        if (byteOrderMark_)
            emit(kUtf8ByteOrderMark);
    }
}

void StreamedText::put(const Line& line)
{
    if (encoding_ == Encoding::Whole) {
        wholeOut_.push_back(line);
        wholeKinds_.push_back(whole_.breaks.at(wholePut_++));
        return;
    }
    putRow(line, putBreak());
}

void StreamedText::putAscii(std::string_view bytes)
{
    if (encoding_ == Encoding::Whole) {
        wholeOut_.emplace_back(bytes.begin(), bytes.end());
        wholeKinds_.push_back(whole_.breaks.at(wholePut_++));
        return;
    }
    const std::string_view rowBreak = putBreak();
    writePendingBreak();
    putAsciiBytes(bytes);
    pendingBreak_ = rowBreak;
}

void StreamedText::drop()
{
    if (encoding_ == Encoding::Whole) {
        ++wholePut_;
        wholeDropped_ = true;
        return;
    }
    breaks_.pop_front();
}

void StreamedText::writePendingBreak()
{
    if (!pendingBreak_.empty()) {
        putAsciiBytes(pendingBreak_);
        pendingBreak_ = std::string_view();
    }
}

void StreamedText::putAsciiBytes(std::string_view bytes)
{
    if (holding_) {
        held_ += bytes;
        return;
    }
    out_ += bytes;
    if (out_.size() >= kBlock)
        flush();
}

LineBreak StreamedText::commonBreak() const
{
    // As the whole text's decoding counts: the first break seen, unless another is more common.
    if (firstBreak_ < 0)
        return LineBreak::CrLf;
    int best = firstBreak_;
    for (int k = 0; k < 3; ++k)
        if (breakCounts_[k] > breakCounts_[best])
            best = k;
    return static_cast<LineBreak>(best);
}

void StreamedText::append(const Line& line)
{
    if (!started_)
        start();
    if (encoding_ == Encoding::Whole) {
        wholeOut_.push_back(line);
        wholeKinds_.push_back(whole_.breaks.common());
        return;
    }
    const std::string_view common = lineBreakBytes(commonBreak());
    const bool rowWritten = markWritten_;  // the mark goes before the first row written
    writeMarkOnce();
    // The row that was last gets the common break; the new last row takes over its lack of one.
    // When every row was dropped, no row stands before the new one.
    if (rowWritten && !lastHadBreak_ && pendingBreak_.empty())
        pendingBreak_ = common;
    putRow(line, lastHadBreak_ ? common : std::string_view());
}

void StreamedText::putRow(const Line& line, std::string_view rowBreak)
{
    const bool ascii = isAscii(line);
    if (!ascii && refusable()) {
        gainedNon1252_ = gainedNon1252_ || !fitsWindows1252(line);
        multiByte_ = multiByte_ || holdsUtf8MultiByteSequences(LineView(line));
        refuseIfUnfaithful();
    }
    writePendingBreak();
    if (holding_) {
        appendUtf8(held_, line);
        pendingBreak_ = rowBreak;
        release();
        return;
    }
    // The bytes of a character beyond ASCII are certain once the encoding is, or once the result
    // goes out as UTF-8 anyway; in Windows-1252 only when nothing can turn it into UTF-8.
    if (ascii) {
        appendAscii(out_, line);
    } else if (encoding_ == Encoding::Utf8 || gainedNon1252_) {
        appendUtf8(out_, line);
    } else if (encoding_ == Encoding::Windows1252 && keeps1252_) {
        appendWindows1252(out_, line);
    } else {
        holding_ = true;
        appendUtf8(held_, line);
        pendingBreak_ = rowBreak;
        return;
    }
    pendingBreak_ = rowBreak;
    if (out_.size() >= kBlock)
        flush();
}

void StreamedText::release()
{
    if (!holding_)
        return;
    if (encoding_ == Encoding::Utf8 || gainedNon1252_) {
        emit(held_);
    } else if (encoding_ == Encoding::Windows1252 && keeps1252_) {
        utf8ToWindows1252(held_, out_);
    } else {
        return;
    }
    holding_ = false;
    std::string().swap(held_);
    flush();
}

void StreamedText::finish()
{
    if (encoding_ == Encoding::Whole) {
        const LineBreaks breaks =
            wholeDropped_ ? LineBreaks::fromKinds(std::move(wholeKinds_), whole_.breaks.common()) : whole_.breaks;
        const TextEncoder encoder(wholeOut_, breaks, whole_.format);
        utf8Instead_ = encoder.effectiveFormat().encoding != whole_.format.encoding;
        if (utf8Instead_ && holdsUtf8MultiByteSequences(wholeOut_))
            throw UnfaithfulResult();
        encoder.write(sink_);
        return;
    }
    writeMarkOnce();
    // The last row kept ends as the text did.
    if (lastHadBreak_)
        writePendingBreak();
    // A text that never needed its encoding decided is ASCII alone, so UTF-8.
    if (encoding_ == Encoding::Open)
        encoding_ = Encoding::Utf8;
    refuseIfUnfaithful();
    utf8Instead_ = encoding_ == Encoding::Windows1252 && gainedNon1252_;
    if (holding_) {
        std::string bytes;
        if (encoding_ == Encoding::Windows1252 && !gainedNon1252_ && utf8ToWindows1252(held_, bytes)) {
            emit(bytes);
        } else {
            // Everything written before went out as UTF-8 or was ASCII.
            utf8Instead_ = encoding_ == Encoding::Windows1252;
            emit(held_);
        }
        holding_ = false;
    }
    holdWhileRefusable_ = false;
    flush();
}

void StreamedText::emit(std::string_view bytes)
{
    if (out_.size() + bytes.size() < kBlock || (holdWhileRefusable_ && refusable())) {
        out_ += bytes;
        return;
    }
    flush();
    sink_(bytes);
}

void StreamedText::flush()
{
    if (out_.empty() || (holdWhileRefusable_ && refusable()))
        return;
    sink_(out_);
    out_.clear();
}

}  // namespace tabulex
