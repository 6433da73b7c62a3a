// What a command needs to run, in one value (its plan), and the one choice of how the command
// line runs it (choosePath). A command class states its plan; the program, the recipe runner and
// the fuzz harness ask choosePath and run the path it names.
#pragma once

namespace tabulex::cli {

struct Plan {
    enum class Shape {
        Whole,     // a walk over the whole text
        PerRow,    // the work on a row needs only that row and a little carried from the rows before
        Filter,    // keeps or drops each row by a test of that row (and the rows next to it)
        Order,     // only puts the rows in another order, found from the rows as read (orderRows)
        Files,     // copies the file INPUT to the file -o itself (runFiles), decoding nothing
        OwnStream, // as a text command for the user (INPUT or standard input, standard output or
                   // -o), but reads and writes them itself (runFiles, INPUT and -o as given)
        Message,   // reads the text and prints its result (a total, a count) itself; no -o
    };
    Shape shape = Shape::Whole;
    // A whole walk that also works straight over the bytes of a valid UTF-8 text (no byte order
    // mark) with the same result as over its lines (runUtf8).
    bool utf8Bytes = false;
    // Per row or filter: every character it puts into a row is one that Windows-1252 holds, so a
    // Windows-1252 result never turns into UTF-8 and need not wait for the text's end.
    bool keepsWindows1252 = false;
    // Per row or filter: its result bytes are the same whether the text is read as UTF-8 or as
    // Windows-1252 (its rules look at ASCII alone and it puts in ASCII alone), so its rows go out
    // without the encoding ever being decided.
    bool sameBytesEitherReading = false;
    // Whether the command honours --from/--to.
    bool rowRestraint = true;

    // A rule over rows that sees ASCII alone and puts in ASCII alone: it streams, and its bytes
    // are the same under either reading.
    static Plan asciiRows(Shape shape, bool rowRestraint)
    {
        Plan p;
        p.shape = shape;
        p.keepsWindows1252 = true;
        p.sameBytesEitherReading = true;
        p.rowRestraint = rowRestraint;
        return p;
    }

    bool streams() const { return shape == Shape::PerRow || shape == Shape::Filter; }
    // Whether it reads INPUT and writes its result as text (INPUT may be standard input, -o may
    // be missing).
    bool writesText() const { return shape != Shape::Files && shape != Shape::Message; }
    // Whether it reads and writes its files itself.
    bool ownFiles() const { return shape == Shape::Files || shape == Shape::OwnStream; }
};

// How a run goes.
enum class Path {
    Files,          // runFiles over INPUT and -o as given
    Streamed,       // a row at a time from INPUT to the output (StreamedText as the row stream)
    StoredOrder,    // the compact store, the order from orderRows, the rows written in that order
    Utf8Bytes,      // the bytes of a valid UTF-8 text (runUtf8, or a message over a UTF-8
                    // surface); any other text runs whole
    Whole,          // the whole text behind a surface, the operation's walk over it
};

// What the chooser needs to know of the run besides the plan.
struct Input {
    // TABULEX_WHOLE_TEXT: the streamed and stored-order paths are off, so that the tests and the
    // fuzzer can compare them with the whole-text run.
    bool wholeTextForced = false;
    // A step of a recipe that needs the whole text: it reads the result of the steps before it
    // as it comes, and runs as a stream, over stored rows or whole (never over the bytes alone).
    bool recipeStep = false;
};

inline Path choosePath(const Plan& plan, const Input& input)
{
    if (plan.ownFiles())
        return Path::Files;
    if (plan.streams() && !input.wholeTextForced)
        return Path::Streamed;
    if (plan.shape == Plan::Shape::Order && !input.wholeTextForced)
        return Path::StoredOrder;
    if (input.recipeStep)
        return Path::Whole;
    if (plan.shape == Plan::Shape::Message || plan.utf8Bytes)
        return Path::Utf8Bytes;
    return Path::Whole;
}

}  // namespace tabulex::cli
