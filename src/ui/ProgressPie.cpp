/*
 * Turns a position and a maximum into a number of filled segments and paints them. Both setters go
 * through refresh(), which stores the count in filled_, and paintEvent draws from that alone.
 */
#include "ui/ProgressPie.h"

#include <QPainter>

#include <algorithm>

namespace tabulex::ui {

ProgressPie::ProgressPie(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PieProgressBar1"));
    setFixedSize(sizeHint());
}

void ProgressPie::setMaximum(long long maximum)
{
    maximum_ = maximum;
    refresh();
}

void ProgressPie::setPosition(long long position)
{
    position_ = position;
    refresh();
}

void ProgressPie::refresh()
{
    int filled = 0;
    // A maximum of 0 or less gives an empty pie and avoids dividing by zero.
    if (maximum_ > 0 && position_ > 0) {
        // A position beyond the maximum counts as the maximum. Division rounds down, so 50 of 100
        // fills 50 * 21 / 100 = 10 segments.
        const long long p = std::min(position_, maximum_);
        // p * kSegments could overflow only for absurd maxima; divide first then.
        filled = maximum_ > (1LL << 40) ? static_cast<int>(p / (maximum_ / kSegments + 1))
                                        : static_cast<int>(p * kSegments / maximum_);
    }
    if (filled != filled_) {
        filled_ = filled;
        update();
    }
}

void ProgressPie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset so that the outline's pen width stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(r);
    // Segments fill clockwise from twelve o'clock; Qt angles are in 1/16 degree, counter-clockwise.
    const double span = 360.0 / kSegments;
    p.setBrush(QColor(0, 90, 220));
    p.setPen(QPen(QColor(255, 255, 255), 0.8));
    // The first segment starts at 90 * 16 = 1440, the second at about 1166. The negative span of
    // -274 makes each run clockwise.
    for (int i = 0; i < filled_; ++i)
        p.drawPie(r, qRound((90.0 - i * span) * 16), qRound(-span * 16));
    p.setBrush(Qt::NoBrush);
    // Drawn last, so the white segment borders do not cover the outline.
    p.setPen(QPen(QColor(40, 50, 70), 1.2));
    p.drawEllipse(r);
}

void ProgressPie::mouseDoubleClickEvent(QMouseEvent*)
{
    setPosition(0);
    hide();
}

}  // namespace tabulex::ui
