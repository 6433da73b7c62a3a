// What the window benchmarks share: timing and peak memory, the window over a large text, the
// text file they load, and a run button timed from its click to the result.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/FileIO.h"
#include "core/LargePages.h"
#include "files/DocumentFile.h"
#include "ui/MainWindow.h"

namespace tabulex::bench {

inline double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The peak of the process's resident memory from here on (the kernel forgets the peak so far).
inline void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The peak resident memory since resetPeak(), in MB (VmHWM).
inline double peakSinceReset()
{
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb / 1024.0;
}

// The memory the process holds now, in MB: what is in use after the heap's free pages have gone
// back to the system. With TABULEX_BENCH_NO_TRIM set the benchmark trims nothing itself, so the
// figure is what the window holds as it stands (its own trims included).
inline double residentMegabytes()
{
    if (!qEnvironmentVariableIsSet("TABULEX_BENCH_NO_TRIM"))
        malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Before the QApplication: large pages, and the offscreen platform unless one is chosen.
inline void prepareProcess(char** argv)
{
    useLargePages(argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The number of rows: the first argument, else a million.
inline long long rowsFrom(int argc, char** argv)
{
    return argc > 1 ? std::atoll(argv[1]) : 1'000'000;
}

// Shows the window; every box it asks is answered Yes, its text on standard error.
inline void showWindow(ui::MainWindow& window)
{
    window.host().setResponder([](ui::BoxKind, const QString& text, Buttons) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return Answer::Yes;
    });
    window.show();
    QCoreApplication::processEvents();
}

// A file in the temporary folder for this process: PREFIX-PID.txt.
inline std::string temporaryTextPath(const std::string& prefix)
{
    return (std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + ".txt")).string();
}

// Writes the lines as a .txt file, as the program saves a new text.
inline void writeText(const std::string& path, const Lines& lines)
{
    writeTextFile(path, lines, LineBreaks(), TextFormat{});
}

// The lines of `pool` over and over, `rows` in all.
inline Lines repeated(const Lines& pool, long long rows)
{
    Lines lines;
    lines.reserve(static_cast<std::size_t>(rows));
    for (long long i = 0; i < rows; ++i)
        lines.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    return lines;
}

// `distinct` (1,000 by default) random lines of 80 characters from letters, digits, blanks and
// punctuation, repeated.
inline Lines sampleText(long long rows, long long distinct = 1000)
{
    const std::u32string alphabet = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.;:-";
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Lines pool(static_cast<std::size_t>(std::max(1LL, std::min(distinct, rows))), Line(80, U' '));
    for (Line& l : pool)
        for (Char& c : l)
            c = alphabet[pick(random)];
    return repeated(pool, rows);
}

// The window's control of that name and type; the benchmark ends when there is none.
template <class T>
T* find(ui::MainWindow& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(1);
    }
    return found;
}

// Loads a .txt file into a surface as opening a document does (read, decode, show) and returns
// the seconds it took.
inline double timeLoad(ui::ScintillaSurface& surface, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    surface.setLines(files::readDocument(path, files::FileMode::PlainText).lines);
    QCoreApplication::processEvents();
    return seconds(start);
}

// Empties the surface first (not timed), then loads the file as timeLoad does.
inline double timeLoadAfresh(ui::ScintillaSurface& surface, const std::string& path)
{
    surface.setLines({});
    QCoreApplication::processEvents();
    return timeLoad(surface, path);
}

// Runs `action`, lets the window show the result and returns the seconds it took.
template <class Action>
double timeInWindow(Action&& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    QCoreApplication::processEvents();
    return seconds(start);
}

// Clicks a button, lets the window show the result and returns the seconds it took.
inline double timeClick(QAbstractButton* button)
{
    return timeInWindow([button] { button->click(); });
}

}  // namespace tabulex::bench
