// The line operations: lines per data, line data, sort, reverse, shuffle, replicate, duplicate and
// blank lines on the command line.
#include <algorithm>

#include "cli/Operations.h"
#include "ops/lines/Duplicates.h"
#include "ops/lines/LineData.h"
#include "ops/lines/LinesPerData.h"
#include "ops/lines/Reorder.h"
#include "ops/lines/Search.h"
#include "ops/lines/Sort.h"

namespace tabulex::cli {

namespace {

using ops::Side;

// The radio group "Same" / "Before" / "After" as flags, of which at most one may be given.
void addSideFlags(CLI::App& c, Side& side, bool withSame, const std::string& what)
{
    // With --same the flags choose a line, else a place.
    std::vector<CLI::Option*> flags;
    // Where --same makes no sense it is not registered at all, so Side::Same can then come only
    // from the initial value of `side`.
    if (withSame) {
        // The callbacks write through a reference, so `side` must be a field that lives until the
        // parse is over. If no flag is given no callback runs and the field keeps its initial
        // value, which therefore has to agree with the default named in `what`.
        flags.push_back(c.add_flag_callback("--same", [&side] { side = Side::Same; },
                                            "The matching line itself" + what));
    }
    // `what` is glued on without a separator and so has to begin with a blank: "The line before a
    // matching line" and " is selected (default --same)" make one sentence.
    flags.push_back(c.add_flag_callback("--before", [&side] { side = Side::Before; },
                                        (withSame ? "The line before a matching line" : "Before") + what));
    flags.push_back(c.add_flag_callback("--after", [&side] { side = Side::After; },
                                        (withSame ? "The line after a matching line" : "After") + what));
    // Each flag is set against each of the others, so giving two of them is a parse error instead
    // of the last one winning. The test for a != b is needed because CLI11 does not let an option
    // exclude itself.
    for (CLI::Option* a : flags)
        for (CLI::Option* b : flags)
            if (a != b)
                a->excludes(b);
}

// The offset is checked before any work: a bad one is refused with its own message.
bool offsetAccepted(Session& s, const std::string& offset)
{
    // Only whether the text parses matters here; the value is dropped, and the operations are
    // handed the offset as text again.
    if (ops::parseOffset(offset))
        return true;
    // The message goes through the host, which on the command line prints it to stderr. The
    // callers turn the false that follows into Outcome::Refused.
    s.host().error(ops::invalidIntegerMessage(offset));
    return false;
}

// An empty path means that the option was not given: the list is then empty and no file is opened.
Lines listItems(const std::string& path, const KeepGoing& keepGoing)
{
    return path.empty() ? Lines() : readBlockFile(path, keepGoing);
}

// Serves delete-lines-per-data and retain-lines-per-data, told apart by params_.retain. There are
// two ways through it, run() on a session and runUtf8() on a text in UTF-8; both take the same
// params_, so a new option has to be honoured by both.
class DeleteLinesPerData : public Operation {
public:
    explicit DeleteLinesPerData(bool retain) { params_.retain = retain; }
    std::string name() const override { return params_.retain ? "retain-lines-per-data" : "delete-lines-per-data"; }
    std::string description() const override
    {
        return params_.retain ? "Keep only the lines selected by a line containing a listed item"
                              : "Delete the lines selected by a line containing a listed item";
    }
    // The test of the items needs the list that readOptionFiles loads. Over an empty list all_of
    // is true, so a plan taken earlier, as addCommands does, says true whatever the file holds;
    // only a plan taken after the reading may be relied on for this flag.
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::Filter;
        p.utf8Bytes = true;
        // Rows are kept or dropped whole and the listed items are not written out, so no new
        // character can appear.
        p.keepsWindows1252 = true;
        // Items of ASCII alone match the same rows under either reading.
        p.sameBytesEitherReading = std::all_of(params_.items.begin(), params_.items.end(),
                                               [](const Line& item) { return isAscii(LineView(item)); });
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addBlockFileOption(c, "--list-file", list_,
                           "Data items, one per line; a line matches when it contains any of them (default: none)");
        addSideFlags(c, params_.side, true, " is selected (default --same)");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override { params_.items = listItems(list_, keepGoing); }
    Outcome run(Session& s) override { return ops::runDeleteLinesPerData(s, params_); }
    // Works without a Session: the text comes in as one view and the result leaves through `sink`.
    // The items must have been loaded by readOptionFiles before, as for run().
    void runUtf8(std::string_view text, const std::function<void(std::string_view)>& sink,
                 const KeepGoing& keepGoing) override
    {
        ops::deleteLinesPerDataUtf8(text, params_, sink, keepGoing);
    }

private:
    std::string list_;
    ops::DeleteLinesPerDataParams params_;
};

class InsertLinesPerData : public Operation {
public:
    std::string name() const override { return "insert-lines-per-data"; }
    std::string description() const override { return "Insert a block of lines before or after every line containing a listed item"; }
    // The shape stays at Plan's default, because the block adds whole lines and so neither PerRow
    // nor Filter describes the result.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addBlockFileOption(c, "--block-file", block_,
                           "The lines to insert (default, and an empty file: one empty line)");
        addBlockFileOption(c, "--list-file", list_,
                           "Data items, one per line; a line matches when it contains any of them (default: none)");
        addSideFlags(c, side_, false, " each matching line (default --after)");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override
    {
        if (!block_.empty())
            params_.block = readBlockFile(block_, keepGoing);
        // No option and an empty file both end up as one empty line, so a matching line has at
        // least that to receive. The check must follow the reading, which may itself leave the
        // block empty.
        if (params_.block.empty())
            params_.block = {Line()};
        params_.items = listItems(list_, keepGoing);
    }
    Outcome run(Session& s) override
    {
        // The three-valued side shrinks to a bool. Nothing is lost, since --same is not registered
        // for this command and side_ starts as After.
        params_.before = side_ == Side::Before;
        return ops::runInsertLinesPerData(s, params_);
    }

private:
    ops::InsertLinesPerDataParams params_;
    std::string block_;
    std::string list_;
    // Must agree with the "(default --after)" in the help; the other two commands that choose a
    // place start with Before.
    Side side_ = Side::After;
};

class InsertDataPerData : public Operation {
public:
    std::string name() const override { return "insert-data-per-data"; }
    std::string description() const override { return "Insert DATA before or after the first occurrence of FIND in each row"; }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--data", data_, "The text to insert (default empty: nothing changes)");
        addTextOption(c, "--find", find_, "The data to look for; only its first occurrence in a row is used (default empty)");
        addSideFlags(c, side_, false, " the found data (default --before)");
        addSignedOption(c, "--offset", offset_, "Columns added to the insertion column, may be negative (default 0)");
    }
    Outcome run(Session& s) override
    {
        // The offset is checked before the operation is called, so a refused one leaves the
        // session's text as it was.
        if (!offsetAccepted(s, offset_))
            return Outcome::Refused;
        // The braces fill the params by position: data, find, after, offset. The first two have
        // the same type, so swapping them would still compile and would insert FIND at DATA.
        return ops::runInsertDataPerData(s, {fromUtf8(data_), fromUtf8(find_), side_ == Side::After, offset_});
    }

private:
    std::string data_;
    std::string find_;
    std::string offset_ = "0";
    Side side_ = Side::Before;
};

