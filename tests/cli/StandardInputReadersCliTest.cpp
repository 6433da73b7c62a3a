// Standard input read by two of INPUT and the file options: the second would get nothing, so the
// run is a usage error, whatever name each one gives it.
#include "CliRunner.h"

using namespace tabulex::cli::test;

TEST_F(Cli, TwoReadersOfStandardInputAreAUsageError)
{
    const std::string text = file("in.txt", "ab\ncd\n").string();
    const std::string recipe = file("sort.tbr", "sort\n").string();
    const std::string stepReadsStdin = file("stdin.tbr", "insert-column --block-file /dev/stdin\n").string();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"insert-lines-per-data", "--block-file", "-", "--list-file", "-", text},
             {"insert-lines-per-data", "--block-file", "-", "--list-file", "/dev/stdin", text},
             {"insert-column", "--block-file", "/dev/stdin"},
             {"insert-column", "--block-file", "/proc/self/fd/0", "-"},
             {"insert-column", "--block-file", "-", "/dev/stdin"},
             {"recipe", "--file", "/dev/stdin"},
             {"recipe", "--file", "-", "/dev/fd/0"},
             {"recipe", "--file", stepReadsStdin, text},
         }) {
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Result r = run(args, "xy\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << r.err;
    }
    // One reader under any of its names is fine.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"insert-column", "--block-file", "/dev/stdin", text},
             {"insert-column", "/dev/stdin", "--block-file", text},
             {"recipe", "--file", recipe, "/proc/self/fd/0"},
         }) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        const Result r = run(args, args[0] == "recipe" ? "b\na\n" : "ab\ncd\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, args[0] == "recipe" ? "a\nb\n" : "abab\ncdcd\n");
    }
}

TEST_F(Cli, AFileGivenAsStandardInputCanAlsoBeOpenedByItsName)
{
    // A regular file as standard input is read afresh from its start under another name.
    const pid_t pid = startWithFiles({"insert-column", "--block-file", "/dev/stdin"}, dir, "ab\ncd\n");
    const Result r = waitWithFiles(pid, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "abab\ncdcd\n");
}
