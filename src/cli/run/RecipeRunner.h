// tabulex-cli recipe: the steps of a recipe file over one text, as one chain of row streams when
// every step streams, else in parts that run at once (each as its command alone would), or over
// one surface in place when the whole-text run is forced.
#pragma once

#include <string>

#include "cli/CommandLine.h"

namespace tabulex::cli {

// Runs the steps of a recipe over the text of INPUT: every line is checked before anything is
// read, the text is read once, each step runs on the result of the one before, and the result
// is written once. A refused step ends the run with nothing written.
[[noreturn]] void runRecipe(const std::string& recipe, const Request& req);

}  // namespace tabulex::cli
