// Line breaks: the record of every line's break, the break search, the breaks carried through a
// walk, and the forms of a text's end.
#include "core/LineBreaks.h"

#include <algorithm>
#include <cstring>

#include "core/Check.h"

namespace tabulex {

bool endsWithLineBreak(std::string_view bytes)
{
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

std::string_view shownForm(std::string_view kept, bool finalBreak, bool& emptyLastLine)
{
    emptyLastLine = false;
    if (finalBreak || kept.empty())
        return kept;
    // Every line was kept with its break: the last one goes.
    const std::size_t n = kept.size();
    // CR LF goes as a pair, so "a\r\n" leaves "a". From "a\n\n" the text "a\n" is left, whose
    // break belongs to the line before an empty one, so `emptyLastLine` becomes true; a lone "\n"
    // leaves nothing and sets it too.
    std::string_view shown = kept.substr(0, n >= 2 && kept[n - 2] == '\r' && kept[n - 1] == '\n' ? n - 2 : n - 1);
    emptyLastLine = endsWithLineBreak(shown);
    return shown;
}

std::string keptForm(std::string_view shown, bool emptyLastLine, LineBreak common)
{
    const std::string_view brk = lineBreakBytes(common);
    std::string kept;
    kept.reserve(shown.size() + 2 * brk.size());
    kept.assign(shown);
    if (!endsWithLineBreak(shown))
        kept += brk;
    if (emptyLastLine) {
        // With LF as the common break, "a\r" and an empty last line become "a\r\r": a "\n" there
        // would read back with the CR as one break, and the empty line would be lost.
        const bool afterLoneCr = kept.ends_with('\r');
        kept += separateBreak(afterLoneCr ? lineBreakBytes(LineBreak::Cr) : std::string_view(), true, brk);
    }
    return kept;
}

std::size_t textLength(const Lines& lines)
{
    std::size_t n = 0;
    for (const Line& l : lines)
        n += l.size() + 2;
    // Each line adds at least 2, so 0 means there are no lines and the subtraction cannot wrap.
    // "ab" and an empty line give 4 + 2 - 2 = 4.
    return n == 0 ? 0 : n - 2;
}

std::size_t findLineBreak(std::string_view bytes, std::size_t from)
{
    // memchr is vectorised; CR is rare in most texts, so LF is looked for first. The search
    // goes through windows that double in size, so that a text of CR breaks alone is not
    // searched for an LF to its end at every line.
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t window = 256;
    for (std::size_t start = from; start < n; start += window, window *= 2) {
        const std::size_t len = std::min(window, n - start);
        const void* lf = std::memchr(data + start, '\n', len);
        // Without an LF the window's end bounds the CR search; with one, only the bytes before it
        // are searched, so the earlier break wins and a CR LF is reported at its CR.
        const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : start + len;
        if (const void* cr = std::memchr(data + start, '\r', lfAt - start))
            return static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        if (lf)
            return lfAt;
    }
    return n;
}

// ----- LineBreaks -----

std::string_view lineBreakBytes(LineBreak kind)
{
    switch (kind) {
    case LineBreak::CrLf:
        return "\r\n";
    case LineBreak::Lf:
        return "\n";
    case LineBreak::Cr:
        break;
    }
    return "\r";
}

void LineBreaks::set(std::size_t row, LineBreak kind)
{
    if (row >= kinds_.size()) {
        // Rows past the record already read as the common break. For another kind the gap is
        // filled first: with LF common and nothing recorded, CR at row 2 gives LF, LF, CR, and
        // setting that row back to LF empties the record again.
        if (kind == common_)
            return;
        kinds_.resize(row + 1, common_);
    }
    kinds_[row] = kind;
    trim();
    TABULEX_CHECK(trimmed() && at(row) == kind);
}

void separateBreaks(const Lines& lines, LineBreaks& breaks, std::size_t from)
{
    if (!breaks.mixed() || from >= lines.size())
        return;
    // LF stands in for "no break before" at the first row, since only a CR before a row changes
    // its break.
    LineBreak before = from > 0 ? breaks.at(from - 1) : LineBreak::Lf;
    for (std::size_t row = from; row < lines.size(); ++row) {
        const LineBreak kind = breaks.at(row);
        const LineBreak written = separateBreak(before, lines[row].empty(), kind);
        if (written != kind)
            breaks.set(row, written);
        else if (row > from && from > 0)
            return;
        // The break as written counts for the next row, not the recorded one: a CR followed by two
        // empty LF rows turns both into CR, one after the other.
        before = written;
    }
}

void LineBreaks::truncate(std::size_t rows)
{
    if (rows < kinds_.size()) {
        kinds_.resize(rows);
        trim();
    }
    TABULEX_CHECK(trimmed() && kinds_.size() <= rows);
}

LineBreaks LineBreaks::fromKinds(std::vector<LineBreak> kinds, LineBreak common)
{
    LineBreaks out(common);
    out.kinds_ = std::move(kinds);
    out.trim();
    TABULEX_CHECK(out.trimmed());
    return out;
}

void LineBreaks::trim()
{
    // Records that say what the common break says anyway are dropped from the end.
    std::size_t n = kinds_.size();
    while (n > 0 && kinds_[n - 1] == common_)
        --n;
    // The swap releases the buffer once nothing is recorded; a resize to 0 would keep its
    // capacity.
    if (n == 0)
        std::vector<LineBreak>().swap(kinds_);
    else
        kinds_.resize(n);
}

bool LineBreaks::operator==(const LineBreaks& other) const
{
    // Comparing the vectors is enough because trimming leaves one form for the same breaks:
    // trailing common ones are never stored, so they cannot make two records differ.
    return common_ == other.common_ && kinds_ == other.kinds_;
}


// ----- BreakKeeper -----

BreakKeeper::BreakKeeper(const Lines& before, const LineBreaks& breaks)
    : before_(breaks), beforeCount_(before.size())
{
    if (!breaks.mixed())
        return;
    // A full pass collects the texts that have a differing break somewhere before the next pass
    // queues breaks, because an earlier copy of such a text may have the common one. With CR LF
    // common, "a" CR LF, "b" LF, "a" LF queue CR LF, LF for "a" and LF for "b". Other texts leave
    // only a hash.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (breaks.at(i) != breaks.common())
            byText_.try_emplace(before[i]);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (auto it = byText_.find(before[i]); it != byText_.end())
            it->second.push_back(breaks.at(i));
        else
            commonHashes_.push_back(LineHash()(before[i]));
    }
    std::sort(commonHashes_.begin(), commonHashes_.end());
}

// Matches lines by text, so a break follows its line when rows move. Copies of one text take their
// queued breaks in order; a text known only by its hash keeps the common break. A new text, or a
// copy beyond those queued, takes the break of the same row if the line count is unchanged, else
// the common one.
LineBreaks BreakKeeper::breaksFor(const Lines& after) const
{
    if (!before_.mixed())
        return LineBreaks(before_.common());
    const bool sameCount = after.size() == beforeCount_;
    std::unordered_map<const Line*, std::size_t> used;
    std::vector<LineBreak> kinds(after.size(), before_.common());
    for (std::size_t j = 0; j < after.size(); ++j) {
        if (auto it = byText_.find(after[j]); it != byText_.end()) {
            // Counts the breaks already handed out for this text. The key's address identifies it,
            // which holds because the map is not changed during the walk.
            std::size_t& next = used[&it->first];
            if (next < it->second.size()) {
                kinds[j] = it->second[next++];
                continue;
            }
        } else if (std::binary_search(commonHashes_.begin(), commonHashes_.end(), LineHash()(after[j]))) {
            continue;
        }
        if (sameCount)
            kinds[j] = before_.at(j);
    }
    return LineBreaks::fromKinds(std::move(kinds), before_.common());
}

TextLines splitTextLines(std::u32string_view text, LineBreak common)
{
    TextLines out;
    std::vector<LineBreak> kinds;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != U'\n' && text[j] != U'\r')
            ++j;
        out.lines.emplace_back(text.substr(i, j - i));
        // Reached only by a last line without a break; "a\n" ends the outer loop instead and gives
        // one line, not two.
        if (j == text.size()) {
            kinds.push_back(common);
            break;
        }
        const LineBreak kind = text[j] == U'\n' ? LineBreak::Lf
                               : (j + 1 < text.size() && text[j + 1] == U'\n') ? LineBreak::CrLf
                                                                               : LineBreak::Cr;
        kinds.push_back(kind);
        i = j + (kind == LineBreak::CrLf ? 2 : 1);
    }
    out.breaks = LineBreaks::fromKinds(std::move(kinds), common);
    return out;
}

Lines splitLines(std::u32string_view text)
{
    Lines out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != U'\n' && text[j] != U'\r')
            ++j;
        out.emplace_back(text.substr(i, j - i));
        if (j == text.size())
            return out;
        // CR LF is skipped as one break, so "a\r\n\nb" gives "a", an empty line and "b"; a CR at
        // the very end counts as a break alone.
        i = j + ((text[j] == U'\r' && j + 1 < text.size() && text[j + 1] == U'\n') ? 2 : 1);
    }
    return out;
}

}  // namespace tabulex
