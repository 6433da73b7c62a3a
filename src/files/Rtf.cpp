/*
 * Turns lines of text into an RTF document and reads RTF back into lines. Writing puts a fixed
 * header and then the escaped characters of each line into a buffer that is passed on to the sink.
 * Reading is one forward pass: a loop looks at the byte under a shared cursor and picks the
 * routine for braces, control words or plain text, which moves the cursor on. These routines share
 * a stack of groups, a count of fallback characters still to be dropped and a high surrogate
 * waiting for its partner, so the order in which they check and update these matters.
 */
#include "files/Rtf.h"

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <vector>

namespace tabulex::files {

namespace {

constexpr std::string_view kRtfMagic = "{\\rtf";

constexpr std::string_view kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
    "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
    "\\pard\\plain\\f0\\fs20\r\n";

constexpr char32_t kReplacement = 0xFFFD;

const char kHex[] = "0123456789abcdef";

// Writes two digits even for small values, since the reader takes up to two: 0xE9 gives \'e9 and 9
// gives \'09.
void appendHexByte(std::string& out, int byte)
{
    out += "\\'";
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

void appendUnicodeUnit(std::string& out, std::uint16_t unit)
{
    // RTF takes the unit as a signed 16-bit number.
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

void appendRtfChar(std::string& out, Char c)
{
    switch (c) {
    case U'\\':
        out += "\\\\";
        return;
    case U'{':
        out += "\\{";
        return;
    case U'}':
        out += "\\}";
        return;
    case U'\t':
        // The blank ends the control word; without it a following letter would become part of the
        // word.
        out += "\\tab ";
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        return;
    }
    if (int byte = charToWindows1252(c); byte >= 0) {
        appendHexByte(out, byte);
        return;
    }
    // A lone surrogate or a value past the end of Unicode has no valid UTF-16 form, so it is
    // replaced before the split into units.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacement;
    forEachUtf16Unit(c, [&](char16_t u) { appendUnicodeUnit(out, static_cast<std::uint16_t>(u)); });
}

// ----- Reading -----

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Bytes that are not plain text in RTF.
bool isSpecial(unsigned char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

// Gives -1 for a byte that is no hex digit, which control() uses to detect a malformed \'hh.
int hexValue(unsigned char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not text of the document.
constexpr std::string_view kSkippedDestinations[] = {
    "annotation", "atnauthor",  "atndate",    "atnid",       "atnref",     "author",
    "bkmkend",    "bkmkstart",  "buptim",     "colorschememapping",       "colortbl",
    "comment",    "company",    "creatim",    "datastore",   "docvar",     "doccomm",
    "falt",       "fldinst",    "filetbl",    "fonttbl",     "footer",     "footerf",
    "footerl",    "footerr",    "footnote",   "generator",   "header",     "headerf",
    "headerl",    "headerr",    "info",       "keywords",    "latentstyles", "listoverridetable",
    "listtable",  "mmathPr",    "nonshppict", "object",      "objdata",    "operator",
    "panose",     "pgdsctbl",   "pict",       "printim",     "private",    "revtbl",
    "revtim",     "rsidtbl",    "shpinst",    "stylesheet",  "subject",    "tc",
    "template",   "themedata",  "title",      "txe",         "userprops",  "xe",
    "xmlnstbl",   "sp",         "wgrffmtfilter",
};

struct NamedChar {
    std::string_view word;
    Char c;
};

// Control words that stand for one character.
constexpr NamedChar kCharWords[] = {
    {"tab", U'\t'},
    {"cell", U'\t'},
    {"emdash", 0x2014},
    {"endash", 0x2013},
    {"bullet", 0x2022},
    {"lquote", 0x2018},
    {"rquote", 0x2019},
    {"ldblquote", 0x201C},
    {"rdblquote", 0x201D},
    {"emspace", 0x2003},
    {"enspace", 0x2002},
    {"qmspace", 0x2005},
};

// Holds only a view, so the bytes must outlive the reader. It serves for one run, which moves the
// collected lines out.
class RtfReader {
public:
    explicit RtfReader(std::string_view bytes) : s_(bytes) {}

    // Each branch moves the cursor by at least one byte, so the loop ends on any input.
    Lines run()
    {
        while (i_ < s_.size() && !finished_) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '{') {
                ++i_;
                openGroup();
            } else if (c == '}') {
                ++i_;
                closeGroup();
            } else if (c == '\\') {
                ++i_;
                control();
            } else if (c == '\r' || c == '\n') {
                ++i_;  // line breaks of the RTF source are not text
            } else if (fallbackLeft_ > 0 || skipping()) {
                // Taken byte by byte because each one may use up one fallback character; in a
                // skipped group emit() drops it.
                ++i_;
                character(windows1252ToChar(c));
            } else {
                plainRun();
            }
        }
        // Must come before the test for an empty line, or a high surrogate that is the last thing
        // in the text would be lost.
        flushSurrogate();
        if (!line_.empty())
            lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

private:
    struct Group {
        int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
        bool skip = false;    // the group holds no text of the document
    };

    // Outside any group counts as skipped, so bytes before the first opening brace give no text.
    bool skipping() const { return groups_.empty() || groups_.back().skip; }

    void openGroup()
    {
        fallbackLeft_ = 0;
        Group g = groups_.empty() ? Group{} : groups_.back();
        groups_.push_back(g);
    }

    void closeGroup()
    {
        fallbackLeft_ = 0;
        if (groups_.empty())
            return;  // a stray closing brace before any group
        groups_.pop_back();
        if (groups_.empty())
            finished_ = true;  // the document's outermost group is closed
    }

    // A token that counts as one character of a \uN fallback is dropped while one is due.
    bool takenByFallback()
    {
        if (fallbackLeft_ <= 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    // For tokens that may be part of a fallback. controlWord() has already made that check and
    // calls emit() directly.
    void character(Char c)
    {
        if (takenByFallback())
            return;
        emit(c);
    }

    void emit(Char c)
    {
        if (skipping())
            return;
        flushSurrogate();
        line_.push_back(c);
    }

    // A run of ordinary text bytes, taken in one go.
    void plainRun()
    {
        // run() comes here only when no fallback is due and the group is not skipped, so neither
        // is tested again. The flush may add a character and so has to precede the measuring of
        // the line's length.
        flushSurrogate();
        std::size_t j = i_;
        while (j < s_.size() && !isSpecial(static_cast<unsigned char>(s_[j])))
            ++j;
        const std::size_t start = line_.size();
        line_.resize(start + (j - i_));
        for (std::size_t k = i_; k < j; ++k)
            line_[start + (k - i_)] = windows1252ToChar(static_cast<unsigned char>(s_[k]));
        i_ = j;
    }

    void endLine()
    {
        if (skipping())
            return;
        flushSurrogate();
        // The next line is likely to be about as long as this one.
        const std::size_t expected = line_.size();
        lines_.push_back(std::move(line_));
        // A moved-from line has no guaranteed content, so a fresh one is assigned.
        line_ = Line();
        line_.reserve(expected);
    }

    // A high surrogate whose low half did not follow directly becomes one replacement character; 0
    // means that none is waiting.
    void flushSurrogate()
    {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            line_.push_back(kReplacement);
        }
    }

    void unicode(long long n)
    {
        // Undoes the signed form: -10179 becomes 55357 (0xD83D). A number still negative after
        // this is replaced.
        if (n < 0)
            n += 65536;
        Char c = n < 0 || n > 0x10FFFF ? kReplacement : static_cast<Char>(n);
        // Set before the test for skipping, so that the fallback is counted off in skipped groups
        // too.
        fallbackLeft_ = groups_.empty() ? 1 : groups_.back().unicodeSkip;
        if (skipping())
            return;
        if (c >= 0xDC00 && c <= 0xDFFF) {
            if (highSurrogate_) {
                // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
                highSurrogate_ = 0;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            // Of two high surrogates in a row, the first is replaced and the second waits in its
            // place.
            flushSurrogate();
            highSurrogate_ = c;
            return;
        }
        flushSurrogate();
        line_.push_back(c);
    }

    // Called with the cursor just after the backslash; a backslash that ends the input is dropped.
    void control()
    {
        if (i_ >= s_.size())
            return;
        const unsigned char c = static_cast<unsigned char>(s_[i_]);
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++i_;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(c);
            break;
        case '\'': {
            int hi = i_ < s_.size() ? hexValue(static_cast<unsigned char>(s_[i_])) : -1;
            int lo = hi >= 0 && i_ + 1 < s_.size() ? hexValue(static_cast<unsigned char>(s_[i_ + 1])) : -1;
            // Without a first hex digit only the \' is consumed, and the next byte is read as
            // usual. With one digit alone, that digit is the byte's value.
            if (hi < 0) {
                takenByFallback();
                break;
            }
            if (lo < 0) {
                ++i_;
                character(windows1252ToChar(static_cast<unsigned char>(hi)));
            } else {
                i_ += 2;
                character(windows1252ToChar(static_cast<unsigned char>(hi * 16 + lo)));
            }
            break;
        }
        // The outermost group is exempt, since marking it would drop the whole document.
        case '*':
            // An ignorable destination: a reader that does not know it skips its group.
            if (groups_.size() > 1)
                groups_.back().skip = true;
            break;
        case '~':
            character(0x00A0);
            break;
        case '_':
            character(U'-');
            break;
        // For a backslash before CR LF, the CR ends the line here and run() passes over the LF, so
        // only one line ends.
        case '\r':
        case '\n':
            if (!takenByFallback())
                endLine();
            break;
        default:
            // \- (optional hyphen), \: and \| and anything unknown: nothing to show.
            takenByFallback();
            break;
        }
    }

    void controlWord()
    {
        const std::size_t start = i_;
        while (i_ < s_.size() && isLetter(static_cast<unsigned char>(s_[i_])))
            ++i_;
        const std::string_view word = s_.substr(start, i_ - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A minus sign belongs to the word only when a digit follows; otherwise it stays in the
        // text.
        if (i_ < s_.size() && s_[i_] == '-' && i_ + 1 < s_.size() &&
            isDigit(static_cast<unsigned char>(s_[i_ + 1]))) {
            negative = true;
            ++i_;
        }
        while (i_ < s_.size() && isDigit(static_cast<unsigned char>(s_[i_]))) {
            hasParam = true;
            // The cap at each step keeps a long row of digits from overflowing, as ten times 2^40
            // still fits in 64 bits.
            param = std::min<long long>(param * 10 + (s_[i_] - '0'), 1LL << 40);
            ++i_;
        }
        if (negative)
            param = -param;
        if (i_ < s_.size() && s_[i_] == ' ')
            ++i_;  // the space that ends a control word is not text

        // Comes before the fallback check because the bytes must be passed over even when the word
        // itself is part of a fallback. A length beyond the input is cut to what is left.
        if (word == "bin") {
            // Binary data of the given length follows; it is never text.
            const long long n = std::max<long long>(param, 0);
            i_ += static_cast<std::size_t>(std::min<long long>(n, static_cast<long long>(s_.size() - i_)));
            takenByFallback();
            return;
        }
        if (word == "u" && hasParam) {
            unicode(param);
            return;
        }
        if (takenByFallback())
            return;
        if (word == "uc") {
            if (!groups_.empty())
                groups_.back().unicodeSkip = static_cast<int>(std::clamp<long long>(param, 0, 1000));
            return;
        }
        if (word == "par" || word == "line" || word == "row") {
            endLine();
            return;
        }
        for (const NamedChar& nc : kCharWords) {
            if (word == nc.word) {
                emit(nc.c);
                return;
            }
        }
        // Skips the rest of the group from this word on, including groups nested in it. The
        // outermost group is exempt here as well.
        if (groups_.size() > 1 &&
            std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
                std::end(kSkippedDestinations))
            groups_.back().skip = true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Group> groups_;
    bool finished_ = false;
    int fallbackLeft_ = 0;
    Char highSurrogate_ = 0;
    Line line_;
    Lines lines_;
};

}  // namespace

bool looksLikeRtf(std::string_view bytes)
{
    // substr stops at the end of shorter input, which then compares unequal.
    return bytes.substr(0, kRtfMagic.size()) == kRtfMagic;
}

void writeRtf(const Lines& lines, const std::function<void(std::string_view)>& sink)
{
    ChunkedWriter writer(sink);
    std::string& chunk = writer.buffer();
    chunk += kRtfHeader;
    for (const Line& line : lines) {
        for (Char c : line)
            appendRtfChar(chunk, c);
        // Every line gets its \par, even an empty or last one, so reading the document back gives
        // the same number of lines.
        chunk += "\\par\r\n";
        writer.flushIfFull();
    }
    chunk += "}\r\n";
    // Passes on what is left since the last full buffer, including the closing brace.
    writer.flush();
}

std::string rtfFromLines(const Lines& lines)
{
    std::string out;
    writeRtf(lines, [&](std::string_view piece) { out += piece; });
    return out;
}

Lines linesFromRtf(std::string_view bytes)
{
    return RtfReader(bytes).run();
}

}  // namespace tabulex::files
