// The scratch pad (RichEdit4 with its panel ToolBar11), swapped in for the main editor by the
// "Scratch Pad" button, and the whole-text commands: Append To Scratch Pad, Copy To Clipboard
// and Paste From Clipboard.
#pragma once

#include <memory>

#include "ui/ScintillaSurface.h"

class QWidget;

namespace tabulex::ui {

class MainWindow;

class ScratchPad {
public:
    explicit ScratchPad(MainWindow& window);
    ~ScratchPad();

    TextArea& area() { return *area_; }
    ScintillaSurface& surface() { return *surface_; }
    QWidget* panel() const { return panel_; }
    bool isOpen() const;

    // Shows the scratch pad and its panel in place of the main editor (the focus goes to it),
    // or the main editor again.
    void show(bool open);

    void clearClick();  // SpeedButton16: "Clear ": empties the scratch pad
    void appendClick();  // SpeedButton48: Append To Scratch Pad: the document's text on new lines
    void copyClick();  // SpeedButton29: Copy To Clipboard: the target's whole text, left selected
    void pasteClick();  // SpeedButton22: Paste From Clipboard: at the target's caret

    // The editor the clipboard commands work on: Memo7 while the Insert Spread Sheet
    // Delimiter panel shows, else the main editor while it shows, else the scratch pad.
    TextArea& clipboardTarget();

private:
    MainWindow& window_;
    TextArea* area_;  // RichEdit4
    std::unique_ptr<ScintillaSurface> surface_;
    QWidget* panel_;  // ToolBar11
};

}  // namespace tabulex::ui
