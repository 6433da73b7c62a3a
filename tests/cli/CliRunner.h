// Runs the real tabulex-cli program in a child process: arguments, standard input, output,
// error and exit status, and a temporary folder per test.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tabulex::cli::test {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

struct Process {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
};

// The program as built.
inline std::string builtProgram()
{
    return std::string(TABULEX_BIN_DIR) + "/tabulex-cli";
}

// In the child: runs `inChild` (limits, signal dispositions, environment), then the program
// (the built one unless `exe` names a copy).
[[noreturn]] inline void execProgram(const std::vector<std::string>& args, const std::function<void()>& inChild,
                                     std::string exe = builtProgram())
{
    if (inChild)
        inChild();
    std::vector<char*> argv;
    argv.push_back(exe.data());
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
}

// Starts the program with pipes for its standard input, output and error.
// `inChild` runs in the child before the program starts (limits, signal dispositions).
inline Process start(const std::vector<std::string>& args, const std::function<void()>& inChild = {},
                     const std::string& program = builtProgram())
{
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err))
        throw std::runtime_error("pipe");
    Process p;
    p.pid = fork();
    if (p.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        execProgram(args, inChild, program);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    p.in = in[1];
    p.out = out[0];
    p.err = err[0];
    return p;
}

// Waits for the program to end and puts its exit status (128 + N for signal N) in `r`.
inline Result exitStatus(pid_t pid, Result r = {})
{
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

inline Result finish(Process& p, const std::string& input)
{
    // Feed and drain at the same time so that large texts cannot deadlock on full pipes.
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < input.size()) {
            ssize_t n = write(p.in, input.data() + done, input.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(p.in);
    });
    Result r;
    pollfd fds[2] = {{p.out, POLLIN, 0}, {p.err, POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    writer.join();
    return exitStatus(p.pid, std::move(r));
}

inline Result run(const std::vector<std::string>& args, const std::string& input = {})
{
    Process p = start(args);
    return finish(p, input);
}

// What `endless ROW | tabulex-cli ARGS | head -3` sees: the output up to its third line break,
// and whether the input had ended before that (it must not, for a command that streams). The
// input is bounded at 256 MB so that a program that waits for the end cannot hang the test.
struct HeadOfEndless {
    std::string out;
    bool endedBeforeOutput = false;
};
inline HeadOfEndless headOfEndlessInput(const std::vector<std::string>& args, const std::string& row)
{
    Process p = start(args);
    std::atomic<bool> inputEnded{false};
    std::thread writer([&] {
        std::string block;
        for (int i = 0; i < 10000; ++i)
            block += row;
        for (std::size_t sent = 0; sent < (std::size_t(256) << 20);) {
            const ssize_t n = write(p.in, block.data(), block.size());
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        inputEnded = true;
        close(p.in);
    });
    HeadOfEndless r;
    char buf[4096];
    while (std::count(r.out.begin(), r.out.end(), '\n') < 3) {
        const ssize_t n = read(p.out, buf, sizeof buf);
        if (n <= 0)
            break;
        r.out.append(buf, static_cast<std::size_t>(n));
    }
    r.endedBeforeOutput = inputEnded;
    close(p.out);  // head has its three lines and goes
    close(p.err);
    writer.join();
    exitStatus(p.pid);
    return r;
}

// Whether the process has a handler for the signal, read from /proc; waits up to 20 s for it.
inline bool catchesInterrupt(pid_t pid, int sig = SIGINT)
{
    for (int i = 0; i < 2000; ++i) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Names of the files in a folder, hidden ones included.
inline std::vector<std::string> filesIn(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void spit(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Starts the program with `input` in the file FOLDER/.stdin as its standard input (a regular
// file, not a pipe), its output and messages into FOLDER/.stdout and FOLDER/.stderr.
inline pid_t startWithFiles(const std::vector<std::string>& args, const fs::path& folder, const std::string& input,
                            const std::function<void()>& inChild = {})
{
    spit(folder / ".stdin", input);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fds[] = {open((folder / ".stdin").c_str(), O_RDONLY),
                           open((folder / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                           open((folder / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            dup2(fds[i], i);
        execProgram(args, inChild);
    }
    return pid;
}

// Waits for a program started by startWithFiles and reads what it wrote.
inline Result waitWithFiles(pid_t pid, const fs::path& folder)
{
    Result r = exitStatus(pid);
    r.out = slurp(folder / ".stdout");
    r.err = slurp(folder / ".stderr");
    return r;
}

// A run that must succeed with exactly this output and these messages.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in, out, err = {};
};

// Runs every case through runCase(args, input), by default over pipes.
template <class RunCase>
void expectAll(const std::vector<Case>& cases, RunCase&& runCase)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = runCase(c.args, c.in);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

inline void expectAll(const std::vector<Case>& cases)
{
    expectAll(cases, [](const std::vector<std::string>& args, const std::string& input) { return run(args, input); });
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program that ends before it has read all its input must not end the test with it.
        signal(SIGPIPE, SIG_IGN);
        dir = fs::temp_directory_path() / ("tabulex-cli-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Writes a file of the folder and returns its path.
    fs::path file(const std::string& name, const std::string& bytes) const
    {
        const fs::path p = dir / name;
        spit(p, bytes);
        return p;
    }
    fs::path dir;
};

inline constexpr const char* kRestraint = "Row restraint To position must be greater than From position.\n";

}  // namespace tabulex::cli::test
