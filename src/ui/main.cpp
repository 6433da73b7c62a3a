// Tabulex: the window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/MainWindow.h"
#include "ui/Shell.h"
#include "core/LargePages.h"

namespace {

bool hasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv)
{
    tabulex::useLargePages(argv);
    if (!hasDisplay()) {
        std::fputs("tabulex: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "Start it on a desktop, or without one under a virtual display:\n"
                   "    xvfb-run ./run.sh\n"
                   "The command line tool tabulex-cli needs no display.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    tabulex::ui::MainWindow window;
    tabulex::ui::Shell shell(window);
    if (!shell.start())
        return 1;
    window.show();
    return app.exec();
}
