#include "ops/columns/ReplaceInColumn.h"

#include <algorithm>

#include "ops/columns/CopyColumn.h"
#include "ops/columns/RowText.h"

namespace tabulex::ops {

namespace {

// The part of a row of `size` characters that the band S..E-1 covers.
struct Band {
    std::size_t begin;
    std::size_t length;
};

Band bandOf(std::size_t size, long long start, long long end)
{
    const auto n = static_cast<long long>(size);
    const auto begin = static_cast<std::size_t>(std::min(start - 1, n));
    const auto stop = static_cast<std::size_t>(std::min(end - 1, n));
    return {begin, stop - begin};
}

template <class View>
bool holds(View line, const Band& b, View find)
{
    return line.substr(b.begin, b.length).find(find) != View::npos;
}

// The refusal of columns set wrong, or null.
const char* columnsRefusal(const ReplaceInColumnParams& p)
{
    if (p.start == 0 || p.end == 0)
        return kColumnsIncorrectMessage;
    return p.end <= p.start ? kColumnOrderMessage : nullptr;
}

// Written once for a row's ASCII bytes and for its characters.
template <class String, class View>
bool replaceInPartOf(String& line, std::size_t begin, std::size_t& length, View find, View replace)
{
    const View part = View(line).substr(begin, length);
    std::size_t at = part.find(find);
    if (find.empty() || at == View::npos)
        return false;
    // The new line is built at its exact size: count first, then copy.
    std::size_t count = 0;
    for (std::size_t i = at; i != View::npos; i = part.find(find, i + find.size()))
        ++count;
    String out;
    out.reserve(line.size() - count * find.size() + count * replace.size());
    out.append(line, 0, begin);
    std::size_t from = 0;
    while (at != View::npos) {
        out.append(part.substr(from, at - from)).append(replace);
        from = at + find.size();
        at = part.find(find, from);
    }
    out.append(part.substr(from));
    const std::size_t newLength = out.size() - begin;
    out.append(line, begin + length);
    line.swap(out);
    length = newLength;
    return true;
}

// F and R as the rows' text gives them: ASCII bytes, or characters.
struct Pair {
    LineView find, replace;
    std::string findBytes, replaceBytes;
    bool bytes = false;  // both are ASCII, so ASCII rows are replaced in their bytes

    Pair(LineView f, LineView r) : find(f), replace(r), bytes(isAscii(f) && isAscii(r))
    {
        if (bytes) {
            findBytes = toUtf8(f);
            replaceBytes = toUtf8(r);
        }
    }
    std::string_view findIn(std::string_view) const { return findBytes; }
    std::string_view replaceIn(std::string_view) const { return replaceBytes; }
    LineView findIn(LineView) const { return find; }
    LineView replaceIn(LineView) const { return replace; }
};

// Calls f with row `row` as ASCII bytes where the row and the pair allow it, else as
// characters decoded into `buffer`.
template <class F>
decltype(auto) withPairText(const RowView& rows, std::size_t row, const Pair& pair, Line& buffer, F&& f)
{
    if (pair.bytes)
        return withRowText(rows, row, buffer, f);
    rows.decode(row, buffer);
    return f(LineView(buffer));
}

bool bandHolds(const RowView& rows, std::size_t row, const ReplaceInColumnParams& p, const Pair& pair, Line& buffer)
{
    return withPairText(rows, row, pair, buffer, [&](auto line) {
        return !pair.find.empty() && holds(line, bandOf(line.size(), p.start, p.end), pair.findIn(line));
    });
}

// A row whose band still holds F after the first pass, kept for the later passes in the form
// its text had: ASCII bytes, or characters.
struct Kept {
    std::size_t row = 0;
    Band band{};
    bool isBytes = false;
    std::string bytes;
    Line chars;

