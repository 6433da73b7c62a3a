// A panel of the status bar that shows a number: it asks for the width of its whole text, and
// where the window leaves it less, it shows the text cut with an ellipsis and the whole text on
// hover.
#pragma once

#include <QLabel>

namespace tabulex::ui {

class StatusPanel : public QLabel {
public:
    // At least `width` pixels wide.
    StatusPanel(const QString& text, int width, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text does not fit and is shown cut.
    bool elided() const;
    // The text as shown in `room` pixels: whole where it fits, else cut, the caption before its
    // number.
    QString shownText(int room) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int width_;
};

}  // namespace tabulex::ui
