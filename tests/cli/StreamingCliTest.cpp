// The per-row commands stream: they give the same bytes as the run over the whole text, their
// output begins before an endless input ends, and a refusal still writes nothing.
#include "CliRunner.h"
#include "Sanitizers.h"
#include "core/Pseudorandom.h"
#include "core/Utf16Text.h"

#include <atomic>
#include <cstdlib>
#include <sys/resource.h>

using namespace tabulex::cli::test;
using tabulex::testing::Pseudorandom;
using namespace std::string_literals;

namespace {

// The run over the whole text, as before streaming.
Result runWhole(const std::vector<std::string>& args, const std::string& input)
{
    Process p = start(args, [] { setenv("TABULEX_WHOLE_TEXT", "1", 1); });
    return finish(p, input);
}

std::u16string widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Rows made of the pieces, with mixed breaks; the last one without a break when `finalBreak`
// is false.
std::string randomRows(Pseudorandom& random, std::size_t rows, const std::vector<std::string>& pieces,
                       bool finalBreak)
{
    static const char* const breaks[] = {"\n", "\r\n", "\r", "\n"};
    std::string text;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = random() % 14; i > 0; --i)
            text += pieces[random() % pieces.size()];
        if (r + 1 < rows || finalBreak)
            text += breaks[random() % 4];
    }
    return text;
}

}  // namespace

