// tabulex-cli OPERATION [options] [INPUT]: runs one Tabulex operation over a file or a pipe.
// The program's rooms are in cli/run: the stop signals, the input and the memory it may take,
// the output, the paths a command runs on, and the recipe runner.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Completion.h"
#include "cli/Operations.h"
#include "cli/Recipe.h"
#include "cli/run/Input.h"
#include "cli/run/Output.h"
#include "cli/run/Paths.h"
#include "cli/run/RecipeRunner.h"
#include "cli/run/Signals.h"
#include "core/FileIO.h"

using namespace tabulex;
using namespace tabulex::cli;

// Settles the cases in a fixed order: help and version, the completion script, the list, a missing
// command, empty file names, two readers of standard input, and last the run itself.
int main(int argc, char** argv)
{
    installSignalHandlers();
    useLargePagesKeepingSignals(argv);
    // With 8,000,000 kB of available memory and free swap, 60 % is 4,915,200,000 bytes, and 512 MB
    // on top for the program make the limit 5,452,070,912. The 60 % figure is also kept for the
    // later checks of the input's size, so this has to come before any input is read.
    limitMemoryToWhatIsFree();
    CLI::App app{"Tabulex: reshape text organised in lines and character columns.", "tabulex-cli"};
    // No command at all is allowed here, so that --list and --completion work alone; a run that
    // needs one is caught after them.
    app.require_subcommand(0, 1);
    bool list = false;
    app.add_flag("--list", list, "Name every operation");
    app.set_version_flag("--version", std::string("tabulex-cli ") + TABULEX_VERSION,
                         "Print the program's name and version");
    std::string completion;
    app.add_option("--completion", completion, "Print the completion script for this shell")
        ->type_name("SHELL")
        ->check(CLI::IsMember({"bash"}));

    auto operations = allOperations();
    // The parser stores values through references into req, so it has to stay in place until the
    // parsing is done.
    Request req;
    Operation* chosen = nullptr;
    addCommands(app, operations, req, chosen);

    // Set after the commands are added, which would otherwise each repeat it.
    app.footer("Exit status: 0 done; 1 the input could not be read or the output not written; 2 a usage\n"
               "error or a refusal (nothing written); 3 stopped by Ctrl-C, SIGTERM or SIGHUP (an -o FILE is\n"
               "left as it was; without -o, standard output may hold an incomplete result); 141 in the shell:\n"
               "ended by SIGPIPE, as the reader of standard output went away.\n"
               "Encoding (--encoding, every command): auto, the default, reads a text as UTF-16 by its byte\n"
               "order mark, as UTF-8 when all of it is valid UTF-8, else all of it as Windows-1252. A file is\n"
               "checked for UTF-8 where it lies and streamed from its start; from a pipe at most 64 MB is held\n"
               "back to decide, then the text is taken as UTF-8, and a later sequence that is not UTF-8 ends\n"
               "the run (exit 1; standard output may hold an incomplete result). utf-8 or windows-1252\n"
               "declares the encoding: the text streams at once, and declared UTF-8, a sequence that is not\n"
               "UTF-8 ends the run naming its row (exit 1, an -o FILE left as it was).\n"
               "A Windows-1252 text that gains characters Windows-1252 cannot hold is written as UTF-8,\n"
               "unless it also holds UTF-8 characters (a mostly-UTF-8 file with a stray byte): that run is\n"
               "refused, as no encoding could write it faithfully; convert the file to UTF-8 first.\n"
               "Memory: the program limits its address space to about 60 % of the memory free at start, so\n"
               "that a text or result too large for memory ends with \"Not enough memory for NAME\" (exit 1)\n"
               "instead of the system ending the program. Set TABULEX_NO_MEMORY_LIMIT=1 to run without that\n"
               "limit (a build with a sanitizer never sets it).");

    // recipe: the operations of a file, in order, over one text.
    std::string recipeFile;
    bool recipeChosen = false;
    {
        // The recipe command binds the same fields of req as the operations may: at most one
        // command is accepted, so two never fill them in one run. It is no entry of operations,
        // hence its own flag and its own line in --list.
        CLI::App* cmd = app.add_subcommand("recipe", kRecipeDescription);
        cmd->add_option("--file", recipeFile, "The recipe: a UTF-8 text file (.tbr), one operation a line")
            ->required()
            ->type_name("FILE");
        cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
        cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
        addEncodingOption(*cmd, req.reading);
        cmd->footer(kRecipeHelp);
        cmd->callback([&recipeChosen] { recipeChosen = true; });
    }

    try {
        parseArguments(app, {argv + 1, argv + argc});
    } catch (const CLI::CallForHelp& e) {
        // The help and version exceptions derive from ParseError, so their handlers have to stand
        // before that one, or asking for help would end as a usage error. The text is flushed
        // before the return: if it cannot be written, the program ends with 1 instead of this
        // code.
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::CallForAllHelp& e) {
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::CallForVersion& e) {
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::ParseError& e) {
        // The library's exit() would return an error code of its own; this keeps to the documented
        // 2 for a usage error.
        std::cerr << "tabulex-cli: " << e.what() << "\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
    }
    // Only "bash" passes the check, so an empty string means that the option was not given. A
    // command named beside --completion or --list is parsed but not run.
    if (!completion.empty()) {
        std::cout << bashCompletion(app, "tabulex-cli");
        finishStandardOutput();
        return Done;
    }
    if (list) {
        for (auto& op : operations)
            std::cout << op->name() << "\t" << op->description() << '\n';
        std::cout << "recipe\t" << kRecipeDescription << '\n';
        finishStandardOutput();
        return Done;
    }
    if (!chosen && !recipeChosen) {
        std::cerr << app.help();
        return Refused;
    }
    // INPUT and the file options that read standard input: it can be read only once, so a
    // second reader would get nothing.
    std::vector<std::string> stdinReaders;
    // An INPUT left out has no parsed value for the loop below to find, yet it means standard
    // input, so it is counted here from req.input.
    if (req.input.empty() || readsStandardInput(req.input))
        stdinReaders.push_back("INPUT");
    for (const CLI::App* cmd : app.get_subcommands())
        for (const CLI::Option* opt : cmd->get_options()) {
            // The type name marks an option as a file to read: one with another type name is not
            // counted as a reader of standard input.
            const bool fileOption = opt->get_type_name() == "FILE";
            // An option left out has no results, while one given as "" has one empty result: this
            // tells the two apart, which req.input alone cannot.
            for (const std::string& value : opt->results()) {
                // An empty name names no file: never taken as standard input, standard output
                // or an option not given.
                if (value.empty() && (fileOption || opt->check_lname("output") || opt->get_name() == "input")) {
                    std::cerr << "tabulex-cli: " << (opt->get_positional() ? "INPUT" : opt->get_name())
                              << ": an empty file name names no file\nRun 'tabulex-cli --help' for the usage.\n";
                    return Refused;
                }
                if (fileOption && readsStandardInput(value))
                    stdinReaders.push_back(opt->get_name() + " " + value);
            }
        }
    // For "recipe --file -" without INPUT the list is "INPUT" and "--file -", and the message says
    // "INPUT and --file - both read it". With three readers the first two are parted by a comma
    // and the last follows "and", then "all".
    if (stdinReaders.size() >= 2) {
        std::cerr << "tabulex-cli: standard input can be read only once, but " << stdinReaders[0];
        for (std::size_t i = 1; i < stdinReaders.size(); ++i)
            std::cerr << (i + 1 < stdinReaders.size() ? ", " : " and ") << stdinReaders[i];
        std::cerr << (stdinReaders.size() == 2 ? " both" : " all") << " read it: name a file instead\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
    }
    if (recipeChosen)
        runRecipe(recipeFile, req);
    // Does not return: a completed run ends the process with Done, without running the destructors
    // of the locals here.
    runOperation(*chosen, req);
}
