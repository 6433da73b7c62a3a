// The two column operations from their panels, Stop Processing during a run, Undo and Clear.
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/ProgressPie.h"

namespace tabulex::ui::test {
namespace {

// Drives the two column operations through the window's buttons and fields, then checks the text,
// the caret, the session state and the message boxes that result. A typical test loads the editor
// with setText, opens a panel, fills it in and clicks the button that starts the run. That click
// returns only once the run has ended, so a test that acts during a run queues a zero-delay timer
// beforehand and relies on the run to process events. Undo, Clear, closing and the caret buttons
// are checked through the same window.
class OperationsTest : public WindowTest {
protected:
    Texts repeated(const std::string& line, int count) { return Texts(static_cast<std::size_t>(count), line); }
    // The panel is opened before its fields are filled. A test that calls this repeatedly clicks
    // SpeedButton2 again after each run, so that every call starts with the button released.
    void selectDeleteRetain(long long s, long long e, bool retain = false)
    {
        click(QStringLiteral("SpeedButton2"));
        number(QStringLiteral("umNumberEdit3"))->setValue(s);
        number(QStringLiteral("umNumberEdit4"))->setValue(e);
        child<QRadioButton>(retain ? QStringLiteral("RadioButton2") : QStringLiteral("RadioButton1"))->setChecked(true);
    }
    QString field(const char* name) const { return number(QString::fromLatin1(name))->text(); }
};

TEST_F(OperationsTest, DeleteRetainColumnRunsFromItsPanel)
{
    struct Case {
        bool retain;
        long long s, e;
        std::string result;
    };
    // Columns count from 1 and the end column is not included. With 3 and 6 the range is columns 3
    // to 5, "cde", so deleting leaves "abfgh" and retaining leaves "cde". With 1 and 1 the range
    // is empty and deleting changes nothing.
    const Case cases[] = {{false, 3, 6, "abfgh"}, {true, 3, 6, "cde"}, {false, 1, 1, "abcdefgh"}};
    for (const Case& c : cases) {
        setText(repeated("abcdefgh", 10));
        // Cleared after the text is loaded, so the check below shows that the run itself set the
        // flag.
        w->session().textChanged = false;
        selectDeleteRetain(c.s, c.e, c.retain);
        w->session().rowRestraint.setFrom(5);  // "Auto reset" puts it back to the whole text
        click(QStringLiteral("SpeedButton12"));
        EXPECT_EQ(text(), repeated(c.result, 10));
        EXPECT_EQ(field("umNumberEdit1"), QStringLiteral("1"));
        EXPECT_EQ(field("umNumberEdit9"), QStringLiteral("10"));
        EXPECT_EQ(w->editorSurface().caret(), (TextPosition{9, 0}));
        EXPECT_TRUE(w->session().textChanged);
        EXPECT_TRUE(boxes.empty());
        click(QStringLiteral("SpeedButton2"));
    }
}

TEST_F(OperationsTest, RowRangeFromTheFieldsWithoutAutoReset)
{
    setText(repeated("abcdefgh", 10));
    selectDeleteRetain(1, 3);
    child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(false);
    number(QStringLiteral("umNumberEdit1"))->setValue(2);
    number(QStringLiteral("umNumberEdit9"))->setValue(4);
    click(QStringLiteral("SpeedButton12"));
    Texts expected = repeated("abcdefgh", 10);
    // The fields count rows from 1 and include both ends, so rows 2 to 4 are indices 1 to 3.
    // Deleting columns 1 up to 3 takes "ab" off each of them.
    for (int i = 1; i <= 3; ++i)
        expected[static_cast<std::size_t>(i)] = "cdefgh";
    EXPECT_EQ(text(), expected);
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{3, 0}));
    EXPECT_EQ(field("umNumberEdit1"), QStringLiteral("2"));
    EXPECT_EQ(field("umNumberEdit9"), QStringLiteral("4"));
}

TEST_F(OperationsTest, InsertIntoColumnRunsAndSavesItsHistoryOnlyWhenCompleted)
{
    std::vector<std::pair<QString, int>> saved;
    // Both hooks must be in place before the panel opens, because opening it already loads the
    // history.
    w->hooks.saveHistory = [&](QComboBox* box, int file) { saved.push_back({box->objectName(), file}); };
    int loads = 0;
    w->hooks.loadHistory = [&](QComboBox* box, int file) {
        EXPECT_EQ(box->objectName(), QStringLiteral("PieComboBox5"));
        EXPECT_EQ(file, 5);
        ++loads;
    };
    click(QStringLiteral("SpeedButton10"));
    EXPECT_EQ(loads, 1);
    auto* data = child<QComboBox>(QStringLiteral("PieComboBox5"));
    EXPECT_TRUE(data->isEditable());
    data->setEditText(QStringLiteral("X{TAB}é"));
    number(QStringLiteral("umNumberEdit2"))->setValue(3);

    setText({"abcd"});  // one line: refused
    click(QStringLiteral("SpeedButton9"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning,
                                        QStringLiteral("Row restraint To position must\nbe greater than From position.")}}));
    EXPECT_EQ(text(), Texts{"abcd"});
    EXPECT_TRUE(saved.empty());

    setText({"abcd", "a", ""});
    click(QStringLiteral("SpeedButton9"));
    // The data goes in before column 3, so "abcd" is split after "ab". Lines too short to reach
    // that column get it at their end without padding, and {TAB} is inserted as typed, not turned
    // into a tab.
    EXPECT_EQ(text(), (Texts{"abX{TAB}écd", "aX{TAB}é", "X{TAB}é"}));
    EXPECT_EQ(saved, (std::vector<std::pair<QString, int>>{{QStringLiteral("PieComboBox5"), 5}}));

    click(QStringLiteral("SpeedButton10"));  // released: defaults back, history reloaded
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(data->currentText(), QString());
    EXPECT_EQ(number(QStringLiteral("umNumberEdit2"))->value(), 1);
}

