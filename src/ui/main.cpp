// Tabulex: the window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LargePages.h"
#include "files/ProgramFolder.h"
#include "ui/MainWindow.h"
#include "ui/Shell.h"
#include "ui/Startup.h"

namespace {

bool hasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::vector<std::string> argumentsOf(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int main(int argc, char** argv)
{
    using tabulex::ui::WindowArguments;
    tabulex::useLargePages(argv);
    // Help and version need no display.
    switch (tabulex::ui::parseWindowArguments(argumentsOf(argc, argv)).action) {
    case WindowArguments::Action::Help:
        std::fputs(tabulex::ui::windowHelpText().c_str(), stdout);
        return 0;
    case WindowArguments::Action::Version:
        std::fputs(tabulex::ui::windowVersionText().c_str(), stdout);
        return 0;
    default:
        break;
    }
    if (!hasDisplay()) {
        std::fputs("tabulex: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "Start it on a desktop, or without one under a virtual display:\n"
                   "    xvfb-run ./run.sh\n"
                   "The command line tool tabulex-cli needs no display.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // What is left once Qt has taken its own options (-platform, -style...).
    const WindowArguments args = tabulex::ui::parseWindowArguments(argumentsOf(argc, argv));
    if (args.action == WindowArguments::Action::Error) {
        std::fprintf(stderr, "tabulex: %s\nRun 'tabulex --help' for the usage.\n", args.error.c_str());
        return 2;
    }
    QApplication::setDesktopFileName(QStringLiteral("tabulex"));
    QApplication::setWindowIcon(tabulex::ui::applicationIcon());

    // The user's folder is made on the first start; without it nothing could be kept.
    if (auto problem = tabulex::files::prepareProgramFolder()) {
        std::fprintf(stderr, "tabulex: %s\n", problem->c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Tabulex"), QString::fromStdString(*problem));
        return 1;
    }
    tabulex::ui::MainWindow window;
    tabulex::ui::Shell shell(window);
    if (!shell.start())
        return 1;
    window.show();
    if (!args.file.empty())
        shell.documents().openGiven(args.file);
    // A start-up check (the installation test) closes the window as soon as it is up, through
    // the same close request as the user's, so every file is written as at a normal end.
    if (std::getenv("TABULEX_CLOSE_AT_START"))
        QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}
