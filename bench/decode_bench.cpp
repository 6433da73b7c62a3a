// Decoding a UTF-8 text: the whole-text decoder, and the decoder of one row against the plain
// loop of fromUtf8 that pushes one character at a time (as the decoder did before it wrote
// through a pointer and copied ASCII runs eight bytes at a time).
#include <benchmark/benchmark.h>

#include "core/Text.h"

namespace {

using namespace tabulex;

// 80-character rows, one in four with two characters beyond ASCII.
std::string utf8Text(std::size_t rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows; ++i) {
        std::string row(76, static_cast<char>('a' + i % 26));
        if (i % 4 == 0)
            row += "\xC3\xA9\xE2\x82\xAC";
        else
            row += "xyzw";
        text += row + "\n";
    }
    return text;
}

void wholeText(benchmark::State& state)
{
    const std::string text = utf8Text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeText(text).lines.size());
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}

void rowByRow(benchmark::State& state, bool plain)
{
    const std::string text = utf8Text(static_cast<std::size_t>(state.range(0)));
    Line line;
    for (auto _ : state) {
        forEachByteLine(text, [&](std::string_view row) {
            if (plain)
                line = fromUtf8(row);  // one push_back per character beyond an ASCII row
            else
                decodeValidUtf8(row, line);
            benchmark::DoNotOptimize(line.data());
        });
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}

void rowsDecoded(benchmark::State& state) { rowByRow(state, false); }
void rowsPushedOneAtATime(benchmark::State& state) { rowByRow(state, true); }

}  // namespace

BENCHMARK(wholeText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsDecoded)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsPushedOneAtATime)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
