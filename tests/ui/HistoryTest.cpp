// Many levels of Undo and Redo in the window, and Copy as Command Line: the command a run copies
// gives, run by a real shell, the same bytes as the run in the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "core/ShellWords.h"
#include "ui/PrefsDialog.h"

namespace tabulex::ui::test {
namespace {

class HistoryTest : public ShellTest {
protected:
    void deleteColumns(long long start, long long end)
    {
        selectDelete(start, end);
        click(QStringLiteral("SpeedButton12"));
    }
    void sortFrom(long long column)
    {
        click(QStringLiteral("SpeedButton28"));
        number(QStringLiteral("umNumberEdit20"))->setValue(column);
        click(QStringLiteral("SpeedButton39"));
    }
    void insertInto(const QString& data, long long at)
    {
        click(QStringLiteral("SpeedButton10"));
        combo("PieComboBox5")->setEditText(data);
        number(QStringLiteral("umNumberEdit2"))->setValue(at);
        click(QStringLiteral("SpeedButton9"));
    }
    QString undoHint() const { return button(QStringLiteral("SpeedButton4"))->statusTip(); }
    QString redoHint() const { return button(QStringLiteral("RedoButton"))->statusTip(); }
    bool redoEnabled() const { return button(QStringLiteral("RedoButton"))->isEnabled(); }
    // Runs a command line through /bin/sh in the home folder over `input`; gives its output.
    std::string runCopiedHere(const QString& command, const std::string& input, QString* error)
    {
        writeBytes(file("in.txt"), input);
        QProcess sh;
        sh.setWorkingDirectory(home.path());
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("PATH=\"%1:$PATH\"; %2 < in.txt > out.txt")
                                            .arg(QString::fromUtf8(TABULEX_BIN_DIR), command)});
        sh.waitForFinished(60000);
        *error = QString::fromUtf8(sh.readAllStandardError());
        if (sh.exitCode() != 0)
            *error += QStringLiteral(" (exit %1)").arg(sh.exitCode());
        return readBytes(file("out.txt"));
    }
};

// Keeps the four states t0 to t3 and walks down and up through them, checking at each stop that
// text and hints agree. The last part undoes two of the three steps and runs something new from
// the middle of the history.
TEST_F(HistoryTest, UndoAndRedoWalkThreeOperationsAndANewRunDropsTheRedoBranch)
{
    // The rows start in descending order so that the later sort visibly swaps them; with sorted
    // rows t1 and t2 would be equal and a lost step would go unnoticed.
    const Texts t0 = {"b 123456789", "a 987654321"};
    setText(t0);
    EXPECT_FALSE(redoEnabled());
    deleteColumns(5, 9);
    const Texts t1 = {"b 12789", "a 98321"};
    ASSERT_EQ(text(), t1);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Delete Column 5-9"));
    sortFrom(1);
    const Texts t2 = {"a 98321", "b 12789"};
    ASSERT_EQ(text(), t2);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Sort"));
    insertInto(QStringLiteral(">"), 1);
    const Texts t3 = {">a 98321", ">b 12789"};
    ASSERT_EQ(text(), t3);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Insert Into Column"));

    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), t2);
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Insert Into Column"));
    EXPECT_TRUE(redoEnabled());
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), t1);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Delete Column 5-9"));
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Sort"));
    // This undoes the first operation, so the hint loses its operation name. One more click must
    // then be harmless rather than wrap round or clear the text.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), t0);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo"));
    click(QStringLiteral("SpeedButton4"));  // nothing further back
    EXPECT_EQ(text(), t0);

    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), t1);
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), t2);
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), t3);
    EXPECT_FALSE(redoEnabled());
    EXPECT_EQ(redoHint(), QStringLiteral("Redo"));

    // Two steps back from t3 leave Sort and Insert Into Column waiting in Redo, so there is a
    // branch for the next run to drop.
    click(QStringLiteral("SpeedButton4"));
    click(QStringLiteral("SpeedButton4"));
    ASSERT_EQ(text(), t1);
    // Removes columns 1 and 2 of t1, "b " and "a ". Redoing the old Sort on this text would no
    // longer make sense, so Redo has to be disabled at once.
    deleteColumns(1, 3);
    EXPECT_EQ(text(), (Texts{"12789", "98321"}));
    EXPECT_FALSE(redoEnabled());
    // The click on the disabled button must change nothing.
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"12789", "98321"}));
    // The new run sits directly on top of the first deletion: one undo gives t1, the next t0, with
    // no trace of the dropped Sort and Insert.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), t1);
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), t0);
}

// One timeline: Ctrl+Z and the Undo button take back the typing and then the operations before
// it, Ctrl+Y, Ctrl+Shift+Z and Redo give them back in order.
TEST_F(HistoryTest, KeysAndButtonsWalkOneTimelineOfTypingAndOperations)
{
    w->show();
    setText({"abc", "def"});
    deleteColumns(1, 2);
    deleteColumns(1, 2);
    ASSERT_EQ(text(), (Texts{"c", "f"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
    QTest::keyClick(&w->editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), (Texts{"c", "f"}));

    // Typing after an Undo is a new change: what could be redone goes.
    click(QStringLiteral("SpeedButton4"));
    ASSERT_EQ(text(), (Texts{"bc", "ef"}));
    ASSERT_TRUE(redoEnabled());
    w->editor().setCursorPosition(0, 0);
    QTest::keyClicks(&w->editor(), QStringLiteral("xy"));
    ASSERT_EQ(text(), (Texts{"xybc", "ef"}));
    EXPECT_FALSE(redoEnabled());
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Typing"));
    // Ctrl+Z takes the typing back and carries on into the operations; the button is the same.
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Delete Column 1-2"));
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Typing"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Delete Column 1-2"));
    QTest::keyClick(&w->editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"xybc", "ef"}));
    EXPECT_FALSE(redoEnabled());
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), (Texts{"xybc", "ef"}));
    // Typing followed by an operation: the typing is a step before it.
    sortFrom(1);
    ASSERT_EQ(text(), (Texts{"ef", "xybc"}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"xybc", "ef"}));
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Typing"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    click(QStringLiteral("RedoButton"));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"ef", "xybc"}));
}

