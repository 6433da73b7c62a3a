// Decoding a UTF-8 text: the whole-text decoder, and the decoder of one row into a reused buffer
// against fromUtf8, the lenient reader of an editor's row, which builds a new line each time (and
// pushes one character at a time where a row is not valid UTF-8). Then the check that a text is
// UTF-8 (a file's first pass while it streams) against the check one character at a time, as
// it was before it went 32 bytes at a time.
#include <benchmark/benchmark.h>

#include <cstring>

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
                line = fromUtf8(row);  // a new line per row
            else
                decodeValidUtf8(row, line);
            benchmark::DoNotOptimize(line.data());
        });
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}

void rowsDecoded(benchmark::State& state) { rowByRow(state, false); }
void rowsPushedOneAtATime(benchmark::State& state) { rowByRow(state, true); }

// Rows of Cyrillic: every character two bytes.
std::string cyrillicText(std::size_t rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows; ++i) {
        for (int k = 0; k < 40; ++k)
            text += "\xD0\xB0";
        text += "\n";
    }
    return text;
}

// Strict UTF-8 one character at a time, ASCII runs eight bytes at a time.
bool validOneCharacterAtATime(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const int extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
        if (extra < 0 || end - p <= extra)
            return false;
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        const char32_t min = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

void checkUtf8(benchmark::State& state, bool cyrillic, bool blocks)
{
    const std::string text = cyrillic ? cyrillicText(1000000) : utf8Text(1000000);
    for (auto _ : state)
        benchmark::DoNotOptimize(blocks ? isValidUtf8(text) : validOneCharacterAtATime(text));
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}

void utf8CheckedInBlocks(benchmark::State& state) { checkUtf8(state, false, true); }
void utf8CheckedOneCharacterAtATime(benchmark::State& state) { checkUtf8(state, false, false); }
void cyrillicCheckedInBlocks(benchmark::State& state) { checkUtf8(state, true, true); }
void cyrillicCheckedOneCharacterAtATime(benchmark::State& state) { checkUtf8(state, true, false); }

}  // namespace

BENCHMARK(utf8CheckedInBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(utf8CheckedOneCharacterAtATime)->Unit(benchmark::kMillisecond);
BENCHMARK(cyrillicCheckedInBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(cyrillicCheckedOneCharacterAtATime)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsDecoded)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsPushedOneAtATime)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
