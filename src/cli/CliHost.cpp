#include "cli/CliHost.h"

#include <cstdio>
#include <unistd.h>

namespace tabulex::cli {

std::string CliHost::oneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

void CliHost::warn(std::string_view text)
{
    hideProgress();
    held_ += prefix_ + oneLine(text) + "\n";
    if (!holding_)
        releaseMessages();
}

void CliHost::releaseMessages()
{
    holding_ = false;
    std::fwrite(held_.data(), 1, held_.size(), stderr);
    std::fflush(stderr);
    held_.clear();
}

Answer CliHost::ask(std::string_view, Buttons, PointerMove)
{
    // The command line has nobody to ask; every question it could meet is a confirmation of
    // what the command itself asked for.
    return Answer::Yes;
}

void CliHost::beginStep(std::string label, std::string prefix)
{
    hideProgress();
    if (!stepped_)
        start_ = std::chrono::steady_clock::now();
    stepped_ = true;
    label_ = std::move(label);
    prefix_ = std::move(prefix);
}

void CliHost::showProgress(long long maximum)
{
    maximum_ = maximum;
    shownPercent_ = -1;
    shown_ = false;
    terminal_ = ::isatty(STDERR_FILENO) == 1;
    if (!stepped_)
        start_ = std::chrono::steady_clock::now();
}

void CliHost::setProgress(long long position)
{
    if (!terminal_ || maximum_ <= 0)
        return;
    // Checking the clock on every row would cost more than the row; look every 4096 rows.
    if (!shown_ && (position & 0xFFF) != 0)
        return;
    if (!shown_) {
        if (std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500))
            return;
        shown_ = true;
    }
    int percent = static_cast<int>(position * 100 / maximum_);
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    std::fprintf(stderr, "\r%s: %3d%%", label_.c_str(), percent);
    std::fflush(stderr);
}

void CliHost::hideProgress()
{
    if (shown_) {
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(label_.size()) + 6, "");
        std::fflush(stderr);
    }
    shown_ = false;
    terminal_ = false;
}

}  // namespace tabulex::cli
