// End-to-end runs of align-columns, insert-numbers, insert-letters, vertical-concat,
// horizontal-concat, add-row and delete-row.
#include "CliRunner.h"

using namespace tabulex::cli::test;

namespace {

// Adds nothing to Cli. It exists because TEST_F takes its suite name from the fixture class, so
// these tests are reported under LayoutCli.
class LayoutCli : public Cli {};

// Each row holds its own number, so an expected output shows at a glance which rows moved, stayed
// or went. Both ends are included and the last row gets a break too: lines(1, 3) is "1\n2\n3\n".
// With from greater than to the text is empty.
std::string lines(int from, int to, const char* eol = "\n")
{
    std::string s;
    for (int i = from; i <= to; ++i)
        s += std::to_string(i) + eol;
    return s;
}

}  // namespace

TEST_F(LayoutCli, AlignAndConcatenate)
{
    // Aligned columns share one width, that of the longest word in the text: "apple" has 5
    // characters, so "qty" is also padded to 5 and gets one more blank. In the vertical cases row
    // i gains row i + B - 1, where B is --lower-row, and the separator goes in front of row B.
    // With B = 3, row 1 gains row 3; with B = 0, row 1 gains nothing, row 2 gains row 1 ("ba") and
    // no separator appears. Horizontal joining also closes a short last group: five rows taken two
    // at a time give three.
    const std::vector<Case> cases = {
        {"align", {"align-columns"}, "name  qty price\napple 3 1.25\nkiwi 12\n",
         "name  qty   price\napple 3     1.25\nkiwi  12\n"},
        {"align right", {"align-columns", "--right-justify"}, "name  qty price\r\napple 3 1.25\r\nkiwi 12\r\n",
         " name   qty price\r\napple     3  1.25\r\n kiwi    12\r\n"},
        {"align an empty input", {"align-columns"}, "", ""},
        {"align characters, not bytes", {"align-columns"}, "\xC3\xA9\xC3\xA9 x\nabc y", "\xC3\xA9\xC3\xA9  x\nabc y"},
        {"vertical", {"vertical-concat", "--lower-row", "3", "--blanks", "1"}, "a\nb\nc\nd\n",
         "a c\nb d\n---concat---\nc \nd \n"},
        {"vertical symmetrical right", {"vertical-concat", "--lower-row", "3", "--symmetrical", "--right-justify"},
         "aa\nb\nc\ndd\n", "aa c\n bdd\n---concat---\n c\ndd\n"},
        {"vertical, B = 0", {"vertical-concat", "--lower-row", "0"}, "a\nb\n", "a\nba\n"},
        {"horizontal", {"horizontal-concat", "--rows", "3", "--blanks", "1"}, "a\nb\nc\nd\ne\nf\ng\n",
         "a b c \nd e f \ng \n"},
        {"horizontal keeps trailing empty rows", {"horizontal-concat"}, "a\nb\n\n\n\n", "ab\n\n\n"},
        {"horizontal, 200 blanks", {"horizontal-concat", "--blanks", "200"}, "a\nb\n",
         "a" + std::string(200, ' ') + "b" + std::string(200, ' ') + "\n"},
        // A text without any line break that gains a row gets CR LF; else the text's own break.
        {"separator row in a text without breaks", {"vertical-concat"}, "a", "---concat---\r\naa"},
        {"separator row after an LF text", {"vertical-concat", "--lower-row", "3"}, "a\nb", "a\nb\n---concat---"},
    };
    expectAll(cases);

    // None of these operations accepts --from, even though the input would be valid without it.
    // Only the exit code and the empty output are checked here, not the wording.
    for (const char* op : {"align-columns", "vertical-concat", "horizontal-concat"}) {
        Result r = run({op, "--from", "1"}, "a\nb\n");
        EXPECT_EQ(r.code, 2) << op;
        EXPECT_EQ(r.out, "");
    }
    // One row per group would join nothing, so 1 is already refused; the smallest group is 2.
    Result r = run({"horizontal-concat", "--rows", "1"}, "a\nb\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Row position must be greater than 1.\n");

    // Blanks by the trillion: a clear failure, nothing written.
    r = run({"vertical-concat", "--blanks", "1000000000000"}, "a\nb\n");
    // Code 1 rather than 2: the option value is accepted as a number, and it is the run that
    // fails.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Not enough memory for (standard input)\n");
}

