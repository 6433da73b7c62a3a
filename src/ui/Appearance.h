// The background colour of the main window's text fields ("Background color" steps through
// four colours) and "Convert to Courier Font".
#pragma once

#include <QColor>

class QWidget;

namespace tabulex::ui {

class MainWindow;
class ScratchPad;
class Settings;

// The colour of a BackgroundColorIndex.
QColor backgroundQColor(int index);

// Gives every text area, text field, numeric field and plain drop-down box under `root` the
// background colour; the history boxes keep theirs.
void applyBackgroundColor(QWidget& root, const QColor& color);

class Appearance {
public:
    Appearance(MainWindow& window, Settings& settings, ScratchPad& scratchPad);

    // The colour of the settings' index on every text field of the window.
    void apply();
    // SpeedButton91Click: the next colour (0 -> 1 -> 2 -> 3 -> 0); saved with the next
    // confirmation of the preferences.
    void backgroundColorClick();
    // SpeedButton21Click: the text of the main editor, or of the scratch pad while it is open,
    // set again as plain text in the editor's font. Marks the document changed; no undo
    // snapshot is taken.
    void courierClick();

private:
    MainWindow& window_;
    Settings& settings_;
    ScratchPad& scratchPad_;
};

}  // namespace tabulex::ui
