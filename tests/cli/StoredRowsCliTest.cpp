// The commands that put rows in another order work over the rows as read: the bytes they
// write are the bytes of the run over the decoded lines, breaks, encodings and all.
#include "CliRunner.h"
#include "core/Pseudorandom.h"
#include "core/RandomRows.h"
#include "core/Utf16Text.h"

#include <cstdlib>

using namespace tabulex::cli::test;
using tabulex::testing::Pseudorandom;

namespace {

// The run in the code collation, over the rows as read or (`whole`) over the decoded lines.
Result runInC(const std::vector<std::string>& args, const std::string& input, bool whole)
{
    // Both runs get the C collation, so the order of sorted rows does not depend on the machine's
    // locale. TABULEX_WHOLE_TEXT is then the only setting that differs between the two runs being
    // compared.
    Process p = start(args, [whole] {
        setenv("LC_ALL", "C", 1);
        if (whole)
            setenv("TABULEX_WHOLE_TEXT", "1", 1);
    });
    return finish(p, input);
}

// Rows with mixed breaks, some repeated.
std::string randomRows(Pseudorandom& random, std::size_t rows, const std::vector<std::string>& pieces,
                       bool finalBreak)
{
    return tabulex::testing::randomRows(random, rows, pieces, 12, 4, finalBreak);
}

// Each char becomes one UTF-16 unit, which is right for ASCII only: where char is signed, a byte
// such as E9 would widen to FFE9.
std::u16string widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

TEST_F(Cli, ReorderingsOverTheRowsAsReadGiveTheBytesOfTheRunOverTheLines)
{
    // No expected output is written down for these; whatever the run over the lines gives,
    // messages and exit code included, is the measure. For the shuffles this means both runs must
    // arrive at the same permutation.
    const std::vector<std::vector<std::string>> commands = {
        {"sort"},
        {"sort", "--descending"},
        {"sort", "--start", "3"},
        {"sort", "--start", "2", "--descending"},
        {"sort", "--start", "0"},
        {"reverse-order"},
        {"reverse-order", "--start", "0"},
        {"shuffle-data", "--lower-row", "2"},
        {"shuffle-data", "--lower-row", "17"},
        {"shuffle-data", "--lower-row", "1000"},
    };
    const std::vector<std::string> ascii = {"a", "B", "b", "_", " ", "\t", "1", "x", "Xy"};
    const std::vector<std::string> utf8 = {"a", "A", " ", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    // The pair C3 A9 is valid UTF-8 among bytes that are not, and 81 has no character assigned in
    // Windows-1252; both must come through a reordering unchanged.
    const std::vector<std::string> windows1252 = {"a", "A", " ", "\xE9", "\xC9", "\x80", "\x81", "\xC3\xA9"};
    Pseudorandom random(20);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"ascii", randomRows(random, 40, ascii, true)},
        {"ascii without a final break", randomRows(random, 40, ascii, false)},
        {"utf-8 with a byte order mark", "\xEF\xBB\xBF" + randomRows(random, 40, utf8, false)},
        {"windows-1252", randomRows(random, 40, windows1252, true)},
        {"utf-16 le", tabulex::testing::utf16le(widen(randomRows(random, 30, ascii, false)) + u"\u00E9\xD800\r\n")},
        {"utf-16 be", tabulex::testing::utf16be(widen(randomRows(random, 30, ascii, true)))},
        {"long rows", randomRows(random, 3000, {"abcdefghij", "ABCDEFGHIJ", "klmnop", "\xC3\xA9"}, false)},
        {"empty", ""},
        {"one row", "ab"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : "") + (args.size() > 2 ? " " + args[2] : ""));
        for (const auto& [name, text] : texts) {
            SCOPED_TRACE(name);
            const Result whole = runInC(args, text, true);
            const Result asRead = runInC(args, text, false);
            EXPECT_EQ(asRead.code, whole.code);
            EXPECT_EQ(asRead.err, whole.err);
            // Comparing inside EXPECT_TRUE keeps a failure to one short line instead of printing
            // both outputs, which run to thousands of rows.
            EXPECT_TRUE(asRead.out == whole.out) << "the outputs differ";
        }
    }
}
