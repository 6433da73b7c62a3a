// End-to-end runs of the column commands: insert-column, insert-delimiter, copy-column,
// replace-in-column and total-column.
#include "CliRunner.h"

using namespace tabulex::cli::test;

// Bands stop before --end here too: copying 3 to 6 from abc yields only c, and ab has nothing to
// copy. In abcbcbcb the band 3 to 6 is cbc, so only the b in column 4 changes. Replacement repeats
// inside the band until no match is left, which is why aaaa shrinks to a single a.
TEST_F(Cli, ColumnCommandsOverAPipe)
{
    // Some literals are split in two on purpose. A hex escape takes in every hex digit after it,
    // so the e after A9 or the a after BF would join the escape, and \0 followed by 7 would read
    // as one octal escape. The UTF-16 text has a length of 10: two bytes of mark and eight of
    // text.
    const std::vector<Case> cases = {
        {"divider: a TAB by default", {"insert-delimiter"}, "ab\ncd\n", "\tab\n\tcd\n"},
        {"divider at 5", {"insert-delimiter", "--at", "5"}, "abcdefgh\nab\n", "abcd\tefgh\nab\t\n"},
        {"divider Space", {"insert-delimiter", "--divider", "Space", "--at", "2"}, "ab\n", "a b\n"},
        {"divider {tab} as typed", {"insert-delimiter", "--divider", "{tab}", "--at", "2"}, "ab\n", "a{tab}b\n"},
        {"divider of several characters", {"insert-delimiter", "--divider", " | ", "--at", "3"}, "abcd\r\n",
         "ab | cd\r\n"},
        {"empty divider: unchanged", {"insert-delimiter", "--divider", ""}, "ab\ncd", "ab\ncd"},
        {"copy", {"copy-column", "--start", "3", "--end", "6", "--at", "1"}, "abcdefgh\nabc\nab\n",
         "cdeabcdefgh\ncabc\nab\n"},
        {"copy appended to a short row", {"copy-column", "--start", "3", "--end", "6", "--at", "20"},
         "abcdefgh\r\n", "abcdefghcde\r\n"},
        {"copy keeps each row's break", {"copy-column", "--start", "1", "--end", "2", "--at", "1"},
         "ab\r\ncd\nef\r\n", "aab\r\nccd\neef\r\n"},
        {"replace in the band", {"replace-in-column", "--find", "b", "--replace", "X", "--start", "3", "--end", "6"},
         "abcbcbcb\n", "abcXcbcb\n"},
        {"replace until none is left", {"replace-in-column", "--find", "aa", "--replace", "a", "--start", "1",
                                        "--end", "5"},
         "aaaaZ\n", "aZ\n"},
        {"empty find: byte for byte", {"replace-in-column", "--replace", "X", "--start", "1", "--end", "3"},
         "\xEF\xBB\xBF" "ab\r\ncd", "\xEF\xBB\xBF" "ab\r\ncd"},
        {"replace characters, not bytes", {"replace-in-column", "--find", "\xC3\xA9", "--replace", "e", "--start",
                                           "2", "--end", "4"},
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n", "\xC3\xA9" "ee\xC3\xA9\n"},
        {"replace in Windows-1252", {"replace-in-column", "--find", "\xC3\xA9", "--replace", "\xC3\xA0",
                                     "--start", "1", "--end", "3"},
         "\xE9x\xE9\n", "\xE0x\xE9\n"},
        {"total", {"total-column", "--start", "3", "--end", "9"}, "x 12.50 \nx (3.25)\nx $1,000\nx\n",
         "1009.25\n"},
        {"total of the first E characters", {"total-column", "--end", "3"}, "123456\n100000\n", "223\n"},
        {"total of a row range", {"total-column", "--start", "1", "--end", "3", "--from", "2", "--to", "3"},
         "1\n2\n4\n8\n", "6\n"},
        {"total without drift", {"total-column", "--start", "1", "--end", "5"}, "0.1\n0.2\n-0.3\n", "0\n"},
        {"total of a Windows-1252 text", {"total-column", "--start", "3", "--end", "4"}, "\xE9 5\n\xE9 7\n", "12\n"},
        {"total of a UTF-8 text", {"total-column", "--start", "3", "--end", "4"},
         "\xEF\xBB\xBF\xC3\xA9 5\r\xC3\xA9 7", "12\n"},
        {"total of a UTF-16 text", {"total-column", "--start", "1", "--end", "2"},
         std::string("\xFF\xFE" "5\0\n\0" "7\0\n\0", 10), "12\n"},
        {"total in exponent form", {"total-column", "--start", "1", "--end", "20"},
         "999999999999999\n1\n", "1E15\n"},
    };
    // The first total reads 12.50, then (3.25) as a negative, then $1,000, and counts the short
    // row as nothing: 12.5 - 3.25 + 1000 = 1009.25. With --start left out, --end 3 takes three
    // characters, 123 + 100 = 223, whereas 1 to 3 takes two columns. Plain binary doubles would
    // leave a tiny remainder for 0.1 + 0.2 - 0.3, so the expected 0 rules out such drift.
    expectAll(cases);
}

TEST_F(Cli, ColumnCommandRefusalsWriteNothing)
{
    // This local type hides the shared Case: a refusal has no expected output to list, only the
    // message.
    struct Case {
        std::vector<std::string> args;
        std::string in, err;
    };
    // 0 to 0 also breaks the rule that End must exceed Start, yet the zero message is the one
    // expected. Replacing a with ba is refused because the new data contains the old. bbaa does
    // not contain ab, but aab becomes abbaa, which holds ab again, so that case needs a stop
    // during the replacement itself.
    const std::vector<Case> cases = {
        {{"copy-column"}, "abc\n", "Column End position must be greater than Start position.\n"},
        {{"copy-column", "--start", "0", "--end", "0"}, "abc\n", "Column parameters can not equal 0.\n"},
        {{"copy-column", "--start", "1", "--end", "3", "--at", "0"}, "abc\n", "Column parameters can not equal 0.\n"},
        {{"replace-in-column", "--find", "a"}, "abc\n", "Column End position must be greater than Start position.\n"},
        {{"replace-in-column", "--find", "a", "--start", "0", "--end", "3"}, "abc\n",
         "Column parameters incorrectly set.\n"},
        {{"replace-in-column", "--find", "a", "--replace", "ba", "--start", "1", "--end", "3"}, "xy\nxa\n",
         "Replacement data contains the data to replace; the replacement would never end.\n"},
        {{"replace-in-column", "--find", "ab", "--replace", "bbaa", "--start", "1", "--end", "4"}, "aab\n",
         "Replacement stopped: the data to replace keeps coming back.\n"},
        {{"total-column", "--start", "1", "--end", "3", "--to", "1"}, "12\n", kRestraint},
        {{"total-column"}, "1\n2\n", "Column End position must be greater than Start position.\n"},
        {{"total-column", "--start", "1", "--end", "5"}, "1\n-\n", "'-' is not a valid floating point value\n"},
        {{"total-column", "--start", "1", "--end", "6"}, "1.2.3\n1\n", "'1.2.3' is not a valid floating point value\n"},
    };
    spit(dir / "out.txt", "old contents\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.err);
        std::vector<std::string> args = c.args;
        // total-column refuses -o, as the usage test below checks, so it runs without one.
        if (args[0] != "total-column") {
            args.push_back("-o");
            args.push_back((dir / "out.txt").string());
        }
        Result r = run(args, c.in);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(slurp(dir / "out.txt"), "old contents\n");
    }
}

TEST_F(Cli, ColumnCommandUsageErrors)
{
    spit(dir / "in.txt", "ab\n");
    // A line break is refused in the find, replace and divider texts, since these work within a
    // row. Of the column commands only total-column takes a row range, so --from and --to are
    // errors for the other four. Standard input can be read once, so a block or list file of -
    // clashes with a text from the same place, whether INPUT is left out or given as - too.
    const std::vector<std::vector<std::string>> cases = {
        {"replace-in-column", "--find", "a\nb"},
        {"replace-in-column", "--replace", "a\rb"},
        {"insert-delimiter", "--divider", "\n"},
        {"insert-delimiter", "--at", "-1"},
        {"insert-delimiter", "--from", "1"},
        {"insert-column", "--to", "2"},
        {"copy-column", "--from", "1", "--start", "1", "--end", "2"},
        {"replace-in-column", "--to", "1"},
        {"total-column", "--start", "1", "--end", "2", "-o", (dir / "x.txt").string()},
        {"insert-column", "--block-file", "-"},       // standard input cannot feed both
        {"insert-column", "--block-file", "-", "-"},
        {"add-row", "--block-file", "-"},
        {"retain-lines-per-data", "--list-file", "-", "-"},
        {"read-me", "--list-file", "-"},
    };
    for (const auto& args : cases) {
        // The trace reads args[1], so every list above needs at least two entries.
        SCOPED_TRACE(args[0] + " " + args[1]);
        Result r = run(args, "ab\ncd\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    // The rejected -o must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
}

TEST_F(Cli, InsertColumnReadsItsBlockFile)
{
    const std::string block = (dir / "block.txt").string();
    const std::string in = (dir / "in.txt").string();
    spit(in, "abcd\r\nefgh\r\n");
    struct Case {
        const char* name;
        std::string blockBytes;
        std::vector<std::string> options;
        std::string out;
    };
    // Symmetrical pads Z to the width of XY, giving efZ gh. Data lines beyond the last row become
    // rows of their own with the text's CR LF. X followed by two breaks is two data lines, X and
    // an empty one, so no third row appears. Column 9 lies past the four characters, so X is
    // appended.
    const std::vector<Case> cases = {
        {"at column 3", "XY\nZ\n", {"--at", "3"}, "abXYcd\r\nefZgh\r\n"},
        {"symmetrical", "XY\nZ", {"--at", "3", "--symmetrical"}, "abXYcd\r\nefZ gh\r\n"},
        {"more data lines than rows", "1\r\n2\r\n3\r\n", {"--at", "1"}, "1abcd\r\n2efgh\r\n3\r\n"},
        {"a final line break adds no data line", "X\n\n", {"--at", "9"}, "abcdX\r\nefgh\r\n"},
        {"a byte order mark is not data", "\xEF\xBB\xBFQ\n", {"--at", "1"}, "Qabcd\r\nefgh\r\n"},
        {"a Windows-1252 block", "\xE9\n", {"--at", "1"}, "\xC3\xA9" "abcd\r\nefgh\r\n"},
        {"an empty block", "", {"--at", "2"}, "abcd\r\nefgh\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block file is overwritten for each case, while the input file can be shared because
        // results go to standard output.
        spit(block, c.blockBytes);
        std::vector<std::string> args = {"insert-column", "--block-file", block};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(in);
        Result r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }

    // The block from standard input when INPUT is a file.
    Result r = run({"insert-column", "--block-file", "-", "--at", "5", in}, "<\n>\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // Column 5 is just past the four characters of each row, so the marks land at the end, before
    // the CR LF.
    EXPECT_EQ(r.out, "abcd<\r\nefgh>\r\n");

    const std::string missing = (dir / "missing.txt").string();
    r = run({"insert-column", "--block-file", missing, in});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    EXPECT_EQ(r.out, "");
    // Unlike the missing file above, which gives 1, an empty name gives 2.
    EXPECT_EQ(run({"insert-column", "--block-file", "", in}).code, 2);  // an empty name is a usage error

    // A Windows-1252 text that receives a character it cannot hold is written as UTF-8, and
    // the command line says so.
    spit(block, "\xE4\xB8\xAD\n");
    // A lone E9 byte is not valid UTF-8, so the text is read as Windows-1252, which has no place
    // for the inserted character. The old E9 must then come out as C3 A9.
    r = run({"insert-column", "--block-file", block}, "\xE9\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "\xE4\xB8\xAD\xC3\xA9\n");
    // The notice goes to standard error with status 0, so a caller cannot take a non-empty
    // standard error as failure.
    EXPECT_NE(r.err.find("UTF-8"), std::string::npos) << r.err;
}

TEST_F(Cli, ColumnCommandsAreListed)
{
    Result r = run({"--list"});
    for (const char* op : {"insert-column", "insert-delimiter", "copy-column", "replace-in-column", "total-column"})
        EXPECT_NE(r.out.find(op), std::string::npos) << op;
    r = run({"insert-delimiter", "--help"});
    // These are the divider choices as the help spells them; other text is accepted too, as the
    // divider of several characters shows.
    for (const char* choice : {"{TAB}", "','", "';'", "':'", "Space"})
        EXPECT_NE(r.out.find(choice), std::string::npos) << choice;
    r = run({"total-column", "--help"});
    EXPECT_NE(r.out.find("--from"), std::string::npos);
    // The total is printed, not written to a file, so the help must not offer an option that the
    // command refuses.
    EXPECT_EQ(r.out.find("--output"), std::string::npos);
}