TEST_F(LayoutCli, IncrementingNumbersAndLetters)
{
    // Ten empty rows leave nothing but the labels in the output, so their positions can be
    // counted: from 8, every 2, puts 8 on row 1 and 12 on row 9.
    std::string blank10(10, '\n');
    // Rows 2 to 11 are ten rows, so the last label is 10 and the others are padded to two digits.
    // A row shorter than the replace length loses all it has ("ab" becomes "8"), and a column
    // beyond the row means its end, without filling blanks. For letters, a step of 0 labels the
    // first row only; the same step is refused for numbers below.
    const std::vector<Case> cases = {
        {"numbers", {"insert-numbers"}, "a\nb\nc\n", "1a\n2b\n3c\n"},
        {"numbers every 2 from 8", {"insert-numbers", "--first", "8", "--every", "2"}, blank10,
         "8\n\n9\n\n10\n\n11\n\n12\n\n"},
        {"zero-padded to the rows in the range", {"insert-numbers", "--zero-pad", "--from", "2", "--to", "11"},
         std::string(12, '\n'), "\n01\n02\n03\n04\n05\n06\n07\n08\n09\n10\n\n"},
        {"replace length", {"insert-numbers", "--first", "7", "--replace-length", "3"}, "abcdef\nab\n",
         "7def\n8\n"},
        {"column beyond the row", {"insert-numbers", "--at", "10"}, "abcd\nx\n", "abcd1\nx2\n"},
        {"letters", {"insert-letters", "--capitals", "--every", "3"}, lines(1, 7), "A1\n2\n3\nB4\n5\n6\nC7\n"},
        {"small letters at a column", {"insert-letters", "--at", "2"}, "xy\nzw\n", "xay\nzbw\n"},
        {"letters every 0", {"insert-letters", "--every", "0"}, "x\ny\n", "ax\ny\n"},
    };
    expectAll(cases);

    struct Refusal {
        std::vector<std::string> args;
        std::string in, message;
    };
    // Giving only one end of a row range is refused with kRestraint, whichever end it is. The
    // numbers command uses one message for a zero step and a zero column.
    const std::vector<Refusal> refusals = {
        {{"insert-numbers", "--every", "0"}, "a\nb\n", "Zero start column / row position is invalid.\n"},
        {{"insert-numbers", "--at", "0"}, "a\n", "Zero start column / row position is invalid.\n"},
        {{"insert-numbers", "--from", "1"}, "a\n", kRestraint},
        {{"insert-letters", "--at", "0"}, "a\n", "Zero start column position is invalid.\n"},
        {{"insert-letters", "--to", "0"}, "a\n", kRestraint},
    };
    // The old content is a sentinel: a run that opened or replaced its output before checking the
    // options would destroy it. It is written once, so every refusal in the loop must leave it
    // alone.
    spit(dir / "out.txt", "old\n");
    for (const Refusal& f : refusals) {
        std::vector<std::string> args = f.args;
        args.insert(args.end(), {"-o", path("out.txt")});
        Result r = run(args, f.in);
        EXPECT_EQ(r.code, 2) << f.args[0];
        EXPECT_EQ(r.err, f.message);
        EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
    }
}

TEST_F(LayoutCli, LettersPastZZZWarnOnceOnStandardError)
{
    // One, two and three letters give 26 + 676 + 17,576 = 18,278 labels, so 20,000 rows run 1,722
    // labels past ZZZ. Comparing the whole of standard error shows that the warning is not
    // repeated for each of them.
    Result r = run({"insert-letters", "--capitals"}, std::string(20000, '\n'));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "Three level maximum reached.\n");
    std::vector<std::string> labels;
    std::size_t start = 0;
    // Only text closed by a line break is collected, so a last row without its break would make
    // the count below fall short.
    for (std::size_t i = r.out.find('\n'); i != std::string::npos; i = r.out.find('\n', start)) {
        labels.push_back(r.out.substr(start, i - start));
        start = i + 1;
    }
    // An assertion that stops the test, because the indexes below would otherwise read past the
    // end of a shorter vector.
    ASSERT_EQ(labels.size(), 20000u);
    EXPECT_EQ(labels[18277], "ZZZ");
    EXPECT_EQ(labels[18278], "[AA");
    // The first letter counts on through the ASCII characters after Z: [, \, ]. 1,721 is 2 * 676 +
    // 14 * 26 + 5, which gives ], O and F.
    EXPECT_EQ(labels[19999], "]OF");  // 1,721 labels after [AA
}

