// What the engine needs from the world around it: the event loop, message boxes, progress,
// the clipboard. The window implements it with Qt, the command line with stderr and signals,
// tests with RecordingHost.
#pragma once

#include <string>
#include <string_view>

namespace tabulex {

enum class Answer { Yes, No, Cancel };
enum class Buttons { YesNo, YesNoCancel };
// Where the mouse pointer goes before a box is shown.
enum class PointerMove { DesktopCentre, None };

class Host {
public:
    virtual ~Host() = default;

    // Lets the event loop run once. Called once per row; a host may turn only some of the
    // calls into real event-loop passes (by time), the stop flag is read by the caller anyway.
    virtual void yield() = 0;

    // The warning box: a modal box with the warning icon, the text and "OK". A '\n' in the
    // text is a line break of the box. The pointer goes to the middle of the desktop first.
    virtual void warn(std::string_view text) = 0;
    // A modal box in the platform's error style ("Cannot open file NAME" and the like).
    virtual void error(std::string_view text) = 0;
    // A modal question with the question icon.
    virtual Answer ask(std::string_view text, Buttons buttons,
                       PointerMove move = PointerMove::DesktopCentre) = 0;

    // The progress pie: shown with a maximum, moved, hidden.
    virtual void showProgress(long long maximum) = 0;
    virtual void setProgress(long long position) = 0;
    virtual void hideProgress() = 0;

    virtual std::string clipboardText() { return {}; }
    virtual void setClipboardText(std::string_view) {}
    virtual void beep() {}
};

}  // namespace tabulex
