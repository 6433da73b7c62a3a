#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "cli/StoredSurface.h"
#include "core/CompactText.h"
#include "core/FileIO.h"
#include "core/Session.h"
#include "core/StreamedText.h"
#include "core/Surface.h"
#include "core/Text.h"
#include "files/Rtf.h"

namespace tabulex::fuzz {

namespace {

namespace fs = std::filesystem;

std::string printable(std::string_view bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Splits at every `separator`; an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            out.push_back(text);
            return out;
        }
        out.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
}

// A run that polls more often than this has not ended: an endless walk.
class StepBudgetExhausted {};

// The command line's own host, silent (its messages are held and never shown), with a budget
// of frame polls.
class BudgetHost : public cli::CliHost {
public:
    explicit BudgetHost(std::string label, long long budget) : CliHost(std::move(label)), left_(budget)
    {
        holdMessages();
    }
    void yield() override
    {
        if (--left_ < 0)
            throw StepBudgetExhausted();
    }

private:
    long long left_;
};

// Catches what a run prints on standard output (the totals and counts).
class CaptureStdout {
public:
    CaptureStdout() : old_(std::cout.rdbuf(captured_.rdbuf())) {}
    ~CaptureStdout() { std::cout.rdbuf(old_); }
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* old_;
};

// A file of this process for the command's file option, its input and its output.
// A folder of this process's own for them, removed when the process ends.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("tabulex-fuzz-" + std::to_string(::getpid()));
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

fs::path scratch(const char* what)
{
    static const ScratchFolder folder;
    return folder.path / what;
}

void spit(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string slurp(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The command line set up as the program sets it up, over fresh operations.
struct CommandLine {
    CLI::App app{"fuzz", "tabulex-cli"};
    std::vector<std::unique_ptr<cli::Operation>> operations = cli::allOperations();
    cli::Request req;
    cli::Operation* chosen = nullptr;
    bool usageError = false;

    // With `onlyTheNamed`, only the command that the first argument names is set up (setting
    // up all fifty for every run would take most of the fuzzing time); any other name is then an
    // INPUT, which the harness does not run.
    explicit CommandLine(const std::vector<std::string>& args, bool onlyTheNamed = true)
    {
        if (onlyTheNamed) {
            std::erase_if(operations, [&](const auto& op) { return args.empty() || op->name() != args.front(); });
        }
        app.require_subcommand(0, 1);
        cli::addCommands(app, operations, req, chosen);
        parse(args);
    }

    // Parses (again: what an earlier parse found is cleared first).
    void parse(const std::vector<std::string>& args)
    {
        app.clear();
        req = {};
        chosen = nullptr;
        usageError = false;
        try {
            cli::parseArguments(app, args);
        } catch (const CLI::Error&) {
            usageError = true;  // help and version requests included: no run
        }
    }

    // Every file option names `file` (the harness never lets a run open anything else).
    bool fileOptionsAre(const std::string& file) const
    {
        for (const CLI::App* cmd : app.get_subcommands())
            for (const CLI::Option* opt : cmd->get_options())
                if (opt->get_type_name() == "FILE")
                    for (const std::string& value : opt->results())
                        if (value != file)
                            return false;
        return true;
    }
};

struct RunResult {
    Outcome outcome = Outcome::Completed;
    std::string output;   // the written text, or what a message operation printed
    std::string failure;  // an invariant that broke
    bool outOfMemory = false;
    // A Windows-1252 result that gained characters it cannot hold while holding UTF-8 ones: the
    // command line refuses it, as no encoding writes it faithfully.
    bool unfaithful = false;
};

// The options whose number multiplies the size of the result (copies, blanks, repeats): a run
// of 10^18 blanks needs more memory than any machine has, so the harness takes them only up to
// kLargestSize, and gives such a run a budget that grows with them.
constexpr long long kLargestSize = 1000;

bool isSizeOption(std::string_view flag)
{
    return flag == "--copies" || flag == "--blanks" || flag == "--quantity";
}

// The largest number given to a size option; -1 when one is larger than kLargestSize.
long long largestSize(const std::vector<std::string>& args)
{
    long long largest = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const std::size_t eq = a.find('=');
        std::string_view value;
        if (eq != std::string_view::npos && isSizeOption(a.substr(0, eq)))
            value = a.substr(eq + 1);
        else if (isSizeOption(a) && i + 1 < args.size())
            value = args[i + 1];
        else
            continue;
        value.remove_prefix(std::min(value.find_first_not_of('0'), value.size()));
        if (value.size() > 4)
            return -1;
        long long n = 0;
        for (char c : value)
            n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
        if (n > kLargestSize)
            return -1;
        largest = std::max(largest, n);
    }
    return largest;
}

// The frame polls once per row or cut: a run that polls more often than this has not ended.
long long stepBudget(std::size_t inputSize, const std::vector<std::string>& args)
{
    return (200000 + 400 * static_cast<long long>(inputSize)) * (1 + std::max(0LL, largestSize(args)));
}

void restrain(Session& session, const cli::Request& req)
{
    cli::prepareRun(session, req);
}

// Checks that lines which come out with the text of input lines keep those lines' break: for
// every text all of whose input lines had the same uncommon break, as many output lines with
// that text as there were input lines have it too (the last line aside, whose break may be
// missing; further copies are new lines).
std::string checkBreaksKept(const DecodedText& in, const Lines& out, const LineBreaks& outBreaks,
                            std::string_view fileBytes)
{
    if (!in.breaks.mixed())
        return {};
    struct Kept {
        int kind;       // -1: the text's lines differ in their breaks
        int count = 0;  // input lines with the text
    };
    std::map<Line, Kept> breakOf;
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const int kind = i + 1 < in.lines.size() ? static_cast<int>(in.breaks.at(i)) : -1;
        auto [it, inserted] = breakOf.emplace(in.lines[i], Kept{kind});
        if (!inserted && it->second.kind != kind)
            it->second.kind = -1;
        ++it->second.count;
    }
    const std::string file(fileBytes);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto it = breakOf.find(out[i]);
        // Empty lines and lines that a data file may have put in can be new lines.
        if (it == breakOf.end() || it->second.kind < 0 || it->second.count-- <= 0 || out[i].empty() ||
            static_cast<LineBreak>(it->second.kind) == in.breaks.common() ||
            (!file.empty() && file.find(toUtf8(out[i])) != std::string::npos))
            continue;
        // A walk that keeps every row where it was gives each row its own row's break instead.
        const bool breakOfItsRow = i + 1 < in.lines.size() && outBreaks.at(i) == in.breaks.at(i);
        if (static_cast<int>(outBreaks.at(i)) != it->second.kind && !breakOfItsRow)
            return "line " + std::to_string(i + 1) + " (" + printable(toUtf8(out[i])) + ") lost its line break";
    }
    return {};
}

