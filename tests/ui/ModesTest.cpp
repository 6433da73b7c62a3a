// Mode selection: buttons, the selector, release, the scratch pad's return panel, hover naming.
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include "WindowFixture.h"

namespace tabulex::ui::test {
namespace {

// Checks that at most one mode is selected at a time and that the buttons, the selector, the
// panels and the capture menu agree on it, whichever way it was chosen. expectSelected() and
// expectNoMode() compare that whole state, so the tests call them after a change instead of
// checking single widgets. The scratch pad tests follow the panel number kept while the pad is
// open, which decides whether the next button press keeps or resets the fields. The last part
// measures each panel against the window's width.
class ModesTest : public WindowTest {
protected:
    QString buttonOf(int mode) const { return QString::fromLatin1(modeByNumber(mode)->button); }
    // Searches all tool buttons of the window, at any depth. Comparing the result with a list of
    // one name therefore proves both that the button is down and that no other is.
    std::vector<QString> downButtons() const
    {
        std::vector<QString> out;
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->isChecked())
                out.push_back(b->objectName());
        return out;
    }
    // The state a selected mode must leave behind.
    void expectSelected(const ModeInfo& m) const
    {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(w->mode(), m.number);
        EXPECT_EQ(shownPanels(), std::vector<int>{m.panel});
        EXPECT_EQ(downButtons(), std::vector<QString>{QString::fromLatin1(m.button)});
        EXPECT_EQ(selector()->currentText(), QString::fromLatin1(m.name));
        // isHidden() reads the widget's own state, so the check does not depend on the window
        // itself being on screen.
        EXPECT_EQ(!child(QStringLiteral("Panel20"))->isHidden(), m.rowTo);
        EXPECT_EQ(w->captureMenuEnabled(), m.capture);
    }
    void expectNoMode() const
    {
        EXPECT_EQ(w->mode(), 0);
        EXPECT_TRUE(shownPanels().empty());
        EXPECT_TRUE(downButtons().empty());
        EXPECT_EQ(selector()->currentText(), QString());
        EXPECT_TRUE(child(QStringLiteral("Panel20"))->isHidden());
        EXPECT_FALSE(w->captureMenuEnabled());
    }
    // Sends a move without pressed buttons straight to the button. sendEvent() returns after the
    // event has been handled, so the selector can be read at once.
    void hover(const QString& name, QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button(name), &move);
    }
};

TEST_F(ModesTest, EveryModeButtonSelectsItsModeAndReleasesIt)
{
    for (const ModeInfo& m : modes()) {
        click(QString::fromLatin1(m.button));
        expectSelected(m);
        // The second press on the same button releases it, which also gives the next mode in the
        // loop an empty start.
        click(QString::fromLatin1(m.button));
        expectNoMode();
    }
}

TEST_F(ModesTest, PanelsWithoutControlsYetNameTheirMode)
{
    for (const ModeInfo& m : modes()) {
        // The search goes through nested widgets too, so a run button anywhere in the panel
        // counts.
        if (panel(m.panel)->findChild<QToolButton*>())
            continue;  // a panel with its own controls has a run button
        auto labels = panel(m.panel)->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1) << m.name;
        EXPECT_EQ(labels[0]->text(), QString::fromLatin1(m.name));
    }
}

TEST_F(ModesTest, PressingAnotherModeReleasesTheFirstWithoutRunningItsHandler)
{
    click(QStringLiteral("SpeedButton2"));
    // 5 differs from the default 1, so it shows whether the defaults were put back.
    number(QStringLiteral("umNumberEdit3"))->setValue(5);
    click(QStringLiteral("SpeedButton10"));
    expectSelected(*modeByNumber(10));
    // Delete/Retain Column's handler would have put its defaults back.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    // Here the mode is selected afresh and its handler does run, which brings the 1 back.
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 1);
}

