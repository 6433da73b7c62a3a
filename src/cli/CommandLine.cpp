/*
 * Turns the operations into CLI11 subcommands, parses the arguments and carries the request over
 * to a session. addCommands must run before parseArguments, which gathers the value-taking options
 * from the subcommands already registered; the parse then fills the Request, the operations'
 * fields and `chosen`. prepareRun reads the Request, so it comes last. Options and callbacks refer
 * to these objects, which must outlive the parse.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <set>

#include "core/FileIO.h"

namespace tabulex::cli {

void addCommands(CLI::App& app, std::vector<std::unique_ptr<Operation>>& operations, Request& req,
                 Operation*& chosen)
{
    for (auto& op : operations) {
        CLI::App* cmd = app.add_subcommand(op->name(), op->description());
        op->addOptions(*cmd);
        // This plan is taken before any option is parsed, so rowRestraint and the shapes Files and
        // Message must not depend on option values.
        const Plan plan = op->plan();
        if (plan.rowRestraint) {
            auto* from = addNumberOption(*cmd, "--from", req.from,
                                         "First row (default: the first row); turns automatic reset off");
            auto* to = addNumberOption(*cmd, "--to", req.to,
                                       "Last row (default: the last row; 0 is the last row); turns automatic reset off. "
                                       "A range given with --from/--to must hold at least two rows; without them the "
                                       "whole text is taken, also a text of one row or none");
            // Records that the option was given, which the value cannot tell: `--to 0` leaves
            // req.to at its default 0.
            from->each([&req](const std::string&) { req.restrained = true; });
            to->each([&req](const std::string&) { req.restrained = true; });
        }
        if (plan.shape == Plan::Shape::Files) {
            cmd->add_option("-o,--output", req.output, "The output file");
            cmd->add_option("input", req.input, "The input file");
        } else {
            if (plan.shape != Plan::Shape::Message)
                cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
            cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
        }
        addEncodingOption(*cmd, req.reading, plan.shape == Plan::Shape::Files);
        cmd->callback([&chosen, p = op.get()] { chosen = p; });
    }
}

void parseArguments(CLI::App& app, std::vector<std::string> args)
{
    // The long names of the options that take a value; flags expect none and stay out.
    std::set<std::string> valueOptions;
    for (const CLI::App* cmd : app.get_subcommands([](const CLI::App*) { return true; }))
        for (const CLI::Option* opt : cmd->get_options())
            if (!opt->get_positional() && opt->get_expected_max() > 0)
                for (const std::string& name : opt->get_lnames())
                    valueOptions.insert("--" + name);
    args = keepEmptyValues(joinSignedOptions(std::move(args)), valueOptions);
    // CLI11 takes the arguments in reverse order.
    std::reverse(args.begin(), args.end());
    app.parse(args);
}

void prepareRun(Session& session, const Request& req)
{
    session.undoSnapshot.setEnabled(false);
    // A one-line text is common in pipelines and batches: without a range it is processed.
    session.rowRestraint.setShortTextTaken(!req.restrained);
    // With only one end given, the other field receives its default 0.
    if (req.restrained) {
        session.rowRestraint.setAutoReset(false);
        session.rowRestraint.setFrom(req.from);
        session.rowRestraint.setTo(req.to);
    }
}

}  // namespace tabulex::cli
