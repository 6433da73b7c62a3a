// The program folder: where the data files live.
#pragma once

#include <string>
#include <string_view>

namespace tabulex::files {

// The folder of the running executable, or TABULEX_HOME when that is set (made absolute);
// always ends in '/'.
std::string programFolder();
// The executable's own file name (for the window-state file's name).
std::string executableName();

// The subfolder of the program folder that holds the history files. The program never
// creates it; the build puts it beside the executables.
inline constexpr std::string_view kSystemFolderName = "system";

// Full name of a file in the program folder, e.g. programFile("prefs.tbx").
std::string programFile(std::string_view name);
// Full name of a file in the program folder's "system" subfolder.
std::string systemFile(std::string_view name);

}  // namespace tabulex::files
