// The history in the window: Undo, Redo and Clear, the steps' names in their hints, Copy as
// Command Line, and the history items of the right-click menus.
#include "ui/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "core/ShellWords.h"

namespace tabulex::ui {

namespace {

// "delete-column --start 5 --end 9" gives "Delete Column 5-9": the command's words with
// capitals, and the band of columns when the command has one.
std::string commandStepName(const std::vector<std::string>& command)
{
    // The command must have at least one word, because front() is read unchecked; stepName tests
    // for that before calling.
    std::string name;
    bool wordStart = true;
    for (char c : command.front()) {
        if (c == '-') {
            name += ' ';
            wordStart = true;
            continue;
        }
        // Only a to z at a word's start are raised, by plain ASCII arithmetic; digits and other
        // bytes pass through as they are.
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    std::string start, end;
    // The scan starts after the command's own word and stops one short of the end, so an option in
    // last place never reads a value past the vector. If an option is repeated, the later value
    // wins.
    for (std::size_t i = 1; i + 1 < command.size(); ++i) {
        if (command[i] == "--start")
            start = command[i + 1];
        else if (command[i] == "--end")
            end = command[i + 1];
    }
    // Both ends are needed: a command with only --start 5 keeps the bare name.
    if (!start.empty() && !end.empty())
        name += " " + start + "-" + end;
    return name;
}

QString commandLineOf(const std::vector<std::string>& command)
{
    std::vector<std::string> words{"tabulex-cli"};
    words.insert(words.end(), command.begin(), command.end());
    return QString::fromStdString(shellCommandLine(words));
}

// A menu item's text shows an ampersand as it is.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

void MainWindow::undoClick()
{
    stepThroughHistory(true);
}

void MainWindow::redoClick()
{
    stepThroughHistory(false);
}

void MainWindow::stepThroughHistory(bool back)
{
    if (refusedWhileRunning())
        return;
    // The same flag serves both directions: true undoes, false redoes. The buttons are refreshed
    // afterwards because either move changes the step names they show.
    whileBusy([this, back] { back ? session_->undo() : session_->redo(); });
    updateUndoRedo();
}

void MainWindow::clearClick()
{
    if (refusedWhileRunning())
        return;
    session_->clear();
    updateUndoRedo();
}

StepInfo MainWindow::stepOf(const RunRecord& record) const
{
    StepInfo step{stepName(record), {}};
    // A record without command words leaves the step's commands empty, and such a step later
    // yields no command line to copy.
    if (!record.command.empty())
        step.commands.push_back({record.command, record.fieldFiles});
    return step;
}

// The name comes from the first source that has one: the record's own name, then its command's
// words, then the current mode's name. It is empty when the mode number matches no mode.
std::string MainWindow::stepName(const RunRecord& record) const
{
    if (!record.name.empty())
        return record.name;
    if (!record.command.empty())
        return commandStepName(record.command);
    const ModeInfo* m = modeByNumber(mode_);
    return m ? m->name : std::string();
}

// Writes the step's name through the pointer only when there is a last step. An empty result with
// a name therefore means a step without commands, and an empty result without one means nothing
// has run; copyCommandLineClick picks its message by that difference.
QString MainWindow::copiedCommandLine(std::string* name) const
{
    const StepInfo* step = session_->lastCommand();
    if (!step)
        return {};
    *name = step->name;
    // A step of several commands (a recipe) is their pipe.
    QStringList commands;
    for (const StepCommand& c : step->commands)
        commands << commandLineOf(c.words);
    // A single command comes out without a pipe, and an empty list gives an empty string.
    return commands.join(QStringLiteral(" | "));
}

QString MainWindow::lastCommandLine() const
{
    std::string name;
    return copiedCommandLine(&name);
}

void MainWindow::copyCommandLineClick()
{
    std::string name;
    const QString command = copiedCommandLine(&name);
    if (command.isEmpty()) {
        host_.beep();
        session_->status.setText(StatusPanels::Hint, name.empty() ? "No operation has run: no command line to copy."
                                                                  : name + " has no command line to copy.");
        return;
    }
    host_.setClipboardText(command.toStdString());
}

// Appends the three items to the menu it is given. The object names set here are how
// showHistoryItems finds them again, so the names in both places must match.
void MainWindow::addHistoryItems(QMenu* menu)
{
    menu->addSeparator();
    auto add = [this, menu](const char* name, void (MainWindow::*handler)()) {
        QAction* a = menu->addAction(QString(), this, handler);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    add("UndoItem", &MainWindow::undoClick);
    add("RedoItem", &MainWindow::redoClick);
    add("CopyCommandItem", &MainWindow::copyCommandLineClick)->setText(QStringLiteral("Copy as Command Line"));
    // Undo and Redo were added without text, so they are filled in at once; the capture menu
    // repeats this at each opening to stay current.
    showHistoryItems(menu);
}

void MainWindow::showHistoryItems(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("UndoItem")) {
            // The wording is taken from the tool button's status tip, which updateUndoRedo writes,
            // so the menu is only as current as the last call to it. The ampersands are doubled
            // here because the tip holds the plain text.
            a->setText(menuText(toolButton(QStringLiteral("SpeedButton4"))->statusTip()));
        } else if (a->objectName() == QLatin1String("RedoItem")) {
            a->setText(menuText(toolButton(QStringLiteral("RedoButton"))->statusTip()));
            a->setEnabled(session_->canRedo());
        } else if (a->objectName() == QLatin1String("CopyCommandItem")) {
            a->setEnabled(!lastCommandLine().isEmpty());
        }
    }
}

void MainWindow::documentSaved()
{
    // The typing is in the saved text too: it becomes a step before the mark.
    session_->keepTyping(*editorSurface_);
    session_->keepTyping(*spreadsheetSurface_);
    // The mark follows both keepTyping calls; set earlier, it would leave the saved typing on the
    // wrong side of it.
    session_->history.mark();
    updateUndoRedo();
}

void MainWindow::documentReplaced()
{
    session_->forgetUndo();
    updateUndoRedo();
}

void MainWindow::updateUndoRedo()
{
    // A step named "Delete Column 5-9" gives "Undo Delete Column 5-9"; with no step name the
    // command word stands alone, without a trailing space.
    auto label = [](const char* command, const std::string& step) {
        return step.empty() ? QString::fromLatin1(command)
                            : QString::fromLatin1(command) + QLatin1Char(' ') + QString::fromStdString(step);
    };
    QToolButton* undo = toolButton(QStringLiteral("SpeedButton4"));
    undo->setStatusTip(label("Undo", session_->undoName()));
    undo->setAccessibleName(undo->statusTip());
    QToolButton* redo = toolButton(QStringLiteral("RedoButton"));
    redo->setStatusTip(label("Redo", session_->redoName()));
    redo->setAccessibleName(redo->statusTip());
    // Redo follows the session's state here, while the Undo button's enabled state is not touched.
    redo->setEnabled(session_->canRedo());
}

}  // namespace tabulex::ui
