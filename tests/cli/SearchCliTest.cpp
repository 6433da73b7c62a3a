// End-to-end runs of find-replace, replace-special, break-up-file and replace-byte-in-file.
#include "CliRunner.h"

using namespace tabulex::cli::test;

namespace {

// The commands run with standard input, output and error in files of the test's folder.
class SearchCli : public Cli {
protected:
    // Only launches the command and returns its pid, so a test can act on the process while it
    // still runs, as the interrupt test does. The pid must then be handed to wait.
    pid_t start(const std::vector<std::string>& args, const std::string& input = {})
    {
        return startWithFiles(args, dir, input);
    }
    // Has to name the same folder as start, because the output and errors are read back from files
    // there. Later runs use the same folder, so collect one result before starting the next
    // command.
    Result wait(pid_t pid) { return waitWithFiles(pid, dir); }
    Result run(const std::vector<std::string>& args, const std::string& input = {}) { return wait(start(args, input)); }

    // Each case runs with its input on standard input and must succeed with its output.
    void expectAll(const std::vector<Case>& cases)
    {
        // The qualified name is required: inside this class a plain expectAll finds the member
        // itself and hides the shared function. The lambda passes each case to this fixture's run,
        // so the cases too go through files.
        tabulex::cli::test::expectAll(cases, [this](const std::vector<std::string>& args, const std::string& input) {
            return run(args, input);
        });
    }
};

}  // namespace

TEST_F(SearchCli, FindReplace)
{
    // Replacing is a single pass that doesn't look again at what it has put in. In "aaba" the
    // match starts at the second letter and gives "a" + "baab" = "abaab", which holds "aba" again
    // at its start; a search begun anew would go on growing the text. The UTF-16 cases pass a
    // length of 8 because their text has NUL bytes, where a plain literal would end early.
    expectAll({
                  {"case ignored", {"find-replace", "--find", "cat", "--replace", "dog"}, "cat Cat cAt\n", "dog dog dog\n"},
                  {"case kept", {"find-replace", "--find", "cat", "--replace", "dog", "--match-case"}, "cat Cat\n", "dog Cat\n"},
                  {"letters beyond ASCII", {"find-replace", "--find", "\xC3\xA9t\xC3\xA9", "--replace", "summer"},
                   "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9\n", "summer summer\n"},
                  {"longer replacement", {"find-replace", "--find", "a", "--replace", "bbb"}, "a a a a\n", "bbb bbb bbb bbb\n"},
                  {"replacement holding the text ends", {"find-replace", "--find", "aba", "--replace", "baab"}, "aaba\n",
                   "abaab\n"},
                  {"empty replacement deletes", {"find-replace", "--find", ", ", "--replace", ""}, "a, b, c", "abc"},
                  {"empty search finds nothing", {"find-replace", "--replace", "x"}, "ab\r\ncd", "ab\r\ncd"},
                  {"breaks of every kind kept", {"find-replace", "--find", ",", "--replace", ";"}, "a,b\r\nc,d\re,f\n",
                   "a;b\r\nc;d\re;f\n"},
                  {"never across a line break", {"find-replace", "--find", "ab", "--replace", "X"}, "a\nb\n", "a\nb\n"},
                  {"Windows-1252 stays", {"find-replace", "--find", "x", "--replace", "\xE2\x82\xAC"}, "\xE9x\n", "\xE9\x80\n"},
                  {"UTF-16 stays", {"find-replace", "--find", "b", "--replace", "c"}, std::string("\xFF\xFE" "a\0b\0\n\0", 8),
                   std::string("\xFF\xFE" "a\0c\0\n\0", 8)},
              });
    // A character that Windows-1252 cannot hold turns the whole text into UTF-8.
    const Result r = run({"find-replace", "--find", "x", "--replace", "\xE6\x97\xA5"}, "\xE9x\n");
    // The conversion is a success with a notice, not an error. The byte E9, an é in Windows-1252,
    // comes out as its two UTF-8 bytes C3 A9, followed by the three bytes of the replacement.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "\xC3\xA9\xE6\x97\xA5\n");
    EXPECT_NE(r.err.find("UTF-8"), std::string::npos);
}

