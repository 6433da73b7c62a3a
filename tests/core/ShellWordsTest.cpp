/*
 * Checks the splitting and quoting of command lines in two ways: against fixed word lists and
 * against the words that /bin/sh makes of the same line. Both sides are reduced to one string of
 * words between < and >, so empty words and spaces inside words stay visible. Lines on which a
 * shell would expand something are compared with fixed lists only.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "core/ShellWords.h"

using namespace tabulex;

namespace {

using Words = std::vector<std::string>;

// The words /bin/sh itself makes of a command line, each printed between < and >.
std::string wordsOfRealShell(const std::string& line)
{
    // printf repeats its format until its arguments run out, so each word gets its own pair of
    // brackets.
    const std::string command = "printf '<%s>' " + line;
    // popen hands its string to a shell as well. Quoting the command carries it through that outer
    // shell unchanged, so the line is split once, by the inner one.
    const std::string quoted = shellQuoted(command);
    FILE* pipe = ::popen(("/bin/sh -c " + quoted).c_str(), "r");
    if (!pipe)
        return "<popen failed>";
    std::string out;
    char buf[4096];
    std::size_t n;
    // Output may arrive in several pieces, so it is read to the end before the pipe is closed.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    ::pclose(pipe);
    return out;
}

// Must build the same form as the printf format above, with nothing between the words.
std::string bracketed(const Words& words)
{
    std::string out;
    for (const auto& w : words)
        out += "<" + w + ">";
    return out;
}

}  // namespace

TEST(ShellWords, SplitsAsAPosixShellDoes)
{
    // Inside double quotes a backslash disappears only before characters such as a quote, $ or
    // another backslash, so \n keeps both of its characters. A # opens a comment only at the start
    // of a word: a#b stays whole.
    const std::vector<std::pair<std::string, Words>> cases = {
        {"sort --start 5", {"sort", "--start", "5"}},
        {"  \tdelete-column   --start 1\t--end 6  ", {"delete-column", "--start", "1", "--end", "6"}},
        {"x --data ' a  b '", {"x", "--data", " a  b "}},
        {"x --data ''", {"x", "--data", ""}},
        {"x --data \"\"", {"x", "--data", ""}},
        {"x --data \"it's \\\"q\\\" \\$HOME \\\\ \\n\"", {"x", "--data", "it's \"q\" $HOME \\ \\n"}},
        {"x --data a\\ b\\'c", {"x", "--data", "a b'c"}},
        {"x --data 'a'\"b\"c", {"x", "--data", "abc"}},
        {"x --data '{TAB}' # the rest is a comment", {"x", "--data", "{TAB}"}},
        {"x --data a#b", {"x", "--data", "a#b"}},
        {"x --data '#'", {"x", "--data", "#"}},
        {"# only a comment", {}},
        {"", {}},
        {"x --data '日本 é'", {"x", "--data", "日本 é"}},
    };
    for (const auto& [line, words] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(splitShellWords(line), words);
        // A real shell splits the same way (an empty line gives printf nothing to print).
        if (!words.empty()) {
            EXPECT_EQ(wordsOfRealShell(line), bracketed(words));
        }
    }
    // Where a shell would expand, nothing is expanded.
    EXPECT_EQ(splitShellWords("x --data $HOME*~ `date`"), (Words{"x", "--data", "$HOME*~", "`date`"}));
}

TEST(ShellWords, RefusesWhatAShellWouldReadOtherwise)
{
    // Unclosed quotes, a backslash with nothing after it, and unquoted operators. In the third
    // line the backslash escapes the second quote, so the first is never closed.
    for (const char* line : {"x 'open", "x \"open", "x \"a\\\"", "x end\\", "x a;b", "x a | y", "x a&", "x <in",
                             "x >out", "x (a)"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(splitShellWords(line), std::invalid_argument);
    }
}

TEST(ShellWords, QuotedWordsComeBackExactlyThroughTheSplitterAndTheRealShell)
{
    const Words words = {"delete-column", "--start=5", "", " ", "a'b", "it's \"x\"", "$HOME", "`date`", "a\\b",
                         "#x", "~", "*", "{TAB}", "a;b|c&d<e>f(g)", "tab\there", "日本", "-", "--data="};
    // One line must satisfy both readers: the splitter has to return the same list, and the real
    // shell has to print the same words, including the empty one and those it would otherwise
    // expand.
    const std::string line = shellCommandLine(words);
    EXPECT_EQ(splitShellWords(line), words) << line;
    EXPECT_EQ(wordsOfRealShell(line), bracketed(words)) << line;
    // Plain words stay readable.
    EXPECT_EQ(shellCommandLine({"sort", "--start", "20", "--block-file", "a/b-c.txt"}),
              "sort --start 20 --block-file a/b-c.txt");
}