TEST_F(OperationsTest, StopProcessingEndsALongRunAndOtherRunsAreRefusedMeanwhile)
{
    // The text is this long so that the run is still going when the queued timer fires.
    setText(repeated("abcdefgh", 400000));
    selectDeleteRetain(1, 3);
    bool pieShown = false;
    bool running = false;
    QTimer::singleShot(0, w.get(), [&] {
        running = w->isRunning();
        pieShown = !child<ProgressPie>(QStringLiteral("PieProgressBar1"))->isHidden();
        click(QStringLiteral("SpeedButton12"));  // a second run
        click(QStringLiteral("SpeedButton4"));   // Undo
        click(QStringLiteral("SpeedButton59"));  // Clear
        click(QStringLiteral("SpeedButton77"));  // Stop Processing
    });
    click(QStringLiteral("SpeedButton12"));
    EXPECT_TRUE(running);
    EXPECT_TRUE(pieShown);
    // One beep for each refused click: the second run, Undo and Clear. Stop Processing is accepted
    // without one.
    EXPECT_EQ(w->host().beeps(), 3);
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    // A stopped run leaves every line as it was, not only those it had not reached, which is why
    // the first line is checked as well as the last.
    EXPECT_EQ(w->editorSurface().lineCount(), 400000u);
    EXPECT_EQ(w->editorSurface().line(0), U"abcdefgh");
    EXPECT_EQ(w->editorSurface().line(399999), U"abcdefgh");
    EXPECT_TRUE(child<ProgressPie>(QStringLiteral("PieProgressBar1"))->isHidden());
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(w->session().busyFlag, 0);
    EXPECT_FALSE(w->session().stopRequest.raised());
}

TEST_F(OperationsTest, ClosingDuringARunStopsItAndClosesAfterwards)
{
    int closeRequests = 0;
    w->hooks.closeRequest = [&] {
        ++closeRequests;
        return true;
    };
    w->show();
    setText(repeated("abcdefgh", 400000));
    selectDeleteRetain(1, 3);
    QTimer::singleShot(0, w.get(), [&] { click(QStringLiteral("SpeedButton92")); });
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(closeRequests, 0);  // not while the run was on the stack
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    // The close was put off until the run had returned, so it needs one more turn of the event
    // loop to take place.
    QCoreApplication::processEvents();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OperationsTest, QuitAsksTheCloseRequest)
{
    bool grant = false;
    // The hook reads grant by reference, so the same hook first refuses the close and later allows
    // it.
    w->hooks.closeRequest = [&] { return grant; };
    w->show();
    click(QStringLiteral("SpeedButton92"));
    EXPECT_TRUE(w->isVisible());
    grant = true;
    click(QStringLiteral("SpeedButton92"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OperationsTest, UndoGivesBackTheTextBeforeTheLastOperation)
{
    const Texts before = {"abcdefgh", "ijklmnop", "qrstuvwx"};
    setText(before);
    selectDeleteRetain(2, 5);
    click(QStringLiteral("SpeedButton12"));
    ASSERT_EQ(text(), (Texts{"aefgh", "imnop", "quvwx"}));
    w->session().textChanged = false;
    // The second Undo gives the same text again: it restores the snapshot and does not swap it
    // with the current text, so it never acts as a redo.
    for (int i = 0; i < 2; ++i) {
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(text(), before);
        EXPECT_EQ(w->editorSurface().caret(), (TextPosition{0, 0}));
        EXPECT_TRUE(w->session().textChanged);
    }
}

TEST_F(OperationsTest, ClearAsksAndIsUndoable)
{
    const Texts before = {"one", "two"};
    setText(before);
    w->spreadsheetSurface().setLines(toLines({"sheet"}));
    answers = {Answer::No};
    click(QStringLiteral("SpeedButton59"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Question, QStringLiteral("Clear work area?")}}));
    EXPECT_EQ(text(), before);

    answers = {Answer::Yes};
    click(QStringLiteral("SpeedButton59"));
    // The count of two shows that Clear asks each time, whatever the earlier answer was.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(text().empty());
    EXPECT_EQ(w->spreadsheetSurface().lineCount(), 0u);
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), before);
}

TEST_F(OperationsTest, ToTopAndToBottomMoveTheEditorsCaret)
{
    setText({"one", "two", "three"});
    w->editorSurface().setCaret({1, 1});
    click(QStringLiteral("SpeedButton58"));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{3, 0}));
    click(QStringLiteral("SpeedButton81"));
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{0, 0}));
}

}  // namespace
}  // namespace tabulex::ui::test
