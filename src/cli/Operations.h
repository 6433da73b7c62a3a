// The operations the command line offers. Each one adds its options to its own subcommand and
// runs over a Session whose editor holds the input.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/CompactText.h"
#include "core/FileIO.h"
#include "core/OperationRunner.h"
#include "cli/Plan.h"

namespace tabulex::cli {

class Operation {
public:
    virtual ~Operation() = default;
    virtual std::string name() const = 0;
    virtual std::string description() const = 0;
    // What the operation needs to run (see Plan): what choosePath reads. Called after the options
    // are parsed, and before, for what the options do not change (the shape's kind of input and
    // output, --from/--to).
    virtual Plan plan() const { return {}; }
    virtual void addOptions(CLI::App& command) = 0;
    // Runs over a Session whose editor holds the input (or whose row stream passes it). May
    // throw FileError (a block or list file that cannot be read: exit 1).
    virtual Outcome run(Session& session) = 0;
    // Reads the files the options name (--block-file, --list-file): called before the input is
    // read, so that an unreadable one fails the run before any byte is written. May throw
    // FileError ("Cannot open file NAME") and Interrupted.
    virtual void readOptionFiles(const KeepGoing& /*keepGoing*/) {}
    // A whole walk whose plan has utf8Bytes: runs straight over the bytes of a valid UTF-8 text
    // (no byte order mark), with the same result as over its lines, handing the result to `sink`
    // in pieces. May throw Interrupted.
    virtual void runUtf8(std::string_view /*text*/, const std::function<void(std::string_view)>& /*sink*/,
                         const KeepGoing& /*keepGoing*/)
    {
    }
    // An operation whose plan is an Order: the order in which it puts the rows of `text`
    // (order[k]: the row that goes to row k); false when `poll` said stop. The rows are then
    // written from the store in that order, each with the break a reordering walk keeps.
    virtual bool orderRows(const CompactText& /*text*/, std::vector<std::uint32_t>& /*order*/,
                           const std::function<bool(long long)>& /*poll*/)
    {
        return false;
    }
    // Operations that read and write their files themselves (Files, OwnStream): INPUT and -o as
    // given ("" when missing). Refusals go through the host; throws FileError on a read or write failure and Interrupted when the stop is raised.
    virtual Outcome runFiles(const std::string& /*input*/, const std::string& /*output*/, Host& /*host*/,
                             const StopRequest& /*stop*/)
    {
        return Outcome::Refused;
    }
    // How an operation that reads INPUT itself (runFiles) reads its text (--encoding).
    void setReading(Reading reading) { reading_ = reading; }
    Reading reading() const { return reading_; }

private:
    Reading reading_ = Reading::Auto;
};

std::vector<std::unique_ptr<Operation>> allOperations();

// A run refused with the system's own message (exit 2): nothing is written.
class RefusedRun : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// INPUT as messages name it: "(standard input)" when missing or "-".
std::string inputName(const std::string& input);

// --encoding auto|utf-8|windows-1252: how INPUT is read. `bytesOnly`: the command copies bytes
// without decoding them, so the option changes nothing.
CLI::Option* addEncodingOption(CLI::App& command, Reading& reading, bool bytesOnly = false);
// The message of a text read as UTF-8 that holds a sequence that is not (exit 1).
std::string notUtf8Message(const std::string& input, const NotUtf8Text& error);

// The notice of a Windows-1252 text written as UTF-8, as it gained characters that
// Windows-1252 cannot hold.
inline constexpr const char* kUtf8Notice =
    "tabulex-cli: the result holds characters that Windows-1252 cannot represent; it is written as UTF-8";
// The refusal of such a text when it also holds UTF-8 characters: written as UTF-8, each of
// them would become several characters.
std::string windows1252RefusalMessage(const std::string& input);

// A number option: digits only (a usage error otherwise), empty reads as 0.
CLI::Option* addNumberOption(CLI::App& command, const std::string& flags, long long& value,
                             const std::string& help);
// A signed whole-number option (--offset): its text is kept as given, an optional '-' first.
// The operation checks it before any work (ops::parseOffset), so a bad value gets the refusal
// "'TEXT' is not a valid integer value" rather than a usage error. The argument after the flag is
// always its value, even when it looks like an option ("--offset --3").
CLI::Option* addSignedOption(CLI::App& command, const std::string& flags, std::string& text,
                             const std::string& help);
// Joins each signed option with the argument after it ("--offset", "-3" -> "--offset=-3").
std::vector<std::string> joinSignedOptions(std::vector<std::string> args);
// Gives "--name=" with nothing after '=' as "--name" and an empty argument, for the options
// that take a value: CLI11 would take the next argument as the value instead.
std::vector<std::string> keepEmptyValues(std::vector<std::string> args, const std::set<std::string>& valueOptions);

// A single-line text option, taken exactly as given; a CR or LF in it is a usage error.
CLI::Option* addTextOption(CLI::App& command, const std::string& flags, std::string& value,
                           const std::string& help);
// A multi-line field read from a file (--block-file, --list-file): the file's name.
CLI::Option* addBlockFileOption(CLI::App& command, const std::string& flags, std::string& path,
                                const std::string& help);
// The lines of such a file, decoded like the input (UTF-8 with or without a byte order mark,
// UTF-16 with one, else Windows-1252; CR LF, CR or LF; a final line break adds no line).
// "-" is standard input. Throws FileError "Cannot open file NAME", and Interrupted when
// `keepGoing` says to stop (also while opening a FIFO waits for its writer).
Lines readBlockFile(const std::string& path, const KeepGoing& keepGoing);

}  // namespace tabulex::cli
