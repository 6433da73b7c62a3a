// The line operations from their panels: controls and defaults, runs, refusals, history boxes,
// the offset fields, the capture menu and the marks remembered between runs of the program.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/OffsetEdit.h"

namespace tabulex::ui::test {
namespace {

// Works the line operations through the window as a user would: a test puts a mode's button down,
// fills the controls of its panel, presses a run button, then compares the editor's text and the
// message boxes gathered in `boxes`. SetUp swaps the history hook for one that records each call
// in `saved`, so tests can check which combo box was stored and in what order. Several tests run
// one operation on the result of the one before, so the order of their steps matters. The last
// fixture restarts the program to check which marks are remembered.
class LinePanelsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Replaces the window's hook, so it has to follow the base SetUp that makes `w` usable.
        // Calls are appended in order, which lets a test read the latest one from saved.back().
        w->hooks.saveHistory = [this](QComboBox* box, int file) { saved.push_back({box->objectName(), file}); };
    }
    // Selects the mode (its button goes down).
    void select(int mode)
    {
        // A mode's button is a toggle: pressing it while its mode is on would leave the mode, so
        // it is pressed only from another one. The number is the mode's, not its panel's: 67
        // brings up panel 23. It must be in the mode table, since the lookup is used without a
        // null check.
        if (w->mode() != mode)
            click(QString::fromLatin1(modeByNumber(mode)->button));
    }
    OffsetEdit* offset(const char* name) const { return child<OffsetEdit>(QString::fromLatin1(name)); }
    QCheckBox* check(const char* name) const { return box(name); }
    void run(const char* button) const { click(QString::fromLatin1(button)); }

    // One entry per history save: the combo box's object name and its file number, as in
    // PieComboBox8 with 8.
    std::vector<std::pair<QString, int>> saved;
};

TEST_F(LinePanelsTest, EachPanelHoldsItsControlsWithTheirDefaults)
{
    struct Panel {
        // The panel's number as panel() takes it, not the mode number given to select().
        int number;
        std::vector<const char*> controls;
    };
    const Panel panels[] = {
        {14, {"SpeedButton40", "RadioButton9", "RadioButton8", "RadioButton7", "RadioButton5", "RadioButton6", "Memo2"}},
        {13, {"SpeedButton24", "Memo4", "RadioButton3", "RadioButton4", "Memo3"}},
        {23, {"SpeedButton37", "PieComboBox8", "RadioButton15", "RadioButton14", "PieComboBox9", "Edit15"}},
        {31, {"SpeedButton94", "PieComboBox10", "PieComboBox11"}},
        {22, {"SpeedButton64", "RadioButton10", "RadioButton11", "RadioButton12", "RadioButton13", "PieComboBox13",
              "Edit16"}},
        {36, {"SpeedButton20", "PieComboBox1", "PieComboBox2", "CheckBox19"}},
        {18, {"SpeedButton55", "PieComboBox3", "CheckBox12", "PieComboBox4", "umNumberEdit17"}},
        {12, {"SpeedButton39", "SpeedButton66", "SpeedButton72", "umNumberEdit20"}},
        {33, {"SpeedButton99", "umNumberEdit29"}},
        {35, {"SpeedButton106", "umNumberEdit33"}},
        {34, {"SpeedButton101", "SpeedButton102", "CheckBox14"}},
        {10, {"SpeedButton33"}},
    };
    for (const Panel& p : panels) {
        for (const char* name : p.controls) {
            QWidget* control = child(QString::fromLatin1(name));
            // ASSERT rather than EXPECT, because the next line reads through the pointer.
            ASSERT_NE(control, nullptr) << name;
            // The parent has to be the panel itself; a control nested in an inner container would
            // fail here.
            EXPECT_EQ(control->parentWidget(), panel(p.number)) << name;
        }
    }
    // One button for each pair or group of choices: panel 14 has two groups (9 or 8, and 7, 5 or
    // 6) and panel 22 has two pairs, so both appear twice here.
    for (const char* name : {"RadioButton9", "RadioButton7", "RadioButton4", "RadioButton15", "RadioButton10",
                             "RadioButton12"})
        EXPECT_TRUE(radio(name)->isChecked()) << name;
    for (const char* name : {"CheckBox19", "CheckBox12", "CheckBox14"})
        EXPECT_FALSE(check(name)->isChecked()) << name;
    for (const char* name : {"umNumberEdit17", "umNumberEdit20", "umNumberEdit29", "umNumberEdit33"}) {
        NumberEdit* field = number(QString::fromLatin1(name));
        EXPECT_EQ(field->value(), 1) << name;
        // Moves the value off its default first; otherwise the double click below, which has to
        // bring back 1, would prove nothing.
        field->setValue(7);
        QTest::mouseDClick(field, Qt::LeftButton);
        EXPECT_EQ(field->value(), 1) << name;
    }
    for (const char* name : {"Edit15", "Edit16"})
        EXPECT_EQ(offset(name)->text(), QStringLiteral("0"));
    // Looks the button up as a QToolButton, which the loop above, asking only for a QWidget, does
    // not check.
    EXPECT_EQ(child<QToolButton>(QStringLiteral("SpeedButton101"))->parentWidget(), panel(34));
    // The check box of Append Data enables its label and field.
    EXPECT_FALSE(combo("PieComboBox4")->isEnabled());
    check("CheckBox12")->setChecked(true);
    EXPECT_TRUE(combo("PieComboBox4")->isEnabled());
}

