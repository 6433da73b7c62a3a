// Encodings of characters: UTF-8 (encoding, strict and known-valid decoding, the checks),
// Windows-1252, UTF-16 units, ASCII fast paths, and the UTF-8 text an editor holds for lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/LineBreaks.h"
#include "core/TextTypes.h"

namespace tabulex {

// Calls unit(char16_t) with a character's UTF-16 units: a surrogate pair beyond U+FFFF, else
// the one unit (a lone surrogate stays as it is).
template <class Unit>
void forEachUtf16Unit(Char c, Unit&& unit)
{
    if (c >= 0x10000 && c <= 0x10FFFF) {
        unit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        unit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        unit(static_cast<char16_t>(c));
    }
}
// Appends a line as UTF-16 units, little- or big-endian; a lone surrogate goes out as it is.
void appendUtf16(std::string& out, LineView text, bool littleEndian);

// UTF-8 helpers for text that is known to be UTF-8 (user input, messages, Qt strings).
// Invalid bytes are read as Windows-1252 characters, one character each.
Line fromUtf8(std::string_view bytes);
std::string toUtf8(LineView text);
void appendUtf8(std::string& out, Char c);
// Writes a character's UTF-8 bytes to `out` (room for four) and returns their number. A
// surrogate gets its three-byte form (as the rows of a UTF-16 text are held); appendUtf8 writes
// U+FFFD for it instead.
int encodeUtf8(Char c, char* out);
// Appends a whole line as UTF-8 (ASCII lines take a vectorised path).
void appendUtf8(std::string& out, LineView text);
// The lines of a UTF-8 text such as an editor's buffer: split at CR LF, CR or LF (a final empty
// piece is not a line), each line read as fromUtf8 does.
Lines linesFromUtf8(std::string_view text);
// The same with each line's break; a last line without one gets `common`. A surrogate's
// three-byte form (a row of a UTF-16 text, as a RowBuilder writes it) is read as that surrogate.
TextLines textLinesFromUtf8(std::string_view text, LineBreak common);
// The text an editor holds for the lines: UTF-8, every line followed by its break.
std::string utf8WithLineBreaks(const Lines& lines, const LineBreaks& breaks = LineBreaks(LineBreak::Lf));

// Whether bytes are strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF). Long
// texts are checked 32 bytes at a time where the processor allows.
bool isValidUtf8(std::string_view bytes);
// The 1-based row (split at CR LF, CR or LF) of the first sequence that is not UTF-8, or 0 when
// the bytes are valid UTF-8.
std::size_t firstRowNotUtf8(std::string_view bytes);

// Checks bytes that come in pieces for UTF-8, a character cut between two pieces included,
// holding nothing but the few bytes of such a character.
class Utf8Checker {
public:
    // False once some sequence is not UTF-8.
    bool feed(std::string_view bytes);
    // Whether everything fed was UTF-8, the end included (no character left unfinished).
    bool finish() const { return valid_ && (tail_.empty() || isValidUtf8(tail_)); }

private:
    std::string tail_;  // the start of a character not finished in the last piece
    bool valid_ = true;
};

// Whether bytes read as Windows-1252 hold sequences that are valid UTF-8 multi-byte characters,
// as a mostly-UTF-8 text with a stray byte does. Once such a text gains a character that
// Windows-1252 lacks, no encoding writes it faithfully: as UTF-8, every such sequence would
// become several characters (é stored as C3 A9 would come out as Ã©).
bool holdsUtf8MultiByteSequences(std::string_view bytes);
// The same for lines read as Windows-1252, each character standing for its byte (a character
// that Windows-1252 lacks stands for none).
bool holdsUtf8MultiByteSequences(const Lines& lines);
bool holdsUtf8MultiByteSequences(LineView line);
// Whether bytes or characters are all ASCII (below 0x80).
bool isAscii(std::string_view bytes);
bool isAscii(LineView text);
// Reads bytes known to be ASCII into `out` (its buffer is reused), a byte a character.
void widenAscii(std::string_view bytes, Line& out);
// Appends a line known to be ASCII, a character a byte.
void appendAscii(std::string& out, LineView text);
// Reads bytes that are known to be valid UTF-8 (isValidUtf8) into `out` (its buffer is reused).
// A surrogate in its three-byte form is read as its own value (the rows of a UTF-16 text).
void decodeValidUtf8(std::string_view bytes, Line& out);
// The same for bytes known to hold some byte beyond ASCII (no check for ASCII alone first).
void decodeValidUtf8BeyondAscii(std::string_view bytes, Line& out);
// Reads bytes as strict UTF-8 (isValidUtf8's rule) into `out`, checking as it goes: false at the
// first sequence that is not UTF-8 (`out` then holds what came before it).
bool decodeStrictUtf8(std::string_view bytes, Line& out);
// Whether Windows-1252 holds every character of a line.
bool fitsWindows1252(LineView text);
// Whether every line fitsWindows1252.
bool fitsWindows1252(const Lines& lines);
// Appends a line that fitsWindows1252 as Windows-1252 bytes.
void appendWindows1252(std::string& out, LineView text);

// The characters of Windows-1252 for the bytes 0x80..0x9F (undefined bytes map to C1 controls).
Char windows1252ToChar(unsigned char byte);
// Reads bytes as Windows-1252, one character each, into `out` (its buffer is reused).
void decodeWindows1252(std::string_view bytes, Line& out);
// The byte for a character, or -1 when Windows-1252 has none.
int charToWindows1252(Char c);

}  // namespace tabulex
