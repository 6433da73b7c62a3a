// Line-by-line rewriting of a text, over the lines of a surface or straight over the bytes of a
// file. A rewrite turns one line into one or more lines; every line keeps its own line break,
// and where a line became several, the ones before the last get the text's common break.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/FileIO.h"
#include "core/Host.h"
#include "core/Surface.h"
#include "core/Text.h"

namespace tabulex::ops {

class LineRewrite {
public:
    virtual ~LineRewrite() = default;
    // Rewrites line `row` (`last`: no line follows it). Returns false when the line stays as it
    // is; otherwise `out`, empty on entry, holds the lines it becomes (at least one).
    virtual bool rewrite(const Line& line, std::size_t row, bool last, Lines& out) = 0;
    // Whether rewriteLineBytes can take every line in place of rewrite(): the rewrite puts ASCII
    // characters in place of ASCII characters only (the same bytes in UTF-8 and Windows-1252)
    // and never makes a line into several.
    virtual bool worksOnBytes() const { return false; }
    // rewrite() over a line's bytes: appends the new bytes of the line to `out` and returns
    // true, or returns false, appending nothing, when the line stays as it is.
    virtual bool rewriteLineBytes(std::string_view, std::size_t, bool, std::string&) { return false; }
    // True once no later line can change (a rewrite that replaces one occurrence only).
    virtual bool finished() const { return false; }
    // Whether the rewrite may put in characters that Windows-1252 cannot hold.
    virtual bool mayAddNon1252() const { return false; }
    // Back to the state before the first line.
    virtual void reset() {}
};

struct RewriteOutcome {
    bool completed = true;     // false: stopped by the poll
    bool changed = false;      // some line was rewritten
    std::size_t rowsDone = 0;  // rows handed to the rewrite
};

// Rewrites the lines in place. poll(row) is asked before each row; false stops the walk, and the
// rows before it stay rewritten. Rewritten lines that became several are put in place in one
// linear pass.
RewriteOutcome rewriteLines(Lines& lines, LineBreaks& breaks, LineRewrite& rewrite,
                            const std::function<bool(std::size_t row)>& poll = {});

// Whether the bytes are a text that starts with a UTF-16 byte order mark (and has whole UTF-16
// units), which rewriteBytes does not take.
bool isUtf16Text(std::string_view bytes);

struct ByteRewriteReport {
    bool changed = false;
    bool toUtf8 = false;   // a Windows-1252 text came out as UTF-8, as it gained other characters
    bool stopped = false;  // the stop check said so and the rest was copied unchanged
};

// The progress of a long walk: shown with its maximum, moved, hidden.
struct WalkProgress {
    std::function<void(long long maximum)> show;
    std::function<void(long long position)> set;
    std::function<void()> hide;
};

struct ByteRewriteOptions {
    // The bytes are an editor's text: UTF-8 (a byte that is not is read as its Windows-1252
    // character, as fromUtf8 does), with no byte order mark to keep apart; the result is UTF-8.
    // Otherwise the bytes are a file's text as the command line reads it.
    bool editorText = false;
    // A stop ends the rewriting and the rest of the text is copied as it is; otherwise a stop
    // throws Interrupted.
    bool keepRestOnStop = false;
    // Progress in bytes of the input.
    WalkProgress progress;
    // A file's text read in a declared encoding (Windows-1252: never as UTF-8; UTF-8: the caller
    // has checked that it is).
    Reading reading = Reading::Auto;
    // Called with the text (without its byte order mark) when a Windows-1252 text is to go out
    // as UTF-8, before any byte is written; it may throw to refuse that.
    std::function<void(std::string_view)> goingToUtf8;
};

// Rewrites a text straight from its bytes, with the same result as decoding it, rewriting its
// lines and encoding them again: unchanged lines are copied byte for byte, so a run that
// changes nothing gives back the input, and the text is never held as characters. A file's text
// is read as the command line reads it (UTF-8 when valid, else Windows-1252; a UTF-8 byte order
// mark kept apart; a UTF-16 text is not taken, see isUtf16Text). The result goes to `sink` in
// pieces. `keepGoing` is asked before the first line and then after every megabyte or so.
ByteRewriteReport rewriteBytes(std::string_view bytes, LineRewrite& rewrite,
                               const std::function<void(std::string_view)>& sink, const KeepGoing& keepGoing,
                               const ByteRewriteOptions& options = {});

// Rewrites the whole text of a surface: straight from its UTF-8 text where it keeps one (the
// window's editors), else over its lines. `keepGoing` is asked before the first line and then
// once per row or once per megabyte or so; a stop keeps what was rewritten before it. The surface is
// written, in one piece, only when something changed. Progress goes by rows or by bytes.
RewriteOutcome rewriteSurface(Surface& surface, LineRewrite& rewrite, const KeepGoing& keepGoing,
                              const WalkProgress& progress = {});

// The number of characters in UTF-8 bytes (every byte that does not continue a character).
std::size_t utf8Characters(std::string_view bytes);

}  // namespace tabulex::ops