TEST_F(Cli, StreamedCommandsGiveTheBytesOfTheWholeTextRun)
{
    // Data files of several lines, one with a character Windows-1252 lacks; more lines than some
    // texts have rows, fewer than others.
    const std::string list = file("list.txt", "L1\n\xE2\x86\x92\n\nL4\nL5\nL6\nL7\nL8\n").string();
    const std::string block = file("block.txt", "x\r\nyy\r\n\xC3\xA9").string();
    const std::string longBlock = file("long.txt", std::string(40, 'Z') + "\n" + std::string(40, '!')).string();
    const std::string items = file("items.txt", "a\n\xC3\xA9\n12\n").string();
    const std::vector<std::vector<std::string>> commands = {
        {"capitalize-first-letter", "--each", "sentence"},
        {"find-replace", "--find", "a", "--replace", "bb", "--match-case"},
        {"find-replace", "--find", ", ", "--replace", ""},
        {"find-replace", "--find", "B", "--replace", "\xE2\x82\xAC"},
        {"find-replace", "--find", "\xC3\xA9", "--replace", "\xE2\x86\x92"},
        {"replace-data-with-list", "--find", "a", "--list-file", list},
        {"replace-data-with-list", "--find", "b ", "--list-file", block},
        {"replace-in-column", "--find", "ab", "--replace", "b", "--start", "2", "--end", "9"},
        {"replace-in-column", "--find", "\xC3\xA9", "--replace", "", "--start", "1", "--end", "40"},
        {"insert-column", "--block-file", list, "--at", "3"},
        {"insert-column", "--block-file", block, "--at", "2", "--symmetrical"},
        {"insert-column", "--block-file", longBlock, "--at", "1"},
        {"delete-column", "--start", "2", "--end", "4"},
        {"delete-column", "--start", "2", "--end", "4", "--from", "3", "--to", "7"},
        {"retain-column", "--start", "2", "--end", "5", "--from", "2"},
        {"insert-into-column", "--data", "\xC3\xA9", "--at", "3"},
        {"insert-into-column", "--data", "\xE2\x86\x92", "--at", "2"},
        {"insert-delimiter", "--at", "3"},
        {"all-capital-letters"},
        {"all-small-letters"},
        {"capitalize-first-letter"},
        {"delete-all-letters"},
        {"delete-all-numerics"},
        {"delete-all-special-characters"},
        {"delete-leading-blanks"},
        {"delete-trailing-blanks", "--from", "2", "--to", "4"},
        {"replace-line-per-data", "--find", "a", "--replace", "x\xE2\x82\xAC"},
        {"append-data", "--data", "\xE2\x86\x92", "--find", "b"},
        {"remove-markers"},
        {"copy-column", "--start", "2", "--end", "4", "--at", "1"},
        {"copy-column", "--start", "3", "--end", "2"},
        {"truncate-multiple-blanks"},
        {"remove-blank-lines"},
        {"delete-lines-per-data", "--list-file", items},
        {"delete-lines-per-data", "--list-file", items, "--before"},
        {"delete-lines-per-data", "--list-file", items, "--after"},
        {"retain-lines-per-data", "--list-file", items},
        {"retain-lines-per-data", "--list-file", items, "--before"},
        {"retain-lines-per-data", "--list-file", items, "--after"},
    };
    const std::vector<std::string> ascii = {"a", "b", "C", " ", "\t", "1", ",", "12-->", "x", ". ", "!"};
    const std::vector<std::string> utf8 = {"a", "b", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "2", "?"};
    const std::vector<std::string> windows1252 = {"a", "b", " ", "\xE9", "\x80", "\xC3\xA9", "3-->"};
    Pseudorandom random(20);
    std::vector<std::pair<std::string, std::string>> texts = {
        {"ascii", randomRows(random, 30, ascii, true)},
        {"ascii without a final break", randomRows(random, 30, ascii, false)},
        {"utf-8", randomRows(random, 30, utf8, true)},
        {"utf-8 with a byte order mark", "\xEF\xBB\xBF" + randomRows(random, 30, utf8, false)},
        {"windows-1252", randomRows(random, 30, windows1252, false)},
        {"utf-16 le", tabulex::testing::utf16le(widen(randomRows(random, 20, ascii, true)) + u"\u00E9\u20AC")},
        {"utf-16 be", tabulex::testing::utf16be(widen(randomRows(random, 20, ascii, false)))},
        {"one row", "ab\xC3\xA9" "cd"},
        {"empty", ""},
        {"a byte order mark alone", "\xEF\xBB\xBF"},
        // Rows dropped at the end: the last row kept ends as the text did.
        {"blank rows at the end without a final break", "ab\r\n \n\0\n  "s},
        {"blank rows at the end with a final break", "ab\r\n\n \r"},
        {"every row blank", " \r\n\n  \r"},
        {"every row blank without a final break", "\n  "},
        {"utf-16 without a final break, last row blank", tabulex::testing::utf16le(u"a\u00E9\r\n\nb\r \n ")},
    };
    // Larger than the blocks it is read in: ASCII, then UTF-8, then a Windows-1252 byte near the end.
    std::string large = randomRows(random, 12000, ascii, true) + randomRows(random, 8000, utf8, true);
    texts.emplace_back("large utf-8", large);
    texts.emplace_back("large windows-1252", large + "\xE9t\xE9\r\n" + randomRows(random, 50, ascii, false));
    // UTF-8 from its first row on, and the same with a Windows-1252 byte near its end: as INPUT
    // too, where the rest of the file is checked where it lies.
    const std::string firstRow = "\xC3\xA9t\xC3\xA9 " + randomRows(random, 9000, utf8, true);
    const std::vector<std::pair<std::string, std::string>> fileTexts = {
        {"utf-8 from the first row", firstRow},
        {"windows-1252 after utf-8 from the first row", firstRow + "\xE9t\xE9\r\n" + randomRows(random, 50, ascii, false)},
    };
    texts.insert(texts.end(), fileTexts.begin(), fileTexts.end());
    const fs::path in = dir / "in.txt";
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] + " " + args[2] : ""));
        for (const auto& [name, text] : texts) {
            SCOPED_TRACE(name);
            const Result whole = runWhole(args, text);
            const Result streamed = run(args, text);
            EXPECT_EQ(streamed.code, whole.code);
            EXPECT_EQ(streamed.err, whole.err);
            EXPECT_TRUE(streamed.out == whole.out) << "the outputs differ";
        }
        for (const auto& [name, text] : fileTexts) {
            SCOPED_TRACE(name + " as INPUT");
            spit(in, text);
            std::vector<std::string> fromFile = args;
            fromFile.push_back(in.string());
            const Result whole = runWhole(fromFile, "");
            const Result streamed = run(fromFile);
            EXPECT_EQ(streamed.code, whole.code);
            EXPECT_EQ(streamed.err, whole.err);
            EXPECT_TRUE(streamed.out == whole.out) << "the outputs differ";
        }
    }
}

