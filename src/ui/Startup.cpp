/*
 * Turns the command line into one action with its file or error message, supplies the texts for
 * help and version, and finds the application icon. The parser neither prints nor exits; it
 * returns the decision to its caller. The icon comes from the desktop theme first and from the
 * installed files second.
 */
#include "ui/Startup.h"

#include <QDir>
#include <QFile>

#include "files/ProgramFolder.h"

namespace tabulex::ui {

WindowArguments parseWindowArguments(const std::vector<std::string>& args)
{
    WindowArguments out;
    // Turns false at "--", after which "-h" or "-x" is taken as a file name.
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "-h" || a == "--help")) {
            // Returns at once, even when an error has already been recorded: "--bad -h" still
            // gives Help.
            return {WindowArguments::Action::Help, {}, {}};
        } else if (options && (a == "-v" || a == "--version")) {
            // Whichever of help and version comes first on the command line wins.
            return {WindowArguments::Action::Version, {}, {}};
        } else if (options && a.size() > 1 && a.front() == '-') {
            // The first error is kept, and reading goes on only because a later -h or -v can still
            // override it. A lone "-" is too short for this branch and counts as a file name.
            if (out.action != WindowArguments::Action::Error)
                out = {WindowArguments::Action::Error, {}, "unknown option " + a};
        } else if (out.action == WindowArguments::Action::Run && !out.file.empty()) {
            // The message is built in full before the assignment replaces out, so out.file is
            // still the first name. For "a.txt b.txt" it ends in "a.txt and b.txt".
            out = {WindowArguments::Action::Error, {}, "one document at a time: " + out.file + " and " + a};
        } else if (out.action == WindowArguments::Action::Run) {
            out.file = a;
        }
    }
    return out;
}

std::string windowHelpText()
{
    return "Usage: tabulex [OPTION]... [FILE]\n"
           "Reshape plain text organised in lines and character columns, in a window.\n"
           "\n"
           "FILE, when given, is opened in the editor: a .doc name as Rich Text Format, any\n"
           "other as plain text.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the program's name and version and exit\n"
           "\n"
           "The settings, the history lists and the recent files are kept in the folder named\n"
           "by TABULEX_HOME when it is set, else in $XDG_CONFIG_HOME/tabulex (~/.config/tabulex),\n"
           "which the first start creates from the installed defaults.\n"
           "Every operation also runs without the window: see tabulex-cli --help.\n";
}

std::string windowVersionText()
{
    return std::string("tabulex ") + TABULEX_VERSION + "\n";
}

QIcon applicationIcon()
{
    QIcon installed;
    // share/icons/hicolor/SIZE/apps beside share/tabulex.
    const QDir hicolor(QFile::decodeName(QByteArray::fromStdString(files::defaultDataFolder())) +
                       QStringLiteral("../icons/hicolor"));
    // The entries are bare folder names such as "48x48". When the folder does not exist the list
    // is empty, and the fallback icon stays null.
    for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString png = hicolor.filePath(size + QStringLiteral("/apps/tabulex.png"));
        if (QFile::exists(png))
            installed.addFile(png);
    }
    // The installed icon is returned only when the theme has none of this name.
    return QIcon::fromTheme(QStringLiteral("tabulex"), installed);
}

}  // namespace tabulex::ui