// The number of rows bytes written in `encoding` read back as.
std::size_t rowsOf(std::string_view bytes, const TextFormat& format)
{
    if (format.encoding == Encoding::Utf16Le || format.encoding == Encoding::Utf16Be)
        return decodeText(bytes).lines.size();
    // A byte order mark written before the rows is no text of a row.
    const std::string_view mark = byteOrderMarkBytes(format);
    if (bytes.substr(0, mark.size()) == mark)
        bytes.remove_prefix(mark.size());
    std::size_t rows = 0;
    forEachByteLine(bytes, [&rows](std::string_view) { ++rows; });
    return rows;
}

// Runs a text or message operation over the decoded lines, as for a text that is not UTF-8.
RunResult runOverLines(const std::vector<std::string>& args, std::string_view bytes, std::string_view fileBytes)
{
    RunResult r;
    CommandLine cl(args);
    const DecodedText in = decodeText(bytes);
    BudgetHost host(cl.chosen->name(), stepBudget(bytes.size() + fileBytes.size(), args));
    MemorySurface editor(TextLines{in.lines, in.breaks});
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    restrain(session, cl.req);
    {
        CaptureStdout printed;
        r.outcome = cl.chosen->run(session);
        r.output = printed.text();
    }
    if (r.outcome == Outcome::Stopped) {
        r.failure = "stopped without a stop request";
    } else if (r.outcome == Outcome::Refused || cl.chosen->plan().shape == cli::Plan::Shape::Message) {
        if (editor.view() != in.lines || !(editor.breaks() == in.breaks))
            r.failure = r.outcome == Outcome::Refused ? "a refused run changed the text" : "a count changed the text";
    } else {
        const TextEncoder encoder(editor.view(), editor.breaks(), in.format);
        r.output = encoder.toString();
        r.unfaithful = encoder.effectiveFormat().encoding != in.format.encoding &&
                       holdsUtf8MultiByteSequences(editor.view());
        // Equal rows that trade places carry their own breaks with them: the lines are the same,
        // the breaks not.
        // The bytes read back as the rows the run gave (an empty last row without a break aside,
        // which no bytes show).
        const std::size_t rows = editor.view().size() - (emptyLastLineOf(editor.view(), in.format.finalBreak) ? 1 : 0);
        if (editor.view() == in.lines && editor.breaks() == in.breaks && r.output != bytes)
            r.failure = "a run that changed no line did not give the input back byte for byte";
        else if (rowsOf(r.output, encoder.effectiveFormat()) != rows)
            r.failure = "the bytes written read back as another number of rows";
        else
            r.failure = checkBreaksKept(in, editor.view(), editor.breaks(), fileBytes);
    }
    return r;
}

