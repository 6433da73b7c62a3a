// What the program keeps between runs: the data files at start, the Preferences dialog, the
// tab stops, the window-state file and the history boxes.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/ColumnPointing.h"
#include "ui/HistoryComboBox.h"

namespace tabulex::ui::test {
namespace {

// Checks what outlives a run by changing a setting, building the window again over the same folder
// and comparing both the controls and the exact bytes of the files. The files are the link between
// two runs: a test writes them before the restart, or reads them after it. Ending the shell writes
// the window state, so a state file made by hand must be written after that point. The Preferences
// dialog blocks its caller while it's open, which is why the work inside it is queued before the
// click. The history boxes are tested in the same way, with one file for the box.
class SettingsTest : public ShellTest {
protected:
    std::string prefs() const { return readBytes(file("prefs.tbx")); }
    // Runs the Preferences dialog; `inside` works the open dialog.
    void preferences(const std::function<void(PrefsDialog&)>& inside)
    {
        // Queued before the click, because the click doesn't return until the dialog is closed.
        // The timer fires in the dialog's own event loop. The callback must therefore end with a
        // button that closes the dialog, or the test hangs.
        QTimer::singleShot(0, w.get(), [this, inside] {
            ASSERT_TRUE(shell->prefsDialog().isVisible());
            inside(shell->prefsDialog());
        });
        click(QStringLiteral("SpeedButton7"));
        EXPECT_FALSE(shell->prefsDialog().isVisible());
    }
    QPushButton* dialogButton(QWidget& dialog, const char* name)
    {
        auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Editor and scratch pad share one font size setting, so the tests compare them as a pair.
    std::vector<int> fontSizes() const
    {
        return {w->editor().fontSize(), shell->scratchPad().area().fontSize()};
    }
    // The pixels between two tab stops of an editor.
    static long tabPixels(TextArea& area)
    {
        // The tab width is counted in spaces, so it's multiplied by the width in pixels of one
        // space in the default style.
        const long space = area.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                              static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), " ");
        return area.tabWidth() * space;
    }
    QString stateFile() const { return QString::fromStdString(shell->settings().windowStateFile()); }
};

TEST_F(SettingsTest, StartEndsWithItsMessageWhenADataFileCannotBeRead)
{
    struct Case {
        const char* file;
        std::optional<std::string> content;  // nullopt: the file is missing
        const char* message;
    };
    // Besides the missing files there is a prefs.tbx of two lines where three are needed. It must
    // be refused with the same message as a missing one.
    const Case cases[] = {
        {"prefs.tbx", std::nullopt, "A prefs.tbx file must be in the Tabulex.exe folder."},
        {"prefs.tbx", "0000000\r\n8\r\n", "A prefs.tbx file must be in the Tabulex.exe folder."},
        {"rmdat.tbx", std::nullopt, "A rmdat.tbx file must be in the Tabulex.exe folder."},
    };
    // The path is fetched now because stateFile() asks the shell, which is reset inside the loop.
    const QString state = stateFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        shell.reset();
        w.reset();
        // Both files are made good before one of them is spoiled, so every message can be traced
        // to the one file its case names.
        writeBytes(file("prefs.tbx"), "0000000\r\n8\r\n5\r\n");
        writeBytes(file("rmdat.tbx"), "");
        if (c.content)
            writeBytes(file(c.file), *c.content);
        else
            QFile::remove(file(c.file));
        // Removed beforehand, so that its absence at the end of the round proves that the failed
        // start wrote none.
        QFile::remove(state);
        boxes.clear();
        EXPECT_FALSE(build());
        // The second line names the folder that was searched.
        EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QString::fromLatin1(c.message) +
                                                                  QStringLiteral("\nSearched in: ") + home.path() + QLatin1Char('/')}}));
        shell.reset();  // the program ends: a run that never started writes no window state
        EXPECT_FALSE(QFile::exists(state));
    }
    // The last case left prefs.tbx good and rmdat.tbx missing, so this one file is enough to let
    // the program start again.
    writeBytes(file("rmdat.tbx"), "teh the\r\nadn and\r\n");
    ASSERT_TRUE(restart());
    EXPECT_EQ(shell->settings().readMeList(), (files::DataLines{"teh the", "adn and"}));
}

