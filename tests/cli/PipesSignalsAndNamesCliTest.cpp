// What a user meets around the operations themselves: texts no encoding could write, standard
// output that cannot be written, option files that cannot be read, FIFOs, links that loop,
// empty file names and stop signals at the edges of a run.
#include "CliRunner.h"

#include <csignal>

using namespace tabulex::cli::test;

namespace {

const std::string kArrow = "\xE2\x86\x92";
const std::string kUtf8Notice =
    "tabulex-cli: the result holds characters that Windows-1252 cannot represent; it is written as UTF-8\n";

std::string refusal(const std::string& name)
{
    return "The result holds characters that Windows-1252 cannot represent; " + name +
           " is read as Windows-1252 (convert it to UTF-8 first).\n";
}

// Output and messages of a run with its standard output set up by `setUp` in the child.
Result runWithStdout(const std::vector<std::string>& args, const std::function<void()>& setUp,
                     const std::string& input = "12\n34\n")
{
    Process p = start(args, setUp);
    return finish(p, input);
}

void stdoutToFullDevice()
{
    const int fd = open("/dev/full", O_WRONLY);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

void stdoutClosed()
{
    close(STDOUT_FILENO);
}

}  // namespace

TEST_F(Cli, AMostlyUtf8TextWithAStrayByteIsRefusedRatherThanGarbled)
{
    // Read as Windows-1252 for its one stray byte (A3), the text's é is two characters; as UTF-8
    // it would come out as Ã© on lines the operation never touched.
    const std::string mixed = "caf\xC3\xA9 cr\xC3\xA8me\nprix \xA3" "10\n";
    const fs::path in = file("in.txt", mixed);
    const std::string out = path("out.txt");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"find-replace", "--find", "prix", "--replace", "prix " + kArrow},  // over the bytes
             {"insert-into-column", "--data", kArrow},                          // over the lines
         }) {
        SCOPED_TRACE(args[0]);
        Result r = run(args, mixed);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, refusal("(standard input)"));

        spit(out, "old\n");
        std::vector<std::string> toFile = args;
        toFile.insert(toFile.end(), {"-o", out, in.string()});
        r = run(toFile);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, refusal(in.string()));
        EXPECT_EQ(slurp(out), "old\n");
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"in.txt", "out.txt"}));
    }
}

TEST_F(Cli, APlainWindows1252TextThatGainsOtherCharactersBecomesUtf8)
{
    // Nothing is lost: every byte was a Windows-1252 character. A UTF-8 byte order mark in front
    // is a marker, not a UTF-8 character of the text.
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<Case> cases = {
        {"over the bytes", {"find-replace", "--find", "prix", "--replace", "prix " + kArrow}, "caf\xE9\nprix \xA3" "10\n",
         "caf\xC3\xA9\nprix " + kArrow + " \xC2\xA3" "10\n", kUtf8Notice},
        {"over the lines", {"insert-into-column", "--data", kArrow}, "caf\xE9\nx\n",
         kArrow + "caf\xC3\xA9\n" + kArrow + "x\n", kUtf8Notice},
        {"a marker over the bytes", {"find-replace", "--find", "a", "--replace", kArrow}, bom + "\xA3" "a\n",
         bom + "\xC2\xA3" + kArrow + "\n", kUtf8Notice},
        {"a marker over the lines", {"insert-into-column", "--data", kArrow}, bom + "\xA3\nx\n",
         bom + kArrow + "\xC2\xA3\n" + kArrow + "x\n", kUtf8Notice},
    };
    expectAll(cases);
}

TEST_F(Cli, AResultThatCannotBeWrittenToStandardOutputFails)
{
    const std::vector<std::vector<std::string>> commands = {
        {"total-column", "--start", "1", "--end", "3"},
        {"total-characters"},
        {"--list"},
        {"--help"},
        {"total-column", "--help"},
        {"--version"},
        {"--completion", "bash"},
        {"delete-column"},
    };
    for (const auto& args : commands) {
        for (const auto& setUp : {stdoutToFullDevice, stdoutClosed}) {
            SCOPED_TRACE(args[0] + (setUp == stdoutClosed ? " to a closed output" : " to a full disk"));
            const Result r = runWithStdout(args, setUp);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "Cannot create file (standard output)\n");
        }
    }
}

TEST_F(Cli, AClosedStandardInputIsNamedSo)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"delete-column"}, {"total-characters"},
                                                                  {"find-replace", "--replace", "x"}}) {
        SCOPED_TRACE(args[0]);
        Process p = start(args, [] { close(STDIN_FILENO); });
        const Result r = finish(p, "");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Cannot open file (standard input)\n");
    }
}

TEST_F(Cli, AnUnreadableOptionFileFailsBeforeAnyByteIsWritten)
{
    // A UTF-8 text with a byte order mark: the mark is the first thing a result would hold.
    const std::string text = "\xEF\xBB\xBF" "a\nb\n";
    const std::string missing = path("missing.txt");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-lines-per-data", "--list-file", missing},
             {"retain-lines-per-data", "--list-file", missing},
             {"insert-lines-per-data", "--list-file", missing},
             {"insert-lines-per-data", "--block-file", missing},
             {"insert-column", "--block-file", missing},
             {"add-row", "--block-file", missing},
             {"replace-data-with-list", "--find", "a", "--list-file", missing},
             {"read-me", "--list-file", missing},
         }) {
        SCOPED_TRACE(args[0] + " " + args[args.size() - 2]);
        const Result r = run(args, text);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Cannot open file " + missing + "\n");
    }
}