// A last line that is empty and has no break is part of each text of the timeline: typing into
// it and taking the typing back (one edit at a time, or as a step of the history) gives it back,
// Redo takes it again, and the next run and the saved steps see it as the command line does.
TEST_F(HistoryTest, TypingIntoAnEmptyLastLineWithoutABreakKeepsItThroughUndoAndRedo)
{
    w->show();
    writeBytes(file("in.txt"), "ab\nc");
    choose(file("in.txt"));
    click(QStringLiteral("SpeedButton26"));
    ASSERT_EQ(text(), (Texts{"ab", "c"}));
    deleteColumns(1, 2);
    const Texts emptied = {"b", ""};
    ASSERT_EQ(text(), emptied);
    ScintillaSurface& editor = w->editorSurface();
    const auto typeAtEnd = [this](const char* keys) {
        w->editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClicks(&w->editor(), QString::fromLatin1(keys));
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(&w->editor(), k, m); };
    // The lines, and whether the editor keeps an empty last line beside its bytes.
    using State = std::pair<Texts, bool>;
    const auto state = [&editor] { return State{toTexts(editor.lines()), editor.emptyLastLine()}; };

    typeAtEnd("xy");
    EXPECT_EQ(state(), (State{{"b", "xy"}, false}));
    EXPECT_FALSE(editor.finalBreak());
    // The editor's own undo: the typing goes, the empty last line comes back, and again.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), (State{emptied, true}));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state(), (State{{"b", "xy"}, false}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), (State{emptied, true}));
    // On into the history: the typing undone is the step Redo gives back first.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(state(), (State{{"ab", "c"}, false}));
    EXPECT_FALSE(editor.finalBreak());
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(state(), (State{emptied, true}));
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Typing"));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(state(), (State{{"b", "xy"}, false}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(state(), (State{emptied, true}));
    // Typing that becomes a step before a run keeps the end it was typed over: Enter at the end
    // of the empty last line, then a run, then Undo back over both.
    typeAtEnd("z");
    key(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(state(), (State{{"b"}, false}));  // taken away at the end: the bytes tell again
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), (State{{"b", "z"}, false}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state(), (State{emptied, true}));
    typeAtEnd("q");
    insertInto(QStringLiteral(">"), 1);
    EXPECT_EQ(state(), (State{{">b", ">q"}, false}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(state(), (State{{"b", "q"}, false}));
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Typing"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(state(), (State{emptied, true}));
    // A run over the empty last line from here: the redo branch goes, and the saved steps give
    // the command line the window's result.
    insertInto(QStringLiteral(">"), 1);
    EXPECT_EQ(state(), (State{{">b", ">"}, false}));
    w->recipeSaveName = [this] { return std::optional<QString>(file("steps")); };
    boxes.clear();
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    answers = {Answer::Yes};
    choose(file("out.txt"), 1);
    click(QStringLiteral("SpeedButton25"));
    EXPECT_EQ(readBytes(file("out.txt")), ">b\n>");
    QString error;
    EXPECT_EQ(runCopiedHere(QStringLiteral("tabulex-cli recipe --file steps.tbr"), "ab\nc", &error), ">b\n>")
        << error.toStdString();
}

// A run that replaced nothing (a refusal, a total) is no step: Undo and Ctrl+Z go straight to
// the operation before it, and typing made after it is never lost.
TEST_F(HistoryTest, ARunThatReplacedNothingIsNoStepAndTypingAfterItIsKept)
{
    w->show();
    setText({"abc", "def"});
    deleteColumns(1, 2);
    ASSERT_EQ(text(), (Texts{"bc", "ef"}));
    boxes.clear();
    click(QStringLiteral("SpeedButton2"));
    child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(false);  // "Auto reset" off
    number(QStringLiteral("umNumberEdit1"))->setValue(2);
    number(QStringLiteral("umNumberEdit9"))->setValue(1);
    number(QStringLiteral("umNumberEdit3"))->setValue(1);
    number(QStringLiteral("umNumberEdit4"))->setValue(2);
    click(QStringLiteral("SpeedButton12"));
    ASSERT_EQ(boxes.size(), 1u);  // refused
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Delete Column 1-2"));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
    click(QStringLiteral("RedoButton"));
    ASSERT_EQ(text(), (Texts{"bc", "ef"}));

    for (const char* run : {"SpeedButton12", "SpeedButton53"}) {  // a refusal, then a total
        SCOPED_TRACE(run);
        if (std::string_view(run) == "SpeedButton53")
            click(QStringLiteral("SpeedButton23"));  // Special Routines
        click(QString::fromLatin1(run));
        w->editor().setCursorPosition(1, 2);
        QTest::keyClicks(&w->editor(), QStringLiteral("!"));
        ASSERT_EQ(text(), (Texts{"bc", "ef!"}));
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(text(), (Texts{"bc", "ef"}));
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(text(), (Texts{"abc", "def"}));
        click(QStringLiteral("RedoButton"));
        click(QStringLiteral("RedoButton"));
        EXPECT_EQ(text(), (Texts{"bc", "ef!"}));
        click(QStringLiteral("SpeedButton4"));  // the typing back out for the next round
        ASSERT_EQ(text(), (Texts{"bc", "ef"}));
    }
    // Opening Find / Replace takes a snapshot of the shown text: Undo passes over it too.
    click(QStringLiteral("SpeedButton30"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
}

// Clear is a step: its hints are shown at once, and Ctrl+Z right after it gives the text back.
TEST_F(HistoryTest, ClearIsAStepForTheHintsAndTheKeys)
{
    w->show();
    setText({"abc", "def"});
    deleteColumns(1, 2);
    click(QStringLiteral("SpeedButton4"));
    ASSERT_TRUE(redoEnabled());
    answers = {Answer::Yes};
    click(QStringLiteral("SpeedButton59"));
    ASSERT_EQ(text(), Texts{});
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Clear"));
    EXPECT_FALSE(redoEnabled());
    EXPECT_EQ(redoHint(), QStringLiteral("Redo"));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
    EXPECT_EQ(redoHint(), QStringLiteral("Redo Clear"));
}

TEST_F(HistoryTest, OpeningADocumentForgetsTheHistory)
{
    writeBytes(file("doc.txt"), "new\r\ndocument\r\n");
    // The deletion gives the history a step to forget and leaves the document changed, which is
    // why opening another one asks about saving.
    setText({"abc", "def"});
    deleteColumns(1, 2);
    answers = {Answer::No};  // do not save the changed text
    choose(file("doc.txt"));
    click(QStringLiteral("SpeedButton26"));
    ASSERT_EQ(text(), (Texts{"new", "document"}));
    EXPECT_EQ(undoHint(), QStringLiteral("Undo"));
    // Undo, Redo and then the editor's own Ctrl+Z are each tried, since any of the three could
    // bring text of the old document into the new one.
    click(QStringLiteral("SpeedButton4"));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"new", "document"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"new", "document"}));
}

// The budget comes from Preferences; a text above it still has its one level of Undo.
TEST_F(HistoryTest, TheBudgetFromPreferencesKeepsOneLevelForALargeText)
{
    PrefsDialog& prefs = shell->prefsDialog();
    prefs.show();
    prefs.undoBudgetField()->setValue(0);
    prefs.okClick();
    EXPECT_EQ(readBytes(file("prefs.tbx")), "0000000\r\n8\r\n5\r\n0\r\n");
    setText({"abc", "def"});
    deleteColumns(1, 2);
    deleteColumns(1, 2);
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));  // the older step went
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"c", "f"}));
}

