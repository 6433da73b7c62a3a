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
    double keyMedian = 0, keyWorst = 0, scrollMedian = 0, scrollWorst = 0;
    std::size_t shaded = 0;
};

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
    window.findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();  // Delete/Retain Column
    auto* start = window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit3"));
    auto* end = window.findChild<ui::NumberEdit*>(QStringLiteral("umNumberEdit4"));
    start->setValue(5);
    end->setValue(20);
    end->setFocus();
    end->setCursorPosition(2);
    QCoreApplication::processEvents();

    Figures f;
    std::vector<double> keys;
    // Backspace and 0 by turns: the band goes (E = 2) and comes back (E = 20).
    for (int i = 0; i < keystrokes; ++i) {
        keys.push_back(timeInWindow([&] {
            if (i % 2 == 0)
                press(end, Qt::Key_Backspace, {});
            else
                press(end, Qt::Key_0, QStringLiteral("0"));
        }));
    }
    f.shaded = window.pointing().shade().shadedRanges().size();
    f.keyMedian = median(keys);
    f.keyWorst = *std::max_element(keys.begin(), keys.end());

    std::vector<double> scrolls;
    auto& area = window.editor();
    const long page = area.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    for (int i = 0; i < keystrokes; ++i) {
        const long top = (static_cast<long>(i) * page * 7919) % std::max<long>(1, static_cast<long>(rows) - page);
        scrolls.push_back(timeInWindow([&] { area.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top); }));
    }
    f.scrollMedian = median(scrolls);
    f.scrollWorst = *std::max_element(scrolls.begin(), scrolls.end());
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
        std::printf("%s (%lld lines): keystroke median %.3f ms, worst %.3f ms; scroll median %.3f ms, worst %.3f ms; %zu lines shaded\n",
                    what, n, f.keyMedian * 1e3, f.keyWorst * 1e3, f.scrollMedian * 1e3, f.scrollWorst * 1e3, f.shaded);
    };
    report("small", 100, small);
    report("large", rows, large);
    return 0;
}
