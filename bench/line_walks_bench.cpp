// Peak memory and time of the line walks that read their rows by position, over a text held
// the way the command line and the window hold it: its bytes with its row starts (the compact
// store), written back as bytes. One command per process, so that the peak is its own:
//   bench_line_walks COMMAND FILE
// COMMAND: sort (in the en_US collation), delete-row, replicate-data, mark-duplicates, reverse.
// Prints the input's size, the peak resident memory as a multiple of it, and the seconds taken.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CompactText.h"
#include "core/FileIO.h"
#include "core/OperationRunner.h"
#include "core/RecordingHost.h"
#include "core/RowView.h"
#include "ops/lines/AddDeleteRow.h"
#include "ops/lines/Duplicates.h"
#include "ops/lines/Reorder.h"
#include "ops/lines/Sort.h"

using namespace tabulex;

namespace {

// A text held as the store holds it. A walk that asks for lines gets them decoded; a result
// given as lines is turned into UTF-8 bytes, as an editor keeps it. Only the size of a result is
// kept: the frame holds the bytes while they are written back, and the memory of the place they
// go to is not the walk's.
class StoreSurface final : public Surface {
public:
    explicit StoreSurface(CompactText text) : text_(std::move(text)) {}

    std::size_t lineCount() const override { return text_.rowCount(); }
    Lines lines() const override { return text().lines; }
    Line line(std::size_t row) const override
    {
        Line out;
        text_.decodeRow(row, out);
        return out;
    }
    TextLines text() const override
    {
        TextLines out;
        out.breaks = text_.breaks();
        for (std::size_t r = 0; r < text_.rowCount(); ++r)
            out.lines.push_back(line(r));
        return out;
    }
    LineBreak commonBreak() const override { return text_.breaks().common(); }
    std::unique_ptr<RowView> rowsForRun() override { return std::make_unique<CompactRowView>(text_); }
    bool finalBreak() const override { return text_.format().finalBreak; }
    void setText(TextLines text) override
    {
        resultBytes_ = utf8WithLineBreaks(text.lines, text.breaks).size();
        Lines().swap(text.lines);
    }
    bool restoreText(std::string_view kept, bool, const KeepGoing&) override
    {
        resultBytes_ = kept.size();
        return true;
    }
    void replaceLine(std::size_t, const Line&) override {}
    std::size_t textLength() const override { return 0; }
    TextPosition caret() const override { return {}; }
    void setCaret(TextPosition) override {}
    void moveCaretToEnd() override {}

    std::size_t resultBytes() const { return resultBytes_; }

private:
    CompactText text_;
    std::size_t resultBytes_ = 0;
};

// The peak resident memory since the last resetPeak() (VmHWM), in KB.
long peakKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    long kb = 0;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::strtol(line + 6, nullptr, 10);
    if (f)
        std::fclose(f);
    return kb;
}

// Starts the peak again from the memory resident now, so that the file's bytes, read before
// the store was built from them, do not count.
void resetPeak()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_line_walks COMMAND FILE\n");
        return 2;
    }
    const std::string command = argv[1];
    std::size_t size = 0;
    StoreSurface editor([&] {
        const std::string bytes = readFileBytes(argv[2]);
        size = bytes.size();
        return readCompactText(bytes);
    }());
    resetPeak();
    const long loaded = peakKb();
    MemorySurface sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    session.undoSnapshot.setEnabled(false);

    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = Outcome::Refused;
    if (command == "sort")
        outcome = ops::runSort(session, {1, false, "en_US"});
    else if (command == "delete-row")
        outcome = ops::runDeleteRow(session, {1, 2, {}});
    else if (command == "replicate-data")
        outcome = ops::runReplicateData(session, 1);
    else if (command == "mark-duplicates")
        outcome = ops::runMarkDuplicateLines(session, false);
    else if (command == "reverse")
        outcome = ops::runReverseOrder(session, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome != Outcome::Completed) {
        std::fprintf(stderr, "%s: not completed\n", command.c_str());
        return 1;
    }
    const double mb = 1024.0 * 1024.0;
    std::printf("%-16s input %.0f MB, loaded %.0f MB, peak %.0f MB = %.2f x input, result %.0f MB, %.3f s\n",
                command.c_str(), static_cast<double>(size) / mb, loaded / 1024.0, peakKb() / 1024.0,
                peakKb() * 1024.0 / static_cast<double>(size), static_cast<double>(editor.resultBytes()) / mb,
                seconds);
    return 0;
}
