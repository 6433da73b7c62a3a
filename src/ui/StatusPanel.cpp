#include "ui/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace tabulex::ui {

StatusPanel::StatusPanel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), width_(width)
{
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

StatusPanelRow::StatusPanelRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatusPanelRow::add(StatusPanel* panel)
{
    panel->setParent(this);
    panels_.push_back(panel);
    updateGeometry();
    arrange();
}

int StatusPanelRow::gap() const
{
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
    return spacing >= 0 ? spacing : 6;
}

QSize StatusPanelRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const StatusPanel* p : panels_) {
        width += p->sizeHint().width();
        height = std::max(height, p->sizeHint().height());
    }
    return {width + gap() * std::max(0, static_cast<int>(panels_.size()) - 1), height};
}

QSize StatusPanelRow::minimumSizeHint() const
{
    // The numbers at their own widths; the hint may go.
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        if (i > 0)
            width += panels_[i]->ownWidth();
        height = std::max(height, panels_[i]->minimumSizeHint().height());
    }
    return {width + gap() * std::max(0, static_cast<int>(panels_.size()) - 1), height};
}

bool StatusPanelRow::event(QEvent* event)
{
    // A panel's text changed its size: the bar learns the row's new size, the panels their room.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void StatusPanelRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void StatusPanelRow::arrange()
{
    if (panels_.empty())
        return;
    const std::size_t n = panels_.size();
    const int room = std::max(0, width() - gap() * static_cast<int>(n - 1));
    // Per number: its whole text, its own width, and the larger of the two.
    std::vector<int> text(n), own(n), full(n), widths(n, 0);
    long long texts = 0, owns = 0, fulls = 0, pads = 0;
    for (std::size_t i = 1; i < n; ++i) {
        text[i] = panels_[i]->wholeTextWidth();
        own[i] = panels_[i]->ownWidth();
        full[i] = std::max(text[i], own[i]);
        texts += text[i];
        owns += own[i];
        fulls += full[i];
        pads += full[i] - text[i];
    }
    const int hint = panels_[0]->wholeTextWidth();
    if (texts + hint <= room) {
        // Every text whole; the room left pads the numbers to their own widths, the hint the rest.
        const long long spare = room - texts - hint;
        long long given = 0;
        for (std::size_t i = 1; i < n; ++i) {
            const long long pad = full[i] - text[i];
            widths[i] = text[i] + static_cast<int>(spare >= pads ? pad : pad * spare / std::max(1LL, pads));
            given += widths[i];
        }
        widths[0] = room - static_cast<int>(given);
    } else if (fulls <= room) {
        for (std::size_t i = 1; i < n; ++i)
            widths[i] = full[i];
        widths[0] = room - static_cast<int>(fulls);
    } else {
        // Too narrow for every number whole: each keeps its own width where the row has it and
        // shares what is beyond; the hint goes.
        for (std::size_t i = 1; i < n; ++i) {
            if (room >= owns)
                widths[i] = own[i] + static_cast<int>((full[i] - own[i]) * (room - owns) / std::max(1LL, fulls - owns));
            else
                widths[i] = static_cast<int>(own[i] * room / std::max(1LL, owns));
        }
    }
    int x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        panels_[i]->setGeometry(x, 0, widths[i], height());
        x += widths[i] + gap();
    }
}

}  // namespace tabulex::ui
