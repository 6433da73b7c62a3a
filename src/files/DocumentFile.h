// Documents on disk: plain text (".txt") and Rich Text Format (".doc").
#pragma once

#include <string>
#include <string_view>

#include "core/FileIO.h"
#include "core/Text.h"

namespace tabulex::files {

// How the editor's content is read from and written to a file.
enum class FileMode { PlainText, RichText };

// The mode in which Open and the recent-file open read a file: a name ending in ".doc" is read
// as rich text, every other name as plain text.
FileMode readModeForName(std::string_view path);

// The document in a file's bytes. Plain text keeps its encoding and line-break style in the
// format, so that saving it as plain text gives the same kind of bytes. Rich text that does not
// begin with "{\rtf" is read as plain text; RTF gives the format of a new document (UTF-8,
// CR LF), used if it is later saved as plain text.
DecodedText decodeDocument(std::string_view bytes, FileMode mode);
// Reads a document file. Throws FileError "Cannot open file NAME". `between` is asked between
// the pieces of a plain-text file as they are read and decoded (the window lets its event loop
// run there); false from it breaks the reading off with Interrupted.
DecodedText readDocument(const std::string& path, FileMode mode, const KeepGoing& between = {});

// Writes the document through a temporary file and a rename, so that a failed save leaves the
// old file whole: plain text in the given format (characters that Windows-1252 cannot hold
// turn a Windows-1252 text into UTF-8 rather than being lost), rich text as RTF.
// Throws FileError "Cannot create file NAME".
// `between` is asked between the pieces of the write as readDocument asks it.
void writeDocument(const std::string& path, const TextLines& text, FileMode mode,
                   const TextFormat& plainFormat = TextFormat{}, const KeepGoing& between = {});

}  // namespace tabulex::files