TEST_F(SearchCli, ReplaceSpecial)
{
    const std::string token = "--token";
    // Whether matches made by a replacement count depends on the replacement. With ";;" to ";",
    // the text "a;;;b" first becomes "a;;b" and must go on to "a;b". With "aa" to "aaa", the
    // replacement holds the search text, so "aaaa" is two matches and ends as six letters. In
    // reverse the quantity has no effect: 9 is given, yet single tabs are replaced. Text with one
    // LF and two CR LF breaks gets CR LF for a row put in.
    expectAll({
                  {"all", {"replace-special", "--text", ";", token, "{TAB}", "--quantity", "2"}, "a;b;c\n", "a\t\tb\t\tc\n"},
                  {"once", {"replace-special", "--text", ";", token, "{TAB}", "--quantity", "2", "--once"}, "a;b;c\n",
                   "a\t\tb;c\n"},
                  {"reverse", {"replace-special", "--text", ",", token, "{TAB}", "--quantity", "9", "--reverse"},
                   "a\tb\tc\n", "a,b,c\n"},
                  {"reverse CR of each break", {"replace-special", "--text", "X", token, "{CarriageReturn}", "--reverse"},
                   "a\nb\nc\n", "aX\nbX\nc\n"},
                  {"line breaks put in take the file's style", {"replace-special", "--text", ";", token, "{LineFeed}"},
                   "a;b\r\nc\r\n", "a\r\nb\r\nc\r\n"},
                  {"runs of ; become one", {"replace-special", "--text", ";;", token, "{Hex 3B}"}, "a;;;b;;c\n", "a;b;c\n"},
                  {"holding the text: once each", {"replace-special", "--text", "aa", token, "{Hex 61}", "--quantity", "3"},
                   "aaaa\n", "aaaaaa\n"},
                  {"case matters", {"replace-special", "--text", "abc", token, "{Hex 2A}"}, "Abc abc", "Abc *"},
                  {"a byte is its Windows-1252 character: UTF-8", {"replace-special", "--text", "e", token, "{Hex E9}"},
                   "\xE2\x82\xAC" "e\n", "\xE2\x82\xAC\xC3\xA9\n"},
                  {"a byte is its Windows-1252 character: Windows-1252", {"replace-special", "--text", "e", token, "{Hex 80}"},
                   "\xE9" "e\n", "\xE9\x80\n"},
                  {"NUL", {"replace-special", "--text", "0", token, "{Hex 00}"}, "a0b\n", std::string("a\0b\n", 4)},
                  {"nothing found", {"replace-special", "--text", "q", token, "{TAB}"}, "abc\r\n", "abc\r\n"},
                  {"once, nothing found", {"replace-special", "--text", "X", token, "{CarriageReturn}", "--reverse", "--once"},
                   "one line\n", "one line\n", "Could not find any further occurrences.\n"},
                  // The rows of a UTF-8 file are worked on as its bytes: what a decoding would keep stays.
                  {"a byte order mark stays", {"replace-special", "--text", ";", token, "{TAB}"}, "\xEF\xBB\xBF" "a;b",
                   "\xEF\xBB\xBF" "a\tb"},
                  {"a last row emptied, no final break", {"replace-special", "--text", "", token, "{TAB}", "--reverse"},
                   "a\n\t", "a\n"},
                  {"an emptied row after a lone CR stays a row",
                   {"replace-special", "--text", "", token, "{TAB}", "--reverse", "--once"}, "a\r\t\nb", "a\r\rb"},
                  {"rows put in take the most common break", {"replace-special", "--text", ";", token, "{LineFeed}"},
                   "a;b\nc\r\nd\r\n", "a\r\nb\nc\r\nd\r\n"},
                  {"a text without breaks: CR LF", {"replace-special", "--text", ";", token, "{LineFeed}"}, "a;b",
                   "a\r\nb"},
                  {"UTF-16 stays", {"replace-special", "--text", ";", token, "{TAB}"},
                   std::string("\xFF\xFE" "a\0;\0b\0", 8), std::string("\xFF\xFE" "a\0\t\0b\0", 8)},
                  {"Windows-1252 stays", {"replace-special", "--text", ";", token, "{LineFeed}"}, "caf\xE9;\r",
                   "caf\xE9\r\r"},
              });
}