// Runs a text operation the way the command line runs it over the whole text: held in the
// compact store behind a surface, written in the text's format from what the walk left.
// Nothing for a message operation, which prints its result.
std::optional<RunResult> runOverStore(const std::vector<std::string>& args, std::string_view bytes,
                                      std::string_view fileBytes)
{
    CommandLine cl(args);
    if (cl.chosen->plan().shape == cli::Plan::Shape::Message)
        return std::nullopt;
    RunResult r;
    BudgetHost host(cl.chosen->name(), stepBudget(bytes.size() + fileBytes.size(), args));
    cli::StoredSurface editor(readCompactText(bytes));
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    restrain(session, cl.req);
    r.outcome = cl.chosen->run(session);
    if (r.outcome != Outcome::Completed)
        return r;
    try {
        editor.prepareOutput();
    } catch (const UnfaithfulResult&) {
        r.unfaithful = true;
        return r;
    }
    editor.write([&r](std::string_view piece) { r.output += piece; });
    return r;
}

// Runs the operation the way the command line runs a valid UTF-8 text: over its bytes, or (a
// message operation) over a UTF-8 surface. Nothing when it has no such way.
std::optional<RunResult> runOverUtf8(const std::vector<std::string>& args, std::string_view bytes,
                                     std::string_view fileBytes)
{
    CommandLine cl(args);
    cli::Operation& op = *cl.chosen;
    const cli::Plan plan = op.plan();
    // The path it takes when it does not stream or reorder the rows as read.
    if (!isValidUtf8(bytes) || cli::choosePath(plan, {.wholeTextForced = true}) != cli::Path::Utf8Bytes)
        return std::nullopt;
    const std::string_view body = bytes.starts_with(kUtf8ByteOrderMark) ? bytes.substr(3) : bytes;
    const std::string_view mark = bytes.substr(0, bytes.size() - body.size());
    RunResult r;
    if (plan.shape != cli::Plan::Shape::Message) {
        r.output = mark;
        op.runUtf8(body, [&r](std::string_view piece) { r.output += piece; }, [] { return true; });
        return r;
    }
    BudgetHost host(op.name(), stepBudget(bytes.size() + fileBytes.size(), args));
    MemorySurface spreadsheet;
    Utf8Surface editor{std::string(body)};
    Session session(editor, spreadsheet, host);
    restrain(session, cl.req);
    CaptureStdout printed;
    r.outcome = op.run(session);
    r.output = printed.text();
    return r;
}

