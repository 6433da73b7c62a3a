// The command line keeps the text as it came and never leaves a broken output behind: line
// breaks and encodings, output files that are links, devices or FIFOs, owners, signals at every
// stage, and input too large for memory.
#include "CliRunner.h"
#include "Sanitizers.h"
#include "core/Utf16Text.h"
#include "core/Pseudorandom.h"
#include "core/Sanitized.h"

#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>

using namespace tabulex::cli::test;
using tabulex::testing::utf16be;
using tabulex::testing::utf16le;

namespace {

const std::vector<std::string> kNothing = {"delete-column"};  // removes no column
const std::vector<std::string> kInsert = {"insert-into-column", "--data", "X", "--at", "2"};

}  // namespace

TEST_F(Cli, EachLineKeepsItsOwnBreakAndEncoding)
{
    const std::vector<Case> cases = {
        {"mixed breaks unchanged", kNothing, "ab\ncd\r\nef\r\n", "ab\ncd\r\nef\r\n"},
        {"a stray CR in a CR LF text", kNothing, "a\r\nb\rc\r\n", "a\r\nb\rc\r\n"},
        {"every kind, no final break", kNothing, "a\rb\nc\r\nd", "a\rb\nc\r\nd"},
        {"edited lines keep their breaks", kInsert, "ab\ncd\r\nef\r", "aXb\ncXd\r\neXf\r"},
        {"UTF-16 LE", kInsert, utf16le(u"ab\r\n\u00e9\u4e2d\r\n"), utf16le(u"aXb\r\n\u00e9X\u4e2d\r\n")},
        {"UTF-16 BE with mixed breaks", kInsert, utf16be(u"ab\ncd\r\n\U0001F600z"),
         utf16be(u"aXb\ncXd\r\n\U0001F600Xz")},
        {"UTF-16 unchanged", kNothing, utf16le(u"x\ry\n"), utf16le(u"x\ry\n")},
        {"a UTF-8 byte order mark on a Windows-1252 text stays a marker", kInsert,
         "\xEF\xBB\xBF" "ab\r\n\xE9t\xE9\r\n", "\xEF\xBB\xBF" "aXb\r\n\xE9Xt\xE9\r\n"},
    };
    expectAll(cases);
}

TEST_F(Cli, ALineBreakInASingleLineTextOptionIsAUsageError)
{
    for (const char* data : {"X\rY", "X\nY", "X\r\nY"}) {
        Result r = run({"insert-into-column", "--data", data}, "a\nb\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--data"), std::string::npos);
    }
}

TEST_F(Cli, OutputThroughALinkReplacesItsTarget)
{
    spit(dir / "target.txt", "old\n");
    fs::create_directory(dir / "sub");
    fs::create_symlink("../target.txt", dir / "sub" / "link.txt");
    fs::create_symlink("sub/link.txt", dir / "chain.txt");
    Result r = run({"insert-into-column", "--data", ">", "-o", (dir / "chain.txt").string()}, "a\nz\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "chain.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "sub" / "link.txt"));
    EXPECT_EQ(slurp(dir / "target.txt"), ">a\n>z\n");
    // A link to a file that does not exist yet creates the file.
    fs::create_symlink("new.txt", dir / "dangling.txt");
    r = run({"delete-column", "-o", (dir / "dangling.txt").string()}, "b\nc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_EQ(slurp(dir / "new.txt"), "b\nc\n");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"chain.txt", "dangling.txt", "new.txt", "sub", "target.txt"}));
}

