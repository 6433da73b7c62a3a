// Where -o writes when its name is one of the program's own descriptors or a stream, and how a
// write that fails ends the run.
#include "CliRunner.h"

#include <sys/resource.h>

using namespace tabulex::cli::test;

namespace {

// One command of each way a run writes: streamed, from the stored rows, over the whole text, and
// a recipe.
struct Command {
    const char* name;
    std::vector<std::string> args;
    std::string in, out;
};

std::vector<Command> commands(const fs::path& recipe)
{
    return {
        {"streamed", {"delete-column", "--start", "1", "--end", "2"}, "ab\ncd\n", "b\nd\n"},
        {"stored rows", {"sort"}, "b\na\n", "a\nb\n"},
        {"whole text", {"insert-numbers", "--at", "1"}, "x\ny\n", "1x\n2y\n"},
        {"recipe", {"recipe", "--file", recipe.string()}, "b\na\n", "a\nb\n"},
    };
}

std::vector<std::string> withOutput(std::vector<std::string> args, const std::string& output)
{
    args.insert(args.end(), {"-o", output});
    return args;
}

// Points descriptor `fd` of the child at `file`, opened for appending.
std::function<void()> appendingTo(const fs::path& file, int fd)
{
    return [file, fd] {
        const int opened = open(file.c_str(), O_WRONLY | O_APPEND);
        dup2(opened, fd);
        close(opened);
    };
}

// Feeds endless copies of `line` to the program until it stops reading, and returns how it ended.
// A program that never ends is killed after a minute (a fault, not a matter of speed).
Result feedEndlessly(const std::vector<std::string>& args, const std::string& line,
                     const std::function<void()>& inChild = {})
{
    Process p = start(args, inChild);
    close(p.out);
    std::thread writer([&] {
        std::string block;
        while (block.size() < (1 << 16))
            block += line;
        while (write(p.in, block.data(), block.size()) > 0) {
        }
        close(p.in);
    });
    Result r;
    char buf[4096];
    ssize_t n = 0;
    std::thread reader([&] {
        while ((n = read(p.err, buf, sizeof buf)) > 0)
            r.err.append(buf, static_cast<std::size_t>(n));
        close(p.err);
    });
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 6000 && !ended; ++i) {
        ended = waitpid(p.pid, &status, WNOHANG) == p.pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, &status, 0);
    }
    writer.join();
    reader.join();
    r.code = !ended ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace

TEST_F(Cli, ADescriptorNameOnAPipeIsWrittenThrough)
{
    const fs::path recipe = file("sort.tbr", "sort\n");
    fs::create_symlink("/dev/stdout", dir / "link-to-stdout");
    for (const Command& c : commands(recipe)) {
        for (const std::string& name : std::vector<std::string>{"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", path("link-to-stdout")}) {
            SCOPED_TRACE(std::string(c.name) + " -o " + name);
            const Result r = run(withOutput(c.args, name), c.in);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.out, c.out);
            EXPECT_EQ(r.err, "");
        }
        SCOPED_TRACE(std::string(c.name) + " -o /dev/stderr");
        const Result r = run(withOutput(c.args, "/dev/stderr"), c.in);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.out);
    }
}

TEST_F(Cli, AFileReachedThroughADescriptorNameIsAppendedToNotReplaced)
{
    const fs::path recipe = file("sort.tbr", "sort\n");
    for (const Command& c : commands(recipe)) {
        // Standard output, and a further descriptor as a process substitution hands one over.
        for (const auto& [name, fd] : std::vector<std::pair<std::string, int>>{
                 {"/dev/stdout", 1}, {"/proc/self/fd/1", 1}, {"/dev/fd/5", 5}, {"/proc/self/fd/5", 5}}) {
            SCOPED_TRACE(std::string(c.name) + " -o " + name);
            const fs::path out = file("out.txt", "earlier\n");
            struct stat before {};
            ASSERT_EQ(stat(out.c_str(), &before), 0);
            Process p = start(withOutput(c.args, name), appendingTo(out, fd));
            const Result r = finish(p, c.in);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(slurp(out), "earlier\n" + c.out);
            struct stat after {};
            ASSERT_EQ(stat(out.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"out.txt", "sort.tbr"}));
        }
    }
}

TEST_F(Cli, ADescriptorThatIsNotOpenCannotBeWritten)
{
    const Result r = run({"sort", "-o", "/dev/fd/9"}, "b\na\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Cannot create file /dev/fd/9\n");
}

TEST_F(Cli, TheFirstFailedWriteEndsAnEndlessRun)
{
    const auto toFullDevice = [] {
        const int fd = open("/dev/full", O_WRONLY);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    };
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"delete-column", "--start", "1", "--end", "2"}, {"remove-blank-lines"}}) {
        {
            SCOPED_TRACE(args[0] + " > /dev/full");
            const Result r = feedEndlessly(args, "some line\n", toFullDevice);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "Cannot create file (standard output)\n");
        }
        {
            SCOPED_TRACE(args[0] + " -o /dev/full");
            const Result r = feedEndlessly(withOutput(args, "/dev/full"), "some line\n");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "Cannot create file /dev/full\n");
        }
    }
}

TEST_F(Cli, AFullDiskEndsTheRunAndLeavesTheOldFileIntact)
{
    // A file size limit stands for the full disk: past it every write fails.
    const auto smallDisk = [] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 1 << 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const fs::path out = file("out.txt", "the old result\n");
    const Result r = feedEndlessly({"delete-column", "--start", "1", "--end", "2", "-o", out.string()}, "some line\n",
                                   smallDisk);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Cannot create file " + out.string() + "\n");
    EXPECT_EQ(slurp(out), "the old result\n");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"out.txt"});
}
