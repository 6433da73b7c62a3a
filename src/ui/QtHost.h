// The engine's host in the window: event-loop passes by time, message boxes, the progress pie,
// the clipboard and the beep.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/Host.h"

class QWidget;

namespace tabulex::ui {

class ProgressPie;

enum class BoxKind { Warning, Error, Question };

class QtHost : public tabulex::Host {
public:
    // Answers every box instead of showing it (tests install one). Warnings and errors ignore
    // the answer; questions return it.
    using Responder = std::function<Answer(BoxKind kind, const QString& text, Buttons buttons)>;

    QtHost();

    void setParentWindow(QWidget* window) { window_ = window; }
    void setPie(ProgressPie* pie) { pie_ = pie; }
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    // Milliseconds between two real event-loop passes while an operation runs.
    void setYieldInterval(int ms) { intervalMs_ = ms; }

    void yield() override;
    void warn(std::string_view text) override;
    // A warning box that leaves the mouse pointer where it is (the start-up messages).
    void warn(std::string_view text, PointerMove move);
    void error(std::string_view text) override;
    Answer ask(std::string_view text, Buttons buttons, PointerMove move) override;
    void showProgress(long long maximum) override;
    void setProgress(long long position) override;
    void hideProgress() override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view text) override;
    void beep() override;

    int beeps() const { return beeps_; }

private:
    // A box with "OK" only.
    void notice(BoxKind kind, std::string_view text, PointerMove move);

    QElapsedTimer sinceLastPass_;
    int intervalMs_ = 15;
    QPointer<QWidget> window_;
    ProgressPie* pie_ = nullptr;
    Responder responder_;
    int beeps_ = 0;
};

// Moves the mouse pointer to the middle of the whole desktop, 35 pixels down, where the
// program's boxes appear.
void movePointerToBoxes();

}  // namespace tabulex::ui
