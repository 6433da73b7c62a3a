// End-to-end runs of `tabulex-cli recipe`: several operations over one text in one process.
#include "CliRunner.h"
#include "Sanitizers.h"
#include "core/Utf16Text.h"

#include <atomic>
#include <sys/resource.h>

using namespace tabulex::cli::test;
using tabulex::testing::utf16le;

namespace {

class RecipeCli : public Cli {
protected:
    // Runs tabulex-cli in the C locale (the sort's collation), in `workdir` when given.
    Result runIn(const std::vector<std::string>& args, const std::string& input = {}, const fs::path& workdir = {})
    {
        Process p = start(args, [workdir] {
            setenv("LC_ALL", "C", 1);
            if (!workdir.empty() && chdir(workdir.c_str()) != 0)
                _exit(126);
        });
        return finish(p, input);
    }
};

}  // namespace

// The recipe gives the same bytes as its commands piped one into the next: mixed line breaks, a
// final line without a break, a row restraint, quoting, a comment and a block file named
// relative to the recipe's folder (the program runs in another folder).
TEST_F(RecipeCli, FourStepsGiveTheBytesOfTheFourCommandsPiped)
{
    fs::create_directories(dir / "recipes" / "data");
    spit(dir / "recipes" / "data" / "block.txt", "<<\n>>\n");
    const fs::path recipe = dir / "recipes" / "weekly.tbr";
    spit(recipe,
         "# weekly report\r\n"
         "\r\n"
         "   delete-column --start 2 --end 4   # the page column\r\n"
         "insert-into-column --data \"it's \\\"q\\\"\"' $x' --at 3 --from 2 --to 3\n"
         "\t# sorted by what is left\n"
         "sort --start 1 --descending\n"
         "insert-column --block-file data/block.txt --at 1");
    const std::string input = "a12bc\r\nd34ef\nB56xy\r\nc78zz";
    std::string piped = input;
    const std::vector<std::vector<std::string>> commands = {
        {"delete-column", "--start", "2", "--end", "4"},
        {"insert-into-column", "--data", "it's \"q\" $x", "--at", "3", "--from", "2", "--to", "3"},
        {"sort", "--start", "1", "--descending"},
        {"insert-column", "--block-file", (dir / "recipes" / "data" / "block.txt").string(), "--at", "1"},
    };
    for (const auto& command : commands) {
        const Result step = runIn(command, piped);
        ASSERT_EQ(step.code, 0) << step.err;
        piped = step.out;
    }
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    const Result r = runIn({"recipe", "--file", recipe.string()}, input, elsewhere);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, piped);
    EXPECT_NE(piped.find("it's \"q\" $x"), std::string::npos) << piped;

    // The same through INPUT and -o, the recipe named relative to the working folder.
    spit(elsewhere / "in.txt", input);
    const Result toFile = runIn({"recipe", "--file", "../recipes/weekly.tbr", "in.txt", "-o", "out.txt"}, {}, elsewhere);
    EXPECT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(slurp(elsewhere / "out.txt"), piped);
}

TEST_F(RecipeCli, AnEmptyRecipeGivesTheInputBackByteForByte)
{
    const fs::path recipe = file("empty.tbr", "\xEF\xBB\xBF# nothing yet\n\n   \n");
    for (const std::string& input : {std::string("a\r\nb\nc"), utf16le(u"x\r\ny\r\n"), std::string()}) {
        const Result r = runIn({"recipe", "--file", recipe.string()}, input);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, input);
    }
}