// The right-click menu has the window's Undo, Redo and Copy as Command Line, in the modes with
// the capture menu as in the others, and never the editor's own Undo and Redo beside them.
TEST_F(HistoryTest, TheRightClickMenuOffersUndoRedoAndCopyAsCommandLine)
{
    w->show();
    setText({"abc", "def"});
    deleteColumns(1, 2);  // Delete/Retain Column shows the capture menu
    for (bool capture : {true, false}) {
        SCOPED_TRACE(capture ? "capture menu" : "the editor's menu");
        if (!capture)
            click(QStringLiteral("SpeedButton2"));  // the mode up: no capture menu
        ASSERT_EQ(w->captureMenuEnabled(), capture);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->editor().mapToGlobal(QPoint(5, 5)));
        // The menu is shown by the editor itself; its items are looked up while it is open.
        QStringList items;
        QTimer::singleShot(0, [&] {
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : open->actions())
                    if (!a->isSeparator() && a->isVisible())
                        items << a->text().remove(QLatin1Char('&'));
                open->close();
            }
        });
        QApplication::sendEvent(w->editor().viewport(), &event);
        const QString all = items.join(QLatin1Char('|'));
        EXPECT_TRUE(items.contains(QStringLiteral("Undo Delete Column 1-2"))) << all.toStdString();
        EXPECT_TRUE(items.contains(QStringLiteral("Redo")));
        EXPECT_TRUE(items.contains(QStringLiteral("Copy as Command Line")));
        EXPECT_EQ(items.filter(QRegularExpression(QStringLiteral("^(Undo|Redo)"))).size(), 2) << all.toStdString();
        if (capture)
            EXPECT_TRUE(items.contains(QStringLiteral("Begin Column")));
    }
}

