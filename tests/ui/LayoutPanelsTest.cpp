// Align Data into Columns, the incrementing labels, the concatenations, Add Row and Delete Row
// from their panels.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "WindowFixture.h"
#include "ui/ModeTable.h"

namespace tabulex::ui::test {
namespace {

// Drives the layout modes through the real window: a test presses a mode button, fills the fields
// of the panel that appears, presses the run button and compares the text, the message boxes and
// the session flags. Mode buttons toggle, so a second press releases the mode, and the order of
// clicks matters. The list of boxes grows until a test clears it, and comparing the whole list
// therefore also proves that no further message appeared.
class LayoutPanelsTest : public WindowTest {
protected:
    NumberEdit* field(const char* name) const { return number(QString::fromLatin1(name)); }
    void set(const char* name, long long value) const { field(name)->setValue(value); }
    // Keeps the text of each box whatever its kind, so an error would be listed here beside the
    // warnings. Where the kind matters, the tests compare the boxes themselves.
    Texts warnings() const
    {
        Texts out;
        for (const Box& b : boxes)
            out.push_back(b.text.toStdString());
        return out;
    }
};

TEST_F(LayoutPanelsTest, FieldsHaveTheirDoubleClickDefaults)
{
    // The 2 for umNumberEdit6 and umNumberEdit8 is the smallest value their runs accept: the tests
    // below show 1 refused in both. The two replace lengths, umNumberEdit16 and umNumberEdit32, go
    // to 0.
    const std::pair<const char*, long long> fields[] = {
        {"umNumberEdit13", 1}, {"umNumberEdit15", 1}, {"umNumberEdit14", 1}, {"umNumberEdit16", 0},
        {"umNumberEdit31", 1}, {"umNumberEdit30", 1}, {"umNumberEdit32", 0}, {"umNumberEdit10", 1},
        {"umNumberEdit11", 0}, {"umNumberEdit6", 2},  {"umNumberEdit12", 0}, {"umNumberEdit5", 1},
        {"umNumberEdit7", 1},  {"umNumberEdit8", 2},
    };
    for (const auto& [name, value] : fields)
        EXPECT_EQ(field(name)->doubleClickDefault(), value) << name;
    // The remembered boxes exist under the names the window-state file uses.
    for (const char* name : {"CheckBox13", "CheckBox5", "CheckBox11", "CheckBox1", "CheckBox9", "CheckBox7", "CheckBox8"})
        EXPECT_NE(box(name), nullptr);
}

TEST_F(LayoutPanelsTest, AlignRunsOverTheWholeDocument)
{
    click(QStringLiteral("SpeedButton96"));
    EXPECT_EQ(shownPanels(), std::vector<int>{32});
    EXPECT_FALSE(rowToShown());
    EXPECT_FALSE(w->captureMenuEnabled());
    setText({"name  qty price", "apple 3 1.25", "kiwi 12"});
    // Cleared after the text is set, so that the flag found true below can only come from the run.
    w->session().textChanged = false;
    box("CheckBox13")->setChecked(true);
    click(QStringLiteral("SpeedButton97"));
    // The columns come out right-aligned: "kiwi" gets one blank so that it ends under "apple", and
    // "3" and "12" both end under the "y" of "qty". The short last row gets no padding for the
    // column it lacks.
    EXPECT_EQ(text(), (Texts{" name   qty price", "apple     3  1.25", " kiwi    12"}));
    EXPECT_TRUE(w->session().textChanged);
    EXPECT_TRUE(boxes.empty());
    click(QStringLiteral("SpeedButton96"));  // released: the box keeps its mark
    EXPECT_TRUE(box("CheckBox13")->isChecked());
}

TEST_F(LayoutPanelsTest, ReplaceLengthBoxEnablesItsLabelAndField)
{
    struct Panel {
        const char* mode;
        const char* box;
        const char* label;
        const char* length;
    };
    for (const Panel& p : {Panel{"SpeedButton47", "CheckBox2", "Label37", "umNumberEdit16"},
                           Panel{"SpeedButton89", "CheckBox10", "Label103", "umNumberEdit32"}}) {
        SCOPED_TRACE(p.mode);
        click(QString::fromLatin1(p.mode));
        auto* label = child<QLabel>(QString::fromLatin1(p.label));
        EXPECT_EQ(label->text(), QStringLiteral("Replace (length):"));
        EXPECT_FALSE(box(p.box)->isChecked());
        EXPECT_FALSE(label->isEnabled());
        EXPECT_FALSE(field(p.length)->isEnabled());
        // click() emits clicked as a user's press does, whereas setChecked() would emit only
        // toggled.
        box(p.box)->click();
        EXPECT_TRUE(label->isEnabled());
        EXPECT_TRUE(field(p.length)->isEnabled());
        set(p.length, 4);
        // The mode button, going up or down, unchecks the box and clears the length.
        click(QString::fromLatin1(p.mode));
        // The box, the length and both enabled states must go back together. A length of 4 left in
        // a disabled field would be a value the user could no longer correct.
        EXPECT_FALSE(box(p.box)->isChecked());
        EXPECT_EQ(field(p.length)->value(), 0);
        EXPECT_FALSE(field(p.length)->isEnabled());
        EXPECT_FALSE(label->isEnabled());
    }
}

TEST_F(LayoutPanelsTest, IncrementingNumbersFromThePanel)
{
    // Selecting the mode must by itself put 1 in the three fields checked below.
    click(QStringLiteral("SpeedButton47"));
    EXPECT_TRUE(rowToShown());
    EXPECT_TRUE(w->captureMenuEnabled());
    for (const char* name : {"umNumberEdit13", "umNumberEdit15", "umNumberEdit14"})
        EXPECT_EQ(field(name)->value(), 1) << name;
    setText({"abcdef", "x", "y", "z"});
    set("umNumberEdit13", 8);
    set("umNumberEdit14", 2);
    // The length field is disabled until this box is checked, so the box comes before the length,
    // as it would for a user.
    box("CheckBox2")->click();
    set("umNumberEdit16", 3);
    box("CheckBox5")->setChecked(true);
    click(QStringLiteral("SpeedButton46"));
    // Numbering begins at 8 and labels each second row, so rows 1 and 3 get 8 and 9. The replace
    // length of 3 takes "abc" out of "abcdef" and leaves "8def"; in row 3 there is only "y" to
    // take, and the shorter row is no error.
    EXPECT_EQ(text(), (Texts{"8def", "x", "9", "z"}));
    // Positions count from zero, so the caret ends at the start of the fourth and last row, not at
    // row 3, where the last label went.
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{3, 0}));

