// Encodings of characters: UTF-8, Windows-1252, UTF-16 units and the ASCII fast paths.
#include "core/Codecs.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// Where a run of ASCII bytes from `p` ends, looked at eight bytes at a time: the first word that
// holds a byte beyond ASCII, or fewer than eight bytes left, ends the search.
const unsigned char* skipAsciiWords(const unsigned char* p, const unsigned char* end)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            break;
        p += 8;
    }
    return p;
}

// Copies the run of ASCII bytes from `p` as characters to `o`, eight bytes at a time, moving both;
// stops at the first word that holds a byte beyond ASCII or when fewer than eight bytes are left.
inline void copyAsciiWords(const unsigned char*& p, const unsigned char* end, Char*& o)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            break;
        for (int k = 0; k < 8; ++k)
            o[k] = p[k];
        o += 8;
        p += 8;
    }
}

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
        c = (c << 6) | (cb & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return extra + 1;
}

}  // namespace

void widenAscii(std::string_view bytes, Line& out)
{
    // A plain loop over the resized buffer, which the compiler vectorises.
    const auto* __restrict p = reinterpret_cast<const unsigned char*>(bytes.data());
    out.resize(bytes.size());
    Char* __restrict o = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        o[i] = p[i];
}

void appendAscii(std::string& out, LineView text)
{
    const std::size_t start = out.size();
    out.resize(start + text.size());
    narrowAscii(text.data(), text.size(), out.data() + start);
}

bool isAscii(std::string_view bytes)
{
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

void decodeValidUtf8(std::string_view bytes, Line& out)
{
    if (isAscii(bytes))
        widenAscii(bytes, out);
    else
        decodeValidUtf8BeyondAscii(bytes, out);
}

namespace {

// Reads one character of UTF-8 known to be well formed (a surrogate in its three-byte form
// included) that starts beyond ASCII at p: each lead byte tells its length, nothing is checked
// but that a character cut at the end reads no further than the bytes. Returns its length.
int decodeKnownSequence(const unsigned char* p, const unsigned char* end, Char& c)
{
    const unsigned char b = *p;
    int extra;
    if (b < 0xE0) {
        extra = 1;
        c = b & 0x1F;
    } else if (b < 0xF0) {
        extra = 2;
        c = b & 0x0F;
    } else {
        extra = 3;
        c = b & 0x07;
    }
    int length = 1;
    for (; extra > 0 && p + length < end; --extra, ++length)
        c = (c << 6) | (p[length] & 0x3F);
    return length;
}

// Decodes UTF-8 into `out` through a pointer into a buffer sized for the worst case, ASCII runs
// eight bytes at a time. `Strict`: each sequence is checked, false at the first that is not
// UTF-8; otherwise the bytes are known to be UTF-8.
template <bool Strict>
bool decodeUtf8Into(std::string_view bytes, Line& out)
{
    out.resize(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    Char* o = out.data();
    while (p < end) {
        copyAsciiWords(p, end, o);
        if (p == end)
            break;
        if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        Char c;
        const int len = Strict ? decodeSequence(p, end, c) : decodeKnownSequence(p, end, c);
        if (Strict && len == 0) {
            out.resize(static_cast<std::size_t>(o - out.data()));
            return false;
        }
        *o++ = c;
        p += len;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return true;
}

}  // namespace

void decodeValidUtf8BeyondAscii(std::string_view bytes, Line& out)
{
    decodeUtf8Into<false>(bytes, out);
}

bool decodeStrictUtf8(std::string_view bytes, Line& out)
{
    return decodeUtf8Into<true>(bytes, out);
}

bool fitsWindows1252(LineView text)
{
    return isAscii(text) || std::all_of(text.begin(), text.end(), [](Char c) {
        return c < 0x80 || charToWindows1252(c) >= 0;
    });
}

bool fitsWindows1252(const Lines& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const Line& line) { return fitsWindows1252(LineView(line)); });
}

void appendWindows1252(std::string& out, LineView text)
{
    if (isAscii(text)) {
        appendUtf8(out, text);
        return;
    }
    for (Char c : text)
        out.push_back(static_cast<char>(charToWindows1252(c)));
}

Char windows1252ToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kCp1252High[byte - 0x80];
    return byte;
}

