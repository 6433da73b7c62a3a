/*
 * Keeps the text Undo gives back, the row range and the status texts, and tells a listener when a
 * shown value changes. Each way of storing a snapshot goes through begin(), which drops the old
 * text and, unless snapshots are switched off, advances the generation by which Session tells a
 * new snapshot from one already made a step. The text then lies in either text_ or packed_, and
 * reading looks at packed_ first.
 */
#include "core/State.h"

#include "core/Check.h"

namespace tabulex {

bool UndoSnapshot::begin(LineBreak common, bool finalBreak)
{
    // Runs even when switched off, so an older text does not linger.
    clear();
    if (!enabled_)
        return false;
    taken_ = true;
    ++generation_;
    common_ = common;
    finalBreak_ = finalBreak;
    return true;
}

void UndoSnapshot::store(const Lines& lines, const LineBreaks& breaks, bool finalBreak)
{
    if (!begin(breaks.common(), finalBreak || lines.empty()))
        return;
    text_ = std::make_shared<const std::string>(utf8WithLineBreaks(lines, breaks));
    // Kept with every line followed by its break, the last one included.
    TABULEX_CHECK(endsWithLineBreak(*text_));
}

void UndoSnapshot::storeUtf8(std::string_view text, LineBreak common)
{
    if (!begin(common, finalBreakOf(text, false)))
        return;
    text_ = std::make_shared<const std::string>(keptForm(text, false, common));
    TABULEX_CHECK(endsWithLineBreak(*text_));
}

void UndoSnapshot::storePacked(PackedText packed, LineBreak common, bool finalBreak)
{
    if (begin(common, finalBreak))
        packed_ = std::make_unique<PackedText>(std::move(packed));
}

PackedText UndoSnapshot::takePacked()
{
    TABULEX_CHECK(packed_ != nullptr);
    // Moved out before release(), which resets packed_.
    PackedText packed = std::move(*packed_);
    release();
    return packed;
}

std::shared_ptr<const std::string> UndoSnapshot::utf8() const
{
    if (packed_)
        return std::make_shared<const std::string>(packed_->unpack());
    return text_;
}

TextLines UndoSnapshot::text() const
{
    return textLinesFromUtf8(*utf8(), common_);
}

void UndoSnapshot::clear()
{
    // One shared empty string keeps text_ non-null, as empty() dereferences it; swapping the
    // pointer leaves a text handed out by utf8() intact.
    static const auto kEmpty = std::make_shared<const std::string>();
    text_ = kEmpty;
    packed_.reset();
    released_ = false;
}

void RowRestraint::setFrom(long long value)
{
    // An equal value is not announced, so a listener that writes the field back does not loop.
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
    // One call after both fields are 0, so a listener never sees a half-reset range.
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
    // at() throws for a panel out of range, before the unchecked index below.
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
        // Other characters are skipped, not an end: "1-2" reads as 12.
        if (c < '0' || c > '9')
            continue;
        // Tested before multiplying, so nothing overflows: at 10^17 another digit would pass kMax,
        // so v becomes kMax and stays there.
        v = v > (kMax - (c - '0')) / 10 ? kMax : v * 10 + (c - '0');
    }
    return v;
}

}  // namespace tabulex
