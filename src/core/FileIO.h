// Whole-file reading and crash-safe writing.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Text.h"

namespace tabulex {

// A file could not be read ("Cannot open file NAME") or written ("Cannot create file NAME").
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string cannotOpenMessage(std::string_view name);
std::string cannotCreateMessage(std::string_view name);

// Reads a whole file (or standard input for "-") and hands it to the sink in pieces.
// Throws FileError with "Cannot open file NAME" when it cannot be read.
void readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& sink);
std::string readFileBytes(const std::string& path);
DecodedText readTextFile(const std::string& path);

// Writes a file through a temporary file in the same folder and a rename, so the file it
// replaces stays intact when anything fails. The writer receives a sink for the bytes.
// Throws FileError with "Cannot create file NAME".
void writeFileAtomically(const std::string& path,
                         const std::function<void(const std::function<void(std::string_view)>&)>& writer);
void writeFileBytes(const std::string& path, std::string_view bytes);
void writeTextFile(const std::string& path, const Lines& lines, const TextFormat& format);

}  // namespace tabulex
