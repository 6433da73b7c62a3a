// The caret in the status bar, the capture menu, the Row/To bar and the number fields.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "WindowFixture.h"

namespace tabulex::ui::test {
namespace {

// Drives a real window through its named widgets and checks how a caret position travels into the
// number fields. A key stroke or mouse release stores the caret in the session and the status bar;
// the capture menu, rearranged whenever it is about to show, then copies that stored position into
// the fields of the current mode. The row fields are also tied to the session's row restraint.
// Order therefore matters: record a caret, choose a mode, emit aboutToShow, then trigger an item.
// NumberEdit's own input rules are tested separately, without a window.
class CaptureTest : public WindowTest {
protected:
    // Panel constants count from 0 and the labels from 1, so panel 0 is read from StatusPanel1.
    QString status(int panel) const
    {
        return child<QLabel>(QStringLiteral("StatusPanel%1").arg(panel + 1))->text();
    }
    QAction* item(const char* name) const { return child<QAction>(QString::fromLatin1(name)); }
    // Puts the caret at the end of row 4 (10 characters) with a real key stroke.
    void caretAfterRowFour()
    {
        setText({"one", "two", "three", "0123456789", "five"});
        w->editorSurface().setCaret({3, 0});
        // End moves the caret from column 0 to 10, and the key event is what makes the editor
        // record it; setCaret serves just to pick the row.
        QTest::keyClick(&w->editor(), Qt::Key_End);
    }
};

TEST_F(CaptureTest, KeyStrokesAndMouseReleasesRecordTheCaret)
{
    caretAfterRowFour();
    // The record counts from 0 and the display from 1: caret {3, 10} reads as row 4, column 11.
    EXPECT_EQ(status(StatusPanels::Row), QStringLiteral("Row = 4"));
    EXPECT_EQ(status(StatusPanels::Column), QStringLiteral("Col = 11"));
    EXPECT_EQ(w->session().caretRecord.row, 3u);
    EXPECT_EQ(w->session().caretRecord.column, 10u);

    // A mouse release records too, and puts the cursor total back to unknown.
    w->session().status.setText(StatusPanels::TotalChrToCursor, "Total Chr to Cursor = 12");
    w->editorSurface().setCaret({0, 0});
    QTest::mouseRelease(w->editor().viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(status(StatusPanels::Row), QStringLiteral("Row = 1"));
    EXPECT_EQ(status(StatusPanels::Column), QStringLiteral("Col = 1"));
    EXPECT_EQ(status(StatusPanels::TotalChrToCursor), QStringLiteral("Total Chr to Cursor = ?"));
}

TEST_F(CaptureTest, SpreadsheetSurfaceRecordsOnMouseReleaseOnly)
{
    w->spreadsheetSurface().setLines(toLines({"a", "b", "c"}));
    // The caret ends at {2, 0}: Left moves it from column 1 to 0, which the later release reports
    // as row 3, column 1.
    w->spreadsheetSurface().setCaret({2, 1});
    QTest::keyClick(&w->spreadsheet(), Qt::Key_Left);
    // Still the reading from before: the key moved the caret, but this surface did not record it.
    EXPECT_EQ(status(StatusPanels::Row), QStringLiteral("Row = 1"));
    // The point is near the top of the view, yet row 3 is recorded. A release without a press
    // leaves the caret where it is, so the coordinates do not matter.
    QTest::mouseRelease(w->spreadsheet().viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    EXPECT_EQ(status(StatusPanels::Row), QStringLiteral("Row = 3"));
    EXPECT_EQ(status(StatusPanels::Column), QStringLiteral("Col = 1"));
}

TEST_F(CaptureTest, MenuIsOfferedOnlyWhileTheModeSwitchedItOn)
{
    // The callback has to be set before the next line can call it, hence an assertion that ends
    // the test.
    ASSERT_TRUE(w->editor().captureMenu);
    EXPECT_EQ(w->editor().captureMenu(), nullptr);
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(w->editor().captureMenu(), w->captureMenu());
    EXPECT_EQ(w->spreadsheet().captureMenu(), w->captureMenu());
    click(QStringLiteral("SpeedButton1"));  // Html Realign leaves it off
    EXPECT_EQ(w->editor().captureMenu(), nullptr);
}

TEST_F(CaptureTest, MenuIsArrangedForTheVisiblePanel)
{
    struct Shown {
        const char* name;
        QString caption;  // empty: hidden
        // Compared for visible items only; the value given for a hidden one has no effect.
        bool enabled;
    };
    struct Case {
        int mode;
        std::vector<Shown> items;
        bool separator;
    };
    // The same four actions serve different panels, so captions are no guide to the object names:
    // in mode 75 RowPos11 reads "To Column". Mode 10 keeps End Column visible but disabled, while
    // mode 3 hides both column items and the separator.
    const Case cases[] = {
        {2, {{"ColPos11", "Begin Column", true}, {"ColPos21", "End    Column", true},
             {"RowPos11", "Begin Row", true}, {"RowPos21", "End    Row", true}}, true},
        {10, {{"ColPos11", "Begin Column", true}, {"ColPos21", "End    Column", false},
              {"RowPos11", "Begin Row", true}, {"RowPos21", "End    Row", true}}, true},
        {3, {{"ColPos11", {}, true}, {"ColPos21", {}, true}, {"RowPos11", "Begin Row", true},
             {"RowPos21", "End    Row", true}}, false},
        {75, {{"ColPos11", "Begin Column", true}, {"ColPos21", "End    Column", true},
              {"RowPos11", "To Column", true}, {"RowPos21", {}, true}}, false},
        {79, {{"ColPos11", {}, true}, {"ColPos21", {}, true}, {"RowPos11", "Column Position", true},
              {"RowPos21", {}, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        click(QString::fromLatin1(modeByNumber(c.mode)->button));
        // The arranging hangs on this signal, so emitting it is enough and no popup has to open.
        emit w->captureMenu()->aboutToShow();
        for (const Shown& s : c.items) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(item(s.name)->isVisible(), !s.caption.isEmpty());
            if (!s.caption.isEmpty()) {
                EXPECT_EQ(item(s.name)->text(), s.caption);
                EXPECT_EQ(item(s.name)->isEnabled(), s.enabled);
            }
        }
        const auto actions = w->captureMenu()->actions();
        const auto separator = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); });
        // Guards the dereference below, which would be undefined for the end iterator.
        ASSERT_NE(separator, actions.end());
        EXPECT_EQ((*separator)->isVisible(), c.separator);
        // A later mode must not inherit the captions of this one.
        click(QString::fromLatin1(modeByNumber(c.mode)->button));
    }
}

TEST_F(CaptureTest, ItemsFillTheFieldsFromTheRecordedCaret)
{
    caretAfterRowFour();
    click(QStringLiteral("SpeedButton2"));
    emit w->captureMenu()->aboutToShow();
    item("ColPos11")->trigger();
    item("ColPos21")->trigger();
    // The recorded column 10 counts from 0, the field from 1, so 11 is expected.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 11);
    EXPECT_EQ(number(QStringLiteral("umNumberEdit4"))->value(), 11);
    item("RowPos11")->trigger();
    item("RowPos21")->trigger();
    EXPECT_EQ(number(QStringLiteral("umNumberEdit1"))->value(), 4);
    EXPECT_EQ(number(QStringLiteral("umNumberEdit9"))->value(), 4);
    EXPECT_EQ(w->session().rowRestraint.from(), 4);
    EXPECT_EQ(w->session().rowRestraint.to(), 4);

    // No key or mouse event came in between, so the same record is still in force; in this mode
    // ColPos11 writes to another field.
    click(QStringLiteral("SpeedButton10"));
    emit w->captureMenu()->aboutToShow();
    item("ColPos11")->trigger();
    EXPECT_EQ(number(QStringLiteral("umNumberEdit2"))->value(), 11);

    // "To Column" of Copy/Move a Column also sets "Row:", under whatever caption.
    click(QStringLiteral("SpeedButton75"));
    // The row field still holds 4 from the captures above. Without this reset the last check would
    // pass even if the item did nothing.
    w->session().rowRestraint.reset();
    emit w->captureMenu()->aboutToShow();
    item("RowPos11")->trigger();
    EXPECT_EQ(number(QStringLiteral("umNumberEdit1"))->value(), 4);
}

TEST_F(CaptureTest, RowToFieldsFollowTheRestraintBothWays)
{
    click(QStringLiteral("SpeedButton2"));
    NumberEdit* row = number(QStringLiteral("umNumberEdit1"));
    NumberEdit* to = number(QStringLiteral("umNumberEdit9"));
    row->clear();
    // The letter is refused, and the 5 reaches the restraint while typing, without the field
    // losing focus.
    QTest::keyClicks(row, QStringLiteral("5x"));
    EXPECT_EQ(row->text(), QStringLiteral("5"));
    EXPECT_EQ(w->session().rowRestraint.from(), 5);
    w->session().rowRestraint.setTo(9);
    EXPECT_EQ(to->text(), QStringLiteral("9"));

    // The reset button, and double clicks on "Row:", "To:" and the bar, put both to 0.
    const QString resets[] = {QStringLiteral("SpeedButton90"), QStringLiteral("Label15"),
                              QStringLiteral("Label16"), QStringLiteral("Panel20")};
    for (const QString& name : resets) {
        // Non-zero values are put back for each way of resetting, so the zeros below come from
        // that reset and not from the one before.
        w->session().rowRestraint.setFrom(3);
        w->session().rowRestraint.setTo(8);
        if (name == QStringLiteral("SpeedButton90"))
            click(name);
        else
            QTest::mouseDClick(child(name), Qt::LeftButton);
        EXPECT_EQ(row->value(), 0) << name.toStdString();
        EXPECT_EQ(to->value(), 0) << name.toStdString();
        EXPECT_EQ(w->session().rowRestraint.from(), 0) << name.toStdString();
    }

    auto* autoReset = child<QCheckBox>(QStringLiteral("CheckBox17"));
    EXPECT_TRUE(autoReset->isChecked());
    autoReset->setChecked(false);
    EXPECT_FALSE(w->session().rowRestraint.autoReset());
}

TEST(NumberEditTest, AcceptsDigitsOnlyUpToItsMaximum)
{
    NumberEdit edit(QStringLiteral("umNumberEdit3"));
    EXPECT_EQ(edit.objectName(), QStringLiteral("umNumberEdit3"));
    edit.clear();
    EXPECT_EQ(edit.value(), 0);  // empty reads as 0
    // The letter, minus, blank and point are dropped one by one, and the digits around them join
    // up to 1234.
    QTest::keyClicks(&edit, QStringLiteral("1a2-3 .4"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));

    // A new maximum also applies to the value already there: 1234 drops to 50.
    edit.setMaximum(50);
    EXPECT_EQ(edit.value(), 50);
    edit.clear();
    // The 7 fits, but adding the 8 would give 78, above 50, so that key is refused and the text
    // stays 7.
    QTest::keyClicks(&edit, QStringLiteral("78"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    edit.setValue(400);
    EXPECT_EQ(edit.value(), 50);

    // The maximum has to go first: with 50 still in force the 8 after the 9 would be refused
    // before the length limit could show.
    edit.setMaximum(std::nullopt);
    edit.setMaxLength(3);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("98765"));
    EXPECT_EQ(edit.text(), QStringLiteral("987"));
}

TEST(NumberEditTest, DoubleClickPutsTheDefault)
{
    struct Case {
        std::optional<long long> defaultValue;
        QString hint;
        long long after;
    };
    // A default of 0 differs from having none: 0 replaces the 7 and shows the hint, while nullopt
    // leaves the 7 and the status tip empty.
    const Case cases[] = {
        {1, QStringLiteral("Double click for default"), 1},
        {2, QStringLiteral("Double click for default"), 2},
        {0, QStringLiteral("Double click for default"), 0},
        {std::nullopt, QString(), 7},
    };
    for (const Case& c : cases) {
        NumberEdit edit(QStringLiteral("umNumberEdit8"));
        edit.setDoubleClickDefault(c.defaultValue);
        edit.setValue(7);
        QTest::mouseDClick(&edit, Qt::LeftButton);
        EXPECT_EQ(edit.value(), c.after);
        EXPECT_EQ(edit.text(), QString::number(c.after));
        EXPECT_EQ(edit.statusTip(), c.hint);
    }
}

TEST_F(CaptureTest, PanelFieldsHaveTheirDoubleClickDefaults)
{
    for (const char* name : {"umNumberEdit2", "umNumberEdit3", "umNumberEdit4"}) {
        NumberEdit* edit = number(QString::fromLatin1(name));
        // 7 differs from the expected 1, so the double click has to change something to pass.
        edit->setValue(7);
        QTest::mouseDClick(edit, Qt::LeftButton);
        EXPECT_EQ(edit->value(), 1) << name;
    }
}

}  // namespace
}  // namespace tabulex::ui::test
