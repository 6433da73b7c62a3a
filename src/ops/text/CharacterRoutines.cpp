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

namespace {

// The rules below are written once for a row of characters and for the bytes of a row of ASCII
// alone (a byte is a column), so that a streamed ASCII row is never widened.

template <class Text>
void capitalizeWordsIn(Text& line)
{
    using C = typename Text::value_type;
    // Separators never change, so each character can be judged by the one before it as it
    // now stands.
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<C>(i == 0 || isWordSeparator(static_cast<Char>(line[i - 1])) ? toCapital(line[i])
                                                                                         : toSmall(line[i]));
}

// An ASCII row mapped byte by byte through a character rule: a plain loop the compiler
// vectorises.
template <Char (*rule)(Char)>
void mapAscii(std::string_view row, std::string& out)
{
    out.resize(row.size());
    const auto* from = reinterpret_cast<const unsigned char*>(row.data());
    char* to = out.data();
    for (std::size_t i = 0; i < row.size(); ++i)
        to[i] = static_cast<char>(rule(from[i]));
}

// An ASCII row without the bytes whose entry in `kept` is 0, in order, written as keepOutside
// writes.
RunExtras::AsciiTransform keepingAscii(const std::array<char, 128>& kept)
{
    return [&kept](std::string_view row, std::string& out) {
        out.resize(row.size());
        char* to = out.data();
        for (const char c : row) {
            *to = c;
            to += kept[static_cast<unsigned char>(c)];
        }
        out.resize(static_cast<std::size_t>(to - out.data()));
    };
}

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

// Whether a character is one of the class.
bool (*classTest(CharacterClass which))(Char)
{
    switch (which) {
    case CharacterClass::Letters:
        return isLetter;
    case CharacterClass::Numerics:
        return isNumeric;
    case CharacterClass::Specials:
        break;
    }
    return isSpecial;
}

template <class Text>
void truncateBlanksIn(Text& line)
{
    auto end = std::unique(line.begin(), line.end(), [](auto a, auto b) { return a == ' ' && b == ' '; });
    line.erase(end, line.end());
}

template <class Text>
void deleteLeadingBlanksIn(Text& line)
{
    auto first = std::find_if_not(line.begin(), line.end(), [](auto c) { return isTrimBlank(static_cast<Char>(c)); });
    line.erase(line.begin(), first);
}

template <class Text>
void deleteTrailingBlanksIn(Text& line)
{
    auto last = std::find_if_not(line.rbegin(), line.rend(), [](auto c) { return isTrimBlank(static_cast<Char>(c)); });
    line.erase(last.base(), line.end());
}

}  // namespace

void capitalizeWords(Line& line)
{
    capitalizeWordsIn(line);
}

bool endsSentence(LineView line)
{
    const std::size_t n = line.size();
    return n > 0 && (isSentenceEnd(line[n - 1]) || (line[n - 1] == kBlank && n >= 2 && isSentenceEnd(line[n - 2])));
}

void capitalizeSentences(Line& line, bool afterSentenceEnd)
{
    if (line.empty())
        return;
    if (afterSentenceEnd)
        line[0] = toCapital(line[0]);
    for (std::size_t i = 2; i < line.size(); ++i) {
        if (line[i - 1] == kBlank && (line[i - 2] == kBlank || isSentenceEnd(line[i - 2])))
            line[i] = toCapital(line[i]);
    }
}

void capitalizeSentences(Line& line, const Line* previous)
{
    capitalizeSentences(line, previous && endsSentence(*previous));
}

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
    truncateBlanksIn(line);
}

void deleteLeadingBlanks(Line& line)
{
    deleteLeadingBlanksIn(line);
}

void deleteTrailingBlanks(Line& line)
{
    deleteTrailingBlanksIn(line);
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
    RunExtras extras;
    extras.asciiRows = mapAscii<toCapital>;
    return OperationRunner(session, WholeDocument | Unpolled)
        .run([](Line& l, std::size_t) { toCapitals(l); }, {}, extras);
}

Outcome runAllSmallLetters(Session& session)
{
    RunExtras extras;
    extras.asciiRows = mapAscii<toSmall>;
    return OperationRunner(session, WholeDocument | Unpolled)
        .run([](Line& l, std::size_t) { toSmallLetters(l); }, {}, extras);
}

Outcome runCapitalizeFirstLetter(Session& session, CapitalizeEach each)
{
    if (each == CapitalizeEach::Word) {
        RunExtras extras;
        extras.asciiRows = changingAsciiCopy([](std::string& row) { capitalizeWordsIn(row); });
        return OperationRunner(session, WholeDocument).run([](Line& l, std::size_t) { capitalizeWords(l); }, {}, extras);
    }
    // Whether the row before ended a sentence: the characters that decide it never change, so
    // it is known from the row as it was done.
    bool afterSentenceEnd = false;
    return OperationRunner(session, WholeDocument | Unpolled).run([&afterSentenceEnd](Line& l, std::size_t) {
        capitalizeSentences(l, afterSentenceEnd);
        afterSentenceEnd = endsSentence(l);
    });
}

Outcome runDeleteAll(Session& session, CharacterClass which)
{
    // The bytes kept of each class, as tables built from the class's own test.
    static const std::array<std::array<char, 128>, 3> kept = [] {
        std::array<std::array<char, 128>, 3> tables{};
        for (CharacterClass c : {CharacterClass::Letters, CharacterClass::Numerics, CharacterClass::Specials})
            tables[static_cast<std::size_t>(c)] = asciiTable([test = classTest(c)](Char ch) { return !test(ch); });
        return tables;
    }();
    RunExtras extras;
    extras.asciiRows = keepingAscii(kept[static_cast<std::size_t>(which)]);
    return OperationRunner(session, WholeDocument | Unflagged)
        .run([which](Line& l, std::size_t) { deleteClass(l, which); }, {}, extras);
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
    RunExtras extras;
    extras.goToRow = session.rowRestraint.to() - 1;
    extras.asciiRows = changingAsciiCopy([](std::string& row) { truncateBlanksIn(row); });
    return OperationRunner(session, WholeDocument | Unpolled)
        .run([](Line& l, std::size_t) { truncateBlanks(l); }, {}, extras);
}

Outcome runDeleteLeadingBlanks(Session& session)
{
    RunExtras extras;
    extras.asciiRows = changingAsciiCopy([](std::string& row) { deleteLeadingBlanksIn(row); });
    return OperationRunner(session).run([](Line& l, std::size_t) { deleteLeadingBlanks(l); }, {}, extras);
}

Outcome runDeleteTrailingBlanks(Session& session)
{
    RunExtras extras;
    extras.asciiRows = changingAsciiCopy([](std::string& row) { deleteTrailingBlanksIn(row); });
    return OperationRunner(session).run([](Line& l, std::size_t) { deleteTrailingBlanks(l); }, {}, extras);
}

}  // namespace tabulex::ops
