/*
 * Carries documents between file bytes and editor lines, with the caller's mode choosing between
 * the plain-text functions and the RTF reader and writer.
 */
#include "files/DocumentFile.h"

#include "core/FileIO.h"
#include "files/Rtf.h"

namespace tabulex::files {

FileMode readModeForName(std::string_view path)
{
    // The match is exact, so "a.doc" gives RichText but "a.DOC" gives PlainText.
    return path.ends_with(".doc") ? FileMode::RichText : FileMode::PlainText;
}

DecodedText decodeDocument(std::string_view bytes, FileMode mode)
{
    if (mode == FileMode::RichText && looksLikeRtf(bytes))
        return DecodedText{linesFromRtf(bytes), LineBreaks(), TextFormat{}};
    return decodeText(bytes);
}

DecodedText readDocument(const std::string& path, FileMode mode, const KeepGoing& between)
{
    if (mode == FileMode::PlainText)
        return readTextFile(path, between);
    // Rich text is parsed from the whole content.
    return decodeDocument(readFileBytes(path), mode);
}

void writeDocument(const std::string& path, const TextLines& text, FileMode mode, const TextFormat& plainFormat,
                   const KeepGoing& between)
{
    // Only the plain branch uses text.breaks and plainFormat; the RTF branch hands on the lines
    // alone.
    if (mode == FileMode::PlainText)
        writeTextFile(path, text.lines, text.breaks, plainFormat, between);
    else
        writeFileAtomically(path, [&](const auto& sink) { writeRtf(text.lines, sink); }, between);
}

}  // namespace tabulex::files
