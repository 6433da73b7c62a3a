// The program around the main window: settings and the window-state file, the Preferences
// and Print Parameters dialogs, history boxes, documents, the scratch pad, the appearance
// commands and Help. Created once per window, by main() and by the window tests.
#pragma once

#include <QUrl>
#include <functional>
#include <memory>

#include "ui/Appearance.h"
#include "ui/Documents.h"
#include "ui/FindReplaceDialog.h"
#include "ui/HistoryComboBox.h"
#include "ui/PrefsDialog.h"
#include "ui/PrintDialog.h"
#include "ui/TokenReplaceDialog.h"
#include "ui/ScratchPad.h"
#include "ui/Settings.h"

namespace tabulex::ui {

class MainWindow;

class Shell {
public:
    // The program folder is files::programFolder() (TABULEX_HOME, the executable's folder in a
    // build, or the user's folder).
    // The window state is read and applied here, before the window's set-up.
    explicit Shell(MainWindow& window);
    // Writes the window-state file when the program had started.
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The window's set-up with the data files, the background colour and the saved
    // preferences applied. False: a data file is missing, the program ends.
    bool start();

    // FormActivate's share: font size, the dialog's fields, hints and tab stops from the
    // saved settings.
    void activated();

    // SpeedButton7Click: the Preferences dialog, modally.
    void preferencesClick();
    // SpeedButton6Click: the program folder's Help.html (or the installed one, or the one
    // beside the executable) in the desktop's viewer.
    void helpClick();
    // Opens a URL with the desktop's default program; replaceable for the tests.
    std::function<bool(const QUrl&)> openUrl;

    MainWindow& window() { return window_; }
    Settings& settings() { return settings_; }
    PrefsDialog& prefsDialog() { return *prefs_; }
    PrintDialog& printDialog() { return *print_; }
    HistoryBoxes& historyBoxes() { return *history_; }
    Documents& documents() { return *documents_; }
    ScratchPad& scratchPad() { return *scratchPad_; }
    Appearance& appearance() { return *appearance_; }
    ReplaceSpecialDialog& replaceSpecialDialog() { return *replaceSpecial_; }
    FindReplaceDialog& findReplaceDialog() { return *findReplace_; }

private:
    MainWindow& window_;
    Settings settings_;
    std::unique_ptr<ScratchPad> scratchPad_;
    HistoryBoxes* history_;
    Documents* documents_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<PrefsDialog> prefs_;
    std::unique_ptr<PrintDialog> print_;
    ReplaceSpecialDialog* replaceSpecial_ = nullptr;  // both owned by the window
    FindReplaceDialog* findReplace_ = nullptr;
    bool started_ = false;
};

}  // namespace tabulex::ui
