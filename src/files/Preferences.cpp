/*
 * Keeps the program's settings as the text lines of a small file and works out numbers from that
 * text only when asked. Reading goes through readPreferences and parsePreferences; saving goes
 * through confirm, formatPreferences and writePreferences. Because the font size and tab spacing
 * stay text, an odd entry survives a read and a write unchanged, and the defaults and limits apply
 * only where a value is used. The hints flag and the colour index share one flag string, which is
 * read and changed by character position.
 */
#include "files/Preferences.h"

#include "core/FileIO.h"
#include "core/Text.h"
#include "files/DataFile.h"

#include <algorithm>

namespace tabulex::files {

namespace {

enum class Reading { Empty, NotNumber, Number };

// Empty and NotNumber stay apart because tabSpacingFromText answers them differently: 0 for an
// empty field, the default for letters.
struct FieldValue {
    Reading reading;
    int value;  // for Number; saturated at INT_MAX / 10 to stay clear of overflow
};

// Reads a dialog field's text: blanks around it are ignored, the rest must be digits.
FieldValue readField(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {Reading::Empty, 0};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return {Reading::NotNumber, 0};
        // The cap holds value at 1,000,000, so the next value * 10 + 9 still fits an int however
        // many digits are typed.
        value = std::min(value * 10 + (c - '0'), 1'000'000);
    }
    return {Reading::Number, value};
}

// Sets one character of the flag string (counted in characters, not bytes), lengthening the
// string with '0' when it is too short.
void setFlag(std::string& flags, std::size_t position, char32_t c)
{
    Line chars = fromUtf8(flags);
    // Setting position 1 of an empty string to '2' gives "02".
    if (chars.size() <= position)
        chars.resize(position + 1, U'0');
    chars[position] = c;
    flags = toUtf8(chars);
}

// A missing character comes back as U'\0', which equals no flag value, so hints() reads as off and
// the colour index as 0.
char32_t flagAt(const std::string& flags, std::size_t position)
{
    Line chars = fromUtf8(flags);
    return position < chars.size() ? chars[position] : U'\0';
}

}  // namespace

Rgb backgroundColor(int index)
{
    return index >= 0 && index < static_cast<int>(kBackgroundColors.size()) ? kBackgroundColors[index]
                                                                             : kBackgroundColors[0];
}

int nextBackgroundColorIndex(int index)
{
    return index >= 0 && index < 3 ? index + 1 : 0;
}

int fontSizeFromText(std::string_view text)
{
    FieldValue f = readField(text);
    if (f.reading != Reading::Number || f.value == 0)
        return kDefaultFontSize;
    return std::min(f.value, kPreferenceFieldMaximum);
}

int tabSpacingFromText(std::string_view text)
{
    FieldValue f = readField(text);
    if (f.reading == Reading::Empty)
        return 0;
    if (f.reading == Reading::NotNumber)
        return kDefaultTabSpacing;
    // A typed 0 stays 0 here, while fontSizeFromText turns it into the default.
    return std::min(f.value, kPreferenceFieldMaximum);
}

int tabStopWidthPixels(int spacing)
{
    return spacing > 0 ? 8 * spacing : 0;
}

std::vector<int> tabStopPositions(int spacing)
{
    // The 1s stand when spacing is not positive. Spacing 5 overwrites them with 40, 80 and so on
    // up to 64 * 40 = 2560.
    std::vector<int> stops(kTabStopCount, 1);
    if (spacing > 0)
        for (int k = 1; k <= kTabStopCount; ++k)
            stops[k - 1] = k * tabStopWidthPixels(spacing);
    return stops;
}

bool Preferences::hints() const
{
    return flagAt(flags, 0) == U'1';
}

int Preferences::backgroundColorIndex() const
{
    char32_t c = flagAt(flags, 1);
    return c >= U'0' && c <= U'3' ? static_cast<int>(c - U'0') : 0;
}

void Preferences::setHints(bool on)
{
    setFlag(flags, 0, on ? U'1' : U'0');
}

void Preferences::setBackgroundColorIndex(int index)
{
    // The first character of the index's decimal form.
    setFlag(flags, 1, static_cast<char32_t>(std::to_string(index)[0]));
}

void Preferences::confirm(bool showHints, int colorIndex, std::string fontSizeText,
                          std::string tabSpacingText)
{
    setHints(showHints);
    setBackgroundColorIndex(colorIndex);
    fontSize = std::move(fontSizeText);
    tabSpacing = std::move(tabSpacingText);
}

std::size_t Preferences::undoBudgetMegabytes() const
{
    // At most nine digits reach std::stoull, so it can neither overflow nor throw; "1000000000"
    // has ten and gives the default.
    if (undoBudget.empty() || undoBudget.size() > 9 || undoBudget.find_first_not_of("0123456789") != std::string::npos)
        return kDefaultUndoBudgetMb;
    return static_cast<std::size_t>(std::stoull(undoBudget));
}

std::optional<Preferences> parsePreferences(std::string_view bytes)
{
    DataLines lines = decodeTextLines(bytes);
    if (lines.size() < 3)
        return std::nullopt;
    Preferences prefs{std::move(lines[0]), std::move(lines[1]), std::move(lines[2])};
    // A rejected fourth line leaves the member's default in place. Length is not checked here, so
    // a number of ten or more digits is kept as text and undoBudgetMegabytes() falls back to the
    // default.
    if (lines.size() > 3 && !lines[3].empty() && lines[3].find_first_not_of("0123456789") == std::string::npos)
        prefs.undoBudget = std::move(lines[3]);
    return prefs;
}

std::optional<Preferences> readPreferences(const std::string& path)
{
    try {
        return parsePreferences(readFileBytes(path));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string formatPreferences(const Preferences& prefs)
{
    // The comparison is by text, so the default number written with a leading zero still gets its
    // own line.
    if (prefs.undoBudget == Preferences{}.undoBudget)
        return joinDataLines({prefs.flags, prefs.fontSize, prefs.tabSpacing});
    return joinDataLines({prefs.flags, prefs.fontSize, prefs.tabSpacing, prefs.undoBudget});
}

void writePreferences(const std::string& path, const Preferences& prefs)
{
    writeFileBytes(path, formatPreferences(prefs));
}

}  // namespace tabulex::files
