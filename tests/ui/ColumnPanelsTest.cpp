// Insert a Column, the spreadsheet surface with Insert Spread Sheet Delimiter, Copy/Move a
// Column, Replace in Column and Total a Specified Column from their panels.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/ProgressPie.h"

namespace tabulex::ui::test {
namespace {

// Drives a real window the way a user does: a mode button opens a panel, fields are filled, a run
// button starts the work, and then the text, the message boxes and the recorded history calls are
// compared. In the panels that take a Start and an End, columns count from 1 and End is excluded,
// so 3 to 6 means columns 3, 4 and 5; caret positions count lines and columns from 0. While the
// delimiter mode is on, the document lives in Memo7, read by sheetText(), and text() still reads
// the editor, which gets the result when the mode is left.
const QString kOrder = QStringLiteral("Column End position must\nbe greater than Start position.");

// Replaces the window's two history hooks with recorders, so a test can check which box was loaded
// or saved, in which order and with what text, without any history file.
class ColumnPanelsTest : public WindowTest {
protected:
    // The base set-up has to come first, because the hooks are then assigned on its window w.
    void SetUp() override
    {
        WindowTest::SetUp();
        // The box's text is copied at the moment of the call, so later edits to the box do not
        // alter the record.
        w->hooks.saveHistory = [this](QComboBox* box, int file) {
            saved.push_back({box->objectName(), file, box->currentText()});
        };
        // The text stays empty for a load; expected load records therefore end in {}.
        w->hooks.loadHistory = [this](QComboBox* box, int file) { loaded.push_back({box->objectName(), file, {}}); };
    }

