// The command line's host: boxes go to stderr, questions are answered "Yes", progress is shown
// on stderr when the run is long and stderr is a terminal.
#pragma once

#include <chrono>
#include <string>

#include "core/Host.h"

namespace tabulex::cli {

class CliHost : public Host {
public:
    explicit CliHost(std::string label) : label_(std::move(label)) {}

    void yield() override {}
    void warn(std::string_view text) override;
    void error(std::string_view text) override { warn(text); }
    Answer ask(std::string_view text, Buttons buttons, PointerMove move) override;
    void showProgress(long long maximum) override;
    void setProgress(long long position) override;
    void hideProgress() override;

    // For the steps of a recipe: every message is prefixed (the step's "Step N (COMMAND): "),
    // progress is labelled with `label` and timed from the first step on.
    void beginStep(std::string label, std::string prefix);

    // From holdMessages on, boxes are kept back until releaseMessages shows them.
    void holdMessages() { holding_ = true; }
    void releaseMessages();

    // A box's text as one line: its line breaks become blanks.
    static std::string oneLine(std::string_view text);

private:
    std::string label_;
    std::string prefix_;
    bool stepped_ = false;  // the clock runs from the first step of a recipe
    bool holding_ = false;
    std::string held_;
    long long maximum_ = 0;
    int shownPercent_ = -1;
    bool shown_ = false;
    bool terminal_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace tabulex::cli