void decodeWindows1252(std::string_view bytes, Line& out)
{
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = windows1252ToChar(static_cast<unsigned char>(bytes[i]));
}

int charToWindows1252(Char c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

int encodeUtf8(Char c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void appendUtf8(std::string& out, Char c)
{
    // A lone UTF-16 surrogate (from a UTF-16 text) or a value beyond Unicode has no UTF-8 form:
    // written as such it would make the text invalid UTF-8, read back as another encoding.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(encodeUtf8(c, bytes)));
}

void appendUtf8(std::string& out, LineView text)
{
    if (isAscii(text)) {
        appendAscii(out, text);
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

namespace {
Line decodeLenientUtf8(std::string_view bytes, bool surrogates);
}  // namespace

TextLines textLinesFromUtf8(std::string_view text, LineBreak common)
{
    TextLines out;
    out.breaks = LineBreaks(common);
    out.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::vector<LineBreak> kinds;
    bool mixed = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t j = findLineBreak(text, i);
        out.lines.push_back(decodeLenientUtf8(text.substr(i, j - i), true));
        if (j == text.size())
            break;
        LineBreak kind = text[j] == '\n' ? LineBreak::Lf
                         : (j + 1 < text.size() && text[j + 1] == '\n') ? LineBreak::CrLf
                                                                         : LineBreak::Cr;
        if (kind != common && !mixed) {
            mixed = true;
            kinds.assign(out.lines.size() - 1, common);
        }
        if (mixed)
            kinds.push_back(kind);
        i = j + (kind == LineBreak::CrLf ? 2 : 1);
    }
    if (mixed)
        out.breaks = LineBreaks::fromKinds(std::move(kinds), common);
    return out;
}

std::string utf8WithLineBreaks(const Lines& lines, const LineBreaks& breaks)
{
    std::size_t size = lines.size() * 2;
    for (const Line& l : lines)
        size += l.size();
    std::string out;
    out.reserve(size);
    const std::string_view common = lineBreakBytes(breaks.common());
    const bool mixed = breaks.mixed();
    LineBreak before = LineBreak::Lf;  // the break written last
    for (std::size_t i = 0; i < lines.size(); ++i) {
        appendUtf8(out, lines[i]);
        if (mixed) {
            before = separateBreak(before, lines[i].empty(), breaks.at(i));
            out += lineBreakBytes(before);
        } else {
            out += common;
        }
    }
    return out;
}

namespace {

// Strict UTF-8 from a character's start, one character at a time (ASCII runs eight bytes at a
// time). Returns where the first sequence that is not UTF-8 begins, or `end`.
const unsigned char* firstNotUtf8Scalar(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        p = skipAsciiWords(p, end);
        if (p == end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        Char c;
        const int len = decodeSequence(p, end, c);
        if (len == 0)
            return p;
        p += len;
    }
    return end;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Checks `blocks` blocks of 32 bytes for UTF-8 by table lookups: each byte is judged with the
// byte before it (three lookups of 16 entries, by the high and low half of the byte before and
// the high half of the byte itself, whose flags meet only for a wrong pair), and against the
// bytes two and three back (a lead of three or four bytes wants continuation bytes there).
// An error is only ever a wrong pair inside the blocks; a character cut at their end is left to
// the caller. A block of ASCII alone only checks that the block before ended no character.
__attribute__((target("avx2"))) bool validBlocksAvx2(const unsigned char* data, std::size_t blocks)
{
    constexpr unsigned char tooShort = 1 << 0;   // a lead not followed by a continuation byte
    constexpr unsigned char tooLong = 1 << 1;    // a continuation byte after ASCII
    constexpr unsigned char overlong3 = 1 << 2;  // E0 80..9F
    constexpr unsigned char tooLarge = 1 << 3;   // F4 90..BF, F5..FF
    constexpr unsigned char surrogate = 1 << 4;  // ED A0..BF
    constexpr unsigned char overlong2 = 1 << 5;  // C0, C1
    constexpr unsigned char tooLarge1000 = 1 << 6;  // F5..FF 80..8F
    constexpr unsigned char overlong4 = 1 << 6;  // F0 80..8F
    constexpr unsigned char twoConts = 1 << 7;   // a continuation byte after one: must be byte 3 or 4
    constexpr unsigned char carry = tooShort | tooLong | twoConts;
    alignas(16) static const unsigned char byte1High[16] = {
        tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong, tooLong,
        twoConts, twoConts, twoConts, twoConts,
        tooShort | overlong2, tooShort, tooShort | overlong3 | surrogate,
        tooShort | tooLarge | tooLarge1000 | overlong4};
    alignas(16) static const unsigned char byte1Low[16] = {
        carry | overlong3 | overlong2 | overlong4, carry | overlong2, carry, carry,
        carry | tooLarge, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
        carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
        carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000, carry | tooLarge | tooLarge1000,
        carry | tooLarge | tooLarge1000 | surrogate, carry | tooLarge | tooLarge1000,
        carry | tooLarge | tooLarge1000};
    alignas(16) static const unsigned char byte2High[16] = {
        tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort, tooShort,
        tooLong | overlong2 | twoConts | overlong3 | tooLarge1000 | overlong4,
        tooLong | overlong2 | twoConts | overlong3 | tooLarge,
        tooLong | overlong2 | twoConts | surrogate | tooLarge,
        tooLong | overlong2 | twoConts | surrogate | tooLarge,
        tooShort, tooShort, tooShort, tooShort};
    // A lead this close to a block's end wants bytes of the next block.
    alignas(32) static const unsigned char lastLeads[32] = {
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1};
    const __m256i high1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(byte1High)));
    const __m256i low1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(byte1Low)));
    const __m256i high2 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(byte2High)));
    const __m256i incompleteBelow = _mm256_load_si256(reinterpret_cast<const __m256i*>(lastLeads));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i third = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m256i fourth = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));
    const __m256i topBit = _mm256_set1_epi8(static_cast<char>(0x80));
    __m256i previous = _mm256_setzero_si256();
    __m256i previousIncomplete = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();
    for (std::size_t b = 0; b < blocks; ++b) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32 * b));
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, previousIncomplete);
            previousIncomplete = _mm256_setzero_si256();
        } else {
            // The bytes one, two and three back: the input moved later, the end of the block
            // before in front.
            const __m256i joined = _mm256_permute2x128_si256(previous, input, 0x21);
            const __m256i back1 = _mm256_alignr_epi8(input, joined, 15);
            const __m256i back2 = _mm256_alignr_epi8(input, joined, 14);
            const __m256i back3 = _mm256_alignr_epi8(input, joined, 13);
            const __m256i flags = _mm256_and_si256(
                _mm256_and_si256(
                    _mm256_shuffle_epi8(high1, _mm256_and_si256(_mm256_srli_epi16(back1, 4), nibble)),
                    _mm256_shuffle_epi8(low1, _mm256_and_si256(back1, nibble))),
                _mm256_shuffle_epi8(high2, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
            const __m256i mustContinue = _mm256_and_si256(
                _mm256_or_si256(_mm256_subs_epu8(back2, third), _mm256_subs_epu8(back3, fourth)), topBit);
            error = _mm256_or_si256(error, _mm256_xor_si256(mustContinue, flags));
            previousIncomplete = _mm256_subs_epu8(input, incompleteBelow);
        }
        previous = input;
    }
    return _mm256_testz_si256(error, error) != 0;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const unsigned char* from = p;
#if defined(__x86_64__) && defined(__GNUC__)
    if (bytes.size() >= 64 && hasAvx2()) {
        const std::size_t blocks = bytes.size() / 32;
        if (!validBlocksAvx2(p, blocks))
            return false;
        // The rest from the start of the last character the blocks began.
        const unsigned char* done = p + 32 * blocks;
        from = done;
        for (int k = 1; k <= 3; ++k) {
            const unsigned char b = done[-k];
            if ((b & 0xC0) == 0x80)
                continue;
            if (b >= 0xC0)
                from = done - k;
            break;
        }
    }
#endif
    return firstNotUtf8Scalar(from, end) == end;
}