    // One hook call. The defaulted comparison lets whole vectors be compared, which checks the
    // number and order of calls as well as their contents.
    struct History {
        QString box;
        int file;
        QString text;
        bool operator==(const History&) const = default;
    };
    std::vector<History> saved;
    std::vector<History> loaded;
};

// Inserting at column 3 puts the block after two characters: "abcd" with "XY" gives "abXYcd". With
// CheckBox6 checked the shorter "Z" is filled with a blank to the block's width of 2, so "efgh"
// becomes "efZ gh" and the right-hand part stays aligned.
TEST_F(ColumnPanelsTest, InsertAColumnMergesTheBlockAndKeepsItsFields)
{
    setText({"abcd", "efgh"});
    // Cleared after the text is set, so that the later check proves the run itself marked the text
    // as changed.
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton74"));
    EXPECT_FALSE(rowToShown());
    EXPECT_TRUE(w->captureMenuEnabled());
    auto* memo = child<DataField>(QStringLiteral("Memo6"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit24"))->value(), 1);
    memo->setPlainText(QStringLiteral("XY\nZ\n"));  // the final line break adds no data line
    number(QStringLiteral("umNumberEdit24"))->setValue(3);
    child<QCheckBox>(QStringLiteral("CheckBox6"))->setChecked(true);
    click(QStringLiteral("SpeedButton73"));
    EXPECT_EQ(text(), (Texts{"abXYcd", "efZ gh"}));
    EXPECT_TRUE(w->session().textChanged);
    EXPECT_TRUE(boxes.empty());
    // This panel has no history to write, so even a completed run must not reach the save hook.
    EXPECT_TRUE(saved.empty());

    // Another mode and back: the fields are as they were left.
    click(QStringLiteral("SpeedButton2"));
    click(QStringLiteral("SpeedButton74"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("XY\nZ\n"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit24"))->value(), 3);
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBox6"))->isChecked());

    // Undo still takes back the insertion although the mode was switched twice since the run.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"abcd", "efgh"}));
}

// Fields 25 and 26 bound the source columns and field 27 is the target column. Refused runs must
// leave the text as it was.
TEST_F(ColumnPanelsTest, CopyAColumnChecksItsFieldsInOrder)
{
    setText({"abcdefgh", "abc"});
    click(QStringLiteral("SpeedButton75"));
    EXPECT_FALSE(rowToShown());
    click(QStringLiteral("SpeedButton76"));  // the defaults 1, 1, 1
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, kOrder}}));
    // Start and End are still 1 and 1, which is also a wrong order. Getting the zero message shows
    // that zero is checked before the order.
    number(QStringLiteral("umNumberEdit27"))->setValue(0);
    click(QStringLiteral("SpeedButton76"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Column parameters can not equal 0.")}));
    EXPECT_EQ(text(), (Texts{"abcdefgh", "abc"}));

    boxes.clear();
    number(QStringLiteral("umNumberEdit25"))->setValue(3);
    number(QStringLiteral("umNumberEdit26"))->setValue(6);
    number(QStringLiteral("umNumberEdit27"))->setValue(1);
    click(QStringLiteral("SpeedButton76"));
    // Columns 3 to 5 of the first line are "cde", placed before column 1. The second line has just
    // "c" in that range, and the copy is neither padded nor skipped.
    EXPECT_EQ(text(), (Texts{"cdeabcdefgh", "cabc"}));
    EXPECT_TRUE(boxes.empty());
}

// Goes through the refusals first, then one good run. The histories are saved by the good run
// alone, search text before replacement.
TEST_F(ColumnPanelsTest, ReplaceInColumnSavesBothHistoriesAfterACompletedRun)
{
    click(QStringLiteral("SpeedButton61"));
    // Opening the panel loads both lists, box 6 before box 7; the numbers match the file numbers
    // given to the hook.
    EXPECT_EQ(loaded, (std::vector<History>{{QStringLiteral("PieComboBox6"), 6, {}},
                                            {QStringLiteral("PieComboBox7"), 7, {}}}));
    EXPECT_FALSE(rowToShown());
    combo("PieComboBox6")->setEditText(QStringLiteral("b"));
    combo("PieComboBox7")->setEditText(QStringLiteral("X"));
    setText({"abcbcbcb", "bbbbbbbb"});
    click(QStringLiteral("SpeedButton60"));  // the defaults 1 and 1
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, kOrder}}));
    // 0 to 4 is in the right order, so this reaches the zero check, which has a different wording
    // here than in Copy a Column.
    number(QStringLiteral("umNumberEdit18"))->setValue(0);
    number(QStringLiteral("umNumberEdit19"))->setValue(4);
    click(QStringLiteral("SpeedButton60"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Column parameters incorrectly set.")}));
    // "bb" contains the searched "b", so each replacement would produce new matches. The range is
    // made valid first, so that this is the one remaining reason to refuse.
    combo("PieComboBox7")->setEditText(QStringLiteral("bb"));
    number(QStringLiteral("umNumberEdit18"))->setValue(3);
    number(QStringLiteral("umNumberEdit19"))->setValue(6);
    click(QStringLiteral("SpeedButton60"));
    EXPECT_EQ(boxes.back(), (Box{BoxKind::Warning, QStringLiteral("Replacement data contains the data to replace;\n"
                                                                  "the replacement would never end.")}));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(text(), (Texts{"abcbcbcb", "bbbbbbbb"}));

    boxes.clear();
    combo("PieComboBox7")->setEditText(QStringLiteral("X"));
    click(QStringLiteral("SpeedButton60"));
    // Columns 3 to 5 of "abcbcbcb" are "cbc", so one "b" changes; those of "bbbbbbbb" are "bbb",
    // so three do. The "b" in column 6 stays, which proves that End is excluded.
    EXPECT_EQ(text(), (Texts{"abcXcbcb", "bbXXXbbb"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(saved, (std::vector<History>{{QStringLiteral("PieComboBox6"), 6, QStringLiteral("b")},
                                           {QStringLiteral("PieComboBox7"), 7, QStringLiteral("X")}}));
}

// A total reads the text without altering it, so the changed flag must stay clear. The result goes
// into the history box and is saved from there.
TEST_F(ColumnPanelsTest, TotalShowsInItsHistoryBoxAndLeavesTheTextAlone)
{
    // Columns 3 to 8 hold "12.50 ", "(3.25)", "$1,000" and " n/a". Parentheses mean a negative
    // amount, the dollar sign and comma are ignored and "n/a" adds nothing: 12.50 - 3.25 + 1000 =
    // 1009.25.
    const Texts ledger = {"x 12.50 ", "x (3.25)", "x $1,000", "x  n/a"};
    setText(ledger);
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton63"));
    EXPECT_TRUE(rowToShown());
    EXPECT_EQ(loaded, (std::vector<History>{{QStringLiteral("PieComboBox14"), 14, {}}}));
    // Unlike the other panels' column fields, these two start at 0, yet 0 and 0 still gets the
    // order message.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit21"))->value(), 0);
    EXPECT_EQ(number(QStringLiteral("umNumberEdit22"))->value(), 0);
    click(QStringLiteral("SpeedButton62"));  // the defaults 0 and 0
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, kOrder}}));

    boxes.clear();
    number(QStringLiteral("umNumberEdit21"))->setValue(3);
    number(QStringLiteral("umNumberEdit22"))->setValue(9);
    click(QStringLiteral("SpeedButton62"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(combo("PieComboBox14")->currentText(), QStringLiteral("1009.25"));
    EXPECT_EQ(saved, (std::vector<History>{{QStringLiteral("PieComboBox14"), 14, QStringLiteral("1009.25")}}));
    EXPECT_EQ(text(), ledger);
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_TRUE(child<ProgressPie>(QStringLiteral("PieProgressBar1"))->isHidden());
    // 4 is the number of lines in the ledger.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit9"))->value(), 4);  // the restraint was normalised

    // A band that is not a number: the error box, and the total field as it was.
    setText({"1", "-", "3"});
    // Columns 1 to 2 cover the first character alone, so the second row's value is a bare "-".
    // That is an error, whereas "n/a" was passed over.
    number(QStringLiteral("umNumberEdit21"))->setValue(1);
    number(QStringLiteral("umNumberEdit22"))->setValue(2);
    click(QStringLiteral("SpeedButton62"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QStringLiteral("'-' is not a valid floating point value")}}));
    EXPECT_EQ(combo("PieComboBox14")->currentText(), QStringLiteral("1009.25"));
    // Still the one entry from the good run: a failed total is not saved.
    EXPECT_EQ(saved.size(), 1u);

    // The snapshot was replaced: Undo gives back the text as it is.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"1", "-", "3"}));
}

TEST_F(ColumnPanelsTest, CaptureAndDoubleClicksFillTheColumnFields)
{
    setText({"one", "two", "three", "0123456789", "five"});
    w->editorSurface().setCaret({3, 10});
    // The caret is set by code here, so it is recorded in the session explicitly before the
    // capture items are used.
    w->session().recordCaret(w->editorSurface());
    // One field to fill: the mode that shows it, the capture item that writes to it and the value
    // a double click puts back.
    struct Case {
        int mode;
        const char* item;
        const char* field;
        long long doubleClickDefault;
    };
    // RowPos11 and ColPos11 serve several modes, so the target field depends on the open mode and
    // not on the item alone. In modes 75 and 79 even RowPos11 delivers the caret's column.
    const Case cases[] = {
        {74, "ColPos11", "umNumberEdit24", 1}, {75, "ColPos11", "umNumberEdit25", 1},
        {75, "ColPos21", "umNumberEdit26", 1}, {75, "RowPos11", "umNumberEdit27", 1},
        {79, "RowPos11", "umNumberEdit28", 1}, {61, "ColPos11", "umNumberEdit18", 1},
        {61, "ColPos21", "umNumberEdit19", 1}, {63, "ColPos11", "umNumberEdit21", 0},
        {63, "ColPos21", "umNumberEdit22", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        click(QString::fromLatin1(modeByNumber(c.mode)->button));
        if (c.mode == 79)  // the caret is now Memo7's, at the same place
            w->session().recordCaret(w->spreadsheetSurface());
        // Emitted by hand, so that whatever is tied to the menu's opening runs without a popup
        // that would wait for input.
        emit w->captureMenu()->aboutToShow();
        child<QAction>(QString::fromLatin1(c.item))->trigger();
        NumberEdit* field = number(QString::fromLatin1(c.field));
        EXPECT_EQ(field->value(), 11);  // the caret's column + 1
        QTest::mouseDClick(field, Qt::LeftButton);
        EXPECT_EQ(field->value(), c.doubleClickDefault);
        // A second click on the mode button releases it, so the next case starts with no mode
        // open; for mode 79 this also brings the text back to the editor.
        click(QString::fromLatin1(modeByNumber(c.mode)->button));
    }
}

// A panel whose minimum width exceeded the limit would push the window wider, so both the panel's
// hint and the real window width are checked.
TEST_F(ColumnPanelsTest, EveryPanelFitsTheWindowsWidth)
{
    w->show();
    for (int mode : {74, 75, 79, 61, 63}) {
        click(QString::fromLatin1(modeByNumber(mode)->button));
        // Lets pending layout work finish before the widths are read.
        QCoreApplication::processEvents();
        EXPECT_LE(panel(modeByNumber(mode)->panel)->minimumSizeHint().width(), 800) << mode;
        EXPECT_LE(w->width(), 800) << mode;
    }
}

// ---- The spreadsheet surface -------------------------------------------------------------

TEST_F(ColumnPanelsTest, TheDocumentMovesIntoMemo7AndBack)
{
    // Buttons that are unavailable while the document is in Memo7. The same list is checked again
    // at the end, when they must be enabled.
    const char* const disabled[] = {"SpeedButton5",  "SpeedButton25", "SpeedButton26",
                                    "SpeedButton30", "SpeedButton35", "SpeedButton48"};
    setText({"abcdefgh", "ijklmnop"});
    w->editorSurface().setCaret({1, 2});
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton79"));
    EXPECT_TRUE(w->delimiterSurfaceActive);
    EXPECT_FALSE(w->spreadsheet().isHidden());
    EXPECT_TRUE(w->editor().isHidden());
    EXPECT_EQ(sheetText(), (Texts{"abcdefgh", "ijklmnop"}));
    EXPECT_EQ(w->spreadsheetSurface().caret(), (TextPosition{1, 2}));
    for (const char* name : disabled)
        EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(button(QStringLiteral("SpeedButton80"))->isEnabled());
    EXPECT_FALSE(rowToShown());
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("{TAB}"));

    // Typing happens in Memo7; the editor's text is stale meanwhile and nothing counts as changed.
    QTest::keyClicks(&w->spreadsheet(), QStringLiteral("X"));
    EXPECT_EQ(sheetText(), (Texts{"abcdefgh", "ijXklmnop"}));
    EXPECT_EQ(text(), (Texts{"abcdefgh", "ijklmnop"}));
    // The flag is settled when the text returns to the editor, not while typing in Memo7.
    EXPECT_FALSE(w->session().textChanged);

    number(QStringLiteral("umNumberEdit28"))->setValue(5);
    click(QStringLiteral("SpeedButton78"));
    // Column 5 puts the tab after four characters of the current text, so the typed X counts:
    // "ijXk" stands before it.
    EXPECT_EQ(sheetText(), (Texts{"abcd\tefgh", "ijXk\tlmnop"}));
    EXPECT_EQ(text(), (Texts{"abcdefgh", "ijklmnop"}));
    EXPECT_TRUE(boxes.empty());

    // To Bottom and To Top move Memo7's caret.
    click(QStringLiteral("SpeedButton58"));
    EXPECT_EQ(w->spreadsheetSurface().caret(), (TextPosition{2, 0}));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{1, 2}));