TEST_F(LinePanelsTest, OffsetFieldsTakeDigitsAndALeadingMinusOnly)
{
    select(67);
    OffsetEdit* field = offset("Edit15");
    field->setFocus();
    field->setText(QStringLiteral("1"));
    field->end(false);
    // With the caret after the 1, the minus and the x are refused and only the 2 goes in, giving
    // 12.
    QTest::keyClicks(field, "-x2");  // '-' only at the very start
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    field->home(false);
    QTest::keyClicks(field, "-");
    EXPECT_EQ(field->text(), QStringLiteral("-12"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("0"));  // emptied: "0" again
    field->setText(QStringLiteral("-5"));
    // A double click puts back 0 whatever the field held, here -5.
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("0"));
}

TEST_F(LinePanelsTest, AMinusTypedWhereAPersonTypesItIsKept)
{
    for (const char* name : {"Edit15", "Edit16"}) {
        SCOPED_TRACE(name);
        // The comparison goes through string_view because == on two char pointers would compare
        // addresses, not letters. Each field needs its own mode on so that it can take the focus.
        select(std::string_view(name) == "Edit15" ? 67 : 65);
        OffsetEdit* field = offset(name);
        field->setFocus();
        // Over the whole text, selected.
        field->setText(QStringLiteral("7"));
        // With everything selected the minus replaces the 7 and so lands at the start, where it is
        // allowed.
        field->selectAll();
        QTest::keyClicks(field, "-3");
        EXPECT_EQ(field->text(), QStringLiteral("-3"));
        // Into the emptied field.
        field->selectAll();
        // Emptying the field makes it show 0 again, so the keys that follow meet a 0, not an empty
        // field. The minus has to replace that 0: the result is -3, neither 0-3 nor -30.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "-3");
        EXPECT_EQ(field->text(), QStringLiteral("-3"));
        field->selectAll();
        // The Delete key has to lead to the same state as Backspace above, this time followed by a
        // digit.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, "4");
        EXPECT_EQ(field->text(), QStringLiteral("4"));
        // A field showing only its 0 takes the first key in its place, wherever the caret is.
        for (bool caretAfter : {true, false}) {
            field->setText(QStringLiteral("0"));
            caretAfter ? field->end(false) : field->home(false);
            QTest::keyClicks(field, "-3");
            EXPECT_EQ(field->text(), QStringLiteral("-3"));
            field->setText(QStringLiteral("0"));
            caretAfter ? field->end(false) : field->home(false);
            // The refused x must not use up the replacement: the 0 is still there for the 4 to
            // replace, giving 4, not 04 or 40.
            QTest::keyClicks(field, "x4");
            EXPECT_EQ(field->text(), QStringLiteral("4"));
        }
        // At the start, once; nothing goes before it.
        field->home(false);
        QTest::keyClicks(field, "-");
        EXPECT_EQ(field->text(), QStringLiteral("-4"));
        field->home(false);
        // With the caret before the minus of -4, a second minus and also a digit are refused; a 5
        // let in there would make 5-4, which is no number.
        QTest::keyClicks(field, "-5");
        EXPECT_EQ(field->text(), QStringLiteral("-4"));
    }
}

