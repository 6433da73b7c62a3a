// What the window's program does before its window exists: its own command-line arguments
// (help, version, a document to open) and the application icon.
#pragma once

#include <QIcon>
#include <string>
#include <vector>

namespace tabulex::ui {

struct WindowArguments {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string file;   // the document to open at start; empty for none
    std::string error;  // the message for Action::Error
};

// Reads the arguments after the program name. -h/--help and -v/--version win over everything
// else; "--" ends the options; one file may be given. Anything else is an Error.
WindowArguments parseWindowArguments(const std::vector<std::string>& args);

// The texts of --help and --version.
std::string windowHelpText();
std::string windowVersionText();

// The program's icon from the desktop's icon theme, or else from the icon files installed
// beside the default data files.
QIcon applicationIcon();

}  // namespace tabulex::ui
