#include "core/Surface.h"

#include <algorithm>
#include <stdexcept>

namespace tabulex {

std::unique_ptr<RowView> Surface::rowsForRun()
{
    if (const auto bytes = utf8Text())
        return std::make_unique<Utf8RowView>(*bytes, commonBreak());
    return std::make_unique<OwnedLinesRowView>(textForRun(), finalBreak());
}

std::unique_ptr<RowView> MemorySurface::rowsForRun()
{
    return std::make_unique<LinesRowView>(lines_, breaks_, finalBreak());
}

TextLines MemorySurface::textForRun()
{
    if (!lends_)
        return text();
    // The lines are moved out but the breaks are copied, so commonBreak() still gives the same
    // answer afterwards.
    return {std::move(lines_), breaks_};
}

void MemorySurface::setText(TextLines text)
{
    lines_ = std::move(text.lines);
    breaks_ = std::move(text.breaks);
    breaks_.truncate(lines_.size());
    // The rows held are the rows the text's bytes read back as, as in an editor.
    separateBreaks(lines_, breaks_);
    caret_ = {};
    ++changes_;
    notifyChanged();
}

bool MemorySurface::restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing)
{
    // Lent lines are not to be used after a stopped run: they go before the kept text is
    // decoded, so that the text is not held twice as lines.
    if (lends_)
        Lines().swap(lines_);
    const bool before = finalBreak_;
    finalBreak_ = finalBreak;
    const bool replaced = replaceText(textLinesFromUtf8(kept, commonBreak()), keepGoing);
    if (!replaced)
        finalBreak_ = before;
    return replaced;
}

void MemorySurface::replaceLine(std::size_t row, const Line& text)
{
    lines_.at(row) = text;
    separateBreaks(lines_, breaks_, row);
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

Utf8Surface::Utf8Surface(std::string text) : text_(std::move(text))
{
    recount();
}

void Utf8Surface::recount()
{
    // The break a new line would get: the text's first one stands for all.
    lineCount_ = 0;
    bool first = true;
    forEachByteLine(text_, [&](std::string_view line) {
        ++lineCount_;
        const std::size_t end = static_cast<std::size_t>(line.data() - text_.data()) + line.size();
        if (first && end < text_.size()) {
            first = false;
            common_ = text_[end] == '\n'                                       ? LineBreak::Lf
                      : end + 1 < text_.size() && text_[end + 1] == '\n' ? LineBreak::CrLf
                                                                            : LineBreak::Cr;
        }
    });
}

Line Utf8Surface::line(std::size_t row) const
{
    std::size_t at = 0;
    std::optional<Line> found;
    forEachByteLine(text_, [&](std::string_view l) {
        if (at++ == row && !found)
            found = fromUtf8(l);
    });
    if (!found)
        throw std::out_of_range("no such line");
    return *found;
}

void Utf8Surface::setText(TextLines text)
{
    // This value lasts only for a text without lines: otherwise recount() replaces it with the
    // first break written.
    common_ = text.breaks.common();
    text_ = utf8WithLineBreaks(text.lines, text.breaks);
    recount();
    caret_ = {};
    notifyChanged();
}

bool Utf8Surface::restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing)
{
    return adoptText(std::string(kept), finalBreak, keepGoing);
}

bool Utf8Surface::adoptText(std::string&& kept, bool finalBreak, const KeepGoing& keepGoing)
{
    (void)finalBreak;
    (void)keepGoing;
    text_ = std::move(kept);
    recount();
    caret_ = {};
    notifyChanged();
    return true;
}

void Utf8Surface::replaceLine(std::size_t row, const Line& line)
{
    TextLines t = text();
    t.lines.at(row) = line;
    setText(std::move(t));
}

std::size_t Utf8Surface::textLength() const
{
    std::size_t chars = 0;
    // Continuation bytes (10xxxxxx) are skipped, so a character counts once: "é", CR LF, "b" gives
    // 2 characters plus 2 for the break between the two lines, 4 in all.
    for (char c : text_)
        if (c != '\n' && c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++chars;
    return lineCount_ == 0 ? 0 : chars + 2 * (lineCount_ - 1);
}

void Utf8Surface::setCaret(TextPosition position)
{
    if (position.row >= lineCount_) {
        caret_ = {lineCount_, 0};
        return;
    }
    // line() decodes the row, so the column is limited in characters and not in bytes.
    position.column = std::min(position.column, line(position.row).size());
    caret_ = position;
}

}  // namespace tabulex
