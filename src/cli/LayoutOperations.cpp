// Align Data into Columns, incrementing numbers and letters, vertical and horizontal concatenation,
// Add Row and Delete Row on the command line.
#include "cli/Operations.h"
#include "ops/columns/AlignColumns.h"
#include "ops/columns/Concatenation.h"
#include "ops/columns/IncrementingLabels.h"
#include "ops/lines/AddDeleteRow.h"

namespace tabulex::cli {

namespace {

class AlignColumns : public Operation {
public:
    std::string name() const override { return "align-columns"; }
    std::string description() const override
    {
        return "Align blank-separated fields into columns of one common width";
    }
    Plan plan() const override
    {
        Plan p;
        // With rowRestraint off, addCommands creates neither --from nor --to. The request then
        // stays unrestrained and prepareRun sets no range.
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        c.add_flag("--right-justify", params_.rightJustify,
                   "Right-align each field within the common width (default: left-align)");
    }
    Outcome run(Session& s) override { return ops::runAlignColumns(s, params_); }

private:
    ops::AlignColumnsParams params_;
};

// "--replace-length L": giving it checks "Replace (length):".
class ReplaceLength {
public:
    // Registers the option and keeps the pointer, because value() asks it later whether it was
    // given. CLI11 owns the option, so the pointer is good only as long as the App lives, and
    // length_ must stay at its address until the parse is over.
    void add(CLI::App& c)
    {
        option_ = addNumberOption(c, "--replace-length", length_,
                                  "Replace L characters from the column instead of inserting (default: insert)");
    }
    // The option's count decides, not the number: `--replace-length 0` yields 0, while leaving the
    // option out yields nullopt, which stands for inserting. Before add() has run option_ is null
    // and the result is nullopt as well.
    std::optional<long long> value() const
    {
        return option_ && option_->count() > 0 ? std::optional<long long>(length_) : std::nullopt;
    }

private:
    CLI::Option* option_ = nullptr;
    long long length_ = 0;
};

class InsertNumbers : public Operation {
public:
    std::string name() const override { return "insert-numbers"; }
    std::string description() const override
    {
        return "Put an incrementing number at a column of every N-th row";
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--first", params_.first, "The first number; 0 is allowed (default 1)");
        addNumberOption(c, "--at", params_.at, "Column of the number's first character (default 1)");
        // With --from 2, --to 9 and --every 3 this rule names the rows 2, 5 and 8.
        addNumberOption(c, "--every", params_.every,
                        "Label the rows FROM, FROM + N, ... up to TO (default 1)");
        replace_.add(c);
        // Here the field `symmetrical` carries zero-padding, not the padding with blanks it stands
        // for in the concatenations. By the rule in the help a range of 120 rows gives three
        // digits, so 7 becomes 007 and 1500 stays as it is.
        c.add_flag("--zero-pad", params_.symmetrical,
                   "Zero-pad every number to the digit count of the number of rows in the range "
                   "(TO - FROM + 1), not of the largest number; longer numbers are not cut");
    }
    Outcome run(Session& s) override
    {
        // Can be filled only now: whether the option was given is known after the parse, not when
        // addOptions registers it.
        params_.replaceLength = replace_.value();
        return ops::runInsertNumbers(s, params_);
    }

private:
    ops::InsertNumbersParams params_;
    ReplaceLength replace_;
};

class InsertLetters : public Operation {
public:
    std::string name() const override { return "insert-letters"; }
    std::string description() const override
    {
        return "Put incrementing letters (a .. z, aa .. zzz) at a column of every N-th row";
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--at", params_.at, "Column of the label's first character (default 1)");
        // The value 0 has a meaning of its own here, the first row only; the help of
        // insert-numbers promises no such case.
        addNumberOption(c, "--every", params_.every,
                        "Label the rows FROM, FROM + N, ... up to TO; 0 labels the first row only (default 1)");
        replace_.add(c);
        c.add_flag("--capitals", params_.capitals, "Capital letters A .. ZZZ (default: small letters)");
    }
    Outcome run(Session& s) override
    {
        params_.replaceLength = replace_.value();
        return ops::runInsertLetters(s, params_);
    }

private:
    ops::InsertLettersParams params_;
    ReplaceLength replace_;
};

// The options both concatenations share.
void addPaddingFlags(CLI::App& c, bool& symmetrical, bool& rightJustify)
{
    // Both flags are bound by reference, so the bools must be fields of an operation that is still
    // alive when the arguments are parsed.
    c.add_flag("--symmetrical", symmetrical, "First pad every row with blanks to the longest row's width");
    c.add_flag("--right-justify", rightJustify, "With --symmetrical, pad before the row instead of after it");
}

class VerticalConcat : public Operation {
public:
    std::string name() const override { return "vertical-concat"; }
    std::string description() const override
    {
        return "Join row 1 with row B, row 2 with row B + 1, ... and mark the end with ---concat---";
    }
    // No shape is chosen, so Plan's default stays: a result row is made of row 1 and row B, which
    // may lie far apart, and PerRow would not describe that.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        // With B = 4 and six rows the pairs are 1 and 4, 2 and 5, 3 and 6.
        addNumberOption(c, "--lower-row", params_.lowerRow,
                        "B, the first row of the lower part; any value is accepted (default 1)");
        addNumberOption(c, "--blanks", params_.blanks, "Blanks after each row's own text (default 0)");
        addPaddingFlags(c, params_.symmetrical, params_.rightJustify);
    }
    Outcome run(Session& s) override { return ops::runVerticalConcat(s, params_); }

private:
    ops::VerticalConcatParams params_;
};

class HorizontalConcat : public Operation {
public:
    std::string name() const override { return "horizontal-concat"; }
    std::string description() const override { return "Join every K consecutive rows into one row"; }
    // Several input rows make one output row, so this is not a PerRow operation; the shape is left
    // at Plan's default.
    Plan plan() const override
    {
        Plan p;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        // Eight rows with K = 3 make three rows, joined from 3, 3 and 2 input rows.
        addNumberOption(c, "--rows", params_.rows,
                        "K, the rows joined into one; at least 2; the rows left over make one more row (default 2)");
        addNumberOption(c, "--blanks", params_.blanks,
                        "Blanks after every joined row, the last of a group included (default 0)");
        addPaddingFlags(c, params_.symmetrical, params_.rightJustify);
    }
    Outcome run(Session& s) override { return ops::runHorizontalConcat(s, params_); }

private:
    ops::HorizontalConcatParams params_;
};

class AddRow : public Operation {
public:
    std::string name() const override { return "add-row"; }
    std::string description() const override { return "Insert a block of rows after every N-th row"; }
    void addOptions(CLI::App& c) override
    {
        addBlockFileOption(c, "--block-file", blockFile_,
                           "The rows to insert, one per line of the file, taken literally; a final line "
                           "break adds no row; an empty file, like no option, inserts one empty row");
        // With N = 2 and the range 1 to 6 the block goes in after the rows 2 and 4; row 6 is the
        // end of the range and gets none.
        addNumberOption(c, "--every", params_.every,
                        "Insert after the rows N, 2N, ... of the input that lie in FROM .. TO - 1: never "
                        "after row TO, so never after the last row by default (default 1)");
    }
    void readOptionFiles(const KeepGoing& keepGoing) override
    {
        if (!blockFile_.empty())
            params_.block = readBlockFile(blockFile_, keepGoing);
        // Catches two cases at once, no option given and a file without lines. It has to stand
        // after the reading, since an empty file would otherwise replace any default set earlier,
        // and run() relies on finding at least one row in the block.
        if (params_.block.empty())
            params_.block = Lines{Line()};
    }
    Outcome run(Session& s) override { return ops::runAddRow(s, params_); }

private:
    std::string blockFile_;
    ops::AddRowParams params_;
};

class DeleteRow : public Operation {
public:
    std::string name() const override { return "delete-row"; }
    std::string description() const override
    {
        return "Delete row K and every N-th row after it";
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--first-row", params_.first, "K, the first row deleted (default 1)");
        // With K = 3 and N = 2 the rows 3, 5, 7 and so on are named.
        addNumberOption(c, "--every", params_.every,
                        "Delete the rows K, K + N, K + 2N, ... of the input; at least 2 (default 2)");
        // Said in the footer because it goes against what the two options mean elsewhere: by this
        // rule --from 5 --to 6 allows two deletions, and with the default K and N these are the
        // rows 1 and 3, not 5 and 6.
        c.footer("--from and --to do not choose the rows deleted: they only cap their number at "
                 "TO - FROM + 1.");
    }
    Outcome run(Session& s) override { return ops::runDeleteRow(s, params_); }
    // Hands back Plan's defaults unchanged, so whether --from and --to are offered follows from
    // Plan's own initial value of rowRestraint.
    Plan plan() const override
    {
        Plan p;
        return p;
    }

private:
    ops::DeleteRowParams params_;
};

}  // namespace

// Appends to the list without clearing it, so the groups of operations can be added one after the
// other. addCommands registers the subcommands in the order of this list.
void addLayoutOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<AlignColumns>());
    out.push_back(std::make_unique<InsertNumbers>());
    out.push_back(std::make_unique<InsertLetters>());
    out.push_back(std::make_unique<VerticalConcat>());
    out.push_back(std::make_unique<HorizontalConcat>());
    out.push_back(std::make_unique<AddRow>());
    out.push_back(std::make_unique<DeleteRow>());
}

}  // namespace tabulex::cli