TEST_F(ModesTest, SelectorHasItsEntriesInOrderAndSelectsEachMode)
{
    ASSERT_EQ(selector()->count(), 36);
    EXPECT_EQ(selector()->itemText(0), QStringLiteral("Add Row"));
    EXPECT_EQ(selector()->itemText(29), QStringLiteral("Retain/Delete Column"));
    EXPECT_EQ(selector()->itemText(35), QStringLiteral("Vertical Concatenation"));
    EXPECT_EQ(selector()->maxVisibleItems(), 36);
    for (int i = 0; i < selector()->count(); ++i) {
        const SelectorEntry& e = selectorEntries()[static_cast<std::size_t>(i)];
        ASSERT_EQ(selector()->itemText(i), QString::fromLatin1(e.text));
        // Emitted by hand because Qt sends activated only for a user's choice, not when the index
        // is set by code.
        emit selector()->activated(i);
        // The selector must end up showing the mode's own name, not the entry's text:
        // "Retain/Delete Column" selects mode 2 and then reads "Delete/Retain Column".
        expectSelected(*modeByNumber(e.mode));
        // The focus leaves the selector after a choice, so further keys do not change the entry.
        EXPECT_EQ(w->focusWidget(), child(QStringLiteral("ToolBar1")));
    }
}

TEST_F(ModesTest, SelectingTheSelectedModeAgainKeepsItAndReappliesDefaults)
{
    // Both texts lead to mode 2, so choosing the second one selects a mode that is already
    // selected. That must not release it, as a second press on its button would.
    const int deleteRetain = selector()->findText(QStringLiteral("Delete/Retain Column"));
    const int retainDelete = selector()->findText(QStringLiteral("Retain/Delete Column"));
    emit selector()->activated(deleteRetain);
    number(QStringLiteral("umNumberEdit3"))->setValue(7);
    number(QStringLiteral("umNumberEdit4"))->setValue(9);
    child<QRadioButton>(QStringLiteral("RadioButton2"))->setChecked(true);
    // Sets an end row, which the second selection has to clear as well; it is read back through
    // umNumberEdit9 at the end.
    w->session().rowRestraint.setTo(4);

    emit selector()->activated(retainDelete);
    expectSelected(*modeByNumber(2));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 1);
    EXPECT_EQ(number(QStringLiteral("umNumberEdit4"))->value(), 1);
    // The second entry does not preselect "Retain".
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("RadioButton1"))->isChecked());
    EXPECT_EQ(number(QStringLiteral("umNumberEdit9"))->value(), 0);
}

TEST_F(ModesTest, ScratchPadKeepsThePanelItWasOpenedOver)
{
    click(QStringLiteral("SpeedButton2"));
    number(QStringLiteral("umNumberEdit3"))->setValue(5);
    click(QStringLiteral("SpeedButton35"));
    // Keeps the number of the panel, 4, not that of the mode, 2.
    EXPECT_EQ(w->scratchPadReturnPanel, 4);
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_EQ(downButtons(), std::vector<QString>{QStringLiteral("SpeedButton35")});

    click(QStringLiteral("SpeedButton35"));  // closed with its own button
    EXPECT_EQ(shownPanels(), std::vector<int>{4});
    EXPECT_EQ(downButtons(), std::vector<QString>{QStringLiteral("SpeedButton2")});
    // Closing the pad shows the panel again without putting the defaults back, so the 5 is still
    // there.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    // The number is used up by the return and does not affect a later press.
    EXPECT_EQ(w->scratchPadReturnPanel, 0);
}

TEST_F(ModesTest, ScratchPadWithoutPanelRestoresNothing)
{
    click(QStringLiteral("SpeedButton35"));
    // 0 stands for no panel to go back to.
    EXPECT_EQ(w->scratchPadReturnPanel, 0);
    click(QStringLiteral("SpeedButton35"));
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_TRUE(downButtons().empty());
}

TEST_F(ModesTest, ModeButtonsTreatTheReturnPanelByTheirGroup)
{
    // Opening the scratch pad over Delete/Retain Column with S = 5 leaves 4 behind.
    auto openOverDeleteRetain = [this] {
        click(QStringLiteral("SpeedButton2"));
        number(QStringLiteral("umNumberEdit3"))->setValue(5);
        click(QStringLiteral("SpeedButton35"));
        // ASSERT_EQ leaves only the lambda, so after a failure here the test itself would go on.
        ASSERT_EQ(w->scratchPadReturnPanel, 4);
    };

    // A consulting button keeps its fields once, then resets them when released.
    openOverDeleteRetain();
    // The pad is left by pressing the mode's button, not its own. The kept number 4 makes the
    // handler spare the fields, and is then spent.
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    EXPECT_EQ(w->scratchPadReturnPanel, 0);
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 1);

    // A button that does not touch it leaves the value for the next consulting button.
    openOverDeleteRetain();
    click(QStringLiteral("SpeedButton75"));
    click(QStringLiteral("SpeedButton75"));
    // Neither pressing nor releasing SpeedButton75 changes the number, so the 5 is still spared
    // when SpeedButton2 is pressed next.
    EXPECT_EQ(w->scratchPadReturnPanel, 4);
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    // Releases the mode, because the next call starts by pressing this button and would otherwise
    // switch it off.
    click(QStringLiteral("SpeedButton2"));

    // A button of the "zero when up" group keeps it while down and clears it going up.
    openOverDeleteRetain();
    click(QStringLiteral("SpeedButton28"));
    EXPECT_EQ(w->scratchPadReturnPanel, 4);
    click(QStringLiteral("SpeedButton28"));
    EXPECT_EQ(w->scratchPadReturnPanel, 0);
}

