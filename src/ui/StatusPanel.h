// The panels of the status bar: a hint (the first panel) and the numbers after it.
#pragma once

#include <QLabel>
#include <QWidget>
#include <vector>

namespace tabulex::ui {

// A panel of the status bar: it asks for the width of its whole text, at least its own width.
// Where the bar leaves it less, it shows the text cut with an ellipsis (a number's caption
// before its figures) and the whole text on hover.
class StatusPanel : public QLabel {
public:
    StatusPanel(const QString& text, int width, QWidget* parent);

    // Its own width, and the width its whole text takes with the frame and margins.
    int ownWidth() const { return width_; }
    int wholeTextWidth() const { return QLabel::sizeHint().width(); }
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

// The status bar's panels in a row, the hint first. The numbers come first: each shows its whole
// text where the row has room for it. A hint (an Undo step's name) then shows whole where the
// numbers' texts leave it the room, the numbers giving up the room beyond their texts for it;
// where even that is too little, the numbers keep their own widths and the hint has what they
// leave. In a row too narrow for every number at its own width, the numbers share the row and
// are cut.
class StatusPanelRow : public QWidget {
public:
    explicit StatusPanelRow(QWidget* parent);

    // Adds the next panel (the first one added is the hint).
    void add(StatusPanel* panel);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int gap() const;
    // Gives each panel its width from the row's width.
    void arrange();

    std::vector<StatusPanel*> panels_;
};

}  // namespace tabulex::ui
