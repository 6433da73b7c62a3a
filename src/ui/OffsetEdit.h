// The "+/- offset:" fields (Edit15, Edit16): a signed whole number typed as digits, with a minus
// sign accepted only as the first character; an emptied field shows "0" again, and a double
// click puts 0 in.
#pragma once

#include <QLineEdit>

namespace tabulex::ui {

class OffsetEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit OffsetEdit(const QString& objectName, QWidget* parent = nullptr);

protected:
    // The keystroke filter: digits and Backspace; "-" only where it becomes the first character
    // (caret at the start, or a selection from the start typed over). A field holding only "0"
    // has it replaced by the first digit or minus sign typed.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace tabulex::ui
