// The column walks that take the whole text (Align Data into Columns, the concatenations,
// incrementing labels, Replace in Column, Total a Specified Column) on 1,000,000 rows of 80
// characters, each run from its public entry, over two surfaces:
//   Bytes  the text held as UTF-8 bytes, as the window's editor and the command line's store
//          hold it; the result is taken as bytes where the run gives it so, else encoded.
//   Lines  the text held as decoded lines lent to the run, as the command line held it so far.
// Besides the time, `peak_MB` is how far the process's peak resident memory rose above what it
// held before the run (the input, the surface's own), `x_input` that rise over the input's
// bytes, and `result_MB` the size of the result (bytes, or characters and breaks for lines):
// over bytes, the rise is the result built plus the surface's copy of it when it takes it. Every run starts from the same input. The same source builds against an older tree,
// for figures before and after a change:
//   bench/column_walks_bench.sh
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "core/OperationRunner.h"
#include "core/RecordingHost.h"
#include "core/Surface.h"
#include "ops/columns/AlignColumns.h"
#include "ops/columns/Concatenation.h"
#include "ops/columns/IncrementingLabels.h"
#include "ops/columns/ReplaceInColumn.h"
#include "ops/columns/TotalColumn.h"

namespace {

using namespace tabulex;

constexpr std::size_t kRows = 1'000'000;

// Rows of 80 characters: words of 1 to 9 letters and digits, single and double blanks between.
const std::string& inputText()
{
    static const std::string text = [] {
        std::mt19937 random(7);
        std::string out;
        out.reserve(kRows * 82);
        const char* alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (std::size_t i = 0; i < kRows; ++i) {
            std::string row;
            while (row.size() < 80) {
                const std::size_t word = 1 + random() % 9;
                for (std::size_t k = 0; k < word && row.size() < 80; ++k)
                    row += alphabet[random() % 36];
                if (row.size() < 80)
                    row.append(random() % 4 == 0 ? 2 : 1, ' ');
            }
            row.resize(80);
            out += row;
            out += '\n';
        }
        return out;
    }();
    return text;
}

// A text held as UTF-8 bytes, every row followed by its break. A result given as bytes is
// taken as it is; one given as lines is encoded.
class BytesSurface final : public Surface {
public:
    explicit BytesSurface(std::string text) : text_(std::move(text)) { count(); }

    std::size_t lineCount() const override { return rows_; }
    Lines lines() const override { return linesFromUtf8(text_); }
    Line line(std::size_t row) const override { return lines().at(row); }
    TextLines text() const override { return textLinesFromUtf8(text_, LineBreak::Lf); }
    LineBreak commonBreak() const override { return LineBreak::Lf; }
    std::optional<std::string_view> utf8Text() const override { return std::string_view(text_); }
    void setText(TextLines text) override
    {
        text_ = utf8WithLineBreaks(text.lines, text.breaks);
        count();
    }
    bool restoreText(std::string_view kept, bool, const KeepGoing&) override
    {
        text_.assign(kept);
        count();
        return true;
    }
    void replaceLine(std::size_t, const Line&) override {}
    std::size_t textLength() const override { return text_.size(); }
    TextPosition caret() const override { return {}; }
    void setCaret(TextPosition) override {}
    void moveCaretToEnd() override {}

private:
    void count() { rows_ = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')); }

    std::string text_;
    std::size_t rows_ = 0;
};

// How far the peak resident memory rose above the memory resident when it was reset.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);  // memory freed by an earlier run goes back, so that a new run's shows
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = read("VmRSS:");
    }
    double risenMB() const { return static_cast<double>(read("VmHWM:") - base_) / 1024.0; }

private:
    static long read(const char* key)
    {
        std::ifstream status("/proc/self/status");
        std::string k;
        long kb = 0;
        std::string unit;
        while (status >> k) {
            if (k == key) {
                status >> kb;
                return kb;
            }
            std::getline(status, unit);
        }
        return 0;
    }
    long base_ = 0;
};

using Operation = std::function<Outcome(Session&)>;

void walk(benchmark::State& state, bool bytes, const Operation& op)
{
    const std::string& input = inputText();
    double peak = 0;
    double result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Surface> editor;
        if (bytes) {
            editor = std::make_unique<BytesSurface>(input);
        } else {
            auto lines = std::make_unique<MemorySurface>(textLinesFromUtf8(input, LineBreak::Lf));
            lines->setLendsLines(true);
            editor = std::move(lines);
        }
        MemorySurface sheet;
        RecordingHost host;
        Session session(*editor, sheet, host);
        session.undoSnapshot.setEnabled(false);  // as the command line runs
        const PeakMemory memory;
        state.ResumeTiming();
        if (op(session) != Outcome::Completed)
            state.SkipWithError("the run did not complete");
        state.PauseTiming();
        peak = std::max(peak, memory.risenMB());
        result = static_cast<double>(editor->textLength()) / 1024.0 / 1024.0;
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["x_input"] = peak * 1024.0 * 1024.0 / static_cast<double>(input.size());
    state.counters["result_MB"] = result;
}

void registerWalks()
{
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"align-columns", [](Session& s) { return ops::runAlignColumns(s, {}); }},
        {"vertical-concat", [](Session& s) { return ops::runVerticalConcat(s, {500'001, 0}); }},
        {"vertical-concat/symmetrical",
         [](Session& s) { return ops::runVerticalConcat(s, {500'001, 1, true}); }},
        {"horizontal-concat", [](Session& s) { return ops::runHorizontalConcat(s, {2, 1}); }},
        {"insert-numbers", [](Session& s) { return ops::runInsertNumbers(s, {1, 1, 1, std::nullopt, true}); }},
        {"insert-letters", [](Session& s) { return ops::runInsertLetters(s, {1, 1, std::nullopt, true}); }},
        {"replace-in-column", [](Session& s) { return ops::runReplaceInColumn(s, {U"a", U"XY", 3, 6}); }},
        {"replace-in-column/passes", [](Session& s) { return ops::runReplaceInColumn(s, {U"aa", U"a", 1, 60}); }},
        {"total-column", [](Session& s) { return ops::runTotalColumn(s, {1, 9}, {}); }},
    };
    for (const auto& [name, op] : operations) {
        for (const bool bytes : {true, false}) {
            const std::string label = std::string(name) + (bytes ? "/Bytes" : "/Lines");
            benchmark::RegisterBenchmark(label.c_str(), [op = op, bytes](benchmark::State& state) {
                walk(state, bytes, op);
            })->Unit(benchmark::kMillisecond)->Iterations(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    registerWalks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
