// Runs the real tabulex-cli program in a child process: arguments, standard input, output,
// error and exit status, and a temporary folder per test.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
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

// `inChild` runs in the child before the program starts (limits, signal dispositions).
inline Process start(const std::vector<std::string>& args, const std::function<void()>& inChild = {})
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
        if (inChild)
            inChild();
        std::vector<char*> argv;
        std::string exe = std::string(TABULEX_BIN_DIR) + "/tabulex-cli";
        argv.push_back(exe.data());
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    p.in = in[1];
    p.out = out[0];
    p.err = err[0];
    return p;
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
    int status = 0;
    waitpid(p.pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

inline Result run(const std::vector<std::string>& args, const std::string& input = {})
{
    Process p = start(args);
    return finish(p, input);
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

inline std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void spit(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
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
    fs::path dir;
};

inline constexpr const char* kRestraint = "Row restraint To position must be greater than From position.\n";


}  // namespace tabulex::cli::test
