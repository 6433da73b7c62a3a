// A ruler of character columns over an editor: a tick for every column, a number every tenth,
// following the editor's font size, zoom and horizontal scrolling; it can mark the caret's column
// and a band of columns.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

namespace tabulex::ui {

class TextArea;

class ColumnRuler : public QWidget {
    Q_OBJECT
public:
    enum class Numbers {
        LastDigit,  // 1 to 9 and 0 at every tenth column
        Whole,      // 10, 20, 30 ...
    };

    // `editor` names the editor measured (it may change, e.g. when another editor is shown).
    ColumnRuler(const QString& objectName, std::function<TextArea*()> editor, Numbers numbers,
                QWidget* parent = nullptr);

    // Repaints when the editor scrolls sideways or its caret moves.
    void follow(TextArea& area);
    // Marks the caret's column.
    void setMarksCaret(bool on) { marksCaret_ = on; }
    // The band of columns start..end-1 to show, or nothing.
    void setBand(std::optional<std::pair<long long, long long>> band);

    // The x of the tick of a column (from 1), in the ruler's coordinates: the middle of that
    // column's character cell in the editor.
    int tickX(long long column) const;
    // The width of one character cell of the editor, in pixels (fractional: the cells of a
    // line add up to its width only when their fractions are kept).
    double cellWidth() const;
    // Whether the editor's font has one width for every character, by measuring a few as the
    // editor draws them (else columns do not line up with a ruler).
    static bool fixedPitch(const TextArea& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The x of the left edge of column 1 in the ruler's coordinates.
    int origin() const;
    // The x where the editor's text area begins (right of its margins), in the ruler's coordinates.
    int textLeft() const;
    // The numbers' font: the editor's, as shown (zoom included), a little smaller.
    QFont digitsFont() const;
    // The height that holds the numbers and the ticks under them.
    void fitHeight();
    // The x of the left edge of a column (from 1).
    double leftOf(long long column) const { return origin() + static_cast<double>(column - 1) * cellWidth(); }

    std::function<TextArea*()> editor_;
    Numbers numbers_;
    bool marksCaret_ = false;
    std::optional<std::pair<long long, long long>> band_;
};

}  // namespace tabulex::ui
