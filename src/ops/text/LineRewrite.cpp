#include "ops/text/LineRewrite.h"

#include <string>

namespace tabulex::ops {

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
        if (rewrite.finished())
            break;
        if (poll && !poll(row)) {
            outcome.completed = false;
            break;
        }
        pieces.clear();
        const bool changed = rewrite.rewrite(lines[row], row, row + 1 == n, pieces);
        ++outcome.rowsDone;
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
            for (std::size_t r = 0; r < row; ++r) {
                out.push_back(std::move(lines[r]));
                kinds.push_back(breaks.at(r));
            }
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            out.push_back(std::move(pieces[k]));
            kinds.push_back(k + 1 < pieces.size() ? common : breaks.at(row));
        }
    }
    if (split) {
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

constexpr std::size_t kPiece = 1 << 20;

// Decodes a line known to be valid UTF-8, reusing the buffer.
void decodeValidUtf8(std::string_view bytes, Line& out)
{
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            out.push_back(b);
            ++p;
        } else if (b < 0xE0) {
            out.push_back(static_cast<Char>((b & 0x1F) << 6 | (p[1] & 0x3F)));
            p += 2;
        } else if (b < 0xF0) {
            out.push_back(static_cast<Char>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)));
            p += 3;
        } else {
            out.push_back(static_cast<Char>((b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 |
                                            (p[3] & 0x3F)));
            p += 4;
        }
    }
}

void encode(LineView line, bool utf8, std::string& out)
{
    if (utf8) {
        appendUtf8(out, line);
        return;
    }
    for (Char c : line)
        out.push_back(static_cast<char>(charToWindows1252(c)));
}

struct Layout {
    bool bom = false;
    bool utf8 = true;   // read and written as UTF-8
    bool valid = true;  // strictly valid UTF-8 (else a lenient editor text)
    LineBreak common = LineBreak::CrLf;
};

Layout layoutOf(std::string_view content, bool bom, bool editorText, Reading reading)
{
    Layout l;
    l.bom = bom;
    l.valid = reading != Reading::Windows1252 && isValidUtf8(content);
    l.utf8 = l.valid || editorText;
    // The most common break; on a tie, the first kind met.
    std::size_t counts[3] = {0, 0, 0};
    int first = -1;
    for (std::size_t i = 0; i < content.size();) {
        const std::size_t j = findLineBreak(content, i);
        if (j == content.size())
            break;
        int k;
        if (content[j] == '\n')
            k = 1;
        else
            k = (j + 1 < content.size() && content[j + 1] == '\n') ? 0 : 2;
        ++counts[k];
        if (first < 0)
            first = k;
        i = j + (k == 0 ? 2 : 1);
    }
    if (first >= 0) {
        int best = first;
        for (int k = 0; k < 3; ++k)
            if (counts[k] > counts[best])
                best = k;
        l.common = static_cast<LineBreak>(best);
    }
    return l;
}

// One walk over the lines. With `sink` null nothing is written; the walk only tells whether
// any line changes.
bool walk(std::string_view content, const Layout& layout, bool outUtf8, LineRewrite& rewrite,
          const std::function<void(std::string_view)>* sink, const StopCheck& stop,
          const ByteRewriteOptions& options, std::size_t offset, bool* stopped)
{
    std::string out;
    if (sink)
        out.reserve(kPiece + 4096);
    Line line;
    Lines pieces;
    bool changed = false;
    const std::string_view common = lineBreakBytes(layout.common);
    const bool transcode = outUtf8 && !layout.utf8;  // every line goes out as UTF-8
    const bool direct = rewrite.worksOnBytes() && !transcode;
    std::size_t nextCheck = 0;
    std::size_t row = 0;
    std::string_view written;  // the break written last
    for (std::size_t i = 0; i < content.size(); ++row) {
        if (i >= nextCheck) {
            nextCheck = i + kPiece;
            if (stop && stop()) {
                if (!options.keepRestOnStop)
                    throw Interrupted();
                // What was rewritten stays; the rest goes out as it is.
                *stopped = true;
                if (sink) {
                    const std::size_t n = emptyRowsToSeparate(written, content.substr(i));
                    out.append(n, '\r');
                    out += content.substr(i + n);
                    (*sink)(out);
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
        const bool last = after == content.size();
        // Writes a line's break after the line written from `from` on.
        const auto putBreak = [&](std::size_t from, std::string_view kind) {
            written = separateBreak(written, out.size() == from, kind);
            out += written;
        };
        if (direct) {
            // The bytes are rewritten as they stand; an unchanged line is copied.
            const std::size_t from = out.size();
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
        else if (out.size() >= kPiece) {
            (*sink)(out);
            out.clear();
        }
        if (!sink && rewrite.finished())
            break;
    }
    if (sink && !out.empty())
        (*sink)(out);
    return changed;
}

}  // namespace

bool isUtf16Text(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, 2);
    return (head == "\xFF\xFE" || head == "\xFE\xFF") && bytes.size() % 2 == 0;
}

ByteRewriteReport rewriteBytes(std::string_view bytes, LineRewrite& rewrite,
                               const std::function<void(std::string_view)>& sink, const StopCheck& stop,
                               const ByteRewriteOptions& options)
{
    const bool bom = !options.editorText && bytes.substr(0, 3) == kUtf8ByteOrderMark;
    const std::size_t offset = bom ? 3 : 0;
    const std::string_view content = bytes.substr(offset);
    const Layout layout = layoutOf(content, bom, options.editorText, options.reading);
    ByteRewriteReport report;
    bool outUtf8 = layout.utf8;
    if (!layout.utf8 && rewrite.mayAddNon1252()) {
        // Characters that Windows-1252 cannot hold would be lost: when any line changes, the
        // whole text goes out as UTF-8.
        bool ignored = false;
        if (walk(content, layout, false, rewrite, nullptr, stop, {}, offset, &ignored))
            outUtf8 = report.toUtf8 = true;
        rewrite.reset();
        if (outUtf8 && options.goingToUtf8)
            options.goingToUtf8(content);
    }
    if (options.progress.show)
        options.progress.show(static_cast<long long>(bytes.size()));
    if (bom)
        sink(kUtf8ByteOrderMark);
    report.changed = walk(content, layout, outUtf8, rewrite, &sink, stop, options, offset, &report.stopped);
    if (options.progress.hide)
        options.progress.hide();
    return report;
}

RewriteOutcome rewriteSurface(Surface& surface, LineRewrite& rewrite, const StopCheck& stop,
                              const WalkProgress& progress)
{
    RewriteOutcome outcome;
    if (const auto bytes = surface.utf8Text()) {
        std::string result;
        result.reserve(bytes->size() + bytes->size() / 8);
        ByteRewriteOptions options;
        options.editorText = true;
        options.keepRestOnStop = true;
        options.progress = progress;
        const ByteRewriteReport report =
            rewriteBytes(*bytes, rewrite, [&](std::string_view piece) { result += piece; }, stop, options);
        outcome.completed = !report.stopped;
        outcome.changed = report.changed;
        if (report.changed)
            surface.setUtf8Text(result);
        return outcome;
    }
    TextLines text = surface.text();
    if (progress.show)
        progress.show(static_cast<long long>(text.lines.size()));
    outcome = rewriteLines(text.lines, text.breaks, rewrite, [&](std::size_t row) {
        if (stop && stop())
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
    for (char c : bytes)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace tabulex::ops
