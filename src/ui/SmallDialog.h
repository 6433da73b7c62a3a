// The program's small fixed dialogs (Preferences, Print Parameters): a title bar without
// buttons, centred on the desktop, fields above a row of buttons ending in "OK" (Button1) and
// "Cancel" (Button2).
#pragma once

#include <QDialog>

class QFormLayout;
class QPushButton;

namespace tabulex::ui {

class SmallDialog : public QDialog {
    Q_OBJECT
protected:
    SmallDialog(const QString& objectName, const QString& title);

    // A push button with this name and caption.
    QPushButton* addButton(const char* name, const QString& caption);
    // Puts the fields above the buttons; `extra` stands at the left of the button row.
    void layOut(QFormLayout* fields, QPushButton* extra = nullptr);

    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace tabulex::ui
