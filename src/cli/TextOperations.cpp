// Insert CR, Replace Data with Data List, the special routines, blank trimming, the HTML tools and
// Read Me on the command line.
#include <algorithm>
#include <iostream>

#include "cli/Operations.h"
#include "files/DataFile.h"
#include "files/ProgramFolder.h"
#include "ops/lines/InsertCr.h"
#include "ops/lines/ReplaceWithList.h"
#include "ops/text/HtmlTools.h"
#include "ops/text/ReadMe.h"
#include "ops/text/CharacterRoutines.h"

namespace tabulex::cli {

namespace {

// The caret given as --row R --column C (1-based, as the status bar shows it), 0-based.
TextPosition caretAt(long long row, long long column)
{
    // Zero and negative numbers become 0 before the cast, which would otherwise wrap them to huge
    // positions. Row 3, column 1 gives {2, 0}. Nothing is compared with the text here, so the
    // caret may lie beyond its end.
    auto zeroBased = [](long long v) { return static_cast<std::size_t>(v > 0 ? v - 1 : 0); };
    return {zeroBased(row), zeroBased(column)};
}

// The rows are joined before they are cut, so no row can be done on its own and plan() leaves the
// shape as Plan sets it.
class InsertCr : public Operation {
public:
    std::string name() const override { return "insert-cr"; }
    std::string description() const override
    {
        return "Join the whole text with one blank per line break and cut it into lines of COLUMN-1 characters";
    }
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--column", column_,
                        "The caret's column: lines of COLUMN-1 characters, one fewer when the caret's row has a "
                        "blank just left of it (default 1: refused)");
        addNumberOption(c, "--row", row_, "The caret's row (default 1)");
        c.add_flag("--break-at-nearest-space", nearest_,
                   "Break each line at the blank nearest to the width instead of exactly at it");
    }
    Outcome run(Session& s) override
    {
        // A column beyond the row's end still counts in full: the width is not clamped.
        const TextPosition caret{caretAt(row_, 1).row, static_cast<std::size_t>(column_ > 0 ? column_ - 1 : 0)};
        // --column 56 gives caret column 55, the starting width; the default 1 gives 0, the case
        // the option's help calls refused.
        return ops::runInsertCr(s, {caret, nearest_});
    }

private:
    long long column_ = 1;
    long long row_ = 1;
    bool nearest_ = false;
};

