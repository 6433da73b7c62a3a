// End-to-end runs of the tabulex-cli program.
#include "CliRunner.h"

using namespace tabulex::cli::test;

TEST_F(Cli, OperationsOverAPipeKeepTheTextsFormat)
{
    // The band stops before --end, so 3 to 6 takes columns 3, 4 and 5: c, d and e. Row ranges
    // include both ends, so 2 to 3 stars b and c. Inserting at 3 in the two-character row appends
    // to it. The euro sign arrives as three UTF-8 bytes and goes out as the single byte 80 of
    // Windows-1252. The NUL case gives std::string its lengths because a bare literal would end at
    // the first zero byte.
    const std::vector<Case> cases = {
        {"delete", {"delete-column", "--start", "3", "--end", "6"}, "abcdefgh\n12345678\n", "abfgh\n12678\n"},
        {"retain", {"retain-column", "--start", "3", "--end", "6"}, "abcdefgh\n12345678\n", "cde\n345\n"},
        {"defaults leave delete a no-op", {"delete-column"}, "ab\ncd\n", "ab\ncd\n"},
        {"insert", {"insert-into-column", "--data", "XY", "--at", "3"}, "abcd\nab\n", "abXYcd\nabXY\n"},
        {"CR LF kept", {"delete-column", "--start", "1", "--end", "2"}, "ab\r\ncd\r\n", "b\r\nd\r\n"},
        {"no final line break kept", {"insert-into-column", "--data", "-", "--at", "1"}, "a\nb", "-a\n-b"},
        {"Windows-1252 bytes kept", {"delete-column", "--start", "2", "--end", "3"}, "\xE9\xE0x\n\x80\x81y\n",
         "\xE9x\n\x80y\n"},
        {"UTF-8 with BOM counts characters, not bytes", {"retain-column", "--start", "2", "--end", "3"},
         "\xEF\xBB\xBF\xC3\xA9\xE4\xB8\xADz\n\xE4\xB8\xAD\xC3\xA9\n", "\xEF\xBB\xBF\xE4\xB8\xAD\n\xC3\xA9\n"},
        {"UTF-8 data into a Windows-1252 text", {"insert-into-column", "--data", "\xE2\x82\xAC", "--at", "1"},
         "\xE9\n\xE0\n", "\x80\xE9\n\x80\xE0\n"},
        {"rows restrained", {"insert-into-column", "--data", "*", "--from", "2", "--to", "3"}, "a\nb\nc\nd\n",
         "a\n*b\n*c\nd\n"},
        {"only --to given turns auto reset off too", {"insert-into-column", "--data", "*", "--to", "2"},
         "a\nb\nc\n", "*a\n*b\nc\n"},
        {"NUL bytes pass through", {"delete-column", "--start", "1", "--end", "2"}, std::string("x\0y\nzz\n", 7),
         std::string("\0y\nz\n", 5)},
    };
    expectAll(cases);
}

