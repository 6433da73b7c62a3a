// Rich Text Format documents: the lines of a text written as RTF, and RTF read back as lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Text.h"

namespace tabulex::files {

// A file whose content begins with "{\rtf" is read as RTF; anything else as plain text.
bool looksLikeRtf(std::string_view bytes);

// Writes the lines as one RTF document in pieces to the sink: \ansi with code page 1252, a font
// table with Courier New, one \par after every line. Backslash and braces are escaped, a TAB
// becomes \tab, other control characters and the characters of Windows-1252 above 0x7F are
// written \'hh, every other character \uN? (N the signed 16-bit UTF-16 unit, '?' its fallback
// for readers without Unicode; characters beyond U+FFFF as two units).
void writeRtf(const Lines& lines, const std::function<void(std::string_view)>& sink);
std::string rtfFromLines(const Lines& lines);

// The text of an RTF document as lines: \par, \line and \row end a line, \tab is a TAB, \cell
// a TAB; \'hh is a Windows-1252 byte, \uN a UTF-16 unit whose fallback (\ucN characters, 1 by
// default) is skipped; groups that are ignorable destinations (\*) or hold no text of the
// document (font, colour and style tables, document information, pictures, headers, footers,
// footnotes, field instructions and the like) are skipped; binary data (\binN) is skipped.
// The text after the last line end is the last line when it is not empty, as in a plain text
// without a final line break. Unbalanced braces are tolerated and reading stops where the
// outermost group closes. Any bytes are accepted; the time taken grows linearly with the size.
Lines linesFromRtf(std::string_view bytes);

}  // namespace tabulex::files
