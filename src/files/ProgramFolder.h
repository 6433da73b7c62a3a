// The program folder: where the data files live.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabulex::files {

// Where the program folder comes from.
enum class ProgramFolderKind {
    Override,    // TABULEX_HOME
    Executable,  // the executable's own folder, which holds prefs.tbx (a build folder)
    User,        // the user's folder $XDG_CONFIG_HOME/tabulex (~/.config/tabulex)
};

// What the choice is made from; an empty string is "not set".
struct ProgramFolderInputs {
    std::string tabulexHome;       // TABULEX_HOME
    std::string executableFolder;  // the folder of the running executable
    std::string xdgConfigHome;     // XDG_CONFIG_HOME (ignored unless absolute)
    std::string home;              // HOME
};

struct ProgramFolderChoice {
    std::string folder;  // always ends in '/'
    ProgramFolderKind kind;
};

// TABULEX_HOME when set (made absolute); else the executable's folder when it holds prefs.tbx;
// else the user's folder: $XDG_CONFIG_HOME/tabulex, or $HOME/.config/tabulex when
// XDG_CONFIG_HOME is unset or relative. With neither variable set the executable's folder
// serves, as there is nowhere else.
ProgramFolderChoice chooseProgramFolder(const ProgramFolderInputs& inputs);
// The choice for this process's environment and executable.
ProgramFolderChoice currentProgramFolder();

// The program folder of currentProgramFolder(); always ends in '/'.
std::string programFolder();
// The executable's own file name (for the window-state file's name).
std::string executableName();

// The folder of the default data files installed with the program (share/tabulex beside the
// executable's bin folder), ending in '/'. It may not exist (a program run from its build folder).
std::string defaultDataFolder();

// The subfolder of the program folder that holds the history files. The program never
// creates it in a folder it did not set up itself; the build puts it beside the executables.
inline constexpr std::string_view kSystemFolderName = "system";

// Makes the user's folder ready: creates it and its "system" subfolder and copies every default
// data file it lacks from `defaults` (files already there, perhaps changed by the user, are
// kept). Returns the message of the first failure, or nullopt when the folder is ready.
std::optional<std::string> fillUserFolder(const std::string& folder, const std::string& defaults);
// fillUserFolder for the current program folder when it is the user's folder; nothing to do
// for TABULEX_HOME or the executable's folder.
std::optional<std::string> prepareProgramFolder();

// Full name of a file in the program folder, e.g. programFile("prefs.tbx"). The first call for
// the user's folder makes it ready (prepareProgramFolder); a failure then shows when the file
// is read.
std::string programFile(std::string_view name);
// Full name of a file in the program folder's "system" subfolder.
std::string systemFile(std::string_view name);

}  // namespace tabulex::files
