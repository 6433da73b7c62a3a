// The column operations on the command line.
#include <iostream>

#include "cli/Operations.h"
#include "ops/columns/CopyColumn.h"
#include "ops/columns/DeleteRetainInsert.h"
#include "ops/columns/InsertColumn.h"
#include "ops/columns/ReplaceInColumn.h"
#include "ops/columns/TotalColumn.h"

namespace tabulex::cli {

namespace {

// One class serves both delete-column and retain-column: the constructor's flag lands in
// params_.deleteBand, name() and description() choose their words by it, and run() passes it on.
// The two objects made in addColumnOperations differ in nothing else.
class DeleteRetainColumn : public Operation {
public:
    explicit DeleteRetainColumn(bool deleteBand) { params_.deleteBand = deleteBand; }
    std::string name() const override { return params_.deleteBand ? "delete-column" : "retain-column"; }
    std::string description() const override
    {
        return params_.deleteBand ? "Delete the columns START..END-1 of every row"
                                  : "Keep only the columns START..END-1 of every row";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        // The options of this command are numbers, so no character from the command line can enter
        // a row and the flag needs no check, unlike in InsertIntoColumn.
        p.keepsWindows1252 = true;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        // The band is half open: --start 3 --end 6 names the columns 3, 4 and 5, and the defaults
        // 1 and 1 name none. The default in the help text is written by hand, so it has to be kept
        // equal to the initial value in the params struct.
        addNumberOption(c, "--start", params_.start, "First column of the band (default 1)");
        addNumberOption(c, "--end", params_.end, "Column just after the band (default 1)");
    }
    Outcome run(Session& s) override { return ops::runDeleteRetainColumn(s, params_); }

private:
    ops::DeleteRetainColumnParams params_;
};

class InsertIntoColumn : public Operation {
public:
    std::string name() const override { return "insert-into-column"; }
    std::string description() const override { return "Insert DATA so that it starts at column AT of every row"; }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        // The answer depends on DATA, so it is worked out anew on each call. addCommands already
        // calls plan() while data_ is still empty; a plan that is to tell something about DATA has
        // to be taken after the parse.
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(data_));
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--data", data_, "The text to insert, taken exactly as given (default empty)");
        addNumberOption(c, "--at", params_.at, "Column for the first inserted character (default 1)");
    }
    Outcome run(Session& s) override
    {
        // data_ holds the argument as UTF-8, and the converted text enters params_ only here. That
        // is why plan() converts data_ itself instead of looking at params_.data.
        params_.data = fromUtf8(data_);
        return ops::runInsertIntoColumn(s, params_);
    }

private:
    std::string data_;
    ops::InsertIntoColumnParams params_;
};

class InsertColumn : public Operation {
public:
    std::string name() const override { return "insert-column"; }
    std::string description() const override
    {
        return "Insert line k of a data block into row k, starting at column AT";
    }
    Plan plan() const override
    {
        Plan p;
        // Row k takes line k of the block; the lines beyond the text are added after its last row.
        p.shape = Plan::Shape::PerRow;
        // Looks at the block itself, which readOptionFiles fills, so the flag tells about the
        // block only in a plan taken after that call.
        p.keepsWindows1252 = fitsWindows1252(params_.data);
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addBlockFileOption(c, "--block-file", blockFile_,
                           "The data block, one data line per row (default: empty; - is standard input "
                           "when INPUT is a file)");
        addNumberOption(c, "--at", params_.at, "Column where each data line starts (default 1)");
        c.add_flag("--symmetrical", params_.symmetrical,
                   "Pad every data line with blanks to the longest data line's length");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override
    {
        // Without the option no file is read and the block stays as it was constructed.
        if (!blockFile_.empty())
            params_.data = readBlockFile(blockFile_, keepGoing);
    }
    // The params are passed as an rvalue, so the block may be moved out of them. Take the plan,
    // which reads params_.data, before the run, and do not count on the block for a second run.
    Outcome run(Session& s) override { return ops::runInsertColumn(s, std::move(params_)); }

private:
    std::string blockFile_;
    ops::InsertColumnParams params_;
};

class InsertDelimiter : public Operation {
public:
    std::string name() const override { return "insert-delimiter"; }
    std::string description() const override { return "Insert a spreadsheet column divider at column AT of every row"; }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        // The spelling is checked, not the character it stands for. For {TAB} and Space this makes
        // no difference, since both the words and the characters they name are ASCII.
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(divider_));
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--divider", divider_,
                      "The divider: exactly {TAB} inserts a TAB and exactly Space a blank; any other text "
                      "is inserted as given. The panel offers {TAB}, ',', ';', ':' and Space (default {TAB})");
        addNumberOption(c, "--at", params_.at, "Column where the divider stands (default 1)");
    }
    Outcome run(Session& s) override
    {
        params_.divider = fromUtf8(divider_);
        // The divider goes on as it was typed: nothing in this class turns {TAB} or Space into the
        // character meant.
        return ops::runInsertDelimiter(s, params_, ops::DelimiterTarget::Editor);
    }

