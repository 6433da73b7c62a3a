// Find / Replace, Replace Special and the two byte tools on the command line.
//
// find-replace streams its rows as the other per-row commands do. replace-special reads its
// input itself and walks the rows of the file's own bytes when they are UTF-8 (any other text is
// decoded whole), with the window's rule on each row, so the text never has to be held as
// characters; the result is the same as the window's over the decoded lines.
#include <cerrno>
#include <iostream>
#include <unistd.h>

#include "cli/Operations.h"
#include "core/FileIO.h"
#include "ops/text/ByteTools.h"
#include "ops/text/FindReplace.h"
#include "ops/text/TokenReplace.h"
#include "ops/text/ByteTokens.h"

namespace tabulex::cli {

namespace {

// A token name option: one of the 264 names, spelled exactly; anything else is a usage error.
CLI::Option* addTokenOption(CLI::App& command, const std::string& flags, std::string& value, const std::string& help)
{
    auto* opt = command.add_option(flags, value, help + ": " + ops::tokenNamesHelp());
    opt->type_name("NAME");
    opt->check(CLI::Validator(
        [](std::string& text) -> std::string {
            // Only tests that the name is known. The option keeps the name as typed, and the
            // commands look it up again with tokenPosition or tokenByte when they need its value.
            if (!ops::tokenPosition(text))
                return "'" + text + "' is not a token name (" + ops::tokenNamesHelp() + ")";
            return {};
        },
        "TOKEN"));
    return opt;
}

// Replace Special over INPUT (standard input when missing or "-"), the result to standard
// output, or to FILE through a temporary file and a rename. Standard output gets the result only
// once it is complete, so a stopped run writes nothing there either.
void replaceSpecialInFile(const std::string& input, const std::string& output, Host& host, const StopRequest& stop,
                          ops::ReplaceSpecialRows& rule, Reading reading)
{
    constexpr std::size_t kPiece = 1 << 20;
    const KeepGoing keepGoing = [&stop] { return !stop.raised(); };
    std::string bytes = readFileBytes(input.empty() ? "-" : input, keepGoing);
    if (reading == Reading::Utf8)
        if (const std::size_t row = firstRowNotUtf8(bytes))
            throw NotUtf8Text(row, NotUtf8Text::Basis::Declared);
    // The walk over `rows`, its result as the builder gives it (every row followed by its break);
    // with `sink`, all but the last piece go to it as they are built.
    const auto walkRows = [&](const RowView& rows, const std::function<void(std::string_view)>* sink) {
        ops::RowReplaceWalk walk;
        walk.row = [&](const RowView& view, std::size_t row, RowBuilder& result) {
            // Never right after a lone CR: the builder must know it to keep an empty row after it.
            if (sink && result.bytes().size() >= kPiece && result.bytes().back() != '\r')
                (*sink)(result.take());
            return rule.put(view, row, result);
        };
        walk.finished = [&rule] { return rule.finished(); };
        walk.keepGoing = keepGoing;
        walk.progress = {[&](long long n) { host.showProgress(n); }, [&](long long n) { host.setProgress(n); },
                         [&] { host.hideProgress(); }};
        RowBuilder result(rows.commonBreak());
        result.reserve(sink ? 2 * kPiece : rows.byteSize() + rows.byteSize() / 16 + 64);
        if (!ops::replaceRowsInto(rows, result, walk).completed)
            throw Interrupted();
        return result.take();
    };
    Writer produce;
    DecodedText text;
    bool toUtf8 = false;
    const bool utf16 = reading == Reading::Auto && utf16ByteOrder(bytes) != 0 && bytes.size() % 2 == 0;
    struct : TextReader::Rows {
        void row(std::string_view, std::size_t, TextReader::RowKind) override {}
    } ignored;
    TextReader reader(reading);
    const LineBreak common = utf16 ? LineBreak::CrLf : reader.finishHeld(bytes, ignored).common();
    if (!utf16 && !reader.windows1252()) {
        // UTF-8: the rows are the file's bytes, walked as the result is written; the byte order
        // mark is kept apart.
        const std::size_t mark = reader.byteOrderMark() ? kUtf8ByteOrderMark.size() : 0;
        produce = [&, mark](const std::function<void(std::string_view)>& sink) {
            const Utf8RowView rows(std::string_view(bytes).substr(mark), common);
            sink(std::string_view(bytes).substr(0, mark));
            std::string rest = walkRows(rows, &sink);
            // The builder ends every row with a break: the last one goes where the text had none.
            if (!rows.finalBreak() && !rest.empty())
                rest.resize(rest.size() - (rest.ends_with("\r\n") ? 2 : 1));
            sink(rest);
        };
    } else {
        // Windows-1252 or UTF-16: the text is decoded, and the result written in its format (as
        // UTF-8, with a notice, where Windows-1252 cannot hold what was put in).
        const bool holdsUtf8 = !utf16 && holdsUtf8MultiByteSequences(bytes);
        text = decodeText(bytes, reading);
        std::string().swap(bytes);
        TextLines result = textLinesFromUtf8(
            walkRows(LinesRowView(text.lines, text.breaks, text.format.finalBreak), nullptr), text.breaks.common());
        text.lines = std::move(result.lines);
        text.breaks = std::move(result.breaks);
        toUtf8 = TextEncoder(text.lines, text.breaks, text.format).effectiveFormat().encoding != text.format.encoding;
        // A text that also holds UTF-8 characters cannot be written faithfully in any encoding.
        if (toUtf8 && holdsUtf8)
            throw RefusedRun(windows1252RefusalMessage(input));
        produce = [&](const std::function<void(std::string_view)>& sink) {
            TextEncoder(text.lines, text.breaks, text.format).write(sink);
        };
    }
    if (output.empty() || output == "-") {
        std::string whole;
        whole.reserve(bytes.size() + bytes.size() / 16 + 64);
        produce([&whole](std::string_view piece) { whole += piece; });
        std::string().swap(bytes);
        writeStdout([&whole](const auto& sink) { sink(whole); }, keepGoing);
    } else {
        writeFileAtomically(output, produce, keepGoing);
    }
    if (toUtf8)
        std::cerr << kUtf8Notice << '\n';
}

class FindReplaceCommand : public Operation {
public:
    std::string name() const override { return "find-replace"; }
    std::string description() const override { return "Replace every occurrence of FIND by REPLACE, left to right"; }
    Plan plan() const override
    {
        Plan p;
        // An occurrence never spans a line break: each row is done on its own.
        p.shape = Plan::Shape::PerRow;
        p.keepsWindows1252 = fitsWindows1252(fromUtf8(replace_));
        // ASCII items: no character beyond ASCII matches or folds to one of them.
        p.sameBytesEitherReading = isAscii(std::string_view(find_)) && isAscii(std::string_view(replace_));
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--find", find_, "The text searched for, exactly as given (default empty: finds nothing)");
        addTextOption(c, "--replace", replace_, "The text put in its place, exactly as given; may be empty")->required();
        c.add_flag("--match-case", matchCase_, "Letters must match in case (default: case is ignored)");
    }
    Outcome run(Session& session) override { return ops::runFindReplace(session, params()); }

private:
    // The values are matched by position. The first two have the same type, so swapping them would
    // compile and search for the replacement.
    ops::FindReplaceParams params() const { return {fromUtf8(find_), fromUtf8(replace_), matchCase_}; }
    std::string find_;
    std::string replace_;
    bool matchCase_ = false;
};

class ReplaceSpecialCommand : public Operation {
public:
    std::string name() const override { return "replace-special"; }
    std::string description() const override
    {
        return "Replace TEXT by a special character (or, with --reverse, the character by TEXT)";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::OwnStream;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTextOption(c, "--text", text_,
                      "The typed text: searched for, or with --reverse put in place of the character "
                      "(default empty: never found)");
        addTokenOption(c, "--token", token_, "The special character, a token name");
        auto* quantity = c.add_option_function<std::string>(
            "--quantity", [this](const std::string& v) { quantity_ = parseFieldNumber(v); },
            "Copies of the character in the replacement, 1 to 10000 (default 1); ignored with --reverse");
        quantity->type_name("N");
        quantity->check(CLI::Validator(
            [](std::string& v) -> std::string {
                for (char ch : v)
                    if (ch < '0' || ch > '9')
                        return "must be a whole number of digits only, got '" + v + "'";
                const long long n = parseFieldNumber(v);
                if (n < 1 || n > 10000)
                    return "must be from 1 to 10000, got '" + v + "'";
                return {};
            },
            "1..10000"));
        c.add_flag("--reverse", reverse_, "Search the character (once) and put TEXT in its place");
        c.add_flag("--once", once_, "Replace only the first occurrence of the text");
    }
    Outcome run(Session& session) override
    {
        return once_ ? ops::replaceSpecialOnce(session, session.editor(), params())
                     : ops::replaceSpecialAll(session, session.editor(), params());
    }
    Outcome runFiles(const std::string& input, const std::string& output, Host& host, const StopRequest& stop) override
    {
        const ops::ReplaceSpecialParams p = params();
        if (!p.token) {
            host.warn(ops::kNoReplaceCharacter);
            return Outcome::Refused;
        }
        ops::ReplaceSpecialRows rule(p, once_);
        replaceSpecialInFile(input, output, host, stop, rule, reading());
        if (once_ && !rule.found())
            host.warn(ops::kNoFurtherSpecialOccurrences);
        return Outcome::Completed;
    }

private:
    ops::ReplaceSpecialParams params() const
    {
        ops::ReplaceSpecialParams p;
        p.text = fromUtf8(text_);
        // A missing --token leaves p.token unset, which is what runFiles tests for.
        if (!token_.empty())
            p.token = ops::tokenPosition(token_);
        p.quantity = quantity_;
        p.reverse = reverse_;
        return p;
    }
    std::string text_;
    std::string token_;
    long long quantity_ = 1;
    bool reverse_ = false;
    bool once_ = false;
};

// "-" names no file for the byte tools: they read and write files only.
std::string fileName(const std::string& name)
{
    // Turns "-" into the empty name that stands for a missing file, so the checks of both byte
    // tools see the two cases alike.
    return name == "-" ? std::string() : name;
}

// Streams INPUT to the output file through a temporary file and a rename, so a stopped or
// failed run leaves an existing output file as it was.
template <class Stream>
Outcome copyThrough(const std::string& input, const std::string& output, Host& host, const StopRequest& stop,
                    Stream&& stream)
{
    const KeepGoing keepGoing = [&stop] { return !stop.raised(); };
    ops::ByteInput in(input);
    host.showProgress(in.size());
    writeFileAtomically(
        output,
        [&](const std::function<void(std::string_view)>& sink) {
            stream(in, sink, [&](long long read) {
                if (stop.raised())
                    throw Interrupted();
                host.setProgress(read);
                return true;
            }, keepGoing);
        },
        keepGoing);
    host.hideProgress();
    return Outcome::Completed;
}

class BreakUpFileCommand : public Operation {
public:
    std::string name() const override { return "break-up-file"; }
    std::string description() const override
    {
        return "Copy INPUT to -o FILE as records of N bytes, each followed by CR LF";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::Files;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addNumberOption(c, "--record-length", length_, "Bytes per record (default 0, which is refused)");
    }
    Outcome run(Session&) override { return Outcome::Refused; }
    Outcome runFiles(const std::string& input, const std::string& output, Host& host, const StopRequest& stop) override
    {
        const std::string in = fileName(input);
        const std::string out = fileName(output);
        if (auto message = ops::checkBreakUpFile(in, out, length_)) {
            host.warn(*message);
            return Outcome::Refused;
        }
        return copyThrough(in, out, host, stop, [this](ops::ByteInput& src, const ops::ByteSink& sink,
                                                       const ops::Poll& poll, const KeepGoing& keepGoing) {
            ops::breakUpStream(src, length_, sink, poll, keepGoing);
        });
    }

private:
    long long length_ = 0;
};

class ReplaceByteCommand : public Operation {
public:
    std::string name() const override { return "replace-byte-in-file"; }
    std::string description() const override
    {
        return "Copy INPUT to -o FILE with every FIND byte written as the REPLACE byte";
    }
    Plan plan() const override
    {
        Plan p;
        p.shape = Plan::Shape::Files;
        p.rowRestraint = false;
        return p;
    }
    void addOptions(CLI::App& c) override
    {
        addTokenOption(c, "--find", find_, "The byte to look for, a token name");
        addTokenOption(c, "--replace", replace_, "The byte written instead, a token name");
    }
    Outcome run(Session&) override { return Outcome::Refused; }
    Outcome runFiles(const std::string& input, const std::string& output, Host& host, const StopRequest& stop) override
    {
        const std::string in = fileName(input);
        const std::string out = fileName(output);
        const auto find = ops::tokenByte(find_);
        const auto replace = ops::tokenByte(replace_);
        if (auto message = ops::checkReplaceByte(in, out, find.has_value(), replace.has_value())) {
            host.warn(*message);
            return Outcome::Refused;
        }
        return copyThrough(in, out, host, stop, [&](ops::ByteInput& src, const ops::ByteSink& sink,
                                                    const ops::Poll& poll, const KeepGoing& keepGoing) {
            ops::replaceByteStream(src, *find, *replace, sink, poll, keepGoing);
        });
    }

private:
    std::string find_;
    std::string replace_;
};

}  // namespace

// Hands the new operations over to the list. Their order here is their order in allOperations,
// where this group comes last.
void addSearchOperations(std::vector<std::unique_ptr<Operation>>& out)
{
    out.push_back(std::make_unique<FindReplaceCommand>());
    out.push_back(std::make_unique<ReplaceSpecialCommand>());
    out.push_back(std::make_unique<BreakUpFileCommand>());
    out.push_back(std::make_unique<ReplaceByteCommand>());
}

}  // namespace tabulex::cli