    // Undo gives Memo7 back as it was before the run and leaves the editor alone.
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(sheetText(), (Texts{"abcdefgh", "ijXklmnop"}));
    EXPECT_EQ(text(), (Texts{"abcdefgh", "ijklmnop"}));
    // The typing in Memo7 became a step before the run: Ctrl+Z takes it back, Redo gives it again.
    QTest::keyClick(&w->spreadsheet(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sheetText(), (Texts{"abcdefgh", "ijklmnop"}));
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(sheetText(), (Texts{"abcdefgh", "ijXklmnop"}));

    child<QComboBox>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral(";"));
    click(QStringLiteral("SpeedButton78"));
    // A position that differs from the editor's own caret, so the later check can tell that
    // Memo7's caret was carried over.
    w->spreadsheetSurface().setCaret({1, 6});
    // Choosing another operation carries the text over, caret and all.
    click(QStringLiteral("SpeedButton2"));
    EXPECT_FALSE(w->delimiterSurfaceActive);
    EXPECT_TRUE(w->spreadsheet().isHidden());
    EXPECT_FALSE(w->editor().isHidden());
    EXPECT_EQ(text(), (Texts{"abcd;efgh", "ijXk;lmnop"}));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{1, 6}));
    EXPECT_TRUE(w->session().textChanged);
    for (const char* name : disabled)
        EXPECT_TRUE(button(QString::fromLatin1(name))->isEnabled()) << name;
}

