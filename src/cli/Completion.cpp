/*
 * Writes a bash completion script from the options and subcommands registered with CLI11, so they
 * must all be added before bashCompletion is called. collect turns the visible options of the
 * program and of each visible subcommand into plain entries, where entryOf decides what can be
 * offered for a value. valueBranches and joinQuoted then print those entries as shell case
 * branches and word lists between fixed pieces of script. In the script, the value of a pending
 * option is completed first, and names, commands or files are offered only when no such option is
 * open.
 */
#include "cli/Completion.h"

#include "core/ShellWords.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace tabulex::cli {

namespace {

// What is offered for an option's value.
enum class Value { None, Files, Choices, Nothing };

struct OptionEntry {
    std::vector<std::string> names;  // "-o", "--output"
    // None marks an option that takes no value, Nothing one that takes a value for which there is
    // no suggestion. valueBranches skips the first and writes an empty branch for the second.
    Value value = Value::None;
    std::vector<std::string> choices;
};

struct CommandEntry {
    std::string name;
    std::vector<OptionEntry> options;
    bool takesFiles = false;  // has a positional argument
};

std::string joinQuoted(const std::vector<std::string>& words, std::string_view separator)
{
    std::string out;
    for (const auto& w : words) {
        if (!out.empty())
            out += separator;
        out += singleQuoted(w);
    }
    return out;
}

// The members of a fixed set, from the description a set check gives itself: "{a,b,c}" (a
// mapping lists "key->value" and the key is what is typed).
std::vector<std::string> choicesOf(CLI::Option& option)
{
    // CLI11 tells no validator count, so the index runs until get_validator throws. v is then
    // still null, which ends the loop.
    for (int i = 0;; ++i) {
        CLI::Validator* v = nullptr;
        try {
            v = option.get_validator(i);
        } catch (const CLI::OptionNotFound&) {
            // past the last validator
        }
        if (!v)
            break;
        const std::string d = v->get_description();
        // Other checks, such as a number range, do not describe themselves in braces and are
        // passed over.
        if (d.size() < 2 || d.front() != '{' || d.back() != '}')
            continue;
        std::vector<std::string> out;
        std::string_view rest(d);
        rest = rest.substr(1, rest.size() - 2);
        // For "{a->1,b}" rest starts as "a->1,b". The first item "a->1" is cut to "a", then "b" is
        // taken whole, since substr with npos reaches to the end.
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            item = item.substr(0, item.find("->"));
            if (!item.empty())
                out.emplace_back(item);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        return out;
    }
    return {};
}

OptionEntry entryOf(CLI::Option& option)
{
    OptionEntry e;
    for (const auto& s : option.get_snames())
        e.names.push_back("-" + s);
    for (const auto& l : option.get_lnames())
        e.names.push_back("--" + l);
    // value stays None here, so the word after a flag is completed as if the flag were not there.
    if (option.get_expected_max() == 0 || option.get_type_size_max() == 0)
        return e;  // a flag
    e.choices = choicesOf(option);
    // A fixed set goes before the file test, so an option named --output that had choices would
    // offer those and not file names.
    if (!e.choices.empty())
        e.value = Value::Choices;
    else if (option.get_type_name() == "FILE" || option.check_lname("output"))
        e.value = Value::Files;
    else
        e.value = Value::Nothing;
    return e;
}

bool hidden(const CLI::Option* o)
{
    // CLI11 leaves options with an empty group out of the help, and the completion follows that.
    return o->get_group().empty();
}

// The named options of a command (or of the program itself) and whether it takes positionals.
void collect(CLI::App& app, std::vector<OptionEntry>& options, bool& takesFiles)
{
    for (CLI::Option* o : app.get_options()) {
        if (hidden(o))
            continue;
        // An option that has both a positional and a dashed name counts as named here and does not
        // set takesFiles.
        if (!o->nonpositional()) {
            takesFiles = true;
            continue;
        }
        options.push_back(entryOf(*o));
    }
}

std::vector<std::string> allNames(const std::vector<OptionEntry>& options)
{
    std::vector<std::string> out;
    for (const auto& o : options)
        out.insert(out.end(), o.names.begin(), o.names.end());
    return out;
}

// The case branches that complete the value of an option just typed.
std::string valueBranches(const std::vector<OptionEntry>& options, std::string_view indent)
{
    std::string out;
    for (const auto& o : options) {
        if (o.value == Value::None)
            continue;
        out += indent;
        out += joinQuoted(o.names, "|");
        out += ") ";
        switch (o.value) {
        case Value::Files:
            out += "_tabulex_cli_files";
            break;
        case Value::Choices:
            out += "_tabulex_cli_offer " + joinQuoted(o.choices, " ");
            break;
        // The colon is the shell's no-op. The branch is still needed for its return, which keeps
        // option names and files from being offered where a number or text is due.
        default:
            out += ":";
            break;
        }
        out += "; return ;;\n";
    }
    return out;
}

}  // namespace