// The saved steps are the steps the shown text is made of: an undone step leaves them, a new
// run drops the redo branch, Run Recipe's steps join them, and typing, which has no command
// line, is named as left out.
TEST_F(HistoryTest, SavedStepsAreTheStepsOfTheShownText)
{
    setText({"b x", "a y", "c z"});
    w->recipeSaveName = [this] { return std::optional<QString>(file("steps")); };
    click(QStringLiteral("SpeedButton23"));
    click(QStringLiteral("SpeedButton38"));  // All capital letters
    click(QStringLiteral("SpeedButton3"));   // Delete Row
    number(QStringLiteral("umNumberEdit7"))->setValue(2);
    number(QStringLiteral("umNumberEdit8"))->setValue(3);
    click(QStringLiteral("SpeedButton14"));
    ASSERT_EQ(text(), (Texts{"B X", "C Z"}));
    click(QStringLiteral("SpeedButton4"));
    click(QStringLiteral("SpeedButton28"));
    click(QStringLiteral("SpeedButton72"));  // Reverse order
    ASSERT_EQ(text(), (Texts{"C Z", "A Y", "B X"}));
    EXPECT_FALSE(redoEnabled());
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(readBytes(file("steps.tbr")), "# Tabulex recipe: 2 steps\nall-capital-letters\nreverse-order --start 1\n");

    // A recipe run: one step to undo, its steps among the saved ones, with its files.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("recipes")));
    writeBytes(file("recipes/cut.txt"), "<\n");
    writeBytes(file("recipes/two.tbr"), "# two\ninsert-column --block-file cut.txt --at 1\nsort\n");
    w->recipeOpenName = [this] { return std::optional<QString>(file("recipes/two.tbr")); };
    click(QStringLiteral("RunRecipeButton"));
    ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    ASSERT_EQ(text(), (Texts{"<C Z", "A Y", "B X"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("tabulex-cli recipe --file ") +
                  QString::fromStdString(shellQuoted(file("recipes/two.tbr").toStdString())));
    w->editor().setCursorPosition(1, 0);
    QTest::keyClicks(&w->editor(), QStringLiteral("+"));
    answers = {Answer::Yes};  // replace the recipe saved before
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(readBytes(file("steps.tbr")),
              "# Tabulex recipe: 4 steps\nall-capital-letters\nreverse-order --start 1\n"
              "insert-column --block-file " + shellQuoted(file("recipes/cut.txt").toStdString()) + " --at 1\nsort\n"
              "# left out, no command line: Typing\n");
    const Box replace{BoxKind::Question, QStringLiteral("steps.tbr already exists.  Replace it?")};
    EXPECT_EQ(boxes, (std::vector<Box>{replace, {BoxKind::Warning, QStringLiteral("The recipe leaves out the steps that "
                                                                                 "have no command line: Typing.")}}));
    // Typing undone: it leaves the saved steps too.
    click(QStringLiteral("SpeedButton4"));
    ASSERT_EQ(text(), (Texts{"<C Z", "A Y", "B X"}));
    boxes.clear();
    answers = {Answer::Yes};
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(boxes, std::vector<Box>{replace});
    QString error;
    EXPECT_EQ(runCopiedHere(QStringLiteral("tabulex-cli recipe --file steps.tbr"), "b x\r\na y\r\nc z\r\n", &error),
              "<C Z\r\nA Y\r\nB X\r\n")
        << error.toStdString();
}

// Copy as Command Line copies the last run's command, a total's too.
TEST_F(HistoryTest, CopyAsCommandLineCopiesTheLastRunsCommand)
{
    setText({"a 1.5", "b 2", "c 3"});
    deleteColumns(1, 2);
    click(QStringLiteral("SpeedButton63"));
    number(QStringLiteral("umNumberEdit21"))->setValue(1);
    number(QStringLiteral("umNumberEdit22"))->setValue(5);
    click(QStringLiteral("SpeedButton62"));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli total-column --start 1 --end 5"));
    click(QStringLiteral("SpeedButton23"));
    w->editorSurface().setCaret({1, 2});
    click(QStringLiteral("SpeedButton53"));  // Total characters and blanks.
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli total-characters --row 2 --column 3"));
    // After Undo, the newest step of the shown text: none here, so a beep and a word.
    click(QStringLiteral("SpeedButton4"));
    const int beeps = w->host().beeps();
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(w->host().beeps(), beeps + 1);
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral("No operation has run: no command line to copy."));
    click(QStringLiteral("RedoButton"));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli delete-column --start 1 --end 2"));
}

// A one-line field holds one line: a paste with line breaks keeps its first line, and the run
// and its copied command read the same value.
TEST_F(HistoryTest, APasteIntoAOneLineFieldKeepsItsFirstLine)
{
    click(QStringLiteral("SpeedButton10"));  // Insert Into Column
    QLineEdit* data = combo("PieComboBox5")->lineEdit();
    data->setText(QStringLiteral("[]"));
    data->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\ncd\r\nef"));
    data->paste();
    EXPECT_EQ(data->text(), QStringLiteral("[ab]"));
    EXPECT_EQ(data->cursorPosition(), 3);
    for (const char* name : {"Edit15", "Edit16"}) {
        auto* edit = child<QLineEdit>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->clear();
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("ab")) << name;
    }
    setText({"12", "34"});
    number(QStringLiteral("umNumberEdit2"))->setValue(2);
    click(QStringLiteral("SpeedButton9"));
    EXPECT_EQ(text(), (Texts{"1[ab]2", "3[ab]4"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli insert-into-column --data '[ab]' --at 2"));
}

// ---- Copy as Command Line --------------------------------------------------------------------

class CommandLineTest;

// One operation to run both in the window and through the shell. The cases fill this by position,
// so a new field belongs at the end with a default value.
struct CommandCase {
    const char* name;
    int panel;                                    // ToolBarN of the mode
    // Takes the fixture as an argument because the table is built apart from the loop that applies
    // it; this is also why the class is declared ahead.
    std::function<void(CommandLineTest&)> fill;   // the panel's fields
    const char* run;                             // the run button
    bool onSheet = false;                        // the result is on the spreadsheet surface
    // Null means that the copied command must not name the file at all; the same holds for the
    // list field.
    const char* blockMemo = nullptr;             // the field saved as BLOCK-FILE
    const char* listMemo = nullptr;              // the field saved as LIST-FILE
};

class CommandLineTest : public HistoryTest {
public:
    using HistoryTest::box;
    using HistoryTest::child;
    using HistoryTest::combo;
    using HistoryTest::memo;
    using HistoryTest::number;
    using HistoryTest::radio;
    void caret(std::size_t row, std::size_t column) { w->editorSurface().setCaret({row, column}); }
    // Sets a row range for the next run. "Auto reset" goes off first, and resetRows() turns it on
    // again so that the range does not carry over into the next case.
    void rows(long long from, long long to)
    {
        child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(false);
        number(QStringLiteral("umNumberEdit1"))->setValue(from);
        number(QStringLiteral("umNumberEdit9"))->setValue(to);
    }
    void resetRows() { child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(true); }

    // Runs the copied command through /bin/sh in the home folder (where BLOCK-FILE and
    // LIST-FILE hold the fields' texts) over `input`; gives its standard output.
    std::string runCopied(const QString& command, const std::string& input, QString* error)
    {
        return runCopiedHere(command, input, error);
    }
};

// Each case runs in the window, has its command copied, and runs that command over the same
// starting text. Any difference in options, quoting, defaults or line ends shows up as differing
// bytes.
TEST_F(CommandLineTest, EveryModesCopiedCommandGivesTheWindowsResultByteForByte)
{
    using T = CommandLineTest;
    // The rows mix what the operations look for: tags, digits, capitals, a tab, an apostrophe, a
    // repeated row, an empty row and one of blanks only. Every case must change this text, so
    // taking something out can make a case fail.
    const std::string input =
        "  Name: Smith, 12 <b>x</b>  \r\n"
        "abc abc DEF 99 www.site.com x\r\n"
        "\r\n"
        "   \r\n"
        "Name: Jones; 7 it's\r\n"
        "zeta  alpha\tbeta. and then\r\n"
        "abc abc DEF 99 www.site.com x\r\n"
        "\tlast one here!\r\n";
    // These small functions build the fills. They capture by copy because their parameters are
    // gone by the time a fill runs; the char pointers stay valid as they point to literals.
    auto setNum = [](const char* name, long long v) {
        return [=](T& t) { t.number(QString::fromLatin1(name))->setValue(v); };
    };
    // Joins several steps into one fill, applied in the order given.
    auto all = [](std::vector<std::function<void(T&)>> steps) {
        return [=](T& t) {
            for (const auto& s : steps)
                s(t);
        };
    };
    auto edit = [](const char* name, const char* text) {
        return [=](T& t) { t.combo(name)->setEditText(QString::fromUtf8(text)); };
    };
    auto memoText = [](const char* name, const char* text) {
        return [=](T& t) { t.memo(name)->setPlainText(QString::fromUtf8(text)); };
    };
    auto check = [](const char* name, bool on) { return [=](T& t) { t.box(name)->setChecked(on); }; };
    // Inside this test the name hides the fixture's choose(), which picks a file for a dialog.
    auto choose = [](const char* name) { return [=](T& t) { t.radio(name)->setChecked(true); }; };
    // An empty std::function would throw when called, so cases without fields get a body that does
    // nothing.
    auto nothing = [](T&) {};

    // Some values are there for the shell: the quotes, "$x" and backticks of "insert into column"
    // come through unchanged only if the command quotes them. The shuffle case can match only if
    // window and command arrive at the same order from the same settings.
    const std::vector<CommandCase> cases = {
        {"delete column", 4, all({choose("RadioButton1"), setNum("umNumberEdit3", 3), setNum("umNumberEdit4", 7)}),
         "SpeedButton12"},
        {"retain column, rows 2 to 5", 4,
         all({choose("RadioButton2"), setNum("umNumberEdit3", 2), setNum("umNumberEdit4", 9),
              [](T& t) { t.rows(2, 5); }}),
         "SpeedButton12"},
        {"insert into column, quotes", 3, all({edit("PieComboBox5", "it's \"$x\" `y`"), setNum("umNumberEdit2", 4)}),
         "SpeedButton9"},
        {"insert a column", 25, all({memoText("Memo6", "AA\nB B\n\nCCC\n"), setNum("umNumberEdit24", 3),
                                     check("CheckBox6", true)}),
         "SpeedButton73", false, "Memo6"},
        {"spreadsheet delimiter", 27, all({[](T& t) { t.combo("ComboBox1")->setEditText(QStringLiteral(";")); },
                                           setNum("umNumberEdit28", 5)}),
         "SpeedButton78", true},
        {"copy column", 26, all({setNum("umNumberEdit25", 2), setNum("umNumberEdit26", 5), setNum("umNumberEdit27", 1)}),
         "SpeedButton76"},
        {"replace in column", 20,
         all({edit("PieComboBox6", "a"), edit("PieComboBox7", "#'"), setNum("umNumberEdit18", 1),
              setNum("umNumberEdit19", 12)}),
         "SpeedButton60"},
        {"align columns", 32, check("CheckBox13", true), "SpeedButton97"},
        {"insert numbers", 16,
         all({setNum("umNumberEdit13", 7), setNum("umNumberEdit15", 2), setNum("umNumberEdit14", 2),
              check("CheckBox5", true)}),
         "SpeedButton46"},
        {"insert letters", 30, all({setNum("umNumberEdit31", 3), setNum("umNumberEdit30", 1), check("CheckBox11", true)}),
         "SpeedButton88"},
        {"vertical concatenation", 9, all({setNum("umNumberEdit10", 5), setNum("umNumberEdit11", 2),
                                           check("CheckBox1", true)}),
         "SpeedButton32"},
        {"horizontal concatenation", 15, all({setNum("umNumberEdit6", 3), setNum("umNumberEdit12", 1)}),
         "SpeedButton42"},
        {"add row", 5, all({memoText("Memo5", "--\n=="), setNum("umNumberEdit5", 3)}), "SpeedButton13", false, "Memo5"},
        {"delete row", 6, all({setNum("umNumberEdit7", 2), setNum("umNumberEdit8", 3)}), "SpeedButton14"},
        {"retain lines per data, before", 14,
         all({choose("RadioButton8"), choose("RadioButton5"), memoText("Memo2", "Name\nzeta\n")}), "SpeedButton40",
         false, nullptr, "Memo2"},
        {"insert lines per data", 13, all({memoText("Memo4", "<<"), memoText("Memo3", "abc"), choose("RadioButton3")}),
         "SpeedButton24", false, "Memo4", "Memo3"},
        {"insert data per data", 23,
         all({edit("PieComboBox8", "[+]"), edit("PieComboBox9", ":"), choose("RadioButton14"),
              [](T& t) { t.child<QLineEdit>(QStringLiteral("Edit15"))->setText(QStringLiteral("-2")); }}),
         "SpeedButton37"},
        {"replace line per data", 31, all({edit("PieComboBox10", "abc"), edit("PieComboBox11", "(gone)")}),
         "SpeedButton94"},
        {"retain line data after", 22,
         all({choose("RadioButton11"), choose("RadioButton13"), edit("PieComboBox13", " "),
              [](T& t) { t.child<QLineEdit>(QStringLiteral("Edit16"))->setText(QStringLiteral("1")); }}),
         "SpeedButton64"},
        {"strip out data", 36, all({edit("PieComboBox1", "<"), edit("PieComboBox2", ">"), check("CheckBox19", true)}),
         "SpeedButton20"},
        {"append data to lines with a comma", 18,
         all({edit("PieComboBox3", "END"), check("CheckBox12", true), edit("PieComboBox4", ","),
              setNum("umNumberEdit17", 2)}),
         "SpeedButton55"},
        {"sort descending", 12, setNum("umNumberEdit20", 3), "SpeedButton66"},
        {"reverse order", 12, setNum("umNumberEdit20", 1), "SpeedButton72"},
        {"shuffle", 33, setNum("umNumberEdit29", 4), "SpeedButton99"},
        {"replicate", 35, setNum("umNumberEdit33", 2), "SpeedButton106"},
        {"mark duplicates", 34, check("CheckBox14", true), "SpeedButton101"},
        {"remove blank lines", 10, nothing, "SpeedButton33"},
        {"insert CR", 8, all({[](T& t) { t.caret(1, 12); }, check("CheckBox3", true)}), "SpeedButton19"},
        {"replace data with list", 28, all({edit("PieComboBox12", "abc"), memoText("Memo8", "one\ntwo 'x'\n")}),
         "SpeedButton82", false, nullptr, "Memo8"},
        {"all capitals", 17, nothing, "SpeedButton38"},
        {"all small", 17, nothing, "SpeedButton45"},
        {"capitalize sentences", 17, choose("RadioButton17"), "SpeedButton36"},
        {"delete letters", 17, nothing, "SpeedButton50"},
        {"delete numerics", 17, nothing, "SpeedButton51"},
        {"delete specials", 17, nothing, "SpeedButton52"},
        {"delete html tags", 17, nothing, "SpeedButton54"},
        {"truncate blanks", 17, nothing, "SpeedButton98"},
        {"leading blanks", 7, nothing, "SpeedButton18"},
        {"trailing blanks, rows 1 to 4", 7, [](T& t) { t.rows(1, 4); }, "SpeedButton44"},
        {"html realign", 2, nothing, "SpeedButton8"},
        {"read me", 19,
         all({memoText("Memo9", "abc;X Y\nName;N'"), check("CheckBox4", true), check("CheckBox16", false),
              check("CheckBox18", true)}),
         "SpeedButton49", false, nullptr, "Memo9"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the full input, not from the result of the one before.
        w->editorSurface().setUtf8(input);
        const ModeInfo* mode = modeByPanel(c.panel);
        ASSERT_NE(mode, nullptr);
        // A click on a button already down would put the mode up and hide the panel the case
        // needs.
        if (!button(QString::fromLatin1(mode->button))->isChecked())
            click(QString::fromLatin1(mode->button));
        c.fill(*this);
        // Read after the fill and just before the run, from the surface that will hold the result,
        // because this text is also the command's input. It is copied into a string since the run
        // replaces what the view shows.
        const std::string before(c.onSheet ? w->spreadsheetSurface().utf8View() : w->editorSurface().utf8View());
        boxes.clear();
        click(QString::fromLatin1(c.run));
        const std::string after(c.onSheet ? w->spreadsheetSurface().utf8View() : w->editorSurface().utf8View());
        EXPECT_NE(after, before) << "the case changes nothing";
        // The copied command describes the run just made, so this has to follow the click on the
        // run button.
        click(QStringLiteral("CopyCommandButton"));
        const QString command = QGuiApplication::clipboard()->text();
        ASSERT_TRUE(command.startsWith(QStringLiteral("tabulex-cli "))) << command.toStdString();
        // The fields' texts go where the command names them, as a user saves them.
        writeBytes(file("BLOCK-FILE"), c.blockMemo ? memo(c.blockMemo)->toPlainText().toStdString() : "");
        // Without a list field the file is written empty, so that a text left by an earlier case
        // cannot slip into this one.
        writeBytes(file("LIST-FILE"), c.listMemo ? memo(c.listMemo)->toPlainText().toStdString() : "");
        // Checked both ways: a field's file must be named when the case has one and must be absent
        // when it has none.
        EXPECT_EQ(command.contains(QStringLiteral("--block-file BLOCK-FILE")), c.blockMemo != nullptr);
        EXPECT_EQ(command.contains(QStringLiteral("--list-file LIST-FILE")), c.listMemo != nullptr);
        QString error;
        const std::string copied = runCopied(command, before, &error);
        EXPECT_EQ(copied, after) << command.toStdString() << "\n" << error.toStdString();
        resetRows();
        click(QString::fromLatin1(mode->button));  // the mode up again
    }
}

// A multi-line field with and without a final line break and with an empty last line: the
// copied command, with the placeholder file written by its rule, and the saved recipe give the
// window's bytes in every mode that takes a block or a list from a field.
TEST_F(CommandLineTest, EveryMultiLineFieldGivesTheCommandLineTheWindowsLines)
{
    using T = CommandLineTest;
    struct FieldCase {
        const char* name;
        const char* modeButton;
        const char* run;
        const char* blockMemo;  // the field behind BLOCK-FILE, or null
        const char* listMemo;   // the field behind LIST-FILE, or null
        // Every line break of the field starts a line (else a final break adds none).
        bool everyBreakIsALine;
        std::function<void(T&)> fill;  // the other fields
        std::string otherFile = {};    // the placeholder of the mode's other field
    };
    const std::vector<FieldCase> cases = {
        {"add row", "SpeedButton11", "SpeedButton13", "Memo5", nullptr, true,
         [](T& t) { t.number(QStringLiteral("umNumberEdit5"))->setValue(2); }},
        {"insert a column", "SpeedButton74", "SpeedButton73", "Memo6", nullptr, false,
         [](T& t) { t.number(QStringLiteral("umNumberEdit24"))->setValue(2); }},
        {"retain lines per data", "SpeedButton41", "SpeedButton40", nullptr, "Memo2", true,
         [](T& t) { t.radio("RadioButton8")->setChecked(true); }},
        {"insert lines per data, block", "SpeedButton27", "SpeedButton24", "Memo4", nullptr, true,
         [](T& t) { t.memo("Memo3")->setPlainText(QStringLiteral("b")); }, "b\n"},
        {"insert lines per data, list", "SpeedButton27", "SpeedButton24", nullptr, "Memo3", true,
         [](T& t) { t.memo("Memo4")->setPlainText(QStringLiteral("<>")); }, "<>\n"},
        {"replace data with list", "SpeedButton83", "SpeedButton82", nullptr, "Memo8", false,
         [](T& t) { t.combo("PieComboBox12")->setEditText(QStringLiteral("b")); }},
        {"read me", "SpeedButton56", "SpeedButton49", nullptr, "Memo9", true,
         [](T& t) {
             t.box("CheckBox16")->setChecked(false);
             t.box("CheckBox18")->setChecked(false);
         }},
    };
    // The field's texts: no final break, a final break, an empty last line.
    const std::vector<std::string> fields = {"a\nb", "a\nb\n", "a\n\n"};
    const std::string input = "a b\r\nb a\r\nb\r\n\r\nc\r\n";
    // The placeholder file's rule: the lines the run took from the field, each followed by a
    // line break.
    auto placeholder = [](const std::string& text, bool everyBreakIsALine) {
        if (everyBreakIsALine || (!text.empty() && text.back() != '\n'))
            return text + "\n";
        return text;
    };
    w->recipeSaveName = [this] { return std::optional<QString>(file("field")); };
    for (const FieldCase& c : cases) {
        for (const std::string& field : fields) {
            SCOPED_TRACE(std::string(c.name) + ", field '" + field + "'");
            w->editorSurface().setUtf8(input);
            w->documentReplaced();
            if (!button(QString::fromLatin1(c.modeButton))->isChecked())
                click(QString::fromLatin1(c.modeButton));
            c.fill(*this);
            const char* memoName = c.blockMemo ? c.blockMemo : c.listMemo;
            memo(memoName)->setPlainText(QString::fromStdString(field));
            boxes.clear();
            click(QString::fromLatin1(c.run));
            ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
            const std::string after(w->editorSurface().utf8View());
            EXPECT_NE(after, input) << "the case changes nothing";

            click(QStringLiteral("CopyCommandButton"));
            const QString command = QGuiApplication::clipboard()->text();
            const std::string fieldFile = placeholder(field, c.everyBreakIsALine);
            writeBytes(file("BLOCK-FILE"), c.blockMemo ? fieldFile : c.otherFile);
            writeBytes(file("LIST-FILE"), c.listMemo ? fieldFile : c.otherFile);
            QString error;
            EXPECT_EQ(runCopied(command, input, &error), after) << command.toStdString() << "\n" << error.toStdString();

            click(QStringLiteral("SaveRecipeButton"));
            EXPECT_EQ(runCopied(QStringLiteral("tabulex-cli recipe --file field.tbr"), input, &error), after)
                << readBytes(file("field.tbr")) << error.toStdString();
            click(QString::fromLatin1(c.modeButton));  // the mode up again
        }
    }
}

}  // namespace
}  // namespace tabulex::ui::test

namespace tabulex::ui::test {
namespace {

// Save Steps as Recipe: the runs since the document was opened, as a recipe that tabulex-cli
// runs to the same bytes; a field's text goes beside the recipe.
TEST_F(CommandLineTest, SavedStepsRunAsARecipeToTheWindowsResult)
{
    const std::string input = "b 123456789\r\na 987654321\r\n";
    w->editorSurface().setUtf8(input);
    deleteColumns(5, 9);
    click(QStringLiteral("SpeedButton74"));
    memo("Memo6")->setPlainText(QStringLiteral("X'\nY"));
    number(QStringLiteral("umNumberEdit24"))->setValue(1);
    click(QStringLiteral("SpeedButton73"));
    sortFrom(1);
    const std::string result(w->editorSurface().utf8View());
    ASSERT_NE(result, input);

    w->recipeSaveName = [this] { return std::optional<QString>(file("my steps")); };
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(readBytes(file("my steps.tbr")),
              "# Tabulex recipe: 3 steps\n"
              "delete-column --start 5 --end 9\n"
              "insert-column --block-file 'my steps.step2.txt' --at 1\n"
              "sort --start 1\n");
    EXPECT_EQ(readBytes(file("my steps.step2.txt")), "X'\nY\n");
    QString error;
    EXPECT_EQ(runCopied(QStringLiteral("tabulex-cli recipe --file 'my steps.tbr'"), input, &error), result)
        << error.toStdString();

    // Saving the document starts the steps again.
    choose(file("saved.txt"), 1);  // as plain text
    click(QStringLiteral("SpeedButton25"));
    ASSERT_EQ(readBytes(file("saved.txt")), result);
    boxes.clear();
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning,
                                        QStringLiteral("No operation has run since the document was opened or saved.")}}));
}