// The calls have an order: readOptionFiles() fills list_, plan() judges the entries in it, and
// run() gives them away. A plan asked for before the reading or after the run would judge the
// wrong list.
class ReplaceDataWithList : public Operation {
public:
    std::string name() const override { return "replace-data-with-list"; }
    std::string description() const override
    {
        return "Replace successive occurrences of FIND by the successive lines of a list file";
    }
    Plan plan() const override
    {
        Plan p;
        // The entries are used from the top down as the rows go by.
        p.shape = Plan::Shape::PerRow;
        // Only the list counts here: its entries are put into the text, while the text searched
        // for is only taken out.
        p.keepsWindows1252 = fitsWindows1252(list_);
        // ASCII bytes mean the same characters in UTF-8 and in Windows-1252, so with ASCII on both
        // sides the choice of reading cannot change the result. One entry with an accented letter
        // makes this false; an empty list passes, since all_of over nothing is true.
        p.sameBytesEitherReading =
            isAscii(std::string_view(find_)) &&
            std::all_of(list_.begin(), list_.end(), [](const Line& entry) { return isAscii(LineView(entry)); });
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--find", find_, "The text to replace, letter case significant (default empty: refused)");
        addBlockFileOption(c, "--list-file", listFile_, "The replacements, one per line, used from the top down");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override
    {
        // Without --list-file nothing is read and list_ stays empty.
        if (!listFile_.empty())
            list_ = readBlockFile(listFile_, keepGoing);
    }
    Outcome run(Session& s) override
    {
        // The entries are moved, not copied, so one object serves one run; a second would need the
        // list read again.
        return ops::runReplaceDataWithList(s, ops::ReplaceWithListParams{fromUtf8(find_), std::move(list_)});
    }

private:
    Lines list_;
    std::string find_;
    std::string listFile_;
};

// A routine without options over the whole text.
class Routine : public Operation {
public:
    using Run = Outcome (*)(Session&);
    // `streams`: the routine changes each row on its own and puts in no new character.
    Routine(std::string name, std::string description, Run run, bool streams = false)
        : name_(std::move(name)), description_(std::move(description)), run_(run), streams_(streams)
    {
    }
    std::string name() const override { return name_; }
    Plan plan() const override
    {
        Plan p;
        // The streamed routines see ASCII alone and put in nothing.
        if (streams_)
            p.shape = Plan::Shape::PerRow;
        // A routine that does not stream answers no to both questions, so nothing is promised
        // about its result in either encoding. Passing true for `streams` therefore claims more
        // than row-by-row work: it also vouches for both of these.
        p.keepsWindows1252 = streams_;
        p.sameBytesEitherReading = streams_;
        p.rowRestraint = false;
        return p;
    }
    std::string description() const override { return description_; }
    void addOptions(CLI::App&) override {}
    Outcome run(Session& s) override { return run_(s); }

private:
    std::string name_;
    std::string description_;
    // A plain function pointer, so a lambda given for it must capture nothing; whatever it needs
    // has to stand in its body.
    Run run_;
    bool streams_;
};

// The choice stays a word until run() turns it into the enum. Only the exact spellings "word" and
// "sentence" get past the option's check.
class CapitalizeFirstLetter : public Operation {
public:
    std::string name() const override { return "capitalize-first-letter"; }
    std::string description() const override
    {
        return "Capitalise the first letter of each word (the rest in small letters) or of each sentence";
    }
    // Whether a sentence begins a row is carried from the row before.
    Plan plan() const override { return Plan::asciiRows(Plan::Shape::PerRow, false); }
    void addOptions(CLI::App& c) override
    {
        c.add_option("--each", each_, "word (default) or sentence")
            ->check(CLI::IsMember({"word", "sentence"}))
            ->type_name("word|sentence");
    }
    Outcome run(Session& s) override
    {
        // Everything but "sentence" means Word, which is enough because the check has already
        // turned other values away. A third choice would need a change both here and in that
        // check.
        return ops::runCapitalizeFirstLetter(s, each_ == "sentence" ? ops::CapitalizeEach::Sentence
                                                                    : ops::CapitalizeEach::Word);
    }

private:
    std::string each_ = "word";
};

// Yields a few printed numbers instead of a changed text, hence the Message shape. The caret is
// optional, and its count is printed only when it was given.
class TotalCharacters : public Operation {
public:
    std::string name() const override { return "total-characters"; }
    std::string description() const override
    {
        return "Print the number of characters and of blanks, and with --row/--column those before the caret";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::Message;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        // The callback runs when the option is present, which the value alone cannot tell: --row 1
        // equals the default but still asks for the count up to the caret.
        addNumberOption(c, "--row", row_, "The caret's row for \"Total Chr to Cursor\" (default 1)")
            ->each([this](const std::string&) { caretGiven_ = true; });
        addNumberOption(c, "--column", column_, "The caret's column for \"Total Chr to Cursor\" (default 1)")
            ->each([this](const std::string&) { caretGiven_ = true; });
    }
    Outcome run(Session& s) override
    {
        // One of the two options is enough, the other keeping its default of 1: --row 4 alone
        // gives {3, 0}. With neither, the run gets no caret at all.
        const std::optional<TextPosition> caret =
            caretGiven_ ? std::optional<TextPosition>(caretAt(row_, column_)) : std::nullopt;
        const Outcome outcome = ops::runTotalCharacters(s, caret);
        // Nothing is printed for a run that was refused or stopped, as its panels may not hold
        // finished counts.
        if (outcome != Outcome::Completed)
            return outcome;
        // The figures come back through the session's status panels, not through the return value,
        // so they must be read after the run. Each goes on a line of its own.
        std::cout << s.status.text(StatusPanels::TotalChr) << '\n' << s.status.text(StatusPanels::TotalBlk) << '\n';
        if (caret)
            std::cout << s.status.text(StatusPanels::TotalChrToCursor) << '\n';
        return outcome;
    }

private:
    long long row_ = 1;
    long long column_ = 1;
    bool caretGiven_ = false;
};

// One class serves two commands. leading_ is fixed at construction and picks the name, the
// description and the routine, which must keep agreeing with one another.
class TrimBlanks : public Operation {
public:
    explicit TrimBlanks(bool leading) : leading_(leading) {}
    Plan plan() const override { return Plan::asciiRows(Plan::Shape::PerRow, true); }
    std::string name() const override { return leading_ ? "delete-leading-blanks" : "delete-trailing-blanks"; }
    std::string description() const override
    {
        return leading_ ? "Remove blanks, TABs and other control characters before the first other character of each row"
                        : "Remove blanks, TABs and other control characters after the last other character of each row";
    }
    void addOptions(CLI::App&) override {}
    Outcome run(Session& s) override
    {
        return leading_ ? ops::runDeleteLeadingBlanks(s) : ops::runDeleteTrailingBlanks(s);
    }

private:
    bool leading_;
};

// params_ is filled in three steps: the parser sets the HTML flag, readOptionFiles() the change
// list, and run() the rest just before the call. The text is wrapped anew as one paragraph, so
// plan() does not ask for row-by-row work.
class ReadMe : public Operation {
public:
    std::string name() const override { return "read-me"; }
    std::string description() const override
    {
        return "Format pasted web text as one paragraph text wrapped at 55 columns, then apply a change list";
    }
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addBlockFileOption(c, "--list-file", listFile_,
                           "The change list, one rule \"change this;to this\" per line (default: rmdat.tbx of the "
                           "program folder)");
        c.add_flag("--delete-html-tags", params_.deleteHtmlTags, "Delete all HTML tags, then every \"&#034;\"");
        // This flag and the next are stored as "keep", the opposite of what params_ holds, so that
        // leaving them out means deleting.
        c.add_flag("--no-delete-tabbed-lines", keepTabbedLines_, "Keep the lines that start with a TAB");
        c.add_flag("--no-delete-web-addresses", keepWebAddresses_,
                   "Keep the web addresses (\"http\"/\"www\" through \".html\", \".htm\", \".com\")");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override
    {
        // A change list is read on every call: without --list-file the path of the program
        // folder's own list is used. This differs from replace-data-with-list, which reads nothing
        // when no file is named.
        params_.changeList =
            readBlockFile(listFile_.empty() ? files::programFile(files::kReadMeListFileName) : listFile_, keepGoing);
    }
    Outcome run(Session& s) override
    {
        // Turned round here, once parsing is over. With neither flag given, both deletions are on.
        params_.deleteTabbedLines = !keepTabbedLines_;
        params_.deleteWebAddresses = !keepWebAddresses_;
        // Set whatever ReadMeParams starts with, as this command offers no option for it.
        params_.copyToClipboard = false;
        return ops::runReadMe(s, params_);
    }

private:
    std::string listFile_;
    bool keepTabbedLines_ = false;
    bool keepWebAddresses_ = false;
    ops::ReadMeParams params_;
};

}  // namespace

