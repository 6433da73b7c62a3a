#include "core/StreamedText.h"

#include <algorithm>

#include "core/Check.h"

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
    : StreamedText(std::move(read), std::move(sink), [&] {
          Options options;
          options.keepsWindows1252 = keepsWindows1252;
          options.holdWhileRefusable = holdWhileRefusable;
          return options;
      }())
{
}

StreamedText::StreamedText(Reader read, Sink sink, Options options)
    : read_(std::move(read)), sink_(std::move(sink)), keeps1252_(options.keepsWindows1252),
      holdWhileRefusable_(options.holdWhileRefusable), options_(std::move(options)), reader_(options_.reading),
      out_(sink_, kBlock)
{
    // The rows pass through: the encoding is decided here as they come, when it must be.
    reader_.decideOutside();
    holdOutput();
}

void StreamedText::row(std::string_view bytes, std::size_t, TextReader::RowKind kind)
{
    row_ = bytes;
    rowKind_ = kind;
}

bool StreamedText::utf8Row(std::string_view bytes, std::size_t begin)
{
    // Bytes the look-ahead or the check of the file found valid are not checked again.
    if (consumed_ + begin + bytes.size() > validatedTo_ && !isValidUtf8(bytes))
        return false;
    row(bytes, begin, TextReader::RowKind::Utf8);
    return true;
}

void StreamedText::settle(bool windows1252, NotUtf8Text::Basis basis)
{
    reader_.decide(windows1252, basis);
    holdOutput();
}

Reading StreamedText::writtenReading() const
{
    if (utf8Instead_)
        return Reading::Utf8;
    switch (encoding()) {
    case Encoding::Windows1252:
        return Reading::Windows1252;
    case Encoding::Whole:
        if (whole_.format.encoding == tabulex::Encoding::Windows1252)
            return Reading::Windows1252;
        return whole_.format.encoding == tabulex::Encoding::Utf8 ? Reading::Utf8 : Reading::Auto;
    case Encoding::Open:
    case Encoding::Utf8:
        break;
    }
    return Reading::Utf8;
}

std::optional<LineBreak> StreamedText::keptLastBreak() const
{
    if (whole() || lastHadBreak_ || pendingBreak_.empty())
        return std::nullopt;
    return pendingBreak_ == "\r\n" ? LineBreak::CrLf : pendingBreak_ == "\n" ? LineBreak::Lf : LineBreak::Cr;
}

bool StreamedText::refusable() const
{
    return !keeps1252_ && encoding() != Encoding::Utf8;
}

void StreamedText::refuseIfUnfaithful() const
{
    if (encoding() == Encoding::Windows1252 && gainedNon1252_ && multiByte_)
        throw UnfaithfulResult();
}

bool StreamedText::positionsHold() const
{
    if (whole())
        return breaks_.empty() && wholePut_ <= wholeRow_ && wholeRow_ <= whole_.lines.size();
    return reader_.heldRowStart() <= in_.size() && lastBreak_ <= breakScanned_ && breakScanned_ <= in_.size();
}

bool StreamedText::readMore(std::size_t most)
{
    if (eof_)
        return false;
    if (options_.inputWaits && options_.inputWaits())
        flushReady();
    // What was taken is dropped once it is the larger part, so the buffer is moved rarely.
    const std::size_t taken = reader_.heldRowStart();
    if (taken > 0 && taken >= in_.size() / 2) {
        in_.erase(0, taken);
        reader_.dropHeld(taken);
        const auto moved = [taken](std::size_t at) { return at > taken ? at - taken : 0; };
        breakScanned_ = moved(breakScanned_);
        lastBreak_ = moved(lastBreak_);
        consumed_ += taken;
    }
    const std::size_t old = in_.size();
    const std::size_t size = std::min(most, kBlock);
    in_.resize(old + size);
    const std::size_t got = read_(in_.data() + old, size);
    in_.resize(old + got);
    eof_ = got == 0;
    TABULEX_CHECK(got <= size && positionsHold());
    return got > 0;
}

