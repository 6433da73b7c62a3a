// The window with a large text: Align Data into Columns, the incrementing labels, the two
// concatenations, Add Row and Delete Row over 1,000,000 lines of 80 columns, each from its run
// button to the editor holding the result, against the load of the same text from a .txt file.
// Run it under QT_QPA_PLATFORM=offscreen.
#include <QCheckBox>
#include "ui/DataField.h"
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "WindowBench.h"
#include "ui/NumberEdit.h"

namespace {

using namespace tabulex;
using namespace tabulex::bench;

// Words of 1 to 9 letters separated by single blanks, 80 columns a line.
Lines makeLines(long long rows, int columns)
{
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        Line l;
        l.reserve(static_cast<std::size_t>(columns));
        long long word = i;
        // The line ends at exactly `columns` characters: the letter loop stops in mid-word at the
        // limit, and the blank goes in only while there is room for it.
        while (static_cast<int>(l.size()) < columns) {
            // The row number seeds the words, so the text is the same on each run. Row 0 starts
            // with word = 0, one letter, "a"; then word = 3 gives four letters, "defg"; then 24
            // gives seven from "y", wrapping past "z": "yzabcde".
            const int length = static_cast<int>(word % 9) + 1;
            for (int c = 0; c < length && static_cast<int>(l.size()) < columns; ++c)
                l += static_cast<Char>(U'a' + (word + c) % 26);
            if (static_cast<int>(l.size()) < columns)
                l += U' ';
            word = word * 7 + 3;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// One row of the table in main, which clicks the mode button, runs setUp to fill the mode's
// fields, and then times the run button alone.
struct Operation {
    const char* name;
    const char* modeButton;
    std::function<void(ui::MainWindow&)> setUp;
    const char* runButton;
};

// The name must be that of a NumberEdit in the window, since the pointer found is used directly.
void setNumber(ui::MainWindow& w, const char* name, long long value)
{
    w.findChild<ui::NumberEdit*>(QString::fromLatin1(name))->setValue(value);
}

void check(ui::MainWindow& w, const char* name, bool on)
{
    w.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the QApplication is constructed, so the environment has to be
    // set before that.
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    constexpr int kColumns = 80;

    ui::MainWindow window;
    showWindow(window);

    // Kept in memory for the whole run, because each operation starts again from these lines; the
    // file serves only the timed load and is removed after it.
    const Lines lines = makeLines(rows, kColumns);
    const std::string path = temporaryTextPath("tabulex-layout-bench");
    writeText(path, lines);
    // The divisor of each ratio below: with a load of 2 s, an operation of 3 s gives 1.50.
    const double load = timeLoad(window.editorSurface(), path);
    std::filesystem::remove(path);

    const Operation operations[] = {
        {"Align Data into Columns", "SpeedButton96", [](ui::MainWindow& w) { check(w, "CheckBox13", false); },
         "SpeedButton97"},
        {"Insert Incrementing Numbers", "SpeedButton47", [](ui::MainWindow& w) { check(w, "CheckBox5", true); },
         "SpeedButton46"},
        {"Insert Incrementing Letters", "SpeedButton89", [](ui::MainWindow& w) { check(w, "CheckBox11", true); },
         "SpeedButton88"},
        {"Vertical Concatenation", "SpeedButton31",
         [rows](ui::MainWindow& w) { setNumber(w, "umNumberEdit10", rows / 2 + 1); }, "SpeedButton32"},
        {"Horizontal Concatenation", "SpeedButton15",
         [](ui::MainWindow& w) {
             setNumber(w, "umNumberEdit6", 3);
             setNumber(w, "umNumberEdit12", 1);
         },
         "SpeedButton42"},
        {"Add Row", "SpeedButton11",
         [](ui::MainWindow& w) {
             w.findChild<ui::DataField*>(QStringLiteral("Memo5"))->setPlainText(QStringLiteral("X"));
             setNumber(w, "umNumberEdit5", 2);
         },
         "SpeedButton13"},
        {"Delete Row", "SpeedButton3", [](ui::MainWindow&) {}, "SpeedButton14"},
    };

    std::printf("lines: %lld x %d columns\n", rows, kColumns);
    std::printf("load of a .txt file into the editor: %.3f s\n", load);
    double worst = 0;
    for (const Operation& op : operations) {
        // Restores the full text, as the operation before has changed it. The events are handled
        // here so that the reload does not count in the next timing.
        window.editorSurface().setLines(lines);
        QCoreApplication::processEvents();
        window.findChild<QToolButton*>(QString::fromLatin1(op.modeButton))->click();
        op.setUp(window);
        const double t = timeClick(window.findChild<QToolButton*>(QString::fromLatin1(op.runButton)));
        worst = std::max(worst, t / load);
        std::printf("%-28s button to result %.3f s, ratio to load %.2f (target <= 2); %zu lines after\n", op.name,
                    t, t / load, window.editorSurface().lineCount());
        // Clicks the mode button a second time, outside the timing, before the next operation
        // selects its own.
        window.findChild<QToolButton*>(QString::fromLatin1(op.modeButton))->click();
    }
    std::printf("worst ratio: %.2f\n", worst);
    // The high-water mark of the whole process, `lines` included, not the figure of one operation.
    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    // The target of 2 is only printed: a higher ratio does not change the exit status.
    return 0;
}
