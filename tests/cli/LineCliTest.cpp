// End-to-end runs of the line operations of tabulex-cli.
#include "CliRunner.h"
#include "core/Utf16Text.h"

using namespace tabulex::cli::test;
using tabulex::testing::utf16le;

namespace {

using Outcome = Result;

// Replaces the fixture's run with one that fixes the locale, so that the expected sort orders do
// not depend on the machine running the tests.
class LineCli : public Cli {
protected:
    // Inside the tests of this class the name read means this member and hides the POSIX function.
    static std::string read(const fs::path& p) { return slurp(p); }

    // Runs tabulex-cli with `input` on its standard input, in the C locale (the sort's collation).
    Outcome run(const std::vector<std::string>& args, const std::string& input = {})
    {
        // The variable is set in the child only, so the test process keeps its own locale. LC_ALL
        // takes precedence over LANG and the other LC_ variables, and the last argument overwrites
        // a value already there.
        Process p = start(args, [] { setenv("LC_ALL", "C", 1); });
        return finish(p, input);
    }
};

}  // namespace

TEST_F(LineCli, EveryCommandOverAPipe)
{
    const std::string items = file("items.txt", "abc\n").string();
    // The items must match without their CR: doc has LF breaks, so an item read as "abc\r" would
    // match nothing.
    const std::string twoItems = file("two.txt", "abc\r\nz\r\n").string();
    // Two rows, X and an empty one; the empty row must arrive in the output as well.
    const std::string block = file("block.txt", "X\n\n").string();
    const std::string empty = file("empty.txt", "").string();
    // Rows 2 and 4 contain the item, with a different row before and after each, so the three
    // placements give different results: deleting before a match removes x and y, retaining after
    // one keeps y and z.
    const std::string doc = "x\nabc1\ny\nabc2\nz\n";
    // Offsets count from the place of insertion and stop at the start of the line: in "ab=c" the
    // place is 2, so -1 gives "aXb=c" and -9 gives "Xab=c". Strip-out ignores case, since "<B"
    // also finds "<b". Duplicates are numbered by first appearance, and trailing blanks neither
    // count nor survive. The blank-lines input needs its explicit length of 14, because it holds a
    // NUL that would end a plain literal. The literals after a byte order mark are split so that
    // "abc1" is not read as part of the hex escape.
    const std::vector<Case> cases = {
        {"delete same", {"delete-lines-per-data", "--list-file", items}, doc, "x\ny\nz\n"},
        {"retain same", {"retain-lines-per-data", "--list-file", items}, doc, "abc1\nabc2\n"},
        {"delete before", {"delete-lines-per-data", "--before", "--list-file", items}, doc, "abc1\nabc2\nz\n"},
        {"retain after", {"retain-lines-per-data", "--after", "--list-file", items}, doc, "y\nz\n"},
        {"two items, list with CR LF", {"delete-lines-per-data", "--list-file", twoItems}, doc, "x\ny\n"},
        {"no list retains nothing", {"retain-lines-per-data"}, doc, ""},
        {"insert after", {"insert-lines-per-data", "--block-file", block, "--list-file", items}, "abc\nq\n",
         "abc\nX\n\nq\n"},
        {"insert before, empty block file", {"insert-lines-per-data", "--before", "--block-file", empty,
                                              "--list-file", items}, "q\nabc\n", "q\n\nabc\n"},
        {"insert data after", {"insert-data-per-data", "--after", "--find", "=", "--data", " "}, "k=v\nx\n",
         "k= v\nx\n"},
        {"insert data, negative offset", {"insert-data-per-data", "--find", "=", "--data", "X", "--offset", "-1"},
         "ab=c\nx\n", "aXb=c\nx\n"},
        {"offset with equals", {"insert-data-per-data", "--find", "=", "--data", "X", "--offset=-9"}, "ab=c\nx\n",
         "Xab=c\nx\n"},
        {"empty offset reads 0", {"insert-data-per-data", "--find", "=", "--data", "X", "--offset", ""}, "a=b\nx\n",
         "aX=b\nx\n"},
        {"replace line", {"replace-line-per-data", "--find", "DEBUG", "--replace", "# removed"},
         "DEBUG 1\nok\nxDEBUG\n", "# removed\nok\n# removed\n"},
        {"replace line in rows", {"replace-line-per-data", "--find", "D", "--from", "2", "--to", "3"},
         "D\nD\nD\nD\n", "D\n\n\nD\n"},
        {"delete line data", {"delete-line-data", "--find", ":"}, "Name: Smith\nx\n", ": Smith\nx\n"},
        {"retain line data after", {"retain-line-data", "--after", "--find", ": "}, "Name: Smith\nx\n",
         "Smith\nx\n"},
        {"delete line data after, offset 1", {"delete-line-data", "--after", "--find", ":", "--offset", "1"},
         "Name: Smith\nx\n", "Name: \nx\n"},
        {"strip out across lines", {"strip-out-data", "--start-data", "<", "--end-data", ">"},
         "a<B>b</b>\nc<i\nx>d\n", "ab\ncd\n"},
        {"strip out line by line", {"strip-out-data", "--start-data", "<B", "--end-data", ">", "--line-by-line"},
         "a<b>b</b>\n", "ab</b>\n"},
        {"strip out, empty end", {"strip-out-data", "--start-data", "<"}, "a<b>\n", "a<b>\n"},
        {"append", {"append-data", "--data", "xyz", "--blanks", "3"}, "abc\nd\n", "abc   xyz\nd   xyz\n"},
        {"append to containing", {"append-data", "--find", "TOTAL", "--data", "<<", "--blanks", "200"},
         "TOTAL 1\nx\n", "TOTAL 1" + std::string(200, ' ') + "<<\nx\n"},
        {"append, empty find", {"append-data", "--find", "", "--data", "<<"}, "a\nb\n", "a\nb\n"},
        {"sort", {"sort"}, "pear\nApple\nbanana\napple\n", "Apple\napple\nbanana\npear\n"},
        {"sort descending from column", {"sort", "--start", "3", "--descending"}, "10b\n02a\n05c\n",
         "05c\n10b\n02a\n"},
        {"reverse", {"reverse-order"}, "a\nb\nc\n", "c\nb\na\n"},
        {"reverse tails", {"reverse-order", "--start", "3"}, "1:x\n2:y\n3:z\n", "1:z\n2:y\n3:x\n"},
        {"shuffle", {"shuffle-data", "--lower-row", "4"}, "r1\nr2\nr3\nr4\nr5\nr6\n", "r1\nr4\nr2\nr5\nr3\nr6\n"},
        {"shuffle, uneven", {"shuffle-data", "--lower-row", "2"}, "r1\nr2\nr3\n", "r1\nr2\nr3\n"},
        {"replicate", {"replicate-data", "--copies", "2"}, "a\nb\n", "a\nb\n\na\nb\na\nb\n"},
        {"replicate without final break", {"replicate-data"}, "a\nb", "a\nb\n\na\nb"},
        {"replicate zero", {"replicate-data", "--copies", "0"}, "a\n", "a\n\n"},
        {"mark duplicates", {"mark-duplicate-lines"}, "apple\npear\napple\nplum\npear \napple\n",
         "1-->apple\n2-->pear\n1-->apple\nplum\n2-->pear\n1-->apple\n"},
        {"mark, squeezed", {"mark-duplicate-lines", "--ignore-multiple-blanks"}, "a  b\na b\nc   d\n",
         "1-->a b\n1-->a b\nc d\n"},
        {"remove markers", {"remove-markers"}, "12-->text\na --> b\n", "text\na --> b\n"},
        {"remove blank lines", {"remove-blank-lines"}, std::string("a\n\n   \n\t\n\0 \nb\n", 14), "a\n\t\nb\n"},
        // The text keeps its breaks, encoding and final break through reordering.
        {"CR LF and a lone LF", {"reverse-order"}, "a\r\nb\nc\r\n", "c\r\nb\na\r\n"},
        {"Windows-1252 matched as characters", {"delete-lines-per-data", "--list-file", file("e.txt", "\xC3\xA9\n").string()},
         "caf\xE9\nx\n", "x\n"},
        {"option text matches Windows-1252", {"replace-line-per-data", "--find", "\xC3\xA9", "--replace", "E"},
         "caf\xE9\nx\n", "E\nx\n"},
        {"empty input", {"sort"}, "", ""},
        // Delete/Retain Lines Per Data work on the bytes of a UTF-8 text, on the lines of any other.
        {"byte order mark kept", {"retain-lines-per-data", "--list-file", items}, "\xEF\xBB\xBF" + doc,
         "\xEF\xBB\xBF" "abc1\nabc2\n"},
        {"byte order mark alone left", {"retain-lines-per-data"}, "\xEF\xBB\xBFx\n", "\xEF\xBB\xBF"},
        {"UTF-16 read and written as UTF-16", {"delete-lines-per-data", "--list-file", items},
         utf16le(u"abc\r\nx\r\n"), utf16le(u"x\r\n")},
        {"each kept line keeps its own break", {"delete-lines-per-data", "--before", "--list-file", items},
         "x\r\nabc\nx\nb", "abc\nx\nb"},
    };
    // Hands over this class's run, so that the cases get the C locale on which the sort results
    // depend.
    expectAll(cases, [this](const std::vector<std::string>& args, const std::string& input) { return run(args, input); });
}

