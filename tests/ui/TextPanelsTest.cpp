// Insert CR, Replace Data with Data List, Special Routines, Delete Leading/Trailing Blanks, Html
// Realign and Read Me from their panels.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "WindowFixture.h"
#include "ui/panels/ReadMePanel.h"

namespace tabulex::ui::test {
namespace {

// Works the text panels as a user would: a button selects the panel, text, caret and fields are
// set, a second button runs the routine, and the text, message boxes and session flags are
// compared. Most tests need just the window and replace its hooks or message responder where they
// want to see a call. The two shell tests at the end restart the program to check what the panels
// load and save. Buttons and fields are found by object name, so renaming a widget breaks the
// tests that use it.
class TextPanelsTest : public WindowTest {
protected:
    QString status(int panel) const { return child<QLabel>(QStringLiteral("StatusPanel%1").arg(panel))->text(); }
    std::vector<Box> warning(const char* text) const { return {{BoxKind::Warning, QString::fromUtf8(text)}}; }
};

TEST_F(TextPanelsTest, InsertCrTakesItsWidthFromTheCaret)
{
    click(QStringLiteral("SpeedButton43"));
    EXPECT_EQ(shownPanels(), std::vector<int>{8});
    EXPECT_TRUE(child(QStringLiteral("Panel20"))->isHidden());
    setText({"aaa bbb", "ccc"});
    w->editorSurface().setCaret({0, 4});  // after the blank: lines of 3
    click(QStringLiteral("SpeedButton19"));
    // Each line is followed by a blank when the lines are joined, giving "aaa bbb ccc " with 12
    // characters, which is cut into four pieces of 3 wherever the cut falls.
    EXPECT_EQ(text(), (Texts{"aaa", " bb", "b c", "cc "}));
    EXPECT_TRUE(boxes.empty());
    // After the run the status bar shows where the caret is now.
    EXPECT_EQ(status(3), QStringLiteral("Col = %1").arg(w->editorSurface().caret().column + 1));

    setText({"the quick brown fox"});
    w->editorSurface().setCaret({0, 9});
    // With this box checked words stay whole: the cut moves on to the blank after "quick" instead
    // of falling inside the word. The blank added after "fox" ends the second line, which leaves
    // an empty third one.
    box("CheckBox3")->setChecked(true);
    click(QStringLiteral("SpeedButton19"));
    EXPECT_EQ(text(), (Texts{"the quick ", "brown fox ", ""}));

    // The caret in column 1: refused, nothing changes, the busy flag is down.
    w->editorSurface().setCaret({1, 0});
    click(QStringLiteral("SpeedButton19"));
    EXPECT_EQ(boxes, warning("Column position must be greater than 1."));
    EXPECT_EQ(text(), (Texts{"the quick ", "brown fox ", ""}));
    // A refusal leaves the run early, and it must still lower the busy flag or later actions would
    // find a run under way.
    EXPECT_EQ(w->session().busyFlag, 0);
    EXPECT_FALSE(w->isRunning());
}

TEST_F(TextPanelsTest, ReplaceDataWithListUsesItsMemoAndHistory)
{
    std::vector<int> loaded, saved;
    // The hooks stand between the window and the history files, so recording their calls shows
    // when a list is loaded or saved without touching the disk.
    w->hooks.loadHistory = [&](QComboBox* b, int file) {
        EXPECT_EQ(b->objectName(), QStringLiteral("PieComboBox12"));
        loaded.push_back(file);
    };
    w->hooks.saveHistory = [&](QComboBox*, int file) { saved.push_back(file); };
    click(QStringLiteral("SpeedButton83"));
    EXPECT_EQ(loaded, std::vector<int>{12});
    EXPECT_TRUE(child(QStringLiteral("Panel20"))->isHidden());
    auto* find = child<QComboBox>(QStringLiteral("PieComboBox12"));
    find->setEditText(QStringLiteral("X"));
    memo("Memo8")->setPlainText(QStringLiteral("1\n2\n3\n"));  // a final line break adds no entry

    // Four matches and three entries: the matches are used up in order, the fourth X stays, and no
    // message appears.
    setText({"X X X X"});
    click(QStringLiteral("SpeedButton82"));
    EXPECT_EQ(text(), Texts{"1 2 3 X"});
    EXPECT_EQ(saved, std::vector<int>{12});
    EXPECT_TRUE(boxes.empty());

    // Here the entries outnumber the matches, so entry 3 finds no place and the warning follows,
    // although the first two replacements stay in the text.
    setText({"X", "X"});
    click(QStringLiteral("SpeedButton82"));
    EXPECT_EQ(text(), (Texts{"1", "2"}));
    EXPECT_EQ(boxes, warning("Could not find any further occurrences."));
    EXPECT_EQ(saved, std::vector<int>{12});  // not saved after the message
}

TEST_F(TextPanelsTest, SpecialRoutinesRunFromTheirButtons)
{
    struct Case {
        const char* button;
        // Chooses RadioButton17 when true and RadioButton16 when false.
        bool sentence;
        Texts out;
    };
    const Texts in = {"USA and o'neil  smith. é1", "next <b>line</b>"};
    // One input serves all rows. The accented letter keeps its case and survives the removal of
    // letters, so those routines treat it as no letter, yet the routine of SpeedButton52 keeps it
    // while dropping punctuation. In the sentence row "smith", after two blanks, is the one word
    // that gets a capital.
    const std::vector<Case> cases = {
        {"SpeedButton38", false, {"USA AND O'NEIL  SMITH. é1", "NEXT <B>LINE</B>"}},
        {"SpeedButton45", false, {"usa and o'neil  smith. é1", "next <b>line</b>"}},
        {"SpeedButton36", false, {"Usa And O'Neil  Smith. é1", "Next <b>line</b>"}},
        {"SpeedButton36", true, {"USA and o'neil  Smith. é1", "next <b>line</b>"}},
        {"SpeedButton50", false, {"  '  . é1", " <></>"}},
        {"SpeedButton51", false, {"USA and o'neil  smith. é", "next <b>line</b>"}},
        {"SpeedButton52", false, {"USA and oneil  smith é1", "next blineb"}},
        {"SpeedButton54", false, {"USA and o'neil  smith. é1", "next line"}},
        {"SpeedButton98", false, {"USA and o'neil smith. é1", "next <b>line</b>"}},
    };
    click(QStringLiteral("SpeedButton23"));
    EXPECT_EQ(shownPanels(), std::vector<int>{17});
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton16"))->isChecked());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.sentence ? " sentence" : ""));
        setText(in);
        // Set in every row, because the choice made for the previous row would otherwise still
        // hold.
        child<QRadioButton>(c.sentence ? QStringLiteral("RadioButton17") : QStringLiteral("RadioButton16"))->setChecked(true);
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(text(), c.out);
        EXPECT_TRUE(boxes.empty());
        // A single Undo must bring back the whole input, so each routine has to make its change as
        // one step.
        click(QStringLiteral("SpeedButton4"));  // Undo
        EXPECT_EQ(text(), in);
    }
}

TEST_F(TextPanelsTest, TotalsShowInTheStatusBarUntilTheTextChanges)
{
    click(QStringLiteral("SpeedButton23"));
    setText({"a b", "cd"});
    w->editorSurface().setCaret({1, 0});
    click(QStringLiteral("SpeedButton53"));
    // Three characters in "a b" and two in "cd" make 5: blanks count, line breaks don't. The caret
    // at the start of the second line has 3 before it.
    EXPECT_EQ(status(4), QStringLiteral("Total Chr = 5"));
    EXPECT_EQ(status(5), QStringLiteral("Total Blk = 1"));
    EXPECT_EQ(status(6), QStringLiteral("Total Chr to Cursor = 3"));
    EXPECT_EQ(text(), (Texts{"a b", "cd"}));

    setText({"changed"});
    EXPECT_EQ(status(4), QStringLiteral("Total Chr = ?"));
    EXPECT_EQ(status(6), QStringLiteral("Total Chr to Cursor = ?"));
    click(QStringLiteral("SpeedButton53"));
    EXPECT_EQ(status(4), QStringLiteral("Total Chr = 7"));
    // The text is the same as when it was counted, but a change of mode makes the totals unknown
    // as well.
    click(QStringLiteral("SpeedButton1"));  // a change of mode
    EXPECT_EQ(status(4), QStringLiteral("Total Chr = ?"));
    EXPECT_EQ(status(5), QStringLiteral("Total Blk = ?"));
}

TEST_F(TextPanelsTest, TrimmingUsesTheRowToBar)
{
    click(QStringLiteral("SpeedButton17"));
    EXPECT_EQ(shownPanels(), std::vector<int>{7});
    EXPECT_FALSE(child(QStringLiteral("Panel20"))->isHidden());
    EXPECT_TRUE(w->captureMenuEnabled());
    setText({" \ta ", "  b\t", " c "});
    click(QStringLiteral("SpeedButton18"));
    // Leading tabs go along with leading blanks, and whatever ends a line is left alone.
    EXPECT_EQ(text(), (Texts{"a ", "b\t", "c "}));
    child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(false);
    number(QStringLiteral("umNumberEdit1"))->setValue(2);
    number(QStringLiteral("umNumberEdit9"))->setValue(3);
    click(QStringLiteral("SpeedButton44"));
    EXPECT_EQ(text(), (Texts{"a ", "b", "c"}));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{2, 0}));

    setText({"  one line  "});
    // With 0 in both fields and a single line of text, To can't be greater than From, so the run
    // is refused before it changes anything.
    number(QStringLiteral("umNumberEdit1"))->setValue(0);
    number(QStringLiteral("umNumberEdit9"))->setValue(0);
    click(QStringLiteral("SpeedButton44"));
    EXPECT_EQ(boxes, warning("Row restraint To position must\nbe greater than From position."));
    EXPECT_EQ(text(), Texts{"  one line  "});
}