TEST_F(Cli, AnEndlessInputIsStreamedThroughHead)
{
    // `yes abcdef | tabulex-cli delete-column --start 2 --end 4 | head -3`: the first rows come
    // out while the input still flows; then the reader goes and the program ends.
    const std::string list = file("list.txt", "1\n2\n").string();
    const std::string utf8 = "caf\xC3\xA9 line text 12345\n";
    const struct {
        std::vector<std::string> args;
        std::string head;
        std::string row = "abcdef\n";
    } cases[] = {
        // UTF-8 rows, the first one beyond ASCII: read as UTF-8 after the hold-back, declared, or
        // by a command whose bytes are the same under either reading.
        {{"delete-column", "--start", "2", "--end", "4"}, std::string(3, '\0'), utf8},
        {{"delete-column", "--start", "2", "--end", "4", "--encoding", "utf-8"}, std::string(3, '\0'), utf8},
        {{"all-capital-letters"}, std::string(3, '\0'), utf8},
        {{"remove-blank-lines"}, std::string(3, '\0'), utf8},
        {{"find-replace", "--find", "line", "--replace", "row"}, std::string(3, '\0'), utf8},
        {{"delete-column", "--start", "2", "--end", "4"}, "adef\nadef\nadef\n"},
        {{"find-replace", "--find", "cd", "--replace", "X"}, "abXef\nabXef\nabXef\n"},
        {{"replace-data-with-list", "--find", "b", "--list-file", list}, "a1cdef\na2cdef\nabcdef\n"},
        {{"capitalize-first-letter", "--each", "sentence"}, "abcdef\nabcdef\nabcdef\n"},
        {{"remove-blank-lines"}, "abcdef\nabcdef\nabcdef\n"},
        {{"delete-lines-per-data", "--list-file", list, "--before"}, "abcdef\nabcdef\nabcdef\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const HeadOfEndless run = headOfEndlessInput(c.args, c.row);
        EXPECT_FALSE(run.endedBeforeOutput);
        std::string head = c.head;
        if (head == std::string(3, '\0')) {
            // Three rows of the UTF-8 text as the command leaves them.
            head.clear();
            const Result one = runWhole(c.args, c.row);
            for (int i = 0; i < 3; ++i)
                head += one.out;
        }
        EXPECT_EQ(run.out.substr(0, head.size()), head);
    }
}

TEST_F(Cli, ARefusalThatDependsOnTheWholeTextWritesNothing)
{
    // The restraint needs a row after From; whether there is one is known only when the text
    // has been read that far.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string message = kRestraint;
    } cases[] = {
        {"one row", {"delete-column", "--start", "2", "--end", "3", "--from", "1"}, "abc\n"},
        {"From on the last row", {"insert-into-column", "--data", "X", "--from", "3"}, "a\nb\nc"},
        {"From beyond the text", {"delete-trailing-blanks", "--from", "9"}, "a \nb \nc \n"},
        {"copy-column's options", {"copy-column", "--start", "0", "--end", "2"}, "a\nb\n",
         "Column parameters can not equal 0.\n"},
        {"To before From", {"retain-column", "--start", "1", "--end", "2", "--from", "4", "--to", "2"},
         "a\nb\nc\nd\ne\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = dir / "out.txt";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", output.string()});
        const Result r = run(args, c.input);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(fs::exists(output));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0) << "a file was left";
        // On standard output nothing comes either.
        const Result toStdout = run(c.args, c.input);
        EXPECT_EQ(toStdout.code, 2);
        EXPECT_EQ(toStdout.out, "");
        // An existing output file stays as it was.
        spit(output, "kept");
        EXPECT_EQ(run(args, c.input).code, 2);
        EXPECT_EQ(slurp(output), "kept");
        fs::remove(output);
    }
}

