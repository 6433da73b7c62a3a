// Rows of a view as bytes to hash and compare: an ASCII row's own bytes, any other row decoded
// and written as UTF-8 into a buffer. Two rows give the same bytes exactly when they hold the
// same characters, and the bytes order as the characters do.
#pragma once

#include <string>
#include <string_view>

#include "core/RowView.h"

namespace tabulex::ops {

// Writes `line` as UTF-8 into `out` (emptied first); a surrogate keeps its three-byte form, so
// no two lines give the same bytes.
inline void exactUtf8(LineView line, std::string& out)
{
    out.clear();
    char bytes[4];
    for (Char c : line)
        out.append(bytes, static_cast<std::size_t>(encodeUtf8(c, bytes)));
}

class RowBytes {
public:
    explicit RowBytes(const RowView& rows) : rows_(rows) {}

    // Row `row`'s bytes, valid until the next call.
    std::string_view operator()(std::size_t row)
    {
        if (const auto ascii = rows_.asciiBytes(row))
            return *ascii;
        rows_.decode(row, line_);
        exactUtf8(line_, buffer_);
        return buffer_;
    }

private:
    const RowView& rows_;
    Line line_;
    std::string buffer_;
};

}  // namespace tabulex::ops