TEST_F(SettingsTest, SavedPreferencesTakeEffectAtStart)
{
    // In the first line the first digit turns the hints on and the second is the background
    // colour's index, 2. The next lines are the font size, 12, and the tab spacing, 0.
    writeBytes(file("prefs.tbx"), "1200000\r\n12\r\n0\r\n");
    ASSERT_TRUE(restart());
    EXPECT_TRUE(w->hintsEnabled());
    EXPECT_EQ(fontSizes(), (std::vector<int>{12, 12}));
    EXPECT_EQ(w->editor().tabWidth(), 1);  // tab spacing 0: every stop at the first position
    EXPECT_EQ(shell->settings().backgroundColorIndex, 2);
    EXPECT_EQ(w->editor().paper(), QColor(240, 248, 184));
    EXPECT_EQ(shell->prefsDialog().fontSizeField()->text(), QStringLiteral("12"));
    EXPECT_EQ(shell->prefsDialog().tabSpacingField()->text(), QStringLiteral("0"));
    EXPECT_TRUE(shell->prefsDialog().showHintsBox()->isChecked());
}

TEST_F(SettingsTest, PreferencesPreviewTheFontSizeAndCancelRestoresTheSavedOne)
{
    preferences([this](PrefsDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Preferences"));
        // Without a close button in the title bar the dialog has to be left through OK or Cancel,
        // so it's always settled whether the preview is kept.
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(d.fontSizeField()->text(), QStringLiteral("8"));
        EXPECT_EQ(d.tabSpacingField()->text(), QStringLiteral("5"));
        EXPECT_FALSE(d.showHintsBox()->isChecked());
        d.fontSizeField()->clear();
        // Typed key by key, since the preview follows the field while the dialog is still open.
        // Both text areas show size 14 before anything is confirmed.
        QTest::keyClicks(d.fontSizeField(), QStringLiteral("14"));
        EXPECT_EQ(fontSizes(), (std::vector<int>{14, 14}));
        d.showHintsBox()->setChecked(true);
        dialogButton(d, "Button2")->click();
    });
    EXPECT_EQ(fontSizes(), (std::vector<int>{8, 8}));
    EXPECT_FALSE(w->hintsEnabled());
    EXPECT_EQ(shell->prefsDialog().fontSizeField()->text(), QStringLiteral("8"));
    EXPECT_FALSE(shell->prefsDialog().showHintsBox()->isChecked());
    // The preview must not reach the file: it still has size 8 and the hints off.
    EXPECT_EQ(prefs(), "0000000\r\n8\r\n5\r\n");
}

TEST_F(SettingsTest, PreferencesOkSavesAndAppliesThem)
{
    click(QStringLiteral("SpeedButton91"));  // the colour in use is saved with them
    preferences([this](PrefsDialog& d) {
        // Digits only, two of them, 20 at most.
        for (NumberEdit* field : {d.fontSizeField(), d.tabSpacingField()}) {
            field->clear();
            // The x is no digit and is dropped, the 2 is taken, and the 5 is refused because 25 is
            // above 20. The 0 then makes 20, and the 1 is refused as a third digit.
            QTest::keyClicks(field, QStringLiteral("x25"));
            EXPECT_EQ(field->text(), QStringLiteral("2"));
            QTest::keyClicks(field, QStringLiteral("0"));
            EXPECT_EQ(field->text(), QStringLiteral("20"));
            QTest::keyClicks(field, QStringLiteral("1"));
            EXPECT_EQ(field->text(), QStringLiteral("20"));
        }
        d.fontSizeField()->setText(QStringLiteral("12"));
        d.tabSpacingField()->setText(QStringLiteral("3"));
        d.showHintsBox()->setChecked(true);
        dialogButton(d, "Button1")->click();
    });
    // The first digit stands for the hints now switched on, the second for the colour, which the
    // one click before the dialog moved from 0 to 1.
    EXPECT_EQ(prefs(), "1100000\r\n12\r\n3\r\n");
    EXPECT_TRUE(w->hintsEnabled());
    EXPECT_EQ(fontSizes(), (std::vector<int>{12, 12}));
    EXPECT_EQ(shell->settings().prefs.tabSpacing, "3");
}