TEST_F(TextPanelsTest, HtmlRealignWarnsAfterWritingTheResult)
{
    click(QStringLiteral("SpeedButton1"));
    EXPECT_EQ(shownPanels(), std::vector<int>{2});
    setText({"abc", " xy"});
    Texts shownWhenWarned;
    // Keeps a copy of the text at the moment of the warning, which proves that the result was
    // already written by then. It records the box itself, as it takes the place of the earlier
    // responder.
    w->host().setResponder([&](BoxKind kind, const QString& t, Buttons) {
        boxes.push_back({kind, t});
        shownWhenWarned = text();
        return Answer::Yes;
    });
    click(QStringLiteral("SpeedButton8"));
    // The second line is laid over the first: its leading blank lets the a through, while x and y
    // cover b and c. Covering characters that aren't blank is what sets off the warning.
    EXPECT_EQ(text(), (Texts{"abc", " xy", "axy"}));
    EXPECT_EQ(shownWhenWarned, text());
    EXPECT_EQ(boxes, warning("Data has been overlayed!"));

    // The result lines come after the text, which keeps its own line breaks; new lines get the
    // text's common one, and a text that ended without a line break still does.
    w->editorSurface().setUtf8("Name\r\n       Age\nJoe\r\n       30");
    click(QStringLiteral("SpeedButton8"));
    // Compared as raw bytes, since the list of lines would hide the line breaks. Two of the three
    // breaks are CR LF, so the new ones are too. Rows are joined in pairs, with Age and 30 landing
    // in the blank part of the row above.
    EXPECT_EQ(std::string(w->editorSurface().utf8View()),
              "Name\r\n       Age\nJoe\r\n       30\r\nName   Age\r\nJoe    30");
    EXPECT_TRUE(w->session().textChanged);
    click(QStringLiteral("SpeedButton4"));  // Undo
    EXPECT_EQ(text(), (Texts{"Name", "       Age", "Joe", "       30"}));
}

