// The operations the command line offers. Each one adds its options to its own subcommand and
// runs over a Session whose editor holds the input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/OperationRunner.h"

namespace tabulex::cli {

class Operation {
public:
    virtual ~Operation() = default;
    virtual std::string name() const = 0;
    virtual std::string description() const = 0;
    // Whether the operation honours --from/--to.
    virtual bool usesRowRestraint() const { return true; }
    virtual void addOptions(CLI::App& command) = 0;
    virtual Outcome run(Session& session) = 0;
};

std::vector<std::unique_ptr<Operation>> allOperations();

// A number option: digits only (a usage error otherwise), empty reads as 0.
CLI::Option* addNumberOption(CLI::App& command, const std::string& flags, long long& value,
                             const std::string& help);

}  // namespace tabulex::cli