TEST_F(Cli, ALoneSurrogateFromAFileBecomesTheReplacementCharacterOutsideUtf16)
{
    // A UTF-16 block "x", a lone high surrogate, "y".
    const std::string block = file("block.txt", std::string("\xFF\xFEx\0\0\xD8y\0\n\0", 10)).string();
    const std::string replacement = "\xEF\xBF\xBD";
    expectAll({
        {"into UTF-8", {"insert-column", "--block-file", block}, "a\n", "x" + replacement + "ya\n"},
        {"into Windows-1252", {"insert-column", "--block-file", block}, "\xE9\n", "x" + replacement + "y\xC3\xA9\n",
         kUtf8Notice},
        {"a list into UTF-8", {"replace-data-with-list", "--find", "a", "--list-file", block}, "a\n",
         "x" + replacement + "y\n"},
        {"into UTF-16, as it came", {"insert-column", "--block-file", block}, std::string("\xFF\xFE" "a\0\n\0", 6),
         std::string("\xFF\xFEx\0\0\xD8y\0a\0\n\0", 12)},
    });
}

TEST_F(Cli, AStopWhileAFifoAwaitsItsWriterIsAStop)
{
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string in = file("in.txt", "a\n").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-column", fifo},
             {"find-replace", "--find", "a", "--replace", "b", fifo},
             {"total-characters", fifo},
             {"insert-column", "--block-file", fifo, in},
             {"delete-lines-per-data", "--list-file", fifo, in},
         }) {
        SCOPED_TRACE(args[0]);
        Process p = start(args);
        ASSERT_TRUE(catchesInterrupt(p.pid, SIGTERM));
        // Nobody ever opens the FIFO for writing: the program waits in its open.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(p.pid, SIGTERM);
        const Result r = finish(p, "");
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Processing stopped!\n");
    }
}

TEST_F(Cli, AnOutputNamingALoopOfLinksIsRefused)
{
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    fs::create_symlink("self", dir / "self");
    for (const char* name : {"a", "self"}) {
        SCOPED_TRACE(name);
        const Result r = run({"delete-column", "-o", path(name)}, "x\ny\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Cannot create file " + path(name) + "\n");
    }
    EXPECT_TRUE(fs::is_symlink(dir / "a"));
    EXPECT_TRUE(fs::is_symlink(dir / "b"));
    EXPECT_TRUE(fs::is_symlink(dir / "self"));
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a", "b", "self"}));
}

TEST_F(Cli, AnEmptyFileNameIsAUsageError)
{
    const std::string in = file("in.txt", "a\nb\n").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-column", "-o", ""},
             {"delete-column", "--output="},
             {"delete-column", "--output", "", in},
             {"delete-column", ""},
             {"total-characters", ""},
             {"find-replace", "--replace", "x", "-o", ""},
             {"delete-lines-per-data", "--list-file", ""},
             {"insert-column", "--block-file="},
             {"add-row", "--block-file", ""},
             {"read-me", "--list-file", ""},
             {"break-up-file", "--record-length", "2", "-o", "", in},
             {"replace-byte-in-file", "--find", "{TAB}", "--replace", "{Hex 20}", "-o", path("out.txt"), ""},
         }) {
        std::string shown;
        for (const auto& a : args)
            shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        const Result r = run(args, "a\nb\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("an empty file name"), std::string::npos) << r.err;
    }
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"in.txt"});
}

TEST_F(Cli, AStopSignalPendingAtStartStopsTheRun)
{
    // Raised while held back, before the program started: it must reach the program's handler
    // (also through the program's re-execution of itself at start) instead of ending it or
    // being lost.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Process p = start({"delete-column"}, [sig] {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, sig);
            sigprocmask(SIG_BLOCK, &held, nullptr);
            raise(sig);
        });
        const Result r = finish(p, "a\nb\n");
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Processing stopped!\n");
    }
}

TEST_F(Cli, AStopAfterTheOutputIsInPlaceComesTooLate)
{
    // Replace Special with --once that finds nothing says so after its output is in place. With
    // its standard error full the program waits there, and a stop then ends a finished run.
    const std::string in = file("in.txt", "abc\n").string();
    const std::string out = path("out.txt");
    spit(out, "old\n");
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    fcntl(err[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, '.');
    while (write(err[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(err[1], F_SETFL, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        execProgram({"replace-special", "--text", "zz", "--token", "{TAB}", "--once", "-o", out, in}, {});
    }
    close(err[1]);
    for (int i = 0; i < 2000 && slurp(out) != "abc\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(slurp(out), "abc\n");
    kill(pid, SIGTERM);
    char buf[65536];
    while (read(err[0], buf, sizeof buf) > 0) {
    }
    close(err[0]);
    const Result r = exitStatus(pid);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(slurp(out), "abc\n");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(Cli, AReaderThatGoesAwayEndsTheProgramAsItEndsCat)
{
    std::string big;
    for (int i = 0; i < 100000; ++i)
        big += "0123456789abcdefghijklmnopqrstuvwxyz\n";
    const std::string in = file("big.txt", big).string();
    // By SIGPIPE (141 in the shell) as a rule; with SIGPIPE ignored, as an output that failed.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as it comes");
        Process p = start({"delete-column", in}, [ignored] { signal(SIGPIPE, ignored ? SIG_IGN : SIG_DFL); });
        close(p.in);
        close(p.out);
        std::string err;
        char buf[256];
        for (ssize_t n; (n = read(p.err, buf, sizeof buf)) > 0;)
            err.append(buf, static_cast<std::size_t>(n));
        close(p.err);
        const Result r = exitStatus(p.pid);
        EXPECT_EQ(r.code, ignored ? 1 : 128 + SIGPIPE);
        EXPECT_EQ(err, ignored ? "Cannot create file (standard output)\n" : "");
    }
}