TEST_F(LineCli, RefusalsWriteNothing)
{
    struct Refusal {
        std::vector<std::string> args;
        std::string in;
        std::string err;
    };
    // A range of a single row (2 to 2) is refused just like one with an end missing. Offset values
    // that begin with a dash are taken as the value and not as another option, so "--3" and "-abc"
    // are reported as bad integers. A leading plus is refused although a minus is fine, and
    // 2147483648 is one more than the largest signed 32-bit integer.
    const std::vector<Refusal> cases = {
        {{"shuffle-data"}, "a\nb\n", "Begin row count must be greater than one.\n"},
        {{"shuffle-data", "--lower-row", "0"}, "a\nb\n", "Begin row count must be greater than one.\n"},
        {{"append-data", "--data", "x", "--from", "1"}, "one line\n", kRestraint},
        {{"delete-line-data", "--find", ":", "--from", "2", "--to", "2"}, "a\nb:\nc\n", kRestraint},
        {{"insert-data-per-data", "--find", "=", "--offset", "--3"}, "a=b\nc\n", "'--3' is not a valid integer value\n"},
        {{"insert-data-per-data", "--find", "=", "--offset", "-"}, "a=b\nc\n", "'-' is not a valid integer value\n"},
        {{"retain-line-data", "--find", "=", "--offset", "+3"}, "a=b\nc\n", "'+3' is not a valid integer value\n"},
        {{"delete-line-data", "--find", "=", "--offset=x1"}, "a=b\nc\n", "'x1' is not a valid integer value\n"},
        {{"delete-line-data", "--find", "=", "--offset", "-abc"}, "a=b\nc\n", "'-abc' is not a valid integer value\n"},
        {{"delete-line-data", "--offset", "2147483648"}, "a\nb\n", "'2147483648' is not a valid integer value\n"},
    };
    // The file exists before the first run, so both creating it anew and emptying it would show in
    // the check at the end of the loop.
    const fs::path out = file("out.txt", "untouched");
    for (const Refusal& c : cases) {
        std::vector<std::string> args = c.args;
        // The output option goes on a copy, since the cases are const, and is the same for every
        // command.
        args.insert(args.end(), {"-o", out.string()});
        const Outcome r = run(args, c.in);
        EXPECT_EQ(r.code, 2) << c.args[0];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read(out), "untouched");
    }
}