TEST_F(SettingsTest, TabStopsLieEveryEightTimesTheSpacingPixels)
{
    for (int spacing : {1, 3, 5, 20}) {
        shell->settings().setTabSpacing(spacing);
        for (TextArea* area : {&w->editor(), &w->spreadsheet(), &shell->scratchPad().area()}) {
            // Dividing by the number of spaces in a tab gives back the pixels of one space in this
            // area's font.
            const long space = tabPixels(*area) / area->tabWidth();
            // A tab is a whole number of spaces, so it can miss the wanted place by half a space,
            // and 1 is added for rounding. With spacing 5 the target is 40 pixels: if a space has
            // 7, six of them make 42, which is 2 off where 4 are allowed.
            EXPECT_LE(std::abs(tabPixels(*area) - 8 * spacing), space / 2 + 1)
                << area->objectName().toStdString() << " spacing " << spacing;
        }
    }
    // The stops keep their place in pixels when the font size changes.
    shell->settings().setTabSpacing(10);
    // At size 20 a space is wider, so fewer of them fill the same 80 pixels, 8 times the spacing
    // of 10. The count must fall while the distance stays.
    const int before = w->editor().tabWidth();
    shell->settings().setFontSize(20);
    EXPECT_LT(w->editor().tabWidth(), before);
    EXPECT_LE(std::abs(tabPixels(w->editor()) - 80), tabPixels(w->editor()) / w->editor().tabWidth() / 2 + 1);
}

TEST_F(SettingsTest, CloseRequestSavesThePreferencesEvenWhenTheCloseIsCancelled)
{
    // The x and the empty third line are unusual on purpose. Saving may change only the colour's
    // digit, so both have to come back exactly as they were.
    writeBytes(file("prefs.tbx"), "1000x00\r\n12\r\n\r\n");
    ASSERT_TRUE(restart());
    // Two clicks move the colour from index 0 to 2, the only difference expected in the file.
    click(QStringLiteral("SpeedButton91"));
    click(QStringLiteral("SpeedButton91"));
    w->show();
    setText({"changed"});
    // Cancel answers the question about the changed text and keeps the window open. The
    // preferences are written all the same.
    answers = {Answer::Cancel};
    click(QStringLiteral("SpeedButton92"));
    EXPECT_TRUE(w->isVisible());
    // Hints, font size and the empty tab spacing as they were; the colour in use.
    EXPECT_EQ(prefs(), "1200x00\r\n12\r\n\r\n");
}

TEST_F(SettingsTest, TheWindowStateKeepsTheUsersAutoResetNeverABlocks)
{
    // A block over rows holds "Auto reset" off while it lasts; the program ends meanwhile.
    for (bool own : {true, false}) {
        SCOPED_TRACE(own);
        auto* autoReset = child<QCheckBox>(QStringLiteral("CheckBox17"));
        autoReset->setChecked(own);
        click(QStringLiteral("SpeedButton2"));
        w->editorSurface().setLines(toLines({"abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh"}));
        // The block starts in row 1 at column 2. Alt and Shift with the arrow keys widen it by two
        // columns and extend it down to row 3, so it covers more than one row.
        w->editorSurface().setCaret({1, 2});
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(&w->editor(), key, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_FALSE(autoReset->isChecked());
        ASSERT_TRUE(restart());
        // The box was off in both rounds when the program ended. Only a state file that kept the
        // user's own mark can bring it back on in the first round.
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("CheckBox17"))->isChecked(), own);
        EXPECT_EQ(w->session().rowRestraint.autoReset(), own);
    }
}

TEST_F(SettingsTest, WindowStateComesBackAtTheNextStart)
{
    child<QCheckBox>(QStringLiteral("CheckBox17"))->setChecked(false);
    w->resize(640, w->height());
    ASSERT_TRUE(restart());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("CheckBox17"))->isChecked());
    EXPECT_FALSE(w->session().rowRestraint.autoReset());
    EXPECT_EQ(w->width(), 640);

    const std::string written = readBytes(stateFile());
    EXPECT_TRUE(written.starts_with("[Form1]\r\nTop="));
    // Each search begins where the last control was found. The names must therefore not only be
    // present but stand in the order of kCheckedControls.
    std::size_t at = 0;
    for (std::string_view control : files::kCheckedControls) {
        const std::size_t next = written.find(std::string(control) + ".Checked=", at);
        ASSERT_NE(next, std::string::npos) << control;
        at = next;
    }
    EXPECT_NE(written.find("CheckBox17.Checked=FALSE\r\n"), std::string::npos);
    EXPECT_NE(written.find("RadioButton1.Checked=TRUE\r\n"), std::string::npos);
    EXPECT_NE(written.find("Dsn1.Checked=FALSE\r\n"), std::string::npos);
}

