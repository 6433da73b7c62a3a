// The "Find / Replace" dialog (TFindReplForm1): modeless over the main window, it finds a typed
// text in the editor (in the spreadsheet surface while that is shown) and replaces it.
#pragma once

#include <QDialog>

#include "ops/text/FindReplace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tabulex::ui {

class MainWindow;
class ScintillaSurface;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindReplaceDialog(MainWindow& window);

    // SpeedButton30Click (the main window's "Find/Replace"): modes released, undo snapshot
    // taken, Row/To to 0, the caret to the top, the dialog shown.
    void speedButton30Click();

    void bitBtn1Click();  // "Find"
    void bitBtn2Click();  // "Replace"
    void bitBtn3Click();  // "Replace All"
    void bitBtn4Click();  // "Close"
    void checkBox2Click();  // enables "Replace with:", "Replace" and "Replace All"
    void speedButton81Click();  // "To Top / Bottom"
    // Hides "No further occurrences." (a mouse-button release in the editor does it too).
    void hideNotice();

    QLineEdit* findField() const { return edit1_; }
    QLineEdit* replaceField() const { return edit2_; }
    QCheckBox* matchCase() const { return checkBox1_; }
    QCheckBox* replaceEnabled() const { return checkBox2_; }
    QLabel* notice() const { return label3_; }
    QProgressBar* progress() const { return progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The common worker of the three actions.
    void replaceDialog1Replace(ops::SearchAction action);
    ScintillaSurface& activeSurface();

    MainWindow& window_;
    QLineEdit* edit1_;
    QCheckBox* checkBox2_;
    QLabel* label2_;
    QLineEdit* edit2_;
    QCheckBox* checkBox1_;
    QPushButton* bitBtn1_;
    QPushButton* bitBtn2_;
    QPushButton* bitBtn3_;
    QPushButton* bitBtn4_;
    QToolButton* speedButton81_;
    QLabel* label3_;
    QProgressBar* progress_;
    bool placed_ = false;
};

}  // namespace tabulex::ui