namespace {

// Rows of ASCII for several blocks, then a row that makes the text Windows-1252 (A3) while it
// holds a UTF-8 character (C3 A9): the arrow the command puts in cannot be written faithfully.
// Nothing has gone out by then, neither to standard output nor to -o.
void expectLateWindows1252Refusal(const fs::path& dir, const std::vector<std::string>& args)
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += "abc\n";
    text += "caf\xC3\xA9 \xA3" "10\n";
    const std::string message = "The result holds characters that Windows-1252 cannot represent; (standard input) "
                                "is read as Windows-1252 (convert it to UTF-8 first).\n";
    for (const Result& r : {run(args, text), runWhole(args, text)}) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, message);
        EXPECT_EQ(r.out, "");
    }
    const fs::path output = dir / "out.txt";
    spit(output, "kept");
    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"-o", output.string()});
    const Result r = run(toFile, text);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(slurp(output), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a file was left";
    // Without the UTF-8 character the text is plain Windows-1252 and goes out as UTF-8.
    text.replace(text.size() - 7, 2, "e");
    const Result plain = run(args, text);
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.err, "tabulex-cli: the result holds characters that Windows-1252 cannot represent; it is "
                         "written as UTF-8\n");
    EXPECT_TRUE(plain.out == runWhole(args, text).out);
}

}  // namespace

TEST_F(Cli, AWindows1252RefusalThatComesLateWritesNothing)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"insert-into-column", "--data", "\xE2\x86\x92", "--at", "2"},
          std::vector<std::string>{"find-replace", "--find", "b", "--replace", "\xE2\x86\x92"}}) {
        SCOPED_TRACE(args.front());
        expectLateWindows1252Refusal(dir, args);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}


namespace {

// A run from standard input, from INPUT as a file, and over the whole text.
std::vector<std::pair<std::string, Result>> runEveryWay(const fs::path& dir, const std::vector<std::string>& args,
                                                        const std::string& input)
{
    const fs::path in = dir / "in.txt";
    spit(in, input);
    std::vector<std::string> fromFile = args;
    fromFile.push_back(in.string());
    return {{"(standard input)", run(args, input)},
            {in.string(), run(fromFile, input)},
            {"(standard input)", runWhole(args, input)}};
}

}  // namespace

