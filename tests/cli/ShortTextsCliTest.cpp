// Texts of one row, or none, on the command line: without --from/--to the range is the whole
// text, so they are processed like any other (an empty text comes back as it was); a range given
// with --from/--to must still hold two rows.
#include "CliRunner.h"

#include <cstdlib>

using namespace tabulex::cli::test;

namespace {

// The run streamed (or from the stored rows) and over the whole text, which must agree.
Result runBothWays(const std::vector<std::string>& args, const std::string& input, bool wholeText)
{
    // One call makes one of the two runs, chosen by wholeText. The two ways are compared through
    // the test below, which holds both to the same expected outputs.
    Process p = start(args, [wholeText] {
        if (wholeText)
            setenv("TABULEX_WHOLE_TEXT", "1", 1);
    });
    return finish(p, input);
}

}  // namespace

TEST_F(Cli, OneRowAndEmptyTextsAreProcessedWithoutARange)
{
    // The steps run in order, each on the result of the one before: "abcdef" loses its second and
    // third characters and becomes "adef", then "ADEF".
    const std::string recipe = file("cut.tbr", "delete-column --start 2 --end 4\nall-capital-letters\n").string();
    // The end column is not part of the range: 2 to 4 covers "bc", which delete-column removes and
    // retain-column keeps. Deleting the only row takes its break along and leaves an empty text.
    // Most commands give back nothing for nothing, but a total over no rows is still written, as
    // "0".
    const std::vector<Case> cases = {
        {"cut of one row", {"delete-column", "--start", "2", "--end", "4"}, "abcdef\n", "adef\n"},
        {"cut of a row without a break", {"delete-column", "--start", "2", "--end", "4"}, "abcdef", "adef"},
        {"cut of nothing", {"delete-column", "--start", "2", "--end", "4"}, "", ""},
        {"retain", {"retain-column", "--start", "2", "--end", "4"}, "abcdef\r\n", "bc\r\n"},
        {"trim", {"delete-leading-blanks"}, "  one line\n", "one line\n"},
        {"number", {"insert-numbers", "--first", "7"}, "x\n", "7x\n"},
        {"number nothing", {"insert-numbers"}, "", ""},
        {"letter", {"insert-letters"}, "x\n", "ax\n"},
        {"append", {"append-data", "--data", "x"}, "ab\n", "ab x\n"},
        {"add a row after no row", {"add-row"}, "a\n", "a\n"},
        {"delete the only row", {"delete-row"}, "a\n", ""},
        {"delete from nothing", {"delete-row"}, "", ""},
        {"total of one row", {"total-column", "--start", "1", "--end", "3"}, "12\n", "12\n"},
        {"total of nothing", {"total-column", "--start", "1", "--end", "3"}, "", "0\n"},
        {"sort one row", {"sort"}, "b\r\n", "b\r\n"},
        {"recipe over one row", {"recipe", "--file", recipe}, "abcdef\n", "ADEF\n"},
        {"recipe over nothing", {"recipe", "--file", recipe}, "", ""},
    };
    // Each case runs twice against one expected output, so a change to either way of processing
    // that alters the result fails here, with the trace naming the way.
    for (const bool wholeText : {false, true}) {
        SCOPED_TRACE(wholeText ? "over the whole text" : "as the command runs");
        expectAll(cases, [&](const std::vector<std::string>& args, const std::string& input) {
            return runBothWays(args, input, wholeText);
        });
    }
}

TEST_F(Cli, ARangeGivenMustStillHoldTwoRows)
{
    const fs::path out = file("out.txt", "old\n");
    // The text has one row or none, so no range can hold two rows, whichever end is given.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-column", "--start", "2", "--end", "4", "--from", "1"},
             {"delete-column", "--start", "2", "--end", "4", "--to", "0"},
             {"insert-numbers", "--from", "0", "--to", "0"},
             {"total-column", "--start", "1", "--end", "3", "--to", "1"},
         }) {
        for (const std::string input : {"abcdef\n", ""}) {
            SCOPED_TRACE(args[0] + " " + args[args.size() - 2] + " over '" + input + "'");
            std::vector<std::string> withOut = args;
            // The commands given -o must leave out.txt as it was, which shows that the range is
            // checked before the output is replaced. For total-column, run without it, the empty
            // standard output is the check that counts.
            if (args[0] != "total-column")
                withOut.insert(withOut.end(), {"-o", out.string()});
            const Result r = run(withOut, input);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, kRestraint);
            EXPECT_EQ(slurp(out), "old\n");
        }
    }
    // A recipe step with a range too.
    const std::string recipe = file("range.tbr", "delete-column --start 2 --end 4 --from 1\n").string();
    // Inside a recipe the same message gets the step's number, counted from 1, and its command in
    // front, and the code stays 2.
    const Result r = run({"recipe", "--file", recipe}, "abcdef\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Step 1 (delete-column): " + std::string(kRestraint));
}
