/*
 * Reads a command line into words and writes words back as a line, in such a way that splitting a
 * line joined here gives the same words again. The splitter is one pass over the characters: each
 * branch handles a blank, a quoted stretch, an escape or a plain character and moves the index
 * past what it used. The quoting functions build on each other, from a single word in quotes up to
 * the joined line.
 */
#include "core/ShellWords.h"

#include <algorithm>
#include <stdexcept>

namespace tabulex {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Characters a shell reads as operators when they stand unquoted.
bool isShellOperator(char c)
{
    return c == ';' || c == '|' || c == '&' || c == '<' || c == '>' || c == '(' || c == ')';
}

// Characters a shell leaves alone anywhere in a word.
bool isPlainShellCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == ',' || c == ':' || c == '=' || c == '+' || c == '@' || c == '%';
}

}  // namespace

std::vector<std::string> splitShellWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // also true for a word made only of quotes ('' is an empty word)
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (isBlank(c)) {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied before the next word
            // is gathered.
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '#' && !inWord) {
            // Reached only between words: a#b stays one word, while a #b gives just a.
            break;
        } else if (c == '\\') {
            if (i + 1 == n)
                throw std::invalid_argument("a backslash ends the line (a step is one line)");
            word += line[i + 1];
            inWord = true;
            i += 2;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("a single quote is not closed");
            word.append(line.substr(i + 1, close - i - 1));
            inWord = true;
            // The closing quote does not end the word, so 'a b'c gives the single word a bc.
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= n)
                    throw std::invalid_argument("a double quote is not closed");
                const char d = line[i];
                if (d == '"')
                    break;
                if (d == '\\' && i + 1 < n &&
                    (line[i + 1] == '$' || line[i + 1] == '`' || line[i + 1] == '"' || line[i + 1] == '\\')) {
                    // Skips the backslash and takes the character after it, so an escaped double
                    // quote cannot close the string. Before other characters the backslash itself
                    // is kept.
                    word += line[++i];
                    continue;
                }
                word += d;
            }
            ++i;
        } else if (isShellOperator(c)) {
            throw std::invalid_argument(std::string("'") + c +
                                        "' outside quotes: a shell would read it as an operator; quote it");
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string singleQuoted(std::string_view word)
{
    std::string out = "'";
    for (char c : word) {
        // A quote cannot stand inside single quotes, so the string is closed, an escaped quote
        // added and a new string opened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

std::string shellQuoted(std::string_view word)
{
    // all_of is true for an empty range, so without the first test an empty word would vanish from
    // the line instead of becoming ''.
    if (!word.empty() && std::all_of(word.begin(), word.end(), isPlainShellCharacter))
        return std::string(word);
    return singleQuoted(word);
}

std::string shellCommandLine(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) {
        // An empty word is written as '', so out is never empty once a word has been added.
        if (!out.empty())
            out += ' ';
        out += shellQuoted(w);
    }
    return out;
}

}  // namespace tabulex