class ReplaceLinePerData : public Operation {
public:
    std::string name() const override { return "replace-line-per-data"; }
    std::string description() const override { return "Replace every row containing FIND by the line REPLACE"; }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        // Only REPLACE is tested, because a matching row is replaced as a whole and FIND never
        // reaches the output.
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(replace_));
        // Both texts count: FIND decides which rows match and REPLACE is written out. Outside
        // ASCII the two readings differ in bytes; é, for example, is the single byte E9 in
        // Windows-1252 and the two bytes C3 A9 in UTF-8.
        p.sameBytesEitherReading = isAscii(std::string_view(find_)) && isAscii(std::string_view(replace_));
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--find", find_, "The data to look for (default empty: nothing changes)");
        addTextOption(c, "--replace", replace_, "The new line (default empty: an empty line)");
    }
    Outcome run(Session& s) override
    {
        return ops::runReplaceLinePerData(s, {fromUtf8(find_), fromUtf8(replace_)});
    }

private:
    std::string find_;
    std::string replace_;
};

// Serves retain-line-data and delete-line-data, told apart by retain_. The side flags then say
// which part of the row is meant, the one before or the one after FIND, so the two choices
// together give four kinds of cut.
class DeleteRetainLineData : public Operation {
public:
    explicit DeleteRetainLineData(bool retain) : retain_(retain) {}
    std::string name() const override { return retain_ ? "retain-line-data" : "delete-line-data"; }
    std::string description() const override
    {
        return retain_ ? "Keep only the part of each row before or after FIND"
                       : "Cut away the part of each row before or after FIND";
    }
    void addOptions(CLI::App& c) override
    {
        addSideFlags(c, side_, false, " the found data (default --before)");
        addTextOption(c, "--find", find_, "The data to look for; rows without it stay as they are (default empty)");
        addSignedOption(c, "--offset", offset_, "Columns the cut moves by, may be negative (default 0)");
    }
    // As in InsertDataPerData, a bad offset ends the run before any row is touched.
    Outcome run(Session& s) override
    {
        if (!offsetAccepted(s, offset_))
            return Outcome::Refused;
        // Filled by position as well, but in another order than for insert-data-per-data: retain,
        // after, find, offset. The two bools side by side would swap without a compile error.
        return ops::runDeleteRetainLineData(s, {retain_, side_ == Side::After, fromUtf8(find_), offset_});
    }

private:
    bool retain_;
    std::string find_;
    std::string offset_ = "0";
    Side side_ = Side::Before;
};

