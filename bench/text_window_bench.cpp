// The window with a large text: each of the text operations (Insert CR, Replace Data with Data
// List, the special routines, blank trimming, the HTML tools, Read Me) from its run button to the
// editor holding the result, against loading the same text from a .txt file: the load just before
// each run, and the first load of the process.
// Usage: bench_text_window [ROWS [RUNS]]   (1,000,000 rows of 80 columns, 3 runs of each by
// default, medians reported; offscreen)
#include <QCheckBox>
#include <QComboBox>
#include "ui/DataField.h"
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "WindowBench.h"

namespace {

using namespace tabulex;
using namespace tabulex::bench;


}  // namespace

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    ui::MainWindow window;
    showWindow(window);
    auto button = [&](const char* name) { return window.findChild<QToolButton*>(QString::fromLatin1(name)); };

    const std::string path = temporaryTextPath("tabulex-text-bench");
    writeText(path, sampleText(rows));
    // Each run loads the text from the file, timed, and runs the operation over it at once, so
    // that the two times of a ratio are taken under the same load of the machine.
    std::vector<double> loads;
    auto loadText = [&] {
        loads.push_back(timeLoadAfresh(window.editorSurface(), path));
        return loads.back();
    };

    struct Operation {
        const char* name;
        const char* mode;  // mode button
        std::function<void()> setUp;
        const char* run;   // run button
    };
    auto radio = [&](const char* name) { window.findChild<QRadioButton*>(QString::fromLatin1(name))->setChecked(true); };
    QStringList entries;
    for (int i = 0; i < 10000; ++i)
        entries << QStringLiteral("R%1").arg(i);
    const std::vector<Operation> operations = {
        {"Insert CR at column 41", "SpeedButton43", [&] { window.editorSurface().setCaret({0, 40}); }, "SpeedButton19"},
        {"Replace Data with Data List (10,000 entries)", "SpeedButton83",
         [&] {
             window.findChild<QComboBox*>(QStringLiteral("PieComboBox12"))->setEditText(QStringLiteral("a"));
             window.findChild<ui::DataField*>(QStringLiteral("Memo8"))->setPlainText(entries.join(QLatin1Char('\n')));
         },
         "SpeedButton82"},
        {"All capital letters.", "SpeedButton23", {}, "SpeedButton38"},
        {"All small letters.", "SpeedButton23", {}, "SpeedButton45"},
        {"Capitalize first letter of each: word", "SpeedButton23", [&] { radio("RadioButton16"); }, "SpeedButton36"},
        {"Capitalize first letter of each: sentence.", "SpeedButton23", [&] { radio("RadioButton17"); },
         "SpeedButton36"},
        {"Delete all letters.", "SpeedButton23", {}, "SpeedButton50"},
        {"Delete all numerics.", "SpeedButton23", {}, "SpeedButton51"},
        {"Delete all special characters.", "SpeedButton23", {}, "SpeedButton52"},
        {"Total characters and blanks.", "SpeedButton23", {}, "SpeedButton53"},
        {"Delete HTML tags.", "SpeedButton23", {}, "SpeedButton54"},
        {"Truncate multiple blanks.", "SpeedButton23", {}, "SpeedButton98"},
        {"Take out leading blanks.", "SpeedButton17", {}, "SpeedButton18"},
        {"Take out trailing blanks.", "SpeedButton17", {}, "SpeedButton44"},
        {"Html Realign", "SpeedButton1", {}, "SpeedButton8"},
        {"Read Me", "SpeedButton56",
         [&] { window.findChild<QCheckBox*>(QStringLiteral("CheckBox15"))->setChecked(false); }, "SpeedButton49"},
    };

    // The first load of the process, into a heap that has not held the text yet, as when the
    // program has just started; the loads before each run reuse the memory the text left.
    const double firstLoad = loadText();
    std::printf("lines: %lld x 80 columns, %d runs of each operation, medians\n", rows, runs);
    std::printf("first load of the .txt file into the editor: %.3f s\n", firstLoad);
    std::printf("%-46s %8s %8s %8s %8s\n", "operation, run button to result", "seconds", "load", "x load",
                "x first");
    double worst = 0;
    for (const Operation& op : operations) {
        std::vector<double> times;
        std::vector<double> ratios;
        std::vector<double> opLoads;
        for (int i = 0; i < runs; ++i) {
            // Every run starts from the same text, loaded from the file.
            opLoads.push_back(loadText());
            QToolButton* mode = button(op.mode);
            if (!mode->isChecked())
                mode->click();
            if (op.setUp)
                op.setUp();
            QCoreApplication::processEvents();
            times.push_back(timeClick(button(op.run)));
            ratios.push_back(times.back() / opLoads.back());
        }
        const double ratio = median(ratios);
        worst = std::max(worst, ratio);
        std::printf("%-46s %8.3f %8.3f %8.2f %8.2f\n", op.name, median(times), median(opLoads), ratio,
                    median(times) / firstLoad);
        std::fflush(stdout);
    }
    std::filesystem::remove(path);
    std::printf("load of the .txt file into the editor, median of all runs: %.3f s\n", median(loads));
    std::printf("worst ratio operation / load before it: %.2f (target <= 2.0)\n", worst);
    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    return 0;
}