    set("umNumberEdit14", 0);
    click(QStringLiteral("SpeedButton46"));
    EXPECT_EQ(warnings(), Texts{"Zero start column / row position is invalid."});
    // A refused run leaves the result of the previous run as it was.
    EXPECT_EQ(text(), (Texts{"8def", "x", "9", "z"}));

    // Leaving and selecting the mode again puts the defaults back but not "Symmetrical #".
    click(QStringLiteral("SpeedButton47"));
    click(QStringLiteral("SpeedButton47"));
    EXPECT_EQ(field("umNumberEdit13")->value(), 1);
    EXPECT_EQ(field("umNumberEdit14")->value(), 1);
    EXPECT_TRUE(box("CheckBox5")->isChecked());
}

TEST_F(LayoutPanelsTest, IncrementingLettersWarnOncePastZZZ)
{
    click(QStringLiteral("SpeedButton89"));
    // One to three letters give 26 + 676 + 17576 = 18278 labels, so 20000 rows are enough to run
    // past ZZZ.
    setText(Texts(20000, ""));
    box("CheckBox11")->setChecked(true);
    click(QStringLiteral("SpeedButton88"));
    // The last 1722 rows all lie beyond ZZZ, yet a single warning is expected, not one for each
    // row.
    EXPECT_EQ(warnings(), Texts{"Three level maximum reached."});
    EXPECT_EQ(w->editorSurface().line(0), U"A");
    EXPECT_EQ(w->editorSurface().line(18278), U"[AA");

    // The earlier warning would otherwise still be in the list and break the comparison below.
    boxes.clear();
    setText({"ab", "cd"});
    set("umNumberEdit31", 0);
    click(QStringLiteral("SpeedButton88"));
    EXPECT_EQ(warnings(), Texts{"Zero start column position is invalid."});
}

