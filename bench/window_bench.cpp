// The window with a large text: loading 1,000,000 lines of 80 columns into the editor, and
// Delete/Retain Column over it from its run button to the editor holding the result.
// The load is timed twice: from a .txt file as opening a document does it (read, decode, show),
// and from lines already in memory (the editor's own part of it).
// Run it under QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "core/FileIO.h"
#include "core/LargePages.h"
#include "files/DocumentFile.h"
#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    tabulex::useLargePages(argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long long rows = 1'000'000;
    if (argc > 1)
        rows = std::atoll(argv[1]);
    constexpr int kColumns = 80;

    using namespace tabulex;
    ui::MainWindow window;
    window.host().setResponder([](ui::BoxKind, const QString& text, Buttons) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return Answer::Yes;
    });
    window.show();
    QCoreApplication::processEvents();

    // Lines of varying content, each 80 characters.
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        Line l(kColumns, U' ');
        for (int c = 0; c < kColumns; ++c)
            l[static_cast<std::size_t>(c)] = static_cast<Char>(U'A' + (i + c) % 26);
        lines.push_back(std::move(l));
    }

    const std::string path =
        (std::filesystem::temp_directory_path() / ("tabulex-bench-" + std::to_string(getpid()) + ".txt")).string();
    writeTextFile(path, lines, LineBreaks(), TextFormat{});

    auto start = std::chrono::steady_clock::now();
    window.editorSurface().setLines(std::move(lines));
    QCoreApplication::processEvents();
    const double setLines = seconds(start);
    window.editorSurface().setLines({});

    start = std::chrono::steady_clock::now();
    window.editorSurface().setLines(files::readDocument(path, files::FileMode::PlainText).lines);
    QCoreApplication::processEvents();
    const double load = seconds(start);
    std::filesystem::remove(path);
    if (window.editorSurface().lineCount() != static_cast<std::size_t>(rows)) {
        std::fprintf(stderr, "the editor does not hold the text\n");
        return 1;
    }

    window.findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
    window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit3"))->setValue(11);
    window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit4"))->setValue(31);
    start = std::chrono::steady_clock::now();
    window.findChild<QToolButton*>(QStringLiteral("SpeedButton12"))->click();
    QCoreApplication::processEvents();
    const double operation = seconds(start);
    const Line first = window.editorSurface().line(0);
    if (window.editorSurface().lineCount() != static_cast<std::size_t>(rows) ||
        first.size() != kColumns - 20) {
        std::fprintf(stderr, "the editor does not hold the result\n");
        return 1;
    }

    std::printf("lines: %lld x %d columns\n", rows, kColumns);
    std::printf("load of a .txt file into the editor:    %.3f s\n", load);
    std::printf("  of which lines in memory into editor: %.3f s\n", setLines);
    std::printf("Delete/Retain Column, button to result: %.3f s\n", operation);
    std::printf("ratio operation / file load:            %.2f (target <= 2.5)\n", operation / load);
    std::printf("ratio operation / lines into editor:    %.2f\n", operation / setLines);
    std::printf("peak memory:                        %.0f MB\n", peakMegabytes());
    return 0;
}
