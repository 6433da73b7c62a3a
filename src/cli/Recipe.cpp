#include "cli/Recipe.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/FileIO.h"
#include "core/Session.h"

namespace tabulex::cli {

namespace {

// What a step may not hold, with the reason.
std::string forbiddenArgument(const std::string& word)
{
    if (word == "--help" || word == "-h" || word == "--list" || word == "--version")
        return "'" + word + "' cannot be given in a recipe";
    if (word == "-o" || word == "--output" || word.starts_with("--output=") || (word.starts_with("-o") && word.size() > 2))
        return "-o/--output cannot be given in a recipe step: the recipe writes its result once, to the -o "
               "of the recipe command";
    return {};
}

std::unique_ptr<Operation> operationNamed(const std::string& name)
{
    for (auto& op : allOperations())
        if (op->name() == name)
            return std::move(op);
    return nullptr;
}

// Builds and parses one step from the words of its line. Throws std::invalid_argument.
std::unique_ptr<RecipeStep> parseStep(std::vector<std::string> words, const std::string& folder)
{
    const std::string& name = words.front();
    if (name == "recipe")
        throw std::invalid_argument("'recipe' cannot be a step of a recipe");
    auto step = std::make_unique<RecipeStep>();
    step->op = operationNamed(name);
    if (!step->op)
        throw std::invalid_argument("unknown command '" + name + "' (tabulex-cli --list names every command)");
    switch (step->op->kind()) {
    case Operation::Kind::Files:
        throw std::invalid_argument("'" + name + "' writes files of its own and cannot be a step of a recipe");
    case Operation::Kind::Message:
        throw std::invalid_argument("'" + name + "' only prints a message and cannot be a step of a recipe");
    case Operation::Kind::Text:
    case Operation::Kind::Streamed:
        break;
    }
    for (std::size_t i = 1; i < words.size(); ++i)
        if (const std::string reason = forbiddenArgument(words[i]); !reason.empty())
            throw std::invalid_argument(reason);

    step->command = std::make_unique<CLI::App>("", name);
    CLI::App& command = *step->command;
    command.set_help_flag();
    step->op->addOptions(command);
    if (step->op->usesRowRestraint()) {
        RecipeStep* s = step.get();
        addNumberOption(command, "--from", s->from, "First row")->each([s](const std::string&) { s->restrained = true; });
        addNumberOption(command, "--to", s->to, "Last row")->each([s](const std::string&) { s->restrained = true; });
    }
    std::set<std::string> valueOptions;
    for (CLI::Option* opt : command.get_options()) {
        if (opt->get_expected_max() > 0)
            for (const std::string& n : opt->get_lnames())
                valueOptions.insert("--" + n);
        if (opt->get_type_name() != "FILE")
            continue;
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
    std::reverse(args.begin(), args.end());
    try {
        command.parse(args);
    } catch (const CLI::ExtrasError& e) {
        throw std::invalid_argument("INPUT cannot be given in a recipe step (the recipe's INPUT is the text): " +
                                    std::string(e.what()));
    } catch (const CLI::ParseError& e) {
        throw std::invalid_argument(e.what());
    }
    return step;
}

}  // namespace

RecipeSteps parseRecipe(std::string_view text, const std::string& name, const std::string& folder)
{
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
            throw RecipeError(name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return steps;
}

RecipeSteps readRecipe(const std::string& path)
{
    const std::string text = readFileBytes(path);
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
