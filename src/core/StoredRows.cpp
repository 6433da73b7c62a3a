#include "core/StoredRows.h"

#include <algorithm>

#include "core/Check.h"

namespace tabulex {

bool StoredRows::next(Line& line)
{
    if (taken_ >= count_)
        return false;
    rows_.decode(taken_++, line);
    return true;
}

RowStream::Taken StoredRows::nextAscii(Line& line, std::string_view& ascii)
{
    if (taken_ >= count_)
        return Taken::None;
    if (const auto bytes = rows_.asciiBytes(taken_)) {
        ascii = *bytes;
        ++taken_;
        return Taken::Ascii;
    }
    rows_.decode(taken_++, line);
    return Taken::Chars;
}

Line& StoredRows::nextLine(std::size_t row)
{
    // The rows written in place never pass the rows taken.
    TABULEX_CHECK(written_ <= row);
    kinds_->push_back(rows_.breakAt(row));
    return (*lines_)[written_++];
}

void StoredRows::put(const Line& line)
{
    TABULEX_CHECK(putAt_ < taken_);
    const std::size_t row = putAt_++;
    if (lines_) {
        Line& target = nextLine(row);
        // A longer row gets a block of its size: growing the old one would double it.
        if (target.capacity() < line.size())
            Line(line).swap(target);
        else
            target.assign(line);
    } else
        out_->put(line, rows_.breakAt(row));
}

void StoredRows::putAscii(std::string_view bytes)
{
    TABULEX_CHECK(putAt_ < taken_);
    const std::size_t row = putAt_++;
    if (lines_)
        nextLine(row).assign(bytes.begin(), bytes.end());
    else
        out_->putUtf8(bytes, rows_.breakAt(row));
}

void StoredRows::append(const Line& line)
{
    if (!lines_) {
        out_->put(line);
        return;
    }
    // Every row was taken: what lies past the result's rows (rows dropped) is not read again.
    if (lines_->size() > written_)
        lines_->resize(written_);
    lines_->push_back(line);
    ++written_;
    kinds_->push_back(rows_.commonBreak());
}

void StoredRows::keepLine(std::size_t row)
{
    const std::size_t to = written_;
    Line& target = nextLine(row);
    if (to != row)
        target = std::move((*lines_)[row]);
}

void StoredRows::copyUntil(std::size_t row)
{
    TABULEX_CHECK(putAt_ == taken_);
    row = std::min(row, count_);
    if (row <= taken_)
        return;
    if (lines_) {
        for (std::size_t i = taken_; i < row; ++i)
            keepLine(i);
    } else {
        out_->copyRows(rows_, taken_, row);
    }
    taken_ = putAt_ = row;
}

void StoredRows::copyRest()
{
    // A row taken and not put goes unchanged with the rest.
    taken_ = putAt_;
    copyUntil(count_);
}

}  // namespace tabulex