std::size_t firstRowNotUtf8(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t at = static_cast<std::size_t>(firstNotUtf8Scalar(p, p + bytes.size()) - p);
    std::size_t row = 1;
    for (std::size_t i = findLineBreak(bytes, 0); i < at; i = findLineBreak(bytes, i)) {
        i += breakLengthAt(bytes, i);
        ++row;
    }
    return row;
}

bool Utf8Checker::feed(std::string_view bytes)
{
    if (!valid_)
        return false;
    if (!tail_.empty()) {
        // The character cut at the end of the last piece ends with the continuation bytes here.
        std::size_t k = 0;
        while (k < bytes.size() && k < 4 && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80)
            ++k;
        tail_.append(bytes.substr(0, k));
        bytes.remove_prefix(k);
        if (bytes.empty() && tail_.size() < 4)
            return true;  // still cut
        valid_ = isValidUtf8(tail_);
        tail_.clear();
        if (!valid_)
            return false;
    }
    // A lead among the last three bytes whose character goes on in the next piece waits.
    std::size_t cut = bytes.size();
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > k)
            cut = bytes.size() - k;
        break;
    }
    tail_.assign(bytes.substr(cut));
    valid_ = isValidUtf8(bytes.substr(0, cut));
    return valid_;
}

bool holdsUtf8MultiByteSequences(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    for (; p < end; ++p) {
        Char c;
        if (*p >= 0xC2 && decodeSequence(p, end, c) != 0)
            return true;
    }
    return false;
}