class StripOutData : public Operation {
public:
    std::string name() const override { return "strip-out-data"; }
    std::string description() const override { return "Remove every stretch from START-DATA through END-DATA, across lines"; }
    // A stretch may start in one line and end in a later one, so a row cannot be judged alone.
    // That is why no PerRow shape is set and no row range is offered.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--start-data", start_, "Start of a stretch, letter case ignored (default empty: nothing removed)");
        addTextOption(c, "--end-data", end_, "End of a stretch, letter case ignored (default empty: nothing removed)");
        // By its help text this picks a method and not another result; the flag is merely passed
        // on with the two texts.
        c.add_flag("--line-by-line", lineByLine_, "The \"Line by line.\" method (removes the same stretches)");
    }
    Outcome run(Session& s) override
    {
        return ops::runStripOutData(s, {fromUtf8(start_), fromUtf8(end_), lineByLine_});
    }

private:
    std::string start_;
    std::string end_;
    bool lineByLine_ = false;
};

class AppendData : public Operation {
public:
    std::string name() const override { return "append-data"; }
    std::string description() const override { return "Append DATA after BLANKS blanks to every row, or to the rows containing FIND"; }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(data_));
        // FIND is part of the test although it is not written out, because it decides which rows
        // receive DATA. With either text outside ASCII the flag is false.
        p.sameBytesEitherReading = isAscii(std::string_view(data_)) && isAscii(std::string_view(findText_));
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--data", data_, "The text to append (default empty)");
        // The pointer is kept because the text alone cannot tell `--find ''` from no --find at
        // all.
        find_ = addTextOption(c, "--find", findText_,
                              "Change only the rows containing this data; '' changes none (default: every row)");
        addNumberOption(c, "--blanks", params_.blanks, "Blanks between the row and DATA (default 1)");
    }
    Outcome run(Session& s) override
    {
        params_.data = fromUtf8(data_);
        // Both cases leave findText_ empty but mean opposite things: without the option every row
        // is changed, with `--find ''` none is. find_ is null until addOptions has run, so run()
        // must not be called on an object that was never registered.
        params_.onlyContaining = find_->count() > 0;
        params_.find = fromUtf8(findText_);
        return ops::runAppendData(s, params_);
    }