TEST_F(ModesTest, ResetAllKeepsOnlyReadMe)
{
    click(QStringLiteral("SpeedButton2"));
    w->resetAll();
    expectNoMode();

    click(QStringLiteral("SpeedButton56"));
    // Written directly, to stand for a number left by an earlier use of the scratch pad.
    w->scratchPadReturnPanel = 7;
    w->resetAll();
    // The panel and its button stay, but the selector's text and the kept number are cleared even
    // in this case.
    EXPECT_EQ(shownPanels(), std::vector<int>{19});
    EXPECT_EQ(downButtons(), std::vector<QString>{QStringLiteral("SpeedButton56")});
    EXPECT_EQ(selector()->currentText(), QString());
    EXPECT_EQ(w->scratchPadReturnPanel, 0);
}

TEST_F(ModesTest, HoverNamesTheModeAwayFromTheButtonsEdge)
{
    w->setHintsEnabled(true);
    const QString sort = QStringLiteral("SpeedButton28");
    const int width = button(sort)->width();
    const int height = button(sort)->height();
    struct Case {
        QPoint pos;
        bool named;
    };
    // A point names the mode only if it is more than 5 pixels from each edge. For a width of 28, x
    // = 5 and x = 23 name nothing, while x = 6 and x = 22 do.
    const Case cases[] = {
        {{width / 2, height / 2}, true}, {{5, height / 2}, false},        {{6, height / 2}, true},
        {{width - 5, height / 2}, false}, {{width - 6, height / 2}, true}, {{width / 2, 5}, false},
        {{width / 2, height - 5}, false}, {{width / 2, height - 6}, true},
    };
    for (const Case& c : cases) {
        hover(sort, c.pos);
        // The cases share one window, so an edge point after an inner one must also clear the name
        // shown before.
        EXPECT_EQ(selector()->currentText(),
                  c.named ? QStringLiteral("Sort Ascending/Descending") : QString())
            << c.pos.x() << "," << c.pos.y();
    }
    hover(sort, {width / 2, height / 2});
    // Moving on to a button that names no mode must empty the selector again.
    hover(QStringLiteral("SpeedButton21"), {width / 2, height / 2});
    EXPECT_EQ(selector()->currentText(), QString());
}

TEST_F(ModesTest, HoverNamesNothingWithoutHintsOrWithAModeSelected)
{
    const QPoint centre(14, 14);
    // Hints have not been turned on yet, so even the middle of the button names nothing.
    hover(QStringLiteral("SpeedButton28"), centre);
    EXPECT_EQ(selector()->currentText(), QString());

    w->setHintsEnabled(true);
    click(QStringLiteral("SpeedButton2"));
    hover(QStringLiteral("SpeedButton28"), centre);
    // The name of the selected mode stays; hovering over another button must not replace it.
    EXPECT_EQ(selector()->currentText(), QStringLiteral("Delete/Retain Column"));
}

}  // namespace
}  // namespace tabulex::ui::test

namespace tabulex::ui::test {
namespace {

// Uses its own window without the fixture, since it only needs the panels' sizes.
TEST(PanelWidth, EveryPanelFitsTheWindowsWidth)
{
    // A panel wider than the window would push the window past its 800 pixels and cut off the
    // right end of the panel and the toolbar.
    MainWindow w;
    for (const ModeInfo& m : modes()) {
        QWidget* p = w.findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(m.panel));
        ASSERT_NE(p, nullptr);
        // minimumSizeHint() gives the least width the panel's contents need, without the panel
        // being shown. The limit of 790 leaves 10 of the 800 pixels spare.
        EXPECT_LE(p->minimumSizeHint().width(), 790) << m.name;
    }
}

}  // namespace
}  // namespace tabulex::ui::test
