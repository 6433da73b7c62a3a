// The preferences file "prefs.tbx", the background colours and the tab stops.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/UndoHistory.h"

namespace tabulex::files {

inline constexpr std::string_view kPrefsFileName = "prefs.tbx";

// ----- Background colours of the text fields -----

struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
};

// Index 0 to 3: white, light yellow, pale yellow-green, pale tan.
inline constexpr std::array<Rgb, 4> kBackgroundColors{{
    {255, 255, 255},
    {255, 255, 208},
    {240, 248, 184},
    {240, 232, 168},
}};

// The colour of an index; an index outside 0..3 gives white.
Rgb backgroundColor(int index);
// The "Background color" button's step: 0 -> 1 -> 2 -> 3 -> 0.
int nextBackgroundColorIndex(int index);

// ----- Number fields of the Preferences dialog -----

// The dialog's limit for both fields.
inline constexpr int kPreferenceFieldMaximum = 20;
inline constexpr int kDefaultFontSize = 8;
inline constexpr int kDefaultTabSpacing = 5;

// The font size a text stands for, in points. Blanks around the digits are ignored. A text that
// is empty, not a whole number, or 0 gives 8 (a font of size 0 cannot be shown); a value above
// 20 gives 20, the most the dialog accepts.
int fontSizeFromText(std::string_view text);
// The tab spacing a text stands for. Empty gives 0, exactly as the dialog's empty field reads
// (so every tab stop lies at 1); a text that is not a whole number gives 5; above 20 gives 20.
int tabSpacingFromText(std::string_view text);

// ----- Tab stops -----

inline constexpr int kTabStopCount = 64;
// Pixels between two tab stops: 8 x S. With S = 0 every stop lies at pixel 1 instead (see
// tabStopPositions); this returns 0 then.
int tabStopWidthPixels(int spacing);
// The 64 tab stops of the editor, the scratch pad and the spreadsheet surface, in pixels from
// the left edge: stop k (1..64) at k x 8 x S, or all at 1 when S is 0 (or negative).
std::vector<int> tabStopPositions(int spacing);

// ----- The preferences -----

// The three lines of "prefs.tbx", held as text (UTF-8):
//   1. the flag string: character 1 is the hints flag ('1' = on), character 2 the background
//      colour index '0'..'3'; further characters are kept as read;
//   2. the font size of the editor and the scratch pad;
//   3. the tab spacing.
// Default-constructed it holds what the program starts with before the file is read: the flag
// string "0000000" and the dialog's design values 8 and 5.
struct Preferences {
    std::string flags = "0000000";
    std::string fontSize = "8";
    std::string tabSpacing = "5";
    // A fourth line, written only when it differs from the default: the memory the Undo history
    // may use, in megabytes.
    std::string undoBudget = std::to_string(kDefaultUndoBudgetMb);

    bool operator==(const Preferences&) const = default;

    // The Undo history's budget: the fourth line's number; empty or not a whole number gives 512.
    std::size_t undoBudgetMegabytes() const;

    // Character 1 of the flag string is '1'.
    bool hints() const;
    // Character 2 of the flag string as 0..3; a missing character or one outside '0'..'3'
    // reads as 0 (white), since the program itself never writes anything else.
    int backgroundColorIndex() const;
    int fontSizePoints() const { return fontSizeFromText(fontSize); }
    int tabSpacingValue() const { return tabSpacingFromText(tabSpacing); }

    // Set characters 1 and 2 of the flag string. The string keeps its length; only a flag
    // string too short to hold the character is lengthened (with '0').
    void setHints(bool on);
    void setBackgroundColorIndex(int index);

    // What "OK" in the Preferences dialog (and every close request of the main window) does
    // to the settings before they are written: the hints flag from "Show Hints", the colour
    // index in use, and the two fields' texts as they stand.
    void confirm(bool showHints, int colorIndex, std::string fontSizeText, std::string tabSpacingText);
};

// Reads the preferences from the bytes of "prefs.tbx" (lines end in CR LF, CR or LF; a fourth line
// that is a whole number is the Undo budget, anything else after the third line is ignored).
// Fewer than three lines: nullopt, the file is unusable.
std::optional<Preferences> parsePreferences(std::string_view bytes);
// Reads "prefs.tbx"; nullopt when it cannot be read or has fewer than three lines (the caller
// then shows its message and ends the program).
std::optional<Preferences> readPreferences(const std::string& path);
// The bytes written: the three lines (and the Undo budget when it is not the default), each
// followed by CR LF.
std::string formatPreferences(const Preferences& prefs);
// Replaces "prefs.tbx". Throws FileError "Cannot create file NAME".
void writePreferences(const std::string& path, const Preferences& prefs);

}  // namespace tabulex::files
