// How long the window stops answering: every mode of the window run from its run button over a
// 1,000,000-line text while a 10 ms timer measures how late the event loop answers, with Undo,
// Redo, Open, Save and the paste of a large block into a data field. Per row: the run time, its
// ratio to loading the same text into the editor just before, and the longest time between two
// answers of the event loop (10 ms where it never stalls). The sort case of its own: lines
// "NNNNNNN kKKK ..." sorted from column 9 (1,000 distinct keys, every line distinct). The typing
// rows type one key at a time (every tenth a Backspace) with the caret at the top or at the end of the text, each key
// timed from its press to the window painted (target: at most 16 ms a key); one Replace of
// Find / Replace near the end of the text. The stop row presses Stop Processing 1 ms into a
// Delete/Retain Column run, while it reads its text, and times the run's end from the press.
// After each row, the memory the window holds against the size of the file, and its peak
// during the row.
// Usage: bench_window_stalls [ROWS [FILTER [DISTINCT]]]   (offscreen; FILTER runs only rows
// whose label holds it, or one of its parts between "|"; the text repeats DISTINCT random lines,
// 1,000 by default: a text of distinct lines shows what the packed Undo steps hold for a text
// that packs badly)
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "WindowBench.h"
#include "ui/FindReplaceDialog.h"
#include "ui/ModeTable.h"
#include "ui/NumberEdit.h"
#include "ui/Shell.h"

namespace {

using namespace tabulex;
using namespace tabulex::bench;
using Clock = std::chrono::steady_clock;

// The longest gap between two answers of the event loop while something runs: a 10 ms timer
// notes each time it fires; the start and the end of the measured action count as answers.
class StallProbe {
public:
    StallProbe()
    {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answered(); });
    }
    template <class Action>
    void measure(Action&& action)
    {
        worst_ = 0;
        last_ = Clock::now();
        timer_.start();
        const auto start = last_;
        action();
        QCoreApplication::processEvents();
        answered();
        timer_.stop();
        seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
    }
    double seconds() const { return seconds_; }
    double worstMs() const { return worst_ * 1000.0; }

private:
    void answered()
    {
        const auto now = Clock::now();
        worst_ = std::max(worst_, std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point last_;
    double worst_ = 0;
    double seconds_ = 0;
};



// "NNNNNNN kKKK " and then filler to 80 columns: every line distinct, 1,000 keys from column 9.
Lines sortCaseText(long long rows)
{
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    std::mt19937 random(7);
    for (long long i = 0; i < rows; ++i) {
        char head[32];
        std::snprintf(head, sizeof head, "%07lld k%03u ", i % 10000000, static_cast<unsigned>(random() % 1000));
        Line l = fromUtf8(head);
        while (l.size() < 80)
            l += static_cast<Char>(U'a' + (l.size() * 7 + static_cast<std::size_t>(i)) % 26);
        lines.push_back(std::move(l));
    }
    return lines;
}

// A data field's text, and a paste into it from the clipboard, whatever editor the field is.
void setFieldText(QWidget* field, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
    else if (auto* sci = qobject_cast<QsciScintilla*>(field))
        sci->setText(text);
}

void pasteIntoField(QWidget* field)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->paste();
    else if (auto* sci = qobject_cast<QsciScintilla*>(field))
        sci->paste();
}

// Whether a row's label holds one of the parts of FILTER between "|" (every row when it is empty).
bool matches(const std::string& filter, const std::string& label)
{
    if (filter.empty())
        return true;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = filter.find('|', from);
        const std::string part = filter.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!part.empty() && label.find(part) != std::string::npos)
            return true;
        if (bar == std::string::npos)
            return false;
        from = bar + 1;
    }
}

