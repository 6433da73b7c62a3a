// The checks the fuzz targets run over one input each. They are plain functions, so the kept
// inputs that once failed are also replayed by the ordinary test build, without libFuzzer.
// Each returns what went wrong, or an empty string when everything held.
#pragma once

#include <string>
#include <string_view>

namespace tabulex::fuzz {

// Bytes read as a text and written back give the same bytes; reading in pieces gives what one
// read gives.
std::string checkTextRoundTrip(std::string_view bytes);

// Any bytes are read as RTF; what is read survives a write and a second read unchanged.
std::string checkRtfReader(std::string_view bytes);

// The arguments (one per line) are parsed as the command line parses them: a usage error at
// worst.
std::string checkOptionParsing(std::string_view bytes);

// One command run over a text as the command line runs it. The input holds, separated by the
// line "\x1e": the arguments (the command first, one per line), the input text and, when
// present, the contents of a file that the argument "FILE" names. See fuzz/README.md.
std::string checkCommand(std::string_view bytes);

}  // namespace tabulex::fuzz