void StreamedText::start()
{
    started_ = true;
    // The reader looks for a byte order mark of UTF-16 (unless the encoding is declared).
    while (!reader_.headHeld(in_, eof_))
        readMore();
    if (reader_.utf16() == 0)
        return;
    // UTF-16 is rare and only known to be UTF-16 when its length proves even: read as a whole.
    wholeText_ = true;
    while (readMore()) {
    }
    whole_ = decodeText(in_);
    std::string().swap(in_);
    if (options_.endsWithEmptyRow && !whole_.lines.empty()) {
        whole_.lines.emplace_back();
        whole_.format.finalBreak = false;
    }
}

std::size_t StreamedText::lastBreakEnd()
{
    for (std::size_t i = in_.size(); i > breakScanned_; --i) {
        if (in_[i - 1] == '\n' || in_[i - 1] == '\r') {
            lastBreak_ = i;
            break;
        }
    }
    breakScanned_ = in_.size();
    return lastBreak_;
}

std::size_t StreamedText::heldBack() const
{
    return in_.size() - reader_.heldRowStart() + held_.size() + (out_.held() ? out_.buffer().size() : 0);
}

std::optional<std::uint64_t> StreamedText::checkRestAsUtf8(std::uint64_t offset)
{
    std::string buffer(std::size_t(1) << 20, '\0');
    Utf8Checker checker;
    while (const std::size_t got = options_.readAt(buffer.data(), buffer.size(), offset)) {
        offset += got;
        if (!checker.feed(std::string_view(buffer.data(), got)))
            return std::nullopt;
    }
    if (!checker.finish())
        return std::nullopt;
    return offset;
}

void StreamedText::decide()
{
    if (options_.sameBytesEitherReading) {
        // Both readings give the same bytes: the text goes through as Windows-1252 characters,
        // a byte each, whatever comes.
        settle(true, NotUtf8Text::Basis::Declared);
        return;
    }
    // Everything before the row being taken was ASCII: the text is UTF-8 unless an invalid
    // sequence follows. Whole rows are checked as they come in.
    for (;;) {
        const std::size_t limit = eof_ ? in_.size() : lastBreakEnd();
        const std::size_t from = std::max<std::size_t>(
            reader_.heldRowStart(),
            validatedTo_ > consumed_
                ? static_cast<std::size_t>(std::min<std::uint64_t>(validatedTo_ - consumed_, in_.size()))
                : 0);
        if (limit > from) {
            if (!isValidUtf8(std::string_view(in_).substr(from, limit - from))) {
                settle(true, NotUtf8Text::Basis::Declared);
                break;
            }
            validatedTo_ = consumed_ + limit;
        }
        if (eof_) {
            // All of it was checked.
            settle(false, NotUtf8Text::Basis::Checked);
            break;
        }
        if (options_.readAt) {
            // The rest of a file is checked where it lies, and the reading goes on from here.
            if (const std::optional<std::uint64_t> end = checkRestAsUtf8(consumed_ + limit)) {
                validatedTo_ = *end;
                settle(false, NotUtf8Text::Basis::Checked);
            } else {
                settle(true, NotUtf8Text::Basis::Declared);
            }
            break;
        }
        // From a pipe, no more than the hold-back is read ahead.
        const std::size_t held = heldBack();
        if (held >= options_.holdBack) {
            settle(false, NotUtf8Text::Basis::TakenAfterHoldBack);
            break;
        }
        readMore(options_.holdBack - held);
    }
    refuseIfUnfaithful();
    release();
}

bool StreamedText::next(Line& line)
{
    const Taken taken = take(line, nullptr);
    TABULEX_CHECK(positionsHold());
    return taken != Taken::None;
}

RowStream::Taken StreamedText::nextAscii(Line& line, std::string_view& ascii)
{
    const Taken taken = take(line, &ascii);
    TABULEX_CHECK(positionsHold());
    return taken;
}

