// The bash completion script, made from an option table and run by bash itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "cli/Completion.h"

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell takes everything literally except the quote itself. Each quote
// therefore closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
// Because the result is one shell word, calls can be nested, with each shell level removing one
// layer.
std::string bashQuote(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Each test gets a fresh folder, a small option table and the script made from it. The variables
// bound to the options only satisfy the add_option and add_flag calls: no command line is parsed
// here, so sharing one between several options does no harm.
class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("tabulex-completion-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The unnamed stream closes at the end of the statement, so the file is on disk before
        // bash looks for it.
        std::ofstream(folder / "alpha.txt") << "x";

        app.add_flag("--list", list, "Name every command");
        app.add_option("--shell", shell, "A shell")->check(CLI::IsMember({"bash"}));
        CLI::App* sort = app.add_subcommand("sort", "Sorts");
        sort->add_option("--order", order, "Order")
            ->check(CLI::IsMember({"asc", "desc", "by length", "it's"}));
        // The type name makes a visible difference: after --key, of type N, nothing is offered,
        // while --list-file, of type FILE, completes file names.
        sort->add_option("--key", key, "A column")->type_name("N");
        sort->add_option("--list-file", file, "Items")->type_name("FILE");
        sort->add_option("-o,--output", file, "Output");
        sort->add_option("input", file, "Input");
        // This option and the "secret" command below must stay out of the offers.
        sort->add_flag("--debug", flag, "Hidden")->group("");
        CLI::App* count = app.add_subcommand("count", "Counts");
        count->add_flag("--words", flag, "Words");
        app.add_subcommand("secret", "Hidden")->group("");

        script = (folder / "completion.bash").string();
        // The script is generated last because it is built from the table as it stands at this
        // moment; anything added to app later would be missing.
        std::ofstream(script) << tabulex::cli::bashCompletion(app, "demo");
    }
    void TearDown() override { fs::remove_all(folder); }

    // What bash offers for the command line `words`, the last one being completed.
    std::set<std::string> complete(const std::vector<std::string>& words)
    {
        std::string line;
        for (const auto& w : words)
            line += bashQuote(w) + " ";
        // The command plays the part bash has when Tab is pressed: it fills COMP_WORDS, points
        // COMP_CWORD at the last word, calls the function and prints COMPREPLY one per line. For
        // demo and s the index is 1. Quoting keeps an empty last word as an element of its own.
        // The cd makes "al" match alpha.txt.
        const std::string command = "cd " + bashQuote(folder.string()) + " && bash -c " +
                                    bashQuote("source " + bashQuote(script) + "; COMP_WORDS=(" + line +
                                              "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _demo; "
                                              "printf '%s\\n' \"${COMPREPLY[@]}\"");
        std::set<std::string> out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return out;
        std::string text;
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        // pclose waits for the shell and returns its status, so a script that fails shows up here
        // even if it printed something.
        EXPECT_EQ(::pclose(pipe), 0) << command;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            const std::string word = text.substr(start, end - start);
            // With no offers, printf still prints one empty line, which must not count as a word.
            if (!word.empty())
                out.insert(word);
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    fs::path folder;
    std::string script;
    CLI::App app{"demo", "demo"};
    bool list = false, flag = false;
    std::string shell, order, key, file;
};

using Words = std::set<std::string>;

TEST_F(CompletionTest, OffersCommandsOptionsChoicesAndFiles)
{
    struct Case {
        std::vector<std::string> words;
        Words offered;
    };
    // Bash treats "=" as a word of its own, so --order=a reaches the function as --order, "=" and
    // "a"; the three cases with "=" cover that split. Offers with a blank or a quote come back
    // escaped, ready to stand on the command line. The value after --shell or --key has to be
    // skipped, or "bash" would be taken for the command and "3" for the input file.
    const Case cases[] = {
        // Commands and the program's own options; hidden ones never.
        {{"demo", ""}, {"count", "sort"}},
        {{"demo", "s"}, {"sort"}},
        {{"demo", "--"}, {"--help", "--list", "--shell"}},
        {{"demo", "--shell", ""}, {"bash"}},
        {{"demo", "--shell", "bash", "c"}, {"count"}},
        // A command's options, and the values of its options.
        {{"demo", "sort", "--"}, {"--help", "--order", "--key", "--list-file", "--output"}},
        {{"demo", "sort", "-"}, {"-h", "--help", "--order", "--key", "--list-file", "-o", "--output"}},
        {{"demo", "sort", "--order", ""}, {"asc", "desc", "by\\ length", "it\\'s"}},
        {{"demo", "sort", "--order", "d"}, {"desc"}},
        {{"demo", "sort", "--order", "=", ""}, {"asc", "desc", "by\\ length", "it\\'s"}},
        {{"demo", "sort", "--order", "=", "a"}, {"asc"}},
        {{"demo", "sort", "--order", "="}, {"asc", "desc", "by\\ length", "it\\'s"}},
        {{"demo", "sort", "--key", ""}, {}},
        {{"demo", "sort", "--list-file", "al"}, {"alpha.txt"}},
        {{"demo", "sort", "-o", "al"}, {"alpha.txt"}},
        {{"demo", "sort", "--key", "3", "al"}, {"alpha.txt"}},
        // A command without positionals takes no file names.
        {{"demo", "count", ""}, {}},
        {{"demo", "count", "--w"}, {"--words"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.words), c.offered) << ::testing::PrintToString(c.words);
}

TEST_F(CompletionTest, TheScriptRegistersItselfForTheProgram)
{
    // complete -p prints how completion is registered for a name. The && passes on a failure to
    // load the script as the exit status checked below.
    const std::string command = "bash -c " + bashQuote("source " + bashQuote(script) + " && complete -p demo");
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    // One read is enough: fread goes on until the buffer is full or the output ends, and the
    // expected line is far shorter than the buffer.
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(std::string(buffer, n), "complete -F _demo demo\n");
}

}  // namespace
