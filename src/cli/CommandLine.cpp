#include "cli/CommandLine.h"

#include <algorithm>
#include <set>

#include "core/FileIO.h"
#include "ops/lines/Walk.h"

namespace tabulex::cli {

void addCommands(CLI::App& app, std::vector<std::unique_ptr<Operation>>& operations, Request& req,
                 Operation*& chosen)
{
    for (auto& op : operations) {
        CLI::App* cmd = app.add_subcommand(op->name(), op->description());
        op->addOptions(*cmd);
        if (op->usesRowRestraint()) {
            auto* from = addNumberOption(*cmd, "--from", req.from,
                                         "First row (default: the first row); turns automatic reset off");
            auto* to = addNumberOption(*cmd, "--to", req.to,
                                       "Last row (default: the last row); turns automatic reset off");
            from->each([&req](const std::string&) { req.restrained = true; });
            to->each([&req](const std::string&) { req.restrained = true; });
        }
        switch (op->kind()) {
        case Operation::Kind::Text:
        case Operation::Kind::Streamed:
            cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
            cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
            break;
        case Operation::Kind::Message:
            cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
            break;
        case Operation::Kind::Files:
            cmd->add_option("-o,--output", req.output, "The output file");
            cmd->add_option("input", req.input, "The input file");
            break;
        }
        cmd->callback([&chosen, p = op.get()] { chosen = p; });
    }
}

void parseArguments(CLI::App& app, std::vector<std::string> args)
{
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

RowsByPosition splitRowsByPosition(std::string_view body, Operation::Rows kind)
{
    RowsByPosition out;
    bool mixed = false;
    forEachByteLine(body, [&](std::string_view line) {
        const std::size_t end = static_cast<std::size_t>(line.data() - body.data()) + line.size();
        const std::string_view lineEnd = body.substr(end, breakLengthAt(body, end));
        if (out.lineBreak.empty())
            out.lineBreak = lineEnd;
        else if (!lineEnd.empty() && lineEnd != out.lineBreak)
            mixed = true;
        out.tags.push_back(ops::rowTag(out.rows.size()));
        out.rows.push_back(line);
    });
    // An empty text goes the usual way, as it costs nothing to decode.
    out.usable = !body.empty() && (kind == Operation::Rows::Kept || !mixed);
    if (out.lineBreak.empty())
        out.lineBreak = lineBreakBytes(LineBreak::CrLf);
    return out;
}

void writeRowsByPosition(std::string_view body, const RowsByPosition& split, Operation::Rows kind,
                         const Lines& result, const std::function<void(std::string_view)>& sink)
{
    if (kind == Operation::Rows::Arranged) {
        const bool finalBreak = body.back() == '\r' || body.back() == '\n';
        ops::writeTaggedLines(split.rows, result, split.lineBreak, finalBreak, sink);
        return;
    }
    std::vector<char> keep(split.rows.size(), 0);
    for (const Line& row : result)
        keep.at(ops::rowOfTag(row).value()) = 1;
    ops::writeFlaggedLines(body, keep, sink);
}

}  // namespace tabulex::cli
