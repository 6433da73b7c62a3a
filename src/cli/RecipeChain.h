// The steps of a recipe that all stream, run as one chain of row streams: every step runs in a
// thread of its own over the rows the step before it put, as the same commands piped one into
// the next run, while the text is read and written once. Memory stays at a few batches of rows
// per step, whatever the length of the text, and the first rows are written before the text
// has been read to its end.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "cli/Recipe.h"
#include "core/KeepGoing.h"
#include "core/StreamedText.h"

namespace tabulex::cli {

class StepChain {
public:
    // Starts a thread for each step. `keepGoing`: false once a stop signal came. `stepLine`:
    // called with a step's 1-based number as it starts to take rows (the window's "step i of
    // n"). `firstNumber` and `total`: the number in the recipe of the first step given and the
    // recipe's count of steps, for the labels and messages (0: the steps given are the recipe).
    // Throws std::system_error when the threads cannot be started.
    StepChain(const std::vector<RecipeStep*>& steps, KeepGoing keepGoing,
              std::function<void(std::size_t)> stepLine = {}, std::size_t firstNumber = 1, std::size_t total = 0);
    ~StepChain();
    StepChain(const StepChain&) = delete;
    StepChain& operator=(const StepChain&) = delete;

    // Takes the rows of `text` and hands them back to it through the steps, as one run over its
    // rows would: each row put, dropped or appended once, in order. The steps' messages are held.
    // Returns Completed; Refused when a step refused (the first one, in the recipe's order; no
    // row reached `text` then); or Stopped. Throws what a step or `text` threw.
    Outcome run(RowStream& text);

    // Shows the messages the steps held, in the recipe's order. After a refusal only those of the
    // refused step: the steps after it never ran, and the ones before it were broken off before
    // the end of the text, which their messages may be about.
    void releaseMessages();

    struct Stage;
    struct Shared;

private:
    void stopThreads();

    std::unique_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Stage>> stages_;
    KeepGoing keepGoing_;
    std::function<void(std::size_t)> stepLine_;
    std::size_t refused_ = 0;  // 1-based; 0: none
    std::size_t firstNumber_ = 1;
};

}  // namespace tabulex::cli
