// End-to-end runs of Insert CR, Replace Data with Data List, the special routines, blank trimming,
// the HTML tools and Read Me on the command line.
#include "CliRunner.h"

using namespace tabulex::cli::test;

namespace {

using Outcome = Result;

// A fixture for the text commands: each test gets its own program folder under the base fixture's
// dir, and its runs read their input from a file.
class TextCli : public Cli {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because home is built from its dir.
        Cli::SetUp();
        home = dir / "home";
        fs::create_directories(home);
        // An empty list is enough for read-me to start. Without the file the command fails with
        // code 1, as ReadMe shows at its end.
        spit(home / "rmdat.tbx", "");
    }

    // Runs tabulex-cli with the input on standard input (a file); the program folder is `home`.
    Outcome run(const std::vector<std::string>& args, const std::string& input = {})
    {
        // The callback sets TABULEX_HOME, and the final 1 replaces a value the environment may
        // already hold, so the runs read the list in home.
        const pid_t pid = startWithFiles(args, dir, input, [this] { setenv("TABULEX_HOME", home.c_str(), 1); });
        return waitWithFiles(pid, dir);
    }

    // Each case runs with its input on standard input, succeeds and gives exactly its output and
    // messages.
    void expectAll(const std::vector<Case>& cases)
    {
        // The qualified name is needed: this member hides the free function, so a plain expectAll
        // would look up the member itself. The lambda sends the cases through the run above, which
        // knows home.
        tabulex::cli::test::expectAll(cases, [this](const std::vector<std::string>& args, const std::string& input) {
            return run(args, input);
        });
    }

    fs::path home;
};

}  // namespace

TEST_F(TextCli, SpecialRoutinesAreAsciiExactAndKeepTheFormat)
{
    // é ß Ø and a no-break space in UTF-8, then the same text in Windows-1252.
    const std::string utf8 = "Ab1-c \xC3\xA9\xC3\x9F\xC3\x98\xC2\xA0  x\r\n";
    // E9 followed by DF is no valid UTF-8 sequence, so these bytes count as Windows-1252. This
    // text ends in LF and the other in CR LF, which covers both breaks.
    const std::string cp1252 = "Ab1-c \xE9\xDF\xD8\xA0  x\n";
    // Letters beyond ASCII are neither changed nor deleted, and the no-break space is no blank. In
    // "word", an apostrophe, hyphen or parenthesis starts a new word but a digit does not, so 1abc
    // stays. In "sentence", two blanks capitalize One just as a full stop does Two. A tag may span
    // a line break, which goes with it. In "trailing", --to 0 reaches the last row, while row 1
    // keeps its blank.
    const std::vector<Case> cases = {
        {"capitals", {"all-capital-letters"}, utf8, "AB1-C \xC3\xA9\xC3\x9F\xC3\x98\xC2\xA0  X\r\n"},
        {"small", {"all-small-letters"}, cp1252, "ab1-c \xE9\xDF\xD8\xA0  x\n"},
        {"letters", {"delete-all-letters"}, utf8, "1- \xC3\xA9\xC3\x9F\xC3\x98\xC2\xA0  \r\n"},
        {"numerics", {"delete-all-numerics"}, cp1252, "Ab-c \xE9\xDF\xD8\xA0  x\n"},
        {"specials", {"delete-all-special-characters"}, utf8, "Ab1c \xC3\xA9\xC3\x9F\xC3\x98\xC2\xA0  x\r\n"},
        {"truncate", {"truncate-multiple-blanks"}, cp1252, "Ab1-c \xE9\xDF\xD8\xA0 x\n"},
        {"word", {"capitalize-first-letter"}, "USA and o'neil-smith (x)\n1abc", "Usa And O'Neil-Smith (X)\n1abc"},
        {"sentence", {"capitalize-first-letter", "--each", "sentence"}, "end.\nnext  one. two\n",
         "end.\nNext  One. Two\n"},
        {"tags", {"delete-html-tags"}, "a<b>c</b>d\nx > y <b> z\none <a\nhref>two\n", "acd\nx > y  z\none two\n"},
        {"leading", {"delete-leading-blanks"}, " \t a\n  b \n", "a\nb \n"},
        {"trailing", {"delete-trailing-blanks", "--from", "2", "--to", "0"}, " a \n b \t\n c  \n",
         " a \n b\n c\n"},
        {"an unchanged text comes back byte for byte", {"all-small-letters"}, "a\r\nb\nc\r", "a\r\nb\nc\r"},
    };
    expectAll(cases);
    for (const char* op : {"all-capital-letters", "capitalize-first-letter", "delete-all-letters", "truncate-multiple-blanks",
                           "delete-html-tags", "html-realign", "read-me", "insert-cr"}) {
        SCOPED_TRACE(op);
        std::vector<std::string> args{op};
        // Without a column insert-cr ends with code 2 (see InsertCr), so it alone gets an option
        // here.
        if (std::string(op) == "insert-cr")
            args.push_back("--column=5");
        const Outcome r = run(args, "");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "");  // empty input, empty output
    }
}