// Saving the steps again over the same name asks before it replaces the recipe and the files
// beside it; No leaves every file as it was. One step is "1 step".
TEST_F(CommandLineTest, SavedStepsAskBeforeReplacingTheirFiles)
{
    w->editorSurface().setUtf8("b 1\r\na 2\r\n");
    click(QStringLiteral("SpeedButton74"));
    memo("Memo6")->setPlainText(QStringLiteral("X"));
    number(QStringLiteral("umNumberEdit24"))->setValue(1);
    click(QStringLiteral("SpeedButton73"));
    w->recipeSaveName = [this] { return std::optional<QString>(file("again")); };
    boxes.clear();
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readBytes(file("again.tbr")), "# Tabulex recipe: 1 step\ninsert-column --block-file again.step1.txt --at 1\n");
    writeBytes(file("again.step1.txt"), "mine");

    answers = {Answer::No};
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Question,
                                        QStringLiteral("These files already exist: again.tbr, again.step1.txt.  "
                                                       "Replace them?")}}));
    EXPECT_EQ(readBytes(file("again.step1.txt")), "mine");

    boxes.clear();
    answers = {Answer::Yes};
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(readBytes(file("again.step1.txt")), "X\n");

    // A step file alone in the way is named alone.
    std::filesystem::remove(file("again.tbr").toStdString());
    boxes.clear();
    answers = {Answer::No};
    click(QStringLiteral("SaveRecipeButton"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Question, QStringLiteral("again.step1.txt already exists.  Replace it?")}}));
    EXPECT_FALSE(std::filesystem::exists(file("again.tbr").toStdString()));
}

