// The window-state file: the main window's bounds and the check marks of its check boxes,
// radio buttons and menu items, in an INI file named after the executable.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabulex::files {

// The executable's file name up to its first '.', every character after the first in lower
// case ("Tabulex.exe" gives "Tabulex", "TABULEX" gives "Tabulex"). Also the application title.
// An empty name gives "Tabulex".
std::string applicationTitle(std::string_view executableFileName);
// The window-state file's name: applicationTitle + ".ini" ("Tabulex.exe" gives "Tabulex.ini").
std::string windowStateFileName(std::string_view executableFileName);

inline constexpr std::string_view kWindowStateSection = "Form1";

// The controls whose check mark is stored, in the order of their keys in the file; each key is
// the name followed by ".Checked".
inline constexpr std::array<std::string_view, 52> kCheckedControls{
    "CheckBox17",    "RadioButton1",  "RadioButton2",  "CheckBox1",     "CheckBox9",
    "RadioButton3",  "RadioButton4",  "RadioButton5",  "RadioButton6",  "RadioButton7",
    "RadioButton8",  "RadioButton9",  "CheckBox3",     "CheckBox7",     "CheckBox8",
    "CheckBox2",     "CheckBox5",     "RadioButton16", "RadioButton17", "CheckBox12",
    "CheckBox4",     "CheckBox15",    "CheckBox16",    "CheckBox18",    "RadioButton10",
    "RadioButton11", "RadioButton13", "RadioButton12", "RadioButton14", "RadioButton15",
    "CheckBox6",     "CheckBox10",    "CheckBox11",    "CheckBox13",    "CheckBox14",
    "CheckBox19",    "ColPos11",      "ColPos21",      "RowPos11",      "RowPos21",
    "Dsn1",          "Dsn2",          "Dsn3",          "Dsn4",          "Dsn5",
    "Dsn6",          "Dsn7",          "Dsn8",          "Dsn9",          "Dsn10",
    "Deletefromlist1", "ShowColumnRuler",
};

// The widest the main window is made when the stored width is applied.
inline constexpr int kMaximumAppliedWindowWidth = 800;
// The width to give the window for a stored width: never above 800 pixels.
int appliedWindowWidth(int storedWidth);

// What the file holds. A value that is absent (missing file, missing key, a number that is not
// a decimal integer, a check mark other than "TRUE"/"FALSE") is nullopt: the window leaves that
// property as designed.
struct WindowState {
    std::optional<int> top;
    std::optional<int> left;
    std::optional<int> width;
    std::optional<int> height;
    // Indexed like kCheckedControls.
    std::array<std::optional<bool>, kCheckedControls.size()> checked{};

    bool operator==(const WindowState&) const = default;

    // The stored mark of a control by name; nullopt for an unknown name or an absent value.
    std::optional<bool> checkedOf(std::string_view control) const;
    // Sets a control's mark; false for a name that is not stored.
    bool setChecked(std::string_view control, bool value);
};

// Reads the [Form1] section (section and key names compared without regard to letter case,
// blanks around names and values ignored; other sections are skipped).
WindowState parseWindowState(std::string_view bytes);
// Reads the file; a missing or unreadable file gives a state with every value absent.
WindowState readWindowState(const std::string& path);
// The file's text: "[Form1]", then Top, Left, Width, Height (those that have a value), then all
// the "<Control>.Checked" keys in order with "TRUE" or "FALSE" (an absent mark is written
// "FALSE": the menu items are never checked); CR LF after every line.
std::string formatWindowState(const WindowState& state);
// Replaces the file through a temporary file. Throws FileError "Cannot create file NAME".
void writeWindowState(const std::string& path, const WindowState& state);

}  // namespace tabulex::files