TEST_F(LayoutCli, AddAndDeleteRows)
{
    spit(dir / "x.txt", "X\n");
    spit(dir / "xy.txt", "X\r\nY");
    spit(dir / "empty.txt", "");
    // A block goes in only between rows: every 2 over ten rows adds it after 2, 4, 6 and 8, but
    // not after 10. Within rows 5 to 10 the count starts at 5, so it follows 6 and 8. For deletion
    // the range does not move the start: with rows 3 to 4, row 1 still goes, then 3, while 5, 7
    // and 9 stay.
    const std::vector<Case> cases = {
        {"add every 2", {"add-row", "--block-file", path("x.txt"), "--every", "2"}, lines(1, 10),
         "1\n2\nX\n3\n4\nX\n5\n6\nX\n7\n8\nX\n9\n10\n"},
        {"add a two-line block", {"add-row", "--block-file", path("xy.txt"), "--every", "2"}, lines(1, 4),
         "1\n2\nX\nY\n3\n4\n"},
        {"no block: one empty row", {"add-row"}, "a\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"an empty block file: one empty row", {"add-row", "--block-file", path("empty.txt")}, "a\nb\n",
         "a\n\nb\n"},
        {"add in a range", {"add-row", "--block-file", path("x.txt"), "--every", "2", "--from", "5", "--to", "10"},
         lines(1, 12), "1\n2\n3\n4\n5\n6\nX\n7\n8\nX\n9\n10\n11\n12\n"},
        {"new rows get the text's break", {"add-row", "--block-file", path("x.txt")}, "a\rb", "a\rX\rb"},
        {"delete", {"delete-row"}, lines(1, 10), "2\n4\n6\n8\n10\n"},
        {"delete 3 every 3", {"delete-row", "--first-row", "3", "--every", "3"}, lines(1, 10),
         "1\n2\n4\n5\n7\n8\n10\n"},
        {"delete capped by the range", {"delete-row", "--from", "3", "--to", "4"}, lines(1, 10),
         "2\n4\n5\n6\n7\n8\n9\n10\n"},
        {"delete beyond the end", {"delete-row", "--first-row", "11"}, lines(1, 10), lines(1, 10)},
        {"kept rows keep their own breaks", {"delete-row"}, "1\r\n2\n3\r\n4\r", "2\n4\r"},
    };
    expectAll(cases);

    struct Refusal {
        std::vector<std::string> args;
        std::string in, message;
        int code;
    };
    // The first case breaks two rules at once and fixes which is reported: the incomplete range
    // comes before the zero step. Only the missing block file ends with 1, as a file error; the
    // others are refused options and end with 2.
    const std::vector<Refusal> refusals = {
        {{"add-row", "--every", "0", "--from", "1"}, "a\n", kRestraint, 2},
        {{"add-row", "--every", "0"}, "a\n", "Zero start position is invalid.\n", 2},
        {{"add-row", "--every", "0"}, "a\nb\n", "Zero start position is invalid.\n", 2},
        {{"add-row", "--block-file", path("missing.txt")}, "a\nb\n", "Cannot open file " + path("missing.txt") + "\n", 1},
        {{"delete-row", "--first-row", "0"}, "a\n", "Zero start position is invalid.\n", 2},
        {{"delete-row", "--every", "1"}, "a\n", "0 or 1 increment is invalid.\n", 2},
        {{"delete-row", "--from", "1"}, "a\n", kRestraint, 2},
    };
    spit(dir / "out.txt", "old\n");
    for (const Refusal& f : refusals) {
        std::vector<std::string> args = f.args;
        args.insert(args.end(), {"-o", path("out.txt")});
        Result r = run(args, f.in);
        EXPECT_EQ(r.code, f.code) << f.message;
        EXPECT_EQ(r.err, f.message);
        EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
    }

    // The help must state the two range rules that the cases above rely on: the range only limits
    // a deletion, and no row is added after its last row.
    Result help = run({"delete-row", "--help"});
    EXPECT_NE(help.out.find("only cap"), std::string::npos) << help.out;
    help = run({"add-row", "--help"});
    EXPECT_NE(help.out.find("never after row TO"), std::string::npos) << help.out;
}
