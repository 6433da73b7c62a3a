#include "ops/columns/InsertAtColumn.h"

#include <algorithm>

namespace tabulex::ops {

namespace {

// Written once for a row of characters and for the bytes of a row of ASCII alone.
template <class Text>
void insertAtColumnIn(Text& line, std::basic_string_view<typename Text::value_type> data, long long at)
{
    if (data.empty())
        return;
    const auto n = static_cast<long long>(line.size());
    const auto pos = static_cast<std::size_t>(at <= 1 ? 0 : std::min(at - 1, n));
    const std::size_t size = line.size() + data.size();
    if (line.capacity() >= size) {
        line.insert(pos, data);
        return;
    }
    // Growing in place would double the line's capacity; on a million lines that doubles the
    // document's memory. Build the line at its exact size instead.
    Text out;
    out.reserve(size);
    out.append(line, 0, pos).append(data).append(line, pos);
    line.swap(out);
}

}  // namespace

void insertAtColumn(Line& line, LineView data, long long at)
{
    insertAtColumnIn(line, data, at);
}

RunExtras::AsciiTransform insertingAscii(LineView data, long long at)
{
    if (!isAscii(data))
        return {};
    std::string bytes;
    appendAscii(bytes, data);
    return [bytes = std::move(bytes), at](std::string_view row, std::string& out) {
        out.reserve(row.size() + bytes.size());
        out.assign(row);
        insertAtColumnIn(out, std::string_view(bytes), at);
    };
}

}  // namespace tabulex::ops
