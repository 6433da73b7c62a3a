// The window's searches on a large text: Replace All of Find / Replace in the editor and of
// Replace Special in the spreadsheet surface, each from its button to the surface holding the
// result, against loading the same text.
// Run it under QT_QPA_PLATFORM=offscreen:  bench_search_window [ROWS]
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "WindowBench.h"
#include "ui/FindReplaceDialog.h"
#include "ui/TokenReplaceDialog.h"

using namespace tabulex::bench;

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    constexpr int kColumns = 80;

    using namespace tabulex;
    ui::MainWindow window;
    ui::FindReplaceDialog findReplace(window);
    ui::ReplaceSpecialDialog replaceSpecial(window);
    showWindow(window);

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
    const std::string path = temporaryTextPath("tabulex-search-bench");
    writeText(path, lines);
    Lines().swap(lines);

    const double load = timeLoad(window.editorSurface(), path);

    // Find / Replace, Replace All from the top: "," by ";", case kept.
    findReplace.findField()->setText(QStringLiteral(","));
    findReplace.replaceEnabled()->click();
    findReplace.replaceField()->setText(QStringLiteral(";"));
    findReplace.matchCase()->setChecked(true);
    window.editorSurface().setCaret({0, 0});
    const double replaceAll = timeInWindow([&] { findReplace.replaceAllClick(); });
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
    const double replaceLetters = timeInWindow([&] { findReplace.replaceAllClick(); });
    if (window.editorSurface().line(0).find(U'Q') != Line::npos) {
        std::fprintf(stderr, "the editor does not hold the result\n");
        return 1;
    }

    // Replace Special, Replace All in the spreadsheet surface: ";" by a TAB.
    const double loadSheet = timeLoad(window.spreadsheetSurface(), path);
    std::filesystem::remove(path);
    replaceSpecial.textField()->setText(QStringLiteral(";"));
    replaceSpecial.tokenList()->setCurrentText(QStringLiteral("{TAB}"));
    const double special = timeInWindow([&] { replaceSpecial.replaceAllClick(); });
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