std::string bashCompletion(CLI::App& app, const std::string& program)
{
    std::vector<OptionEntry> globals;
    bool globalFiles = false;
    collect(app, globals, globalFiles);
    std::vector<CommandEntry> commands;
    for (CLI::App* sub : app.get_subcommands([](CLI::App* s) { return !s->get_group().empty(); })) {
        CommandEntry c;
        c.name = sub->get_name();
        collect(*sub, c.options, c.takesFiles);
        commands.push_back(std::move(c));
    }
    std::vector<std::string> commandNames;
    for (const auto& c : commands)
        commandNames.push_back(c.name);

    // A shell function name is made from the program name: "my-tool" gives "_my_tool". The cast
    // matters because isalnum is undefined for negative char values.
    const std::string function = "_" + [&] {
        std::string f;
        for (char c : program)
            f += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return f;
    }();

    std::string s;
    s += "# bash completion for " + program + ", written by \"" + program + " --completion bash\"\n";
    s += "# from the program's own option tables.\n\n";
    // Both helpers read $cur without declaring it. They see the local variable of the completion
    // function that calls them, through bash's dynamic scoping, so that name must stay the same in
    // both places.
    s += R"sh(# Offers the words among the arguments that begin with $cur.
_tabulex_cli_offer()
{
    local word quoted
    for word in "$@"; do
        if [[ $word == "$cur"* ]]; then
            # A choice with a blank or a shell character is offered quoted.
            case $word in
                *[[:space:]]* | *[\'\"\\\$\`\;\&\|\<\>\(\)\*\?\[\]]*)
                    printf -v quoted '%q' "$word"
                    COMPREPLY+=("$quoted") ;;
                *) COMPREPLY+=("$word") ;;
            esac
        fi
    done
}

_tabulex_cli_files()
{
    local IFS=$'\n'
    COMPREPLY+=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
}

)sh";
    s += function + "()\n{\n";
    // "--output=fi" arrives as the words "--output", "=" and "fi", so option becomes "--output"
    // and cur "fi". With nothing typed after the sign, cur is emptied so that every candidate
    // matches.
    s += R"sh(    COMPREPLY=()
    local cur=${COMP_WORDS[COMP_CWORD]} option=""
    local prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--name=value" reaches here split at the '='.
    if [[ $cur == "=" ]]; then
        option=$prev
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD-2]}
    elif [[ $prev == -* ]]; then
        option=$prev
    fi
    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
)sh";
    // The value of a program option before the command is not the command.
    std::vector<std::string> globalValueNames;
    for (const auto& o : globals)
        if (o.value != Value::None)
            globalValueNames.insert(globalValueNames.end(), o.names.begin(), o.names.end());
    // A branch with no pattern would be a syntax error, so it is written only when there are names
    // for it. For "--name value" the extra step lands on the value and the loop moves past it; for
    // "--name = value" it lands on the sign and a second step is taken.
    if (!globalValueNames.empty()) {
        s += "            " + joinQuoted(globalValueNames, "|") + ")\n";
        s += "                ((i++))\n";
        s += "                [[ ${COMP_WORDS[i]} == \"=\" ]] && ((i++)) ;;\n";
    }
    // Flags are passed over, and the first remaining word is taken as the command.
    s += R"sh(            -* | "=") ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done

    if [[ -z $command ]]; then
        case $option in
)sh";
    // A matching branch returns from the shell function, so the word lists below are reached only
    // when no option waits for its value.
    s += valueBranches(globals, "            ");
    s += "        esac\n";
    s += "        if [[ $cur == -* ]]; then\n";
    s += "            _tabulex_cli_offer " + joinQuoted(allNames(globals), " ") + "\n";
    s += "        else\n";
    s += "            _tabulex_cli_offer " + joinQuoted(commandNames, " ") + "\n";
    if (globalFiles)
        s += "            _tabulex_cli_files\n";
    s += "        fi\n        return\n    fi\n\n";

    s += "    case $command in\n";
    for (const auto& c : commands) {
        s += "        " + singleQuoted(c.name) + ")\n";
        s += "            case $option in\n";
        s += valueBranches(c.options, "                ");
        s += "            esac\n";
        s += "            if [[ $cur == -* ]]; then\n";
        s += "                _tabulex_cli_offer " + joinQuoted(allNames(c.options), " ") + "\n";
        if (c.takesFiles)
            s += "            else\n                _tabulex_cli_files\n";
        s += "            fi\n            ;;\n";
    }
    // An unknown command word still gets file names.
    s += "        *) _tabulex_cli_files ;;\n";
    s += "    esac\n}\n\n";
    s += "complete -F " + function + " " + program + "\n";
    return s;
}

}  // namespace tabulex::cli
