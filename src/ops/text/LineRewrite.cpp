/*
 * Runs a LineRewrite over the lines of a text held as lines, as encoded bytes or in a Surface, and
 * keeps each line's own break. rewriteSurface takes the byte route when the surface can give its
 * UTF-8 text and the line route otherwise. On the byte route rewriteBytes first learns the layout,
 * may make a trial walk to choose the output encoding, and then makes the walk that writes. A
 * rewrite can carry state, so it gets the lines in order and is reset between the two walks; once
 * it reports finished, the remaining lines pass through unchanged.
 */
#include "ops/text/LineRewrite.h"

#include <string>

#include "core/ChunkedWriter.h"

namespace tabulex::ops {

// Works in place as long as each line gives one line, and moves everything over to `out` only at
// the first line that becomes several. After a stop the lines already rewritten stay rewritten and
// the others stay as they were, so the text is whole in either case.
RewriteOutcome rewriteLines(Lines& lines, LineBreaks& breaks, LineRewrite& rewrite,
                            const std::function<bool(std::size_t row)>& poll)
{
    RewriteOutcome outcome;
    const std::size_t n = lines.size();
    const LineBreak common = breaks.common();
    Lines out;                      // used once some line has become several
    std::vector<LineBreak> kinds;   // the breaks of `out`
    bool split = false;
    Lines pieces;
    std::size_t row = 0;
    for (; row < n; ++row) {
        // Asked before the poll, so a rewrite that is done ends the loop as completed, not as
        // stopped.
        if (rewrite.finished())
            break;
        if (poll && !poll(row)) {
            outcome.completed = false;
            break;
        }
        pieces.clear();
        const bool changed = rewrite.rewrite(lines[row], row, row + 1 == n, pieces);
        ++outcome.rowsDone;
        // A change that gives no pieces counts as no change: a rewrite cannot delete a line this
        // way.
        if (!changed || pieces.empty()) {
            if (split) {
                out.push_back(std::move(lines[row]));
                kinds.push_back(breaks.at(row));
            }
            continue;
        }
        outcome.changed = true;
        if (!split && pieces.size() == 1) {
            lines[row] = std::move(pieces[0]);
            continue;
        }
        if (!split) {
            split = true;
            out.reserve(n + pieces.size());
            kinds.reserve(n + pieces.size());
            // The rows above, some perhaps already rewritten in place, are moved over once. If row
            // 2 of 5 becomes three lines, `out` gets 2 rows here, 3 pieces below and the last 2
            // rows later, 7 in all.
            for (std::size_t r = 0; r < row; ++r) {
                out.push_back(std::move(lines[r]));
                kinds.push_back(breaks.at(r));
            }
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            out.push_back(std::move(pieces[k]));
            // The last piece inherits the row's own break and the others get the common one: a row
            // ending in LF in a CRLF text becomes "a" CRLF "b" LF.
            kinds.push_back(k + 1 < pieces.size() ? common : breaks.at(row));
        }
    }
    if (split) {
        // After an early end the rows not reached must follow, or they would be lost when `out`
        // takes the place of `lines`.
        for (; row < n; ++row) {
            out.push_back(std::move(lines[row]));
            kinds.push_back(breaks.at(row));
        }
        lines = std::move(out);
        breaks = LineBreaks::fromKinds(std::move(kinds), common);
    }
    return outcome;
}

namespace {

// Both the size of the writer's pieces and the least distance in bytes between two checks for a
// stop.
constexpr std::size_t kPiece = 1 << 20;

void encode(LineView line, bool utf8, std::string& out)
{
    if (utf8)
        appendUtf8(out, line);
    else
        appendWindows1252(out, line);
}

// Three combinations occur: valid and utf8 for strict UTF-8, utf8 alone for an editor's text with
// bad bytes, and neither for Windows-1252.
struct Layout {
    bool bom = false;
    bool utf8 = true;   // read and written as UTF-8
    bool valid = true;  // strictly valid UTF-8 (else a lenient editor text)
    LineBreak common = LineBreak::CrLf;
};

// The text read by the one reader of texts, for its encoding, byte order mark and most common
// break; the rows themselves are walked afterwards. An editor's text keeps a leading byte order
// mark as characters, and a row that is not UTF-8 leaves it UTF-8, read leniently.
Layout layoutOf(std::string_view bytes, bool editorText, Reading reading)
{
    struct : TextReader::Rows {
        void row(std::string_view, std::size_t, TextReader::RowKind) override {}
    } rows;
    TextReader reader(editorText ? Reading::Auto : reading);
    const LineBreaks breaks = reader.finishHeld(bytes, rows);
    Layout l;
    l.bom = !editorText && reader.byteOrderMark();
    l.valid = !reader.windows1252();
    l.utf8 = l.valid || editorText;
    l.common = breaks.common();
    return l;
}

// One walk over the lines. With `sink` null nothing is written; the walk only tells whether
// any line changes.
bool walk(std::string_view content, const Layout& layout, bool outUtf8, LineRewrite& rewrite,
          const std::function<void(std::string_view)>* sink, const KeepGoing& keepGoing,
          const ByteRewriteOptions& options, std::size_t offset, bool* stopped)
{
    // Without a sink the block is only a scratch buffer for each line.
    const std::function<void(std::string_view)> nowhere = [](std::string_view) {};
    ChunkedWriter writer(sink ? *sink : nowhere, kPiece);
    std::string& out = writer.buffer();
    Line line;
    Lines pieces;
    bool changed = false;
    const std::string_view common = lineBreakBytes(layout.common);
    const bool transcode = outUtf8 && !layout.utf8;  // every line goes out as UTF-8
    // A rewrite on bytes leaves the encoding as it is, so it cannot serve when each line has to be
    // converted.
    const bool direct = rewrite.worksOnBytes() && !transcode;
    std::size_t nextCheck = 0;
    std::size_t row = 0;
    std::string_view written;  // the break written last
    for (std::size_t i = 0; i < content.size(); ++row) {
        // The first check comes before the first line, later ones at the first line start at least
        // kPiece bytes further on; a single long line is not interrupted.
        if (i >= nextCheck) {
            nextCheck = i + kPiece;
            if (!goesOn(keepGoing)) {
                if (!options.keepRestOnStop)
                    throw Interrupted();
                // What was rewritten stays; the rest goes out as it is.
                *stopped = true;
                if (sink) {
                    // A CR written last and an LF at the start of the rest would be read as one
                    // CRLF, and a row would vanish. The first n bytes of the rest are therefore
                    // replaced by CRs.
                    const std::size_t n = emptyRowsToSeparate(written, content.substr(i));
                    out.append(n, '\r');
                    writer.put(content.substr(i + n));
                    writer.flush();
                }
                return changed;
            }
            if (options.progress.set)
                options.progress.set(static_cast<long long>(offset + i));
        }
        const std::size_t j = findLineBreak(content, i);
        std::size_t after = j;
        if (j < content.size())
            after += (content[j] == '\r' && j + 1 < content.size() && content[j + 1] == '\n') ? 2 : 1;
        const std::string_view bytes = content.substr(i, j - i);
        const std::string_view lineBreak = content.substr(j, after - j);
        // A break at the very end starts no further row: "a\n" is one row, and it is the last.
        const bool last = after == content.size();
        // Writes a line's break after the line written from `from` on.
        const auto putBreak = [&](std::size_t from, std::string_view kind) {
            // An empty line puts its break directly behind the one before, where CR and LF would
            // merge into one CRLF; hence the previous break and the line's emptiness are both
            // passed on.
            written = separateBreak(written, out.size() == from, kind);
            out += written;
        };
        if (direct) {
            // The bytes are rewritten as they stand; an unchanged line is copied.
            const std::size_t from = out.size();
            // rewriteLineBytes must leave `out` untouched when it returns false, since the
            // original bytes are then appended.
            const bool rewritten = !rewrite.finished() && rewrite.rewriteLineBytes(bytes, row, last, out);
            if (rewritten) {
                changed = true;
                if (!sink)
                    return true;
            } else {
                out += bytes;
            }
            putBreak(from, lineBreak);
        } else {
            bool rewritten = false;
            if (!rewrite.finished()) {
                if (layout.valid)
                    decodeValidUtf8(bytes, line);
                else if (layout.utf8)
                    line = fromUtf8(bytes);  // an editor's text that is not all valid UTF-8
                else
                    decodeWindows1252(bytes, line);
                pieces.clear();
                rewritten = rewrite.rewrite(line, row, last, pieces) && !pieces.empty();
            }
            if (rewritten) {
                changed = true;
                if (!sink)
                    return true;
                for (std::size_t k = 0; k < pieces.size(); ++k) {
                    const std::size_t from = out.size();
                    encode(pieces[k], outUtf8, out);
                    putBreak(from, k + 1 < pieces.size() ? common : lineBreak);
                }
            } else if (sink) {
                // Copying the bytes keeps even invalid sequences exactly. When converting, the
                // line is decoded here because a finished rewrite skips the decoding above.
                const std::size_t from = out.size();
                if (transcode) {
                    decodeWindows1252(bytes, line);
                    appendUtf8(out, LineView(line));
                } else {
                    out += bytes;
                }
                putBreak(from, lineBreak);
            }
        }
        i = after;
        if (!sink)
            out.clear();
        else
            writer.flushIfFull();
        // On a trial walk a finished rewrite settles the answer; with a sink the loop must go on
        // to copy the remaining lines.
        if (!sink && rewrite.finished())
            break;
    }
    if (sink)
        writer.flush();
    return changed;
}

}  // namespace

bool isUtf16Text(std::string_view bytes)
{
    return utf16ByteOrder(bytes) != 0 && bytes.size() % 2 == 0;
}

ByteRewriteReport rewriteBytes(std::string_view bytes, LineRewrite& rewrite,
                               const std::function<void(std::string_view)>& sink, const KeepGoing& keepGoing,
                               const ByteRewriteOptions& options)
{
    const Layout layout = layoutOf(bytes, options.editorText, options.reading);
    const bool bom = layout.bom;
    const std::size_t offset = bom ? kUtf8ByteOrderMark.size() : 0;
    const std::string_view content = bytes.substr(offset);
    ByteRewriteReport report;
    bool outUtf8 = layout.utf8;
    if (!layout.utf8 && rewrite.mayAddNon1252()) {
        // Characters that Windows-1252 cannot hold would be lost: when any line changes, the
        // whole text goes out as UTF-8.
        bool ignored = false;
        if (walk(content, layout, false, rewrite, nullptr, keepGoing, {}, offset, &ignored))
            outUtf8 = report.toUtf8 = true;
        // The trial walk has already fed lines to the rewrite, so its state must go back to the
        // start before the real walk, whatever the trial found.
        rewrite.reset();
        if (outUtf8 && options.goingToUtf8)
            options.goingToUtf8(content);
    }
    if (options.progress.show)
        options.progress.show(static_cast<long long>(bytes.size()));
    if (bom)
        sink(kUtf8ByteOrderMark);
    report.changed = walk(content, layout, outUtf8, rewrite, &sink, keepGoing, options, offset, &report.stopped);
    if (options.progress.hide)
        options.progress.hide();
    return report;
}

RewriteOutcome rewriteSurface(Surface& surface, LineRewrite& rewrite, const KeepGoing& keepGoing,
                              const WalkProgress& progress)
{
    RewriteOutcome outcome;
    if (const auto bytes = surface.utf8Text()) {
        std::string result;
        // Leaves room for growth by an eighth, so 800 bytes reserve 900; a longer result still
        // fits by reallocating.
        result.reserve(bytes->size() + bytes->size() / 8);
        ByteRewriteOptions options;
        options.editorText = true;
        // A stop must still give the whole text, because `result` replaces everything in the
        // surface.
        options.keepRestOnStop = true;
        options.progress = progress;
        const ByteRewriteReport report =
            rewriteBytes(*bytes, rewrite, [&](std::string_view piece) { result += piece; }, keepGoing, options);
        outcome.completed = !report.stopped;
        outcome.changed = report.changed;
        if (report.changed)
            surface.setUtf8Text(result);
        return outcome;
    }
    TextLines text = surface.text();
    if (progress.show)
        progress.show(static_cast<long long>(text.lines.size()));
    // On this route the stop is checked at each row and progress counts rows, where the byte route
    // counts bytes.
    outcome = rewriteLines(text.lines, text.breaks, rewrite, [&](std::size_t row) {
        if (!goesOn(keepGoing))
            return false;
        if (progress.set)
            progress.set(static_cast<long long>(row));
        return true;
    });
    if (progress.hide)
        progress.hide();
    if (outcome.changed)
        surface.setText(std::move(text));
    return outcome;
}

std::size_t utf8Characters(std::string_view bytes)
{
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts by its
    // first byte: "aé" has 3 bytes and gives 2.
    for (char c : bytes)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace tabulex::ops
