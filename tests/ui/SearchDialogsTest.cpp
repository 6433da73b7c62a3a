// The Find / Replace and Replace Special dialogs, the Break Up File and Replace Byte in File
// panels, and closing the window while the spreadsheet surface is shown.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QApplication>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/FindReplaceDialog.h"
#include "ui/TokenReplaceDialog.h"
#include "ui/panels/ByteToolPanel.h"

namespace tabulex::ui::test {
namespace {

// Drives the real window by clicking controls looked up by object name, then compares the editor's
// text, the spreadsheet surface's rows, the message boxes, the clipboard and the files written. A
// dialog test sets the text first and then opens the dialog, since opening reads the clipboard,
// moves the caret to the top and takes the undo snapshot; the presses that follow work from the
// caret or selection the previous press left. The order of presses is therefore part of each
// expectation. Beeps are counted as differences from a starting value. The byte tools' tests build
// on the same fixture, but feed file names to the browse buttons through a replaced chooser.
class SearchDialogsTest : public ShellTest {
protected:
    FindReplaceDialog& findReplace() { return shell->findReplaceDialog(); }
    ReplaceSpecialDialog& replaceSpecial() { return shell->replaceSpecialDialog(); }
    // Finds a child by object name and type. The default type suits checks that need only a
    // widget, such as isEnabled on labels and fields alike. A missing child is reported with its
    // name, but null is still returned, because the fatal ASSERT macros can't be used in a
    // function that returns a value.
    template <class T = QWidget>
    T* in(QWidget& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // click() runs the connected handlers before it returns, so the result can be checked on the
    // next line. On a disabled button it does nothing, which then shows as a failed expectation
    // about the text.
    void press(QWidget& dialog, const char* name) { in<QAbstractButton>(dialog, name)->click(); }
    QString selected() const { return w->editor().selectedText(); }
    // The spreadsheet surface shown with this text, as its mode leaves it.
    void showSpreadsheet(const Texts& lines)
    {
        // setChecked doesn't emit clicked, so nothing tied to a click can be counted on here. The
        // flag, the visibility of both widgets and the rows are therefore set by hand in the lines
        // below.
        button(QStringLiteral("SpeedButton79"))->setChecked(true);
        w->delimiterSurfaceActive = true;
        w->editor().hide();
        w->spreadsheet().show();
        w->spreadsheetSurface().setLines(toLines(lines));
    }
    Texts sheet() const { return toTexts(w->spreadsheetSurface().lines()); }
    void openFindReplace(const QString& clipboard)
    {
        // The clipboard has to be filled before the click, because the dialog takes its search
        // text from it while opening.
        QGuiApplication::clipboard()->setText(clipboard);
        click(QStringLiteral("SpeedButton30"));
    }
};

TEST_F(SearchDialogsTest, FindReplaceOpensWithTheClipboardAndTheCaretAtTheTop)
{
    setText({"x", "cat Cat cAt"});
    // Caret, mode and row restraint are all moved away from the values expected after opening, so
    // that the checks for caret {0, 0}, mode 0 and first row 0 prove a reset and not just an
    // untouched start.
    w->editorSurface().setCaret({1, 4});
    click(QStringLiteral("SpeedButton2"));
    w->session().rowRestraint.setFrom(3);
    openFindReplace(QStringLiteral("cat\nsecond line"));
    EXPECT_TRUE(findReplace().isVisible());
    EXPECT_EQ(findReplace().windowTitle(), QStringLiteral("Find / Replace"));
    EXPECT_EQ(w->mode(), 0);
    EXPECT_EQ(findReplace().findField()->text(), QStringLiteral("cat"));  // the first line of it
    EXPECT_EQ(findReplace().findField()->selectedText(), QStringLiteral("cat"));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{0, 0}));
    EXPECT_EQ(w->session().rowRestraint.from(), 0);
    // The snapshot for Undo holds the text as it stood when the dialog was opened, before any
    // replacement.
    EXPECT_EQ(w->session().undoSnapshot.lines(), toLines({"x", "cat Cat cAt"}));
    // The four controls for replacing start out disabled and follow the check box, so a test that
    // wants to replace must click replaceEnabled() first.
    for (const char* name : {"Label2", "Edit2", "BitBtn2", "BitBtn3"})
        EXPECT_FALSE(in(findReplace(), name)->isEnabled()) << name;
    findReplace().replaceEnabled()->click();
    for (const char* name : {"Label2", "Edit2", "BitBtn2", "BitBtn3"})
        EXPECT_TRUE(in(findReplace(), name)->isEnabled()) << name;

