// The progress pie of the main toolbar: a circle of 21 segments filled in blue as the position
// approaches the maximum.
#pragma once

#include <QWidget>

namespace tabulex::ui {

class ProgressPie : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegments = 21;

    explicit ProgressPie(QWidget* parent = nullptr);

    void setMaximum(long long maximum);
    // Repaints only when the number of filled segments changes.
    void setPosition(long long position);
    long long maximum() const { return maximum_; }
    long long position() const { return position_; }
    int filledSegments() const { return filled_; }

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A double click puts the position to 0 and hides the pie.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void refresh();

    long long maximum_ = 100;
    long long position_ = 0;
    int filled_ = 0;
};

}  // namespace tabulex::ui
