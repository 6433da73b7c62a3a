// The window with a large text: loading 1,000,000 lines of 80 columns into the editor, and
// operations over it from their run buttons to the editor holding the result: Delete/Retain
// Column, Insert a Column, Insert Spread Sheet Delimiter (with the moves of the text into the
// spreadsheet surface and back), Copy/Move a Column, Replace in Column and the column total.
// The load is timed twice: from a .txt file as opening a document does it (read, decode, show),
// and from lines already in memory (the editor's own part of it).
// Run it under QT_QPA_PLATFORM=offscreen.
#include <QComboBox>
#include "ui/DataField.h"
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "WindowBench.h"
#include "ui/NumberEdit.h"

using namespace tabulex::bench;

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    constexpr int kColumns = 80;

    using namespace tabulex;
    ui::MainWindow window;
    showWindow(window);

    // Lines of varying content, each 80 characters, with an amount in columns 62 to 73.
    constexpr int kAmountColumn = 62;
    constexpr int kAmountWidth = 12;
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        Line l(kColumns, U' ');
        for (int c = 0; c < kColumns; ++c)
            l[static_cast<std::size_t>(c)] = static_cast<Char>(U'A' + (i + c) % 26);
        char amount[32];
        std::snprintf(amount, sizeof amount, "%*.2f", kAmountWidth, static_cast<double>(i % 100000) / 100.0);
        for (int c = 0; c < kAmountWidth; ++c)
            l[static_cast<std::size_t>(kAmountColumn - 1 + c)] = static_cast<Char>(amount[c]);
        lines.push_back(std::move(l));
    }

    const std::string path = temporaryTextPath("tabulex-bench");
    writeText(path, lines);

    // Each figure is the median of several runs: page faults on a shared machine make single
    // runs vary by a factor of two.
    constexpr int kRuns = 5;
    std::vector<double> setLinesTimes, loadTimes;
    for (int run = 0; run < kRuns; ++run) {
        Lines copy = lines;
        setLinesTimes.push_back(timeInWindow([&] { window.editorSurface().setLines(std::move(copy)); }));
        window.editorSurface().setLines({});

        loadTimes.push_back(timeLoad(window.editorSurface(), path));
        if (run + 1 < kRuns)
            window.editorSurface().setLines({});
    }
    Lines().swap(lines);
    const double setLines = median(setLinesTimes);
    const double load = median(loadTimes);
    std::filesystem::remove(path);
    if (window.editorSurface().lineCount() != static_cast<std::size_t>(rows)) {
        std::fprintf(stderr, "the editor does not hold the text\n");
        return 1;
    }

    auto button = [&](const char* name) { return window.findChild<QToolButton*>(QString::fromLatin1(name)); };
    auto field = [&](const char* name) { return window.findChild<ui::NumberEdit*>(QString::fromLatin1(name)); };
    const std::string original(window.editorSurface().utf8View());
    auto restore = [&] {
        window.editorSurface().setUtf8(original);
        QCoreApplication::processEvents();
    };
    bool failed = false;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "the editor does not hold the result of %s\n", what);
            failed = true;
        }
    };
    ui::ScintillaSurface& editor = window.editorSurface();
    ui::ScintillaSurface& sheet = window.spreadsheetSurface();
    const auto n = static_cast<std::size_t>(rows);

    std::vector<double> operationTimes;
    for (int run = 0; run < kRuns; ++run) {
        if (run > 0)
            restore();
        button("SpeedButton2")->click();
        field("umNumberEdit3")->setValue(11);
        field("umNumberEdit4")->setValue(31);
        operationTimes.push_back(timeClick(button("SpeedButton12")));
        expect(editor.lineCount() == n && editor.line(0).size() == kColumns - 20, "Delete/Retain Column");
    }
    const double operation = median(operationTimes);

    // Insert a Column with a block of a million data lines of 8 characters, then of a thousand.
    auto timeInsertColumn = [&](long long dataLines) {
        restore();
        button("SpeedButton74")->click();
        auto* memo = window.findChild<ui::DataField*>(QStringLiteral("Memo6"));
        QString block;
        block.reserve(static_cast<qsizetype>(dataLines) * 9);
        for (long long i = 0; i < dataLines; ++i)
            block += QStringLiteral("%1|\n").arg(i % 10000000, 7, 10, QLatin1Char('0'));
        memo->setPlainText(block);
        QCoreApplication::processEvents();  // the field lays its text out, as once it is shown
        field("umNumberEdit24")->setValue(11);
        const double time = timeClick(button("SpeedButton73"));
        expect(editor.lineCount() == std::max(n, static_cast<std::size_t>(dataLines)) &&
                   editor.line(0).size() == kColumns + 8,
               "Insert a Column");
        memo->clear();
        return time;
    };
    const double insertColumn = timeInsertColumn(rows);
    const double insertColumnSmall = timeInsertColumn(1000);

    restore();
    const double intoSheet = timeClick(button("SpeedButton79"));
    field("umNumberEdit28")->setValue(21);
    const double delimiter = timeClick(button("SpeedButton78"));
    expect(sheet.lineCount() == n && sheet.line(n - 1).size() == kColumns + 1, "Insert Spread Sheet Delimiter");
    const double backFromSheet = timeClick(button("SpeedButton79"));
    expect(editor.lineCount() == n && editor.line(0).size() == kColumns + 1, "the copy back");

    restore();
    button("SpeedButton75")->click();
    field("umNumberEdit25")->setValue(3);
    field("umNumberEdit26")->setValue(6);
    field("umNumberEdit27")->setValue(1);
    const double copyColumn = timeClick(button("SpeedButton76"));
    expect(editor.lineCount() == n && editor.line(0).size() == kColumns + 3, "Copy/Move a Column");

    restore();
    button("SpeedButton61")->click();
    window.findChild<QComboBox*>(QStringLiteral("PieComboBox6"))->setEditText(QStringLiteral("D"));
    window.findChild<QComboBox*>(QStringLiteral("PieComboBox7"))->setEditText(QStringLiteral("xx"));
    field("umNumberEdit18")->setValue(3);
    field("umNumberEdit19")->setValue(6);
    const double replace = timeClick(button("SpeedButton60"));
    expect(editor.lineCount() == n && editor.line(0) .substr(0, 7) == U"ABCxxEF", "Replace in Column");

    restore();
    button("SpeedButton63")->click();
    field("umNumberEdit21")->setValue(kAmountColumn);
    field("umNumberEdit22")->setValue(kAmountColumn + kAmountWidth);
    const double total = timeClick(button("SpeedButton62"));
    const QString shown = window.findChild<QComboBox*>(QStringLiteral("PieComboBox14"))->currentText();
    expect(!shown.isEmpty(), "the column total");

    // Undo and Redo of Delete/Retain Column through the history: the shown text is packed for
    // the way back and the step's text unpacked and shown.
    std::vector<double> undoTimes, redoTimes;
    restore();
    button("SpeedButton2")->click();
    field("umNumberEdit3")->setValue(11);
    field("umNumberEdit4")->setValue(31);
    button("SpeedButton12")->click();
    QCoreApplication::processEvents();
    for (int run = 0; run < kRuns; ++run) {
        undoTimes.push_back(timeClick(button("SpeedButton4")));
        expect(editor.utf8View() == original, "Undo");
        redoTimes.push_back(timeClick(button("RedoButton")));
        expect(editor.lineCount() == n && editor.line(0).size() == kColumns - 20, "Redo");
    }
    const double undo = median(undoTimes);
    const double redo = median(redoTimes);

    if (failed)
        return 1;
    std::printf("lines: %lld x %d columns\n", rows, kColumns);
    std::printf("load of a .txt file into the editor:    %.3f s\n", load);
    std::printf("  of which lines in memory into editor: %.3f s\n", setLines);
    std::printf("Delete/Retain Column, button to result: %.3f s\n", operation);
    std::printf("ratio operation / file load:            %.2f (target <= 2.5)\n", operation / load);
    std::printf("ratio operation / lines into editor:    %.2f\n", operation / setLines);
    struct Figure {
        const char* what;
        double time;
    };
    const Figure figures[] = {
        {"Insert a Column (1,000,000 data lines)", insertColumn},
        {"Insert a Column (1,000 data lines)", insertColumnSmall},
        {"spreadsheet mode: text into Memo7", intoSheet},
        {"Insert Spread Sheet Delimiter", delimiter},
        {"spreadsheet mode left: text back", backFromSheet},
        {"Copy/Move a Column", copyColumn},
        {"Replace in Column", replace},
        {"Total a Specified Column", total},
        {"Undo (history step unpacked)", undo},
        {"Redo (history step unpacked)", redo},
    };
    for (const Figure& f : figures)
        std::printf("%-40s %.3f s, ratio to file load %.2f (target <= 2)\n", f.what, f.time, f.time / load);
    std::printf("total shown: %s\n", shown.toUtf8().constData());
    std::printf("peak memory:                        %.0f MB\n", peakMegabytes());
    return 0;
}