TEST_F(TextPanelsTest, ReadMeFormatsCopiesAndDeletes)
{
    click(QStringLiteral("SpeedButton56"));
    EXPECT_EQ(shownPanels(), std::vector<int>{19});
    EXPECT_TRUE(box("CheckBox15")->isChecked());
    EXPECT_FALSE(box("CheckBox4")->isChecked());
    EXPECT_TRUE(box("CheckBox16")->isChecked());
    EXPECT_TRUE(box("CheckBox18")->isChecked());
    // This box starts the formatting when text arrives; left on, it could run before the button is
    // clicked.
    box("CheckBox15")->setChecked(false);
    // One replacement per line, with the text to find before the semicolon and its substitute
    // after it.
    memo("Memo9")->setPlainText(QStringLiteral("teh;the\nø;o"));
    setText({"Hello teh world", "\ttabbed", "Bye! øøø"});
    click(QStringLiteral("SpeedButton49"));
    // The lines become one, each closed with a full stop and three blanks; the line that begins
    // with a tab is dropped. All three ø are replaced, not just the first.
    EXPECT_EQ(text(), Texts{"Hello the world.   Bye! ooo.   "});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello the world.   Bye! ooo.   \r\n"));
    // The clipboard keeps the bytes as UTF-8; they read back as the characters put there.
    w->host().setClipboardText("caf\u00e9 \u20ac\r\n\U0001F600");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00e9 \u20ac\r\n\U0001F600"));
    EXPECT_EQ(w->host().beeps(), 1);
    EXPECT_EQ(w->session().autoStartLatch, 0);

    // "Delete" takes the selected text out; without a selection it does nothing.
    setText({"keep this, drop that"});
    // "keep this," fills columns 0 to 9, so the selection from 10 to 20 takes exactly the rest of
    // the line.
    w->editor().setSelection(0, 10, 0, 20);
    click(QStringLiteral("SpeedButton105"));
    EXPECT_EQ(text(), Texts{"keep this,"});
    click(QStringLiteral("SpeedButton105"));
    EXPECT_EQ(text(), Texts{"keep this,"});
    // The small button puts the caret at the top.
    w->editorSurface().setCaret({0, 5});
    click(QStringLiteral("SpeedButton104"));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{0, 0}));
}