    // Opened again: the clipboard replaces the whole earlier entry; an empty one keeps it.
    findReplace().close();
    openFindReplace(QStringLiteral("dog"));
    EXPECT_EQ(findReplace().findField()->text(), QStringLiteral("dog"));
    findReplace().close();
    QGuiApplication::clipboard()->clear();
    click(QStringLiteral("SpeedButton30"));
    EXPECT_EQ(findReplace().findField()->text(), QStringLiteral("dog"));
}

TEST_F(SearchDialogsTest, FindSelectsEachOccurrenceThenSaysThereIsNoFurtherOne)
{
    setText({"cat Cat cAt"});
    openFindReplace(QStringLiteral("cat"));
    const QString expected[] = {QStringLiteral("cat"), QStringLiteral("Cat"), QStringLiteral("cAt")};
    // With Match Case off all three spellings count. Each press goes on behind the current
    // selection, so the three presses give three different words and not the first one again.
    for (const QString& word : expected) {
        press(findReplace(), "BitBtn1");
        EXPECT_EQ(selected(), word);
        EXPECT_TRUE(findReplace().notice()->isHidden());
    }
    press(findReplace(), "BitBtn1");
    EXPECT_FALSE(findReplace().notice()->isHidden());
    EXPECT_EQ(findReplace().notice()->text(), QStringLiteral("No further occurrences."));
    // The end of the search is told by the notice inside the dialog; no message box may interrupt
    // the user for it.
    EXPECT_TRUE(boxes.empty());
    // "To Top / Bottom" goes back to the start and hides the notice; Match Case finds one word.
    press(findReplace(), "SpeedButton81");
    EXPECT_TRUE(findReplace().notice()->isHidden());
    findReplace().matchCase()->setChecked(true);
    // Only the first word matches in case, so the second press has to run out. A search that still
    // ignored case would select "Cat" there and leave the notice hidden.
    press(findReplace(), "BitBtn1");
    press(findReplace(), "BitBtn1");
    EXPECT_FALSE(findReplace().notice()->isHidden());
    // A mouse-button release in the editor hides the notice too.
    QTest::mouseClick(w->editor().viewport(), Qt::LeftButton);
    EXPECT_TRUE(findReplace().notice()->isHidden());
}

TEST_F(SearchDialogsTest, ReplaceAndReplaceAllChangeTheEditorAndUndoGivesTheTextBack)
{
    setText({"cat and cat", "a cat"});
    // Cleared after the text is set, so that the flag found true further down can only come from
    // the replacement.
    w->session().textChanged = false;
    openFindReplace(QStringLiteral("cat"));
    findReplace().replaceEnabled()->click();
    findReplace().replaceField()->setText(QStringLiteral("dog"));
    press(findReplace(), "BitBtn2");  // nothing selected yet: finds
    EXPECT_EQ(text(), (Texts{"cat and cat", "a cat"}));
    // Now a match is selected: it's replaced and the next one is selected in the same press. The
    // first row becomes "dog and cat" with its second word selected, ready for another press.
    press(findReplace(), "BitBtn2");
    EXPECT_EQ(text(), (Texts{"dog and cat", "a cat"}));
    EXPECT_EQ(selected(), QStringLiteral("cat"));
    EXPECT_TRUE(w->session().textChanged);
    // Two occurrences are left, the selected one in the first row and one in the second. The
    // selected one has to be included, or the first row would stay "dog and cat".
    press(findReplace(), "BitBtn3");  // the selected one and all after it
    EXPECT_EQ(text(), (Texts{"dog and dog", "a dog"}));
    EXPECT_FALSE(findReplace().notice()->isHidden());
    // Each replacement is a step: Undo takes them back one at a time, Redo gives them again.
    EXPECT_EQ(button(QStringLiteral("SpeedButton4"))->statusTip(), QStringLiteral("Undo Replace All"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"dog and cat", "a cat"}));
    EXPECT_EQ(button(QStringLiteral("SpeedButton4"))->statusTip(), QStringLiteral("Undo Replace"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"cat and cat", "a cat"}));
    // Two steps were undone, so two clicks are needed to get from "cat and cat" over "dog and cat"
    // back to "dog and dog".
    click(QStringLiteral("RedoButton"));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"dog and dog", "a dog"}));
}

