// Recipes: a plain text file of command lines, one operation a line, run one after another over
// one text. Also the quoting of a single word for a POSIX shell, which writing such a line needs.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Operations.h"
#include "core/ShellWords.h"

namespace tabulex::cli {

inline constexpr const char* kRecipeDescription = "Run the operations of a recipe file, in order, over one text";

inline constexpr const char* kRecipeHelp =
    "A recipe is a UTF-8 text file (.tbr by custom), any line breaks. Each line is one operation, written\n"
    "as its command line without the program name, INPUT and -o, and quoted as a POSIX shell quotes\n"
    "(single quotes, double quotes with backslash escapes, a backslash outside quotes); nothing is\n"
    "expanded. A line whose first non-blank character is # is a comment, and so is the rest of a line\n"
    "from a # that starts a word; blank lines are skipped. A --block-file or --list-file that is not\n"
    "absolute is read relative to the recipe's folder.\n"
    "Not allowed in a step: recipe, break-up-file, replace-byte-in-file, total-column,\n"
    "total-characters, --help, --list, --version, -o/--output, an INPUT, and an unquoted ; | & < > ( ).\n"
    "A step's words are read as the command line reads them: an option's value may look like an option.\n"
    "Every line is checked before anything is read: the first bad one is the usage error\n"
    "\"RECIPE:LINE: MESSAGE\" (exit 2). The text is read once, each step runs on the result of the one\n"
    "before and the result is written once, in the input's encoding and line breaks. A refused step\n"
    "ends the run with \"Step N (COMMAND): MESSAGE\" (exit 2, nothing written); another message of a\n"
    "step is shown with that prefix and the run goes on. A stop (Ctrl-C) ends it with exit 3.\n"
    "When every step streams, the steps run at once as a chain, each in a thread of its own, in\n"
    "constant memory, and the output begins before the input ends; a refusal then shows only the\n"
    "refused step's messages. Otherwise each run of streaming steps is such a chain and every other\n"
    "step runs as it runs alone, all at once, each handing the next its result as bytes in the text's\n"
    "format, so a recipe holds about what its largest step holds alone.\n"
    "Example line: delete-column --start 5 --end 9\n";

// A recipe line that cannot run; what() is "RECIPE:LINE: MESSAGE".
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One checked line of a recipe: its operation with the values the line gave it.
struct RecipeStep {
    int line = 0;  // 1-based line of the recipe
    std::unique_ptr<Operation> op;
    std::unique_ptr<CLI::App> command;  // the parsed options stay bound to `op`
    bool restrained = false;            // --from or --to given
    long long from = 0;
    long long to = 0;
};
using RecipeSteps = std::vector<std::unique_ptr<RecipeStep>>;

// Checks every line of a recipe's text and gives its steps. `name` is the recipe as named by the
// user (for the messages), `folder` the folder that relative block and list files are read
// from. Throws RecipeError for the first line that cannot run.
RecipeSteps parseRecipe(std::string_view text, const std::string& name, const std::string& folder);
// Reads the recipe file and parses it ("-" is standard input, its files relative to the current
// folder). Throws FileError when it cannot be read.
RecipeSteps readRecipe(const std::string& path);

// The refusal and message prefix of a step: "Step N (COMMAND): ".
std::string stepPrefix(std::size_t number, const RecipeStep& step);

// Runs one step over the session: its row restraint (or automatic reset), then its operation.
Outcome runStep(Session& session, RecipeStep& step);

}  // namespace tabulex::cli
