// End-to-end runs of `tabulex-cli recipe`: several operations over one text in one process.
#include "CliRunner.h"
#include "Sanitizers.h"
#include "core/ShellWords.h"
#include "core/Utf16Text.h"

#include <atomic>
#include <sys/resource.h>

using namespace tabulex::cli::test;
using tabulex::testing::utf16be;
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
    const HeadOfEndless head = headOfEndlessInput({"recipe", "--file", recipe.string()}, "abcdef\n");
    EXPECT_FALSE(head.endedBeforeOutput);
    EXPECT_EQ(head.out.substr(0, 21), "ADEF E\nADEF E\nADEF E\n");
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
        char buf[4096];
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

namespace {

// Where two results part, briefly: a difference deep in a long text is shown by its place.
::testing::AssertionResult sameBytes(const std::string& a, const std::string& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t from = at < 20 ? 0 : at - 20;
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << at << ": '" << a.substr(from, 60) << "' against '" << b.substr(from, 60)
                                         << "'";
}

}  // namespace

// Steps that need the whole text among streaming ones: each runs as it runs alone, and the text
// goes from one part to the next as bytes in its format. The result is that of the whole-text
// run, byte for byte and in its messages and exit code, and that of the same commands piped,
// each after the first reading the text in the encoding it was written in: UTF-8 with and
// without a byte order mark, Windows-1252, UTF-16 of both byte orders, mixed breaks, an empty
// last row without a break, a Windows-1252 text that gains a character it cannot hold (written
// as UTF-8) or that cannot be written faithfully (refused), a step refused mid-recipe.
TEST_F(RecipeCli, WholeTextStepsAmongStreamingStepsGiveTheBytesOfThePipeAndOfTheWholeTextRun)
{
    const std::string kNotice = "characters that Windows-1252 cannot represent";
    const std::string list = file("list.txt", "q\n").string();
    using Steps = std::vector<std::vector<std::string>>;
    const std::vector<Steps> recipes = {
        {{"delete-column", "--start", "1", "--end", "1"}, {"sort"}, {"delete-trailing-blanks"}},
        {{"sort", "--descending"}, {"insert-into-column", "--data", "\xC3\xA9", "--at", "2"}, {"reverse-order"},
         {"append-data", "--data", "E"}},
        {{"truncate-multiple-blanks"}, {"align-columns"}, {"sort"}, {"find-replace", "--find", " ", "--replace", "_"}},
        {{"remove-blank-lines"}, {"shuffle-data", "--lower-row", "2"}, {"reverse-order", "--start", "3"},
         {"delete-lines-per-data", "--list-file", list}, {"mark-duplicate-lines"}},
        {{"insert-into-column", "--data", "\xE2\x86\x92", "--at", "1", "--from", "1", "--to", "2"}, {"sort"},
         {"all-capital-letters"}},
        {{"all-small-letters"}, {"sort"}, {"shuffle-data"}, {"all-capital-letters"}},
        // Windows-1252 bytes that are valid UTF-8 once a column goes: still Windows-1252.
        {{"sort"}, {"delete-column", "--start", "7", "--end", "8"}, {"reverse-order"},
         {"insert-into-column", "--data", "|", "--at", "6"}},
    };
    struct Input {
        std::string bytes;
        std::string encoding;  // how the pipe's later commands read the text
        // Piped, a command reads the last row of a text without a final break with the common
        // break, where the whole-text run and the recipe keep the one the row had when a
        // reordering moved it last: with mixed breaks the pipe gives other bytes.
        bool pipeAlike = true;
    };
    std::string many;
    for (int i = 0; i < 30000; ++i)
        many += (i % 3 ? "b a  \xC3\xA9q" : "  xa") + std::to_string(i * 7919 % 30011) + std::string(40, 'z') +
                (i % 7 ? "\n" : "\r\n");
    const std::vector<Input> inputs = {
        {"", "auto"},
        {"b  x \nA y\r\nc z  \n\na\n", "auto"},
        {"\xEF\xBB\xBFq 2\r\nb 1\r\n1 q", "auto"},
        {"b\n1\nc", "auto"},
        {"caf\xE9 b\r\nA\r\n\xE9t\xE9", "windows-1252"},
        {"caf\xC3\xA9 \xE9\nb\n", "windows-1252"},  // also holds UTF-8: gaining a character is refused
        {utf16le(u"b \u00e9\r\na\u20ac\r\nq 1\r\n"), "auto"},
        {utf16be(u"z\nb\u00e9\na"), "auto"},
        {many, "auto"},
        {many.substr(0, many.size() - 1), "auto", false},
    };
    for (std::size_t k = 0; k < recipes.size(); ++k) {
        std::string lines;
        for (const auto& words : recipes[k])
            lines += tabulex::shellCommandLine(words) + "\n";
        const fs::path recipe = file("mixed" + std::to_string(k) + ".tbr", lines);
        for (const Input& input : inputs) {
            SCOPED_TRACE(lines + "over " + input.bytes.substr(0, 30));
            Process whole = start({"recipe", "--file", recipe.string()}, [] {
                setenv("LC_ALL", "C", 1);
                setenv("TABULEX_WHOLE_TEXT", "1", 1);
            });
            const Result expected = finish(whole, input.bytes);
            const Result parts = runIn({"recipe", "--file", recipe.string()}, input.bytes);
            EXPECT_EQ(parts.code, expected.code);
            EXPECT_TRUE(sameBytes(parts.out, expected.out));
            EXPECT_EQ(parts.err, expected.err);

            Result piped{0, input.bytes, ""};
            std::string encoding = "auto";
            for (const auto& words : recipes[k]) {
                std::vector<std::string> command = words;
                command.insert(command.end(), {"--encoding", encoding});
                const Result step = runIn(command, piped.out);
                piped = {step.code, step.code == 0 ? step.out : "", piped.err + step.err};
                if (step.code != 0)
                    break;
                encoding = step.err.find(kNotice) != std::string::npos ? "utf-8" : input.encoding;
            }
            EXPECT_EQ(parts.code, piped.code) << piped.err;
            if (input.pipeAlike)
                EXPECT_TRUE(sameBytes(parts.out, piped.out));
            EXPECT_EQ(parts.err.find(kNotice) != std::string::npos,
                      piped.err.find(kNotice) != std::string::npos);
        }
    }
}

