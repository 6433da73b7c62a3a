// The text model: a document is a list of lines of Unicode code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex {

using Char = char32_t;
using Line = std::u32string;
using LineView = std::u32string_view;
using Lines = std::vector<Line>;

enum class Encoding { Utf8, Windows1252 };
enum class LineBreak { CrLf, Lf, Cr };

// How a text was stored, so that writing it back gives the same kind of bytes.
struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::CrLf;
    bool finalBreak = true;  // the last line is followed by a line break

    bool operator==(const TextFormat&) const = default;
};

struct DecodedText {
    Lines lines;
    TextFormat format;
};

// Turns bytes into lines incrementally, so a large file never has to be held twice.
// Bytes are taken as UTF-8 while they are valid UTF-8; at the first invalid sequence the
// whole text (what came before included) is read as Windows-1252 instead, byte for byte.
class TextDecoder {
public:
    void feed(std::string_view bytes);
    DecodedText finish();

private:
    void takeLine(std::string_view bytes);
    void switchToWindows1252();
    void noteBreak(LineBreak kind);

    Lines lines_;
    std::string pending_;       // bytes of the line not yet ended
    bool pendingCr_ = false;    // the last byte fed was CR; an LF may follow
    bool bom_ = false;          // a UTF-8 byte order mark was dropped from the first line
    bool windows1252_ = false;  // the text has proved not to be UTF-8
    bool sawBreak_ = false;
    bool endsWithBreak_ = true;  // nothing yet, or the text so far ends with a line break
    LineBreak lineBreak_ = LineBreak::CrLf;
    std::vector<std::size_t> nonAsciiLines_;  // lines decoded as UTF-8 that hold non-ASCII
};

DecodedText decodeText(std::string_view bytes);

// Writes lines in a given format in pieces to a sink, without building the whole text.
// Characters that Windows-1252 cannot hold make the whole text go out as UTF-8 instead,
// so nothing is lost; effectiveFormat() tells which encoding will be used.
class TextEncoder {
public:
    // Keeps a reference to the lines: they must outlive the encoder.
    TextEncoder(const Lines& lines, TextFormat format);
    TextEncoder(Lines&&, TextFormat) = delete;
    const TextFormat& effectiveFormat() const { return format_; }
    // Calls sink(std::string_view) with successive pieces of the encoded text.
    template <class Sink>
    void write(Sink&& sink) const;
    std::string toString() const;

private:
    void encodeLine(const Line& line, std::string& out) const;
    const Lines& lines_;
    TextFormat format_;
};

std::string encodeText(const Lines& lines, const TextFormat& format);

// Splits a text of code points at CR LF, CR or LF; a final empty piece is not a line.
Lines splitLines(std::u32string_view text);

// UTF-8 helpers for text that is known to be UTF-8 (user input, messages, Qt strings).
// Invalid bytes are read as Windows-1252 characters, one character each.
Line fromUtf8(std::string_view bytes);
std::string toUtf8(LineView text);
void appendUtf8(std::string& out, Char c);
// Appends a whole line as UTF-8 (ASCII lines take a vectorised path).
void appendUtf8(std::string& out, LineView text);
// The lines of a UTF-8 text such as an editor's buffer: split at CR LF, CR or LF (a final empty
// piece is not a line), each line read as fromUtf8 does.
Lines linesFromUtf8(std::string_view text);
// The text an editor holds for the lines: UTF-8, every line followed by LF.
std::string utf8WithLineBreaks(const Lines& lines);

// The position of the next CR or LF at or after `from`, or the text's size when there is none.
std::size_t findLineBreak(std::string_view bytes, std::size_t from);

// Calls f(std::string_view) for each line of a byte text split at CR LF, CR or LF; a final empty
// piece is not a line.
template <class F>
void forEachByteLine(std::string_view bytes, F&& f)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t j = findLineBreak(bytes, i);
        f(bytes.substr(i, j - i));
        if (j == bytes.size())
            return;
        i = j + ((bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ? 2 : 1);
    }
}

// Length of a text in the editor's counting: every line break counts as two characters.
std::size_t textLength(const Lines& lines);

// The characters of Windows-1252 for the bytes 0x80..0x9F (undefined bytes map to C1 controls).
Char windows1252ToChar(unsigned char byte);
// The byte for a character, or -1 when Windows-1252 has none.
int charToWindows1252(Char c);

template <class Sink>
void TextEncoder::write(Sink&& sink) const
{
    std::string chunk;
    constexpr std::size_t chunkSize = 1 << 16;
    chunk.reserve(chunkSize + 256);
    if (format_.byteOrderMark)
        chunk += "\xEF\xBB\xBF";
    const char* brk = format_.lineBreak == LineBreak::CrLf ? "\r\n"
                      : format_.lineBreak == LineBreak::Lf ? "\n"
                                                           : "\r";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        encodeLine(lines_[i], chunk);
        if (i + 1 < lines_.size() || format_.finalBreak)
            chunk += brk;
        if (chunk.size() >= chunkSize) {
            sink(std::string_view(chunk));
            chunk.clear();
        }
    }
    if (!chunk.empty())
        sink(std::string_view(chunk));
}

}  // namespace tabulex