// Runs an operation that puts the rows in another order the way the command line runs it over
// the rows as read: the order found over the compact store, the rows written from there.
// Nothing when the operation (with its options) has no such way.
std::optional<RunResult> runOverStoredRows(const std::vector<std::string>& args, std::string_view bytes)
{
    CommandLine cl(args);
    cli::Operation& op = *cl.chosen;
    if (cli::choosePath(op.plan(), {}) != cli::Path::StoredOrder)
        return std::nullopt;
    const CompactText store = readCompactText(bytes);
    std::vector<std::uint32_t> order;
    RunResult r;
    if (!op.orderRows(store, order, [](long long) { return true; })) {
        r.outcome = Outcome::Stopped;
        return r;
    }
    std::vector<char> seen(store.rowCount(), 0);
    for (std::uint32_t row : order)
        if (row >= seen.size() || seen[row]++)
            r.failure = "the order of the rows as read is not a permutation of them";
    if (order.size() != store.rowCount())
        r.failure = "the order of the rows as read is not a permutation of them";
    if (!r.failure.empty())
        return r;
    store.writeInOrder(order.data(), order.size(), [&r](std::string_view piece) { r.output += piece; });
    return r;
}

// Runs a per-row operation the way the command line streams it, its rows read, changed and
// written one at a time; the input comes in pieces of up to 7 bytes, so rows, characters and
// line breaks are cut at every place. Nothing when the operation does not stream.
std::optional<RunResult> runOverStream(const std::vector<std::string>& args, std::string_view bytes,
                                       std::string_view fileBytes)
{
    CommandLine cl(args);
    cli::Operation& op = *cl.chosen;
    const cli::Plan plan = op.plan();
    if (cli::choosePath(plan, {}) != cli::Path::Streamed)
        return std::nullopt;
    RunResult r;
    BudgetHost host(op.name(), stepBudget(bytes.size() + fileBytes.size(), args));
    MemorySurface editor;
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    restrain(session, cl.req);
    std::size_t at = 0;
    // As the command line streams it; every other input is read as a file, whose rest is checked
    // for UTF-8 where it lies.
    StreamedText::Options options;
    options.keepsWindows1252 = plan.keepsWindows1252;
    options.holdWhileRefusable = true;
    options.sameBytesEitherReading = plan.sameBytesEitherReading && plan.keepsWindows1252;
    if (bytes.size() % 2 == 0)
        options.readAt = [&bytes](char* buffer, std::size_t size, std::uint64_t offset) {
            const std::size_t from = std::min<std::size_t>(offset, bytes.size());
            const std::size_t n = std::min({size, bytes.size() - from, 1 + from % 5});
            std::copy_n(bytes.data() + from, n, buffer);
            return n;
        };
    StreamedText text(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min({size, bytes.size() - at, 1 + at % 7});
            std::copy_n(bytes.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](std::string_view piece) { r.output += piece; }, std::move(options));
    session.rowStream = &text;
    try {
        r.outcome = op.run(session);
        if (r.outcome == Outcome::Completed)
            text.finish();
    } catch (const UnfaithfulResult&) {
        r.unfaithful = true;
    }
    session.rowStream = nullptr;
    if (r.outcome != Outcome::Completed || r.unfaithful) {
        if (!r.output.empty())
            r.failure = "a streamed run that was refused wrote " + printable(r.output);
        r.output.clear();
    }
    return r;
}

// A command that reads and writes files itself, over a scratch input and output.
std::string runOverFiles(const std::vector<std::string>& args, std::string_view bytes, std::string_view fileBytes)
{
    CommandLine cl(args);
    // The output goes into a folder of its own, emptied before every run: break-up-file
    // writes a file per piece beside its output.
    const fs::path input = scratch("input"), folder = scratch("output");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path output = folder / "output";
    spit(input, bytes);
    BudgetHost host(cl.chosen->name(), stepBudget(bytes.size() + fileBytes.size(), args));
    StopRequest stop;
    Outcome outcome;
    try {
        outcome = cl.chosen->runFiles(input.string(), output.string(), host, stop);
    } catch (const FileError&) {
        return {};  // a file the run cannot create: exit 1
    } catch (const cli::RefusedRun&) {
        outcome = Outcome::Refused;  // refused with the system's message once the text was read: exit 2
    }
    if (outcome == Outcome::Stopped)
        return "stopped without a stop request";
    if (outcome == Outcome::Refused && fs::exists(output))
        return "a refused run wrote its output";
    if (outcome == Outcome::Completed && cl.chosen->plan().shape == cli::Plan::Shape::OwnStream) {
        if (!fs::exists(output))
            return "a completed run wrote no output";
        // A stream that changed nothing gives the input back byte for byte.
        const std::string written = slurp(output);
        const DecodedText in = decodeText(bytes), out = decodeText(written);
        if (in.lines == out.lines && written != bytes)
            return "a run that changed no line did not give the input back byte for byte";
    }
    return {};
}

}  // namespace

