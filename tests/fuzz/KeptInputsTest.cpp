// Every input kept beside the fuzz targets (the seeds and the inputs that once failed) goes
// through the targets' checks here too, so the ordinary build catches a fault coming back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Harness.h"

namespace {

namespace fs = std::filesystem;

void expectEveryKeptInputHolds(const std::string& target, const std::function<std::string(std::string_view)>& check)
{
    int seen = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(TABULEX_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(check(bytes), "") << entry.path();
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << "no kept input for " << target;
}

}  // namespace

TEST(KeptFuzzInputs, TextRoundTrip)
{
    expectEveryKeptInputHolds("text_round_trip", tabulex::fuzz::checkTextRoundTrip);
}

TEST(KeptFuzzInputs, RtfReader)
{
    expectEveryKeptInputHolds("rtf_reader", tabulex::fuzz::checkRtfReader);
}

TEST(KeptFuzzInputs, OptionParsing)
{
    expectEveryKeptInputHolds("option_parsing", tabulex::fuzz::checkOptionParsing);
}

TEST(KeptFuzzInputs, Command)
{
    expectEveryKeptInputHolds("command", tabulex::fuzz::checkCommand);
}
