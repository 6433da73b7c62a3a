// The special routines (letter case, capitals at words and sentences, deleting a class of
// characters, the character totals, runs of blanks) and the trimming of leading and trailing
// blanks. Classes and case mapping are ASCII-exact: é, ß, Ø and a no-break space belong to no
// class and never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/OperationRunner.h"

namespace tabulex::ops {

// The tests are written without branches: they run once for every character of the text.
constexpr bool isCapital(Char c) { return c - U'A' < 26u; }
constexpr bool isSmall(Char c) { return c - U'a' < 26u; }
constexpr bool isLetter(Char c) { return (c | 0x20u) - U'a' < 26u; }
constexpr bool isNumeric(Char c) { return c - U'0' < 10u; }
// The 32 printable ASCII punctuation characters: 21-2F, 3A-40, 5B-60 and 7B-7E.
constexpr bool isSpecial(Char c)
{
    constexpr std::uint64_t low = 0xFC00FFFE00000000ull;   // 21-2F, 3A-3F
    constexpr std::uint64_t high = 0x78000001F8000001ull;  // 40, 5B-60, 7B-7E
    const std::uint64_t word = c < 64 ? low : c < 128 ? high : 0;
    return (word >> (c & 63)) & 1;
}
// What the trimming routines take away: the blank, TAB and every other control character.
constexpr bool isTrimBlank(Char c) { return c <= 0x20; }
constexpr Char toCapital(Char c) { return isSmall(c) ? c - 0x20 : c; }
constexpr Char toSmall(Char c) { return isCapital(c) ? c + 0x20 : c; }

void toCapitals(Line& line);
void toSmallLetters(Line& line);
// The line in small letters, with its first character and every character after a TAB, blank,
// double quote, apostrophe, opening parenthesis, hyphen or full stop made capital.
void capitalizeWords(Line& line);
// Every small letter after two blanks, or after ".", "?" or "!" and a blank, made capital; so is
// the line's first character when `previous` (the line before, null for the first line) ends
// with ".", "?" or "!", directly or followed by one blank.
void capitalizeSentences(Line& line, const Line* previous);
// The same, given whether the line before ended a sentence (endsSentence).
void capitalizeSentences(Line& line, bool afterSentenceEnd);
// Whether a line ends a sentence: its last character is '.', '?' or '!', or a blank after one.
bool endsSentence(LineView line);

enum class CharacterClass { Letters, Numerics, Specials };
void deleteClass(Line& line, CharacterClass which);

// Every run of two or more blanks becomes one blank; TABs stay.
void truncateBlanks(Line& line);
void deleteLeadingBlanks(Line& line);
void deleteTrailingBlanks(Line& line);

// Total Chr (characters of all lines, line breaks not counted), Total Blk (blanks) and Total Chr
// to Cursor (the characters of the lines above the caret's row plus the caret's column). The
// caret is clamped into the text: its row to the last line, its column to the line's end.
struct CharacterTotals {
    std::size_t characters = 0;
    std::size_t blanks = 0;
    std::size_t toCursor = 0;
};
CharacterTotals countCharacters(const Lines& lines, TextPosition caret = {});
// The same over an editor's UTF-8 text with its line breaks.
CharacterTotals countCharacters(std::string_view utf8, TextPosition caret = {});

Outcome runAllCapitalLetters(Session& session);
Outcome runAllSmallLetters(Session& session);
enum class CapitalizeEach { Word, Sentence };
// A stop leaves the text as it was.
Outcome runCapitalizeFirstLetter(Session& session, CapitalizeEach each);
Outcome runDeleteAll(Session& session, CharacterClass which);
// Shows the totals in the status bar, Total Chr to Cursor only when a caret is given. The text
// does not change and the undo snapshot stays.
Outcome runTotalCharacters(Session& session, std::optional<TextPosition> caret);
// The caret goes to the start of the row that "To:" names, as the field stands.
Outcome runTruncateMultipleBlanks(Session& session);
// Both honour the row restraint.
Outcome runDeleteLeadingBlanks(Session& session);
Outcome runDeleteTrailingBlanks(Session& session);

}  // namespace tabulex::ops
