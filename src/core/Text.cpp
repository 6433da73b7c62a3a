/*
 * Turns the bytes of a text into lines of characters and lines back into bytes, as UTF-8 or
 * Windows-1252. A TextDecoder takes the bytes in pieces: feed() cuts them at the breaks,
 * takeLine() decodes each whole line, and finish() closes the last one and hands over lines and
 * format. The text counts as UTF-8 until a line fails the strict check; then it is Windows-1252
 * throughout, and lines already decoded are redone. TextEncoder settles the output encoding for
 * the whole text before any line is encoded.
 */
#include "core/Text.h"

#include <algorithm>
#include <cstring>

namespace tabulex {

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F; the five undefined bytes stand for the C1
// control characters of the same value so that every byte survives a round trip.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The same three bytes as Windows-1252 reads them, put back as characters when a text that began
// with the mark proves not to be UTF-8.
constexpr std::u32string_view kBomAs1252 = U"\u00EF\u00BB\u00BF";

bool isAscii(std::string_view bytes)
{
    // ORs all bytes together and tests once: one byte of 0x80 or above shows in the result. An
    // empty text counts as ASCII.
    unsigned char acc = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        acc |= p[i];
    return acc < 0x80;
}

bool isAscii(LineView text)
{
    Char acc = 0;
    const Char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        acc |= p[i];
    return acc < 0x80;
}

void widenAscii(std::string_view bytes, Line& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    out.assign(p, p + bytes.size());
}

// The caller must have checked that every character is below 0x80, since the cast keeps only the
// low byte; dst needs room for n bytes and must not overlap src.
void narrowAscii(const Char* __restrict src, std::size_t n, char* __restrict dst)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = static_cast<char>(src[i]);
}

// Decodes one strict UTF-8 sequence (no overlongs, no surrogates, nothing above U+10FFFF) that
// starts a non-ASCII character at p. Returns its length, or 0 when it is not valid.
int decodeSequence(const unsigned char* p, const unsigned char* end, Char& c)
{
    const unsigned char b = *p;
    int extra;
    Char min;
    // The lead byte gives the number of continuation bytes and the smallest value that needs this
    // length. C0 and C1 could start only overlong forms, F5 and up only values above U+10FFFF, so
    // they fail here.
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        c = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        c = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        c = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (end - p <= extra)
        return 0;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cb = p[k];
        if ((cb & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then
        // 0x20AC, and 3 is returned.
        c = (c << 6) | (cb & 0x3F);
    }
    // Catches what the lead byte lets through: E0 80 80 gives 0, below the minimum 0x800; ED A0 80
    // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return extra + 1;
}

// Decodes strict UTF-8; returns false at the first invalid sequence.
bool decodeUtf8(std::string_view bytes, Line& out)
{
    // A character takes at least one byte, so this reserve is enough. After a false return, out
    // still holds the characters before the bad sequence.
    out.clear();
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(*p++);
            continue;
        }
        Char c;
        const int len = decodeSequence(p, end, c);
        if (len == 0)
            return false;
        out.push_back(c);
        p += len;
    }
    return true;
}

void decode1252(std::string_view bytes, Line& out)
{
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = windows1252ToChar(static_cast<unsigned char>(bytes[i]));
}

}  // namespace

Char windows1252ToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