TEST_F(LayoutPanelsTest, ConcatenationsFromTheirPanels)
{
    click(QStringLiteral("SpeedButton31"));
    EXPECT_FALSE(rowToShown());
    EXPECT_TRUE(w->captureMenuEnabled());
    EXPECT_EQ(field("umNumberEdit10")->value(), 1);
    EXPECT_EQ(field("umNumberEdit11")->value(), 0);
    setText({"aa", "b", "c", "dd"});
    set("umNumberEdit10", 3);
    box("CheckBox1")->setChecked(true);
    box("CheckBox9")->setChecked(true);
    click(QStringLiteral("SpeedButton32"));
    // Rows from 3 on are the lower block and are joined to the right of rows 1 and 2. Both blocks
    // are right-aligned to a width of 2: "aa" with " c" gives "aa c", and " b" with "dd" gives "
    // bdd". The lower block itself stays below the separator line, also aligned.
    EXPECT_EQ(text(), (Texts{"aa c", " bdd", "---concat---", " c", "dd"}));

    click(QStringLiteral("SpeedButton15"));
    EXPECT_FALSE(rowToShown());
    EXPECT_EQ(field("umNumberEdit6")->value(), 2);
    EXPECT_EQ(field("umNumberEdit12")->value(), 0);
    setText({"a", "b", "c", "d", "e", "f", "g"});
    w->session().textChanged = false;
    set("umNumberEdit6", 3);
    set("umNumberEdit12", 1);
    click(QStringLiteral("SpeedButton42"));
    // Three rows go into each line and one blank follows each piece, the last one of a line
    // included. Seven rows make two full lines, and the left-over "g" still gets its own line and
    // blank.
    EXPECT_EQ(text(), (Texts{"a b c ", "d e f ", "g "}));
    EXPECT_TRUE(w->session().textChanged);

    set("umNumberEdit6", 1);
    click(QStringLiteral("SpeedButton42"));
    EXPECT_EQ(warnings(), Texts{"Row position must be greater than 1."});

    // Blanks beyond any memory: a message, the text as it was, and the window goes on.
    boxes.clear();
    set("umNumberEdit6", 2);
    set("umNumberEdit12", 1'000'000'000'000LL);
    click(QStringLiteral("SpeedButton42"));
    // Compares whole boxes because the kind counts here: running out of memory is an error, while
    // refused input is a warning.
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QStringLiteral("Not enough memory for Horizontal Concatenation")}}));
    EXPECT_EQ(text(), (Texts{"a b c ", "d e f ", "g "}));
    // A failed run must also end its running state, or the window would go on counting as busy.
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(w->session().busyFlag, 0);
}

TEST_F(LayoutPanelsTest, CaptureMenuFillsTheRowFields)
{
    setText({"one", "two", "three", "four", "five"});
    // The record counts from zero, so {3, 2} must reach the fields as row 4 and column 3.
    w->session().caretRecord = {3, 2};
    struct Case {
        const char* mode;
        const char* item;
        QString caption;
        const char* field;
        long long value;
    };
    const Case cases[] = {
        {"SpeedButton31", "RowPos11", QStringLiteral("Lower Row"), "umNumberEdit10", 4},
        {"SpeedButton15", "RowPos11", QStringLiteral("Through Row"), "umNumberEdit6", 4},
        {"SpeedButton47", "ColPos11", QStringLiteral("Begin Column"), "umNumberEdit15", 3},
        {"SpeedButton89", "ColPos11", QStringLiteral("Begin Column"), "umNumberEdit31", 3},
        {"SpeedButton11", "RowPos21", QStringLiteral("End    Row"), "umNumberEdit9", 4},
        {"SpeedButton3", "RowPos11", QStringLiteral("Begin Row"), "umNumberEdit1", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        click(QString::fromLatin1(c.mode));
        // Emptied for each case, so that the 4 checked at the end comes from this trigger and not
        // from an earlier one.
        w->session().rowRestraint.reset();
        // Stands in for opening the menu: one item serves several modes, RowPos11 being "Lower
        // Row", "Through Row" or "Begin Row", so its caption has to be settled before it is read.
        emit w->captureMenu()->aboutToShow();
        QAction* a = child<QAction>(QString::fromLatin1(c.item));
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->text(), c.caption);
        a->trigger();
        EXPECT_EQ(field(c.field)->value(), c.value);
        // Only the first row item also sets the start of the row restraint; RowPos21, the end row,
        // is left out of this check.
        if (QString::fromLatin1(c.item) == QStringLiteral("RowPos11")) {
            EXPECT_EQ(w->session().rowRestraint.from(), 4);  // "Row:" too
        }
    }
    click(QStringLiteral("SpeedButton47"));
    emit w->captureMenu()->aboutToShow();
    // With only a begin column to fill in this mode, the second column item must not be offered.
    EXPECT_FALSE(child<QAction>(QStringLiteral("ColPos21"))->isVisible());
}