// Every line is checked before anything is read: the input named does not even exist, and the
// first bad line is reported with its line number.
TEST_F(RecipeCli, AnInvalidLineIsAUsageErrorBeforeAnythingRuns)
{
    struct BadLine {
        std::string line;
        std::string message;  // the start of the message after "RECIPE:3: "
    };
    const std::vector<BadLine> cases = {
        {"recipe --file other.tbr", "'recipe' cannot be a step of a recipe"},
        {"break-up-file --record-length 8", "'break-up-file' writes files of its own"},
        {"replace-byte-in-file --find '{TAB}' --replace '{Hex 20}'", "'replace-byte-in-file' writes files of its own"},
        {"total-column --start 1 --end 3", "'total-column' only prints a message"},
        {"total-characters", "'total-characters' only prints a message"},
        {"sort --help", "'--help' cannot be given"},
        {"sort --list", "'--list' cannot be given"},
        {"sort --version", "'--version' cannot be given"},
        {"sort -o out.txt", "-o/--output cannot be given"},
        {"sort -oout.txt", "-o/--output cannot be given"},
        {"sort --start 2 -o", "-o/--output cannot be given"},
        {"sort --output=out.txt", "-o/--output cannot be given"},
        {"sort --start 2 week.txt", "INPUT cannot be given in a recipe step (the recipe's INPUT is the text): 'week.txt'"},
        {"sort -- -x", "INPUT cannot be given in a recipe step (the recipe's INPUT is the text): '-x'"},
        {"sort --no-such-option 3 --start 2", "unknown option '--no-such-option' (tabulex-cli sort --help"},
        {"insert-column --block-file '' --at 1", "--block-file: an empty file name names no file"},
        {"delete-lines-per-data --list-file=", "--list-file: an empty file name names no file"},
        {std::string("insert-column --block-file 'blk") + '\0' + "X.txt' --at 1",
         "a word of a step cannot hold a NUL character: 'blk\\0X.txt'"},
        {"sort --start 2x", "--start: must be a whole number"},
        {"no-such-command", "unknown command 'no-such-command'"},
        {"insert-into-column --data 'open", "a single quote is not closed"},
        {"insert-into-column --data \"open", "a double quote is not closed"},
        {"insert-into-column --data x\\", "a backslash ends the line"},
        {"sort --start 2; remove-blank-lines", "';' outside quotes"},
        {"insert-into-column --data a|b", "'|' outside quotes"},
        {"insert-column --block-file -", "--block-file: a recipe step cannot read standard input"},
        {"find-replace --find x", "--replace is required"},
        {"insert-into-column --data \xFF", "the line is not valid UTF-8"},
    };
    const std::string output = file("out.txt", "untouched").string();
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        const fs::path recipe = file("bad.tbr", "# checked first\nremove-blank-lines\n" + c.line + "\nsort\n");
        const Result r = runIn({"recipe", "--file", recipe.string(), path("missing.txt"), "-o", output});
        EXPECT_EQ(r.code, 2);
        const std::string prefix = recipe.string() + ":3: ";
        EXPECT_EQ(r.err.substr(0, prefix.size() + c.message.size()), prefix + c.message) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.find('\0'), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(slurp(output), "untouched");
    }
    // A missing recipe is a file that cannot be read.
    const Result missing = runIn({"recipe", "--file", path("none.tbr")}, "x\n");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Cannot open file " + path("none.tbr") + "\n");
}

