/*
 * Turns an editor's selection into a band of columns and rows, and tints such a band in the
 * editor. Both halves talk to Scintilla in byte positions and lines from 0, and convert to or from
 * columns and rows that start at 1. The reading functions keep no state. The shade remembers one
 * band and repaints it through a single refresh, which clears the old tint and then fills the rows
 * in view; a new band, scrolling, resizing, font changes and edits lead there.
 */
#include "ui/BlockSelection.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "ui/ScintillaSurface.h"

namespace tabulex::ui {

namespace {

using Base = QsciScintillaBase;

long send(const TextArea& area, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return area.SendScintilla(message, wParam, lParam);
}

long lineOf(const TextArea& area, long position)
{
    return send(area, Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

// The column (from 1) of a position plus the blanks of virtual space after it, in characters.
long long columnOf(const TextArea& area, long position, long virtualSpace)
{
    const long start = send(area, Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lineOf(area, position)));
    // A position after 4 characters with 1 blank of virtual space is column 4 + 1 + 1 = 6.
    return send(area, Base::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), position) + virtualSpace + 1;
}

}  // namespace

// The rows come from the two corners of the rectangle, the columns from the selection that lies on
// the anchor's line. A block without width is still returned, with start equal to end, so callers
// must tell it from a real one.
std::optional<SelectedBlock> blockSelection(const TextArea& area)
{
    if (!send(area, Base::SCI_SELECTIONISRECTANGLE))
        return std::nullopt;
    const long anchor = send(area, Base::SCI_GETRECTANGULARSELECTIONANCHOR);
    const long caret = send(area, Base::SCI_GETRECTANGULARSELECTIONCARET);
    const long anchorLine = lineOf(area, anchor);
    const long caretLine = lineOf(area, caret);
    // The block holds one selection per line; the columns come from the anchor's line.
    const long count = send(area, Base::SCI_GETSELECTIONS);
    long index = 0;
    // Selection 0 need not lie on the anchor's line; if no other one does either, index stays 0.
    if (lineOf(area, send(area, Base::SCI_GETSELECTIONNSTART, 0)) != anchorLine) {
        for (long i = 1; i < count; ++i)
            if (lineOf(area, send(area, Base::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i))) == anchorLine) {
                index = i;
                break;
            }
    }
    const auto n = static_cast<unsigned long>(index);
    const long long a = columnOf(area, send(area, Base::SCI_GETSELECTIONNANCHOR, n),
                                 send(area, Base::SCI_GETSELECTIONNANCHORVIRTUALSPACE, n));
    const long long c = columnOf(area, send(area, Base::SCI_GETSELECTIONNCARET, n),
                                 send(area, Base::SCI_GETSELECTIONNCARETVIRTUALSPACE, n));
    SelectedBlock block;
    // The caret may be left of or above the anchor, so both pairs are ordered: columns 6 and 3
    // give start 3 and end 6, which covers characters 3 to 5.
    block.start = std::min(a, c);
    block.end = std::max(a, c);
    block.firstRow = std::min(anchorLine, caretLine) + 1;
    block.lastRow = std::max(anchorLine, caretLine) + 1;
    return block;
}

std::optional<SelectedBlock> selectionBand(const TextArea& area)
{
    if (auto block = blockSelection(area))
        return block;
    const long from = send(area, Base::SCI_GETSELECTIONSTART);
    const long to = send(area, Base::SCI_GETSELECTIONEND);
    if (from == to)
        return std::nullopt;
    // The end may have the smaller column: row 2, column 8 to row 5, column 3 gives columns 3 to 8
    // over rows 2 to 5.
    const long long a = columnOf(area, from, 0);
    const long long b = columnOf(area, to, 0);
    return SelectedBlock{std::min(a, b), std::max(a, b), lineOf(area, from) + 1, lineOf(area, to) + 1};
}

