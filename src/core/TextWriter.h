// The writing of lines as a text's bytes: TextEncoder (in pieces to a sink), encodeText, the byte
// order mark and the line breaks in each encoding.
#pragma once

#include <string>
#include <string_view>

#include "core/ChunkedWriter.h"
#include "core/Text.h"

namespace tabulex {

// The byte order mark a text in `format` is written with (nothing when it has none).
std::string_view byteOrderMarkBytes(const TextFormat& format);

// Appends a line break as a text in `encoding` holds it.
void appendLineBreak(std::string& out, LineBreak kind, Encoding encoding);

// Writes lines in a given format in pieces to a sink, without building the whole text.
// Characters that Windows-1252 cannot hold make the whole text go out as UTF-8 instead,
// so nothing is lost; effectiveFormat() tells which encoding will be used.
class TextEncoder {
public:
    // Keeps references to the lines and breaks: they must outlive the encoder.
    TextEncoder(const Lines& lines, const LineBreaks& breaks, TextFormat format);
    TextEncoder(Lines&&, const LineBreaks&, TextFormat) = delete;
    TextEncoder(const Lines&, LineBreaks&&, TextFormat) = delete;
    const TextFormat& effectiveFormat() const { return format_; }
    // Calls sink(std::string_view) with successive pieces of the encoded text.
    template <class Sink>
    void write(Sink&& sink) const;
    std::string toString() const;

private:
    void encodeLine(const Line& line, std::string& out) const;
    void encodeBreak(LineBreak kind, std::string& out) const;
    const Lines& lines_;
    const LineBreaks& breaks_;
    TextFormat format_;
};

std::string encodeText(const Lines& lines, const LineBreaks& breaks, const TextFormat& format);
std::string encodeText(const DecodedText& text);

template <class Sink>
void TextEncoder::write(Sink&& sink) const
{
    ChunkedWriter writer(sink);
    std::string& chunk = writer.buffer();
    chunk += byteOrderMarkBytes(format_);
    const bool single = format_.encoding == Encoding::Utf8 || format_.encoding == Encoding::Windows1252;
    const bool uniform = !breaks_.mixed();
    const std::string_view common = lineBreakBytes(breaks_.common());
    LineBreak before = LineBreak::Lf;  // the break written last
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        encodeLine(lines_[i], chunk);
        if (i + 1 < lines_.size() || format_.finalBreak) {
            if (single && uniform) {
                chunk += common;
            } else {
                before = separateBreak(before, lines_[i].empty(), breaks_.at(i));
                encodeBreak(before, chunk);
            }
        }
        writer.flushIfFull();
    }
    writer.flush();
}

}  // namespace tabulex
