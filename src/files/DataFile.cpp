/*
 * Converts between file bytes and lists of lines: the raw path only splits, the text path also
 * decodes to UTF-8, and writing joins the whole list in memory before the file is touched.
 */
#include "files/DataFile.h"

#include "core/FileIO.h"
#include "core/Text.h"

namespace tabulex::files {

DataLines splitRawLines(std::string_view bytes)
{
    DataLines out;
    // Each view points into `bytes`, a temporary when readRawLines calls, so the line is copied.
    forEachByteLine(bytes, [&](std::string_view line) { out.emplace_back(line); });
    return out;
}

DataLines readRawLines(const std::string& path)
{
    return splitRawLines(readFileBytes(path));
}

DataLines readTextLines(const std::string& path)
{
    return decodeTextLines(readFileBytes(path));
}

DataLines decodeTextLines(std::string_view bytes)
{
    DecodedText text = decodeText(bytes);
    DataLines out;
    out.reserve(text.lines.size());
    for (const Line& line : text.lines)
        out.push_back(toUtf8(line));
    return out;
}

std::string joinDataLines(const DataLines& lines)
{
    std::size_t size = 0;
    // Two more bytes a line for CR LF: "ab" and "" take 4 + 2 = 6.
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void writeDataLines(const std::string& path, const DataLines& lines)
{
    writeFileBytes(path, joinDataLines(lines));
}

}  // namespace tabulex::files
