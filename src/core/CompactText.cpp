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

// Appends a code point as UTF-8, a surrogate in its three-byte form.
void appendGeneralized(PageArray<char>& out, Char c)
{
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(encodeUtf8(c, bytes)));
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
    // The rows of a UTF-16 text are UTF-8 written here, a lone surrogate in its three-byte form,
    // which the decoder of valid UTF-8 reads as it is.
    if (format_.encoding == Encoding::Windows1252)
        decodeWindows1252(bytes, out);
    else
        decodeValidUtf8(bytes, out);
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
    reader_.feedHeld(std::string_view(text_.bytes_.data(), text_.bytes_.size()), *this);
}

void CompactTextBuilder::row(std::string_view, std::size_t begin, TextReader::RowKind)
{
    addStart(begin);
}

void CompactTextBuilder::addStart(std::size_t at)
{
    // The starts keep 32 bits; each further 4 GiB is noted by the row where it begins.
    while ((at >> 32) > text_.wraps_.size())
        text_.wraps_.push_back(text_.starts_.size());
    text_.starts_.push_back(static_cast<std::uint32_t>(at));
}

void CompactTextBuilder::convertUtf16()
{
    PageArray<char> raw;
    raw.swap(text_.bytes_);
    const bool le = reader_.utf16() == 1;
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
    text_.format_.encoding = le ? Encoding::Utf16Le : Encoding::Utf16Be;
    text_.format_.byteOrderMark = true;
    reader_.readConverted();
}

CompactText CompactTextBuilder::finish()
{
    if (reader_.utf16() != 0) {
        // Whole UTF-16 units, else the bytes are read as any other text.
        if (text_.bytes_.size() % 2 == 0)
            convertUtf16();
        else
            reader_.notUtf16(*this);
    }
    const bool converted = text_.format_.encoding == Encoding::Utf16Le || text_.format_.encoding == Encoding::Utf16Be;
    text_.breaks_ = reader_.finishHeld(std::string_view(text_.bytes_.data(), text_.bytes_.size()), *this);
    addStart(text_.bytes_.size());
    text_.format_.finalBreak = reader_.finalBreak();
    if (!converted) {
        text_.format_.encoding = reader_.windows1252() ? Encoding::Windows1252 : Encoding::Utf8;
        text_.format_.byteOrderMark = reader_.byteOrderMark();
    }
    TABULEX_CHECK(text_.wellFormed());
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
