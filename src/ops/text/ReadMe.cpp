#include "ops/text/ReadMe.h"

#include <algorithm>

#include "ops/lines/InsertCr.h"
#include "ops/lines/Walk.h"
#include "ops/text/HtmlTools.h"
#include "ops/text/CharacterRoutines.h"

namespace tabulex::ops {

namespace {

constexpr Char kBlank = U' ';
constexpr std::size_t kWrapWidth = 55;
constexpr std::size_t kRowsPerPoll = 4096;

// Nothing but blanks and NUL characters, or nothing at all.
bool isBlankLine(const Line& line)
{
    return std::all_of(line.begin(), line.end(), [](Char c) { return c == kBlank || c == U'\0'; });
}

bool endsSentence(const Line& line)
{
    const Char c = line.back();
    return c == U'.' || c == U'!' || c == U'?';
}

// Whether "http" or "www" stands in the line, letter case ignored. Setting bit 5 turns exactly
// the capital and the small form of each of these letters into the small one.
bool holdsWebPrefix(const Line& line)
{
    auto is = [&line](std::size_t i, Char small) { return (line[i] | 0x20) == small; };
    const std::size_t n = line.size();
    for (std::size_t i = 0; i + 3 <= n; ++i) {
        if (is(i, U'w') && is(i + 1, U'w') && is(i + 2, U'w'))
            return true;
        if (is(i, U'h') && i + 4 <= n && is(i + 1, U't') && is(i + 2, U't') && is(i + 3, U'p'))
            return true;
    }
    return false;
}

}  // namespace

std::optional<ChangeRule> parseChangeRule(const Line& line)
{
    const std::size_t semicolon = line.find(U';');
    if (semicolon == Line::npos || semicolon == 0)
        return std::nullopt;
    return ChangeRule{line.substr(0, semicolon), line.substr(semicolon + 1)};
}

void applyChangeRule(Line& line, const ChangeRule& rule)
{
    std::size_t at = line.find(rule.from);
    if (at == Line::npos || rule.from.empty())
        return;
    Line out;
    out.reserve(line.size());
    std::size_t from = 0;
    while (at != Line::npos) {
        out.append(line, from, at - from).append(rule.to);
        from = at + rule.from.size();
        at = line.find(rule.from, from);
    }
    out.append(line, from);
    line.swap(out);
}

void deleteWebAddresses(Line& line)
{
    static constexpr std::u32string_view kPairs[][2] = {
        {U"http", U".html"}, {U"http", U".htm"}, {U"http", U".com"},
        {U"www", U".html"},  {U"www", U".htm"},  {U"www", U".com"},
    };
    // Most lines hold no prefix at all: one look at each character settles that.
    if (!holdsWebPrefix(line))
        return;
    // Letter case is ignored: the search runs in a copy in small letters, made anew only when
    // a pair has deleted something.
    Line folded = line;
    toSmallLetters(folded);
    for (const auto& [prefix, suffix] : kPairs) {
        std::size_t at = folded.find(prefix);
        std::size_t from = 0;
        Line out;
        while (at != Line::npos) {
            const std::size_t end = folded.find(suffix, at + prefix.size());
            if (end == Line::npos)
                break;
            out.append(line, from, at - from);
            from = end + suffix.size();
            at = folded.find(prefix, from);
        }
        if (from == 0)
            continue;
        out.append(line, from);
        line.swap(out);
        folded = line;
        toSmallLetters(folded);
    }
}

namespace {

// The formatting over `n` rows that rowAt(row, line) hands over one at a time, in order, each
// into `line` (its room may be taken).
bool formatRows(std::size_t n, const std::function<void(std::size_t, Line&)>& rowAt, Lines& lines,
                const ReadMeParams& p, const Poll& poll)
{
    long long polls = 0;
    auto tick = [&] { return keepGoing(poll, polls++); };
    auto tickAt = [&](long long) { return tick(); };
    const bool hadText = n != 0;

    // The ".  " that makes a line a sentence stays a mark beside the line until the lines are
    // joined, so no line has to be made longer; only tag deletion, which may take the full stop
    // into a tag, needs it written into the line.
    const bool marks = !p.deleteHtmlTags;
    std::vector<bool> sentences;

    // Web addresses, tabbed lines, a sentence of each line, blank lines: line by line.
    Lines kept;
    kept.reserve(n);
    Line line;
    for (std::size_t row = 0; row < n; ++row) {
        if (!tick())
            return false;
        rowAt(row, line);
        if (p.deleteWebAddresses)
            deleteWebAddresses(line);
        if (p.deleteTabbedLines && !line.empty() && line.front() == U'\t')
            continue;
        const bool sentence = !line.empty() && !endsSentence(line);
        if (sentence && !marks) {
            // Grown in place the line would double its room; on a million lines that doubles
            // the memory of the text.
            Line longer;
            longer.reserve(line.size() + 3);
            longer.append(line).append(U".  ");
            line.swap(longer);
        }
        if (!sentence && isBlankLine(line))
            continue;
        // Without tag deletion nothing comes between here and the taking away of leading blanks.
        if (!p.deleteHtmlTags)
            deleteLeadingBlanks(line);
        kept.push_back(std::move(line));
        line = Line();
        if (marks)
            sentences.push_back(sentence);
    }
    lines.swap(kept);
    Lines().swap(kept);

    if (p.deleteHtmlTags) {
        if (!deleteHtmlTags(lines, tickAt))
            return false;
        // The entity, blank lines again, leading blanks.
        const ChangeRule entity{U"&#034;", U""};
        kept.reserve(lines.size());
        for (Line& tagged : lines) {
            if (!tick())
                return false;
            applyChangeRule(tagged, entity);
            if (isBlankLine(tagged))
                continue;
            deleteLeadingBlanks(tagged);
            kept.push_back(std::move(tagged));
        }
        lines.swap(kept);
        Lines().swap(kept);
    }

    // 54 columns when the first line's 55th character is a blank.
    std::size_t width = kWrapWidth;
    if (!lines.empty()) {
        const Line& first = lines[0];
        const std::size_t at = kWrapWidth - 1;
        const bool firstMarked = !sentences.empty() && sentences[0];
        if (at < first.size() ? first[at] == kBlank : firstMarked && at - first.size() < 3 && at > first.size())
            width = kWrapWidth - 1;
    }
    std::optional<Lines> wrapped = cutJoinedText(std::move(lines), width, true, tickAt, sentences);
    if (!wrapped)
        return false;
    lines = std::move(*wrapped);
    // The text left after the last cut is a line even when nothing is left at all.
    if (lines.empty() && hadText)
        lines.emplace_back();

    std::vector<ChangeRule> rules;
    for (const Line& entry : p.changeList)
        if (std::optional<ChangeRule> rule = parseChangeRule(entry))
            rules.push_back(std::move(*rule));
    if (rules.empty())
        return true;
    for (Line& changed : lines) {
        if (!tick())
            return false;
        for (const ChangeRule& rule : rules)
            applyChangeRule(changed, rule);
    }
    return true;
}

}  // namespace

bool formatReadMe(Lines& lines, const ReadMeParams& p, const Poll& poll)
{
    Lines rows;
    rows.swap(lines);
    return formatRows(
        rows.size(), [&rows](std::size_t row, Line& line) { line = std::move(rows[row]); }, lines, p, poll);
}

Outcome runReadMe(Session& session, const ReadMeParams& p)
{
    // The latch keeps the change handling from starting a second run meanwhile.
    struct Latch {
        Session& s;
        explicit Latch(Session& session) : s(session) { s.autoStartLatch = 1; }
        ~Latch() { s.autoStartLatch = 0; }
    } latch(session);

    OperationRunner runner(session, WholeDocument);
    // The rows are read one at a time; the formatting keeps those that stay, to join and wrap
    // them, and the wrapped lines are built into the result.
    const RowView& rows = runner.prepareView();
    // About one poll per line in each of four passes.
    const long long maximum = std::max<long long>(static_cast<long long>(rows.rowCount()) * 4, 1);
    runner.beginWalk(maximum);
    Lines lines;
    if (!formatRows(
            rows.rowCount(), [&rows](std::size_t row, Line& line) { rows.decode(row, line); }, lines, p,
            [&](long long position) { return runner.poll(std::min(position, maximum)); }))
        return Outcome::Stopped;
    RowBuilder result = runner.resultBuilder();
    // Every line is a new row (see TextBreaks for one with the text of an input row).
    TextBreaks breaks(rows);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The window goes on answering while a long result is put together.
        if (i % kRowsPerPoll == 0 && !runner.poll(maximum))
            return Outcome::Stopped;
        result.put(lines[i], breaks.forNew(lines[i]).value_or(result.commonBreak()));
        Line().swap(lines[i]);
    }
    Lines().swap(lines);
    Surface& surface = runner.surface();
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    if (p.copyToClipboard) {
        if (std::optional<std::string_view> text = surface.utf8Text()) {
            session.host().setClipboardText(*text);
        } else {
            const TextLines t = surface.text();
            session.host().setClipboardText(utf8WithLineBreaks(t.lines, t.breaks));
        }
    }
    session.host().beep();
    return Outcome::Completed;
}

}  // namespace tabulex::ops
