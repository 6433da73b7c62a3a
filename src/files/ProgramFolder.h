// The program folder: where the data files live.
#pragma once

#include <string>

namespace tabulex::files {

// The folder of the running executable, or TABULEX_HOME when that is set; always ends in '/'.
std::string programFolder();
// The executable's own file name (for the window-state file's name).
std::string executableName();

}  // namespace tabulex::files