TEST_F(TextCli, InsertCr)
{
    // The width is the column less one, and each line break of the input turns into a blank before
    // the text is cut. Column 5 on "aaa bbb" gives 4, but the character left of the caret is a
    // blank, so 3: "aaa", " bb", "b c", "cc ". In row 2 of the next case nothing stands there, and
    // the width stays 4. With the nearest blank, width 8 moves on to the blank at position 10,
    // giving "the quick ".
    const std::vector<Case> cases = {
        {"lines of the caret's width", {"insert-cr", "--column", "11"}, "abcdefghijklmnopqrstuvwxyz\n",
         "abcdefghij\nklmnopqrst\nuvwxyz \n"},
        {"a blank left of the caret narrows by one", {"insert-cr", "--column", "5"}, "aaa bbb\r\nccc\r\n",
         "aaa\r\n bb\r\nb c\r\ncc \r\n"},
        {"another row's caret", {"insert-cr", "--row", "2", "--column", "5"}, "aaa bbb\nccc\n",
         "aaa \nbbb \nccc \n"},
        {"nearest blank", {"insert-cr", "--column", "9", "--break-at-nearest-space"}, "the quick brown fox\n",
         "the quick \nbrown fox \n\n"},
        {"a text without line breaks gets CR LF", {"insert-cr", "--column", "3"}, "abcd", "ab\r\ncd\r\n "},
        {"no blank before the width", {"insert-cr", "--column", "3", "--break-at-nearest-space"}, "abcdef gh\n",
         "abcdef \ngh \n\n"},
    };
    expectAll(cases);
    const std::string out = file("out.txt", "untouched");
    // Column 2 gives width 1, and the blank that starts row 2 narrows it to 0, so this ends with
    // the same message as no column at all.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"insert-cr"}, {"insert-cr", "--column", "2", "--row", "2"}}) {
        Outcome r = run(args, "abc\n def\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Column position must be greater than 1.\n");
    }
    // A usage error must come before the output file is touched, so its old content has to
    // survive.
    Outcome r = run({"insert-cr", "-o", out}, "abc\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(slurp(out), "untouched");
    EXPECT_EQ(run({"insert-cr", "--column", "5", "--from", "1"}, "abc\n").code, 2);
}

