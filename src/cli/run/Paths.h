// The paths a command runs on (see choosePath in cli/Plan.h): its own files, a stream of rows,
// the stored rows in another order, the UTF-8 bytes, the whole text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "cli/Plan.h"
#include "cli/StoredSurface.h"
#include "cli/run/Input.h"
#include "core/StreamedText.h"

namespace tabulex::cli {

// What the chooser is told of this run: TABULEX_WHOLE_TEXT set to anything but "" forces the
// whole-text run (the result is the same, byte for byte).
Input programInput();

// Runs `op` over INPUT on the path choosePath gives and ends the program.
[[noreturn]] void runOperation(Operation& op, const Request& req);

// Readies a session for a run: no undo, the row restraint as given, the stop request attached.
void prepareSession(Session& session, const Request& req);

// How a streamed run ended.
struct StreamedRun {
    Outcome outcome = Outcome::Completed;
    bool utf8Instead = false;  // a Windows-1252 text written as UTF-8
    Reading written = Reading::Auto;  // how the bytes written read back
    bool finalBreak = true;           // whether the text written ends with a break
    std::optional<LineBreak> lastBreak;  // the break kept for its last row, when it has none
};
// Streams a text through `run`, which takes its rows from the row stream given and hands them
// back, to the output, or to `passed` for the next steps of a recipe. A run that is not
// completed writes nothing to a file named by -o (its temporary file is dropped). Where the
// output cannot be taken back, a run whose refusal can still come keeps its output back until
// it cannot (StreamedText). Throws what the reading, the writing or the run threw
// (UnfaithfulResult included). `plan`: the steps' plan as one (its keepsWindows1252 and
// sameBytesEitherReading).
StreamedRun streamRowsFrom(const TextSource& source, const Request& req,
                           const std::function<void(std::string_view)>* passed, const Plan& plan,
                           const std::function<Outcome(RowStream&)>& run);
// Streams the text of INPUT through `run` to the output (see streamRowsFrom).
StreamedRun streamRows(const Request& req, const Plan& plan, const std::function<Outcome(RowStream&)>& run);

// Finds the order in which a reordering puts the rows of `text`, the progress shown as it goes;
// false when a stop came.
bool orderStoredRows(Operation& op, const CompactText& text, CliHost& host, std::vector<std::uint32_t>& order);

// Writes the whole text held in `editor` in the text's format (or as UTF-8, with a notice, when
// Windows-1252 cannot hold it), then the messages held back during the run, and ends the program.
[[noreturn]] void writeResultAndEnd(StoredSurface& editor, const Request& req, CliHost& host);

}  // namespace tabulex::cli
