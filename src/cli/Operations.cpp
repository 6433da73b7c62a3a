#include "cli/Operations.h"

#include "core/FileIO.h"
#include "core/State.h"

namespace tabulex::cli {

// Each group of operations registers its commands in a file of its own.
void addColumnOperations(std::vector<std::unique_ptr<Operation>>& out);
void addLayoutOperations(std::vector<std::unique_ptr<Operation>>& out);
void addLineOperations(std::vector<std::unique_ptr<Operation>>& out);
void addTextOperations(std::vector<std::unique_ptr<Operation>>& out);
void addSearchOperations(std::vector<std::unique_ptr<Operation>>& out);

std::vector<std::unique_ptr<Operation>> allOperations()
{
    // In the order of the command-line reference.
    std::vector<std::unique_ptr<Operation>> out;
    addColumnOperations(out);
    addLayoutOperations(out);
    addLineOperations(out);
    addTextOperations(out);
    addSearchOperations(out);
    return out;
}

CLI::Option* addNumberOption(CLI::App& command, const std::string& flags, long long& value,
                             const std::string& help)
{
    auto* opt = command.add_option_function<std::string>(
        flags, [&value](const std::string& text) { value = parseFieldNumber(text); }, help);
    opt->type_name("N");
    opt->check(CLI::Validator(
        [](std::string& text) -> std::string {
            for (char c : text)
                if (c < '0' || c > '9')
                    return "must be a whole number of digits only, got '" + text + "'";
            return {};
        },
        "DIGITS"));
    return opt;
}


CLI::Option* addTextOption(CLI::App& command, const std::string& flags, std::string& value,
                           const std::string& help)
{
    auto* opt = command.add_option(flags, value, help);
    opt->type_name("TEXT");
    opt->check(CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.find_first_of("\r\n") != std::string::npos)
                return "must be a single line: a line break (CR or LF) is not allowed";
            return {};
        },
        "ONE LINE"));
    return opt;
}

CLI::Option* addBlockFileOption(CLI::App& command, const std::string& flags, std::string& path,
                                const std::string& help)
{
    auto* opt = command.add_option(flags, path, help);
    opt->type_name("FILE");
    return opt;
}

Lines readBlockFile(const std::string& path)
{
    return readTextFile(path).lines;
}

}  // namespace tabulex::cli