private:
    std::string data_;
    std::string findText_;
    CLI::Option* find_ = nullptr;
    ops::AppendDataParams params_;
};

class Sort : public Operation {
public:
    std::string name() const override { return "sort"; }
    std::string description() const override { return "Sort the lines by their part from column START, letter case ignored"; }
    Plan plan() const override
    {
        Plan p;
        // The shape Order is claimed only when sorting moves the rows as they were read. In that
        // case orderRows can supply the result as row numbers; otherwise the shape stays at the
        // default. The test reads params_, so it follows the options only after the parse.
        if (ops::sortsRowsAsRead(params_))
            p.shape = Plan::Shape::Order;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--start", params_.column, "First column of the part compared; 0 counts as 1 (default 1)");
        c.add_flag("--descending", params_.descending, "The exact reverse of the ascending order");
    }
    Outcome run(Session& s) override { return ops::runSort(s, params_); }
    // Delivers the order of the rows in `order` and leaves the text itself alone. It uses the same
    // params_ as run(), so the two ways have to agree on the order they produce.
    bool orderRows(const CompactText& text, std::vector<std::uint32_t>& order, const ops::Poll& poll) override
    {
        return ops::sortRowOrder(CompactRowView(text), params_, order, poll);
    }

private:
    ops::SortParams params_;
};

class ReverseOrder : public Operation {
public:
    std::string name() const override { return "reverse-order"; }
    std::string description() const override { return "Reverse the order of the lines, or of their parts from column START"; }
    Plan plan() const override
    {
        Plan p;
        // Whole rows change places; a part from a later column is a change of text.
        if (column_ <= 1)
            p.shape = Plan::Shape::Order;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--start", column_, "First column of the part that moves; 0 and 1 move whole lines (default 1)");
    }
    Outcome run(Session& s) override { return ops::runReverseOrder(s, column_); }
    // Fills `order` with the row numbers from last to first. It pays no regard to column_, which
    // is right only for whole rows; plan() asks for Order just when column_ is at most 1.
    bool orderRows(const CompactText& text, std::vector<std::uint32_t>& order, const ops::Poll& poll) override
    {
        const std::size_t n = text.rowCount();
        // Row numbers are stored in 32 bits. Refusing 4294967295 rows or more before the resize
        // makes sure that n - 1 - k fits and that the cast below cuts nothing off.
        if (n >= UINT32_MAX)
            throw std::length_error("too many lines");
        order.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Asks at the rows 0, 4096, 8192 and so on, which keeps the cost per row small. When
            // the poll says stop, `order` already has its full size but is only partly filled, so
            // after a false it must not be used.
            if (k % 4096 == 0 && !poll(static_cast<long long>(k)))
                return false;
            // Row k of the result is row n - 1 - k of the text: four rows give 3, 2, 1, 0. Numbers
            // count from 0 here, unlike the rows and columns in the options.
            order[k] = static_cast<std::uint32_t>(n - 1 - k);
        }
        return true;
    }

private:
    // Starts at 1, the case in which whole lines move, so without --start the command takes the
    // Order shape.
    long long column_ = 1;
};

class ShuffleData : public Operation {
public:
    std::string name() const override { return "shuffle-data"; }
    // With K = 4 and six rows the blocks are the rows 1 to 3 and 4 to 6.
    std::string description() const override { return "Interleave rows 1..K-1 with rows K..N"; }
    Plan plan() const override
    {
        Plan p;
        // A lower row below 2 is refused, over the lines as usual.
        if (lowerRow_ >= 2)
            p.shape = Plan::Shape::Order;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--lower-row", lowerRow_, "First row of the lower block, at least 2 (default 1: refused)");
    }
    Outcome run(Session& s) override { return ops::runShuffleData(s, lowerRow_); }
    // Does not test lowerRow_ itself. plan() asks for Order only from 2 upwards, so a value below
    // that goes through run(), where the refusal can be reported through the session's host.
    bool orderRows(const CompactText& text, std::vector<std::uint32_t>& order, const ops::Poll& poll) override
    {
        return ops::shuffleOrder(text.rowCount(), lowerRow_, order, poll);
    }

private:
    // The initial value is one that gets refused, so the user has to name the lower row; there is
    // no default that would suit every text.
    long long lowerRow_ = 1;
};

