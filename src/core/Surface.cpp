#include "core/Surface.h"

#include <algorithm>

namespace tabulex {

TextLines MemorySurface::textForRun()
{
    if (!lends_)
        return text();
    return {std::move(lines_), breaks_};
}

void MemorySurface::setText(TextLines text)
{
    lines_ = std::move(text.lines);
    breaks_ = std::move(text.breaks);
    breaks_.truncate(lines_.size());
    caret_ = {};
    ++changes_;
    notifyChanged();
}

void MemorySurface::replaceLine(std::size_t row, const Line& text)
{
    lines_.at(row) = text;
    ++changes_;
    notifyChanged();
}

void MemorySurface::setCaret(TextPosition position)
{
    // Every line is followed by a line break, so the position after the last one (row N,
    // column 0) is a valid caret position, as in the editor.
    if (position.row >= lines_.size()) {
        caret_ = {lines_.size(), 0};
        return;
    }
    position.column = std::min(position.column, lines_[position.row].size());
    caret_ = position;
}

void MemorySurface::moveCaretToEnd()
{
    caret_ = {lines_.size(), 0};
}

}  // namespace tabulex
