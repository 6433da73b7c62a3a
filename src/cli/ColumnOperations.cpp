// Delete/Retain Column and Insert Into Column on the command line.
#include "cli/Operations.h"
#include "ops/columns/DeleteRetainInsert.h"

namespace tabulex::cli {

namespace {

class DeleteRetainColumn : public Operation {
public:
    explicit DeleteRetainColumn(bool deleteBand) { params_.deleteBand = deleteBand; }
    std::string name() const override { return params_.deleteBand ? "delete-column" : "retain-column"; }
    std::string description() const override
    {
        return params_.deleteBand ? "Delete the columns START..END-1 of every row"
                                  : "Keep only the columns START..END-1 of every row";
    }
    void addOptions(CLI::App& c) override
    {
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
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--data", data_, "The text to insert, taken exactly as given (default empty)");
        addNumberOption(c, "--at", params_.at, "Column for the first inserted character (default 1)");
    }
    Outcome run(Session& s) override
    {
        params_.data = fromUtf8(data_);
        return ops::runInsertIntoColumn(s, params_);
    }

private:
    std::string data_;
    ops::InsertIntoColumnParams params_;
};

}  // namespace

void addColumnOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<DeleteRetainColumn>(true));
    out.push_back(std::make_unique<DeleteRetainColumn>(false));
    out.push_back(std::make_unique<InsertIntoColumn>());
}

}  // namespace tabulex::cli
