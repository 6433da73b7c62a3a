/*
 * Tests cutting a file into records and replacing one byte value throughout a file, both as
 * streams that hand their output to a callback and as complete runs from file to file on a
 * session. Inputs are real files in a temporary folder, several blocks long where block borders
 * matter. The tests for stopping pin which bytes may remain in the output, and the tests for
 * refusal pin that an existing output file stays untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/RecordingHost.h"
#include "files/TempFolder.h"
#include "ops/text/ByteTools.h"

using namespace tabulex;
using namespace tabulex::ops;
namespace fs = std::filesystem;

namespace {

class ByteToolsTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return folder.file(name); }
    void write(const std::string& name, std::string_view bytes) const { folder.write(name, bytes); }
    std::string read(const std::string& name) const { return files::test::TempFolder::read(file(name)); }
    // Goes through a real file because the stream reads from a ByteInput, and joins the pieces
    // handed to the callback into one string, so callers need not care how the output was divided.
    std::string breakUp(std::string_view bytes, long long n)
    {
        write("in", bytes);
        ByteInput in(file("in"));
        std::string out;
        EXPECT_TRUE(breakUpStream(in, n, [&](std::string_view p) { out += p; }, {}));
        return out;
    }

    // Members are initialised in the order of their declaration: folder must stand before dir,
    // which refers into it, and the surfaces and the host before session, which is built from
    // them.
    files::test::TempFolder folder;
    const fs::path& dir = folder.path();
    MemorySurface editor, sheet;
    RecordingHost host;
    Session session{editor, sheet, host};
};

}  // namespace

TEST_F(ByteToolsTest, BreakUpFileCutsRecords)
{
    struct Case {
        std::string in;
        long long n;
        std::string out;
    };
    // A break follows each full record, the last one included, while a shorter rest gets none.
    // Eight bytes by 4 thus end in a break, and seven bytes by 4 end in the bare EFG.
    const Case cases[] = {
        {"ABCDEFGHIJ", 4, "ABCD\r\nEFGH\r\nIJ"},
        {"ABCDEFGH", 4, "ABCD\r\nEFGH\r\n"},
        {"ABCDEFG", 4, "ABCD\r\nEFG"},
        {"AB\r\n", 1, "A\r\nB\r\n\r\r\n\n\r\n"},  // line breaks in the input are bytes like any other
        {"", 1, ""},
        {"ABC", 1LL << 50, "ABC"},  // a record longer than the file: copied unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakUp(c.in, c.n), c.out) << c.in << " by " << c.n;
    // Records that straddle the blocks read.
    const std::string big(3 * kByteBlock + 5, 'x');
    const std::string out = breakUp(big, 1000);
    // Each whole record of 1000 bytes adds two bytes for its break. The rest at the end adds
    // nothing.
    EXPECT_EQ(out.size(), big.size() + 2 * (big.size() / 1000));
    EXPECT_EQ(out.substr(1000, 2), "\r\n");
    const std::size_t rest = big.size() % 1000;
    EXPECT_EQ(out.substr(out.size() - rest - 2, 2), "\r\n");
    EXPECT_EQ(out.substr(out.size() - rest), std::string(rest, 'x'));
}

TEST_F(ByteToolsTest, BreakUpFileStoppedWritesOnlyWholeRecords)
{
    // Stopped after the first block: 80-byte records do not divide a block, so the block ends
    // inside a record. Neither the stream nor the window's run may let that cut record out.
    const std::string big(3 * kByteBlock, 'r');
    const long long record = 80;
    // The division comes first and drops the fraction, which gives the whole records in one block.
    // Each of them takes 82 bytes in the output, 80 of data and 2 for the break.
    const std::size_t kept = kByteBlock / record * (record + 2);
    write("in", big);
    {
        ByteInput in(file("in"));
        std::string out;
        int polls = 0;
        // The first poll lets the work go on and the second stops it, so exactly one block is
        // processed.
        EXPECT_FALSE(breakUpStream(in, record, [&](std::string_view p) { out += p; },
                                   [&](long long) { return ++polls < 2; }));
        EXPECT_EQ(out.size(), kept);
        EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    }
    // Yields are counted from 0, so 1 means the second yield, again after one block. The run to a
    // file must keep the same bytes as the stream.
    host.raiseStopAtYield(session.stopRequest, 1);
    EXPECT_EQ(runBreakUpFile(session, file("in"), file("out"), record), Outcome::Stopped);
    const std::string out = read("out");
    EXPECT_EQ(out.size(), kept);
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");

    // Records longer than a block go out in pieces; the window cuts the output back to the
    // records that were whole when the stop came.
    const long long longRecord = static_cast<long long>(kByteBlock) + 3;
    // Two blocks are read before this stop. They hold one whole record of kByteBlock + 3 bytes and
    // kByteBlock - 3 bytes of the next, and that unfinished part must be cut off.
    host.raiseStopAtYield(session.stopRequest, 2);
    EXPECT_EQ(runBreakUpFile(session, file("in"), file("out"), longRecord), Outcome::Stopped);
    EXPECT_EQ(read("out"), std::string(kByteBlock + 3, 'r') + "\r\n");
}

TEST_F(ByteToolsTest, ReplaceByteInFileKeepsTheSize)
{
    // The explicit length of 6 keeps the null byte and the carriage return behind it, which a
    // plain literal would lose. Only 0x0D is replaced, so the line feed stays.
    write("in", std::string("a\r\nb\0\r", 6));
    ByteInput in(file("in"));
    std::string out;
    replaceByteStream(in, 0x0D, 0x20, [&](std::string_view p) { out += p; }, {});
    EXPECT_EQ(out, std::string("a \nb\0 ", 6));
}

TEST_F(ByteToolsTest, ChecksInTheirOrder)
{
    write("a.bin", "x");
    fs::create_symlink(file("a.bin"), file("link"));
    const std::string a = file("a.bin");
    const std::string dotted = (dir / "." / "a.bin").string();
    // The record length of 0 is wrong as well, but the comparison of names comes first and decides
    // the message. Names are compared by the file they lead to, through a dot folder or a symbolic
    // link.
    EXPECT_EQ(checkBreakUpFile(a, dotted, 0), std::optional<std::string>(kIdenticalFileNames));
    EXPECT_EQ(checkBreakUpFile(a, file("link"), 0), std::optional<std::string>(kIdenticalFileNames));
    // Neither the file new nor the folder sub exists here, so the two spellings must be recognised
    // as equal without a file to look at.
    EXPECT_EQ(checkBreakUpFile(file("new"), dir.string() + "/sub/../new", 0),
              std::optional<std::string>(kIdenticalFileNames));
    EXPECT_EQ(checkBreakUpFile("", a, 0), std::optional<std::string>(kEnterFileNames));
    EXPECT_EQ(checkBreakUpFile(a, "", 5), std::optional<std::string>(kEnterFileNames));
    EXPECT_EQ(checkBreakUpFile(a, file("out"), 0), std::optional<std::string>(kZeroRecordLength));
    EXPECT_EQ(checkBreakUpFile(a, file("out"), 3), std::nullopt);
    EXPECT_EQ(checkReplaceByte(a, a, false, false), std::optional<std::string>(kIdenticalFileNames));
    EXPECT_EQ(checkReplaceByte(a, file("out"), true, false), std::optional<std::string>(kEnterFindReplace));
    EXPECT_EQ(checkReplaceByte(a, file("out"), true, true), std::nullopt);
}

TEST_F(ByteToolsTest, TheWindowsRunRefusesBeforeOpeningAnything)
{
    write("out", "old");
    EXPECT_EQ(runBreakUpFile(session, file("out"), file("out"), 4), Outcome::Refused);
    // The input does not exist in this test either. The message about the replacement byte shows
    // that the values are checked before the file is opened.
    EXPECT_EQ(runReplaceByteInFile(session, file("in"), file("out"), 0x41, std::nullopt), Outcome::Refused);
    EXPECT_EQ(read("out"), "old");
    // An input that cannot be opened: the output is not created or emptied.
    EXPECT_EQ(runBreakUpFile(session, file("missing"), file("out"), 4), Outcome::Refused);
    EXPECT_EQ(read("out"), "old");
    EXPECT_EQ(host.texts(), (std::vector<std::string>{kIdenticalFileNames, kEnterFindReplace,
                                                      "Cannot open file " + file("missing")}));
    EXPECT_EQ(host.boxes.back().kind, RecordingHost::Box::Error);
}

TEST_F(ByteToolsTest, TheWindowsRunWritesAndKeepsWhatWasWrittenWhenStopped)
{
    write("in", "ABCDEFGHIJ");
    // The old content has 26 bytes and the new output 14, so a file that was not emptied first
    // would show leftovers at its end.
    write("out", "old content that is longer");
    std::vector<int> shown;
    // The marks -1 and -2 record the first and the last callback, so the list shows that the
    // progress values lie between them and that 1000 was reached.
    ByteProgress progress{[&] { shown.push_back(-1); }, [&](int t) { shown.push_back(t); }, [&] { shown.push_back(-2); }};
    EXPECT_EQ(runBreakUpFile(session, file("in"), file("out"), 4, progress), Outcome::Completed);
    EXPECT_EQ(read("out"), "ABCD\r\nEFGH\r\nIJ");
    EXPECT_EQ(shown.front(), -1);
    EXPECT_EQ(shown.back(), -2);
    EXPECT_NE(std::find(shown.begin(), shown.end(), 1000), shown.end());

    write("big", std::string(3 * kByteBlock, 'a'));
    host.raiseStopAtYield(session.stopRequest, 1);
    EXPECT_EQ(runReplaceByteInFile(session, file("big"), file("out"), 'a', 'b'), Outcome::Stopped);
    EXPECT_EQ(read("out"), std::string(kByteBlock, 'b'));  // the first block, not the second
    EXPECT_EQ(host.lastText(), std::optional<std::string>("Processing stopped!"));
    // The run has to lower the request itself, or the next run on this session would stop at once.
    EXPECT_FALSE(session.stopRequest.raised());
}
