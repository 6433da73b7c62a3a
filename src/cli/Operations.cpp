/*
 * Builds the list of command-line operations and supplies the option helpers they share. The
 * helpers bind a CLI11 option to a caller's variable, so that variable must still exist when the
 * command line is parsed. Value checks sit in validators, so a bad value stops the parse before an
 * operation runs. Two functions rewrite the raw argument list ahead of parsing, for values CLI11
 * would misread. One of them relies on a list of flags that addSignedOption fills, so the options
 * must be registered before the arguments are joined.
 */
#include "cli/Operations.h"

#include <algorithm>
#include <set>

#include "core/FileIO.h"
#include "core/State.h"

namespace tabulex::cli {

// Each group of operations registers its commands in a file of its own.
void addColumnOperations(std::vector<std::unique_ptr<Operation>>& out);
void addLayoutOperations(std::vector<std::unique_ptr<Operation>>& out);
void addLineOperations(std::vector<std::unique_ptr<Operation>>& out);
void addTextOperations(std::vector<std::unique_ptr<Operation>>& out);
void addSearchOperations(std::vector<std::unique_ptr<Operation>>& out);

// The caller owns the operations through the returned pointers.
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

std::string inputName(const std::string& input)
{
    return input.empty() || input == "-" ? "(standard input)" : input;
}

std::string windows1252RefusalMessage(const std::string& input)
{
    return "The result holds characters that Windows-1252 cannot represent; " + inputName(input) +
           " is read as Windows-1252 (convert it to UTF-8 first).";
}

CLI::Option* addEncodingOption(CLI::App& command, Reading& reading, bool bytesOnly)
{
    // bytesOnly changes the help text alone: the option is still parsed, checked and stored in the
    // same way.
    const std::string help =
        bytesOnly ? "Taken by every command; this one copies bytes and decodes none (default auto)"
                  : "How INPUT is read: auto (default: UTF-16 by its byte order mark, UTF-8 when it is all valid "
                    "UTF-8, else Windows-1252), utf-8 (a sequence that is not UTF-8 ends the run, exit 1) or "
                    "windows-1252 (a byte a character)";
    auto* opt = command.add_option_function<std::string>(
        "--encoding",
        [&reading](const std::string& v) {
            // The check below admits three words, so the final branch stands for "auto".
            reading = v == "utf-8" ? Reading::Utf8 : v == "windows-1252" ? Reading::Windows1252 : Reading::Auto;
        },
        help);
    opt->type_name("auto|utf-8|windows-1252");
    opt->check(CLI::IsMember({"auto", "utf-8", "windows-1252"}));
    return opt;
}

std::string notUtf8Message(const std::string& input, const NotUtf8Text& error)
{
    const std::string where = inputName(input) + ", row " + std::to_string(error.row) + ": not UTF-8";
    // The basis chooses only the explanation and advice; the input name and row are common to each
    // message. Declared leaves the switch for the general ending.
    switch (error.basis) {
    case NotUtf8Text::Basis::TakenAfterHoldBack:
        return where + "; its first 64 MB were UTF-8, so the text was taken as UTF-8 (a pipe is not held back "
                       "longer): declare its encoding with --encoding windows-1252, or give it as a file";
    case NotUtf8Text::Basis::Checked:
        return where + "; the file changed while it was read (read it with --encoding windows-1252 or auto)";
    case NotUtf8Text::Basis::Declared:
        break;
    }
    return where + " (read it with --encoding windows-1252 or auto)";
}

CLI::Option* addNumberOption(CLI::App& command, const std::string& flags, long long& value,
                             const std::string& help)
{
    // The callback runs only when the flag is given, so otherwise value keeps what the caller put
    // there.
    auto* opt = command.add_option_function<std::string>(
        flags, [&value](const std::string& text) { value = parseFieldNumber(text); }, help);
    opt->type_name("N");
    // CLI11 takes a non-empty string from a validator as the error message and an empty one as a
    // pass.
    opt->check(CLI::Validator(
        [](std::string& text) -> std::string {
            for (char c : text)
                if (c < '0' || c > '9')
                    return "must be a whole number of digits only, got '" + text + "'";
            // The fields hold at most 18 digits; a larger number is refused, never cut down.
            const std::size_t digits = text.size() - std::min(text.find_first_not_of('0'), text.size());
            // Leading zeros do not count: "0012" has 4 - 2 = 2 digits. For "000" or an empty text
            // the search finds nothing and returns npos, which min turns into the size, giving 0
            // digits.
            if (digits > 18)
                return "must be at most 999999999999999999, got '" + text + "'";
            return {};
        },
        "DIGITS"));
    return opt;
}

namespace {

// Shared by addSignedOption, which adds flags, and joinSignedOptions, which looks them up. Being a
// static inside a function, the list exists from the first call, whichever caller comes first.
std::vector<std::string>& signedFlags()
{
    static std::vector<std::string> flags;
    return flags;
}

}  // namespace

// Also records the option's long names for joinSignedOptions. CLI11 returns them without dashes,
// so "--" is put back to match the raw arguments. A flag that several commands register is
// recorded once.
CLI::Option* addSignedOption(CLI::App& command, const std::string& flags, std::string& text,
                             const std::string& help)
{
    auto* opt = command.add_option(flags, text, help);
    opt->type_name("[-]N");
    for (const std::string& name : opt->get_lnames())
        if (std::find(signedFlags().begin(), signedFlags().end(), "--" + name) == signedFlags().end())
            signedFlags().push_back("--" + name);
    return opt;
}

std::vector<std::string> joinSignedOptions(std::vector<std::string> args)
{
    std::vector<std::string> out;
    out.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Everything from "--" on is positional, so it is copied untouched, the marker included.
        if (args[i] == "--") {
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        const auto& flags = signedFlags();
        // Matches the flag alone or followed by '='. Requiring the '=' keeps "--offset" from
        // matching a longer name such as "--offsets=3".
        const auto flag = std::find_if(flags.begin(), flags.end(), [&](const std::string& f) {
            return args[i] == f || args[i].rfind(f + "=", 0) == 0;
        });
        // A signed flag that is the last argument has no value to join, so it passes through as it
        // is and the parser deals with it.
        if (flag == flags.end() || (args[i] == *flag && i + 1 == args.size())) {
            out.push_back(std::move(args[i]));
            continue;
        }
        // Taking the next argument also advances i, so it is not examined again: after "--offset",
        // even "--" becomes the value. In the form "--offset=-3" the value starts after the 8
        // characters of the flag and the '=', giving "-3".
        const std::string value = args[i] == *flag ? args[++i] : args[i].substr(flag->size() + 1);
        // CLI11 drops an empty value after '='; given apart, an empty value is kept.
        if (value.empty()) {
            out.push_back(*flag);
            out.emplace_back();
        } else {
            out.push_back(*flag + "=" + value);
        }
    }
    return out;
}

// The names in valueOptions must include their leading dashes, since they are compared with the
// argument minus its '='. Options not in the set keep their form.
std::vector<std::string> keepEmptyValues(std::vector<std::string> args, const std::set<std::string>& valueOptions)
{
    std::vector<std::string> out;
    out.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            out.insert(out.end(), std::make_move_iterator(args.begin() + static_cast<std::ptrdiff_t>(i)),
                       std::make_move_iterator(args.end()));
            break;
        }
        const std::string& a = args[i];
        // The size test demands at least one character between "--" and '='. The first '=' must
        // also be the last character, so "--name=a=" is left alone: its value is "a=", not empty.
        if (a.size() > 3 && a.starts_with("--") && a.back() == '=' && a.find('=') == a.size() - 1 &&
            valueOptions.count(a.substr(0, a.size() - 1))) {
            out.push_back(a.substr(0, a.size() - 1));
            out.emplace_back();
            continue;
        }
        // The reference a is not used after this move, which empties the argument it refers to.
        out.push_back(std::move(args[i]));
    }
    return out;
}

CLI::Option* addTextOption(CLI::App& command, const std::string& flags, std::string& value,
                           const std::string& help)
{
    auto* opt = command.add_option(flags, value, help);
    opt->type_name("TEXT");
    opt->check(CLI::Validator(
        [](std::string& text) -> std::string {
            // The text is only inspected, never trimmed or changed; an empty value passes.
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
    // No check for existence is attached, so a missing file surfaces as a FileError when it is
    // read, not as a usage error, and "-" is accepted.
    auto* opt = command.add_option(flags, path, help);
    opt->type_name("FILE");
    return opt;
}

Lines readBlockFile(const std::string& path, const KeepGoing& keepGoing)
{
    // Only the lines are kept; whatever else readTextFile reports about the file is dropped.
    return readTextFile(path, keepGoing).lines;
}

}  // namespace tabulex::cli
