// Reading the input: the memory the program may take for it, a text read in pieces (the input or
// the bytes a part of a recipe passes on) and its reading into the compact store or as bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/CompactText.h"
#include "core/FileIO.h"

namespace tabulex::cli {

// Lets an allocation fail (std::bad_alloc) before the system runs out of memory and ends the
// process from outside: the address space is limited to most of the memory that is free at
// start, leaving the rest to the other programs. The input's size is still checked against the
// free memory when the limit is skipped (TABULEX_NO_MEMORY_LIMIT, a sanitized build).
void limitMemoryToWhatIsFree();

// A text that a run reads in pieces: the input itself, or the result of the steps of a recipe
// before the ones that read it, as the bytes they wrote. `reading`: how its bytes are read (the
// encoding they were written in, once it is known).
struct TextSource {
    std::function<std::size_t(char*, std::size_t)> read;  // 0 at the end
    Reading reading = Reading::Auto;
    std::size_t size = 0;         // the bytes to come, when known (0: unknown)
    InputFile* file = nullptr;    // the input file itself
    std::shared_ptr<void> owner;  // what `read` reads from
    // The bytes are followed by an empty last row without a break, which they cannot show.
    bool emptyLastRow = false;
    // The break kept for the last row when the text ends without one (none: as read).
    std::optional<LineBreak> lastBreak;
    // For bytes whose writer knows how they read back only at their end: sets `reading`,
    // `emptyLastRow` and `lastBreak` once they were read (`reading` is Auto until then).
    std::function<void(TextSource&)> atEnd;
};

// The input file as such a text.
TextSource fileSource(InputFile& file, Reading reading);
// The reading that gives back a text written in `format`.
Reading readingOf(const TextFormat& format);

// Reads a text into the compact store, piece by piece. `perByte`: the memory the run will take
// for each byte of input, so that an input that cannot fit is known to fail long before the
// memory runs out.
CompactText storeFrom(const TextSource& source, unsigned perByte);
// Reads the input into the compact store (see storeFrom).
CompactText readStore(const std::string& input, unsigned perByte, Reading reading);
// Reads the input of an operation that only reads it, as bytes: at most half the memory.
std::string readMessageInput(const std::string& input);
// The text without a UTF-8 byte order mark in front.
std::string_view withoutByteOrderMark(std::string_view bytes);

}  // namespace tabulex::cli