bool holdsUtf8MultiByteSequences(LineView line)
{
    if (isAscii(line))
        return false;
    std::string bytes;
    bytes.reserve(line.size());
    for (Char c : line) {
        // A character Windows-1252 lacks stands for no byte: it ends any sequence.
        const int b = c < 0x80 ? static_cast<int>(c) : charToWindows1252(c);
        bytes.push_back(static_cast<char>(b < 0 ? 0 : b));
    }
    return holdsUtf8MultiByteSequences(bytes);
}

bool holdsUtf8MultiByteSequences(const Lines& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const Line& line) { return holdsUtf8MultiByteSequences(LineView(line)); });
}

namespace {

// Valid sequences as UTF-8; any byte that does not start one as Windows-1252. With
// `surrogates`, a surrogate's three-byte form is read as that surrogate (as the rows of a UTF-16
// text are held).
Line decodeLenientUtf8(std::string_view bytes, bool surrogates)
{
    Line out;
    if (isAscii(bytes)) {
        widenAscii(bytes, out);
        return out;
    }
    if (isValidUtf8(bytes)) {
        decodeValidUtf8(bytes, out);
        return out;
    }
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        Char c;
        const int len = *p < 0x80 ? 0 : decodeSequence(p, end, c);
        if (len != 0) {
            out.push_back(c);
            p += len;
        } else if (surrogates && *p == 0xED && end - p >= 3 && (p[1] & 0xE0) == 0xA0 && (p[2] & 0xC0) == 0x80) {
            out.push_back(0xD000u | static_cast<Char>((p[1] & 0x3F) << 6) | static_cast<Char>(p[2] & 0x3F));
            p += 3;
        } else {
            out.push_back(windows1252ToChar(*p++));
        }
    }
    return out;
}

}  // namespace

Line fromUtf8(std::string_view bytes)
{
    return decodeLenientUtf8(bytes, false);
}

void appendUtf16(std::string& out, LineView text, bool littleEndian)
{
    const auto unit = [&](char16_t u) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        out.push_back(littleEndian ? lo : hi);
        out.push_back(littleEndian ? hi : lo);
    };
    for (Char c : text)
        forEachUtf16Unit(c, unit);
}

}  // namespace tabulex
