// The window with a large text and the line operations: each one from its run button, on
// 1,000,000 lines of 80 columns (1,000 distinct lines, repeated), against the time it takes to
// load the same text from a .txt file into the editor. The text is loaded afresh before each
// operation (not timed).
// Run it under QT_QPA_PLATFORM=offscreen:  build/bin/bench_window_lines [ROWS]
#include <QCheckBox>
#include <QComboBox>
#include "ui/DataField.h"
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "WindowBench.h"
#include "ui/ModeTable.h"
#include "ui/NumberEdit.h"

namespace {

using namespace tabulex;
using namespace tabulex::bench;

// Drives one live main window through a table of line operations, the way a user would by hand.
// The main function writes a scratch text, then for each entry loads it, opens the entry's mode,
// fills the panel and clicks the run button. Loading resets the text only: the window is never
// rebuilt, so the open mode and the fields carry over from one entry to the next, and an entry has
// to set the fields it depends on. Timings are only printed, so a ratio above the target does not
// change the exit status.
struct Run {
    const char* label;
    int mode;
    std::function<void(ui::MainWindow&)> fill;  // the panel's fields
    const char* button;
};


}  // namespace

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);

    ui::MainWindow window;
    showWindow(window);

    // 1,000 distinct lines of 80 printable characters, repeated.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.;:-";
    // The fixed seed and the plain modulo give the same pool on every run and platform, which
    // keeps figures comparable; a standard distribution could differ between libraries.
    std::mt19937 random(1);
    Lines pool;
    for (int i = 0; i < 1000; ++i) {
        Line l;
        for (int c = 0; c < 80; ++c)
            l += static_cast<Char>(alphabet[random() % alphabet.size()]);
        pool.push_back(std::move(l));
    }
    const std::string path = temporaryTextPath("tabulex-lines-bench");
    writeText(path, repeated(pool, rows));
    // Three characters cut from the first pool line, so the operations that search for data have
    // at least that line to match.
    const QString word = QString::fromStdU32String(pool[0].substr(10, 3));

    // Serves both kinds of text field: a name that is no combo box, such as Memo2, falls through
    // to the DataField lookup.
    const auto text = [&](const char* name, const QString& value) {
        if (auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name)))
            box->setEditText(value);
        else
            find<ui::DataField>(window, name)->setPlainText(value);
    };
    const auto checkRadio = [&](const char* name) { find<QRadioButton>(window, name)->setChecked(true); };
    const auto number = [&](const char* name, long long v) { find<ui::NumberEdit>(window, name)->setValue(v); };

    // The fill functions hold references to the helpers, word and rows above, so the table must
    // not outlive them. The shuffle's number follows the row count: 1,000,000 rows give 500,001.
    const Run runs[] = {
        {"Delete Lines Per Data", 41, [&](ui::MainWindow&) { checkRadio("RadioButton9"); text("Memo2", word); }, "SpeedButton40"},
        {"Retain Lines Per Data", 41, [&](ui::MainWindow&) { checkRadio("RadioButton8"); text("Memo2", word); }, "SpeedButton40"},
        {"Insert Lines Per Data", 27, [&](ui::MainWindow&) { text("Memo4", "X"); text("Memo3", word); }, "SpeedButton24"},
        {"Insert Data Per Data", 67, [&](ui::MainWindow&) { text("PieComboBox8", " "); text("PieComboBox9", ","); checkRadio("RadioButton14"); }, "SpeedButton37"},
        {"Replace Line per Data", 95, [&](ui::MainWindow&) { text("PieComboBox10", word); text("PieComboBox11", "X"); }, "SpeedButton94"},
        {"Delete Line Data", 65, [&](ui::MainWindow&) { checkRadio("RadioButton10"); text("PieComboBox13", ","); }, "SpeedButton64"},
        {"Retain Line Data", 65, [&](ui::MainWindow&) { checkRadio("RadioButton11"); checkRadio("RadioButton13"); text("PieComboBox13", ","); }, "SpeedButton64"},
        {"Delete/Strip Out Data", 108, [&](ui::MainWindow&) { text("PieComboBox1", ","); text("PieComboBox2", ";"); }, "SpeedButton20"},
        {"Append Data", 57, [&](ui::MainWindow&) { text("PieComboBox3", "XYZ"); }, "SpeedButton55"},
        {"Sort Ascending", 28, [&](ui::MainWindow&) { number("umNumberEdit20", 1); }, "SpeedButton39"},
        {"Sort Descending", 28, [&](ui::MainWindow&) { number("umNumberEdit20", 1); }, "SpeedButton66"},
        {"Reverse order", 28, [&](ui::MainWindow&) { number("umNumberEdit20", 1); }, "SpeedButton72"},
        {"Shuffle Data", 100, [&](ui::MainWindow&) { number("umNumberEdit29", rows / 2 + 1); }, "SpeedButton99"},
        {"Replicate Data (2 copies)", 107, [&](ui::MainWindow&) { number("umNumberEdit33", 2); }, "SpeedButton106"},
        {"Mark duplicate lines", 103, [&](ui::MainWindow&) {}, "SpeedButton101"},
        {"Remove markers", 103, [&](ui::MainWindow&) {}, "SpeedButton102"},
        {"Remove Blank Lines", 34, [&](ui::MainWindow&) {}, "SpeedButton33"},
    };

    std::printf("lines: %lld x 80 columns (1,000 distinct)\n", rows);
    double worst = 0;
    for (const Run& r : runs) {
        const double loaded = timeLoadAfresh(window.editorSurface(), path);
        // The result is dereferenced at once, so a new entry needs a mode number that the mode
        // table holds.
        const ui::ModeInfo* mode = ui::modeByNumber(r.mode);
        auto* modeButton = find<QToolButton>(window, mode->button);
        // Neighbouring entries can share a mode, as the three with mode 28 do; its button is then
        // already checked and is not clicked again.
        if (!modeButton->isChecked())
            modeButton->click();
        r.fill(window);
        // Only this click counts as the operation; opening the mode and filling the fields stay
        // outside the figure.
        const double took = timeClick(find<QToolButton>(window, r.button));
        // Compared with this entry's own load: 0.9 s after a load of 0.6 s gives 1.50.
        worst = std::max(worst, took / loaded);
        std::printf("%-26s %.3f s, load %.3f s, ratio %.2f (target <= 2.0), %zu lines after\n", r.label, took,
                    loaded, took / loaded, window.editorSurface().lineCount());
        std::fflush(stdout);
    }
    // Every entry loads from this file, so it can go only after the loop.
    std::filesystem::remove(path);
    std::printf("worst ratio: %.2f; peak memory: %.0f MB\n", worst, peakMegabytes());
    return 0;
}