TEST_F(LinePanelsTest, DeleteLinesPerDataResetsOnlyTheSideWhenSelected)
{
    select(41);
    EXPECT_TRUE(w->session().rowRestraint.autoReset());
    EXPECT_FALSE(w->captureMenuEnabled());
    radio("RadioButton8")->setChecked(true);  // Retain
    radio("RadioButton6")->setChecked(true);  // After
    memo("Memo2")->setPlainText(QStringLiteral("abc\nzz"));
    setText({"x", "abc1", "y", "zz", "w"});
    // Each line of the memo is one piece of data to look for. abc is found in abc1 and zz in zz,
    // and with Retain and After the lines following them are kept: y and w.
    run("SpeedButton40");
    EXPECT_EQ(text(), (Texts{"y", "w"}));
    EXPECT_TRUE(boxes.empty());
    click(QStringLiteral("SpeedButton41"));  // up
    click(QStringLiteral("SpeedButton41"));  // down again
    // Leaving and entering the mode brings the side back from RadioButton6 to RadioButton7, while
    // the Retain choice and the memo's lines stay.
    EXPECT_TRUE(radio("RadioButton7")->isChecked());
    EXPECT_TRUE(radio("RadioButton8")->isChecked());
    EXPECT_EQ(memo("Memo2")->toPlainText(), QStringLiteral("abc\nzz"));
}

TEST_F(LinePanelsTest, InsertLinesPerDataInsertsTheFieldsLines)
{
    select(27);
    radio("RadioButton3")->setChecked(true);
    memo("Memo4")->setPlainText(QStringLiteral("X\n"));  // a break at the end adds an empty line
    memo("Memo3")->setPlainText(QStringLiteral("a"));
    setText({"a1", "b"});
    // The a is found in a1 only, so the block, X and an empty line, goes in once, above a1.
    run("SpeedButton24");
    EXPECT_EQ(text(), (Texts{"X", "", "a1", "b"}));
    click(QStringLiteral("SpeedButton27"));
    click(QStringLiteral("SpeedButton27"));
    // Entering the mode again returns the side to RadioButton4, its default.
    EXPECT_TRUE(radio("RadioButton4")->isChecked());
}

TEST_F(LinePanelsTest, InsertDataPerDataRefusesABadOffsetAndSavesHistoryOnlyWhenCompleted)
{
    select(67);
    EXPECT_TRUE(w->captureMenuEnabled());
    combo("PieComboBox8")->setEditText(QStringLiteral(" "));
    combo("PieComboBox9")->setEditText(QStringLiteral("="));
    radio("RadioButton14")->setChecked(true);
    setText({"key=value", "plain", "a=b"});
    // Set from code, so the lone minus gets past the key checks and reaches the run, which has to
    // refuse it without touching the text or the histories.
    offset("Edit15")->setText(QStringLiteral("-"));
    run("SpeedButton37");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QStringLiteral("'-' is not a valid integer value")}}));
    EXPECT_EQ(text(), (Texts{"key=value", "plain", "a=b"}));
    EXPECT_TRUE(saved.empty());

    offset("Edit15")->setText(QStringLiteral("0"));
    run("SpeedButton37");
    // The blank goes in right after the = of each line that has one; plain has none and stays as
    // it was.
    EXPECT_EQ(text(), (Texts{"key= value", "plain", "a= b"}));
    // The refused run added nothing, so these are the completed run's saves alone: the data box
    // first, then the search box.
    EXPECT_EQ(saved, (std::vector<std::pair<QString, int>>{{QStringLiteral("PieComboBox8"), 8},
                                                           {QStringLiteral("PieComboBox9"), 9}}));
    // Rows and columns count from 0 here, so this is the start of the third line.
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{2, 0}));
}

