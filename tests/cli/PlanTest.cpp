// The path each command runs on, as the program's chooser gives it from the command's plan with
// its options parsed: a command on the wrong path gives another result or holds far more memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Plan.h"

using namespace tabulex;
using cli::Path;

namespace {

// The plan of the command the arguments name, its options parsed as the program parses them.
cli::Plan planOf(const std::vector<std::string>& args)
{
    CLI::App app{"test", "tabulex-cli"};
    auto operations = cli::allOperations();
    cli::Request req;
    cli::Operation* chosen = nullptr;
    cli::addCommands(app, operations, req, chosen);
    cli::parseArguments(app, args);
    if (!chosen)
        throw std::invalid_argument("no command: " + args.front());
    return chosen->plan();
}

struct Case {
    std::vector<std::string> args;
    Path alone;       // as the command line runs it
    Path forced;      // with TABULEX_WHOLE_TEXT
    Path recipeStep;  // as a step of a recipe that needs the whole text
};

}  // namespace

TEST(Plan, EachCommandRunsOnItsPath)
{
    const Case cases[] = {
        // Per row: streamed, whole when forced.
        {{"delete-column", "--start", "2", "--end", "3"}, Path::Streamed, Path::Whole, Path::Streamed},
        {{"all-capital-letters"}, Path::Streamed, Path::Whole, Path::Streamed},
        {{"find-replace", "--find", "a", "--replace", "b"}, Path::Streamed, Path::Whole, Path::Streamed},
        // A replacement that may be refused late reads the whole text.
        {{"replace-in-column", "--start", "1", "--end", "3", "--find", "a", "--replace", "bb"}, Path::Whole,
         Path::Whole, Path::Whole},
        {{"replace-in-column", "--start", "1", "--end", "3", "--find", "aa", "--replace", "b"}, Path::Streamed,
         Path::Whole, Path::Streamed},
        // Filters stream; one with a byte form runs over the UTF-8 bytes when streaming is off.
        {{"remove-blank-lines"}, Path::Streamed, Path::Whole, Path::Streamed},
        {{"delete-lines-per-data"}, Path::Streamed, Path::Utf8Bytes, Path::Streamed},
        // Whole rows in another order: the stored rows; a part of the rows is a change of text.
        {{"reverse-order"}, Path::StoredOrder, Path::Whole, Path::StoredOrder},
        {{"reverse-order", "--start", "3"}, Path::Whole, Path::Whole, Path::Whole},
        // Rows by position: their walks read the rows where they are held; an order found from
        // the rows as read goes over the stored rows.
        {{"replicate-data"}, Path::Whole, Path::Whole, Path::Whole},
        {{"delete-row"}, Path::Whole, Path::Whole, Path::Whole},
        {{"shuffle-data", "--lower-row", "3"}, Path::StoredOrder, Path::Whole, Path::StoredOrder},
        {{"shuffle-data"}, Path::Whole, Path::Whole, Path::Whole},
        // Messages read the UTF-8 bytes; whole walks the whole text.
        {{"total-characters"}, Path::Utf8Bytes, Path::Utf8Bytes, Path::Whole},
        {{"align-columns"}, Path::Whole, Path::Whole, Path::Whole},
        {{"mark-duplicate-lines"}, Path::Whole, Path::Whole, Path::Whole},
        // Commands that read and write their files themselves.
        {{"break-up-file", "in", "-o", "out"}, Path::Files, Path::Files, Path::Files},
        {{"replace-special", "--text", ";", "--token", "{TAB}"}, Path::Files, Path::Files, Path::Files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        const cli::Plan plan = planOf(c.args);
        EXPECT_EQ(cli::choosePath(plan, {}), c.alone);
        EXPECT_EQ(cli::choosePath(plan, {.wholeTextForced = true}), c.forced);
        EXPECT_EQ(cli::choosePath(plan, {.recipeStep = true}), c.recipeStep);
    }
}

TEST(Plan, TheReadingRulesOfAStreamedCommandFollowItsOptions)
{
    // What it puts in decides whether a Windows-1252 text stays so, and whether the bytes come
    // out the same under either reading.
    const cli::Plan ascii = planOf({"find-replace", "--find", "a", "--replace", "b"});
    EXPECT_TRUE(ascii.keepsWindows1252);
    EXPECT_TRUE(ascii.sameBytesEitherReading);
    const cli::Plan euro = planOf({"find-replace", "--find", "a", "--replace", "\xE2\x82\xAC"});
    EXPECT_TRUE(euro.keepsWindows1252);  // the euro sign is one Windows-1252 byte
    EXPECT_FALSE(euro.sameBytesEitherReading);
    const cli::Plan arrow = planOf({"find-replace", "--find", "a", "--replace", "\xE2\x86\x92"});
    EXPECT_FALSE(arrow.keepsWindows1252);
    // --from/--to: which commands take them.
    EXPECT_TRUE(planOf({"delete-column"}).rowRestraint);
    EXPECT_FALSE(planOf({"reverse-order"}).rowRestraint);
}