int charToWindows1252(Char c)
{
    // Below 0x80 and from 0xA0 to 0xFF, character and byte have the same value. Others must be in
    // the table: U+2019 is entry 18 and gives 0x92, while U+0080 is not there and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

void appendUtf8(std::string& out, Char c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendUtf8(std::string& out, LineView text)
{
    if (isAscii(text)) {
        const std::size_t start = out.size();
        out.resize(start + text.size());
        narrowAscii(text.data(), text.size(), out.data() + start);
        return;
    }
    for (Char c : text)
        appendUtf8(out, c);
}

std::string toUtf8(LineView text)
{
    std::string out;
    out.reserve(text.size());
    appendUtf8(out, text);
    return out;
}

Lines linesFromUtf8(std::string_view text)
{
    Lines out;
    out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    forEachByteLine(text, [&](std::string_view line) { out.push_back(fromUtf8(line)); });
    return out;
}

std::string utf8WithLineBreaks(const Lines& lines)
{
    std::size_t size = lines.size();
    for (const Line& l : lines)
        size += l.size();
    std::string out;
    out.reserve(size);
    for (const Line& l : lines) {
        appendUtf8(out, l);
        out.push_back('\n');
    }
    return out;
}

Line fromUtf8(std::string_view bytes)
{
    Line out;
    if (isAscii(bytes)) {
        widenAscii(bytes, out);
        return out;
    }
    // Valid sequences as UTF-8; any byte that does not start one as Windows-1252.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        Char c;
        // ASCII shares the branch of the invalid bytes, since windows1252ToChar returns it
        // unchanged. A failed sequence uses up one byte only, and decoding tries again at the
        // next: C3 41 gives U+00C3, then A.
        const int len = *p < 0x80 ? 0 : decodeSequence(p, end, c);
        if (len == 0) {
            out.push_back(windows1252ToChar(*p++));
        } else {
            out.push_back(c);
            p += len;
        }
    }
    return out;
}

std::size_t textLength(const Lines& lines)
{
    std::size_t n = 0;
    // Counts a two-character break after every line and takes the last one off: lines of 3 and 4
    // characters give 5 + 6 - 2 = 9.
    for (const Line& l : lines)
        n += l.size() + 2;
    return n == 0 ? 0 : n - 2;
}

std::size_t findLineBreak(std::string_view bytes, std::size_t from)
{
    // memchr is vectorised; CR is rare in most texts, so LF is looked for first.
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    const void* lf = std::memchr(data + from, '\n', n - from);
    std::size_t j = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : n;
    // The CR is looked for only in front of the LF, so the earlier break wins: in "ab\rcd\n" the
    // LF is at 5, the CR at 2, and 2 is returned. Without a break the result is bytes.size(). from
    // must not lie beyond the end.
    if (const void* cr = std::memchr(data + from, '\r', j - from))
        j = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    return j;
}

// ----- TextDecoder -----

void TextDecoder::noteBreak(LineBreak kind)
{
    // The first break decides the format's kind; later ones of another kind change nothing.
    if (!sawBreak_) {
        sawBreak_ = true;
        lineBreak_ = kind;
    }
}

void TextDecoder::switchToWindows1252()
{
    windows1252_ = true;
    for (std::size_t idx : nonAsciiLines_) {
        // These lines were valid UTF-8, so their UTF-8 form is exactly the bytes read.
        std::string bytes = toUtf8(lines_[idx]);
        decode1252(bytes, lines_[idx]);
    }
    nonAsciiLines_.clear();
    nonAsciiLines_.shrink_to_fit();
    if (bom_ && !lines_.empty())
        lines_[0].insert(0, kBomAs1252);
}

void TextDecoder::takeLine(std::string_view bytes)
{
    bool firstLine = lines_.empty();
    bool strippedBom = false;
    if (firstLine && !windows1252_ && bytes.substr(0, 3) == kBom) {
        bom_ = true;
        strippedBom = true;
        bytes.remove_prefix(3);
    }
    Line line;
    if (isAscii(bytes)) {
        widenAscii(bytes, line);
    } else if (!windows1252_ && decodeUtf8(bytes, line)) {
        nonAsciiLines_.push_back(lines_.size());
    } else {
        // Earlier lines are redone first. Whatever decodeUtf8 left in line is overwritten, since
        // decode1252 resizes it and sets each character.
        if (!windows1252_)
            switchToWindows1252();
        decode1252(bytes, line);
        if (strippedBom)
            line.insert(0, kBomAs1252);
    }
    lines_.push_back(std::move(line));
}

void TextDecoder::feed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    std::size_t i = 0;
    // The last piece ended in a CR whose line is already taken; only the kind of break was open.
    // "a\r" followed by "\nb" is one CR LF, and skipping the LF keeps it from making an empty
    // line.
    if (pendingCr_) {
        pendingCr_ = false;
        if (bytes[0] == '\n') {
            noteBreak(LineBreak::CrLf);
            i = 1;
        } else {
            noteBreak(LineBreak::Cr);
        }
    }
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    while (i < n) {
        const std::size_t j = findLineBreak(bytes, i);
        if (j == n) {
            pending_.append(data + i, n - i);
            endsWithBreak_ = false;
            return;
        }
        if (pending_.empty()) {
            takeLine(std::string_view(data + i, j - i));
        } else {
            pending_.append(data + i, j - i);
            takeLine(pending_);
            pending_.clear();
        }
        endsWithBreak_ = true;
        if (data[j] == '\n') {
            noteBreak(LineBreak::Lf);
            i = j + 1;
        } else if (j + 1 < n) {
            if (data[j + 1] == '\n') {
                noteBreak(LineBreak::CrLf);
                i = j + 2;
            } else {
                noteBreak(LineBreak::Cr);
                i = j + 1;
            }
        } else {
            pendingCr_ = true;  // the LF of a CR LF may come with the next piece
            i = j + 1;
        }
    }
}