class ReplicateData : public Operation {
public:
    std::string name() const override { return "replicate-data"; }
    std::string description() const override { return "Append an empty line and COPIES copies of the lines"; }
    // The result holds more rows than the text, so neither Order nor Filter fits and the shape
    // stays at Plan's default.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--copies", copies_, "Copies appended after the empty line (default 1)");
    }
    Outcome run(Session& s) override { return ops::runReplicateData(s, copies_); }

private:
    long long copies_ = 1;
};

class MarkDuplicateLines : public Operation {
public:
    std::string name() const override { return "mark-duplicate-lines"; }
    std::string description() const override { return "Number every group of equal lines with N--> in front of each member"; }
    // Whether a line gets a number depends on equal lines anywhere in the text. A row therefore
    // cannot be handled alone, and a row range is not offered.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        // This changes the output and not just the comparison: lines that belong to no group lose
        // their repeated blanks too.
        c.add_flag("--ignore-multiple-blanks", ignoreBlanks_,
                   "First squeeze every run of blanks to one blank in all lines (the result keeps it)");
    }
    Outcome run(Session& s) override { return ops::runMarkDuplicateLines(s, ignoreBlanks_); }

private:
    bool ignoreBlanks_ = false;
};

class RemoveMarkers : public Operation {
public:
    std::string name() const override { return "remove-markers"; }
    std::string description() const override { return "Remove the N--> marker at the start of each line"; }
    // The marker consists of digits and "-->", all ASCII, and each row can be handled without its
    // neighbours, which is what this ready-made plan with the shape PerRow is for.
    Plan plan() const override { return Plan::asciiRows(Plan::Shape::PerRow, false); }
    // The command has no options of its own; addCommands still gives it INPUT, -o and the encoding
    // option.
    void addOptions(CLI::App&) override {}
    Outcome run(Session& s) override { return ops::runRemoveMarkers(s); }
};

class RemoveBlankLines : public Operation {
public:
    std::string name() const override { return "remove-blank-lines"; }
    std::string description() const override { return "Remove every line that is empty or holds only blanks"; }
    // Filter and not PerRow as in RemoveMarkers: rows are dropped here, and those that stay are
    // not altered.
    Plan plan() const override { return Plan::asciiRows(Plan::Shape::Filter, false); }
    void addOptions(CLI::App&) override {}
    Outcome run(Session& s) override { return ops::runRemoveBlankLines(s); }
};

}  // namespace

// Appends the line commands in the order in which addCommands will register them. Mind the bool of
// the paired classes: here true means retain, whereas for DeleteRetainColumn true means delete.
// The name() of each object follows from it, so a wrong value would register the same command name
// twice.
void addLineOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<DeleteLinesPerData>(false));
    out.push_back(std::make_unique<DeleteLinesPerData>(true));
    out.push_back(std::make_unique<InsertLinesPerData>());
    out.push_back(std::make_unique<InsertDataPerData>());
    out.push_back(std::make_unique<ReplaceLinePerData>());
    out.push_back(std::make_unique<DeleteRetainLineData>(false));
    out.push_back(std::make_unique<DeleteRetainLineData>(true));
    out.push_back(std::make_unique<StripOutData>());
    out.push_back(std::make_unique<AppendData>());
    out.push_back(std::make_unique<Sort>());
    out.push_back(std::make_unique<ReverseOrder>());
    out.push_back(std::make_unique<ShuffleData>());
    out.push_back(std::make_unique<ReplicateData>());
    out.push_back(std::make_unique<MarkDuplicateLines>());
    out.push_back(std::make_unique<RemoveMarkers>());
    out.push_back(std::make_unique<RemoveBlankLines>());
}

}  // namespace tabulex::cli