std::string checkTextRoundTrip(std::string_view bytes)
{
    const DecodedText text = decodeText(bytes);
    const std::string back = encodeText(text);
    if (back != bytes)
        return "read and written back, " + printable(bytes) + " became " + printable(back);
    // The same bytes fed in pieces (cut where the first byte says) are read the same way.
    TextDecoder pieces;
    const std::size_t step = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 7;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        pieces.feed(bytes.substr(at, step));
    const DecodedText fed = pieces.finish();
    if (fed.lines != text.lines || !(fed.breaks == text.breaks) || !(fed.format == text.format))
        return "read in pieces of " + std::to_string(step) + " bytes, the text differs from one read";
    // The compact store, fed in the same pieces, holds the same rows, breaks and format, and
    // writes the same bytes.
    CompactTextBuilder builder;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        builder.feed(bytes.substr(at, step));
    CompactText store = builder.finish();
    if (store.rowCount() != text.lines.size() || !(store.breaks() == text.breaks) || !(store.format() == text.format))
        return "the compact store reads other rows, breaks or format than the decoder";
    Line row;
    for (std::size_t r = 0; r < store.rowCount(); ++r) {
        store.decodeRow(r, row);
        if (row != text.lines[r])
            return "the compact store decodes row " + std::to_string(r + 1) + " otherwise than the decoder";
    }
    if (store.toString() != bytes)
        return "the compact store writes " + printable(store.toString()) + " for " + printable(bytes);
    if (store.decodeAll().lines != text.lines)
        return "the compact store's lines decoded at once differ from the decoder's";
    // Streamed in the same pieces with no row changed, from a pipe or from a file, rows of
    // ASCII taken as characters or as their bytes, the text is written back as it was read.
    for (const bool file : {false, true}) {
        for (const bool asBytes : {false, true}) {
            std::string streamed;
            std::size_t at = 0;
            StreamedText::Options options;
            options.keepsWindows1252 = true;
            options.holdWhileRefusable = true;
            if (file)
                options.readAt = [bytes, step](char* buffer, std::size_t size, std::uint64_t offset) {
                    const std::size_t from = std::min<std::size_t>(offset, bytes.size());
                    const std::size_t n = std::min({size, bytes.size() - from, step});
                    std::copy_n(bytes.data() + from, n, buffer);
                    return n;
                };
            StreamedText stream(
                [&](char* buffer, std::size_t size) {
                    const std::size_t n = std::min({size, bytes.size() - at, step});
                    std::copy_n(bytes.data() + at, n, buffer);
                    at += n;
                    return n;
                },
                [&](std::string_view piece) { streamed += piece; }, std::move(options));
            for (;;) {
                std::string_view ascii;
                const RowStream::Taken taken = asBytes        ? stream.nextAscii(row, ascii)
                                               : stream.next(row) ? RowStream::Taken::Chars
                                                                  : RowStream::Taken::None;
                if (taken == RowStream::Taken::None)
                    break;
                if (taken == RowStream::Taken::Ascii)
                    stream.putAscii(ascii);
                else
                    stream.put(row);
            }
            stream.finish();
            if (streamed != bytes)
                return std::string("streamed") + (file ? " from a file" : " from a pipe") + ", " + printable(bytes) +
                       " became " + printable(streamed);
        }
    }
    if (isValidUtf8(bytes) && text.format.encoding == Encoding::Utf8) {
        // A UTF-8 text's lines as the editor holds them. A byte order mark alone is read as
        // one empty line without a break, the editor's empty text as none: both are empty.
        const std::string_view body = text.format.byteOrderMark ? bytes.substr(3) : bytes;
        if (!body.empty() && linesFromUtf8(body) != text.lines)
            return "a valid UTF-8 text is split into other lines by the editor's reading";
    }
    return {};
}

std::string checkRtfReader(std::string_view bytes)
{
    const Lines lines = files::linesFromRtf(bytes);
    if (files::linesFromRtf(files::rtfFromLines(lines)) != lines)
        return "the lines read from RTF changed through a write and a second read";
    return {};
}

