// Shell completion for the command line, made from the program's own option tables, so that
// every command and option the program accepts is offered and nothing else.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace tabulex::cli {

// The shells a completion script can be written for.
inline constexpr const char* kCompletionShells[] = {"bash"};

// A bash script that completes `program`: its commands (the visible subcommands), the global
// options before a command, each command's options after it, the choices of options checked
// against a fixed set (CLI::IsMember), file names for FILE options, -o/--output and the
// positional arguments, and nothing for other values (numbers, texts). Hidden options and
// commands (empty group) are left out.
std::string bashCompletion(CLI::App& app, const std::string& program);

}  // namespace tabulex::cli