// An empty last row without a break, which the bytes between two parts cannot show, is kept as
// the whole-text run keeps it (piped, the next command would read the break before it as the
// text's final break and lose the row). And the break of a last row without one, which a
// reordering gives it once it moves, is the one the text before gave it.
TEST_F(RecipeCli, PartsKeepWhatTheBytesBetweenThemCannotShow)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"delete-all-letters\nsort\nappend-data --data E\n", "b\n1\nc"},
        {"delete-all-letters\nreverse-order\n", "b\n1\nc"},
        {"delete-all-letters\nalign-columns\nreverse-order\nall-capital-letters\n", "b\r\n1\r\nc"},
        {"sort --descending\nall-capital-letters\nreverse-order\n", "a\r\nc\nb"},
        {"sort\ndelete-lines-per-data --list-file list.txt\nreverse-order\n", "q\r\nb\r\nz\nq"},
        {"delete-all-letters\nsort\n", utf16be(u"z\nb\u00e9\na")},
    };
    file("list.txt", "z\n");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const fs::path recipe = file("kept" + std::to_string(k) + ".tbr", cases[k].first);
        SCOPED_TRACE(cases[k].first);
        Process whole = start({"recipe", "--file", recipe.string()}, [] {
            setenv("LC_ALL", "C", 1);
            setenv("TABULEX_WHOLE_TEXT", "1", 1);
        });
        const Result expected = finish(whole, cases[k].second);
        const Result parts = runIn({"recipe", "--file", recipe.string()}, cases[k].second);
        EXPECT_EQ(parts.code, 0) << parts.err;
        EXPECT_EQ(parts.out, expected.out);
    }
    const fs::path recipe = file("kept.tbr", cases[0].first);
    EXPECT_EQ(runIn({"recipe", "--file", recipe.string()}, cases[0].second).out, " E\n E\n1 E");
}

// A refusal in a later part writes nothing, to -o (left as it was) as to standard output, after
// earlier parts ran to their end; the messages are those of the whole-text run.
TEST_F(RecipeCli, ARefusalAfterWholeTextStepsWritesNothing)
{
    const std::string output = file("out.txt", "untouched").string();
    std::string input;
    for (int i = 0; i < 20000; ++i)
        input += "row " + std::to_string(i % 97) + "\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        // A whole-text step refused after streaming and whole-text steps ran.
        {"sort\nmark-duplicate-lines\ndelete-column --start 1 --end 2\nshuffle-data\nall-capital-letters\n",
         "Step 4 (shuffle-data): Begin row count must be greater than one.\n"},
        // A streaming step refused while the decoded step before it hands its result on.
        {"align-columns\nappend-data --data x --from 3 --to 2\n", "Step 2 (append-data): " + std::string(kRestraint)},
        // A streaming step refused at the text's end, which has fewer rows than it needs.
        {"reverse-order\ndelete-column --start 1 --end 2 --from 30000\nsort\n",
         "Step 2 (delete-column): " + std::string(kRestraint)},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const fs::path recipe = file("late" + std::to_string(k) + ".tbr", cases[k].first);
        SCOPED_TRACE(cases[k].first);
        for (const bool wholeText : {false, true}) {
            Process p = start({"recipe", "--file", recipe.string(), "-o", output}, [wholeText] {
                if (wholeText)
                    setenv("TABULEX_WHOLE_TEXT", "1", 1);
            });
            const Result r = finish(p, input);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, cases[k].second);
            EXPECT_EQ(slurp(output), "untouched");
        }
        const Result toStdout = runIn({"recipe", "--file", recipe.string()}, input);
        EXPECT_EQ(toStdout.code, 2);
        EXPECT_EQ(toStdout.out, "");
        EXPECT_EQ(toStdout.err, cases[k].second);
    }
}

// A stop while the parts of a recipe wait for more input ends every one of them: exit 3, -o left
// as it was.
TEST_F(RecipeCli, AStopEndsEveryPartOfARecipe)
{
    const std::string output = file("out.txt", "untouched").string();
    const fs::path recipe = file("parts.tbr", "delete-column --start 1 --end 2\nsort\nall-small-letters\n"
                                              "align-columns\nremove-blank-lines\n");
    Process p = start({"recipe", "--file", recipe.string(), "-o", output});
    const std::string some = "b x\nA y\n";
    ASSERT_EQ(write(p.in, some.data(), some.size()), static_cast<ssize_t>(some.size()));
    ASSERT_TRUE(catchesInterrupt(p.pid));
    kill(p.pid, SIGINT);
    char buf[256];
    std::string err;
    for (ssize_t n; (n = read(p.err, buf, sizeof buf)) > 0;)
        err.append(buf, static_cast<std::size_t>(n));
    close(p.in);
    close(p.out);
    close(p.err);
    const Result stopped = exitStatus(p.pid);
    EXPECT_EQ(stopped.code, 3);
    EXPECT_EQ(err, "Processing stopped!\n");
    EXPECT_EQ(slurp(output), "untouched");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no file left behind
}