TEST_F(Cli, DevicesAndFifosAreWrittenDirectly)
{
    Result r = run({"delete-column", "-o", "/dev/null"}, "a\nb\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = slurp(fifo); });
    r = run({"insert-into-column", "--data", "#", "-o", fifo.string()}, "a\nb\n");
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(received, "#a\n#b\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"fifo"}));
}

TEST_F(Cli, AnOutputNameAsLongAsANameMayBeIsWritten)
{
    const std::string name(255, 'n');
    Result r = run({"delete-column", "-o", (dir / name).string()}, "a\nb\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(dir / name), "a\nb\n");
}

TEST_F(Cli, AReplacedFileKeepsItsOwnerOrLosesSetUserId)
{
    const fs::path out = dir / "tool";
    spit(out, "old\n");
    if (geteuid() == 0) {
        // Rewritten by root, another user's file stays that user's, special bits and all.
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(chown(out.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chmod(out.c_str(), 06755), 0);
        Result r = run({"delete-column", "-o", out.string()}, "new\nx\n");
        EXPECT_EQ(r.code, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, nobody->pw_uid);
        EXPECT_EQ(st.st_gid, nobody->pw_gid);
        EXPECT_EQ(st.st_mode & 07777, 06755u);
        EXPECT_EQ(slurp(out), "new\nx\n");

        // Run as that other user on a root-owned set-user-ID file in a folder the user may
        // write: the owner cannot be kept, so the special bits go. The user runs a copy of the
        // program in that folder, as the build's folder may be closed to other users.
        ASSERT_EQ(chown(out.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(out.c_str(), 06755), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        const fs::path program = dir / "tabulex-cli";
        fs::copy_file(builtProgram(), program);
        fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        Process p = start({"delete-column", "-o", out.string()}, [uid, gid] {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(126);
        }, program.string());
        r = finish(p, "other\nx\n");
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        EXPECT_EQ(slurp(out), "other\nx\n");
    } else {
        ASSERT_EQ(chmod(out.c_str(), 0640), 0);
        Result r = run({"delete-column", "-o", out.string()}, "new\nx\n");
        EXPECT_EQ(r.code, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST_F(Cli, EverySignalStopsTheRunWhileTheInputIsAwaited)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        spit(dir / "out.txt", "old\n");
        Process p = start({"insert-into-column", "--data", "x", "-o", (dir / "out.txt").string()});
        ASSERT_TRUE(catchesInterrupt(p.pid, sig));
        // Part of the input has come, the rest never comes: the stop must not wait for it.
        ASSERT_EQ(write(p.in, "a\nb\n", 4), 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(p.pid, sig);
        std::string out, err;
        char buf[256];
        for (ssize_t n; (n = read(p.err, buf, sizeof buf)) > 0;)
            err.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(p.pid, &status, 0);
        close(p.in);
        close(p.out);
        close(p.err);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(err, "Processing stopped!\n");
        EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"out.txt"}));
    }
}

TEST_F(Cli, ASignalWhileTheOutputIsWrittenLeavesNoTemporaryFile)
{
    // The output goes into a FIFO nobody reads yet, so the program is caught in the middle of
    // writing; its temporary copy of a regular output is tested through a second signal.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "abcdefghijklmnopqrstuvwxyz\n";
    spit(dir / "in.txt", big);
    // Html Realign's warning about overlaid data belongs to a written result: a run stopped while
    // writing shows none.
    std::string overlaid;
    for (int i = 0; i < 100000; ++i)
        overlaid += "abc\r\n xy\r\n";
    spit(dir / "overlaid.txt", overlaid);
    for (const char* input : {"in.txt", "overlaid.txt"}) {
        const std::string op = input == std::string("in.txt") ? "delete-column" : "html-realign";
        Process p = start({op, "-o", fifo.string(), (dir / input).string()});
        const int reader = open(fifo.c_str(), O_RDONLY);  // the program blocks once the pipe is full
        ASSERT_GE(reader, 0);
        char buf[4096];
        ASSERT_GT(read(reader, buf, sizeof buf), 0);
        kill(p.pid, SIGTERM);
        Result r = finish(p, "");
        close(reader);
        EXPECT_EQ(r.code, 3) << op;
        EXPECT_EQ(r.err, "Processing stopped!\n") << op;
    }
    fs::remove(dir / "overlaid.txt");

    // A regular output file: two quick signals while it is written leave only the old file.
    spit(dir / "out.txt", "old\n");
    for (int attempt = 0; attempt < 3; ++attempt) {
        Process q = start({"delete-column", "-o", (dir / "out.txt").string(), (dir / "in.txt").string()});
        ASSERT_TRUE(catchesInterrupt(q.pid, SIGHUP));
        kill(q.pid, SIGHUP);
        kill(q.pid, SIGHUP);
        Result s = finish(q, "");
        EXPECT_EQ(s.code, 3);
        EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"fifo", "in.txt", "out.txt"}));
    }
}

TEST_F(Cli, ASignalIgnoredAtStartStaysIgnored)
{
    Process p = start({"insert-into-column", "--data", "x"}, [] { signal(SIGINT, SIG_IGN); });
    ASSERT_TRUE(catchesInterrupt(p.pid, SIGTERM));  // the program is up
    kill(p.pid, SIGINT);
    Result r = finish(p, "a\nb\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "xa\nxb\n");
}

TEST_F(Cli, InputTooLargeForMemoryEndsWithAMessage)
{
    SKIP_UNDER_SANITIZERS("the run's address space is limited to 256 MB");
    // A single line of 64 MB of Windows-1252 characters beyond ASCII needs four bytes per
    // character once decoded: more than the 256 MB allowed here. (A row of ASCII alone is kept
    // as its bytes.)
    spit(dir / "out.txt", "old\n");
    spit(dir / "huge.txt", std::string(64u << 20, '\xE9'));
    Process p = start({"insert-into-column", "--data", "y", "-o", (dir / "out.txt").string(),
                       (dir / "huge.txt").string()},
                      [] {
                          rlimit rl{256u << 20, 256u << 20};
                          setrlimit(RLIMIT_AS, &rl);
                      });
    Result r = finish(p, "");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Not enough memory for " + (dir / "huge.txt").string() + "\n");
    EXPECT_EQ(slurp(dir / "out.txt"), "old\n");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"huge.txt", "out.txt"}));
}

