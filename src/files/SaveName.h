// The file-name rules of Open and Save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/DocumentFile.h"

namespace tabulex::files {

inline constexpr std::string_view kIncorrectExtensionMessage =
    "Incorrect file extention - must be .doc or .txt";
inline constexpr std::string_view kReplaceQuestion = "File aready exist.  Replace it?";

// ----- Open -----

// The file types of the open dialog, in order; the first is preselected.
inline constexpr std::string_view kOpenFilters[] = {
    "All Files (*.*)",
    "Text Document (*.txt)",
    "Rich Text Format (RTF) (*.doc)",
};

// Open accepts a name whose last four characters are exactly ".txt" or ".doc" (letter case
// counts); otherwise it shows kIncorrectExtensionMessage and stops.
bool openNameAccepted(std::string_view name);

// ----- Save -----

// The file types of the save dialog, in this order; the first is preselected.
enum class SaveType { RichText, PlainText, AllFiles };
inline constexpr std::string_view kSaveFilters[] = {
    "Rich Text Format (RTF) (*.doc)",
    "Text Document (*.txt)",
    "All Files (*.*)",
};

// "Text Document (*.txt)" saves plain text under ".txt"; the other two types rich text under
// ".doc" (so "All Files (*.*)" writes a ".doc" file).
FileMode saveModeFor(SaveType type);
std::string_view expectedExtension(SaveType type);

// What Save does with the entered name. The window, in this order:
//  1. sets the editor's file mode to `mode`;
//  2. if any of `namesToCheck` exists (see anyExists), asks kReplaceQuestion (Yes/No) and stops
//     on No;
//  3. if `fileName` is empty shows kIncorrectExtensionMessage and writes nothing, otherwise
//     writes the document to `fileName`.
// (Do not let the save dialog add a suffix of its own: these rules decide the name.)
struct SavePlan {
    FileMode mode;
    std::string extension;                  // ".doc" or ".txt"
    std::vector<std::string> namesToCheck;  // the entered name, and it with the extension added
    std::optional<std::string> fileName;    // the name to write, or nullopt: refused
};

// The rules: only the last part of the path (after the last '/') is looked at for a '.'; a
// name without one gets the extension appended; a name with one must end in the expected
// extension exactly (letter case counts), or the save is refused.
SavePlan planSave(SaveType type, const std::string& enteredPath);

// True when a file (or anything else) of one of the names exists.
bool anyExists(const std::vector<std::string>& names);

}  // namespace tabulex::files
