#include "core/StoredRows.h"

#include <algorithm>

#include "core/Check.h"

namespace tabulex {

bool StoredRows::next(Line& line)
{
    if (taken_ >= rows_.rowCount())
        return false;
    rows_.decode(taken_++, line);
    return true;
}

RowStream::Taken StoredRows::nextAscii(Line& line, std::string_view& ascii)
{
    if (taken_ >= rows_.rowCount())
        return Taken::None;
    if (const auto bytes = rows_.asciiBytes(taken_)) {
        ascii = *bytes;
        ++taken_;
        return Taken::Ascii;
    }
    rows_.decode(taken_++, line);
    return Taken::Chars;
}

void StoredRows::put(const Line& line)
{
    TABULEX_CHECK(putAt_ < taken_);
    out_.put(line, rows_.breakAt(putAt_++));
}

void StoredRows::putAscii(std::string_view bytes)
{
    TABULEX_CHECK(putAt_ < taken_);
    out_.putUtf8(bytes, rows_.breakAt(putAt_++));
}

void StoredRows::copyUntil(std::size_t row)
{
    TABULEX_CHECK(putAt_ == taken_);
    row = std::min(row, rows_.rowCount());
    if (row <= taken_)
        return;
    out_.copyRows(rows_, taken_, row);
    taken_ = putAt_ = row;
}

void StoredRows::copyRest()
{
    out_.copyRows(rows_, putAt_, rows_.rowCount());
    taken_ = putAt_ = rows_.rowCount();
}

}  // namespace tabulex