TEST_F(Cli, EveryKindOfCommandReadsTheEncodingItIsGiven)
{
    const std::string items = file("items.txt", "\xC3\xA9\n").string();
    const fs::path recipe = file("steps.tbr", "delete-column --start 4 --end 5\n");
    const std::vector<std::string> del = {"delete-column", "--start", "4", "--end", "5"};
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        // The output read by the rule, as UTF-8 and as Windows-1252; a UTF-8 reading that fails
        // names this row.
        std::string automatic, utf8, windows1252;
        std::size_t notUtf8Row = 0;
    } cases[] = {
        {"a streamed command over UTF-8", del, "caf\xC3\xA9s\nzz\n", "cafs\nzz\n", "cafs\nzz\n", "caf\xA9s\nzz\n"},
        {"a streamed command over Windows-1252", del, "ab\ncaf\xE9s\n", "ab\ncafs\n", "", "ab\ncafs\n", 2},
        {"a streamed command over UTF-16", {"delete-column", "--start", "1", "--end", "2"},
         "\xFF\xFE" "a\0b\0\n\0c\0"s, "\xFF\xFE" "b\0\n\0"s, "", "\xFE" "a\0b\0\n" "c\0"s, 1},
        {"a line filter with an item beyond ASCII", {"delete-lines-per-data", "--list-file", items},
         "caf\xC3\xA9\nx\n", "x\n", "x\n", "caf\xC3\xA9\nx\n"},
        {"a command over the whole text", {"sort"}, "b\n\xE9\na\n", "a\nb\n\xE9\n", "", "a\nb\n\xE9\n", 2},
        {"a command that reads its input itself", {"replace-special", "--text", "x", "--token", "{TAB}"},
         "x\xE9\n", "\t\xE9\n", "", "\t\xE9\n", 1},
        {"a recipe", {"recipe", "--file", recipe.string()}, "caf\xC3\xA9s\nzz\n", "cafs\nzz\n", "cafs\nzz\n",
         "caf\xA9s\nzz\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* encoding : {"", "auto", "utf-8", "windows-1252"}) {
            SCOPED_TRACE(encoding);
            std::vector<std::string> args = c.args;
            if (*encoding)
                args.insert(args.end(), {"--encoding", encoding});
            const bool utf8 = std::string_view(encoding) == "utf-8";
            const std::string& expected = utf8 ? c.utf8 : std::string_view(encoding) == "windows-1252" ? c.windows1252 : c.automatic;
            for (const auto& [name, r] : runEveryWay(dir, args, c.input)) {
                if (utf8 && c.notUtf8Row) {
                    EXPECT_EQ(r.code, 1);
                    EXPECT_EQ(r.err, name + ", row " + std::to_string(c.notUtf8Row) +
                                         ": not UTF-8 (read it with --encoding windows-1252 or auto)\n");
                } else {
                    EXPECT_EQ(r.code, 0) << r.err;
                    EXPECT_TRUE(r.out == expected) << ::testing::PrintToString(r.out);
                }
            }
            if (utf8 && c.notUtf8Row) {
                // A file named by -o is left as it was.
                const fs::path output = dir / "out.txt";
                spit(output, "kept");
                std::vector<std::string> toFile = args;
                toFile.insert(toFile.end(), {"-o", output.string()});
                EXPECT_EQ(run(toFile, c.input).code, 1);
                EXPECT_EQ(slurp(output), "kept");
                fs::remove(output);
            }
        }
    }
    // A command that only counts reads the characters so too.
    const Result asWindows1252 = run({"total-characters", "--encoding", "windows-1252"}, "caf\xC3\xA9\n");
    EXPECT_EQ(asWindows1252.out, run({"total-characters"}, "cafXY\n").out);
    EXPECT_EQ(run({"total-characters", "--encoding", "utf-8"}, "caf\xC3\xA9\n").out, run({"total-characters"}, "cafX\n").out);
    // Any other name is a usage error.
    const Result wrong = run({"delete-column", "--start", "1", "--end", "2", "--encoding", "latin-1"}, "ab\n");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.out, "");
}