private:
    std::string divider_ = "{TAB}";
    ops::InsertDelimiterParams params_;
};

class CopyColumn : public Operation {
public:
    std::string name() const override { return "copy-column"; }
    std::string description() const override
    {
        return "Copy the columns START..END-1 of every row to column AT of the same row";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::PerRow;
        // The copy repeats characters the row already holds and the options are numbers, so no new
        // character can come in.
        p.keepsWindows1252 = true;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--start", params_.start, "First column of the band (default 1)");
        addNumberOption(c, "--end", params_.end, "Column just after the band (default 1)");
        addNumberOption(c, "--at", params_.at,
                        "Column of the row as it was read where the copy starts (default 1)");
    }
    Outcome run(Session& s) override { return ops::runCopyColumn(s, params_); }

private:
    ops::CopyColumnParams params_;
};

class ReplaceInColumn : public Operation {
public:
    std::string name() const override { return "replace-in-column"; }
    std::string description() const override
    {
        return "Replace FIND by REPLACE inside the columns START..END-1 of every row until none is left";
    }
    Plan plan() const override
    {
        Plan p;
        // A replacement at least as long as FIND may be refused for a row anywhere in the text,
        // after the rows before it were done: that run takes the whole text.
        if (ops::replacementShortens(params()))
            p.shape = Plan::Shape::PerRow;
        // Only REPLACE is checked: FIND says what to look for and is not written into a row.
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(replace_));
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--find", find_, "The text to replace, letter case counting (default empty: nothing)");
        addTextOption(c, "--replace", replace_, "The replacement, may be empty (default empty)");
        addNumberOption(c, "--start", params_.start, "First column of the band (default 1)");
        addNumberOption(c, "--end", params_.end, "Column just after the band (default 1)");
    }
    Outcome run(Session& s) override { return ops::runReplaceInColumn(s, params()); }

private:
    // Joins the numbers that the parser wrote into params_ with the two texts, converted afresh.
    // params_ itself never receives the texts, so plan() and run() both have to go through this
    // method; using params_ directly would lose FIND and REPLACE.
    ops::ReplaceInColumnParams params() const
    {
        ops::ReplaceInColumnParams p = params_;
        p.find = fromUtf8(find_);
        p.replace = fromUtf8(replace_);
        return p;
    }
    std::string find_;
    std::string replace_;
    ops::ReplaceInColumnParams params_;
};

class TotalColumn : public Operation {
public:
    std::string name() const override { return "total-column"; }
    std::string description() const override
    {
        return "Print the total of the numbers in the columns START..END-1 of the rows";
    }
    Plan plan() const override
    {
        Plan p;
        // For this shape addCommands offers no -o/--output, because the result is a printed total
        // and not a changed text.
        p.shape = Plan::Shape::Message;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--start", params_.start,
                        "First column of the band; 0 takes the first END characters (default 0)");
        addNumberOption(c, "--end", params_.end, "Column just after the band (default 0)");
    }
    Outcome run(Session& s) override
    {
        // The total comes back through this callback and goes to standard output as one line,
        // while CliHost writes its messages to stderr, so the two can be redirected separately.
        return ops::runTotalColumn(s, params_, [](const std::string& total) { std::cout << total << '\n'; });
    }

private:
    ops::TotalColumnParams params_;
};

}  // namespace

// Appends the column commands to the list. Each object is held by a unique_ptr, so its address
// stays the same when the vector grows; addCommands keeps raw pointers to the objects, and the
// parser writes option values into their fields.
void addColumnOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<DeleteRetainColumn>(true));
    out.push_back(std::make_unique<DeleteRetainColumn>(false));
    out.push_back(std::make_unique<InsertIntoColumn>());
    out.push_back(std::make_unique<InsertColumn>());
    out.push_back(std::make_unique<InsertDelimiter>());
    out.push_back(std::make_unique<CopyColumn>());
    out.push_back(std::make_unique<ReplaceInColumn>());
    out.push_back(std::make_unique<TotalColumn>());
}

}  // namespace tabulex::cli