// Types one key at a time into the editor (letters, every tenth a Backspace), each key timed
// from its press to the window painted, and keeps the times in milliseconds.
void typeKeys(QWidget& editor, int keys, std::vector<double>& ms)
{
    ms.clear();
    editor.setFocus();
    for (int i = 0; i < keys; ++i) {
        const bool back = i % 10 == 9;
        const QString letter = back ? QString() : QString(QChar(u'a' + i % 26));
        const auto key = back ? Qt::Key_Backspace : static_cast<Qt::Key>(Qt::Key_A + i % 26);
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(&editor, &release);
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

struct Row {
    const char* label;
    const char* modeButton;  // null: no mode to select
    std::function<void()> setUp;
    std::function<void()> action;  // the measured action
};

}  // namespace

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    const std::string filter = argc > 2 ? argv[2] : "";

    // A program folder of its own, filled from the build's data files.
    QTemporaryDir home;
    const std::filesystem::path built = QCoreApplication::applicationDirPath().toStdString();
    for (const char* name : {"prefs.tbx", "rmdat.tbx", "fdat.tbx"})
        std::filesystem::copy_file(built / name, std::filesystem::path(home.path().toStdString()) / name);
    std::filesystem::copy(built / "system", std::filesystem::path(home.path().toStdString()) / "system",
                          std::filesystem::copy_options::recursive);
    qputenv("TABULEX_HOME", QFile::encodeName(home.path()));

    ui::MainWindow window;
    ui::Shell shell(window);
    if (!shell.start()) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    showWindow(window);
    ui::ScintillaSurface& editor = window.editorSurface();

    const std::string path = temporaryTextPath("tabulex-stall-bench");
    const std::string sortPath = temporaryTextPath("tabulex-stall-sort");
    const std::string savedPath = temporaryTextPath("tabulex-stall-saved");
    const long long distinct = argc > 3 ? std::atoll(argv[3]) : 1000;
    writeText(path, sampleText(rows, distinct));
    writeText(sortPath, sortCaseText(rows));
    const QString word = QString::fromStdU32String(sampleText(1)[0].substr(10, 3));

    auto button = [&](const char* name) { return find<QToolButton>(window, name); };
    auto click = [&](const char* name) { return [&, name] { button(name)->click(); }; };
    auto number = [&](const char* name, long long v) { find<ui::NumberEdit>(window, name)->setValue(v); };
    auto radio = [&](const char* name) { find<QRadioButton>(window, name)->setChecked(true); };
    auto check = [&](const char* name, bool on) { find<QCheckBox>(window, name)->setChecked(on); };
    auto text = [&](const char* name, const QString& value) {
        if (auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name)))
            box->setEditText(value);
        else
            setFieldText(find<QWidget>(window, name), value);
    };
    QString dataBlock;  // a million lines of 8 characters, for Insert a Column
    for (long long i = 0; i < rows; ++i)
        dataBlock += QStringLiteral("%1|\n").arg(i % 10000000, 7, 10, QLatin1Char('0'));
    QStringList entries;
    for (int i = 0; i < 10000; ++i)
        entries << QStringLiteral("R%1").arg(i);

    ui::Documents& documents = shell.documents();
    documents.fileDialog = [&](ui::FileDialogKind kind, const QStringList&, const QString&) {
        return std::optional<ui::FileChoice>(
            ui::FileChoice{QString::fromStdString(kind == ui::FileDialogKind::Open ? path : savedPath), 1});
    };

    // Typing: the keys of the last typing row, and a row that shows no mode.
    constexpr int kKeys = 60;
    std::vector<double> keyMs;
    auto typing = [&] { typeKeys(window.editor(), kKeys, keyMs); };
    auto noMode = [&] { window.resetAll(); };
    // Stop pressed 1 ms after the run button, while the run reads its text: the time from the
    // press to the run's end (the event loop answers the press only where the run lets it in).
    double stopMs = -1;
    auto stopWhileReading = [&] {
        const auto pressAt = Clock::now() + std::chrono::milliseconds(1);
        QTimer::singleShot(1, Qt::PreciseTimer, &window, [&] { button("SpeedButton77")->click(); });
        button("SpeedButton12")->click();
        stopMs = std::chrono::duration<double, std::milli>(Clock::now() - pressAt).count();
        QCoreApplication::processEvents();  // a press that came too late finds the run over
        if (window.session().stopRequest.raised())
            button("SpeedButton77")->click();  // withdrawn
    };

    const std::vector<Row> table = {
        {"Typing at the top, no mode", nullptr, [&] { noMode(); editor.setCaret({0, 0}); }, typing},
        {"Typing at the end, no mode", nullptr, [&] { noMode(); editor.moveCaretToEnd(); }, typing},
        {"Typing at the end, Delete/Retain Column", "SpeedButton2",
         [&] { number("umNumberEdit3", 11); number("umNumberEdit4", 31); editor.moveCaretToEnd(); }, typing},
        {"Find / Replace: Replace near the end", nullptr,
         [&] {
             noMode();
             ui::FindReplaceDialog& dialog = shell.findReplaceDialog();
             dialog.findField()->setText(word);
             if (!dialog.replaceEnabled()->isChecked())
                 dialog.replaceEnabled()->click();
             dialog.replaceField()->setText(QStringLiteral("X"));
             dialog.matchCase()->setChecked(true);
             editor.setCaret({static_cast<std::size_t>(std::max(0LL, rows - 1500)), 0});
             dialog.findClick();  // the occurrence to replace is selected
         },
         [&] { shell.findReplaceDialog().replaceClick(); }},
        {"Html Realign", "SpeedButton1", {}, click("SpeedButton8")},
        {"Delete/Retain Column", "SpeedButton2", [&] { number("umNumberEdit3", 11); number("umNumberEdit4", 31); },
         click("SpeedButton12")},
        {"Delete/Retain Column: Stop while it reads", "SpeedButton2",
         [&] { number("umNumberEdit3", 11); number("umNumberEdit4", 31); }, stopWhileReading},
        {"Delete Row", "SpeedButton3", {}, click("SpeedButton14")},
        {"Insert Into Column", "SpeedButton10", [&] { text("PieComboBox5", "XY"); number("umNumberEdit2", 5); },
         click("SpeedButton9")},
        {"Add Row", "SpeedButton11", [&] { text("Memo5", "X"); number("umNumberEdit5", 2); }, click("SpeedButton13")},
        {"Horizontal Concatenation", "SpeedButton15", [&] { number("umNumberEdit6", 3); number("umNumberEdit12", 1); },
         click("SpeedButton42")},
        {"Take out leading blanks", "SpeedButton17", {}, click("SpeedButton18")},
        {"Special Routines: All capital letters", "SpeedButton23", {}, click("SpeedButton38")},
        {"Special Routines: Delete HTML tags", "SpeedButton23", {}, click("SpeedButton54")},
        {"Insert Lines Per Data", "SpeedButton27", [&] { text("Memo4", "X"); text("Memo3", word); },
         click("SpeedButton24")},
        {"Sort Ascending", "SpeedButton28", [&] { number("umNumberEdit20", 1); }, click("SpeedButton39")},
        {"Sort Descending", "SpeedButton28", [&] { number("umNumberEdit20", 1); }, click("SpeedButton66")},
        {"Reverse order", "SpeedButton28", [&] { number("umNumberEdit20", 1); }, click("SpeedButton72")},
        {"Vertical Concatenation", "SpeedButton31", [&] { number("umNumberEdit10", rows / 2 + 1); },
         click("SpeedButton32")},
        {"Align Data into Columns", "SpeedButton96", [&] { check("CheckBox13", false); }, click("SpeedButton97")},
        {"Remove Blank Lines", "SpeedButton34", {}, click("SpeedButton33")},
        {"Delete Lines Per Data", "SpeedButton41", [&] { radio("RadioButton9"); text("Memo2", word); },
         click("SpeedButton40")},
        {"Insert CR at column 41", "SpeedButton43", [&] { editor.setCaret({0, 40}); }, click("SpeedButton19")},
        {"Insert Incrementing Numbers", "SpeedButton47", [&] { check("CheckBox5", true); }, click("SpeedButton46")},
        {"Read Me", "SpeedButton56", [&] { check("CheckBox15", false); }, click("SpeedButton49")},
        {"Append Data", "SpeedButton57", [&] { text("PieComboBox3", "XYZ"); }, click("SpeedButton55")},
        {"Replace in Column", "SpeedButton61",
         [&] { text("PieComboBox6", "D"); text("PieComboBox7", "xx"); number("umNumberEdit18", 3); number("umNumberEdit19", 6); },
         click("SpeedButton60")},
        {"Total a Specified Column", "SpeedButton63", [&] { number("umNumberEdit21", 1); number("umNumberEdit22", 8); },
         click("SpeedButton62")},
        {"Delete Line Data", "SpeedButton65", [&] { radio("RadioButton10"); text("PieComboBox13", ","); },
         click("SpeedButton64")},
        {"Insert Data Per Data", "SpeedButton67",
         [&] { text("PieComboBox8", " "); text("PieComboBox9", ","); radio("RadioButton14"); }, click("SpeedButton37")},
        {"Insert a Column: paste of the block", "SpeedButton74",
         [&] { QGuiApplication::clipboard()->setText(dataBlock); text("Memo6", {}); },
         [&] { pasteIntoField(find<QWidget>(window, "Memo6")); }},
        {"Insert a Column (1,000,000 data lines)", "SpeedButton74", [&] { number("umNumberEdit24", 11); },
         click("SpeedButton73")},
        {"Insert a Column: clearing the block", "SpeedButton74", {}, [&] { text("Memo6", {}); }},
        {"Copy/Move a Column", "SpeedButton75",
         [&] { number("umNumberEdit25", 3); number("umNumberEdit26", 6); number("umNumberEdit27", 1); },
         click("SpeedButton76")},
        {"Spread Sheet: text into the surface", nullptr, {}, click("SpeedButton79")},
        {"Insert Spread Sheet Delimiter", nullptr, [&] { number("umNumberEdit28", 21); }, click("SpeedButton78")},
        {"Spread Sheet: text back", nullptr, {}, click("SpeedButton79")},
        {"Replace Data with Data List", "SpeedButton83",
         [&] { text("PieComboBox12", "a"); text("Memo8", entries.join(QLatin1Char('\n'))); }, click("SpeedButton82")},
        {"Insert Incrementing Letters", "SpeedButton89", [&] { check("CheckBox11", true); }, click("SpeedButton88")},
        {"Replace Line per Data", "SpeedButton95", [&] { text("PieComboBox10", word); text("PieComboBox11", "X"); },
         click("SpeedButton94")},
        {"Shuffle Data", "SpeedButton100", [&] { number("umNumberEdit29", rows / 2 + 1); }, click("SpeedButton99")},
        {"Mark duplicate lines", "SpeedButton103", {}, click("SpeedButton101")},
        {"Replicate Data (2 copies)", "SpeedButton107", [&] { number("umNumberEdit33", 2); }, click("SpeedButton106")},
        {"Delete/Strip Out Data", "SpeedButton108", [&] { text("PieComboBox1", ","); text("PieComboBox2", ";"); },
         click("SpeedButton20")},
        {"Undo", nullptr, {}, click("SpeedButton4")},
        {"Redo", nullptr, {}, click("RedoButton")},
        {"Save", nullptr, {}, [&] { documents.saveClick(); }},
        {"Open", nullptr, [&] { window.session().textChanged = false; }, [&] { documents.openClick(); }},
        {"Sort from column 9, 1,000 keys", "SpeedButton28", [&] { number("umNumberEdit20", 9); },
         click("SpeedButton39")},
    };

    // The memory the window holds after a row, against the size of the file it loaded: the
    // process as it stood before any text was loaded is taken off ("MB held").
    const double fileMegabytes = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    const double baseMegabytes = residentMegabytes();
    std::printf("lines: %lld x 80 columns (%.0f MB); stall = longest time between two answers of the event loop;\n"
                "held = memory after the row less the window's before any text (%.0f MB), x file = held / file\n",
                rows, fileMegabytes, baseMegabytes);
    std::printf("%-40s %8s %8s %7s %9s %8s %8s %7s\n", "mode, run button to result", "seconds", "load", "x load",
                "stall ms", "MB load", "MB held", "x file");
    StallProbe probe;
    double loaded = 0;  // the last load, for the rows that carry on from the row before
    double worstRatio = 0, worstStall = 0, worstHeld = 0;
    double loadedHeld = 0;  // the memory held after the last load
    double worstKeyMs = 0;  // the slowest key typed
    for (const Row& r : table) {
        if (!matches(filter, r.label))
            continue;
        const std::string label = r.label;
        // The rows that carry on with what the row before left keep the text; the others load.
        const bool keep = label == "Spread Sheet: text back" || label == "Insert Spread Sheet Delimiter" ||
                          label == "Redo" || label == "Insert a Column (1,000,000 data lines)" ||
                          label == "Insert a Column: clearing the block";
        if (!keep) {
            // A fresh text, as opening a document gives: no steps to undo from the rows before.
            window.documentReplaced();
            // Total a Specified Column adds the row numbers at the front of the sort case's lines.
            loaded = timeLoadAfresh(editor, label.rfind("Sort from column 9", 0) == 0 || label.rfind("Total", 0) == 0
                                                ? sortPath
                                                : path);
            loadedHeld = residentMegabytes() - baseMegabytes;
        }
        if (r.modeButton) {
            QToolButton* mode = button(r.modeButton);
            if (!mode->isChecked())
                mode->click();
        }
        if (r.setUp)
            r.setUp();
        QCoreApplication::processEvents();
        if (label == "Undo" || label == "Save") {
            // Undo and Save work on the result of an operation over the whole text.
            if (!button("SpeedButton23")->isChecked())
                button("SpeedButton23")->click();
            button("SpeedButton38")->click();
            QCoreApplication::processEvents();
        }
        residentMegabytes();  // the heap's free pages go back first
        resetPeak();
        probe.measure(r.action);
        const double peak = peakSinceReset() - baseMegabytes;
        const double ratio = probe.seconds() / loaded;
        worstRatio = std::max(worstRatio, ratio);
        worstStall = std::max(worstStall, probe.worstMs());
        const double held = residentMegabytes() - baseMegabytes;
        worstHeld = std::max(worstHeld, held / fileMegabytes);
        std::printf("%-40s %8.3f %8.3f %7.2f %9.0f %8.0f %8.0f %7.2f   %zu lines after\n", r.label, probe.seconds(),
                    loaded, ratio, probe.worstMs(), loadedHeld, held, held / fileMegabytes, (label.rfind("Spread Sheet", 0) == 0 && label != "Spread Sheet: text back") ||
                                             label == "Insert Spread Sheet Delimiter"
                                         ? window.spreadsheetSurface().lineCount()
                                         : editor.lineCount());
        std::printf("%-40s peak during the row: %.0f MB, %.2f x file\n", "", peak, peak / fileMegabytes);
        if (stopMs >= 0) {
            std::printf("%-40s Stop pressed 1 ms in: the run ended %.1f ms after the press (target <= 100)\n", "",
                        stopMs);
            stopMs = -1;
        }
        if (label.rfind("Typing", 0) == 0 && !keyMs.empty()) {
            const double worstKey = *std::max_element(keyMs.begin(), keyMs.end());
            std::printf("%-40s %zu keys: median %.1f ms, worst %.1f ms a key (target <= 16), the first %.1f ms\n", "",
                        keyMs.size(), median(keyMs), worstKey, keyMs.front());
            worstKeyMs = std::max(worstKeyMs, worstKey);
        }
        std::fflush(stdout);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(sortPath);
    std::filesystem::remove(savedPath);
    std::printf("worst ratio to the load: %.2f (target <= 2); longest stall: %.0f ms (target < 100)\n", worstRatio,
                worstStall);
    std::printf("slowest key typed: %.1f ms (target <= 16)\n", worstKeyMs);
    std::printf("most memory held after a row: %.2f times the file (target <= 3)\n", worstHeld);
    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    return 0;
}
