// The command line's commands, their parsing and the run of an operation over the rows of a
// UTF-8 text by their positions: shared by the program and by the fuzz targets, so that both
// go through the same code.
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

// The rows of a UTF-8 text held in the compact store, for an operation that uses them by
// position: `tags` stand for the rows and are what the operation runs over.
struct RowsByPosition {
    Lines tags;
    std::string_view lineBreak;  // the break every row has (CR LF when there is none)
    bool usable = false;         // the operation can run this way (else: decode the text)
};
RowsByPosition splitRowsByPosition(const CompactText& text, Plan::Rows kind);

// Writes the rows the operation gave back (`result`, tags and new lines) from the store's bytes,
// a UTF-8 byte order mark first where the text had one.
void writeRowsByPosition(const CompactText& text, const RowsByPosition& split, Plan::Rows kind,
                         const Lines& result, const std::function<void(std::string_view)>& sink);

}  // namespace tabulex::cli
