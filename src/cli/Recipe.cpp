#include "cli/Recipe.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/FileIO.h"
#include "core/Session.h"

namespace tabulex::cli {

namespace {

// A word as messages show it: a control character (a NUL above all, which would cut the message
// short) is written as a backslash escape.
std::string shownWord(std::string_view word)
{
    std::string out;
    out.reserve(word.size());
    static const char hex[] = "0123456789ABCDEF";
    for (char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            out += "\\0";
        else if (u == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F)
            out += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        else
            out += c;
    }
    return out;
}

std::unique_ptr<Operation> operationNamed(const std::string& name)
{
    // The match is moved out of the temporary list; the other operations are destroyed with it on
    // return.
    for (auto& op : allOperations())
        if (op->name() == name)
            return std::move(op);
    return nullptr;
}

// Builds and parses one step from the words of its line. The words are judged as the command
// line parses them: a word that is the value of an option is a value, whatever it looks like
// ("--replace -ofoo", "--data --help"). Throws std::invalid_argument.
std::unique_ptr<RecipeStep> parseStep(std::vector<std::string> words, const std::string& folder)
{
    // A command line cannot carry a NUL: a name holding one would open the file named by the
    // part before it.
    for (const std::string& word : words)
        if (word.find('\0') != std::string::npos)
            throw std::invalid_argument("a word of a step cannot hold a NUL character: '" + shownWord(word) + "'");
    const std::string& name = words.front();
    if (name == "recipe")
        throw std::invalid_argument("'recipe' cannot be a step of a recipe");
    auto step = std::make_unique<RecipeStep>();
    step->op = operationNamed(name);
    if (!step->op)
        throw std::invalid_argument("unknown command '" + shownWord(name) +
                                    "' (tabulex-cli --list names every command)");
    const Plan plan = step->op->plan();
    if (plan.shape == Plan::Shape::Files)
        throw std::invalid_argument("'" + name + "' writes files of its own and cannot be a step of a recipe");
    if (plan.shape == Plan::Shape::Message)
        throw std::invalid_argument("'" + name + "' only prints a message and cannot be a step of a recipe");

    step->command = std::make_unique<CLI::App>("", name);
    CLI::App& command = *step->command;
    command.set_help_flag();
    // The words that are not an operation's own: parsed as the command line parses them, so that
    // only an option given as an option is refused.
    command.allow_extras();
    std::string ignoredOutput;
    // Its value may be missing: "-o" alone is refused as -o, not as an option without a value.
    CLI::Option* output = command.add_option("-o,--output", ignoredOutput)->expected(0, 1);
    std::vector<std::pair<std::string, CLI::Option*>> notInStep;
    for (const char* flag : {"--help", "-h", "--list", "--version"})
        notInStep.emplace_back(flag, command.add_flag(flag));
    step->op->addOptions(command);
    if (plan.rowRestraint) {
        RecipeStep* s = step.get();
        addNumberOption(command, "--from", s->from, "First row")->each([s](const std::string&) { s->restrained = true; });
        addNumberOption(command, "--to", s->to, "Last row")->each([s](const std::string&) { s->restrained = true; });
    }
    std::set<std::string> valueOptions;
    std::vector<CLI::Option*> fileOptions;
    for (CLI::Option* opt : command.get_options()) {
        if (opt->get_expected_max() > 0)
            for (const std::string& n : opt->get_lnames())
                valueOptions.insert("--" + n);
        if (opt->get_type_name() != "FILE")
            continue;
        fileOptions.push_back(opt);
        // A block or list file is named relative to the recipe's folder, so a recipe runs the
        // same from any working folder.
        opt->transform(CLI::Validator(
            [folder](std::string& path) -> std::string {
                if (path == "-")
                    return "a recipe step cannot read standard input; name a file";
                if (!path.empty() && std::filesystem::path(path).is_relative())
                    path = (std::filesystem::path(folder) / path).string();
                // Standard input under another name (/dev/stdin) is refused as "-" is.
                if (readsStandardInput(path))
                    return "a recipe step cannot read standard input; name a file";
                return {};
            },
            ""));
    }
    std::vector<std::string> args =
        keepEmptyValues(joinSignedOptions({words.begin() + 1, words.end()}), valueOptions);
    // CLI11 takes the arguments in reverse order.
    std::reverse(args.begin(), args.end());
    try {
        command.parse(args);
    } catch (const CLI::ParseError& e) {
        throw std::invalid_argument(e.what());
    }
    for (const auto& [flag, opt] : notInStep)
        if (opt->count() > 0)
            throw std::invalid_argument("'" + flag + "' cannot be given in a recipe");
    if (output->count() > 0)
        throw std::invalid_argument("-o/--output cannot be given in a recipe step: the recipe writes its result "
                                    "once, to the -o of the recipe command");
    bool positional = false;
    for (const std::string& extra : command.remaining()) {
        if (extra == "--" && !positional) {
            positional = true;  // the end of the options: what follows is an INPUT
            continue;
        }
        if (!positional && extra.size() > 1 && extra.front() == '-')
            throw std::invalid_argument("unknown option '" + shownWord(extra) + "' (tabulex-cli " + name +
                                        " --help names its options)");
        throw std::invalid_argument("INPUT cannot be given in a recipe step (the recipe's INPUT is the text): '" +
                                    shownWord(extra) + "'");
    }
    // An empty name names no file, as for the command alone.
    for (const CLI::Option* opt : fileOptions)
        for (const std::string& value : opt->results())
            if (value.empty())
                throw std::invalid_argument(opt->get_name() + ": an empty file name names no file");
    return step;
}

}  // namespace

RecipeSteps parseRecipe(std::string_view text, const std::string& name, const std::string& folder)
{
    // Left in place, the mark would become part of the first word.
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    RecipeSteps steps;
    int number = 0;
    std::size_t at = 0;
    // Every line, the last one also without a break after it.
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(at, end - at);
        at = end + breakLengthAt(text, end);
        // Blank lines and comments count too, so the number in a message is the line's place in
        // the recipe.
        ++number;
        try {
            if (!isValidUtf8(line))
                throw std::invalid_argument("the line is not valid UTF-8");
            std::vector<std::string> words = splitShellWords(line);
            if (words.empty())
                continue;  // a blank line or a comment
            auto step = parseStep(std::move(words), folder);
            step->line = number;
            steps.push_back(std::move(step));
        } catch (const std::invalid_argument& e) {
            // The checks throw without saying where; the place is added here, as in "a.tbr:3:
            // unknown command ...".
            throw RecipeError(name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return steps;
}

RecipeSteps readRecipe(const std::string& path)
{
    const std::string text = readFileBytes(path);
    // "recipes/a.tbr" gives "recipes", while a bare "a.tbr" has an empty parent, which becomes "."
    // below.
    const std::filesystem::path folder =
        path == "-" ? std::filesystem::path(".") : std::filesystem::path(path).parent_path();
    return parseRecipe(text, path == "-" ? "(standard input)" : path, folder.empty() ? "." : folder.string());
}

std::string stepPrefix(std::size_t number, const RecipeStep& step)
{
    return "Step " + std::to_string(number) + " (" + step.op->name() + "): ";
}

Outcome runStep(Session& session, RecipeStep& step)
{
    RowRestraint& rows = session.rowRestraint;
    // Without --from/--to the range is the whole text, also of one row or none.
    rows.setShortTextTaken(!step.restrained);
    if (step.restrained) {
        rows.setAutoReset(false);
        rows.setFrom(step.from);
        rows.setTo(step.to);
    } else {
        rows.setAutoReset(true);
        rows.reset();
    }
    return step.op->run(session);
}

}  // namespace tabulex::cli