// Appends to what `out` already holds and hands it the ownership of each command. A Routine entry
// without the final true is not treated as working row by row, so that argument belongs only to
// routines that need no other row.
void addTextOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<InsertCr>());
    out.push_back(std::make_unique<ReplaceDataWithList>());
    out.push_back(std::make_unique<Routine>("all-capital-letters", "Turn a-z into A-Z", &ops::runAllCapitalLetters,
                                            true));
    out.push_back(std::make_unique<Routine>("all-small-letters", "Turn A-Z into a-z", &ops::runAllSmallLetters,
                                            true));
    out.push_back(std::make_unique<CapitalizeFirstLetter>());
    // runDeleteAll takes a character class as well, while Routine calls with the session alone;
    // the lambda supplies the class. The next two entries do the same.
    out.push_back(std::make_unique<Routine>("delete-all-letters", "Remove A-Z and a-z", [](Session& s) {
        return ops::runDeleteAll(s, ops::CharacterClass::Letters);
    }, true));
    out.push_back(std::make_unique<Routine>("delete-all-numerics", "Remove 0-9", [](Session& s) {
        return ops::runDeleteAll(s, ops::CharacterClass::Numerics);
    }, true));
    out.push_back(std::make_unique<Routine>(
        "delete-all-special-characters", "Remove the 32 ASCII punctuation characters",
        [](Session& s) { return ops::runDeleteAll(s, ops::CharacterClass::Specials); }, true));
    out.push_back(std::make_unique<TotalCharacters>());
    // Each row is shortened by itself: "a   b" becomes "a b".
    out.push_back(std::make_unique<Routine>("truncate-multiple-blanks", "Turn every run of blanks into one blank",
                                            &ops::runTruncateMultipleBlanks, true));
    // No final true here: a tag may open in one row and close in a later one, and the rows between
    // are joined.
    out.push_back(std::make_unique<Routine>(
        "delete-html-tags", "Delete every tag in angle brackets; a tag spanning lines joins them",
        &ops::runDeleteHtmlTags));
    // True gives delete-leading-blanks, false delete-trailing-blanks.
    out.push_back(std::make_unique<TrimBlanks>(true));
    out.push_back(std::make_unique<TrimBlanks>(false));
    // Lines are laid over one another and the result is appended, so this needs more than the row
    // at hand and does not stream.
    out.push_back(std::make_unique<Routine>(
        "html-realign", "Lay the lines of a table copied from a web page over one another; append the result",
        &ops::runHtmlRealign));
    out.push_back(std::make_unique<ReadMe>());
}

}  // namespace tabulex::cli