TEST_F(LinePanelsTest, LineDataReplaceAppendAndStripOutRunFromTheirPanels)
{
    select(65);
    radio("RadioButton11")->setChecked(true);
    radio("RadioButton13")->setChecked(true);
    combo("PieComboBox13")->setEditText(QStringLiteral(": "));
    setText({"Name: Smith", "Town: Bath"});
    // Keeps what follows the colon and blank, so Name: Smith becomes Smith. The next three runs
    // work on this result without setting the text again.
    run("SpeedButton64");
    EXPECT_EQ(text(), (Texts{"Smith", "Bath"}));
    EXPECT_EQ(saved.back(), (std::pair<QString, int>{QStringLiteral("PieComboBox13"), 13}));

    select(95);
    combo("PieComboBox10")->setEditText(QStringLiteral("Bath"));
    combo("PieComboBox11")->setEditText(QStringLiteral("Wells"));
    run("SpeedButton94");
    EXPECT_EQ(text(), (Texts{"Smith", "Wells"}));
    EXPECT_EQ(saved.back(), (std::pair<QString, int>{QStringLiteral("PieComboBox11"), 11}));

    select(57);
    combo("PieComboBox3")->setEditText(QStringLiteral("<<"));
    check("CheckBox12")->setChecked(true);
    combo("PieComboBox4")->setEditText(QStringLiteral("W"));
    number(QStringLiteral("umNumberEdit17"))->setValue(2);
    // Two blanks and << are added only to lines holding a W, so Smith stays as it is.
    run("SpeedButton55");
    EXPECT_EQ(text(), (Texts{"Smith", "Wells  <<"}));
    EXPECT_EQ(saved.back(), (std::pair<QString, int>{QStringLiteral("PieComboBox4"), 4}));

    select(108);
    EXPECT_FALSE(w->captureMenuEnabled());
    combo("PieComboBox1")->setEditText(QStringLiteral("m"));
    combo("PieComboBox2")->setEditText(QStringLiteral("l"));
    check("CheckBox19")->setChecked(true);
    run("SpeedButton20");
    // The cut goes from the m of Smith through the first l of Wells, taking the line break with
    // it: S and ls  << join into one line.
    EXPECT_EQ(text(), (Texts{"Sls  <<"}));
    EXPECT_EQ(saved.back(), (std::pair<QString, int>{QStringLiteral("PieComboBox2"), 2}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinePanelsTest, AResultTooLargeForMemoryChangesNothing)
{
    select(57);
    // Nearly 10^15 blanks would go on each line, more than can be allocated, so the run fails and
    // must leave the text alone and the window idle.
    number(QStringLiteral("umNumberEdit17"))->setValue(999'999'999'999'999LL);
    setText({"a", "b"});
    run("SpeedButton55");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QStringLiteral("Not enough memory for this operation.")}}));
    EXPECT_EQ(text(), (Texts{"a", "b"}));
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(w->session().busyFlag, 0);
}

TEST_F(LinePanelsTest, SortReverseShuffleAndReplicate)
{
    select(28);
    setText({"pear", "Apple", "banana"});
    run("SpeedButton39");
    EXPECT_EQ(text(), (Texts{"Apple", "banana", "pear"}));
    run("SpeedButton66");
    EXPECT_EQ(text(), (Texts{"pear", "banana", "Apple"}));
    number(QStringLiteral("umNumberEdit20"))->setValue(3);
    setText({"1:x", "2:y", "3:z"});
    run("SpeedButton72");
    // Only the part from column 3 on changes places: x, y, z turn into z, y, x while 1:, 2: and 3:
    // stay in their rows.
    EXPECT_EQ(text(), (Texts{"1:z", "2:y", "3:x"}));

    select(100);
    setText({"r1", "r2", "r3", "r4"});
    run("SpeedButton99");  // the default 1 is refused, before any snapshot
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Begin row count must be greater than one.")}}));
    click(QStringLiteral("SpeedButton4"));  // Undo gives back the text before the reverse
    // The snapshot comes from the reverse run. The refused shuffle took none, or Undo would have
    // given r1 to r4 here.
    EXPECT_EQ(text(), (Texts{"1:x", "2:y", "3:z"}));
    setText({"r1", "r2", "r3", "r4"});
    number(QStringLiteral("umNumberEdit29"))->setValue(3);
    run("SpeedButton99");
    // Row 3 starts the lower part, so r1 r2 and r3 r4 are dealt out in turn, the upper part first.
    EXPECT_EQ(text(), (Texts{"r1", "r3", "r2", "r4"}));

    select(107);
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's"));
    setText({"a", "b"});
    number(QStringLiteral("umNumberEdit33"))->setValue(2);
    run("SpeedButton106");
    // The original lines stay, an empty line follows, then come the two copies.
    EXPECT_EQ(text(), (Texts{"a", "b", "", "a", "b", "a", "b"}));
    // Replicating must leave the user's clipboard as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"a", "b"}));
}

TEST_F(LinePanelsTest, AnEmptyRowBroughtAfterALoneCrStaysARowInTheEditor)
{
    // Sorted in descending order, the empty rows (LF) come after "qq" (CR): CR LF would be one
    // break.
    const std::string bytes = "\nqq\rX\n\nY\n";
    // The threshold is static and outlives the window, so it is kept here and put back after the
    // loop. Running with this value and with 1 has to give the same bytes.
    const std::size_t threshold = ScintillaSurface::pieceThreshold();
    for (const std::size_t pieces : {threshold, std::size_t(1)}) {
        SCOPED_TRACE(pieces);
        ScintillaSurface::setPieceThreshold(pieces);
        select(28);
        w->editorSurface().setUtf8(bytes);
        run("SpeedButton66");
        // The two empty rows come in with LF but are written with CR. Kept as LF, the first would
        // merge with the CR after qq and one row would be lost.
        EXPECT_EQ(w->editorSurface().utf8View(), "Y\nX\nqq\r\r\r");
        EXPECT_EQ(text(), (Texts{"Y", "X", "qq", "", ""}));
        // Undo has to bring back the exact bytes, LF and CR in their old places, not just the same
        // rows.
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(w->editorSurface().utf8View(), bytes);
    }
    ScintillaSurface::setPieceThreshold(threshold);
}