    void keep(const std::string& text)
    {
        isBytes = true;
        bytes = text;
    }
    void keep(const Line& text)
    {
        isBytes = false;
        chars = text;
    }
    // One more pass; true when the band still holds F afterwards.
    bool pass(const Pair& pair)
    {
        if (isBytes)
            return passOver(bytes, std::string_view(pair.findBytes), std::string_view(pair.replaceBytes));
        return passOver(chars, pair.find, pair.replace);
    }
    void put(RowBuilder& result, LineBreak kind) const
    {
        if (isBytes)
            result.putUtf8(bytes, kind);
        else
            result.put(chars, kind);
    }

private:
    template <class String, class View>
    bool passOver(String& text, View find, View replace)
    {
        replaceInPartOf(text, band.begin, band.length, find, replace);
        return holds(View(text), band, find);
    }
};

// The first pass over row `row`; `band` is its band afterwards. When the band then holds F no
// more, the row is put into `result` (unless null) with its own break (copied where it held no F) and false is
// returned; else `again` keeps the row and nothing is put.
bool firstPass(const RowView& rows, std::size_t row, const ReplaceInColumnParams& p, const Pair& pair, Line& buffer,
               RowOutputs& outputs, RowBuilder* result, Band& band, Kept& again)
{
    return withPairText(rows, row, pair, buffer, [&](auto line) {
        using View = decltype(line);
        band = bandOf(line.size(), p.start, p.end);
        const View find = pair.findIn(line);
        if (find.empty() || !holds(line, band, find)) {
            if (result)
                result->copy(rows, row);
            return false;
        }
        auto& out = outputs.emptyFor(line);
        out.append(line.begin(), line.end());
        replaceInPartOf(out, band.begin, band.length, find, pair.replaceIn(line));
        if (holds(View(out), band, find)) {
            again.keep(out);
            return true;
        }
        if (result)
            putBuilt(*result, out, rows.breakAt(row));
        return false;
    });
}

}  // namespace

bool replaceInPart(Line& line, std::size_t begin, std::size_t& length, LineView find, LineView replace)
{
    return replaceInPartOf(line, begin, length, find, replace);
}

bool replacementShortens(const ReplaceInColumnParams& p)
{
    return p.find.empty() || p.replace.size() < p.find.size();
}

bool passesNeverEnd(const ReplaceInColumnParams& p)
{
    return !p.find.empty() && LineView(p.replace).find(p.find) != LineView::npos;
}

Outcome runReplaceInColumn(Session& session, const ReplaceInColumnParams& p,
                           const std::function<void()>& saveHistory)
{
    const LineView find = p.find;
    const LineView replace = p.replace;
    if (session.rowStream && replacementShortens(p)) {
        // Rows passing through the run one at a time (the command line): each row is done on its
        // own, all its passes at once. The passes over its band end by themselves and nothing
        // refuses once the columns are right, so the result is that of the passes below, which
        // go over every row, then again over the bands that still hold F, polling between them.
        RunExtras extras;
        extras.refusal = columnsRefusal(p);
        return OperationRunner(session, WholeDocument | Unflagged)
            .run(
                [&](Line& line, std::size_t row) {
                    Band b = bandOf(line.size(), p.start, p.end);
                    while (replaceInPart(line, b.begin, b.length, find, replace)) {
                    }
                },
                saveHistory, extras);
    }
    OperationRunner runner(session, WholeDocument | Unflagged);
    const RowView& rows = runner.prepareView();
    auto refuse = [&](const char* message) {
        session.host().warn(message);
        runner.abandon();
        return Outcome::Refused;
    };
    if (const char* message = columnsRefusal(p))
        return refuse(message);

    const std::size_t count = rows.rowCount();
    const Pair pair(find, replace);
    Line buffer;
    // Every pass would bring F back: refused before anything is replaced.
    if (passesNeverEnd(p)) {
        for (std::size_t i = 0; i < count; ++i)
            if (bandHolds(rows, i, p, pair, buffer))
                return refuse(kReplacementNeverEndsMessage);
    }

    // The first pass goes over every row, putting each row as that pass leaves it, until the
    // first row whose band still holds F; later passes only go over such rows, kept as
    // characters. The rows from the first of them on are put at the end: the kept rows as the
    // passes left them, the others after their first pass again.
    std::vector<Kept> kept;
    RowBuilder result = runner.resultBuilder();
    RowOutputs outputs;
    runner.beginWalk(static_cast<long long>(count));
    std::size_t firstTotal = 0;
    Kept again;
    for (std::size_t i = 0; i < count; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        Band b{};
        if (firstPass(rows, i, p, pair, buffer, outputs, kept.empty() ? &result : nullptr, b, again)) {
            again.row = i;
            again.band = b;
            kept.push_back(std::move(again));
            again = Kept();
        }
        firstTotal += b.length;
    }

    std::vector<std::size_t> active(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k)
        active[k] = k;
    // A shorter R shortens a band at every pass, so those passes end by themselves.
    const bool mayNotEnd = replace.size() >= find.size();
    const std::size_t growthLimit = kGrowthFactor * firstTotal + kGrowthAllowance;
    std::size_t total = firstTotal;
    std::size_t passes = 1;
    const long long lastRow = count == 0 ? 0 : static_cast<long long>(count) - 1;
    while (!active.empty()) {
        if (mayNotEnd && passes >= kMaxReplacePasses)
            return refuse(kReplacementKeepsComingBackMessage);
        if (!runner.poll(lastRow))
            return Outcome::Stopped;
        ++passes;
        std::size_t still = 0;
        for (std::size_t k : active) {
            Kept& row = kept[k];
            const std::size_t before = row.band.length;
            const bool holdsStill = row.pass(pair);
            total = total + row.band.length - before;
            if (holdsStill)
                active[still++] = k;
        }
        active.resize(still);
        if (mayNotEnd && !active.empty() && total > growthLimit)
            return refuse(kReplacementKeepsComingBackMessage);
    }

    if (!kept.empty()) {
        // The rows from the first kept one on, polled.
        runner.beginWalk(static_cast<long long>(count));
        std::size_t next = 0;
        for (std::size_t i = kept.front().row; i < count; ++i) {
            if (!runner.poll(static_cast<long long>(i)))
                return Outcome::Stopped;
            if (next < kept.size() && kept[next].row == i) {
                kept[next].put(result, rows.breakAt(i));
                kept[next++] = Kept();
                continue;
            }
            Band b{};
            firstPass(rows, i, p, pair, buffer, outputs, &result, b, again);
        }
    }
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    if (saveHistory)
        saveHistory();
    return Outcome::Completed;
}

}  // namespace tabulex::ops
