// A row of a RowView handed to a rule written once for bytes and characters: its bytes when the
// row is ASCII alone (a byte is a column), else its characters decoded into a reused buffer.
#pragma once

#include <string>
#include <string_view>

#include "core/RowView.h"

namespace tabulex::ops {

// Calls f(text) with row `row` of `rows` as a std::string_view of ASCII bytes, or as a LineView
// of its characters decoded into `buffer`; returns what f returns.
template <class F>
decltype(auto) withRowText(const RowView& rows, std::size_t row, Line& buffer, F&& f)
{
    if (const auto ascii = rows.asciiBytes(row))
        return f(*ascii);
    rows.decode(row, buffer);
    return f(LineView(buffer));
}

// Reused buffers for a row built from a row's text: bytes for ASCII bytes, characters otherwise.
struct RowOutputs {
    std::string bytes;
    Line chars;
    // The buffer for a row built from `text`, emptied.
    std::string& emptyFor(std::string_view /*text*/)
    {
        bytes.clear();
        return bytes;
    }
    Line& emptyFor(LineView /*text*/)
    {
        chars.clear();
        return chars;
    }
};

// Puts a built row with `kind`: bytes as UTF-8 (ASCII here), characters encoded.
inline void putBuilt(RowBuilder& result, const std::string& bytes, LineBreak kind) { result.putUtf8(bytes, kind); }
inline void putBuilt(RowBuilder& result, const Line& chars, LineBreak kind) { result.put(chars, kind); }

}  // namespace tabulex::ops