TEST_F(LayoutPanelsTest, AddRowInsertsTheDataFieldsLines)
{
    click(QStringLiteral("SpeedButton11"));
    EXPECT_TRUE(rowToShown());
    auto* memo = child<DataField>(QStringLiteral("Memo5"));
    // QTextDocument::toPlainText() turns a no-break space into an ordinary blank, so this
    // character shows that the run inserts the data unaltered.
    memo->setPlainText(QStringLiteral("X\u00A0\nY"));
    setText({"1", "2", "3", "4", "5"});
    set("umNumberEdit5", 2);
    click(QStringLiteral("SpeedButton13"));
    // The data goes in after rows 2 and 4. Row 5 starts a group that is never completed, so
    // nothing follows it.
    EXPECT_EQ(text(), (Texts{"1", "2", "X\u00A0", "Y", "3", "4", "X\u00A0", "Y", "5"}));

    // A line break at the end of the data adds an empty row.
    memo->setPlainText(QStringLiteral("Z\n"));
    setText({"1", "2"});
    click(QStringLiteral("SpeedButton11"));  // released and selected again: every 1, the data kept
    click(QStringLiteral("SpeedButton11"));
    EXPECT_EQ(field("umNumberEdit5")->value(), 1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Z\n"));
    click(QStringLiteral("SpeedButton13"));
    // With every 1, the data follows row 1 but not row 2: nothing is inserted after the last row,
    // even where it completes a group.
    EXPECT_EQ(text(), (Texts{"1", "Z", "", "2"}));

    set("umNumberEdit5", 0);
    click(QStringLiteral("SpeedButton13"));
    EXPECT_EQ(warnings(), Texts{"Zero start position is invalid."});
}

TEST_F(LayoutPanelsTest, DeleteRowResetsARefusedIncrement)
{
    click(QStringLiteral("SpeedButton3"));
    EXPECT_TRUE(rowToShown());
    EXPECT_EQ(field("umNumberEdit7")->value(), 1);
    EXPECT_EQ(field("umNumberEdit8")->value(), 2);
    setText({"1", "2", "3", "4", "5"});
    set("umNumberEdit8", 1);
    click(QStringLiteral("SpeedButton14"));
    EXPECT_EQ(warnings(), Texts{"0 or 1 increment is invalid."});
    // The refused 1 is replaced by the default 2, which the next run then uses without the field
    // being set again.
    EXPECT_EQ(field("umNumberEdit8")->value(), 2);
    EXPECT_EQ(text(), (Texts{"1", "2", "3", "4", "5"}));

    set("umNumberEdit7", 2);
    click(QStringLiteral("SpeedButton14"));
    // Starting at row 2 with an increment of 2 removes rows 2 and 4.
    EXPECT_EQ(text(), (Texts{"1", "3", "5"}));
    click(QStringLiteral("SpeedButton4"));  // Undo
    // One Undo brings back both rows, so the whole deletion is a single step.
    EXPECT_EQ(text(), (Texts{"1", "2", "3", "4", "5"}));
}

}  // namespace
}  // namespace tabulex::ui::test
