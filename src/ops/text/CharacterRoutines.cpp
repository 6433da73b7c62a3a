#include "ops/text/CharacterRoutines.h"

#include <algorithm>

namespace tabulex::ops {

namespace {

constexpr Char kBlank = U' ';

constexpr bool isWordSeparator(Char c)
{
    return c == U'\t' || c == kBlank || c == U'"' || c == U'\'' || c == U'(' || c == U'-' || c == U'.';
}

constexpr bool isSentenceEnd(Char c) { return c == U'.' || c == U'?' || c == U'!'; }

}  // namespace

void toCapitals(Line& line)
{
    for (Char& c : line)
        c = toCapital(c);
}

void toSmallLetters(Line& line)
{
    for (Char& c : line)
        c = toSmall(c);
}

void capitalizeWords(Line& line)
{
    // Separators never change, so each character can be judged by the one before it as it
    // now stands.
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = i == 0 || isWordSeparator(line[i - 1]) ? toCapital(line[i]) : toSmall(line[i]);
}

void capitalizeSentences(Line& line, const Line* previous)
{
    if (line.empty())
        return;
    if (previous && !previous->empty()) {
        const std::size_t n = previous->size();
        const Char last = (*previous)[n - 1];
        if (isSentenceEnd(last) || (last == kBlank && n >= 2 && isSentenceEnd((*previous)[n - 2])))
            line[0] = toCapital(line[0]);
    }
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (line[i - 1] == kBlank && (line[i - 2] == kBlank || isSentenceEnd(line[i - 2])))
            line[i] = toCapital(line[i]);
    }
}

namespace {

// Keeps the characters outside the class, in order. Every character is written and the write
// position moves on only for the kept ones: no branch to mispredict on mixed text.
template <class InClass>
void keepOutside(Line& line, InClass inClass)
{
    Char* out = line.data();
    for (const Char c : line) {
        *out = c;
        out += !inClass(c);
    }
    line.resize(static_cast<std::size_t>(out - line.data()));
}

}  // namespace

void deleteClass(Line& line, CharacterClass which)
{
    switch (which) {
    case CharacterClass::Letters:
        keepOutside(line, [](Char c) { return isLetter(c); });
        break;
    case CharacterClass::Numerics:
        keepOutside(line, [](Char c) { return isNumeric(c); });
        break;
    case CharacterClass::Specials:
        keepOutside(line, [](Char c) { return isSpecial(c); });
        break;
    }
}

void truncateBlanks(Line& line)
{
    auto end = std::unique(line.begin(), line.end(), [](Char a, Char b) { return a == kBlank && b == kBlank; });
    line.erase(end, line.end());
}

void deleteLeadingBlanks(Line& line)
{
    auto first = std::find_if_not(line.begin(), line.end(), [](Char c) { return isTrimBlank(c); });
    line.erase(line.begin(), first);
}

void deleteTrailingBlanks(Line& line)
{
    auto last = std::find_if_not(line.rbegin(), line.rend(), [](Char c) { return isTrimBlank(c); });
    line.erase(last.base(), line.end());
}

CharacterTotals countCharacters(const Lines& lines, TextPosition caret)
{
    CharacterTotals t;
    const std::size_t caretRow = lines.empty() ? 0 : std::min(caret.row, lines.size() - 1);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        if (row == caretRow)
            t.toCursor = t.characters + std::min(caret.column, line.size());
        t.characters += line.size();
        t.blanks += static_cast<std::size_t>(std::count(line.begin(), line.end(), kBlank));
    }
    return t;
}

CharacterTotals countCharacters(std::string_view text, TextPosition caret)
{
    CharacterTotals t;
    std::size_t row = 0;
    std::size_t lineChars = 0;    // characters of the current line so far
    std::size_t lastStart = 0;    // characters before the last line ended
    std::size_t lastLength = 0;   // that line's length
    bool reached = false;
    auto endLine = [&] {
        if (row == caret.row) {
            t.toCursor = t.characters - lineChars + std::min(caret.column, lineChars);
            reached = true;
        }
        lastStart = t.characters - lineChars;
        lastLength = lineChars;
        lineChars = 0;
        ++row;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endLine();
        } else if ((byte & 0xC0) != 0x80) {  // the first byte of a character
            ++lineChars;
            ++t.characters;
            if (byte == ' ')
                ++t.blanks;
        }
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        endLine();
    if (!reached && row > 0)  // the caret's row lies beyond the text: its last line
        t.toCursor = lastStart + std::min(caret.column, lastLength);
    return t;
}

Outcome runAllCapitalLetters(Session& session)
{
    return OperationRunner(session, WholeDocument | Unpolled).run([](Line& l, std::size_t) { toCapitals(l); });
}

Outcome runAllSmallLetters(Session& session)
{
    return OperationRunner(session, WholeDocument | Unpolled).run([](Line& l, std::size_t) { toSmallLetters(l); });
}

Outcome runCapitalizeFirstLetter(Session& session, CapitalizeEach each)
{
    if (each == CapitalizeEach::Word)
        return OperationRunner(session, WholeDocument).run([](Line& l, std::size_t) { capitalizeWords(l); });
    OperationRunner runner(session, WholeDocument | Unpolled);
    // The line before has been done already; the characters that decide never change.
    return runner.run([&runner](Line& l, std::size_t row) {
        capitalizeSentences(l, row == 0 ? nullptr : &runner.work()[row - 1]);
    });
}

Outcome runDeleteAll(Session& session, CharacterClass which)
{
    return OperationRunner(session, WholeDocument | Unflagged).run([which](Line& l, std::size_t) {
        deleteClass(l, which);
    });
}

Outcome runTotalCharacters(Session& session, std::optional<TextPosition> caret)
{
    RunScope scope(session);
    // The count is one pass; the stop request is still honoured before each of its two halves.
    auto stopped = [&session] {
        session.host().yield();
        if (!session.stopRequest.raised())
            return false;
        session.stopProcess();
        return true;
    };
    if (stopped())
        return Outcome::Stopped;
    Surface& editor = session.editor();
    const TextPosition at = caret.value_or(TextPosition{});
    CharacterTotals t;
    if (std::optional<std::string_view> text = editor.utf8Text())
        t = countCharacters(*text, at);
    else
        t = countCharacters(editor.textForRun().lines, at);
    StatusPanels& status = session.status;
    status.setText(StatusPanels::TotalChr, "Total Chr = " + std::to_string(t.characters));
    if (stopped())
        return Outcome::Stopped;
    status.setText(StatusPanels::TotalBlk, "Total Blk = " + std::to_string(t.blanks));
    if (caret)
        status.setText(StatusPanels::TotalChrToCursor, "Total Chr to Cursor = " + std::to_string(t.toCursor));
    return Outcome::Completed;
}

Outcome runTruncateMultipleBlanks(Session& session)
{
    return OperationRunner(session, WholeDocument | Unpolled)
        .run([](Line& l, std::size_t) { truncateBlanks(l); }, {}, {.goToRow = session.rowRestraint.to() - 1});
}

Outcome runDeleteLeadingBlanks(Session& session)
{
    return OperationRunner(session).run([](Line& l, std::size_t) { deleteLeadingBlanks(l); });
}

Outcome runDeleteTrailingBlanks(Session& session)
{
    return OperationRunner(session).run([](Line& l, std::size_t) { deleteTrailingBlanks(l); });
}

}  // namespace tabulex::ops
