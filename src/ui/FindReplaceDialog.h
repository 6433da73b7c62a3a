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
    void findReplaceClick();

    void findClick();  // BitBtn1: "Find"
    void replaceClick();  // BitBtn2: "Replace"
    void replaceAllClick();  // BitBtn3: "Replace All"
    void closeClick();  // BitBtn4: "Close"
    void replaceOnClick();  // CheckBox2: enables "Replace with:", "Replace" and "Replace All"
    void toTopBottomClick();  // SpeedButton81: "To Top / Bottom"
    // Hides "No further occurrences." (a mouse-button release in the editor does it too).
    void hideNotice();

    QLineEdit* findField() const { return findField_; }
    QLineEdit* replaceField() const { return replaceField_; }
    QCheckBox* matchCase() const { return matchCase_; }
    QCheckBox* replaceEnabled() const { return replaceOn_; }
    QLabel* notice() const { return notice_; }
    QProgressBar* progress() const { return progress_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The common worker of the three actions.
    void runSearch(ops::SearchAction action);  // ReplaceDialog1Replace
    ScintillaSurface& activeSurface();

    MainWindow& window_;
    QLineEdit* findField_;  // Edit1
    QCheckBox* replaceOn_;  // CheckBox2
    QLabel* replaceLabel_;  // Label2
    QLineEdit* replaceField_;  // Edit2
    QCheckBox* matchCase_;  // CheckBox1
    QPushButton* findButton_;  // BitBtn1
    QPushButton* replaceButton_;  // BitBtn2
    QPushButton* replaceAllButton_;  // BitBtn3
    QPushButton* closeButton_;  // BitBtn4
    QToolButton* toTopBottom_;  // SpeedButton81
    QLabel* notice_;  // Label3
    QProgressBar* progress_;
    bool placed_ = false;
};

}  // namespace tabulex::ui