TEST_F(LineCli, UsageErrorsAndUnreadableFiles)
{
    // At most one placement may be given, and insert-data-per-data does not take --same even
    // alone. Data may hold neither LF nor CR. A copy count of -1 is refused, whereas 0 is valid
    // and leaves the text followed by an empty row.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"delete-lines-per-data", "--before", "--after"},
             {"retain-lines-per-data", "--same", "--after"},
             {"insert-lines-per-data", "--before", "--after"},
             {"sort", "--from", "1"},
             {"remove-blank-lines", "--to", "2"},
             {"insert-data-per-data", "--data", "a\nb"},
             {"strip-out-data", "--start-data", "a\rb"},
             {"replicate-data", "--copies", "-1"},
             {"insert-data-per-data", "--same"}}) {
        const Outcome r = run(args, "a\nb\n");
        // The failure text reads args[1], so each entry in the list above needs at least two
        // words.
        EXPECT_EQ(r.code, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "");
    }
    // Only the name is built; the file is never created.
    const std::string missing = (dir / "missing.txt").string();
    for (const char* option : {"--list-file", "--block-file"}) {
        // The command is otherwise complete with either option alone, so the unreadable file is
        // the only reason to fail. That gives code 1, where a wrong option gives 2.
        const Outcome r = run({"insert-lines-per-data", option, missing}, "a\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    }
    // Also when the text is taken as bytes: the output file stays as it was.
    const fs::path out = file("out.txt", "untouched");
    // The same failure is tried with "-" and with a file name. Both strings are spelled as
    // std::string because a braced list in a range-based for needs a single element type.
    for (const std::string& to : {std::string("-"), out.string()}) {
        const Outcome r = run({"retain-lines-per-data", "--list-file", missing, "-o", to}, "a\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
        EXPECT_EQ(r.out, "");
        // Checked in both rounds: the run must not touch the file when it is named as the output,
        // nor when it is not.
        EXPECT_EQ(read(out), "untouched");
    }
}

TEST_F(LineCli, SortMatchesSortIgnoringCaseInTheCLocale)
{
    // `sort -f` in the C locale: small letters read as capitals, ties by the bytes of the line.
    const std::string in = "b\n_x\nA\n,\na\n1\nab\naB\nAb\n\n";
    const Outcome r = run({"sort"}, in);
    // With small letters read as capitals the order of the first characters is comma (2C), 1 (31),
    // A (41), B (42), underscore (5F). That is why _x follows b, although an underscore comes
    // before a small b in plain bytes. The three spellings of "ab" tie and fall back to their
    // bytes, capitals first: Ab, aB, ab.
    EXPECT_EQ(r.out, "\n,\n1\nA\na\nAb\naB\nab\nb\n_x\n");
    const Outcome down = run({"sort", "--descending"}, in);
    // Descending is the exact mirror of the ascending result, ties included: ab now comes before
    // aB and Ab, and the empty line ends up last.
    EXPECT_EQ(down.out, "_x\nb\nab\naB\nAb\na\nA\n1\n,\n\n");
}
