#include "ops/columns/DeleteRetainInsert.h"

#include <algorithm>

namespace tabulex::ops {

namespace {

// Written once for a row of characters and for the bytes of a row of ASCII alone.
template <class Text>
void deleteRetainColumnIn(Text& line, const DeleteRetainColumnParams& p)
{
    const long long n = static_cast<long long>(line.size());
    const long long s = p.start;
    const long long e = p.end;
    if (p.deleteBand) {
        if (s == 0 || s > n || e <= s)
            return;
        const long long last = std::min(e - 1, n);
        line.erase(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(last - s + 1));
        return;
    }
    // Retain keeps exactly the band S..E-1; E = 0 (or beyond the line) keeps to the line's end.
    const long long end = (e == 0 || e > n) ? n : e - 1;
    const long long begin = s <= 1 ? 0 : std::min(s - 1, n);
    if (begin >= end) {
        line.clear();
        return;
    }
    line.erase(static_cast<std::size_t>(end));
    line.erase(0, static_cast<std::size_t>(begin));
}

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

void deleteRetainColumn(Line& line, const DeleteRetainColumnParams& p)
{
    deleteRetainColumnIn(line, p);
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

Outcome runDeleteRetainColumn(Session& session, const DeleteRetainColumnParams& p)
{
    RunExtras extras;
    extras.asciiRows = changingAsciiCopy([&p](std::string& row) { deleteRetainColumnIn(row, p); });
    return OperationRunner(session).run([&p](Line& line, std::size_t) { deleteRetainColumn(line, p); }, {}, extras);
}

void insertAtColumn(Line& line, LineView data, long long at)
{
    insertAtColumnIn(line, data, at);
}

void insertIntoColumn(Line& line, const InsertIntoColumnParams& p)
{
    insertAtColumn(line, p.data, p.at);
}

Outcome runInsertIntoColumn(Session& session, const InsertIntoColumnParams& p,
                            const std::function<void()>& saveHistory)
{
    RunExtras extras;
    extras.asciiRows = insertingAscii(p.data, p.at);
    return OperationRunner(session).run([&p](Line& line, std::size_t) { insertIntoColumn(line, p); },
                                        saveHistory, extras);
}

}  // namespace tabulex::ops