// Guards against an editable combo box completing or correcting the typed divider, for example
// turning "s" into "Space".
TEST_F(ColumnPanelsTest, TheDividerBoxKeepsWhatWasTyped)
{
    setText({"ab", "cd"});
    click(QStringLiteral("SpeedButton79"));
    auto* divider = child<QComboBox>(QStringLiteral("ComboBox1"));
    number(QStringLiteral("umNumberEdit28"))->setValue(2);
    // Neither completed while typed nor matched to a list entry when the editing ends: only
    // "{TAB}" and "Space" as listed name a tab and a blank.
    struct Case {
        const char* typed;
        Texts result;
    };
    // With the divider at column 2 each result is the first letter, the divider and the second
    // letter. A differently cased "{tab}" or "space" goes in literally.
    const Case cases[] = {
        {"{tab}", {"a{tab}b", "c{tab}d"}},
        {"{", {"a{b", "c{d"}},
        {"s", {"asb", "csd"}},
        {"Sp", {"aSpb", "cSpd"}},
        {"space", {"aspaceb", "cspaced"}},
        {"Space", {"a b", "c d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Selecting everything first makes the typed text replace the previous case's divider
        // instead of being added to it.
        divider->lineEdit()->selectAll();
        QTest::keyClicks(divider->lineEdit(), QString::fromLatin1(c.typed));
        // Signals the end of editing without moving the focus, since a match to the list could be
        // applied at that point.
        emit divider->lineEdit()->editingFinished();
        EXPECT_EQ(divider->currentText(), QString::fromLatin1(c.typed));
        // The previous run left its dividers in the rows, so fresh lines are needed for each case.
        w->spreadsheetSurface().setLines(toLines({"ab", "cd"}));
        click(QStringLiteral("SpeedButton78"));
        EXPECT_EQ(sheetText(), c.result);
    }
}

// QTextDocument's own plain text conversion turns a no-break space into a blank, so these fields
// must be read another way. Each panel here would give a different result if that conversion crept
// in.
TEST_F(ColumnPanelsTest, DataFieldsAreReadAsTyped)
{
    // A no-break space in the data of Insert a Column stays one.
    setText({"ab", "cd"});
    click(QStringLiteral("SpeedButton74"));
    child<DataField>(QStringLiteral("Memo6"))->setPlainText(QString::fromUtf8("x\u00A0y\nz\u00A0"));
    number(QStringLiteral("umNumberEdit24"))->setValue(2);
    click(QStringLiteral("SpeedButton73"));
    EXPECT_EQ(text(), (Texts{"ax\u00A0yb", "cz\u00A0d"}));

    // So does one in the data list of Replace Data with Data List, and in the data of a line
    // operation (Insert Lines per Data: the lines to insert and the data to look for).
    click(QStringLiteral("SpeedButton83"));
    child<QComboBox>(QStringLiteral("PieComboBox12"))->setEditText(QStringLiteral("X"));
    child<DataField>(QStringLiteral("Memo8"))->setPlainText(QString::fromUtf8("1\u00A0\n2"));
    setText({"X X"});
    click(QStringLiteral("SpeedButton82"));
    // Each match takes the next line of the list: the first X becomes "1" with its no-break space,
    // the second becomes "2".
    EXPECT_EQ(text(), (Texts{"1\u00A0 2"}));
    click(QStringLiteral("SpeedButton27"));
    child<QRadioButton>(QStringLiteral("RadioButton3"))->setChecked(true);
    child<DataField>(QStringLiteral("Memo4"))->setPlainText(QString::fromUtf8("\u00A0new"));
    // Memo3 holds the data to look for and Memo4 the line to insert. Were the no-break space read
    // as a blank, "a b" would match instead of the second line.
    child<DataField>(QStringLiteral("Memo3"))->setPlainText(QString::fromUtf8("a\u00A0"));
    setText({"a b", "a\u00A0b"});
    click(QStringLiteral("SpeedButton24"));
    EXPECT_EQ(text(), (Texts{"a b", "\u00A0new", "a\u00A0b"}));
}

// Mixed line breaks and the lack of a final one must pass unharmed through Memo7, both for an
// unedited text and after a run.
TEST_F(ColumnPanelsTest, EachLinesBreakSurvivesTheTripAndAnUneditedTextIsNoChange)
{
    const std::string bytes = "one\r\ntwo\nthree\rfour";
    // Set as bytes, because a plain list of lines could not say which break ends which line.
    w->editorSurface().setUtf8(bytes);
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton79"));
    EXPECT_EQ(w->spreadsheetSurface().utf8View(), bytes);
    click(QStringLiteral("SpeedButton79"));  // released: back without a change
    EXPECT_FALSE(w->delimiterSurfaceActive);
    EXPECT_EQ(w->editorSurface().utf8View(), bytes);
    EXPECT_FALSE(w->session().textChanged);
    // The hidden surface keeps no second copy; the text goes there afresh the next time.
    EXPECT_EQ(w->spreadsheetSurface().utf8View(), "");

    click(QStringLiteral("SpeedButton79"));
    number(QStringLiteral("umNumberEdit28"))->setValue(1);
    click(QStringLiteral("SpeedButton78"));
    w->resetAll();  // opening or saving a file releases the mode with the others
    EXPECT_FALSE(w->delimiterSurfaceActive);
    // The text ended without a line break and still does.
    EXPECT_EQ(w->editorSurface().utf8View(), "\tone\r\n\ttwo\n\tthree\r\tfour");
    EXPECT_TRUE(w->session().textChanged);
    EXPECT_TRUE(button(QStringLiteral("SpeedButton35"))->isEnabled());
}

// Clearing empties the hidden editor as well as Memo7. Undo then fills Memo7 alone, and leaving
// the mode is what brings the lines back to the editor.
TEST_F(ColumnPanelsTest, ClearEmptiesBothAndUndoGivesMemo7Back)
{
    setText({"a", "b"});
    click(QStringLiteral("SpeedButton79"));
    // Supplies the answer to the question that Clear asks.
    answers = {Answer::Yes};
    click(QStringLiteral("SpeedButton59"));
    EXPECT_TRUE(sheetText().empty());
    EXPECT_TRUE(text().empty());
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(sheetText(), (Texts{"a", "b"}));
    click(QStringLiteral("SpeedButton79"));
    EXPECT_EQ(text(), (Texts{"a", "b"}));
}

// A stopped run keeps its finished rows as a leading block, and one Undo takes that partial work
// back.
TEST_F(ColumnPanelsTest, StopKeepsTheRowsAlreadyTreatedInMemo7)
{
    setText(Texts(1000, "abcdefgh"));
    click(QStringLiteral("SpeedButton79"));
    number(QStringLiteral("umNumberEdit28"))->setValue(3);
    // Every row lets the event loop run: the stop comes at the third row.
    w->host().setYieldInterval(0);
    // The run button's click does not return until the run ends, so the stop has to come from a
    // timer served by the run's own event handling. The inner timer is started by the outer one,
    // which delays the stop until some rows are done.
    QTimer::singleShot(0, w.get(), [&] {
        QTimer::singleShot(0, w.get(), [&] { click(QStringLiteral("SpeedButton77")); });
    });
    click(QStringLiteral("SpeedButton78"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    ScintillaSurface& sheet = w->spreadsheetSurface();
    ASSERT_EQ(sheet.lineCount(), 1000u);
    // Treated rows first, then the untreated rest.
    std::size_t treated = 0;
    // The bound is tested first, so the row after the last is never read. Column 3 puts the tab
    // after "ab".
    while (treated < 1000 && sheet.line(treated) == U"ab\tcdefgh")
        ++treated;
    EXPECT_GT(treated, 0u);
    EXPECT_LT(treated, 1000u);
    for (std::size_t i = treated; i < 1000; ++i)
        ASSERT_EQ(sheet.line(i), U"abcdefgh") << i;
    EXPECT_EQ(text().front(), "abcdefgh");  // the editor is not touched
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(sheet.line(0), U"abcdefgh");
}

// The text must be back in the editor before the close request is answered, because that is where
// text() reads it. Cancelling the close keeps the delimiter mode on.
TEST_F(ColumnPanelsTest, ClosingTakesTheTextFromMemo7First)
{
    setText({"a"});
    Texts atClose;
    w->hooks.closeRequest = [&] {
        atClose = text();
        return false;  // the close is cancelled: the mode stays
    };
    w->show();
    click(QStringLiteral("SpeedButton79"));
    QTest::keyClicks(&w->spreadsheet(), QStringLiteral("Z"));
    // Cleared after typing, so the flag seen later can come just from the transfer made on
    // closing.
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton92"));
    EXPECT_EQ(atClose, (Texts{"Za"}));
    EXPECT_TRUE(w->session().textChanged);  // so the question to save is asked
    EXPECT_TRUE(w->delimiterSurfaceActive);
}

// ---- With the whole program: history files and the window state ------------------------

class ColumnPanelsShellTest : public ShellTest {};

// Runs with real history files in place of the recorders, and checks that CheckBox6 keeps its
// state over a restart.
TEST_F(ColumnPanelsShellTest, HistoryFilesAndTheSymmetricalBox)
{
    // Written before the panel is opened, since opening it loads the list. The blank line in the
    // middle is the entry to be dropped.
    writeBytes(file("system/combo14.tbx"), "7\r\n\r\n3\r\n");
    click(QStringLiteral("SpeedButton63"));
    auto* total = child<QComboBox>(QStringLiteral("PieComboBox14"));
    EXPECT_EQ(total->count(), 2);  // the blank entry is gone
    setText({"5", "5"});
    number(QStringLiteral("umNumberEdit21"))->setValue(1);
    number(QStringLiteral("umNumberEdit22"))->setValue(2);
    click(QStringLiteral("SpeedButton62"));
    // 5 + 5 gives 10, which goes to the top. The file is rewritten from the cleaned list, so the
    // blank line is gone from disk too.
    EXPECT_EQ(readBytes(file("system/combo14.tbx")), "10\r\n7\r\n3\r\n");

    click(QStringLiteral("SpeedButton61"));
    child<QComboBox>(QStringLiteral("PieComboBox6"))->setEditText(QStringLiteral("5"));
    number(QStringLiteral("umNumberEdit18"))->setValue(1);
    number(QStringLiteral("umNumberEdit19"))->setValue(2);
    click(QStringLiteral("SpeedButton60"));  // an empty replacement is not recorded
    EXPECT_EQ(text(), (Texts{"", ""}));
    EXPECT_EQ(readBytes(file("system/combo6.tbx")), "5\r\n");
    EXPECT_EQ(readBytes(file("system/combo7.tbx")), "");

    click(QStringLiteral("SpeedButton74"));
    child<QCheckBox>(QStringLiteral("CheckBox6"))->setChecked(true);
    // The box is looked up again after the restart instead of reusing a pointer from before it.
    ASSERT_TRUE(restart());
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBox6"))->isChecked());
}

}  // namespace
}  // namespace tabulex::ui::test

namespace tabulex::ui::test {
namespace {

// Loads one file into six data fields, then uses one of them in a real insertion. The breaks \r\n,
// \r and \n each end a line and reach the field as \n.
TEST_F(ColumnPanelsTest, TheDataFieldsLoadFromAFileReadAsADocument)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("block.txt"));
    {
        // UTF-16 with mixed breaks: read as documents are, one line of the field per line.
        QFile f(path);
        // The enclosing block closes the file when f goes out of scope, so its buffered data is on
        // disk before a field reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString content = QString::fromUtf8("x\u00A0y\r\nz\rw\n");
        f.write("\xFF\xFE", 2);
        // utf16() yields units in the machine's byte order, which agrees with the FF FE mark on a
        // little-endian machine. Each unit takes two bytes, hence the doubled size.
        f.write(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    }
    const char* fields[] = {"Memo2", "Memo3", "Memo4", "Memo5", "Memo6", "Memo8"};
    for (const char* name : fields) {
        auto* field = child<DataField>(QString::fromLatin1(name));
        // Stands in for the file dialog, so the Load button runs without waiting for a user.
        field->chooseFile = [&] { return std::optional<QString>(path); };
        child<QToolButton>(QString::fromLatin1(name) + QStringLiteral("Load"))->click();
        EXPECT_EQ(field->toPlainText(), QString::fromUtf8("x\u00A0y\nz\nw\n")) << name;
    }
    setText({"ab", "cd", "ef"});
    click(QStringLiteral("SpeedButton74"));
    number(QStringLiteral("umNumberEdit24"))->setValue(2);
    click(QStringLiteral("SpeedButton73"));
    // The file's final break adds no fourth data line, and the three lines go in at column 2
    // without padding.
    EXPECT_EQ(text(), (Texts{"ax\u00A0yb", "czd", "ewf"}));

    // A file that cannot be read leaves the field as it was.
    auto* memo6 = child<DataField>(QStringLiteral("Memo6"));
    const std::string missing = folder.filePath(QStringLiteral("none.txt")).toStdString();
    memo6->chooseFile = [&] { return std::optional<QString>(QString::fromStdString(missing)); };
    child<QToolButton>(QStringLiteral("Memo6Load"))->click();
    // The list holds this one box, which also shows that the six loads before raised no error.
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QString::fromStdString("Cannot open file " + missing)}}));
    EXPECT_EQ(memo6->toPlainText(), QString::fromUtf8("x\u00A0y\nz\nw\n"));
}

}  // namespace
}  // namespace tabulex::ui::test
