#include "core/CompactText.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "core/Check.h"

namespace tabulex {

namespace pages {

namespace {

std::size_t pageSize()
{
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundUp(std::size_t bytes)
{
    const std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

// Large arrays ask for transparent huge pages: far fewer page faults while they fill.
void adviseLarge(void* data, std::size_t bytes)
{
    if (bytes >= (std::size_t(4) << 20))
        ::madvise(data, bytes, MADV_HUGEPAGE);
}

}  // namespace

// A fresh mapping of `size` bytes that starts at a multiple of `alignment`.
void* mapAligned(std::size_t size, std::size_t alignment)
{
    void* raw = ::mmap(nullptr, size + alignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return MAP_FAILED;
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (begin + alignment - 1) / alignment * alignment;
    if (aligned > begin)
        ::munmap(raw, aligned - begin);
    if (const std::uintptr_t after = begin + size + alignment - (aligned + size); after > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    return reinterpret_cast<void*>(aligned);
}

void* grow(void* old, std::size_t oldBytes, std::size_t newBytes)
{
    // Large arrays start at a huge page's boundary and stay on one when they move, so their
    // huge pages move whole: an array that lands off such a boundary has its pages split and
    // each random read of it misses the TLB.
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    const std::size_t size = roundUp(newBytes);
    void* data = nullptr;
    if (old == nullptr) {
        data = size >= kHuge ? mapAligned(size, kHuge)
                             : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    } else {
        const std::size_t oldSize = roundUp(oldBytes);
        if (oldSize == size)
            return old;
        data = ::mremap(old, oldSize, size, 0);  // in place, where the pages after it are free
        if (data == MAP_FAILED) {
            if (size < kHuge) {
                data = ::mremap(old, oldSize, size, MREMAP_MAYMOVE);
            } else if (void* target = mapAligned(size, kHuge); target != MAP_FAILED) {
                data = ::mremap(old, oldSize, size, MREMAP_MAYMOVE | MREMAP_FIXED, target);
                if (data == MAP_FAILED)
                    ::munmap(target, size);
            }
        }
    }
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    adviseLarge(data, size);
    return data;
}

void release(void* data, std::size_t bytes)
{
    ::munmap(data, roundUp(bytes));
}

void releasePrefix(void* data, std::size_t bytes)
{
    const std::size_t whole = bytes / pageSize() * pageSize();
    if (whole > 0)
        ::madvise(data, whole, MADV_DONTNEED);
}

}  // namespace pages

namespace {

// Reads one character of UTF-8 that may hold surrogates in their three-byte form (the rows of
// a UTF-16 text with a lone surrogate). The bytes were written by this program, so they are
// well formed.
const unsigned char* decodeGeneralized(const unsigned char* p, const unsigned char* end, Char& c)
{
    const unsigned char b = *p++;
    int extra = 0;
    if (b < 0x80) {
        c = b;
    } else if (b < 0xE0) {
        c = b & 0x1F;
        extra = 1;
    } else if (b < 0xF0) {
        c = b & 0x0F;
        extra = 2;
    } else {
        c = b & 0x07;
        extra = 3;
    }
    for (; extra > 0 && p < end; --extra)
        c = (c << 6) | (*p++ & 0x3F);
    return p;
}

// Appends a code point as UTF-8, a surrogate in its three-byte form.
void appendGeneralized(PageArray<char>& out, Char c)
{
    char b[4];
    std::size_t n;
    if (c < 0x80) {
        b[0] = static_cast<char>(c);
        n = 1;
    } else if (c < 0x800) {
        b[0] = static_cast<char>(0xC0 | (c >> 6));
        b[1] = static_cast<char>(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (c >> 12));
        b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (c & 0x3F));
        n = 3;
    } else {
        b[0] = static_cast<char>(0xF0 | (c >> 18));
        b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[3] = static_cast<char>(0x80 | (c & 0x3F));
        n = 4;
    }
    out.append(b, n);
}

LineBreak mostCommon(const std::size_t counts[3], int first)
{
    if (first < 0)
        return LineBreak::CrLf;
    int best = first;
    for (int k = 0; k < 3; ++k)
        if (counts[k] > counts[best])
            best = k;
    return static_cast<LineBreak>(best);
}

}  // namespace

// ----- CompactText -----

std::size_t CompactText::highPart(std::size_t row) const
{
    const auto passed = static_cast<std::size_t>(std::upper_bound(wraps_.begin(), wraps_.end(), row) - wraps_.begin());
    return passed << 32;
}

bool CompactText::wellFormed() const
{
    if (starts_.empty())
        return bytes_.empty() && wraps_.empty() && !breaks_.mixed();
    if (!std::is_sorted(wraps_.begin(), wraps_.end()) || (!wraps_.empty() && wraps_.back() >= starts_.size()))
        return false;
    const std::size_t rows = rowCount();
    for (std::size_t r = 0; r < rows; ++r) {
        // A row with a break takes at least its break; only a last row without one (the empty
        // row after a lone byte order mark) may take no byte.
        const bool hasBreak = r + 1 < rows || format_.finalBreak;
        if (start(r + 1) < start(r) || (hasBreak && start(r + 1) == start(r)))
            return false;
    }
    return start(rows) <= bytes_.size() && breaks_.recorded() <= rows;
}

void CompactText::decodeRow(std::size_t r, Line& out) const
{
    const std::string_view bytes = row(r);
    if (isAscii(bytes)) {
        widenAscii(bytes, out);
        return;
    }
    switch (format_.encoding) {
    case Encoding::Windows1252:
        decodeWindows1252(bytes, out);
        return;
    case Encoding::Utf8:
        decodeValidUtf8(bytes, out);
        return;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    if (isValidUtf8(bytes)) {
        decodeValidUtf8(bytes, out);
        return;
    }
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        Char c;
        p = decodeGeneralized(p, end, c);
        out.push_back(c);
    }
}

void CompactText::endWithEmptyRow()
{
    if (rowCount() == 0)
        return;
    // The row before keeps the break it was read with; the new one, at the end, has none.
    starts_.push_back(starts_.back());
    format_.finalBreak = false;
}

DecodedText CompactText::decodeAll()
{
    DecodedText out;
    const std::size_t n = rowCount();
    out.lines.resize(n);
    // The bytes and line starts of the rows done are given back every few megabytes, so the
    // decoded lines and the store are never held whole at once.
    constexpr std::size_t kReleaseEvery = std::size_t(8) << 20;
    std::size_t released = 0;
    for (std::size_t r = 0; r < n; ++r) {
        decodeRow(r, out.lines[r]);
        const std::size_t at = start(r + 1);
        if (at - released >= kReleaseEvery) {
            bytes_.releaseBefore(at);
            starts_.releaseBefore(r);
            released = at;
        }
    }
    out.breaks = std::move(breaks_);
    out.format = format_;
    *this = CompactText();
    return out;
}

void CompactText::appendRow(std::size_t r, std::string& out) const
{
    Line line;
    decodeRow(r, line);
    appendUtf16(out, line, format_.encoding == Encoding::Utf16Le);
}

// ----- CompactTextBuilder -----

void CompactTextBuilder::feed(std::string_view bytes)
{
    if (bytes.empty())
        return;
    text_.bytes_.append(bytes.data(), bytes.size());
    if (!decided_) {
        if (text_.bytes_.size() < 2)
            return;
        decided_ = true;
        // A declared encoding looks for no UTF-16 byte order mark.
        const std::string_view head =
            reading_ == Reading::Auto ? std::string_view(text_.bytes_.data(), 2) : std::string_view();
        if (head == "\xFF\xFE")
            utf16_ = 1;
        else if (head == "\xFE\xFF")
            utf16_ = 2;
    }
    // A UTF-16 text (rare) is kept as it is and converted as a whole at the end.
    if (utf16_ == 0)
        scan(false);
}

void CompactTextBuilder::addStart(std::size_t at)
{
    // The starts keep 32 bits; each further 4 GiB is noted by the row where it begins.
    while ((at >> 32) > text_.wraps_.size())
        text_.wraps_.push_back(text_.starts_.size());
    text_.starts_.push_back(static_cast<std::uint32_t>(at));
}

void CompactTextBuilder::endRow(std::size_t end, int breakKind, std::size_t next)
{
    std::size_t begin = rowStart_;
    const char* data = text_.bytes_.data();
    if (!converted_) {
        if (rows_ == 0 && end - begin >= 3 && std::string_view(data + begin, 3) == kUtf8ByteOrderMark) {
            text_.format_.byteOrderMark = true;
            begin += 3;
        }
        if (!windows1252_) {
            const std::string_view row(data + begin, end - begin);
            if (!isAscii(row) && !isValidUtf8(row)) {
                if (reading_ == Reading::Utf8)
                    throw NotUtf8Text(rows_ + 1, NotUtf8Text::Basis::Declared);
                windows1252_ = true;
            }
        }
    }
    addStart(begin);
    ++rows_;
    rowStart_ = next;
    if (breakKind < 0)
        return;
    // The same record TextDecoder keeps: every row's break, once two kinds have been met.
    ++breakCounts_[breakKind];
    if (firstBreak_ < 0)
        firstBreak_ = breakKind;
    if (kinds_.empty() && breakKind != firstBreak_)
        kinds_.assign(rows_ - 1, static_cast<LineBreak>(firstBreak_));
    if (!kinds_.empty())
        kinds_.push_back(static_cast<LineBreak>(breakKind));
}

void CompactTextBuilder::scan(bool atEnd)
{
    const std::string_view all(text_.bytes_.data(), text_.bytes_.size());
    const std::size_t n = all.size();
    while (scanned_ < n) {
        const std::size_t j = findLineBreak(all, scanned_);
        if (j == n) {
            scanned_ = n;
            return;
        }
        if (all[j] == '\n') {
            endRow(j, static_cast<int>(LineBreak::Lf), j + 1);
        } else if (j + 1 < n) {
            if (all[j + 1] == '\n')
                endRow(j, static_cast<int>(LineBreak::CrLf), j + 2);
            else
                endRow(j, static_cast<int>(LineBreak::Cr), j + 1);
        } else if (atEnd) {
            endRow(j, static_cast<int>(LineBreak::Cr), j + 1);
        } else {
            scanned_ = j;  // the LF of a CR LF may come with the next piece
            return;
        }
        scanned_ = rowStart_;
    }
}

void CompactTextBuilder::convertUtf16()
{
    PageArray<char> raw;
    raw.swap(text_.bytes_);
    const bool le = utf16_ == 1;
    const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t size = raw.size();
    auto unit = [&](std::size_t i) -> Char { return le ? (b[i + 1] << 8 | b[i]) : (b[i] << 8 | b[i + 1]); };
    text_.bytes_.reserve(size + size / 2);
    for (std::size_t i = 2; i < size; i += 2) {
        Char u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < size) {
            const Char v = unit(i + 2);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
                i += 2;
            }
        }
        // A lone surrogate stays as its own value, so it is written back as it was.
        appendGeneralized(text_.bytes_, u);
    }
    raw.reset();
    converted_ = true;
    text_.format_.encoding = le ? Encoding::Utf16Le : Encoding::Utf16Be;
    text_.format_.byteOrderMark = true;
}

CompactText CompactTextBuilder::finish()
{
    decided_ = true;
    if (utf16_ != 0) {
        // Whole UTF-16 units, else the bytes are read as any other text.
        if (text_.bytes_.size() % 2 == 0)
            convertUtf16();
        utf16_ = 0;
    }
    scan(true);
    const bool partial = rowStart_ < text_.bytes_.size();
    const LineBreak common = mostCommon(breakCounts_, firstBreak_);
    if (partial) {
        endRow(text_.bytes_.size(), -1, text_.bytes_.size());
        if (!kinds_.empty())
            kinds_.push_back(common);
    }
    addStart(text_.bytes_.size());
    text_.format_.finalBreak = !partial;
    if (!converted_)
        text_.format_.encoding = windows1252_ ? Encoding::Windows1252 : Encoding::Utf8;
    text_.breaks_ = kinds_.empty() ? LineBreaks(common) : LineBreaks::fromKinds(std::move(kinds_), common);
    TABULEX_CHECK(text_.rowCount() == rows_ && text_.wellFormed());
    CompactText out = std::move(text_);
    *this = CompactTextBuilder();
    return out;
}

CompactText readCompactText(std::string_view bytes, Reading reading)
{
    CompactTextBuilder builder;
    builder.setReading(reading);
    builder.expect(bytes.size());
    builder.feed(bytes);
    return builder.finish();
}

}  // namespace tabulex
