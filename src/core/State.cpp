#include "core/State.h"

namespace tabulex {

void UndoSnapshot::store(const Lines& lines)
{
    clear();
    if (!enabled_)
        return;
    std::size_t size = 0;
    for (const Line& l : lines)
        size += l.size();
    text_.reserve(size);
    ends_.reserve(lines.size());
    for (const Line& l : lines) {
        for (Char c : l)
            appendUtf8(text_, c);
        ends_.push_back(text_.size());
    }
}

Lines UndoSnapshot::lines() const
{
    Lines out;
    out.reserve(ends_.size());
    std::size_t begin = 0;
    for (std::size_t end : ends_) {
        out.push_back(fromUtf8(std::string_view(text_).substr(begin, end - begin)));
        begin = end;
    }
    return out;
}

void UndoSnapshot::clear()
{
    std::string().swap(text_);
    std::vector<std::size_t>().swap(ends_);
}

void RowRestraint::setFrom(long long value)
{
    if (value == from_)
        return;
    from_ = value;
    changed();
}

void RowRestraint::setTo(long long value)
{
    if (value == to_)
        return;
    to_ = value;
    changed();
}

void RowRestraint::setAutoReset(bool on)
{
    if (on == autoReset_)
        return;
    autoReset_ = on;
    changed();
}

void RowRestraint::reset()
{
    if (from_ == 0 && to_ == 0)
        return;
    from_ = 0;
    to_ = 0;
    changed();
}

StatusPanels::StatusPanels()
{
    texts_[Row] = "Row = 1";
    texts_[Column] = "Col = 1";
    texts_[TotalChr] = "Total Chr = ?";
    texts_[TotalBlk] = "Total Blk = ?";
    texts_[TotalChrToCursor] = "Total Chr to Cursor = ?";
}

void StatusPanels::setText(int panel, std::string text)
{
    if (texts_.at(panel) == text)
        return;
    texts_[panel] = std::move(text);
    if (onChanged)
        onChanged(panel);
}

void StatusPanels::resetTotals()
{
    setText(TotalChr, "Total Chr = ?");
    setText(TotalBlk, "Total Blk = ?");
    setText(TotalChrToCursor, "Total Chr to Cursor = ?");
}

void StatusPanels::showCaret(std::size_t row, std::size_t column)
{
    setText(Row, "Row = " + std::to_string(row + 1));
    setText(Column, "Col = " + std::to_string(column + 1));
}

long long parseFieldNumber(std::string_view text)
{
    constexpr long long kMax = 999'999'999'999'999'999LL;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            continue;
        v = v > (kMax - (c - '0')) / 10 ? kMax : v * 10 + (c - '0');
    }
    return v;
}

}  // namespace tabulex
