// The modes of the main window as data: one row per mode button, the operation selector's
// entries, and how the capture menu is arranged for each mode's panel.
#pragma once

#include <array>
#include <span>

namespace tabulex::ui {

// How a mode button treats ScratchPadReturnPanel.
enum class ReturnPanelRule {
    Consulted,   // keeps the panel's fields when non-zero on going down; set to 0 afterwards
    ZeroWhenUp,  // set to 0 only when the button goes up
    Untouched,   // left as it is
};

// One item of the capture menu for a mode.
struct CaptureItem {
    bool shown = true;
    bool enabled = true;
    const char* caption = nullptr;  // null: the item's own caption
    const char* field = nullptr;    // the field the item fills (the Begin Row item also fills "Row:")
    bool fillsColumn = false;       // the field gets the caret's column + 1, not its row + 1
};

struct CaptureLayout {
    CaptureItem beginColumn;  // ColPos11
    CaptureItem endColumn;    // ColPos21
    CaptureItem beginRow;     // RowPos11
    CaptureItem endRow;       // RowPos21
    bool breakBeforeRows = true;
};

// What a block selection puts into a mode's panel, so that the operation acts on exactly the
// block; the shaded band is read back from the same fields.
struct BlockFields {
    const char* start = nullptr;  // takes the band's first column
    const char* end = nullptr;    // takes the column after the band's last
    const char* at = nullptr;     // a mode that inserts at a column: takes the band's first column
    bool rows = false;            // "Row:" and "To:" take the first and last selected rows
    // A mode without fields whose run takes its width from the caret: a block gives the width
    // instead, the characters left of the column after its last.
    bool width = false;
    // Whether the mode has a column field a block can fill.
    constexpr bool any() const { return start || end || at; }
    // Whether the mode acts on a band of columns S..E-1 that the editor can shade.
    constexpr bool band() const { return start && end; }
};

struct ModeInfo {
    int number;
    const char* button;  // objectName of the mode button
    const char* name;    // hint of the button and text of the selector
    int panel;           // N of the panel ToolBarN
    bool rowTo;          // shows the Row/To bar
    bool capture;        // switches the capture menu on
    std::array<int, 2> history;  // N of the history files comboN.tbx (0: none)
    ReturnPanelRule returnPanelRule;
    CaptureLayout captureLayout;
    BlockFields block{};
};

// The modes in the order of their numbers.
std::span<const ModeInfo> modes();
// The mode with this number, or null.
const ModeInfo* modeByNumber(int number);
// The mode whose panel is ToolBarN, or null.
const ModeInfo* modeByPanel(int panel);

struct SelectorEntry {
    const char* text;
    int mode;
};
// The operation selector's entries, in the order shown.
std::span<const SelectorEntry> selectorEntries();

// The toolbar order of the mode buttons: families of operations, 0 marking a gap between them.
std::span<const int> toolbarModeOrder();

inline constexpr int kScratchPadPanel = 11;
inline constexpr const char* kScratchPadButton = "SpeedButton35";
inline constexpr const char* kScratchPadName = "Scratch Pad";

// Names of the fields the capture menu fills.
inline constexpr const char* kRowField = "umNumberEdit1";  // "Row:"
inline constexpr const char* kToField = "umNumberEdit9";   // "To:"

}  // namespace tabulex::ui
