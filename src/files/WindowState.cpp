/*
 * Converts the main window's bounds and check marks between INI text and a WindowState, and
 * derives the title and file name from the executable's name. Reading passes the file's bytes
 * through parseWindowState, which keeps values of one section only; writing formats the whole
 * state and hands the text to the file layer. Parsing, lookup and setting all find a control's
 * slot through checkedIndex, so the order of kCheckedControls ties names, array slots and written
 * keys together.
 */
#include "files/WindowState.h"

#include "core/FileIO.h"
#include "files/DataFile.h"

#include <algorithm>
#include <charconv>

namespace tabulex::files {

namespace {

constexpr std::string_view kCheckedSuffix = ".Checked";

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character other than a blank or TAB exists here, so the second search always succeeds; the
    // + 1 turns its index into a length.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::optional<int> parseInt(std::string_view s)
{
    int value = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, value);
    // The number must fill the whole text: "-8" gives -8, while "12px", "+8" and a value too large
    // for int give nullopt.
    if (s.empty() || ec != std::errc() || p != end)
        return std::nullopt;
    return value;
}

// Unlike section and key names, the value is compared exactly, so "True" counts as absent.
std::optional<bool> parseChecked(std::string_view s)
{
    if (s == "TRUE")
        return true;
    if (s == "FALSE")
        return false;
    return std::nullopt;
}

std::optional<std::size_t> checkedIndex(std::string_view control)
{
    for (std::size_t i = 0; i < kCheckedControls.size(); ++i)
        if (equalsIgnoringCase(kCheckedControls[i], control))
            return i;
    return std::nullopt;
}

}  // namespace

std::string applicationTitle(std::string_view executableFileName)
{
    // Without a dot, find returns npos and substr takes the whole name; a name such as ".exe"
    // leaves nothing and falls back below.
    std::string title(executableFileName.substr(0, executableFileName.find('.')));
    if (title.empty())
        return "Tabulex";
    std::transform(title.begin() + 1, title.end(), title.begin() + 1, lowerAscii);
    return title;
}

std::string windowStateFileName(std::string_view executableFileName)
{
    return applicationTitle(executableFileName) + ".ini";
}

int appliedWindowWidth(int storedWidth)
{
    return std::min(storedWidth, kMaximumAppliedWindowWidth);
}

std::optional<bool> WindowState::checkedOf(std::string_view control) const
{
    auto i = checkedIndex(control);
    return i ? checked[*i] : std::nullopt;
}

bool WindowState::setChecked(std::string_view control, bool value)
{
    auto i = checkedIndex(control);
    if (!i)
        return false;
    checked[*i] = value;
    return true;
}

WindowState parseWindowState(std::string_view bytes)
{
    WindowState state;
    bool inSection = false;
    for (const std::string& raw : splitRawLines(bytes)) {
        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // For "[ form1 ]" the bracket is at 8, so seven characters are cut out and trimmed to
            // "form1", which matches. A header without ']' also ends the current section.
            inSection = close != std::string_view::npos &&
                        equalsIgnoringCase(trimmed(line.substr(1, close - 1)), kWindowStateSection);
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        // A repeated key overrides the earlier one, even when its value does not parse and so
        // resets the field to nullopt.
        if (equalsIgnoringCase(key, "Top"))
            state.top = parseInt(value);
        else if (equalsIgnoringCase(key, "Left"))
            state.left = parseInt(value);
        else if (equalsIgnoringCase(key, "Width"))
            state.width = parseInt(value);
        else if (equalsIgnoringCase(key, "Height"))
            state.height = parseInt(value);
        else if (key.size() > kCheckedSuffix.size() &&
                 equalsIgnoringCase(key.substr(key.size() - kCheckedSuffix.size()), kCheckedSuffix)) {
            // The length test above keeps this subtraction from wrapping and demands a name before
            // the suffix: "ColPos11.Checked" has 16 characters, less 8 leaves "ColPos11". Names
            // not in the table are ignored.
            if (auto i = checkedIndex(key.substr(0, key.size() - kCheckedSuffix.size())))
                state.checked[*i] = parseChecked(value);
        }
    }
    return state;
}

WindowState readWindowState(const std::string& path)
{
    try {
        return parseWindowState(readFileBytes(path));
    } catch (const FileError&) {
        return {};
    }
}

std::string formatWindowState(const WindowState& state)
{
    DataLines lines{"[" + std::string(kWindowStateSection) + "]"};
    // The entries point into state, so the loop dereferences twice: once for the optional, once
    // for its number.
    const std::pair<const char*, const std::optional<int>*> bounds[] = {
        {"Top", &state.top}, {"Left", &state.left}, {"Width", &state.width}, {"Height", &state.height}};
    for (const auto& [key, value] : bounds)
        if (*value)
            lines.push_back(std::string(key) + "=" + std::to_string(**value));
    // An absent mark comes back as false when the text is parsed again, whereas an absent bound
    // stays absent.
    for (std::size_t i = 0; i < kCheckedControls.size(); ++i)
        lines.push_back(std::string(kCheckedControls[i]) + std::string(kCheckedSuffix) + "=" +
                        (state.checked[i].value_or(false) ? "TRUE" : "FALSE"));
    return joinDataLines(lines);
}

void writeWindowState(const std::string& path, const WindowState& state)
{
    writeFileBytes(path, formatWindowState(state));
}

}  // namespace tabulex::files
