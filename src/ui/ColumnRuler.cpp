#include "ui/ColumnRuler.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/ScintillaSurface.h"

namespace tabulex::ui {

namespace {

// The room under the numbers for the ticks: the tick of every tenth column fills it.
constexpr int kTickRoom = 7;

}  // namespace

ColumnRuler::ColumnRuler(const QString& objectName, std::function<TextArea*()> editor, Numbers numbers,
                         QWidget* parent)
    : QWidget(parent), editor_(std::move(editor)), numbers_(numbers)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitHeight();
}

void ColumnRuler::follow(TextArea& area)
{
    auto repaint = [this] { update(); };
    connect(area.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(&area, &QsciScintilla::cursorPositionChanged, this, repaint);
    connect(&area, &TextArea::fontSizeChanged, this, [this] {
        fitHeight();
        update();
    });
}

QFont ColumnRuler::digitsFont() const
{
    const TextArea* area = editor_ ? editor_() : nullptr;
    QFont digits = area ? editorFont(area->shownFontSize()) : font();
    digits.setPointSizeF(std::max(6.0, digits.pointSizeF() * 0.8));
    return digits;
}

void ColumnRuler::fitHeight()
{
    // A frame line, the numbers in the editor's font (a little smaller), the ticks, a frame line.
    setFixedHeight(QFontMetrics(digitsFont(), this).height() + kTickRoom + 2);
}

void ColumnRuler::setBand(std::optional<std::pair<long long, long long>> band)
{
    if (band == band_)
        return;
    band_ = band;
    update();
}

bool ColumnRuler::fixedPitch(const TextArea& area)
{
    // Measured as the editor draws them: ten each of a narrow and a wide letter, a digit, a full stop.
    auto width = [&area](const char* text) {
        return area.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                  static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), text);
    };
    const long wide = width("MMMMMMMMMM");
    return wide > 0 && width("iiiiiiiiii") == wide && width("0000000000") == wide && width("..........") == wide;
}

double ColumnRuler::cellWidth() const
{
    // A character's advance is rarely a whole number of pixels: measured over a hundred.
    constexpr int kSample = 100;
    // If 100 zeros measure 843 pixels, a cell is 8.43 wide; one zero measured as 8 would put
    // column 100 more than 40 pixels off.
    static const QByteArray sample(kSample, '0');
    const TextArea* area = editor_ ? editor_() : nullptr;
    const double width = area ? static_cast<double>(area->SendScintilla(
                                    QsciScintillaBase::SCI_TEXTWIDTH, static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT),
                                    sample.constData()))
                              : QFontMetricsF(font()).horizontalAdvance(QString::fromLatin1(sample));
    // The floor of 1 keeps paintEvent from dividing by zero.
    return std::max(1.0, width / kSample);
}

int ColumnRuler::origin() const
{
    const TextArea* area = editor_ ? editor_() : nullptr;
    if (!area)
        return 0;
    // Where the editor draws the first character of a line (margins and sideways scrolling
    // included), seen from the ruler.
    const auto x = static_cast<int>(area->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, 0L));
    // Going through global coordinates spares the two widgets a common parent. The result turns
    // negative once the text is scrolled far enough sideways.
    return area->viewport()->mapToGlobal(QPoint(x, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
}

int ColumnRuler::textLeft() const
{
    const TextArea* area = editor_ ? editor_() : nullptr;
    if (!area)
        return 0;
    // The text starts right of the margins (the line numbers) and the blank before the text.
    long margins = area->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT);
    const long count = area->SendScintilla(QsciScintillaBase::SCI_GETMARGINS);
    for (long m = 0; m < count; ++m)
        margins += area->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(m));
    return area->viewport()->mapToGlobal(QPoint(static_cast<int>(margins), 0)).x() - mapToGlobal(QPoint(0, 0)).x();
}

int ColumnRuler::tickX(long long column) const
{
    // With the origin at 40 and cells of 8.4, column 10 starts at 115.6 and its tick falls at
    // 119.8, cut to 119.
    return static_cast<int>(leftOf(column) + cellWidth() / 2);
}

void ColumnRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 250));
    p.setPen(QColor(120, 125, 135));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const TextArea* area = editor_ ? editor_() : nullptr;
    const double cell = cellWidth();
    const int left = origin();
    // Over the editor's margins the ruler stays empty: the columns scrolled out of view to the
    // left are not drawn there.
    const int textStart = std::clamp(textLeft(), 1, std::max(1, width() - 1));
    if (textStart > 1)
        p.fillRect(QRect(1, 1, textStart - 1, height() - 2), QColor(242, 243, 245));
    p.setClipRect(QRect(textStart, 0, width() - textStart, height()));
    // The columns whose cells are in view.
    const long long firstColumn = std::max(1LL, static_cast<long long>(-left / cell) + 1);
    const long long lastColumn = static_cast<long long>((width() - left) / cell) + 1;

    if (band_ && band_->second > band_->first) {
        const long long from = std::max(band_->first, firstColumn);
        const long long to = std::min(band_->second - 1, lastColumn);
        if (to >= from) {
            const auto x0 = static_cast<int>(leftOf(from));
            const auto x1 = static_cast<int>(leftOf(to + 1));
            p.fillRect(QRect(x0, 1, x1 - x0, height() - 2), QColor(40, 110, 230, 70));
            p.setPen(QColor(20, 70, 180));
            p.drawLine(x0, 1, x0, height() - 2);
            p.drawLine(x1 - 1, 1, x1 - 1, height() - 2);
        }
    }

    p.setFont(digitsFont());
    p.setPen(QColor(51, 65, 85));
    for (long long n = firstColumn; n <= lastColumn; ++n) {
        const int x = tickX(n);
        if (n % 10 == 0) {
            p.drawLine(x, height() - kTickRoom, x, height() - 1);
            const QString label = numbers_ == Numbers::LastDigit ? QString::number((n / 10) % 10) : QString::number(n);
            const int w = p.fontMetrics().horizontalAdvance(label) + 4;
            p.drawText(QRect(x - w / 2, 1, w, height() - kTickRoom - 1), Qt::AlignCenter, label);
        } else {
            const int tick = n % 5 == 0 ? 5 : 3;
            p.drawLine(x, height() - tick, x, height() - 1);
        }
    }

    if (marksCaret_ && area) {
        const long pos = area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long line = area->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        const long start = area->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long long column = area->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos) +
                                 area->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                                     static_cast<unsigned long>(area->SendScintilla(QsciScintillaBase::SCI_GETMAINSELECTION))) + 1;
        // A small red triangle over the column just right of the caret.
        const int x = tickX(column);
        const QPolygon mark({QPoint(x - 4, 0), QPoint(x + 4, 0), QPoint(x, 6)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawPolygon(mark);
    }
}

}  // namespace tabulex::ui
