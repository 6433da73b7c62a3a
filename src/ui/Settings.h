// What the window keeps between runs: "prefs.tbx" (hints, background colour, font size, tab
// spacing), the Read Me list "rmdat.tbx", and the window-state file (width and check marks).
#pragma once

#include <string>
#include <vector>

#include "files/DataFile.h"
#include "files/Preferences.h"
#include "files/WindowState.h"

namespace tabulex::ui {

class MainWindow;
class TextArea;

inline constexpr const char* kPrefsMissingMessage = "A prefs.tbx file must be in the Tabulex.exe folder.";
inline constexpr const char* kReadMeListMissingMessage = "A rmdat.tbx file must be in the Tabulex.exe folder.";
// One of the two messages with a second line naming the folder that was searched.
std::string missingFileMessage(std::string_view message);

class Settings {
public:
    explicit Settings(MainWindow& window);

    MainWindow& window() const { return window_; }

    // At set-up: "prefs.tbx", then "rmdat.tbx". When one cannot be read (or "prefs.tbx" has
    // fewer than three lines) its message is shown and false ends the program.
    bool loadDataFiles();

    files::Preferences prefs;
    // BackgroundColorIndex: from "prefs.tbx" at start, stepped by "Background color".
    int backgroundColorIndex = 0;
    // The Read Me change list as read at start.
    const files::DataLines& readMeList() const { return readMeList_; }

    // The scratch pad follows the font size and the tab stops like the editor.
    void setScratchPad(TextArea* pad) { scratchPad_ = pad; }
    // The font size of the editor and the scratch pad.
    void setFontSize(int points);
    // TabSpacing: tab stops every 8 x S pixels in the editor, the scratch pad and Memo7.
    void setTabSpacing(int spacing);
    // Hints in the status bar as the saved flag says.
    void applyHints();

    // "OK" of the Preferences dialog and every close request: the settings take the dialog's
    // values and the colour in use, the hints follow, and "prefs.tbx" is rewritten.
    void confirm(bool showHints, std::string fontSizeText, std::string tabSpacingText);

    // The window-state file: read when the window is created (width and check marks applied),
    // written when it is destroyed. Controls that do not exist keep the values read.
    std::string windowStateFile() const;
    void readWindowState();
    void writeWindowState();

private:
    std::vector<TextArea*> textAreas() const;

    MainWindow& window_;
    TextArea* scratchPad_ = nullptr;
    files::DataLines readMeList_;
    files::WindowState windowState_;
};

}  // namespace tabulex::ui