TEST_F(TextPanelsTest, ReadMeStartsByItselfWhenTextArrives)
{
    click(QStringLiteral("SpeedButton56"));
    // A paste of more than ten characters: formatted once the paste is complete.
    setText({"pasted from", "the web"});
    // The formatting is put off to the event loop so that it sees the complete paste; until events
    // are processed the text is as it arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), Texts{"pasted from.   the web.   "});
    EXPECT_EQ(w->session().autoStartLatch, 0);
    const Texts formatted = text();

    // Undo gives the pasted text back; it is not formatted again.
    click(QStringLiteral("SpeedButton4"));
    // Gives a start that was wrongly queued the chance to run, without which the check would pass
    // too early. The other cases below do the same.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), (Texts{"pasted from", "the web"}));

    // Ten characters or fewer, the box unchecked, another panel, or a run under way: no start.
    setText({"0123456789"});
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), Texts{"0123456789"});
    box("CheckBox15")->setChecked(false);
    setText({"long enough text"});
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), Texts{"long enough text"});
    box("CheckBox15")->setChecked(true);
    {
        // The text changes while this scope marks a run, but events are handled after it has
        // ended. A start must therefore be ruled out when the text changes, not just when the
        // queue is worked.
        RunScope run(w->session());
        setText({"during another run"});
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), Texts{"during another run"});
    EXPECT_EQ(w->session().autoStartLatch, 0);
    click(QStringLiteral("SpeedButton23"));
    setText({"another panel shown"});
    QCoreApplication::processEvents();
    EXPECT_EQ(text(), Texts{"another panel shown"});
    EXPECT_TRUE(boxes.empty());
}

class TextPanelsShellTest : public ShellTest {};

TEST_F(TextPanelsShellTest, ReadMeListComesFromItsFileAndSaveListWritesIt)
{
    writeBytes(file("rmdat.tbx"), "teh;the\r\n\xC3\xB8;o\r\n");
    ASSERT_TRUE(restart());
    auto* list = child<DataField>(QStringLiteral("Memo9"));
    // The final line break of the file ends the last entry and adds no empty one.
    EXPECT_EQ(list->toPlainText(), QStringLiteral("teh;the\nø;o"));
    list->setPlainText(QStringLiteral("a;b\n\nc;d"));
    click(QStringLiteral("SpeedButton56"));
    click(QStringLiteral("SpeedButton93"));
    // The blank line in the middle is kept, unlike in the history lists, and the last line gets
    // the break the field didn't have.
    EXPECT_EQ(readBytes(file("rmdat.tbx")), "a;b\r\n\r\nc;d\r\n");
    ASSERT_TRUE(restart());
    EXPECT_EQ(child<DataField>(QStringLiteral("Memo9"))->toPlainText(), QStringLiteral("a;b\n\nc;d"));
}

TEST_F(TextPanelsShellTest, CheckBoxesAreRememberedBetweenRuns)
{
    const char* names[] = {"CheckBox3", "CheckBox15", "CheckBox4", "CheckBox16", "CheckBox18"};
    std::vector<bool> flipped;
    for (const char* n : names) {
        auto* b = child<QCheckBox>(QString::fromLatin1(n));
        // Flipped rather than set to a fixed value, so each box differs from its mark at start and
        // a restart that merely used the defaults would fail.
        b->setChecked(!b->isChecked());
        flipped.push_back(b->isChecked());
    }
    child<QRadioButton>(QStringLiteral("RadioButton17"))->setChecked(true);
    ASSERT_TRUE(restart());
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(child<QCheckBox>(QString::fromLatin1(names[i]))->isChecked(), flipped[i]) << names[i];
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton17"))->isChecked());
    // Selecting the modes keeps the marks.
    click(QStringLiteral("SpeedButton23"));
    // Opening a panel must not put its boxes back to their defaults, which would undo the marks
    // just restored.
    click(QStringLiteral("SpeedButton56"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton17"))->isChecked());
    EXPECT_EQ(child<QCheckBox>(QStringLiteral("CheckBox15"))->isChecked(), flipped[1]);
}

}  // namespace
}  // namespace tabulex::ui::test
