// The writing of lines as a text's bytes (see TextEncoder).
#include "core/TextWriter.h"

#include <algorithm>

namespace tabulex {

// ----- TextEncoder -----

TextEncoder::TextEncoder(const Lines& lines, const LineBreaks& breaks, TextFormat format)
    : lines_(lines), breaks_(breaks), format_(format)
{
    // A text has one encoding, so a single line that does not fit moves every line to UTF-8. This
    // is settled before write() starts, because the mark, the lines and the breaks all follow
    // format_.
    if (format_.encoding == Encoding::Windows1252) {
        const bool representable =
            std::all_of(lines_.begin(), lines_.end(), [](const Line& l) { return fitsWindows1252(l); });
        // Nothing is lost: the text goes out as UTF-8 (a byte order mark stays a marker).
        if (!representable)
            format_.encoding = Encoding::Utf8;
    }
    // TextReader knows UTF-16 only by its mark when no encoding is declared, so the mark is
    // written even if the caller's format has none.
    if (format_.encoding == Encoding::Utf16Le || format_.encoding == Encoding::Utf16Be)
        format_.byteOrderMark = true;
}

void TextEncoder::encodeLine(const Line& line, std::string& out) const
{
    switch (format_.encoding) {
    case Encoding::Utf8:
        appendUtf8(out, LineView(line));
        return;
    case Encoding::Windows1252:
        appendWindows1252(out, line);
        return;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    appendUtf16(out, line, format_.encoding == Encoding::Utf16Le);
}

void TextEncoder::encodeBreak(LineBreak kind, std::string& out) const
{
    appendLineBreak(out, kind, format_.encoding);
}

std::string_view byteOrderMarkBytes(const TextFormat& format)
{
    // Windows-1252 takes the UTF-8 mark too: TextReader can drop that mark and later meet a row
    // that is not UTF-8, and this puts the mark back.
    if (!format.byteOrderMark)
        return {};
    return format.encoding == Encoding::Utf16Le   ? std::string_view("\xFF\xFE")
           : format.encoding == Encoding::Utf16Be ? std::string_view("\xFE\xFF")
                                                  : kUtf8ByteOrderMark;
}


void appendLineBreak(std::string& out, LineBreak kind, Encoding encoding)
{
    const std::string_view bytes = lineBreakBytes(kind);
    if (encoding == Encoding::Utf8 || encoding == Encoding::Windows1252) {
        out += bytes;
        return;
    }
    // Each break byte becomes a two-byte unit: CR LF is 0D 00 0A 00 in little endian, 00 0D 00 0A
    // in big endian.
    const bool le = encoding == Encoding::Utf16Le;
    for (char c : bytes) {
        out.push_back(le ? c : '\0');
        out.push_back(le ? '\0' : c);
    }
}

std::string TextEncoder::toString() const
{
    std::string out;
    write([&](std::string_view piece) { out += piece; });
    return out;
}

std::string encodeText(const Lines& lines, const LineBreaks& breaks, const TextFormat& format)
{
    // The encoder lives only within this statement, so its references stay valid. A change to
    // UTF-8 happens in its own copy of the format, and the caller's stays as it was.
    return TextEncoder(lines, breaks, format).toString();
}

std::string encodeText(const DecodedText& text)
{
    return encodeText(text.lines, text.breaks, text.format);
}

}  // namespace tabulex
