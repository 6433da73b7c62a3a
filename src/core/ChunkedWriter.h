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
    const std::string& buffer() const { return buffer_; }
    // Adds bytes: a piece of a block's size or more goes out as it is, after what was gathered.
    void put(std::string_view bytes)
    {
        if (held_) {
            buffer_ += bytes;
            return;
        }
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
    // Sends what was gathered, unless held. Call once at the end: nothing goes out by itself.
    void flush()
    {
        if (!buffer_.empty() && !held_) {
            sink_(std::string_view(buffer_));
            buffer_.clear();
        }
    }

    // While held, nothing goes out: every byte put gathers in the buffer, whatever its size,
    // until the hold ends and the next flush. For output that cannot be taken back while what
    // it holds may still be refused.
    void hold(bool held) { held_ = held; }
    bool held() const { return held_; }

private:
    Sink& sink_;
    std::size_t block_;
    std::string buffer_;
    bool held_ = false;
};

}  // namespace tabulex