// A word is judged as the command line parses it: the value of an option is a value, whatever
// it looks like, and the step runs as the command alone does.
TEST_F(RecipeCli, OptionValuesThatLookLikeOptionsAreValues)
{
    const std::vector<std::vector<std::string>> commands = {
        {"find-replace", "--find", "b", "--replace", "-ofoo"},
        {"insert-into-column", "--data", "--help", "--at", "2"},
        {"insert-into-column", "--data", "-o", "--at", "1"},
        {"insert-into-column", "--data", "--output=x", "--at", "1"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.at(1) + " " + command.at(command.size() - 1));
        const Result alone = runIn(command, "abc\ndef\n");
        ASSERT_EQ(alone.code, 0) << alone.err;
        std::vector<std::string> quoted;
        for (const std::string& word : command)
            quoted.push_back("'" + word + "'");
        std::string line;
        for (const std::string& word : quoted)
            line += word + " ";
        const fs::path recipe = file("r.tbr", line + "\n");
        const Result r = runIn({"recipe", "--file", recipe.string()}, "abc\ndef\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, alone.out);
    }
}

TEST_F(RecipeCli, ARefusedStepEndsTheRunWithItsNumberAndNothingWritten)
{
    const std::string output = file("out.txt", "untouched").string();
    const fs::path recipe = file("r.tbr", "# first\nremove-blank-lines\n\ndelete-column --start 1 --end 2 --from 3 --to 2\nsort\n");
    const Result r = runIn({"recipe", "--file", recipe.string(), "-o", output}, "a\n\nb\nc\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Step 2 (delete-column): " + std::string(kRestraint));
    EXPECT_EQ(slurp(output), "untouched");

    // A block file that cannot be read fails the run the same way as a single command.
    const fs::path unreadable = file("u.tbr", "sort\ninsert-column --block-file nowhere.txt\n");
    const Result io = runIn({"recipe", "--file", unreadable.string(), "-o", output}, "a\n");
    EXPECT_EQ(io.code, 1);
    EXPECT_EQ(io.err, "Cannot open file " + (dir / "nowhere.txt").string() + "\n");
    EXPECT_EQ(slurp(output), "untouched");
}

TEST_F(RecipeCli, AStepsOtherMessagesAreNamedAndTheRunGoesOn)
{
    const fs::path recipe = file("r.tbr",
                                 "replace-special --text ';' --token '{TAB}' --once\n"
                                 "all-capital-letters\n"
                                 "replace-special --text ';' --token '{TAB}' --once\n");
    const Result r = runIn({"recipe", "--file", recipe.string()}, "a;b\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "A\tB\n");
    EXPECT_EQ(r.err, "Step 3 (replace-special): Could not find any further occurrences.\n");
}

TEST_F(RecipeCli, StandardInputIsReadOnce)
{
    // The recipe from standard input needs the text from a file, and the other way round.
    const std::string input = file("in.txt", "b\na\n").string();
    const Result fromStdin = runIn({"recipe", "--file", "-", input}, "sort\n");
    EXPECT_EQ(fromStdin.code, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out, "a\nb\n");
    const Result both = runIn({"recipe", "--file", "-"}, "sort\n");
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.err.find("standard input can be read only once"), std::string::npos) << both.err;
}

TEST_F(RecipeCli, HelpListAndCompletionKnowTheCommand)
{
    const Result help = runIn({"recipe", "--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* part : {"--file", "RECIPE:LINE: MESSAGE", "Step N (COMMAND): MESSAGE", "-o"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    const Result list = runIn({"--list"});
    EXPECT_NE(list.out.find("\nrecipe\t"), std::string::npos);
    const Result completion = runIn({"--completion", "bash"});
    EXPECT_NE(completion.out.find("recipe"), std::string::npos);
}

// A recipe whose steps all stream runs as the chain of its steps: the same bytes as the run
// over the whole text (mixed breaks, a missing final break, a byte order mark, Windows-1252,
// rows dropped and appended, a restraint), over texts long enough to fill many batches.
TEST_F(RecipeCli, StreamedStepsGiveTheBytesOfTheWholeTextRun)
{
    const std::string block = file("block.txt", "B1\nB2\nB3\nB4\n").string();
    const std::string list = file("list.txt", "q\n").string();
    const std::vector<std::string> recipes = {
        "delete-column --start 2 --end 4\ninsert-into-column --data 'é€' --at 2 --from 2 --to 9\n"
        "delete-lines-per-data --list-file " + list + "\nappend-data --data END\n",
        "retain-lines-per-data --list-file " + list + "\ninsert-column --block-file " + block + " --at 1\n",
        "remove-blank-lines\nfind-replace --find a --replace ''\ntruncate-multiple-blanks\n"
        "delete-trailing-blanks\nall-capital-letters\n",
        "insert-delimiter --at 2\nreplace-line-per-data --find 'q' --replace ''\nremove-blank-lines\n",
    };
    std::vector<std::string> inputs = {"", "q", "aq\r\nb  c\n\n  \rq\r\néq x  \n", "\xEF\xBB\xBFq a\nb\n",
                                       "caf\xE9 q\r\nb a\r\n"};
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += (i % 3 ? "a b  \xC3\xA9q" : "  xa") + std::to_string(i) + (i % 7 ? "\n" : "\r\n");
    inputs.push_back(many);
    inputs.push_back(many.substr(0, many.size() - 1) + "q");
    for (std::size_t r = 0; r < recipes.size(); ++r) {
        const fs::path recipe = file("r" + std::to_string(r) + ".tbr", recipes[r]);
        for (const std::string& input : inputs) {
            SCOPED_TRACE(recipes[r] + " over " + input.substr(0, 40));
            Process whole = start({"recipe", "--file", recipe.string()}, [] { setenv("TABULEX_WHOLE_TEXT", "1", 1); });
            const Result expected = finish(whole, input);
            const Result r2 = runIn({"recipe", "--file", recipe.string()}, input);
            EXPECT_EQ(r2.code, expected.code);
            EXPECT_EQ(r2.out, expected.out);
            EXPECT_EQ(r2.err, expected.err);
        }
    }
}

// `yes abcdef | tabulex-cli recipe --file R | head -3`: the first rows come out while the input
// still flows, and the program ends when the reader goes; the memory stays that of a few
// batches of rows, far below the text.
TEST_F(RecipeCli, AnEndlessInputStreamsThroughTheChainInLittleMemory)
{
    const fs::path recipe = file("r.tbr", "delete-column --start 2 --end 4\nall-capital-letters\nappend-data --data E\n");
    Process p = start({"recipe", "--file", recipe.string()});
    std::atomic<bool> inputEnded{false};
    std::thread writer([&] {
        std::string block;
        for (int i = 0; i < 10000; ++i)
            block += "abcdef\n";
        // A bound, so that a program that waits for the end cannot hang the test.
        for (std::size_t sent = 0; sent < (std::size_t(256) << 20);) {
            const ssize_t n = write(p.in, block.data(), block.size());
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        inputEnded = true;
        close(p.in);
    });
    std::string out;
    char buf[4096];
    while (std::count(out.begin(), out.end(), '\n') < 3) {
        const ssize_t n = read(p.out, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    const bool endedBeforeOutput = inputEnded;
    close(p.out);
    close(p.err);
    writer.join();
    exitStatus(p.pid);
    EXPECT_FALSE(endedBeforeOutput);
    EXPECT_EQ(out.substr(0, 21), "ADEF E\nADEF E\nADEF E\n");
    SKIP_UNDER_SANITIZERS("the peak memory of a run is measured");

    // 200 MB through five steps, read to its end: the peak is a small part of the text; also
    // when the last step drops every row, so that no row comes out until the end.
    file("list.txt", "IJK\n");
    const struct {
        std::string recipe;
        std::size_t rowsAtLeast;
    } long_runs[] = {
        {"delete-column --start 2 --end 4\ninsert-into-column --data 'X' --at 2\n"
         "find-replace --find d --replace ''\ndelete-trailing-blanks\nappend-data --data E\n",
         7000000},
        {"all-capital-letters\ndelete-lines-per-data --list-file list.txt\n", 0},
    };
    for (const auto& run : long_runs) {
        SCOPED_TRACE(run.recipe);
        const fs::path recipe = file("long.tbr", run.recipe);
        Process q = start({"recipe", "--file", recipe.string()});
        std::thread feeder([&] {
            std::string block;
            for (int i = 0; i < 10000; ++i)
                block += "abcdefgh ijklmnop " + std::to_string(i) + "\n";
            for (std::size_t sent = 0; sent < (std::size_t(200) << 20);) {
                const ssize_t n = write(q.in, block.data(), block.size());
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            close(q.in);
        });
        std::size_t rows = 0;
        for (ssize_t n; (n = read(q.out, buf, sizeof buf)) > 0;)
            rows += static_cast<std::size_t>(std::count(buf, buf + n, '\n'));
        feeder.join();
        close(q.out);
        close(q.err);
        int status = 0;
        struct rusage usage {};
        wait4(q.pid, &status, 0, &usage);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_GE(rows, run.rowsAtLeast);
        if (run.rowsAtLeast == 0)
            EXPECT_EQ(rows, 0u);
        EXPECT_LT(usage.ru_maxrss, 64L * 1024) << "peak " << usage.ru_maxrss << " kB";
    }
}

// A refused step ends the chain with its own message only, nothing written, -o untouched; a
// step refused by its options wins over a later one refused the same way, whichever thread
// saw its refusal first; a stop ends the chain with exit 3.
TEST_F(RecipeCli, ARefusalInTheChainIsTheFirstStepsAndWritesNothing)
{
    const std::string output = file("out.txt", "untouched").string();
    std::string input;
    for (int i = 0; i < 20000; ++i)
        input += "row " + std::to_string(i) + "\n";
    const fs::path late = file("late.tbr", "delete-column --start 1 --end 2\nappend-data --data x --from 3 --to 2\n"
                                           "delete-column --start 1 --end 2 --from 5 --to 4\n");
    const Result r = runIn({"recipe", "--file", late.string(), "-o", output}, input);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "Step 2 (append-data): " + std::string(kRestraint));
    EXPECT_EQ(slurp(output), "untouched");
    // The row restraint needs more rows than the text has after step 1: found at the text's end.
    const fs::path shortText = file("short.tbr", "delete-lines-per-data --list-file list.txt\n"
                                                 "delete-column --start 1 --end 2 --from 2\n");
    file("list.txt", "row\n");
    const Result s = runIn({"recipe", "--file", shortText.string()}, input);
    EXPECT_EQ(s.code, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "Step 2 (delete-column): " + std::string(kRestraint));

    // A stop while the chain waits for more input.
    const fs::path plain = file("plain.tbr", "delete-column --start 1 --end 2\nall-small-letters\n");
    Process p = start({"recipe", "--file", plain.string()});
    const std::string some = "abc\n";
    ASSERT_EQ(write(p.in, some.data(), some.size()), static_cast<ssize_t>(some.size()));
    ASSERT_TRUE(catchesInterrupt(p.pid));
    kill(p.pid, SIGINT);
    close(p.in);
    char buf[256];
    std::string err;
    for (ssize_t n; (n = read(p.err, buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<std::size_t>(n));
    close(p.out);
    close(p.err);
    const Result stopped = exitStatus(p.pid);
    EXPECT_EQ(stopped.code, 3);
    EXPECT_EQ(err, "Processing stopped!\n");
}