TEST_F(SearchDialogsTest, ReplaceAllKeepsEveryBreakAndTheMissingFinalOneOfTheEditorsBytes)
{
    // Rows of ASCII (worked on as their bytes) and beyond it, breaks of two kinds, no final break.
    const std::string before = "a,b\r\n\xC3\xA9,x\nlast,";
    // The text is handed over with a final break and false as the second argument. The assertion
    // below makes sure that the editor then holds it without that break, which the rest of the
    // test depends on.
    w->editorSurface().restoreText("a,b\r\n\xC3\xA9,x\nlast,\r\n", false, {});
    ASSERT_EQ(w->editorSurface().utf8View(), before);
    openFindReplace(QStringLiteral(","));
    findReplace().replaceEnabled()->click();
    findReplace().replaceField()->setText(QStringLiteral(";"));
    press(findReplace(), "BitBtn3");
    EXPECT_EQ(w->editorSurface().utf8View(), "a;b\r\n\xC3\xA9;x\nlast;");
    // The last row is now "last;", five characters long, and the rows count from 0: row 2, column
    // 5 is the position behind its semicolon.
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{2, 5}));  // right after the last one
    // Nothing left to replace: the text is not written again, and Undo still takes back the one step.
    press(findReplace(), "BitBtn3");
    EXPECT_EQ(w->editorSurface().utf8View(), "a;b\r\n\xC3\xA9;x\nlast;");
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(w->editorSurface().utf8View(), before);
}