TEST_F(Cli, APipeHoldsBackAtMost64MegabytesThenTakesTheTextAsUtf8)
{
    // More than 64 MB of UTF-8 rows, the first one beyond ASCII, then a Windows-1252 byte. From a
    // pipe the text was taken as UTF-8 by then: the run ends naming the row. From a file the
    // whole text is checked first and read as Windows-1252, as it is read whole.
    const std::string row = "caf\xC3\xA9 line text 12345\n";
    std::string text;
    const std::size_t rows = ((std::size_t(64) << 20) + (std::size_t(1) << 20)) / row.size();
    text.reserve(rows * row.size() + 16);
    for (std::size_t i = 0; i < rows; ++i)
        text += row;
    text += "d\xE9j\xE0\nend\n";
    const std::vector<std::string> args = {"delete-column", "--start", "4", "--end", "5"};
    const fs::path output = dir / "out.txt";
    spit(output, "kept");
    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"-o", output.string()});
    const Result piped = run(toFile, text);
    EXPECT_EQ(piped.code, 1);
    EXPECT_EQ(piped.err, "(standard input), row " + std::to_string(rows + 1) +
                             ": not UTF-8; its first 64 MB were UTF-8, so the text was taken as UTF-8 (a pipe is not "
                             "held back longer): declare its encoding with --encoding windows-1252, or give it as a "
                             "file\n");
    EXPECT_EQ(slurp(output), "kept");

    const fs::path in = dir / "in.txt";
    spit(in, text);
    std::vector<std::string> fromFile = args;
    fromFile.push_back(in.string());
    const Result fromDisk = run(fromFile);
    EXPECT_EQ(fromDisk.code, 0) << fromDisk.err;
    const std::string asWindows1252 = "caf\xA9 line text 12345\n";  // "cafÃ©": the Ã goes
    EXPECT_EQ(fromDisk.out.size(), rows * asWindows1252.size() + 8);
    EXPECT_TRUE(fromDisk.out.starts_with(asWindows1252 + asWindows1252));
    EXPECT_TRUE(fromDisk.out.ends_with(asWindows1252 + "d\xE9j\nend\n"));
    // Declared, the same pipe goes through at once.
    std::vector<std::string> declaring = args;
    declaring.insert(declaring.end(), {"--encoding", "windows-1252"});
    const Result declared = run(declaring, text);
    EXPECT_EQ(declared.code, 0);
    EXPECT_TRUE(declared.out == fromDisk.out);
}

TEST_F(Cli, RowsGoOutWhileTheInputWaitsAndEachRowAtOnceOnATerminal)
{
    // `tail -f log | tabulex-cli ...`: the rows done go out before the program waits for more,
    // whether standard output is a pipe or a terminal.
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        int master = -1;
        std::string slave;
        if (terminal) {
            master = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master, 0);
            ASSERT_EQ(grantpt(master), 0);
            ASSERT_EQ(unlockpt(master), 0);
            slave = ptsname(master);
        }
        Process p = start({"all-capital-letters"}, [&] {
            if (terminal) {
                const int fd = open(slave.c_str(), O_WRONLY | O_NOCTTY);
                dup2(fd, STDOUT_FILENO);
                close(fd);
            }
        });
        const int from = terminal ? master : p.out;
        ASSERT_EQ(write(p.in, "first\nsecond\n", 13), 13);
        // The input stays open: the rows come out all the same (or the test ends after a minute).
        std::string out;
        char buf[256];
        for (int i = 0; i < 600 && out.find("SECOND") == std::string::npos; ++i) {
            pollfd ready{from, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                const ssize_t n = read(from, buf, sizeof buf);
                if (n <= 0)
                    break;
                out.append(buf, static_cast<std::size_t>(n));
            }
        }
        EXPECT_NE(out.find("FIRST"), std::string::npos);
        EXPECT_NE(out.find("SECOND"), std::string::npos);
        close(p.in);
        exitStatus(p.pid);
        close(p.out);
        close(p.err);
        if (terminal)
            close(master);
    }
}

TEST_F(Cli, ALongFirstRowReadAheadForTheRestraintIsNotCopied)
{
    SKIP_UNDER_SANITIZERS("the run's address space is limited to 320 MB");
    // --from/--to reads the rows up to From and one more before any goes out. A first row of
    // 48 MB of ASCII is kept as its bytes meanwhile: the run fits in 320 MB of address space,
    // where a copy of its characters (four bytes each, twice) would not.
    const fs::path in = dir / "in.txt";
    spit(in, std::string(48u << 20, 'a') + "\nbcdef\ncdefg\n");
    Process p = start({"delete-column", "--start", "2", "--end", "4", "--from", "1", "--to", "3", in.string()}, [] {
        rlimit rl{320u << 20, 320u << 20};
        setrlimit(RLIMIT_AS, &rl);
    });
    const Result r = finish(p, "");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.size(), (48u << 20) - 2 + 1 + 8);
    EXPECT_TRUE(r.out.ends_with("a\nbef\ncfg\n"));
}