TEST_F(Cli, OutputFileAndInputFile)
{
    spit(dir / "in.txt", "abcdefgh\r\nijklmnop\r\n");
    Result r = run({"delete-column", "--start", "3", "--end", "6", "-o", (dir / "out.txt").string(),
                    (dir / "in.txt").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // With -o the text goes to the file alone, so nothing may reach standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(dir / "out.txt"), "abfgh\r\nijnop\r\n");
    // Writing over the input itself is safe: it is read whole before anything is written.
    r = run({"retain-column", "--start", "1", "--end", "3", "-o", (dir / "in.txt").string(),
             (dir / "in.txt").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / "in.txt"), "ab\r\nij\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporary left
}

TEST_F(Cli, RefusalPrintsTheMessageAndWritesNothing)
{
    // The old contents act as a probe: a refused run that had already emptied or replaced its
    // output file would change them.
    spit(dir / "out.txt", "old contents\n");
    // A range given with --from/--to must hold two rows.
    for (const auto& input : {std::string("just one line\n"), std::string()}) {
        // --from alone switches the row range on, and neither a single line nor an empty text has
        // the second row it needs.
        Result r = run({"delete-column", "--start", "1", "--end", "3", "--from", "1", "-o", (dir / "out.txt").string()},
                       input);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, kRestraint);
        EXPECT_EQ(slurp(dir / "out.txt"), "old contents\n");
    }
    // Row 3 exists in this text, but 3 to 3 is still refused because To must be greater than From,
    // not equal to it.
    Result r = run({"insert-into-column", "--data", "x", "--from", "3", "--to", "3"}, "a\nb\nc\nd\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kRestraint);
}

TEST_F(Cli, UsageErrors)
{
    // The number options shown refuse a sign, a leading space and a trailing letter instead of
    // reading the part that parses. The long --first value is refused although it would fit a
    // signed 64-bit integer.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-column", "--start", "-3"},
             {"delete-column", "--end", "1x"},
             {"insert-into-column", "--at", " 2"},
             {"insert-into-column", "--from", "+1"},
             {"no-such-operation"},
             {"delete-column", "--bogus"},
             {"insert-numbers", "--first", "1000000000000000000"},
         }) {
        // The program may exit without reading its input. The fixture ignores SIGPIPE, so the
        // writer thread in finish() then gets a failed write instead of the signal ending the
        // test.
        Result r = run(args, "a\nb\n");
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    Result r = run({"delete-column", "--start", "x"}, "a\nb\n");
    // The message has to name the option at fault, not merely report a bad number.
    EXPECT_NE(r.err.find("--start"), std::string::npos) << r.err;
}

TEST_F(Cli, AnEmptyValueAfterAnEqualsSignIsEmpty)
{
    // "--name=" never takes the next argument as its value.
    const std::string input = file("in.txt", "b\na\n").string();
    // In the first two cases the input path follows the empty value directly. If it were taken as
    // that value, the program would be left with the empty standard input and the expected rows
    // would be missing. In the third, --find would be lost as an option. An --at of 0 inserts at
    // the front, as 1 does.
    expectAll({
        {"text", {"replace-line-per-data", "--find", "a", "--replace=", input}, "", "b\n\n"},
        {"number reads as 0", {"insert-into-column", "--data", "x", "--at=", input}, "", "xb\nxa\n"},
        {"empty text before another option", {"find-replace", "--replace=", "--find", "a", input}, "", "b\n\n"},
    });
}

TEST_F(Cli, InputAndOutputFailures)
{
    const std::string missing = (dir / "missing.txt").string();
    // Files that cannot be opened or created end with status 1, which keeps them apart from status
    // 2 for refusals and usage errors.
    Result r = run({"delete-column", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");

    r = run({"delete-column", dir.string()});  // a folder is not a text
    EXPECT_EQ(r.code, 1);

    fs::create_directories(dir / "locked");
    spit(dir / "locked" / "out.txt", "precious\n");
    // Without write permission on the folder no new file can be made in it, though out.txt itself
    // stays writable. The expected failure therefore depends on the output going through a new
    // file rather than overwriting the old one in place. TearDown gives the owner's permissions on
    // the test folder back before removing it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string out = (dir / "locked" / "out.txt").string();
    r = run({"delete-column", "--start", "1", "--end", "2", "-o", out}, "ab\ncd\n");
    if (geteuid() != 0) {  // root writes anywhere
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Cannot create file " + out + "\n");
        EXPECT_EQ(slurp(out), "precious\n");
    }
    const std::string nowhere = (dir / "no" / "such" / "folder.txt").string();
    r = run({"delete-column", "--start", "1", "--end", "2", "-o", nowhere}, "ab\ncd\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot create file " + nowhere + "\n");
}

TEST_F(Cli, InterruptIsStopProcessing)
{
    // Ctrl-C arrives while the input is still being read; the run then stops at its first row.
    spit(dir / "out.txt", "old\n");
    Process p = start({"insert-into-column", "--data", "x", "-o", (dir / "out.txt").string()});
    // Wait until the program catches SIGINT (its handler is set up before it reads).
    ASSERT_TRUE(catchesInterrupt(p.pid));
    // No row has been sent yet and the input pipe is still open, so the signal lands before the
    // text does. finish() then supplies the rows and closes the pipe.
    kill(p.pid, SIGINT);
    Result r = finish(p, "a\nb\nc\n");
    // Death by the signal itself would show as 130, that is 128 + 2 for SIGINT; 3 shows that the
    // program ended through its own handling.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "Processing stopped!\n");
    EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
}

TEST_F(Cli, ListAndHelp)
{
    Result r = run({"--list"});
    EXPECT_EQ(r.code, 0);
    // The listing is searched, not compared whole, so adding an operation does not break this
    // test.
    for (const char* op : {"delete-column", "retain-column", "insert-into-column"})
        EXPECT_NE(r.out.find(op), std::string::npos) << op;
    r = run({"insert-into-column", "--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--data", "--at", "--from", "--to", "--output"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST_F(Cli, LargeTextThroughAPipe)
{
    std::string in;
    for (int i = 0; i < 200000; ++i)
        in += "0123456789abcdefghij\n";
    // The input is 200000 rows of 21 bytes, 4.2 MB, more than a pipe holds by default, so this
    // depends on finish() writing and reading at the same time. Columns 11 to 20 hold a to j;
    // taking them out leaves ten digits and the line break, 11 bytes a row.
    Result r = run({"delete-column", "--start", "11", "--end", "21"}, in);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.size(), 200000u * 11);
    EXPECT_EQ(r.out.substr(0, 22), "0123456789\n0123456789\n");
}