RowStream::Taken StreamedText::take(Line& line, std::string_view* ascii)
{
    if (!started_)
        start();
    if (whole()) {
        if (wholeRow_ >= whole_.lines.size())
            return Taken::None;
        line.swap(whole_.lines[wholeRow_++]);
        return Taken::Chars;
    }
    while (!reader_.nextHeld(in_, eof_, *this)) {
        if (reader_.awaitsDecision()) {
            decide();  // may read ahead and move the buffer; the row is then read again
            continue;
        }
        if (!eof_) {
            readMore();
            continue;
        }
        if (!options_.endsWithEmptyRow || emptyRowTaken_ || reader_.rowCount() == 0)
            return Taken::None;
        // The empty last row that the bytes cannot show: the text ends without a break.
        emptyRowTaken_ = true;
        lastHadBreak_ = false;
        breaks_.push(std::string_view());
        line.clear();
        if (!ascii)
            return Taken::Chars;
        *ascii = std::string_view();
        return Taken::Ascii;
    }
    // The break's bytes, as one of the constant break texts ("" for a last row without one).
    const std::optional<LineBreak> rowBreak = reader_.rowBreak();
    lastHadBreak_ = rowBreak.has_value();
    breaks_.push(rowBreak ? lineBreakBytes(*rowBreak) : std::string_view());
    const std::string_view row = row_;
    // A Windows-1252 text's rows come as such, ASCII or not.
    const bool isAsciiRow = rowKind_ == TextReader::RowKind::Ascii ||
                            (rowKind_ == TextReader::RowKind::Windows1252 && isAscii(row));
    if (isAsciiRow && ascii) {
        // in_ is not touched until the next row is taken.
        *ascii = row;
        return Taken::Ascii;
    }
    if (isAsciiRow)
        widenAscii(row, line);
    else if (rowKind_ == TextReader::RowKind::Windows1252)
        decodeWindows1252(row, line);
    else
        decodeValidUtf8BeyondAscii(row, line);
    return Taken::Chars;
}

std::string_view StreamedText::putBreak()
{
    TABULEX_CHECK(!breaks_.empty());  // a row was taken and not yet put
    const std::string_view rowBreak = breaks_.pop();
    writeMarkOnce();
    return rowBreak;
}

void StreamedText::writeMarkOnce()
{
    if (!markWritten_) {
        markWritten_ = true;
        if (reader_.byteOrderMark())
            out_.put(kUtf8ByteOrderMark);
    }
}

void StreamedText::put(const Line& line)
{
    if (whole()) {
        TABULEX_CHECK(wholePut_ < wholeRow_);
        wholeOut_.push_back(line);
        wholeKinds_.push_back(whole_.breaks.at(wholePut_++));
        return;
    }
    putRow(line, putBreak());
}

void StreamedText::putAscii(std::string_view bytes)
{
    if (whole()) {
        TABULEX_CHECK(wholePut_ < wholeRow_);
        wholeOut_.emplace_back(bytes.begin(), bytes.end());
        wholeKinds_.push_back(whole_.breaks.at(wholePut_++));
        return;
    }
    const std::string_view rowBreak = putBreak();
    // Bytes that must wait while a refusal can come wait only until the encoding is known.
    // Deciding may read ahead and move the input, where the bytes of a row put back as it was
    // taken lie: they are kept first.
    if (encoding() == Encoding::Open && holdWhileRefusable_ && !keeps1252_) {
        const std::string kept(bytes);
        decide();
        putAsciiRow(kept, rowBreak);
        return;
    }
    putAsciiRow(bytes, rowBreak);
}

void StreamedText::putAsciiRow(std::string_view bytes, std::string_view rowBreak)
{
    writePendingBreak();
    pendingEmpty_ = bytes.empty();
    putAsciiBytes(bytes);
    pendingBreak_ = rowBreak;
    if (options_.flushEachRow)
        flushReady();
}

