// The text model: a document is a list of lines of Unicode code points. This header holds the
// basic types of a text as read and written, and includes the pieces that work on them: line
// breaks, codecs, the reader and the writer.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/Codecs.h"
#include "core/LineBreaks.h"
#include "core/TextTypes.h"

namespace tabulex {

// How a text's bytes are read: by the reading rule (UTF-16 by its byte order mark, UTF-8 while
// valid, else the whole text Windows-1252), or in an encoding the user declared.
enum class Reading { Auto, Utf8, Windows1252 };

// A text read as UTF-8 holds a sequence that is not UTF-8.
class NotUtf8Text : public std::runtime_error {
public:
    // Why the text was read as UTF-8: it was declared so; it was taken so after the reading had
    // held back as much as it may without a sequence that is not; or a check of the whole file
    // found it UTF-8 (and the file changed since).
    enum class Basis { Declared, TakenAfterHoldBack, Checked };
    NotUtf8Text(std::size_t row, Basis basis)
        : std::runtime_error("a sequence that is not UTF-8"), row(row), basis(basis)
    {
    }
    std::size_t row;  // 1-based
    Basis basis;
};

// The byte order mark of a UTF-8 text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How a text was stored, so that writing it back gives the same kind of bytes.
struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    // A byte order mark before the text: UTF-16 always has one; a UTF-8 one is kept as a marker
    // (also in front of a text that proved to be Windows-1252), never as characters of row 1.
    bool byteOrderMark = false;
    bool finalBreak = true;  // the last line is followed by a line break

    bool operator==(const TextFormat&) const = default;
};

struct DecodedText {
    Lines lines;
    LineBreaks breaks;
    TextFormat format;
};

}  // namespace tabulex

// The reader and the writer need the types above; they include this header themselves, so they
// come last, and either may be included first.
#include "core/TextReader.h"
#include "core/TextWriter.h"