TEST_F(TextCli, ReplaceDataWithList)
{
    // The empty middle line is an entry of its own: it replaces an occurrence with nothing.
    const std::string list = file("list.txt", "1\r\n\r\nX3\r\n");
    // Entries are used up in order across rows. In the first case 1, nothing and X3 go to the
    // first three X, and the last two stay. In the second, two X meet three entries, so the
    // message appears although the run succeeds.
    const std::vector<Case> cases = {
        {"more occurrences than entries", {"replace-data-with-list", "--find", "X", "--list-file", list},
         "X X\nX X X\n", "1 \nX3 X X\n"},
        {"they run out: the replacements stay, the message follows",
         {"replace-data-with-list", "--find", "X", "--list-file", list}, "aXb\nX\n", "a1b\n\n",
         "Could not find any further occurrences.\n"},
        {"no list file: nothing replaced", {"replace-data-with-list", "--find", "X"}, "X\n", "X\n"},
    };
    expectAll(cases);
    // With no text to find the message is the same, but now it is an error: code 2 and no output.
    Outcome r = run({"replace-data-with-list", "--list-file", list}, "X\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Could not find any further occurrences.\n");
    const std::string missing = (dir / "missing.txt").string();
    // A list file that cannot be opened gives code 1, unlike the 2 of a wrong option.
    r = run({"replace-data-with-list", "--find", "X", "--list-file", missing}, "X\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    EXPECT_EQ(run({"replace-data-with-list", "--find", "a\nb"}, "X\n").code, 2);
}

TEST_F(TextCli, TotalCharactersPrintsItsMessages)
{
    // Blanks count among the characters and line breaks do not: "a b" and "cd" make 5, one of them
    // blank.
    Outcome r = run({"total-characters"}, "a b\r\ncd\r\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Total Chr = 5\nTotal Blk = 1\n");
    r = run({"total-characters", "--row", "2", "--column", "1"}, "a b\ncd\n");
    // The count to the cursor leaves out the character under the caret: at row 2, column 1 it is
    // the 3 of row 1.
    EXPECT_EQ(r.out, "Total Chr = 5\nTotal Blk = 1\nTotal Chr to Cursor = 3\n");
    // The caret is clamped into the text; TAB, é and a no-break space are characters, not blanks.
    r = run({"total-characters", "--row", "9", "--column", "99"}, "\t\xC3\xA9\xC2\xA0 \nxy");
    // Row 1 has four characters and row 2 has two. The caret ends up behind the y, so all 6 lie
    // before it.
    EXPECT_EQ(r.out, "Total Chr = 6\nTotal Blk = 1\nTotal Chr to Cursor = 6\n");
    EXPECT_EQ(run({"total-characters", "-o", (dir / "o").string()}, "a\n").code, 2);
    EXPECT_EQ(run({"total-characters", "--from", "1"}, "a\n").code, 2);
}

TEST_F(TextCli, TrimmingIsRestrained)
{
    Outcome r = run({"delete-leading-blanks", "--from", "1"}, "  one line\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, kRestraint);
    EXPECT_EQ(r.out, "");
    // The --to row is included: row 2 is trimmed and row 3 keeps its blank.
    r = run({"delete-trailing-blanks", "--from", "1", "--to", "2"}, "a \nb \nc \n");
    EXPECT_EQ(r.out, "a\nb\nc \n");
}

TEST_F(TextCli, HtmlRealign)
{
    // The joined rows follow the unchanged input. A second row is laid over the first by column,
    // so Age keeps its column 8 behind Name. Its blanks cover nothing, but xy replaces bc and
    // leaves "axy", which brings the message without failing the run.
    const std::vector<Case> cases = {
        {"a table", {"html-realign"}, "Name\n       Age\nJoe\n       30\n", "Name\n       Age\nJoe\n       30\nName   Age\nJoe    30\n"},
        {"overlaid", {"html-realign"}, "abc\r\n xy\r\n", "abc\r\n xy\r\naxy\r\n", "Data has been overlayed!\n"},
    };
    expectAll(cases);
}

TEST_F(TextCli, ReadMe)
{
    spit(home / "rmdat.tbx", "teh;the\r\n");
    // A rule splits at its first semicolon, so a becomes "b;c".
    const std::string rules = file("rules.txt", "a;b;c\n\xC3\xB8;o\n");
    // Lines are joined into one. A line without closing punctuation gets a full stop and three
    // blanks, while "Bye!" gets one blank. A removed address leaves the blanks around it, hence
    // two in "see  now", and a line that held nothing else adds nothing.
    const std::vector<Case> cases = {
        {"the program folder's list", {"read-me"}, "teh cat\r\nBye!\r\n", "the cat.   Bye! \r\n"},
        {"a list file, rules in order", {"read-me", "--list-file", rules}, "a \xC3\xB8\xC3\xB8\xC3\xB8\n",
         "b;c ooo.   \n"},
        {"web addresses and tabbed lines", {"read-me"}, "see http-page.html now\n\tgone\nHTTP-PAGE.HTM\n",
         "see  now.   \n"},
        {"both kept", {"read-me", "--no-delete-web-addresses", "--no-delete-tabbed-lines"}, "\twww.x.com\n",
         "www.x.com.   \n"},
        {"tags", {"read-me", "--delete-html-tags"}, "<p>&#034;hi&#034;</p>\n", "hi.   \n"},
    };
    expectAll(cases);
    // The default list is required even when no option names it, and the message gives its full
    // path.
    fs::remove(home / "rmdat.tbx");
    Outcome r = run({"read-me"}, "x\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + (home / "rmdat.tbx").string() + "\n");
}