// The editor becomes the QObject parent and so owns the shade.
BandShade::BandShade(TextArea& area) : QObject(&area), area_(area)
{
    // A light blue tint under the text with a darker edge: the text stays readable on every
    // background colour of the preferences (white and the three yellows).
    indicator_ = area_.indicatorDefine(QsciScintilla::StraightBoxIndicator);
    area_.setIndicatorForegroundColor(QColor(40, 110, 230, 70), indicator_);
    area_.setIndicatorOutlineColor(QColor(20, 70, 180, 150), indicator_);
    area_.setIndicatorDrawUnder(true, indicator_);

    connect(area_.verticalScrollBar(), &QScrollBar::valueChanged, this, &BandShade::refresh);
    // Another font size or zoom brings other lines into view.
    connect(&area_, &TextArea::fontSizeChanged, this, &BandShade::refresh);
    connect(&area_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL)
            refresh();
    });
    // An edit moves lines in and out of view; many edits in a row (a run writing line by line)
    // are answered by one refresh once the events are handled.
    connect(&area_, &QsciScintilla::textChanged, this, [this] {
        if (!band_ || refreshQueued_)
            return;
        refreshQueued_ = true;
        // With this as context, the call is dropped if the shade is destroyed first.
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            refresh();
        });
    });
    area_.viewport()->installEventFilter(this);
}

bool BandShade::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == area_.viewport())
        refresh();
    return QObject::eventFilter(watched, event);
}

void BandShade::setBand(std::optional<ShadedBand> band)
{
    // An unchanged band costs nothing, so callers may set it again after every field change.
    if (band == band_)
        return;
    band_ = band;
    refresh();
}

void BandShade::refresh()
{
    const long length = send(area_, Base::SCI_GETLENGTH);
    // Clearing and filling act on the current indicator, so it is chosen before either.
    send(area_, Base::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator_));
    // The whole text is cleared, because scrolling or edits may have left the tint on lines no
    // longer in view.
    if (shaded_) {
        send(area_, Base::SCI_INDICATORCLEARRANGE, 0, length);
        shaded_ = false;
    }
    // Tested only after the clearing, so that removing the band also removes its tint.
    if (!band_ || band_->end <= band_->start || length == 0)
        return;
    const long lines = send(area_, Base::SCI_GETLINECOUNT);
    // The first visible line counts display lines, which differ from document lines when text is
    // wrapped or folded.
    const long top = send(area_, Base::SCI_DOCLINEFROMVISIBLE,
                          static_cast<unsigned long>(send(area_, Base::SCI_GETFIRSTVISIBLELINE)));
    // One more line takes in a row cut off at the bottom edge.
    const long onScreen = send(area_, Base::SCI_LINESONSCREEN) + 1;
    const long first = std::max<long long>(top, band_->firstRow - 1);
    const long last = std::min<long long>({top + onScreen - 1, band_->lastRow - 1, lines - 1});
    // The position of a column (from 0) in a line, or the line's end where it is shorter.
    auto at = [this](long lineStart, long lineEnd, long long column) {
        if (column <= 0)
            return lineStart;
        if (column >= lineEnd - lineStart + 1)
            return lineEnd;  // more characters than bytes cannot be
        const long p = send(area_, Base::SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart),
                            static_cast<long>(column));
        // The count can run past this line, or past the text, where Scintilla answers 0. Three
        // two-byte characters take 6 bytes, so column 5 passes the test above and is cut back
        // here.
        return p == 0 || p > lineEnd ? lineEnd : p;
    };
    for (long line = first; line <= last; ++line) {
        const long lineStart = send(area_, Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineEnd = send(area_, Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const long from = at(lineStart, lineEnd, band_->start - 1);
        const long to = at(lineStart, lineEnd, band_->end - 1);
        if (to > from) {
            // The message takes a length, not an end position.
            send(area_, Base::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), to - from);
            shaded_ = true;
        }
    }
}

std::vector<std::pair<long, long>> BandShade::shadedRanges() const
{
    std::vector<std::pair<long, long>> out;
    const long length = send(area_, Base::SCI_GETLENGTH);
    const auto n = static_cast<unsigned long>(indicator_);
    long p = 0;
    // Walks run by run, tinted or not: with bytes 2 to 4 tinted out of 10, the runs end at 2, 5
    // and 10, and only (2, 5) is kept.
    while (p < length) {
        const long end = send(area_, Base::SCI_INDICATOREND, n, p);
        if (send(area_, Base::SCI_INDICATORVALUEAT, n, p) != 0)
            out.emplace_back(p, end);
        // Without progress the loop would never end.
        if (end <= p)
            break;
        p = end;
    }
    return out;
}

}  // namespace tabulex::ui
