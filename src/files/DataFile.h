// The program's small data files: plain text, one entry per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulex::files {

// Lines of a data file. Reading accepts CR LF, CR and LF; a final line break is optional.
using DataLines = std::vector<std::string>;

// The Read Me change list, kept in the program folder; read and written whole with the
// functions below (readTextLines / writeDataLines).
inline constexpr std::string_view kReadMeListFileName = "rmdat.tbx";

// Splits bytes at CR LF, CR or LF, keeping every byte of each line as it is.
DataLines splitRawLines(std::string_view bytes);

// Reads a data file whose lines are byte strings that must survive unchanged (file names).
// Throws FileError "Cannot open file NAME" when the file cannot be read.
DataLines readRawLines(const std::string& path);

// Text lines from bytes: valid UTF-8 is taken as it is (a byte order mark is dropped), anything
// else is read as Windows-1252; the lines come back as UTF-8.
DataLines decodeTextLines(std::string_view bytes);

// Reads a data file of text (history entries, the Read Me list, preferences) as UTF-8 lines,
// decoded as decodeTextLines does. Throws FileError "Cannot open file NAME".
DataLines readTextLines(const std::string& path);

// The bytes of a data file: every line followed by CR LF, the last one included.
std::string joinDataLines(const DataLines& lines);

// Replaces the file with the lines (through a temporary file, so a failed write leaves the old
// file intact). Text lines are written as UTF-8. Throws FileError "Cannot create file NAME".
void writeDataLines(const std::string& path, const DataLines& lines);

}  // namespace tabulex::files
