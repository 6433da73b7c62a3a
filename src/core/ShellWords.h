// The words of a command line as a POSIX shell reads and writes them, without running a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulex {

// Splits one line into words as a POSIX shell does: blanks separate words; single quotes keep
// everything up to the next single quote; double quotes keep everything but a backslash before
// $ ` " or \ (which stands for that character); a backslash outside quotes keeps the character
// after it; an unquoted # at the start of a word begins a comment. Nothing is expanded: $, `, *
// and ~ are plain characters. An unquoted ; | & < > ( ) would make a shell do something else,
// so it is refused, as are an unclosed quote and a backslash at the end of the line.
// Throws std::invalid_argument with the reason.
std::vector<std::string> splitShellWords(std::string_view line);

// The word in single quotes, a single quote inside written as '\''.
std::string singleQuoted(std::string_view word);
// The word as a POSIX shell reads it back: as it is when it holds only characters a shell
// leaves alone, else singleQuoted.
std::string shellQuoted(std::string_view word);
// The words quoted and joined with one blank.
std::string shellCommandLine(const std::vector<std::string>& words);

}  // namespace tabulex