TEST_F(SettingsTest, TheColumnRulerIsToggledInPreferencesAndComesBackAtTheNextStart)
{
    auto* ruler = child(QStringLiteral("EditorRuler"));
    EXPECT_FALSE(ruler->isHidden());
    // Cancel leaves it; OK takes the box's mark.
    preferences([&](PrefsDialog& d) {
        EXPECT_TRUE(d.columnRulerBox()->isChecked());
        d.columnRulerBox()->setChecked(false);
        dialogButton(d, "Button2")->click();
    });
    EXPECT_FALSE(ruler->isHidden());
    preferences([&](PrefsDialog& d) {
        d.columnRulerBox()->setChecked(false);
        dialogButton(d, "Button1")->click();
    });
    EXPECT_TRUE(ruler->isHidden());

    ASSERT_TRUE(restart());
    EXPECT_NE(readBytes(stateFile()).find("ShowColumnRuler.Checked=FALSE\r\n"), std::string::npos);
    // The ruler is looked up again, because the earlier pointer belongs to the window from before
    // the restart.
    EXPECT_TRUE(child(QStringLiteral("EditorRuler"))->isHidden());
    EXPECT_FALSE(w->pointing().rulerAction()->isChecked());
}

TEST_F(SettingsTest, WindowStateIsAtMost800WideAndKeepsTheMarksOfControlsToCome)
{
    // The shell ends first, since its end writes the state file and would otherwise overwrite the
    // lines prepared here.
    shell.reset();
    writeBytes(stateFile(), "[Form1]\r\nWidth=2000\r\nCheckBox17.Checked=maybe\r\nCheckBox9.Checked=TRUE\r\n");
    w.reset();
    ASSERT_TRUE(build());
    EXPECT_EQ(w->width(), 800);
    // "maybe" is neither TRUE nor FALSE, so the line is ignored and the box keeps the mark it has
    // by design. The next save then writes TRUE for it.
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckBox17"))->isChecked());  // left as designed
    ASSERT_TRUE(restart());
    const std::string written = readBytes(stateFile());
    EXPECT_NE(written.find("CheckBox9.Checked=TRUE\r\n"), std::string::npos);  // no such box yet
    EXPECT_NE(written.find("CheckBox17.Checked=TRUE\r\n"), std::string::npos);
    EXPECT_NE(written.find("Width=800\r\n"), std::string::npos);
}

// Follows one history box and its file through loading, saving after a run and deleting an entry.
// Mode 10 must be selected for the box to be in use, and the file's bytes are compared as well as
// the list, since the two can differ until the next save.
class HistoryBoxTest : public ShellTest {
protected:
    HistoryComboBox* box() const { return child<HistoryComboBox>(QStringLiteral("PieComboBox5")); }
    QString historyFile() const { return file("system/combo5.tbx"); }
    std::string history() const { return readBytes(historyFile()); }
    std::vector<QString> listed() const
    {
        std::vector<QString> out;
        for (int i = 0; i < box()->count(); ++i)
            out.push_back(box()->itemText(i));
        return out;
    }
    // Selects Insert Into Column and runs it with this text.
    void run(const QString& text)
    {
        // Clicked only when the mode isn't selected yet, as another click on the same button would
        // release it.
        if (w->mode() != 10)
            click(QStringLiteral("SpeedButton10"));
        setText({"abc", "def"});
        box()->setEditText(text);
        click(QStringLiteral("SpeedButton9"));
    }
    void pick(int index)
    {
        box()->setCurrentIndex(index);
        // Setting the index from code doesn't emit activated, which Qt keeps for a choice made by
        // the user. It's emitted by hand so that the entry counts as picked.
        emit box()->activated(index);
    }
};

