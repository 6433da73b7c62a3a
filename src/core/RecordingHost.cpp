/*
 * Boxes, answers and the yield count sit in public members, which a caller fills beforehand or
 * reads afterwards.
 */
#include "core/RecordingHost.h"

namespace tabulex {

void RecordingHost::yield()
{
    // Tested before the count goes up, so index 0 means the very next yield.
    if (stop_ && yields == stopAt_)
        stop_->raise();
    ++yields;
}

Answer RecordingHost::ask(std::string_view text, Buttons, PointerMove)
{
    boxes.push_back({Box::Question, std::string(text)});
    if (answers.empty())
        return Answer::Yes;
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

void RecordingHost::showProgress(long long maximum)
{
    progressMaximum = maximum;
    progressVisible = true;
    ++progressShows;
}

void RecordingHost::raiseStopAtYield(StopRequest& stop, long long yieldIndex)
{
    stop_ = &stop;
    // Counts from now: after 5 yields, index 2 gives 7, met in the eighth call.
    stopAt_ = yields + yieldIndex;
}

std::vector<std::string> RecordingHost::texts() const
{
    std::vector<std::string> out;
    for (const Box& b : boxes)
        out.push_back(b.text);
    return out;
}

std::optional<std::string> RecordingHost::lastText() const
{
    if (boxes.empty())
        return std::nullopt;
    return boxes.back().text;
}

}  // namespace tabulex
