// The shaded band in the window: how long one keystroke in a column field takes to re-shade the
// band (and let the window show it), and one page of scrolling, on a 1,000,000-line text and on
// a 100-line text. Only the lines in view are shaded, so both should cost the same.
//   bench_band_window [ROWS [KEYSTROKES]]   (run it under QT_QPA_PLATFORM=offscreen)
#include <QKeyEvent>
#include <QToolButton>
#include <cstdio>
#include <vector>

#include "WindowBench.h"
#include "ui/ColumnPointing.h"
#include "ui/NumberEdit.h"

using namespace tabulex::bench;

namespace {

struct Figures {
    // The keystroke handled (the band re-shaded), then with the window's repaint.
    double keyMedian = 0, keyWorst = 0, shownMedian = 0, shownWorst = 0;
    double scrollMedian = 0, scrollWorst = 0;
    std::size_t shaded = 0;
};

double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

Figures measure(tabulex::ui::MainWindow& window, long long rows, int keystrokes)
{
    using namespace tabulex;
    Line line;
    for (int c = 0; c < 80; ++c)
        line.push_back(static_cast<Char>(U'A' + c % 26));
    window.editorSurface().setLines(repeated({line}, rows));
    QCoreApplication::processEvents();
    auto* mode = window.findChild<QToolButton*>(QStringLiteral("SpeedButton2"));  // Delete/Retain Column
    if (!mode->isChecked())
        mode->click();
    auto* start = window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit3"));
    auto* end = window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit4"));
    start->setValue(5);
    end->setValue(20);
    end->setFocus();
    end->setCursorPosition(2);
    QCoreApplication::processEvents();

    Figures f;
    std::vector<double> keys, shown;
    // Backspace and 0 by turns: the band goes (E = 2) and comes back (E = 20).
    for (int i = 0; i < keystrokes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (i % 2 == 0)
            press(end, Qt::Key_Backspace, {});
        else
            press(end, Qt::Key_0, QStringLiteral("0"));
        keys.push_back(seconds(start));
        QCoreApplication::processEvents();
        shown.push_back(seconds(start));
    }
    f.shaded = window.pointing().shade().shadedRanges().size();
    f.keyMedian = median(keys);
    f.keyWorst = worst(keys);
    f.shownMedian = median(shown);
    f.shownWorst = worst(shown);

    std::vector<double> scrolls;
    auto& area = window.editor();
    const long page = area.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    for (int i = 0; i < keystrokes; ++i) {
        const long top = (static_cast<long>(i) * page * 7919) % std::max<long>(1, static_cast<long>(rows) - page);
        scrolls.push_back(timeInWindow([&] { area.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top); }));
    }
    f.scrollMedian = median(scrolls);
    f.scrollWorst = worst(scrolls);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    prepareProcess(argv);
    QApplication app(argc, argv);
    const long long rows = rowsFrom(argc, argv);
    const int keystrokes = argc > 2 ? std::atoi(argv[2]) : 200;

    tabulex::ui::MainWindow window;
    showWindow(window);
    const Figures small = measure(window, 100, keystrokes);
    const Figures large = measure(window, rows, keystrokes);
    auto report = [](const char* what, long long n, const Figures& f) {
        std::printf("%s (%lld lines), %zu lines shaded: keystroke median %.3f ms, worst %.3f ms; "
                    "with the repaint median %.3f ms, worst %.3f ms; a page of scrolling with the repaint "
                    "median %.3f ms, worst %.3f ms\n",
                    what, n, f.shaded, f.keyMedian * 1e3, f.keyWorst * 1e3, f.shownMedian * 1e3, f.shownWorst * 1e3,
                    f.scrollMedian * 1e3, f.scrollWorst * 1e3);
    };
    report("small", 100, small);
    report("large", rows, large);
    return 0;
}
