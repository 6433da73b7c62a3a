// The window's searches on a large text: Replace All of Find / Replace in the editor and of
// Replace Special in the spreadsheet surface, each from its button to the surface holding the
// result, against loading the same text.
// Run it under QT_QPA_PLATFORM=offscreen:  bench_search_window [ROWS]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "core/FileIO.h"
#include "core/LargePages.h"
#include "files/DocumentFile.h"
#include "ui/FindReplaceDialog.h"
#include "ui/MainWindow.h"
#include "ui/ReplaceSpecialDialog.h"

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
    ui::FindReplaceDialog findReplace(window);
    ui::ReplaceSpecialDialog replaceSpecial(window);
    window.show();
    QCoreApplication::processEvents();

    // Lines of 80 characters with a comma and a semicolon every few characters.
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        Line l(kColumns, U' ');
        for (int c = 0; c < kColumns; ++c)
            l[static_cast<std::size_t>(c)] =
                c % 9 == 4 ? U',' : c % 13 == 7 ? U';' : static_cast<Char>(U'A' + (i + c) % 26);
        lines.push_back(std::move(l));
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tabulex-search-bench-" + std::to_string(getpid()) + ".txt"))
                                 .string();
    writeTextFile(path, lines, LineBreaks(), TextFormat{});
    Lines().swap(lines);

    auto start = std::chrono::steady_clock::now();
    window.editorSurface().setLines(files::readDocument(path, files::FileMode::PlainText).lines);
    QCoreApplication::processEvents();
    const double load = seconds(start);

    // Find / Replace, Replace All from the top: "," by ";", case kept.
    findReplace.findField()->setText(QStringLiteral(","));
    findReplace.replaceEnabled()->click();
    findReplace.replaceField()->setText(QStringLiteral(";"));
    findReplace.matchCase()->setChecked(true);
    window.editorSurface().setCaret({0, 0});
    start = std::chrono::steady_clock::now();
    findReplace.bitBtn3Click();
    QCoreApplication::processEvents();
    const double replaceAll = seconds(start);
    if (window.editorSurface().line(0).find(U',') != Line::npos ||
        window.editorSurface().lineCount() != static_cast<std::size_t>(rows)) {
        std::fprintf(stderr, "the editor does not hold the result\n");
        return 1;
    }

    // The same with letters, case ignored: every line is read as characters.
    findReplace.findField()->setText(QStringLiteral("q"));
    findReplace.replaceField()->setText(QStringLiteral("x"));
    findReplace.matchCase()->setChecked(false);
    window.editorSurface().setCaret({0, 0});
    start = std::chrono::steady_clock::now();
    findReplace.bitBtn3Click();
    QCoreApplication::processEvents();
    const double replaceLetters = seconds(start);
    if (window.editorSurface().line(0).find(U'Q') != Line::npos) {
        std::fprintf(stderr, "the editor does not hold the result\n");
        return 1;
    }

    // Replace Special, Replace All in the spreadsheet surface: ";" by a TAB.
    start = std::chrono::steady_clock::now();
    window.spreadsheetSurface().setLines(files::readDocument(path, files::FileMode::PlainText).lines);
    QCoreApplication::processEvents();
    const double loadSheet = seconds(start);
    std::filesystem::remove(path);
    replaceSpecial.textField()->setText(QStringLiteral(";"));
    replaceSpecial.tokenList()->setCurrentText(QStringLiteral("{TAB}"));
    start = std::chrono::steady_clock::now();
    replaceSpecial.button3Click();
    QCoreApplication::processEvents();
    const double special = seconds(start);
    if (window.spreadsheetSurface().line(0).find(U';') != Line::npos) {
        std::fprintf(stderr, "the spreadsheet surface does not hold the result\n");
        return 1;
    }

    std::printf("lines: %lld x %d columns\n", rows, kColumns);
    std::printf("load of a .txt file into the editor:       %.3f s\n", load);
    std::printf("Find / Replace, Replace All , -> ;:        %.3f s, ratio to the load %.2f (target <= 2)\n",
                replaceAll, replaceAll / load);
    std::printf("Find / Replace, Replace All q -> x, any case: %.3f s, ratio to the load %.2f (target <= 2)\n",
                replaceLetters, replaceLetters / load);
    std::printf("load of the same file into the surface:    %.3f s\n", loadSheet);
    std::printf("Replace Special, Replace All ; -> {TAB}:   %.3f s, ratio to the load %.2f (target <= 2)\n", special,
                special / loadSheet);
    std::printf("peak memory:                               %.0f MB\n", peakMegabytes());
    return 0;
}