TEST_F(LinePanelsTest, DuplicateAndBlankLines)
{
    select(103);
    check("CheckBox14")->setChecked(true);
    setText({"a  b", "x", "a b", "7-->y"});
    run("SpeedButton101");
    // With the box on, a run of blanks counts as one, so a  b and a b are duplicates. Both get the
    // mark 1--> and the first is also rewritten with a single blank.
    EXPECT_EQ(text(), (Texts{"1-->a b", "x", "1-->a b", "7-->y"}));
    run("SpeedButton102");
    // Any leading number with --> is removed, also the 7 that no run here put there. The blanks
    // squeezed by the marking do not come back.
    EXPECT_EQ(text(), (Texts{"a b", "x", "a b", "y"}));

    select(34);
    setText({"a", "", "   ", "\t", "b"});
    run("SpeedButton33");
    // Empty lines and lines of blanks go; a line holding a tab is not counted as blank.
    EXPECT_EQ(text(), (Texts{"a", "\t", "b"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinePanelsTest, CaptureMenuFillsTheSortColumnAndTheShuffleRow)
{
    setText({"one", "two", "three"});
    w->editorSurface().setCaret({2, 3});
    // Moves the caret from column 3 to 4 counted from 0, which is column 5 as the panels count,
    // the value expected below.
    QTest::keyClick(&w->editor(), Qt::Key_Right);
    select(28);
    // Sent by hand, so the menu is made ready for the current mode without opening it, which would
    // wait for a user.
    emit w->captureMenu()->aboutToShow();
    child<QAction>(QStringLiteral("ColPos11"))->trigger();
    EXPECT_EQ(number(QStringLiteral("umNumberEdit20"))->value(), 5);

    select(100);
    emit w->captureMenu()->aboutToShow();
    EXPECT_EQ(child<QAction>(QStringLiteral("RowPos11"))->text(), QStringLiteral("Begin Row"));
    child<QAction>(QStringLiteral("RowPos11"))->trigger();
    EXPECT_EQ(number(QStringLiteral("umNumberEdit29"))->value(), 3);
    // The captured row, index 2 and so row 3, goes to this field as well as to the shuffle's own.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit1"))->value(), 3);
}

TEST_F(LinePanelsTest, StopProcessingDuringALongSortLeavesTheText)
{
    Texts lines;
    // 7919 and 300000 have no common factor, so each number below 300000 turns up once, in mixed
    // order. The product passes two billion, too much for a 32-bit int, hence long long.
    for (long long i = 0; i < 300000; ++i)
        lines.push_back(std::to_string((i * 7919) % 300000));
    setText(lines);
    select(28);
    // Queued before the run starts, because the click on the run button returns only when the run
    // is over. The stop is pressed once the run lets events through.
    QTimer::singleShot(0, w.get(), [this] { click(QStringLiteral("SpeedButton77")); });
    run("SpeedButton39");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    // The second line is still 7919, as it was filled in; a finished sort would have put 1 there.
    EXPECT_EQ(w->editorSurface().line(1), U"7919");
    EXPECT_EQ(w->session().busyFlag, 0);
}

class RememberedMarksTest : public ShellTest {};

TEST_F(RememberedMarksTest, RadioButtonsAndCheckBoxesComeBackAtTheNextStart)
{
    // Marks that are all off by default, so finding them on after the restart cannot come from the
    // defaults.
    const char* marks[] = {"RadioButton8", "RadioButton11", "RadioButton13", "RadioButton14",
                           "CheckBox12",   "CheckBox14",    "CheckBox19"};
    for (const char* name : marks)
        child<QAbstractButton>(QString::fromLatin1(name))->setChecked(true);
    ASSERT_TRUE(restart());
    // Looked up by name again, since the widgets from before the restart must not be used.
    for (const char* name : marks)
        EXPECT_TRUE(child<QAbstractButton>(QString::fromLatin1(name))->isChecked()) << name;
    // Bringing back CheckBox12 has to enable its field too, just as a click does.
    EXPECT_TRUE(child<QComboBox>(QStringLiteral("PieComboBox4"))->isEnabled());
}

}  // namespace
}  // namespace tabulex::ui::test
