// The window with a large text: Align Data into Columns, the incrementing labels, the two
// concatenations, Add Row and Delete Row over 1,000,000 lines of 80 columns, each from its run
// button to the editor holding the result, against the load of the same text from a .txt file.
// Run it under QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

#include "core/FileIO.h"
#include "core/LargePages.h"
#include "files/DocumentFile.h"
#include "ui/MainWindow.h"
#include "ui/NumberEdit.h"

namespace {

using namespace tabulex;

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

// Words of 1 to 9 letters separated by single blanks, 80 columns a line.
Lines makeLines(long long rows, int columns)
{
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i) {
        Line l;
        l.reserve(static_cast<std::size_t>(columns));
        long long word = i;
        while (static_cast<int>(l.size()) < columns) {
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

struct Operation {
    const char* name;
    const char* modeButton;
    std::function<void(ui::MainWindow&)> setUp;
    const char* runButton;
};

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
    tabulex::useLargePages(argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long long rows = 1'000'000;
    if (argc > 1)
        rows = std::atoll(argv[1]);
    constexpr int kColumns = 80;

    ui::MainWindow window;
    window.host().setResponder([](ui::BoxKind, const QString& text, Buttons) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return Answer::Yes;
    });
    window.show();
    QCoreApplication::processEvents();

    const Lines lines = makeLines(rows, kColumns);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tabulex-layout-bench-" + std::to_string(getpid()) + ".txt"))
                                 .string();
    writeTextFile(path, lines, LineBreaks(), TextFormat{});
    auto start = std::chrono::steady_clock::now();
    window.editorSurface().setLines(files::readDocument(path, files::FileMode::PlainText).lines);
    QCoreApplication::processEvents();
    const double load = seconds(start);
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
             w.findChild<QPlainTextEdit*>(QStringLiteral("Memo5"))->setPlainText(QStringLiteral("X"));
             setNumber(w, "umNumberEdit5", 2);
         },
         "SpeedButton13"},
        {"Delete Row", "SpeedButton3", [](ui::MainWindow&) {}, "SpeedButton14"},
    };

    std::printf("lines: %lld x %d columns\n", rows, kColumns);
    std::printf("load of a .txt file into the editor: %.3f s\n", load);
    double worst = 0;
    for (const Operation& op : operations) {
        window.editorSurface().setLines(lines);
        QCoreApplication::processEvents();
        window.findChild<QToolButton*>(QString::fromLatin1(op.modeButton))->click();
        op.setUp(window);
        start = std::chrono::steady_clock::now();
        window.findChild<QToolButton*>(QString::fromLatin1(op.runButton))->click();
        QCoreApplication::processEvents();
        const double t = seconds(start);
        worst = std::max(worst, t / load);
        std::printf("%-28s button to result %.3f s, ratio to load %.2f (target <= 2); %zu lines after\n", op.name,
                    t, t / load, window.editorSurface().lineCount());
        window.findChild<QToolButton*>(QString::fromLatin1(op.modeButton))->click();
    }
    std::printf("worst ratio: %.2f\n", worst);
    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    return 0;
}
