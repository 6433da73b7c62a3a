// The command line's commands and their parsing: shared by the program and by the fuzz targets,
// so that both go through the same code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Operations.h"

namespace tabulex::cli {

// What the command line asks besides the operation's own options.
struct Request {
    std::string input;
    std::string output;
    long long from = 0;
    long long to = 0;
    bool restrained = false;
    Reading reading = Reading::Auto;  // --encoding
};

// Adds one subcommand per operation with its options, --from/--to where it honours them, INPUT
// and -o; the parse sets `chosen` to the operation named.
void addCommands(CLI::App& app, std::vector<std::unique_ptr<Operation>>& operations, Request& req,
                 Operation*& chosen);

// Readies a session as the command line runs an operation: no undo; giving --from or --to
// unchecks "Auto reset" and fills the fields, and without them the range is the whole text, of
// any number of rows.
void prepareRun(Session& session, const Request& req);

// Parses the arguments after the program's name. Throws CLI::ParseError (help and version
// requests included).
void parseArguments(CLI::App& app, std::vector<std::string> args);

}  // namespace tabulex::cli