// Run Recipe whose program lasts longer than one wait (it reads its list from a pipe that the
// test fills once the window handles its events) and ends while the window handles its events
// (a pass of events that lasts until the program has ended, as a long repaint can): the run
// completes with the recipe's result.
TEST_F(CommandLineTest, ARecipeThatEndsWhileTheWindowHandlesItsEventsCompletes)
{
    Texts rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back("row " + std::to_string(100000 + i));
    setText(rows);
    const QByteArray list = QFile::encodeName(file("list.pipe"));
    ASSERT_EQ(mkfifo(list.constData(), 0600), 0);
    writeBytes(file("long.tbr"), "delete-lines-per-data --list-file list.pipe\nsort --descending\n");
    w->recipeOpenName = [this] { return std::optional<QString>(file("long.tbr")); };
    // Should the window never return from the run, the test ends with a message instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "Run Recipe never returned after its program ended\n");
        std::abort();
    });
    watchdog.start(60000);
    QTimer::singleShot(0, [&list] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The list, once the program has opened the pipe.
        int fd = -1;
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            fd = ::open(list.constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                QThread::msleep(1);
        }
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "row 100005\n", 11), 11);
            ::close(fd);
        }
        // Waits, without collecting it, until the program has ended, then lets the window see it.
        while (std::chrono::steady_clock::now() < deadline) {
            siginfo_t info{};
            if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0)
                break;
            QThread::msleep(1);
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    });
    click(QStringLiteral("RunRecipeButton"));
    watchdog.stop();
    EXPECT_TRUE(boxes.empty());
    rows.erase(rows.begin() + 5);
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(text(), rows);
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Run Recipe long.tbr"));
}

