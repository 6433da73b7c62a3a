#include "ui/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tabulex::ui {

StatusPanel::StatusPanel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), width_(width)
{
    setMinimumWidth(width);
    // Grows to the whole text where there is room, gives way down to its own width where not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return {std::max(width_, hint.width()), hint.height()};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {width_, QLabel::minimumSizeHint().height()};
}

QString StatusPanel::shownText(int room) const
{
    // The caption gives way before its number: "Total Chr to Cur… = 39900039".
    const QString full = text();
    const QFontMetrics metrics = fontMetrics();
    const qsizetype sign = full.indexOf(QStringLiteral(" = "));
    if (sign > 0) {
        const QString number = full.mid(sign);
        const int captionRoom = room - metrics.horizontalAdvance(number);
        const QString caption = metrics.elidedText(full.left(sign), Qt::ElideRight, captionRoom);
        if (captionRoom > 0 && !caption.isEmpty())
            return caption + number;
    }
    return metrics.elidedText(full, Qt::ElideRight, room);
}

bool StatusPanel::elided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

bool StatusPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        if (elided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    // The frame as the label draws it, then the text cut to the room inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shownText(area.width()));
}

}  // namespace tabulex::ui