// The address-space limit of a running program, as /proc shows it ("unlimited" or bytes), read
// once the program has taken the first bytes of its standard input: by then its start-up,
// limit included, is over.
static std::string addressSpaceLimitWhileReading(Process& p)
{
    if (write(p.in, "a\n", 2) != 2)
        return "no input taken";
    for (int i = 0; i < 2000; ++i) {
        int waiting = 0;
        if (ioctl(p.in, FIONREAD, &waiting) == 0 && waiting == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream limits("/proc/" + std::to_string(p.pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind("Max address space", 0) == 0) {
            std::istringstream fields(line.substr(17));
            std::string soft;
            fields >> soft;
            return soft;
        }
    }
    return "not shown";
}

TEST_F(Cli, TheAddressSpaceLimitCanBeSwitchedOff)
{
    struct Run {
        const char* setting;  // TABULEX_NO_MEMORY_LIMIT, or nullptr for none
        bool limited;
    };
    const bool sanitized = tabulex::kSanitizedBuild;
    for (const Run& run : {Run{nullptr, !sanitized}, Run{"0", !sanitized}, Run{"", !sanitized}, Run{"1", false}}) {
        SCOPED_TRACE(run.setting ? run.setting : "(not set)");
        Process p = start({"insert-into-column", "--data", "x"}, [&] {
            rlimit rl{};
            getrlimit(RLIMIT_AS, &rl);
            rl.rlim_cur = rl.rlim_max;
            setrlimit(RLIMIT_AS, &rl);
            if (run.setting)
                setenv("TABULEX_NO_MEMORY_LIMIT", run.setting, 1);
            else
                unsetenv("TABULEX_NO_MEMORY_LIMIT");
        });
        const std::string limit = addressSpaceLimitWhileReading(p);
        const Result r = finish(p, "b\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "xa\nxb\n");
        if (run.limited)
            EXPECT_TRUE(!limit.empty() && std::isdigit(static_cast<unsigned char>(limit[0]))) << limit;
        else
            EXPECT_EQ(limit, "unlimited");
    }
}

TEST_F(Cli, RowsRunByPositionGiveWhatTheirTextsGive)
{
    // Delete Row, Shuffle and Replicate run a UTF-8 text as the positions of its rows and copy
    // the rows back from its bytes; a Windows-1252 text goes through its characters. Both must
    // give the same rows with the same breaks: ÿ is C3 BF in the one and FF in the other.
    const auto asUtf8 = [](const std::string& s) {
        std::string out;
        for (char c : s)
            out += c == '\xFF' ? std::string("\xC3\xBF") : std::string(1, c);
        return out;
    };
    tabulex::testing::Pseudorandom next(5);
    const char* breaks[] = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const int rows = 1 + static_cast<int>(next() % 9);
        const bool mixed = next() % 3 == 0;
        const char* common = breaks[next() % 3];
        for (int r = 0; r < rows; ++r) {
            text += "\xFF" + std::to_string(r % 4);
            if (r + 1 < rows || next() % 2)
                text += mixed ? breaks[next() % 3] : common;
        }
        std::vector<std::string> args;
        switch (round % 3) {
        case 0:
            args = {"delete-row", "--first-row", std::to_string(1 + next() % 4), "--every", std::to_string(2 + next() % 3)};
            if (next() % 2)
                args.insert(args.end(), {"--from", std::to_string(1 + next() % 3), "--to", std::to_string(4 + next() % 8)});
            break;
        case 1:
            args = {"shuffle-data", "--lower-row", std::to_string(next() % 10)};
            break;
        default:
            args = {"replicate-data", "--copies", std::to_string(next() % 3)};
        }
        SCOPED_TRACE(args[0] + " on " + text);
        const Result other = run(args, text);
        const Result utf8 = run(args, asUtf8(text));
        EXPECT_EQ(utf8.code, other.code);
        EXPECT_EQ(utf8.err, other.err);
        EXPECT_EQ(utf8.out, asUtf8(other.out));
    }
}

TEST_F(Cli, ReorderedLinesKeepTheirOwnBreaks)
{
    expectAll({
        {"sort", {"sort"}, "b\r\na\nc\r\n", "a\nb\r\nc\r\n"},
        {"sort descending", {"sort", "--descending"}, "b\r\na\nc\r\n", "c\r\nb\r\na\n"},
        {"reverse", {"reverse-order"}, "a\r\nb\r\nc\nd\n", "d\nc\nb\r\na\r\n"},
        {"shuffle", {"shuffle-data", "--lower-row", "3"}, "a\r\nb\r\nc\nd\r\n", "a\r\nc\nb\r\nd\r\n"},
    });
    // Reversed twice gives the text back.
    const std::string text = "c\r\na\rb\nd\n";
    EXPECT_EQ(run({"reverse-order"}, run({"reverse-order"}, text).out).out, text);
}