// Run Recipe: the recipe's steps over the shown text as one step to undo; a refused step names
// itself and leaves the text as it was.
TEST_F(CommandLineTest, ARecipeRunsAsOneStepAndARefusalNamesItsStep)
{
    setText({"b 9", "a 1"});
    // The first step cuts "b " and "a ", leaving "9" and "1", and the sort turns them round. The
    // comment line does not count as a step.
    writeBytes(file("two.tbr"), "# two steps\ndelete-column --start 1 --end 3\nsort\n");
    w->recipeOpenName = [this] { return std::optional<QString>(file("two.tbr")); };
    click(QStringLiteral("RunRecipeButton"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text(), (Texts{"1", "9"}));
    EXPECT_EQ(undoHint(), QStringLiteral("Undo Run Recipe two.tbr"));
    // A single undo passes over both steps; the state between them, "9", "1", never appears.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"b 9", "a 1"}));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"1", "9"}));

    // The sort is accepted and the second step is refused because its rows run from 3 to 2. The
    // message must count from 1 and put the step's number and command before the usual refusal
    // text.
    writeBytes(file("refused.tbr"), "sort\ndelete-column --start 1 --end 2 --from 3 --to 2\n");
    w->recipeOpenName = [this] { return std::optional<QString>(file("refused.tbr")); };
    click(QStringLiteral("RunRecipeButton"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning,
                                        QStringLiteral("Step 2 (delete-column): Row restraint To position must be "
                                                       "greater than From position.")}}));
    EXPECT_EQ(text(), (Texts{"1", "9"}));
}

}  // namespace
}  // namespace tabulex::ui::test