DecodedText TextDecoder::finish()
{
    if (pendingCr_) {
        pendingCr_ = false;
        noteBreak(LineBreak::Cr);
    }
    // A text that ends in a break has no further line: "a\n" gives one, "a\nb" gives two.
    if (!endsWithBreak_) {
        takeLine(pending_);
        pending_.clear();
    }
    // The format is read after the last line is taken, because that line may still switch the text
    // to Windows-1252.
    DecodedText out;
    out.format.encoding = windows1252_ ? Encoding::Windows1252 : Encoding::Utf8;
    out.format.byteOrderMark = bom_ && !windows1252_;
    out.format.lineBreak = lineBreak_;
    out.format.finalBreak = endsWithBreak_;
    out.lines = std::move(lines_);
    lines_.clear();
    nonAsciiLines_.clear();
    *this = TextDecoder();
    return out;
}

DecodedText decodeText(std::string_view bytes)
{
    TextDecoder d;
    d.feed(bytes);
    return d.finish();
}

// ----- TextEncoder -----

TextEncoder::TextEncoder(const Lines& lines, TextFormat format) : lines_(lines), format_(format)
{
    // One character without a Windows-1252 byte moves the whole text to UTF-8, without a mark.
    // encodeLine() relies on this check: it casts the result of charToWindows1252 without testing
    // for -1.
    if (format_.encoding == Encoding::Windows1252) {
        bool representable = std::all_of(lines_.begin(), lines_.end(), [](const Line& l) {
            return std::all_of(l.begin(), l.end(), [](Char c) {
                return c < 0x80 || charToWindows1252(c) >= 0;
            });
        });
        if (!representable) {
            format_.encoding = Encoding::Utf8;
            format_.byteOrderMark = false;
        }
    }
    if (format_.encoding == Encoding::Windows1252)
        format_.byteOrderMark = false;
}

void TextEncoder::encodeLine(const Line& line, std::string& out) const
{
    if (format_.encoding == Encoding::Utf8 || isAscii(LineView(line))) {
        appendUtf8(out, LineView(line));
        return;
    }
    for (Char c : line)
        out.push_back(static_cast<char>(charToWindows1252(c)));
}

std::string TextEncoder::toString() const
{
    std::string out;
    write([&](std::string_view piece) { out += piece; });
    return out;
}

std::string encodeText(const Lines& lines, const TextFormat& format)
{
    return TextEncoder(lines, format).toString();
}

Lines splitLines(std::u32string_view text)
{
    Lines out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != U'\n' && text[j] != U'\r')
            ++j;
        out.emplace_back(text.substr(i, j - i));
        if (j == text.size())
            return out;
        // CR LF is stepped over as one break, a lone CR or LF as one character. A break at the
        // very end finishes the loop, so "a\r\n" gives one line.
        i = j + ((text[j] == U'\r' && j + 1 < text.size() && text[j + 1] == U'\n') ? 2 : 1);
    }
    return out;
}

}  // namespace tabulex