TEST_F(HistoryBoxTest, ModeSelectionLoadsTheListAndCreatesAMissingFile)
{
    ASSERT_FALSE(QFile::exists(historyFile()));
    click(QStringLiteral("SpeedButton10"));
    EXPECT_EQ(history(), "");
    EXPECT_EQ(box()->count(), 0);

    // The file mixes CR LF with LF and has blank lines. Loading accepts both breaks and skips the
    // blanks, so three entries are listed.
    writeBytes(historyFile(), "one\r\n\r\ntwo\nthree\r\n\r\n");
    box()->setEditText(QStringLiteral("typed"));
    click(QStringLiteral("SpeedButton10"));  // going up reloads the list as well
    EXPECT_EQ(listed(), (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(box()->currentText(), QString());  // the mode's default, not the list's first entry
    EXPECT_EQ(history(), "one\r\n\r\ntwo\nthree\r\n\r\n");  // loading does not rewrite the file
}

TEST_F(HistoryBoxTest, CompletedRunsPutNewTextsFirstAndKeepTen)
{
    writeBytes(historyFile(), "b\r\n\r\na\r\n");
    run(QStringLiteral("new"));
    // The new text goes on top, and the blank line between b and a is gone, because saving writes
    // only the entries.
    EXPECT_EQ(history(), "new\r\nb\r\na\r\n");
    EXPECT_EQ(box()->currentText(), QStringLiteral("new"));
    EXPECT_EQ(box()->lineEdit()->selectedText(), QStringLiteral("new"));

    pick(2);  // an entry picked from the list keeps its place
    click(QStringLiteral("SpeedButton9"));
    EXPECT_EQ(history(), "new\r\nb\r\na\r\n");

    run(QString());  // an empty text saves nothing
    EXPECT_EQ(history(), "new\r\nb\r\na\r\n");

    setText({"one line"});  // refused: nothing saved
    box()->setEditText(QStringLiteral("refused"));
    click(QStringLiteral("SpeedButton9"));
    EXPECT_EQ(history(), "new\r\nb\r\na\r\n");

    // Nine more texts on top of new, b and a would make twelve. Ten are kept, so b and a, the
    // oldest, drop out and "new" becomes the last.
    for (int i = 1; i <= 9; ++i)
        run(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(history(), "t9\r\nt8\r\nt7\r\nt6\r\nt5\r\nt4\r\nt3\r\nt2\r\nt1\r\nnew\r\n");
    EXPECT_EQ(box()->count(), 10);
}

TEST_F(HistoryBoxTest, DeleteFromListRemovesThePickedEntry)
{
    writeBytes(historyFile(), "a\r\nb\r\nc\r\n");
    click(QStringLiteral("SpeedButton10"));
    auto* del = child<QAction>(QStringLiteral("Deletefromlist1"));
    EXPECT_EQ(del->text(), QStringLiteral("Delete from list"));

    // A right click on the box, also on its edit field, opens the shared menu.
    auto* menu = child<QMenu>(QStringLiteral("PopupMenu3"));
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), box()->mapToGlobal(QPoint(5, 5)));
    // Sent to the edit field and not to the box, because that's the widget under the mouse for
    // most of the box's area.
    QCoreApplication::sendEvent(box()->lineEdit(), &right);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    del->trigger();  // nothing picked yet: nothing happens
    EXPECT_EQ(history(), "a\r\nb\r\nc\r\n");

    pick(1);
    del->trigger();
    EXPECT_EQ(history(), "a\r\nc\r\n");
    EXPECT_EQ(listed(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    del->trigger();  // the picked entry is gone; the command waits for a new pick
    EXPECT_EQ(history(), "a\r\nc\r\n");

    box()->setEditText(QStringLiteral("kept"));
    pick(0);
    // Setting the text from code isn't typing, so the pick of "a" still stands. The command
    // removes "a" and puts the box's text on top, which leaves "typed meanwhile" and "c". The key
    // pressed further down does count as typing and drops the pick.
    box()->setEditText(QStringLiteral("typed meanwhile"));
    del->trigger();  // the box's own text is kept, and saved as a forced save does
    EXPECT_EQ(history(), "typed meanwhile\r\nc\r\n");

    QTest::keyClicks(box()->lineEdit(), QStringLiteral("x"));  // typing: no entry picked
    del->trigger();
    EXPECT_EQ(history(), "typed meanwhile\r\nc\r\n");
}

TEST_F(HistoryBoxTest, HistoryBoxesKeepTheirColourOnBackgroundChanges)
{
    const QColor before = box()->palette().color(QPalette::Base);
    click(QStringLiteral("SpeedButton91"));
    EXPECT_EQ(box()->palette().color(QPalette::Base), before);
    EXPECT_EQ(box()->lineEdit()->palette().color(QPalette::Base), before);
    // The number field has taken the new colour. This shows that the background really changed and
    // the history box was left out on purpose.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit2"))->palette().color(QPalette::Base), QColor(255, 255, 208));
}

}  // namespace
}  // namespace tabulex::ui::test
