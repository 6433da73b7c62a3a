/*
 * Cuts a band of columns out of a row, keeps only that band, or inserts fixed text at a column.
 * Each run gives OperationRunner the same edit twice, for characters and for ASCII bytes, where a
 * byte is a column. Both forms must agree, so they share one template here and insertAtColumn's
 * there.
 */
#include "ops/columns/DeleteRetainInsert.h"

#include <algorithm>

#include "ops/columns/InsertAtColumn.h"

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
        // E = 0 deletes nothing, whereas Retain below reads it as the line's end.
        if (s == 0 || s > n || e <= s)
            return;
        // With 6 characters, S = 3 and E = 10, last is 6 and four characters go from offset 2.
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
    // The tail goes first, because erasing the front would shift `end`: "abcdef" with S = 3, E = 5
    // becomes "abcd", then "cd".
    line.erase(static_cast<std::size_t>(end));
    line.erase(0, static_cast<std::size_t>(begin));
}

}  // namespace

void deleteRetainColumn(Line& line, const DeleteRetainColumnParams& p)
{
    deleteRetainColumnIn(line, p);
}

Outcome runDeleteRetainColumn(Session& session, const DeleteRetainColumnParams& p)
{
    RunExtras extras;
    extras.asciiRows = changingAsciiCopy([&p](std::string& row) { deleteRetainColumnIn(row, p); });
    return OperationRunner(session).run([&p](Line& line, std::size_t) { deleteRetainColumn(line, p); }, {}, extras);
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