void StreamedText::drop()
{
    if (whole()) {
        TABULEX_CHECK(wholePut_ < wholeRow_);
        ++wholePut_;
        wholeDropped_ = true;
        return;
    }
    TABULEX_CHECK(!breaks_.empty());
    breaks_.pop();
}

void StreamedText::writePendingBreak()
{
    if (!pendingBreak_.empty()) {
        writtenBreak_ = separateBreak(writtenBreak_, pendingEmpty_, pendingBreak_);
        putAsciiBytes(writtenBreak_);
        pendingBreak_ = std::string_view();
    }
}

void StreamedText::putAsciiBytes(std::string_view bytes)
{
    if (holding_) {
        held_ += bytes;
        return;
    }
    // A long row goes out as it is, not through the output block.
    out_.put(bytes);
}

void StreamedText::append(const Line& line)
{
    if (!started_)
        start();
    if (whole()) {
        wholeOut_.push_back(line);
        wholeKinds_.push_back(whole_.breaks.common());
        return;
    }
    const std::string_view common = lineBreakBytes(reader_.commonBreak());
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
    // The bytes of a character beyond ASCII, and bytes that must wait while a refusal can come,
    // depend on the encoding: it is decided now.
    if (encoding() == Encoding::Open && (!ascii || (holdWhileRefusable_ && !keeps1252_)))
        decide();
    if (!ascii && refusable()) {
        gainedNon1252_ = gainedNon1252_ || !fitsWindows1252(line);
        multiByte_ = multiByte_ || holdsUtf8MultiByteSequences(LineView(line));
        refuseIfUnfaithful();
    }
    writePendingBreak();
    pendingEmpty_ = line.empty();
    if (holding_) {
        appendUtf8(held_, line);
        pendingBreak_ = rowBreak;
        release();
        return;
    }
    // The bytes of a character beyond ASCII are certain once the encoding is, or once the result
    // goes out as UTF-8 anyway; in Windows-1252 only when nothing can turn it into UTF-8.
    const Encoding encoding = this->encoding();
    if (ascii) {
        appendAscii(out_.buffer(), line);
    } else if (encoding == Encoding::Utf8 || gainedNon1252_) {
        appendUtf8(out_.buffer(), line);
    } else if (encoding == Encoding::Windows1252 && keeps1252_) {
        appendWindows1252(out_.buffer(), line);
    } else {
        holding_ = true;
        appendUtf8(held_, line);
        pendingBreak_ = rowBreak;
        return;
    }
    pendingBreak_ = rowBreak;
    out_.flushIfFull();
    if (options_.flushEachRow)
        flushReady();
}

void StreamedText::flushReady()
{
    if (whole())
        return;
    // A row's break is certain once no later row can be dropped.
    if (!dropsExpected_)
        writePendingBreak();
    out_.flush();
}

void StreamedText::release()
{
    if (!holding_)
        return;
    const Encoding encoding = this->encoding();
    if (encoding == Encoding::Utf8 || gainedNon1252_) {
        out_.put(held_);
    } else if (encoding == Encoding::Windows1252 && keeps1252_) {
        utf8ToWindows1252(held_, out_.buffer());
    } else {
        return;
    }
    holding_ = false;
    std::string().swap(held_);
    out_.flush();
}

void StreamedText::finish()
{
    if (whole()) {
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
    if (encoding() == Encoding::Open)
        settle(false, NotUtf8Text::Basis::Checked);
    refuseIfUnfaithful();
    const bool windows1252 = encoding() == Encoding::Windows1252;
    utf8Instead_ = windows1252 && gainedNon1252_;
    if (holding_) {
        std::string bytes;
        if (windows1252 && !gainedNon1252_ && utf8ToWindows1252(held_, bytes)) {
            out_.put(bytes);
        } else {
            // Everything written before went out as UTF-8 or was ASCII.
            utf8Instead_ = windows1252;
            out_.put(held_);
        }
        holding_ = false;
    }
    holdWhileRefusable_ = false;
    holdOutput();
    out_.flush();
}

}  // namespace tabulex
