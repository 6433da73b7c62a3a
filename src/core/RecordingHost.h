// A host for tests and headless use: keeps every box shown, answers questions from a script,
// and can raise the stop request at a chosen yield.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "core/State.h"

namespace tabulex {

class RecordingHost : public Host {
public:
    struct Box {
        enum Kind { Warning, Error, Question } kind;
        std::string text;
        bool operator==(const Box&) const = default;
    };

    void yield() override;
    void warn(std::string_view text) override { boxes.push_back({Box::Warning, std::string(text)}); }
    void error(std::string_view text) override { boxes.push_back({Box::Error, std::string(text)}); }
    Answer ask(std::string_view text, Buttons buttons, PointerMove move) override;
    void showProgress(long long maximum) override;
    void setProgress(long long position) override { progress.push_back(position); }
    void hideProgress() override { progressVisible = false; }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view text) override { clipboard = text; }
    void beep() override { ++beeps; }

    // Raises `stop` at the given yield of the next runs (0 = the first yield).
    void raiseStopAtYield(StopRequest& stop, long long yieldIndex);

    std::vector<std::string> texts() const;
    std::optional<std::string> lastText() const;

    std::vector<Box> boxes;
    std::deque<Answer> answers;  // answers to questions, in order; Yes when empty
    std::vector<long long> progress;
    long long progressMaximum = -1;
    bool progressVisible = false;
    int progressShows = 0;
    long long yields = 0;
    std::string clipboard;
    int beeps = 0;

private:
    StopRequest* stop_ = nullptr;
    long long stopAt_ = -1;
};

}  // namespace tabulex