// Replace All from the top of the text is copied and saved as its find-replace command; from
// further down it is a step without one, and Copy as Command Line says so. A Find is no step.
TEST_F(SearchDialogsTest, ReplaceAllFromTheTopIsItsFindReplaceCommand)
{
    setText({"Cat and cat", "a cat"});
    openFindReplace(QStringLiteral("cat"));
    findReplace().replaceEnabled()->click();
    // The apostrophe is chosen to test the quoting. Inside single quotes a shell can't escape one,
    // so the command closes the quotes, adds an escaped apostrophe and opens them again:
    // 'it'\''s'.
    findReplace().replaceField()->setText(QStringLiteral("it's"));
    press(findReplace(), "BitBtn3");
    ASSERT_EQ(text(), (Texts{"it's and it's", "a it's"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli find-replace --find cat --replace 'it'\\''s'"));
    // The name is given without an extension, yet the file read below is replace.tbr, so saving
    // adds the extension itself.
    w->recipeSaveName = [this] { return std::optional<QString>(file("replace")); };
    click(QStringLiteral("SaveRecipeButton"));
    // The recipe holds a heading with the number of steps, then the same command as the one
    // copied, but without the program's name before it.
    EXPECT_EQ(readBytes(file("replace.tbr")), "# Tabulex recipe: 1 step\nfind-replace --find cat --replace 'it'\\''s'\n");

    // A Find: Copy as Command Line copies nothing, beeps and says why.
    click(QStringLiteral("SpeedButton4"));
    press(findReplace(), "SpeedButton81");  // to the top
    press(findReplace(), "BitBtn1");
    // A known text is put on the clipboard, so that a refused copy can be told from one that
    // emptied or replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const int beeps = w->host().beeps();
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(w->host().beeps(), beeps + 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel1"))->text(), QStringLiteral("Find has no command line to copy."));
    // Replace All from the second occurrence on: a step, but no command.
    press(findReplace(), "BitBtn1");
    press(findReplace(), "BitBtn3");
    ASSERT_EQ(text(), (Texts{"Cat and it's", "a it's"}));
    EXPECT_EQ(button(QStringLiteral("SpeedButton4"))->statusTip(), QStringLiteral("Undo Replace All"));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(w->host().beeps(), beeps + 2);
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel1"))->text(),
              QStringLiteral("Replace All has no command line to copy."));
    // From the first occurrence found from the top it is the same as from the top.
    click(QStringLiteral("SpeedButton4"));
    // The search text is in capitals while the text has "and". The match is the only one, nothing
    // before it was skipped, and the command keeps the spelling as entered, AND.
    findReplace().findField()->setText(QStringLiteral("AND"));
    findReplace().replaceField()->setText(QStringLiteral("&"));
    press(findReplace(), "SpeedButton81");
    press(findReplace(), "BitBtn1");
    ASSERT_EQ(selected(), QStringLiteral("and"));
    press(findReplace(), "BitBtn3");
    ASSERT_EQ(text(), (Texts{"Cat & cat", "a cat"}));
    click(QStringLiteral("CopyCommandButton"));
    // The ampersand is quoted because a shell would otherwise take it as the sign to run the
    // command in the background.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tabulex-cli find-replace --find AND --replace '&'"));
    // Matching case, the bytes above are searched as they are: "Cat" is no occurrence of "cat".
    click(QStringLiteral("SpeedButton4"));
    findReplace().matchCase()->setChecked(true);
    findReplace().findField()->setText(QStringLiteral("cat"));
    findReplace().replaceField()->setText(QStringLiteral("dog"));
    press(findReplace(), "SpeedButton81");
    press(findReplace(), "BitBtn1");
    press(findReplace(), "BitBtn1");  // past "cat" in the first row, to the one in the second
    press(findReplace(), "BitBtn3");
    // The "cat" in the first row was passed over by the second Find and is still there. The
    // command would have replaced it, so this run has none either and the count of beeps goes up
    // to three.
    ASSERT_EQ(text(), (Texts{"Cat and cat", "a dog"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(w->host().beeps(), beeps + 3);
    click(QStringLiteral("SpeedButton4"));
    press(findReplace(), "SpeedButton81");
    // From the top the first match is the "cat" at the end of the first row. "Cat" stands before
    // it but is no match here, so nothing was skipped and the command with --match-case gives the
    // same text.
    press(findReplace(), "BitBtn1");
    press(findReplace(), "BitBtn3");
    ASSERT_EQ(text(), (Texts{"Cat and dog", "a dog"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("tabulex-cli find-replace --find cat --replace dog --match-case"));
}

// Replace Special's buttons are steps with their replace-special commands.
TEST_F(SearchDialogsTest, ReplaceSpecialIsAStepWithItsCommand)
{
    setText({"a;b;c"});
    // This button shows the spreadsheet surface by itself. The row set in the editor moves there
    // with it, which is why the checks below read sheet() and not text().
    click(QStringLiteral("SpeedButton80"));
    replaceSpecial().findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral(";"));
    replaceSpecial().tokenList()->setCurrentText(QStringLiteral("{TAB}"));
    // A quantity of 2 puts two tabs in place of each semicolon, so "a;b" becomes "a", two tabs and
    // "b".
    replaceSpecial().quantity()->setValue(2);
    // Button2 replaces a single occurrence and its command carries --once. Button3 below replaces
    // all that are left, and its command has no such option.
    press(replaceSpecial(), "Button2");
    ASSERT_EQ(sheet(), (Texts{"a\t\tb;c"}));
    click(QStringLiteral("CopyCommandButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("tabulex-cli replace-special --text ';' --token '{TAB}' --quantity 2 --once"));
    press(replaceSpecial(), "Button3");
    ASSERT_EQ(sheet(), (Texts{"a\t\tb\t\tc"}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(sheet(), (Texts{"a\t\tb;c"}));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(sheet(), (Texts{"a\t\tb\t\tc"}));
    click(QStringLiteral("CopyCommandButton"));  // after Redo: the newest step's command
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("tabulex-cli replace-special --text ';' --token '{TAB}' --quantity 2"));
}

TEST_F(SearchDialogsTest, WhileTheSpreadsheetSurfaceIsShownTheDialogWorksThere)
{
    setText({"a,b"});
    openFindReplace(QStringLiteral(","));
    // The surface is shown only after the dialog was opened over the editor. The replacement must
    // still land in the surface, so the target is settled when the button is pressed, not when the
    // dialog opens.
    showSpreadsheet({"1,2", "3,4"});
    findReplace().replaceEnabled()->click();
    findReplace().replaceField()->setText(QStringLiteral(";"));
    press(findReplace(), "BitBtn3");
    EXPECT_EQ(sheet(), (Texts{"1;2", "3;4"}));
    // The editor's own row also contains a comma. That it survives shows that the hidden editor
    // wasn't searched as well.
    EXPECT_EQ(text(), Texts{"a,b"});
}

TEST_F(SearchDialogsTest, ReplaceAllIsRefusedWhileARunIsUnderWayAndStoppedByStopProcessing)
{
    setText({"a", "a"});
    openFindReplace(QStringLiteral("a"));
    findReplace().replaceEnabled()->click();
    findReplace().replaceField()->setText(QStringLiteral("b"));
    const int beeps = w->host().beeps();
    // The button is pressed from inside a running operation, so a second run would begin before
    // the first has ended. It's refused with a beep, and the text stays as it was.
    w->runOperation([&] {
        press(findReplace(), "BitBtn3");
        return Outcome::Completed;
    });
    EXPECT_EQ(w->host().beeps(), beeps + 1);
    EXPECT_EQ(text(), (Texts{"a", "a"}));

    // The stop is polled before the first line and then once per megabyte or so: it comes at
    // the second poll, after the first megabyte was replaced.
    setText(Texts(600000, "a"));
    w->host().setYieldInterval(0);
    int ticks = 0;
    QTimer timer;
    // A timer of 0 ms fires whenever the run lets the event loop work, so the ticks count these
    // moments. The comparison with 2 clicks the stop button just once, however often the timer
    // fires.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 2)
            click(QStringLiteral("SpeedButton77"));
    });
    timer.start(0);
    // Replace All starts at the caret, so it's sent to the top first. Otherwise the first row
    // might not be among those replaced, and the check of front() would mean nothing.
    press(findReplace(), "SpeedButton81");
    press(findReplace(), "BitBtn3");
    timer.stop();
    const Texts now = text();
    EXPECT_EQ(now.front(), "b");  // what was replaced stays
    EXPECT_EQ(now.back(), "a");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    // The progress bar has to go away after a stopped run too, not only after a completed one.
    EXPECT_TRUE(findReplace().progress()->isHidden());
}

TEST_F(SearchDialogsTest, TheClipboardReplacesTheEntryAfterAButtonTookTheFocus)
{
    setText({"cat two"});
    openFindReplace(QStringLiteral("cat"));
    // A button that takes the focus takes the field's selection with it.
    findReplace().findField()->deselect();
    press(findReplace(), "BitBtn1");
    findReplace().close();
    // Nothing is selected in the field now. Pasting over the selection would therefore add "two"
    // to the old "cat", where the whole entry has to be replaced and then selected.
    openFindReplace(QStringLiteral("two"));
    EXPECT_EQ(findReplace().findField()->text(), QStringLiteral("two"));
    EXPECT_EQ(findReplace().findField()->selectedText(), QStringLiteral("two"));
}

TEST_F(SearchDialogsTest, AnActivationReportedAfterTheCloseLeavesReplaceSpecialUsable)
{
    openFindReplace(QStringLiteral("x"));
    press(findReplace(), "BitBtn4");
    ASSERT_FALSE(findReplace().isVisible());
    // A window system may report an activation when the dialog is already closed. This is imitated
    // by making the dialog the active window and sending the event by hand. If the handler
    // disabled SpeedButton80 now, no later close would enable it again.
    QEvent activation(QEvent::ActivationChange);
    QApplication::setActiveWindow(&findReplace());
    QCoreApplication::sendEvent(&findReplace(), &activation);
    EXPECT_TRUE(button(QStringLiteral("SpeedButton80"))->isEnabled());
}

TEST_F(SearchDialogsTest, ClosingFindReplaceGivesReplaceSpecialBack)
{
    openFindReplace(QStringLiteral("x"));
    button(QStringLiteral("SpeedButton80"))->setEnabled(false);  // as the dialog's activation does
    press(findReplace(), "BitBtn4");
    EXPECT_FALSE(findReplace().isVisible());
    EXPECT_TRUE(button(QStringLiteral("SpeedButton80"))->isEnabled());
}

TEST_F(SearchDialogsTest, ReplaceSpecialWorksInTheSpreadsheetSurface)
{
    setText({"untouched"});
    showSpreadsheet({"a;b;c", "d;e"});
    click(QStringLiteral("SpeedButton80"));
    ASSERT_TRUE(replaceSpecial().isVisible());
    EXPECT_EQ(replaceSpecial().windowTitle(), QStringLiteral("Replace Special"));
    // The snapshot is taken from the surface, which is what this dialog changes, and not from the
    // editor's "untouched".
    EXPECT_EQ(w->session().undoSnapshot.lines(), toLines({"a;b;c", "d;e"}));
    EXPECT_EQ(replaceSpecial().tokenList()->count(), 264);
    // No token is chosen at first. The first press of Button2 must therefore end in the warning
    // before anything is replaced, although a semicolon to find is entered.
    EXPECT_EQ(replaceSpecial().tokenList()->currentIndex(), -1);
    EXPECT_EQ(replaceSpecial().quantity()->value(), 1);
    EXPECT_EQ(replaceSpecial().quantity()->maximum(), 10000);

    replaceSpecial().textField()->setText(QStringLiteral(";"));
    press(replaceSpecial(), "Button2");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("No replace character selected.")}}));
    replaceSpecial().tokenList()->setCurrentText(QStringLiteral("{TAB}"));
    replaceSpecial().quantity()->setValue(2);
    press(replaceSpecial(), "Button2");
    EXPECT_EQ(sheet(), (Texts{"a\t\tb;c", "d;e"}));
    // The single replacement above took only the first semicolon. This one takes the rest, in the
    // first row and in the second.
    press(replaceSpecial(), "Button3");
    EXPECT_EQ(sheet(), (Texts{"a\t\tb\t\tc", "d\t\te"}));
    press(replaceSpecial(), "Button2");
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Could not find any further occurrences.")}));
    EXPECT_EQ(text(), Texts{"untouched"});
    // Undo gives the surface back as Replace All found it.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(sheet(), (Texts{"a\t\tb;c", "d;e"}));
    // Neither button works while another run is under way.
    const int beeps = w->host().beeps();
    // After the Undo there are semicolons left in both rows, so either button would have something
    // to change. Each must beep instead, which makes two beeps, and leave the rows alone.
    w->runOperation([&] {
        press(replaceSpecial(), "Button2");
        press(replaceSpecial(), "Button3");
        return Outcome::Completed;
    });
    EXPECT_EQ(w->host().beeps(), beeps + 2);
    EXPECT_EQ(sheet(), (Texts{"a\t\tb;c", "d;e"}));
}

TEST_F(SearchDialogsTest, ReverseSwapsTheRowsAndTheDirection)
{
    showSpreadsheet({"a\tb\tc"});
    click(QStringLiteral("SpeedButton80"));
    EXPECT_EQ(replaceSpecial().rowOf(replaceSpecial().textField()), 0);
    // Reversed, the token list stands in the upper row as what to find, and the text below is what
    // to put in its place. The quantity belongs to the token as replacement, so it's disabled
    // together with its label.
    replaceSpecial().reverse()->click();
    EXPECT_EQ(replaceSpecial().rowOf(replaceSpecial().tokenList()), 0);
    EXPECT_EQ(replaceSpecial().rowOf(replaceSpecial().textField()), 1);
    EXPECT_FALSE(replaceSpecial().quantity()->isEnabled());
    EXPECT_FALSE(in(replaceSpecial(), "Label3")->isEnabled());
    replaceSpecial().tokenList()->setCurrentText(QStringLiteral("{TAB}"));
    replaceSpecial().textField()->setText(QStringLiteral(","));
    press(replaceSpecial(), "Button3");
    EXPECT_EQ(sheet(), Texts{"a,b,c"});
    replaceSpecial().reverse()->click();
    EXPECT_EQ(replaceSpecial().rowOf(replaceSpecial().textField()), 0);
    EXPECT_TRUE(replaceSpecial().quantity()->isEnabled());
    // Typed characters never stand in the token list.
    QTest::keyClicks(replaceSpecial().tokenList(), QStringLiteral("zz"));
    EXPECT_EQ(replaceSpecial().tokenList()->currentText(), QStringLiteral("{TAB}"));
}

TEST_F(SearchDialogsTest, ReplaceSpecialEntersTheSpreadsheetModeAndClosesWithAModeChange)
{
    click(QStringLiteral("SpeedButton80"));
    EXPECT_TRUE(button(QStringLiteral("SpeedButton79"))->isChecked());
    EXPECT_EQ(w->mode(), 79);
    EXPECT_TRUE(replaceSpecial().isVisible());
    // Choosing another mode closes the dialog, since it works on the spreadsheet surface that
    // belongs to mode 79.
    click(QStringLiteral("SpeedButton2"));
    EXPECT_FALSE(replaceSpecial().isVisible());
}

TEST_F(SearchDialogsTest, ClosingTheWindowBringsTheSpreadsheetTextBackFirst)
{
    w->show();
    setText({"old"});
    // With the flag cleared, the question about saving can only come from the surface's rows being
    // brought back as changed text.
    w->session().textChanged = false;
    showSpreadsheet({"edited", "in the surface"});
    // The answer and the file name are laid down before the click, because closing asks for both
    // while the click is still being handled.
    answers = {Answer::Yes};
    choose(file("saved.txt"), 1);
    click(QStringLiteral("SpeedButton92"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Question, QStringLiteral("Tabulex text has changed.  Save?")}}));
    // The file holds the surface's rows and not "old", so the rows were brought back before the
    // text was saved.
    EXPECT_EQ(readBytes(file("saved.txt")), "edited\r\nin the surface\r\n");
    EXPECT_FALSE(w->isVisible());
}

// ---- The byte tools' panels ---------------------------------------------------------------

class ByteToolPanelsTest : public SearchDialogsTest {
protected:
    QLineEdit* field(const char* name) const { return child<QLineEdit>(QString::fromLatin1(name)); }
    // The next browse buttons choose these files, in order.
    void answerBrowsing(std::vector<QString> names)
    {
        for (const char* panel : {"ToolBar24", "ToolBar29"}) {
            auto* p = child<ByteToolPanel>(QString::fromLatin1(panel));
            // Each chooser owns a copy of the names, and mutable lets it use them up one by one.
            // The two panels thus don't take names from each other. Once the list is empty it
            // returns an empty name, which stands for a cancelled browse.
            p->chooseFile = [this, names](bool forWriting) mutable {
                browsed.push_back(forWriting);
                QString next = names.empty() ? QString() : names.front();
                if (!names.empty())
                    names.erase(names.begin());
                return next;
            };
        }
    }
    // One entry for each browse, in order: true when a file to write was asked for. Calling
    // answerBrowsing again doesn't clear it.
    std::vector<bool> browsed;
};

TEST_F(ByteToolPanelsTest, BreakUpFileFromItsPanel)
{
    // Ten bytes with a record length of 4 make ABCD, EFGH and a remainder of two, IJ. The
    // remainder is written without a break after it.
    writeBytes(file("in.dat"), "ABCDEFGHIJ");
    click(QStringLiteral("SpeedButton68"));
    EXPECT_EQ(shownPanels(), std::vector<int>{24});
    EXPECT_TRUE(field("Edit17")->isReadOnly());
    EXPECT_EQ(number(QStringLiteral("umNumberEdit23"))->doubleClickDefault(), 0);
    EXPECT_TRUE(child(QStringLiteral("ProgressBar2"))->isHidden());

    answerBrowsing({file("in.dat"), file("out.txt")});
    click(QStringLiteral("SpeedButton70"));
    click(QStringLiteral("SpeedButton71"));
    EXPECT_EQ(browsed, (std::vector<bool>{false, true}));
    EXPECT_EQ(field("Edit17")->text(), file("in.dat"));
    EXPECT_EQ(field("Edit18")->text(), file("out.txt"));
    click(QStringLiteral("SpeedButton69"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("New CR terminated record length can not be 0.")}}));
    number(QStringLiteral("umNumberEdit23"))->setValue(4);
    click(QStringLiteral("SpeedButton69"));
    EXPECT_EQ(readBytes(file("out.txt")), "ABCD\r\nEFGH\r\nIJ");
    EXPECT_TRUE(child(QStringLiteral("ProgressBar2"))->isHidden());
    // The only box is still the refusal of length 0 from before: a run that succeeds shows none.
    EXPECT_EQ(boxes.size(), 1u);

    // A cancelled browse leaves its field empty; entering the mode clears both fields.
    answerBrowsing({});
    click(QStringLiteral("SpeedButton71"));
    EXPECT_EQ(field("Edit18")->text(), QString());
    click(QStringLiteral("SpeedButton69"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Enter Input/Output file names.")}));
    // The first click releases the button and leaves the mode, the second enters it again. Only
    // entering clears the fields.
    click(QStringLiteral("SpeedButton68"));
    click(QStringLiteral("SpeedButton68"));
    EXPECT_EQ(field("Edit17")->text(), QString());
}

TEST_F(ByteToolPanelsTest, ALongPathShowsItsNameAndItsWholeSpellingOnHover)
{
    w->show();
    click(QStringLiteral("SpeedButton68"));
    const QString path = file("a folder with a rather long name/and another one below it/the input file.dat");
    answerBrowsing({path});
    click(QStringLiteral("SpeedButton70"));
    QLineEdit* input = field("Edit17");
    // The field shortens only what it shows. Its text stays the complete path, so code that reads
    // it gets a usable file name.
    EXPECT_EQ(input->text(), path);
    EXPECT_EQ(input->toolTip(), path);
    // Hovering shows the whole path as the field's tooltip and, with hints on, in the status bar.
    w->setHintsEnabled(true);
    // The enter event is made by hand, with local, window and global positions, so the hint in the
    // status bar doesn't depend on where the real mouse is.
    QEnterEvent enter(QPointF(10, 5), QPointF(10, 5), QPointF(input->mapToGlobal(QPoint(10, 5))));
    QApplication::sendEvent(input, &enter);
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel1"))->text(), path);
    QHelpEvent hover(QEvent::ToolTip, QPoint(10, 5), input->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(input, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), path);
    EXPECT_TRUE(input->testAttribute(Qt::WA_AlwaysShowToolTips));  // also before the window is active again
    // The name is read from the field as it shows, middle left out where the field is short.
    EXPECT_GE(input->width(), input->fontMetrics().horizontalAdvance(QStringLiteral("the input file.dat")));
}

TEST_F(ByteToolPanelsTest, ReplaceByteInFileFromItsPanel)
{
    writeBytes(file("dos.txt"), "a\r\nb\r\n");
    click(QStringLiteral("SpeedButton87"));
    EXPECT_EQ(shownPanels(), std::vector<int>{29});
    auto* find = child<QComboBox>(QStringLiteral("ComboBox2"));
    auto* replace = child<QComboBox>(QStringLiteral("ComboBox3"));
    EXPECT_EQ(find->count(), 264);
    EXPECT_EQ(find->currentIndex(), -1);
    // Input and output get the same name. The find and replace entries are still empty as well, so
    // the box that appears shows that the file names are checked first.
    answerBrowsing({file("dos.txt"), file("dos.txt")});
    click(QStringLiteral("SpeedButton85"));
    click(QStringLiteral("SpeedButton86"));
    click(QStringLiteral("SpeedButton84"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Input/Output file names are identical.")}));
    answerBrowsing({file("unix.txt")});
    click(QStringLiteral("SpeedButton86"));
    click(QStringLiteral("SpeedButton84"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Enter Find/Replace parameters.")}));
    // Each carriage return becomes a space, while the line feeds stay: "a", CR, LF turns into "a",
    // space, LF.
    find->setCurrentText(QStringLiteral("{CarriageReturn}"));
    replace->setCurrentText(QStringLiteral("{Hex 20}"));
    click(QStringLiteral("SpeedButton84"));
    EXPECT_EQ(readBytes(file("unix.txt")), "a \nb \n");
    EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
}  // namespace tabulex::ui::test
