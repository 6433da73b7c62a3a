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
    void speedButton80Click();

    void button2Click();    // "Replace"
    void button3Click();    // "Replace All"
    void button4Click();    // "Close"
    void checkBox1Click();  // "Reverse": the list and the field swap rows, "Quantity:" is disabled

    QLineEdit* textField() const { return edit1_; }
    QComboBox* tokenList() const { return comboBox1_; }
    QCheckBox* reverse() const { return checkBox1_; }
    QSpinBox* quantity() const { return rxSpinEdit1_; }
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
    QLineEdit* edit1_;
    QComboBox* comboBox1_;
    QCheckBox* checkBox1_;
    QLabel* label3_;
    QSpinBox* rxSpinEdit1_;
    QPushButton* button2_;
    QPushButton* button3_;
    QPushButton* button4_;
    bool placed_ = false;
};

}  // namespace tabulex::ui