TEST_F(SearchCli, ReplaceSpecialPuttingInWhatWindows1252CannotHold)
{
    // The whole text goes out as UTF-8, with a notice; a text that also holds UTF-8 characters
    // is refused.
    Result r = run({"replace-special", "--text", "\xE6\x97\xA5", "--token", "{TAB}", "--reverse"}, "\xE9\tx");
    // The byte E9 followed by a tab is not valid UTF-8, so it is read as Windows-1252 é. The tab
    // becomes a character that encoding lacks, and é is therefore written as C3 A9 as well.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "\xC3\xA9\xE6\x97\xA5x");
    EXPECT_NE(r.err.find("written as UTF-8"), std::string::npos);
    // Here C3 A9 is a valid UTF-8 é while the E9 after it is a stray byte. One reading cannot
    // serve both, so the command refuses with code 2 and writes nothing to standard output.
    r = run({"replace-special", "--text", "\xE6\x97\xA5", "--token", "{TAB}", "--reverse"}, "\xC3\xA9\xE9\t");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("convert it to UTF-8 first"), std::string::npos);
}

TEST_F(SearchCli, ReplaceSpecialIntoAFileInPiecesKeepsEveryEmptiedRow)
{
    // Megabytes of rows emptied right after a lone CR: however the result is cut into pieces on
    // its way to the file, each emptied row keeps its own break apart from the CR before it.
    std::string in, expected;
    // Each round adds six bytes to the input and five to the expected text, about 3 MB and 2.5 MB
    // in all. Five shares no factor with a power of two, so cuts at such a block size fall on each
    // place of the pattern in turn, also between the two CRs. The emptied row's LF has to become
    // CR, since CR LF would read back as one break.
    for (int i = 0; i < 500000; ++i) {
        in += "a\r\t\nb\n";
        expected += "a\r\rb\n";
    }
    spit(dir / "in.txt", in);
    const Result r = run({"replace-special", "--text", "", "--token", "{TAB}", "--reverse", "-o", path("out.txt"),
                          path("in.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of both texts.
    EXPECT_TRUE(slurp(dir / "out.txt") == expected);
}

TEST_F(SearchCli, TextCommandsFilesAndRefusals)
{
    spit(dir / "in.txt", "a;b\n");
    spit(dir / "out.txt", "old\n");
    // Without a token the command must refuse before it touches the output, so the earlier content
    // of out.txt has to survive.
    Result r = run({"replace-special", "--text", ";", "-o", path("out.txt"), path("in.txt")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "No replace character selected.\n");
    EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
    r = run({"replace-special", "--text", ";", "--token", "{TAB}", "-o", path("out.txt"), path("in.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / "out.txt"), "a\tb\n");
    // Unlike break-up-file and replace-byte-in-file, this command accepts its input as its output.
    // The result is right only if the input isn't emptied before it has been read: "a;b" becomes
    // "b;b".
    r = run({"find-replace", "--find", "a", "--replace", "b", "-o", path("in.txt"), path("in.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / "in.txt"), "b;b\n");
    // A file that cannot be opened gives code 1, while wrong usage gives 2; scripts can tell them
    // apart, so keep the two separate.
    r = run({"find-replace", "--find", "a", "--replace", "b", path("missing")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + path("missing") + "\n");
    // Token names are exact: "{tab}", the lower-case "{Hex 0d}" and "0D" without braces are all
    // refused. Quantities 0 and 10001 lie outside the range, and "2x" shows that a number with
    // anything after it is not cut down to 2. A line break in --find is refused too, as a search
    // never crosses rows.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"find-replace", "--find", "a"},                                 // --replace is required
             {"find-replace", "--find", "a", "--replace", "b", "--from", "1"},  // no row restraint
             {"find-replace", "--find", "a\nb", "--replace", "b"},
             {"replace-special", "--text", "a", "--token", "{tab}"},
             {"replace-special", "--text", "a", "--token", "{Hex 0d}"},
             {"replace-special", "--text", "a", "--token", "0D"},
             {"replace-special", "--text", "a", "--token", "{TAB}", "--quantity", "0"},
             {"replace-special", "--text", "a", "--token", "{TAB}", "--quantity", "10001"},
             {"replace-special", "--text", "a", "--token", "{TAB}", "--quantity", "2x"},
             {"replace-special", "--text", "a", "--token", "{TAB}", "--to", "3"},
         }) {
        // The input is a row with text, so a command that ran by mistake would write something;
        // the empty output shows that none did. The last argument differs in each list and so
        // names the failing one.
        r = run(args, "a\n");
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_EQ(r.out, "");
    }
    r = run({"replace-special", "--help"});
    EXPECT_NE(r.out.find("{CarriageReturn}"), std::string::npos);
    EXPECT_NE(r.out.find("{Hex 00} ... {Hex FF}"), std::string::npos);
}

TEST_F(SearchCli, BreakUpFile)
{
    spit(dir / "in.dat", "ABCDEFGHIJ");
    // Ten bytes at length 4 give ABCD, EFGH and the short rest IJ. CR LF goes between records
    // only, so nothing follows the last one.
    Result r = run({"break-up-file", "--record-length", "4", "-o", path("out.txt"), path("in.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(slurp(dir / "out.txt"), "ABCD\r\nEFGH\r\nIJ");
    // The length is beyond 32 bits and far longer than the file, so the whole file is one record
    // and comes out unchanged, without a break.
    r = run({"break-up-file", "--record-length", "99999999999999", "-o", path("out.txt"), path("in.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / "out.txt"), "ABCDEFGHIJ");
    spit(dir / "empty", "");
    // out.txt still holds the ten letters of the run before, so reading it back empty shows that
    // an empty input really replaces the old output.
    r = run({"break-up-file", "--record-length", "1", "-o", path("out.txt"), path("empty")});
    EXPECT_EQ(slurp(dir / "out.txt"), "");

    // Refusals in their order, before any file is opened.
    fs::create_symlink(dir / "in.dat", dir / "link");
    struct Refusal {
        std::vector<std::string> args;
        std::string message;
    };
    // The first two cases also lack a record length, yet the identical names are reported, so that
    // check comes first. They name the input through "." and through a symbolic link, which a
    // comparison of the plain strings would miss. A length left out counts as 0, and "-" is not
    // taken as an input file name.
    const Refusal refusals[] = {
        {{"break-up-file", "-o", (dir / "." / "in.dat").string(), path("in.dat")}, "Input/Output file names are identical."},
        {{"break-up-file", "-o", path("link"), path("in.dat")}, "Input/Output file names are identical."},
        {{"break-up-file", "--record-length", "4", path("in.dat")}, "Enter Input/Output file names."},
        {{"break-up-file", "--record-length", "4", "-o", path("out.txt")}, "Enter Input/Output file names."},
        {{"break-up-file", "--record-length", "4", "-o", path("out.txt"), "-"}, "Enter Input/Output file names."},
        {{"break-up-file", "-o", path("out.txt"), path("in.dat")}, "New CR terminated record length can not be 0."},
    };
    for (const Refusal& f : refusals) {
        r = run(f.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, f.message + "\n");
    }
    // Two of the refused runs had the input as their output, so opening that output first would
    // have destroyed these bytes.
    EXPECT_EQ(slurp(dir / "in.dat"), "ABCDEFGHIJ");
    r = run({"break-up-file", "--record-length", "4", "-o", path("out.txt"), path("missing")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + path("missing") + "\n");
    r = run({"break-up-file", "--record-length", "4", "--from", "1", "-o", path("out.txt"), path("in.dat")});
    EXPECT_EQ(r.code, 2);
}

TEST_F(SearchCli, ReplaceByteInFile)
{
    spit(dir / "dos.txt", "a\r\nb\r\n");
    // Only the CR byte changes: each CR LF becomes a space and LF, because this command knows
    // bytes and not line breaks.
    Result r = run({"replace-byte-in-file", "--find", "{CarriageReturn}", "--replace", "{Hex 20}", "-o",
                    path("out.txt"), path("dos.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / "out.txt"), "a \nb \n");
    const std::string all = [] {
        std::string s;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop.
        for (int b = 0; b < 256; ++b)
            s += static_cast<char>(b);
        return s;
    }();
    spit(dir / "all.bin", all);
    // {TAB} and {Hex 09} are the same byte, so this run must copy all 256 values unchanged, with
    // NUL, CR and the bytes above 7F among them.
    r = run({"replace-byte-in-file", "--find", "{TAB}", "--replace", "{Hex 09}", "-o", path("out.txt"), path("all.bin")});
    EXPECT_EQ(slurp(dir / "out.txt"), all);
    r = run({"replace-byte-in-file", "--find", "{Hex 00}", "--replace", "{Hex FF}", "-o", path("out.txt"), path("all.bin")});
    // Only the first byte was 00, so it alone changes; the FF already at the end stays.
    EXPECT_EQ(slurp(dir / "out.txt"), "\xFF" + all.substr(1));

    // Fresh content, so that the refusals below can be seen to leave the output alone.
    spit(dir / "out.txt", "old");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"replace-byte-in-file", "--find", "{TAB}", "-o", path("out.txt"), path("dos.txt")},
             {"replace-byte-in-file", "--replace", "{TAB}", "-o", path("out.txt"), path("dos.txt")},
         }) {
        r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "Enter Find/Replace parameters.\n");
    }
    // Find and replace are missing here too, but the identical names are reported first.
    r = run({"replace-byte-in-file", "-o", path("dos.txt"), path("dos.txt")});
    EXPECT_EQ(r.err, "Input/Output file names are identical.\n");
    // A typed text never stands for a byte.
    r = run({"replace-byte-in-file", "--find", "A", "--replace", "{TAB}", "-o", path("out.txt"), path("dos.txt")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--find"), std::string::npos);
    EXPECT_EQ(slurp(dir / "out.txt"), "old");
}

TEST_F(SearchCli, AStopLeavesTheOldOutputWhole)
{
    // The input is a FIFO that never ends; Ctrl-C comes while the command waits for more bytes.
    const std::vector<std::vector<std::string>> commands = {
        {"replace-byte-in-file", "--find", "{TAB}", "--replace", "{Hex 20}"},
        {"break-up-file", "--record-length", "2"},
        {"find-replace", "--find", "a", "--replace", "b"},
        {"replace-special", "--text", "a", "--token", "{TAB}"},
    };
    // The list is copied for each pass, because the output and input names are added to it below.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
        spit(dir / "out.txt", "old");
        args.insert(args.end(), {"-o", path("out.txt"), path("fifo")});
        const pid_t pid = start(args);
        // Opening a FIFO for writing blocks until a reader has it open, so this must come after
        // start, and its return means that the command has reached its input.
        const int writer = open(path("fifo").c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        // The three bytes give each command something to change or split, so a partial result
        // would differ from "old". The writer stays open, which keeps the command waiting instead
        // of seeing the end of input.
        ASSERT_EQ(write(writer, "a\tb", 3), 3);
        // The signal may go out only once the command handles it; before that, SIGINT's default
        // action would kill the process and no code 3 could come back.
        ASSERT_TRUE(catchesInterrupt(pid));
        kill(pid, SIGINT);
        const Result r = wait(pid);
        // Closed only after the wait: an earlier close would end the input, and the command could
        // finish normally.
        close(writer);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.err, "Processing stopped!\n");
        EXPECT_EQ(slurp(dir / "out.txt"), "old");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++files;
        EXPECT_EQ(files, 5u);  // fifo, out.txt and the three standard streams: no temporary file left
        // mkfifo fails on a name that exists, so the next pass needs this one gone.
        fs::remove(dir / "fifo");
    }
}