std::string checkOptionParsing(std::string_view bytes)
{
    std::vector<std::string> args;
    for (std::string_view a : split(bytes, "\n"))
        args.emplace_back(a);
    try {
        // Every command set up once: the parse is what is tried, and the options' values that
        // an earlier parse left in the operations do not matter to it.
        static CommandLine cl({}, false);
        cl.parse(args);
        if (!cl.usageError && cl.chosen && std::find(args.begin(), args.end(), cl.chosen->name()) == args.end())
            return "the command line chose " + cl.chosen->name() + ", which no argument names";
    } catch (const std::exception& e) {
        return std::string("parsing threw ") + e.what();
    }
    return {};
}

std::string checkCommand(std::string_view bytes)
{
    const std::vector<std::string_view> sections = split(bytes, "\n\x1e\n");
    if (sections.size() < 2)
        return {};
    const std::string_view text = sections[1];
    const std::string_view fileBytes = sections.size() > 2 ? sections[2] : std::string_view();
    const std::string file = scratch("file").string();
    std::vector<std::string> args;
    for (std::string_view a : split(sections[0], "\n"))
        args.push_back(a == "FILE" ? file : std::string(a));
    spit(file, fileBytes);
    {
        const CommandLine cl(args);
        if (cl.usageError || !cl.chosen || !cl.req.input.empty() || !cl.req.output.empty() ||
            !cl.fileOptionsAre(file) || largestSize(args) < 0)
            return {};
        if (cli::choosePath(cl.chosen->plan(), {}) == cli::Path::Files)
            return runOverFiles(args, text, fileBytes);
    }
    const std::string what = args.front() + ": ";
    try {
        const RunResult lines = runOverLines(args, text, fileBytes);
        if (!lines.failure.empty())
            return what + lines.failure;
        if (const std::optional<RunResult> stored = runOverStore(args, text, fileBytes)) {
            if (stored->outcome != lines.outcome || stored->unfaithful != lines.unfaithful)
                return what + "its run over the stored text ended otherwise than its run over lines";
            if (lines.outcome == Outcome::Completed && !lines.unfaithful && stored->output != lines.output)
                return what + "its run over the stored text gave " + printable(stored->output) +
                       ", its run over lines " + printable(lines.output);
        }
        const std::optional<RunResult> utf8 = runOverUtf8(args, text, fileBytes);
        if (utf8 && utf8->outcome != lines.outcome)
            return what + "its UTF-8 run ended otherwise than its run over lines";
        if (utf8 && lines.outcome == Outcome::Completed && utf8->output != lines.output)
            return what + "its UTF-8 run gave " + printable(utf8->output) + ", its run over lines " +
                   printable(lines.output);
        if (const std::optional<RunResult> stored = runOverStoredRows(args, text)) {
            if (!stored->failure.empty())
                return what + stored->failure;
            if (stored->outcome != lines.outcome)
                return what + "its run over the rows as read ended otherwise than its run over lines";
            if (lines.outcome == Outcome::Completed && stored->output != lines.output)
                return what + "its run over the rows as read gave " + printable(stored->output) +
                       ", its run over lines " + printable(lines.output);
        }
        if (const std::optional<RunResult> streamed = runOverStream(args, text, fileBytes)) {
            if (!streamed->failure.empty())
                return what + streamed->failure;
            if (streamed->outcome != lines.outcome || streamed->unfaithful != lines.unfaithful)
                return what + "its streamed run ended otherwise than its run over lines";
            if (lines.outcome == Outcome::Completed && !lines.unfaithful && streamed->output != lines.output)
                return what + "its streamed run gave " + printable(streamed->output) + ", its run over lines " +
                       printable(lines.output);
        }
    } catch (const StepBudgetExhausted&) {
        return what + "did not end within its step budget (an endless walk)";
    } catch (const FileError&) {
        // A file that cannot be read (read-me's default list in the program folder): exit 1.
    } catch (const std::bad_alloc&) {
        // Not enough memory is an outcome the command line reports; nothing to check.
    } catch (const std::length_error&) {
    }
    return {};
}

}  // namespace tabulex::fuzz
