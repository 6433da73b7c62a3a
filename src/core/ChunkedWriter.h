// Gathers the bytes of a result into blocks for a sink, so that a writer of many short rows
// calls its sink (a file, a pipe, a string) once per block, not once per row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulex {

template <class Sink>
class ChunkedWriter {
public:
    static constexpr std::size_t kBlock = std::size_t(1) << 16;

    explicit ChunkedWriter(Sink& sink, std::size_t block = kBlock) : sink_(sink), block_(block)
    {
        buffer_.reserve(block + 256);
    }
    ChunkedWriter(const ChunkedWriter&) = delete;
    ChunkedWriter& operator=(const ChunkedWriter&) = delete;

    // The block being filled: bytes may be appended to it directly, then flushIfFull().
    std::string& buffer() { return buffer_; }
    // Adds bytes: a piece of a block's size or more goes out as it is, after what was gathered.
    void put(std::string_view bytes)
    {
        if (buffer_.size() + bytes.size() > block_ && !buffer_.empty())
            flush();
        if (bytes.size() >= block_)
            sink_(bytes);
        else
            buffer_ += bytes;
    }
    void flushIfFull()
    {
        if (buffer_.size() >= block_)
            flush();
    }
    // Sends what was gathered. Call once at the end: nothing goes out by itself.
    void flush()
    {
        if (!buffer_.empty()) {
            sink_(std::string_view(buffer_));
            buffer_.clear();
        }
    }

private:
    Sink& sink_;
    std::size_t block_;
    std::string buffer_;
};

}  // namespace tabulex
