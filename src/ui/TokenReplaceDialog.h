// The "Replace Special" dialog (TReplSpecial): replaces a typed text in the spreadsheet surface
// by a special character picked from the token list, or, reversed, the character by the text.
#pragma once

#include <QDialog>

#include "ops/text/TokenReplace.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tabulex::ui {

class MainWindow;

class ReplaceSpecialDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceSpecialDialog(MainWindow& window);

    // SpeedButton80Click (the main window's "Replace with Special Character"): the spreadsheet
    // mode is entered if it is not active, the undo snapshot taken, Row/To set to 0 and the
    // dialog shown.
    void replaceSpecialClick();

    void replaceClick();    // Button2: "Replace"
    void replaceAllClick();    // Button3: "Replace All"
    void closeClick();    // Button4: "Close"
    void reverseClick();  // CheckBox1: "Reverse": the list and the field swap rows, "Quantity:" is disabled

    QLineEdit* textField() const { return textField_; }
    QComboBox* tokenList() const { return tokenList_; }
    QCheckBox* reverse() const { return reverse_; }
    QSpinBox* quantity() const { return quantity_; }
    // The row (0: upper, 1: lower) that a control stands in.
    int rowOf(QWidget* control) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ops::ReplaceSpecialParams params() const;
    bool refusedWhileRunning();

    MainWindow& window_;
    QGridLayout* grid_;
    QLineEdit* textField_;  // Edit1
    QComboBox* tokenList_;  // ComboBox1
    QCheckBox* reverse_;  // CheckBox1
    QLabel* quantityLabel_;  // Label3
    QSpinBox* quantity_;  // RxSpinEdit1
    QPushButton* replaceButton_;  // Button2
    QPushButton* replaceAllButton_;  // Button3
    QPushButton* closeButton_;  // Button4
    bool placed_ = false;
};

}  // namespace tabulex::ui
