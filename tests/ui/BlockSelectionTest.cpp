// Pointing at columns: block selections fill the shown mode's fields, the band is shaded on the
// lines in view, the column ruler stands over the editor's cells, the status bar gives the size.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <map>
#include <set>

#include "WindowFixture.h"
#include "ui/ColumnPointing.h"
#include "ui/ColumnRuler.h"

namespace tabulex::ui::test {
namespace {

using Base = QsciScintillaBase;
constexpr auto kBlockKeys = Qt::AltModifier | Qt::ShiftModifier;

class BlockSelectionTest : public WindowTest {
protected:
    long send(TextArea& area, unsigned int message, unsigned long wParam = 0, long lParam = 0)
    {
        return area.SendScintilla(message, wParam, lParam);
    }
    // Selects a mode by its button, as the user does.
    void selectMode(int number) { click(QString::fromLatin1(modeByNumber(number)->button)); }
    // A block made with the keys: the caret at `from`, then Alt+Shift+Right and Alt+Shift+Down
    // (or Up for a negative count), each key released as the user does.
    void keyBlock(TextArea& area, ScintillaSurface& surface, TextPosition from, int right, int down,
                  Qt::KeyboardModifiers keys = kBlockKeys)
    {
        surface.setCaret(from);
        for (int i = 0; i < right; ++i)
            QTest::keyClick(&area, Qt::Key_Right, keys);
        for (int i = 0; i < std::abs(down); ++i)
            QTest::keyClick(&area, down > 0 ? Qt::Key_Down : Qt::Key_Up, keys);
    }
    void keyBlock(TextPosition from, int right, int down) { keyBlock(w->editor(), w->editorSurface(), from, right, down); }
    // The x of a character position in the editor, in the coordinates of `widget`.
    int xOf(QWidget* widget, long position)
    {
        const auto x = static_cast<int>(send(w->editor(), Base::SCI_POINTXFROMPOSITION, 0, position));
        return w->editor().viewport()->mapToGlobal(QPoint(x, 0)).x() - widget->mapToGlobal(QPoint(0, 0)).x();
    }
    QPoint pointOf(TextPosition at)
    {
        const long line = send(w->editor(), Base::SCI_POSITIONFROMLINE, at.row);
        const long pos = send(w->editor(), Base::SCI_POSITIONRELATIVE, static_cast<unsigned long>(line),
                              static_cast<long>(at.column));
        const auto x = static_cast<int>(send(w->editor(), Base::SCI_POINTXFROMPOSITION, 0, pos));
        const auto y = static_cast<int>(send(w->editor(), Base::SCI_POINTYFROMPOSITION, 0, pos));
        const int height = static_cast<int>(send(w->editor(), Base::SCI_TEXTHEIGHT, at.row));
        return {x + 1, y + height / 2};
    }
    // A mouse drag with the left button from one character cell to another. The editor takes
    // only some of the moves that come in quick succession, so the last one is repeated.
    void drag(Qt::KeyboardModifiers keys, TextPosition from, TextPosition to)
    {
        QWidget* view = w->editor().viewport();
        QTest::mousePress(view, Qt::LeftButton, keys, pointOf(from));
        QTest::mouseMove(view, pointOf(to));
        QTest::mouseMove(view, pointOf(to));
        QTest::mouseRelease(view, Qt::LeftButton, keys, pointOf(to));
    }
    bool autoReset() { return box("CheckBox17")->isChecked(); }
    // A double click as the window system delivers it: press, release, double click, release.
    void doubleClick(QPoint at)
    {
        QWidget* view = w->editor().viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &second);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    }
    void showWindow()
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    long long value(const char* name) { return number(QString::fromLatin1(name))->value(); }
    QLabel* blockSize() { return child<QLabel>(QStringLiteral("BlockSizePanel")); }
    NumberEdit* rowEdit() { return number(QStringLiteral("umNumberEdit1")); }
    NumberEdit* toEdit() { return number(QStringLiteral("umNumberEdit9")); }
};

// Lines of 20 distinct ASCII characters.
const Texts kGrid = {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST", "0123456789abcdefghij",
                     "KLMNOPQRSTUVWXYZklmn", "uvwxyz0123456789ABCD"};

// The shaded byte ranges of the rows given as (row from 0, first column from 0, after the last).
std::vector<std::pair<long, long>> ranges(const Texts& lines, std::vector<std::array<int, 3>> cells)
{
    std::vector<long> starts;
    long at = 0;
    for (const std::string& l : lines) {
        starts.push_back(at);
        at += static_cast<long>(l.size()) + 2;  // CR LF
    }
    std::vector<std::pair<long, long>> out;
    for (const auto& [row, from, to] : cells) {
        // Byte offsets of character columns within the line.
        const std::string& l = lines[static_cast<std::size_t>(row)];
        auto byteOf = [&](int column) {
            long b = 0;
            for (int c = 0; c < column && b < static_cast<long>(l.size()); ++c) {
                const auto lead = static_cast<unsigned char>(l[static_cast<std::size_t>(b)]);
                b += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            }
            return b;
        };
        out.emplace_back(starts[static_cast<std::size_t>(row)] + byteOf(from), starts[static_cast<std::size_t>(row)] + byteOf(to));
    }
    return out;
}

TEST_F(BlockSelectionTest, ABlockFillsTheColumnFieldsAndRowsOfEveryModeThatHasThem)
{
    // A block over rows 2 to 4 and columns 3 to 6 (E = 7), made with the keys.
    struct Case {
        int mode;
        std::map<std::string, long long> fields;  // besides "Row:" and "To:"
        bool rows;                                 // "Row:" 2, "To:" 4, "Auto reset" off
    };
    const std::vector<Case> cases = {
        {2, {{"umNumberEdit3", 3}, {"umNumberEdit4", 7}}, true},     // Delete/Retain Column
        {10, {{"umNumberEdit2", 3}}, true},                          // Insert Into Column
        {28, {{"umNumberEdit20", 3}}, false},                        // Sort from a column
        {47, {{"umNumberEdit15", 3}}, true},                         // Incrementing Numbers
        {61, {{"umNumberEdit18", 3}, {"umNumberEdit19", 7}}, false}, // Replace in Column
        {63, {{"umNumberEdit21", 3}, {"umNumberEdit22", 7}}, true},  // Total a Specified Column
        {74, {{"umNumberEdit24", 3}}, false},                        // Insert a Column
        {75, {{"umNumberEdit25", 3}, {"umNumberEdit26", 7}, {"umNumberEdit27", 9}}, false},  // target kept
        {79, {{"umNumberEdit28", 3}}, false},                        // Spread Sheet Delimiter (Memo7)
        {89, {{"umNumberEdit31", 3}}, true},                         // Incrementing Letters
    };
    // Every mode with column fields is in the table.
    std::set<int> inTable, withColumns;
    for (const Case& c : cases)
        inTable.insert(c.mode);
    for (const ModeInfo& m : modes())
        if (m.block.any())
            withColumns.insert(m.number);
    EXPECT_EQ(inTable, withColumns);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setText(kGrid);
        selectMode(c.mode);
        number(QStringLiteral("umNumberEdit27"))->setValue(9);
        rowEdit()->setValue(0);
        toEdit()->setValue(0);
        box("CheckBox17")->setChecked(true);
        const bool sheet = c.mode == 79;
        TextArea& area = sheet ? w->spreadsheet() : w->editor();
        keyBlock(area, sheet ? w->spreadsheetSurface() : w->editorSurface(), {1, 2}, 4, 2);
        for (const auto& [name, expected] : c.fields)
            EXPECT_EQ(value(name.c_str()), expected) << name;
        EXPECT_EQ(rowEdit()->value(), c.rows ? 2 : 0);
        EXPECT_EQ(toEdit()->value(), c.rows ? 4 : 0);
        EXPECT_EQ(box("CheckBox17")->isChecked(), !c.rows);
        click(QString::fromLatin1(modeByNumber(c.mode)->button));  // up again
    }
}

TEST_F(BlockSelectionTest, TheRunActsOnExactlyTheBlock)
{
    setText(kGrid);
    selectMode(2);
    keyBlock({1, 2}, 4, 2);  // rows 2 to 4, columns 3 to 6
    click(QStringLiteral("SpeedButton12"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text(), (Texts{"abcdefghijklmnopqrst", "ABGHIJKLMNOPQRST", "016789abcdefghij",
                             "KLQRSTUVWXYZklmn", "uvwxyz0123456789ABCD"}));
}

TEST_F(BlockSelectionTest, InsertCrTakesItsWidthFromTheBlocksRightEdge)
{
    setText({"0123456789abcdefghij", "ABCDEFGHIJ"});
    selectMode(43);
    keyBlock({0, 0}, 10, 1);  // columns 1 to 10 of both rows: lines of 10 characters
    click(QStringLiteral("SpeedButton19"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text(), (Texts{"0123456789", "abcdefghij", " ABCDEFGHI", "J "}));
}

TEST_F(BlockSelectionTest, ColumnsAreCountedInCharactersOnTheLineWhereTheBlockStarted)
{
    // A TAB is one column and a wide character one column, however wide they are drawn.
    const Texts lines = {"\t\u65e5\u672c\u8a9eabc", "abcdefghijklmnopqrstuvwxyz", "x\ty\tz"};
    struct Case {
        TextPosition from;
        int right, down;
        long long start, end, firstRow, lastRow;
    };
    const Case cases[] = {
        {{0, 1}, 2, 1, 2, 4, 1, 2},    // from the tab line: after the TAB, over two wide characters
        {{2, 1}, 2, -2, 2, 4, 1, 3},   // from the line of TABs up over both others
    };
    selectMode(61);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.row);
        setText(lines);
        keyBlock(c.from, c.right, c.down);
        EXPECT_EQ(value("umNumberEdit18"), c.start);
        EXPECT_EQ(value("umNumberEdit19"), c.end);
        const auto block = blockSelection(w->editor());
        ASSERT_TRUE(block);
        EXPECT_EQ(*block, (SelectedBlock{c.start, c.end, c.firstRow, c.lastRow}));
    }
}

TEST_F(BlockSelectionTest, AltDragAndBlockModeSelectABlockWithTheMouse)
{
    showWindow();
    setText(kGrid);
    selectMode(61);
    QWidget* view = w->editor().viewport();
    // Alt+drag from row 1, column 2 to row 3 before column 6.
    QTest::mousePress(view, Qt::LeftButton, Qt::AltModifier, pointOf({0, 1}));
    QTest::mouseMove(view, pointOf({2, 5}));

    QTest::mouseRelease(view, Qt::LeftButton, Qt::AltModifier, pointOf({2, 5}));
    EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{2, 6, 1, 3}));
    EXPECT_EQ(value("umNumberEdit18"), 2);
    EXPECT_EQ(value("umNumberEdit19"), 6);

    // A plain drag selects a stream, and fills nothing.
    number(QStringLiteral("umNumberEdit18"))->setValue(1);
    // (A press inside a selection would drag its text: this one starts outside the block.)
    QTest::mousePress(view, Qt::LeftButton, {}, pointOf({3, 8}));
    QTest::mouseMove(view, pointOf({4, 12}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointOf({4, 12}));
    EXPECT_FALSE(blockSelection(w->editor()));
    EXPECT_EQ(value("umNumberEdit18"), 1);

    // Block Selection on (the key), a plain drag selects a block and Shift+arrows extend one.
    QAction* toggle = w->pointing().blockAction();
    EXPECT_EQ(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    toggle->trigger();
    EXPECT_TRUE(w->editor().blockMode());
    EXPECT_TRUE(w->spreadsheet().blockMode());
    EXPECT_TRUE(button(QStringLiteral("BlockSelectionButton"))->isChecked());
    EXPECT_FALSE(child(QStringLiteral("BlockModeIndicator"))->isHidden());
    QTest::mousePress(view, Qt::LeftButton, {}, pointOf({1, 3}));
    QTest::mouseMove(view, pointOf({3, 8}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointOf({3, 8}));
    EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{4, 9, 2, 4}));
    EXPECT_EQ(value("umNumberEdit18"), 4);
    keyBlock(w->editor(), w->editorSurface(), {0, 10}, 3, 1, Qt::ShiftModifier);
    EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{11, 14, 1, 2}));
    EXPECT_EQ(value("umNumberEdit18"), 11);

    // The toolbar button turns it off again.
    click(QStringLiteral("BlockSelectionButton"));
    EXPECT_FALSE(w->editor().blockMode());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(child(QStringLiteral("BlockModeIndicator"))->isHidden());
}

TEST_F(BlockSelectionTest, ADragStartedInsideASelectionStartsANewBlock)
{
    showWindow();
    const Texts lines(6, "abcdefghijklmnop");
    for (bool blockMode : {false, true}) {
        SCOPED_TRACE(blockMode);
        w->pointing().setBlockMode(blockMode);
        const Qt::KeyboardModifiers keys = blockMode ? Qt::NoModifier : Qt::AltModifier;
        setText(lines);
        selectMode(2);
        drag(keys, {0, 2}, {2, 7});
        EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{3, 8, 1, 3}));
        // Pressed inside the block: a new block from the press, the text untouched.
        drag(keys, {1, 4}, {4, 8});
        EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{5, 9, 2, 5}));
        EXPECT_EQ(value("umNumberEdit3"), 5);
        EXPECT_EQ(value("umNumberEdit4"), 9);
        EXPECT_EQ(rowEdit()->value(), 2);
        EXPECT_EQ(toEdit()->value(), 5);
        // Pressed inside a stream selection as well.
        send(w->editor(), Base::SCI_SETSEL, 18 + 1, 18 * 3 + 10);
        drag(keys, {2, 3}, {3, 6});
        EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{4, 7, 3, 4}));
        EXPECT_EQ(text(), lines);
        click(QString::fromLatin1(modeByNumber(2)->button));  // up again
    }

    // Under Block Selection a double click selects a word, as without it.
    setText({"alpha beta gamma", "delta epsilon"});
    for (bool blockMode : {false, true}) {
        SCOPED_TRACE(blockMode);
        w->pointing().setBlockMode(blockMode);
        QTest::mouseClick(w->editor().viewport(), Qt::LeftButton, {}, pointOf({1, 2}));
        doubleClick(pointOf({0, 7}));
        EXPECT_EQ(w->editor().selectedText(), QStringLiteral("beta"));
    }
}

TEST_F(BlockSelectionTest, ABlocksRowsBelongToTheBlockAndAutoResetComesBack)
{
    showWindow();
    auto appendEnd = [&] {
        selectMode(57);
        combo("PieComboBox3")->setEditText(QStringLiteral("#END"));
        click(QStringLiteral("SpeedButton55"));
        EXPECT_TRUE(boxes.empty());
    };
    const Texts appended = {"abcdefghijklmnopqrst #END", "ABCDEFGHIJKLMNOPQRST #END", "0123456789abcdefghij #END",
                            "KLMNOPQRSTUVWXYZklmn #END", "uvwxyz0123456789ABCD #END"};

    // A mode change gives "Auto reset" back: Append Data goes to every line.
    setText(kGrid);
    selectMode(2);
    keyBlock({1, 2}, 4, 2);
    EXPECT_FALSE(autoReset());
    // The block's rows serve every run of its mode while the fields hold them.
    click(QStringLiteral("SpeedButton12"));
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(text(), (Texts{"abcdefghijklmnopqrst", "ABKLMNOPQRST", "01abcdefghij", "KLUVWXYZklmn",
                             "uvwxyz0123456789ABCD"}));
    appendEnd();
    EXPECT_TRUE(autoReset());
    EXPECT_EQ(text().front(), appended.front());
    EXPECT_EQ(text().back(), "uvwxyz0123456789ABCD #END");

    // A plain click that drops the block, and the Row/To reset, give it back too.
    for (const char* how : {"click", "reset"}) {
        SCOPED_TRACE(how);
        setText(kGrid);
        selectMode(63);
        keyBlock({1, 2}, 4, 2);
        EXPECT_FALSE(autoReset());
        if (std::string_view(how) == "click")
            QTest::mouseClick(w->editor().viewport(), Qt::LeftButton, {}, pointOf({0, 1}));
        else
            click(QStringLiteral("SpeedButton90"));
        EXPECT_TRUE(autoReset());
        appendEnd();
        EXPECT_EQ(text(), appended);
    }

    // The user's own choice is what comes back: unchecked stays unchecked.
    setText(kGrid);
    selectMode(2);
    box("CheckBox17")->setChecked(false);
    keyBlock({1, 2}, 4, 2);
    selectMode(57);
    EXPECT_FALSE(autoReset());
    // Rows typed by hand after a block are the user's: the restraint stays as it is shown.
    selectMode(2);
    box("CheckBox17")->setChecked(true);
    keyBlock({1, 2}, 4, 2);
    toEdit()->setValue(3);
    selectMode(57);
    EXPECT_FALSE(autoReset());
    EXPECT_EQ(toEdit()->value(), 3);
}

TEST_F(BlockSelectionTest, ABlockWithinOneRowFillsOnlyTheColumns)
{
    // A band pointed at on a header line: the run acts on every row, as it would anyway.
    struct Case {
        int mode;
        const char* runButton;
        std::map<std::string, long long> fields;
    };
    const Case cases[] = {
        {2, "SpeedButton12", {{"umNumberEdit3", 3}, {"umNumberEdit4", 7}}},
        {10, "SpeedButton9", {{"umNumberEdit2", 3}}},
        {63, "SpeedButton62", {{"umNumberEdit21", 3}, {"umNumberEdit22", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setText(kGrid);
        selectMode(c.mode);
        rowEdit()->setValue(0);
        toEdit()->setValue(0);
        keyBlock({0, 2}, 4, 0);
        for (const auto& [name, expected] : c.fields)
            EXPECT_EQ(value(name.c_str()), expected) << name;
        EXPECT_EQ(rowEdit()->value(), 0);
        EXPECT_EQ(toEdit()->value(), 0);
        EXPECT_TRUE(autoReset());
        click(QString::fromLatin1(c.runButton));
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text.toStdString());
        boxes.clear();
        click(QString::fromLatin1(modeByNumber(c.mode)->button));  // up again
    }
    // Delete/Retain over the whole text from a block in its first row.
    setText(kGrid);
    selectMode(2);
    keyBlock({0, 2}, 4, 0);
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(text(), (Texts{"abghijklmnopqrst", "ABGHIJKLMNOPQRST", "016789abcdefghij", "KLQRSTUVWXYZklmn",
                             "uv0123456789ABCD"}));
}

TEST_F(BlockSelectionTest, WhatIsShownOfABlockIsTheBandTheRunTouches)
{
    showWindow();
    // Columns are characters: a TAB or a wide character is one column, however wide it is drawn.
    const Texts lines = {"abcdefghij", "\tbcdefghij", "\u6f22\u5b57 100.00"};
    setText(lines);
    selectMode(63);
    keyBlock({0, 3}, 4, 2);  // columns 4 to 7 of rows 1 to 3
    EXPECT_EQ(value("umNumberEdit21"), 4);
    EXPECT_EQ(value("umNumberEdit22"), 8);
    // The selection's screen cells are not drawn; the shade shows the characters the run reads.
    EXPECT_FALSE(w->editor().selectionShown());
    EXPECT_EQ(send(w->editor(), Base::SCI_GETSELALPHA), 0);
    EXPECT_EQ(send(w->editor(), Base::SCI_GETADDITIONALSELALPHA), 0);
    EXPECT_EQ(w->pointing().shade().shadedRanges(), ranges(lines, {{0, 3, 7}, {1, 3, 7}, {2, 3, 7}}));
    click(QStringLiteral("SpeedButton62"));
    EXPECT_EQ(combo("PieComboBox14")->currentText(), QStringLiteral("100"));

    // Typing over it replaces the characters shown, on every row of the block.
    QTest::keyClick(&w->editor(), Qt::Key_Plus);
    EXPECT_EQ(text(), (Texts{"abc+hij", "\tbc+hij", "\u6f22\u5b57 +00"}));
    EXPECT_TRUE(w->editor().selectionShown());

    // Delete and Paste as well, a short row taking the pasted text at the band's column.
    setText({"abcdefghij", "\tbcdefghij", "ab", "abcdefghij"});
    selectMode(2);
    keyBlock({0, 3}, 3, 3);
    EXPECT_FALSE(w->editor().selectionShown());
    QTest::keyClick(&w->editor(), Qt::Key_Delete);
    EXPECT_EQ(text(), (Texts{"abcghij", "\tbcghij", "ab", "abcghij"}));
    QApplication::clipboard()->setText(QStringLiteral("++"));
    QTest::keyClick(&w->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abc++ghij", "\tbc++ghij", "ab ++", "abc++ghij"}));

    // Another selection is drawn as it is.
    selectMode(63);
    setText(lines);
    keyBlock({0, 1}, 2, 1);
    EXPECT_FALSE(w->editor().selectionShown());
    QTest::keyClick(&w->editor(), Qt::Key_Right);
    EXPECT_TRUE(w->editor().selectionShown());
    EXPECT_NE(send(w->editor(), Base::SCI_GETSELALPHA), 0);
    // A mode without a band shades nothing, so its block is drawn.
    selectMode(28);
    keyBlock({0, 3}, 4, 2);
    EXPECT_TRUE(w->editor().selectionShown());
}

TEST_F(BlockSelectionTest, AKeyboardBlockKeepsItsWidthPastShortRows)
{
    const Texts lines = {"abcdefghij", "ab", "abcdefghij", "a", ""};
    for (bool blockMode : {false, true}) {
        SCOPED_TRACE(blockMode);
        w->pointing().setBlockMode(blockMode);
        const Qt::KeyboardModifiers keys = blockMode ? Qt::ShiftModifier : kBlockKeys;
        setText(lines);
        selectMode(61);
        keyBlock(w->editor(), w->editorSurface(), {0, 2}, 4, 0, keys);
        for (int down = 1; down <= 4; ++down) {
            SCOPED_TRACE(down);
            QTest::keyClick(&w->editor(), Qt::Key_Down, keys);
            EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{3, 7, 1, 1 + down}));
        }
        EXPECT_EQ(blockSize()->text(), QStringLiteral("Block: 5 \u00d7 4"));
        EXPECT_EQ(value("umNumberEdit18"), 3);
        EXPECT_EQ(value("umNumberEdit19"), 7);
        // And back up again.
        QTest::keyClick(&w->editor(), Qt::Key_Up, keys);
        EXPECT_EQ(blockSelection(w->editor()), (SelectedBlock{3, 7, 1, 4}));
        // Plain arrows still stop at a line's end.
        QTest::keyClick(&w->editor(), Qt::Key_Down);
        QTest::keyClick(&w->editor(), Qt::Key_Up);
        EXPECT_EQ(send(w->editor(), Base::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0), 0);
    }
}

TEST_F(BlockSelectionTest, TypingDeletingAndPastingActOnEveryRowOfABlock)
{
    const Texts lines = {"abcdefgh", "ABCDEFGH", "01234567", "tail"};
    setText(lines);
    keyBlock({0, 2}, 2, 2);  // "cd", "CD", "23"
    QTest::keyClicks(&w->editor(), QStringLiteral("xy"));
    EXPECT_EQ(text(), (Texts{"abxyefgh", "ABxyEFGH", "01xy4567", "tail"}));
    QTest::keyClick(&w->editor(), Qt::Key_Backspace);
    EXPECT_EQ(text(), (Texts{"abxefgh", "ABxEFGH", "01x4567", "tail"}));
    QTest::keyClick(&w->editor(), Qt::Key_Delete);
    EXPECT_EQ(text(), (Texts{"abxfgh", "ABxFGH", "01x567", "tail"}));
    QApplication::clipboard()->setText(QStringLiteral("++"));
    QTest::keyClick(&w->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abx++fgh", "ABx++FGH", "01x++567", "tail"}));
}

TEST_F(BlockSelectionTest, APlacedCaretOrAModeWithoutColumnFieldsLeavesTheFieldsAlone)
{
    showWindow();
    setText(kGrid);
    w->pointing().blockAction()->trigger();
    selectMode(2);
    number(QStringLiteral("umNumberEdit3"))->setValue(5);
    number(QStringLiteral("umNumberEdit4"))->setValue(9);
    // A click under block mode is an empty block of one row: the caret is placed, nothing filled.
    QTest::mouseClick(w->editor().viewport(), Qt::LeftButton, {}, pointOf({2, 3}));
    EXPECT_EQ(value("umNumberEdit3"), 5);
    EXPECT_EQ(value("umNumberEdit4"), 9);
    EXPECT_TRUE(box("CheckBox17")->isChecked());

    // Delete Row has only row fields: a block does not touch them.
    selectMode(3);
    rowEdit()->setValue(0);
    keyBlock({0, 1}, 2, 2);
    EXPECT_EQ(rowEdit()->value(), 0);
    EXPECT_TRUE(box("CheckBox17")->isChecked());
}

TEST_F(BlockSelectionTest, BandFromSelectionTakesAnySelection)
{
    setText(kGrid);
    selectMode(63);
    QAction* item = child<QAction>(QStringLiteral("BandFromSelection"));
    emit w->captureMenu()->aboutToShow();
    EXPECT_TRUE(item->isVisible());

    // A selection inside one line names columns only: the rows stay as they are.
    send(w->editor(), Base::SCI_SETSEL, 22 + 2, 22 + 7);  // row 2, columns 3 to 7
    w->editor().setFocus();
    emit w->captureMenu()->aboutToShow();
    item->trigger();
    EXPECT_EQ(value("umNumberEdit21"), 3);
    EXPECT_EQ(value("umNumberEdit22"), 8);
    EXPECT_EQ(rowEdit()->value(), 0);
    EXPECT_EQ(toEdit()->value(), 0);
    EXPECT_TRUE(box("CheckBox17")->isChecked());

    // A selection over lines: its two ends give the columns, in order, and the rows.
    send(w->editor(), Base::SCI_SETSEL, 22 * 3 + 9, 22 * 1 + 4);  // from row 4 column 10 back to row 2 column 5
    item->trigger();
    EXPECT_EQ(value("umNumberEdit21"), 5);
    EXPECT_EQ(value("umNumberEdit22"), 10);
    EXPECT_EQ(rowEdit()->value(), 2);
    EXPECT_EQ(toEdit()->value(), 4);

    // Hidden for a mode without column fields.
    selectMode(3);
    emit w->captureMenu()->aboutToShow();
    EXPECT_FALSE(item->isVisible());
}

TEST_F(BlockSelectionTest, TheStatusBarGivesTheBlockSize)
{
    setText(kGrid);
    EXPECT_TRUE(blockSize()->isHidden());
    keyBlock({0, 2}, 5, 3);
    EXPECT_FALSE(blockSize()->isHidden());
    EXPECT_EQ(blockSize()->text(), QStringLiteral("Block: 4 \u00d7 5"));
    QTest::keyClick(&w->editor(), Qt::Key_Right);
    EXPECT_TRUE(blockSize()->isHidden());

    // Under Block Selection a click places the caret: no block to measure.
    showWindow();
    w->pointing().blockAction()->trigger();
    QTest::mouseClick(w->editor().viewport(), Qt::LeftButton, {}, pointOf({2, 3}));
    EXPECT_TRUE(blockSize()->isHidden());
    QTest::mousePress(w->editor().viewport(), Qt::LeftButton, {}, pointOf({1, 3}));
    QTest::mouseMove(w->editor().viewport(), pointOf({3, 8}));
    QTest::mouseRelease(w->editor().viewport(), Qt::LeftButton, {}, pointOf({3, 8}));
    EXPECT_EQ(blockSize()->text(), QStringLiteral("Block: 3 \u00d7 5"));
    QTest::mouseClick(w->editor().viewport(), Qt::LeftButton, {}, pointOf({0, 3}));
    EXPECT_TRUE(blockSize()->isHidden());
    // Turned off, the placed caret is a plain caret and the panel stays away.
    w->pointing().blockAction()->trigger();
    EXPECT_TRUE(blockSize()->isHidden());
    EXPECT_FALSE(send(w->editor(), Base::SCI_SELECTIONISRECTANGLE));
}

TEST_F(BlockSelectionTest, TheBandIsShadedWhereTheRunWillWork)
{
    showWindow();
    const Texts lines = {"abcdefgh", "ab", "a\t\u00e9\u65e5efgh", "abcdefgh", "abcd", "abcdefgh"};
    setText(lines);
    BandShade& shade = w->pointing().shade();
    EXPECT_TRUE(shade.shadedRanges().empty());

    selectMode(2);
    number(QStringLiteral("umNumberEdit3"))->setValue(3);
    number(QStringLiteral("umNumberEdit4"))->setValue(6);
    // "Auto reset" on: every row; a short row only as far as it reaches.
    EXPECT_EQ(shade.shadedRanges(), ranges(lines, {{0, 2, 5}, {2, 2, 5}, {3, 2, 5}, {4, 2, 4}, {5, 2, 5}}));

    // Rows 3 to 5 once the restraint is in force.
    box("CheckBox17")->setChecked(false);
    rowEdit()->setValue(3);
    toEdit()->setValue(5);
    EXPECT_EQ(shade.shadedRanges(), ranges(lines, {{2, 2, 5}, {3, 2, 5}, {4, 2, 4}}));

    // Every keystroke in a field: the end column typed anew.
    QLineEdit* end = number(QStringLiteral("umNumberEdit4"));
    end->setFocus();
    end->selectAll();
    QTest::keyClick(end, Qt::Key_8);
    EXPECT_EQ(shade.shadedRanges(), ranges(lines, {{2, 2, 7}, {3, 2, 7}, {4, 2, 4}}));

    // Numbers the run would refuse shade nothing: an empty band, a restraint of one row.
    QTest::keyClick(end, Qt::Key_Backspace);
    EXPECT_TRUE(shade.shadedRanges().empty());
    QTest::keyClick(end, Qt::Key_6);
    toEdit()->setValue(3);
    EXPECT_TRUE(shade.shadedRanges().empty());
    toEdit()->setValue(5);
    EXPECT_FALSE(shade.shadedRanges().empty());

    // An edit above the band: the shade moves with the rows once the events are handled.
    toEdit()->setValue(5);
    w->editor().SendScintilla(Base::SCI_INSERTTEXT, 0UL, "new\r\n");
    QCoreApplication::processEvents();
    Texts edited = lines;
    edited.insert(edited.begin(), "new");
    EXPECT_EQ(shade.shadedRanges(), ranges(edited, {{3, 2, 5}, {4, 2, 5}}));

    // The shade is never text.
    EXPECT_EQ(text(), edited);

    // A mode without a band takes the shade away.
    selectMode(10);
    EXPECT_TRUE(shade.shadedRanges().empty());
    // Replace in Column works on every row.
    selectMode(61);
    number(QStringLiteral("umNumberEdit18"))->setValue(1);
    number(QStringLiteral("umNumberEdit19"))->setValue(2);
    EXPECT_EQ(shade.shadedRanges().size(), edited.size());
    // ... but refuses a replacement that holds what it replaces.
    combo("PieComboBox6")->setEditText(QStringLiteral("a"));
    combo("PieComboBox7")->setEditText(QStringLiteral("ab"));
    EXPECT_TRUE(shade.shadedRanges().empty());
    combo("PieComboBox7")->setEditText(QStringLiteral("b"));
    EXPECT_EQ(shade.shadedRanges().size(), edited.size());

    // Copy/Move a Column refuses a target column of 0.
    selectMode(75);
    number(QStringLiteral("umNumberEdit25"))->setValue(2);
    number(QStringLiteral("umNumberEdit26"))->setValue(4);
    number(QStringLiteral("umNumberEdit27"))->setValue(0);
    EXPECT_TRUE(shade.shadedRanges().empty());
    number(QStringLiteral("umNumberEdit27"))->setValue(9);
    EXPECT_EQ(shade.shadedRanges().size(), edited.size());

    // Total reads a start of 0 as the first E characters; a start not below the end refuses.
    selectMode(63);
    box("CheckBox17")->setChecked(true);
    number(QStringLiteral("umNumberEdit21"))->setValue(0);
    number(QStringLiteral("umNumberEdit22"))->setValue(3);
    EXPECT_EQ(shade.shadedRanges().front(), ranges(edited, {{0, 0, 3}}).front());
    number(QStringLiteral("umNumberEdit21"))->setValue(3);
    EXPECT_TRUE(shade.shadedRanges().empty());
}

TEST_F(BlockSelectionTest, OnlyTheLinesInViewAreShadedAndScrollingBringsTheShadeAlong)
{
    showWindow();
    Texts lines(5000, "abcdefghijklmnop");
    setText(lines);
    selectMode(61);
    number(QStringLiteral("umNumberEdit18"))->setValue(2);
    number(QStringLiteral("umNumberEdit19"))->setValue(4);
    BandShade& shade = w->pointing().shade();
    const long onScreen = send(w->editor(), Base::SCI_LINESONSCREEN);
    const auto first = shade.shadedRanges();
    ASSERT_FALSE(first.empty());
    EXPECT_LE(static_cast<long>(first.size()), onScreen + 1);
    EXPECT_EQ(first.front(), std::make_pair(1L, 3L));

    send(w->editor(), Base::SCI_SETFIRSTVISIBLELINE, 3000);
    QCoreApplication::processEvents();
    const auto scrolled = shade.shadedRanges();
    ASSERT_FALSE(scrolled.empty());
    EXPECT_LE(static_cast<long>(scrolled.size()), onScreen + 1);
    const long line3000 = 3000L * 18;
    EXPECT_EQ(scrolled.front(), std::make_pair(line3000 + 1, line3000 + 3));
}

TEST_F(BlockSelectionTest, TheRulerTicksStandOverTheirCharacterCells)
{
    showWindow();
    setText({"0123456789012345678901234567890123456789012345678901234567890"});
    auto* ruler = child<ColumnRuler>(QStringLiteral("EditorRuler"));
    ASSERT_FALSE(ruler->isHidden());
    auto check = [&] {
        for (long column : {1L, 40L}) {
            SCOPED_TRACE(column);
            const int x = ruler->tickX(column);
            EXPECT_GE(x, xOf(ruler, column - 1));
            EXPECT_LT(x, xOf(ruler, column));
        }
    };
    check();
    // Scrolled sideways by three cells, and in a larger font.
    send(w->editor(), Base::SCI_SETXOFFSET, static_cast<unsigned long>(3 * ruler->cellWidth() + 1));
    check();
    w->editor().setFontSize(16);
    check();

    // The ruler goes away with its toggle.
    w->pointing().rulerAction()->setChecked(false);
    EXPECT_TRUE(ruler->isHidden());
    w->pointing().rulerAction()->setChecked(true);
    EXPECT_FALSE(ruler->isHidden());
}

// Counts the paints a widget gets.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Ctrl+wheel zooms the editor: the ruler is drawn again in the new cell width and the lines that
// come into view are shaded.
TEST_F(BlockSelectionTest, CtrlWheelZoomBringsTheRulerAndTheShadeAlong)
{
    showWindow();
    setText(Texts(5000, "0123456789012345678901234567890123456789"));
    selectMode(61);
    number(QStringLiteral("umNumberEdit18"))->setValue(2);
    number(QStringLiteral("umNumberEdit19"))->setValue(4);
    auto* ruler = child<ColumnRuler>(QStringLiteral("EditorRuler"));
    BandShade& shade = w->pointing().shade();
    QCoreApplication::processEvents();
    const long before = send(w->editor(), Base::SCI_LINESONSCREEN);
    PaintCount count;
    ruler->installEventFilter(&count);
    auto wheel = [&](int notches) {
        const QPointF at(w->editor().viewport()->width() / 2.0, w->editor().viewport()->height() / 2.0);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(at, w->editor().viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w->editor().viewport(), &event);
        }
        QCoreApplication::processEvents();
    };
    wheel(-4);
    ASSERT_LT(send(w->editor(), Base::SCI_GETZOOM), 0);
    const long after = send(w->editor(), Base::SCI_LINESONSCREEN);
    EXPECT_GT(after, before);
    EXPECT_GE(static_cast<long>(shade.shadedRanges().size()), after);
    EXPECT_GT(count.paints, 0);
    count.paints = 0;
    wheel(6);
    EXPECT_GT(send(w->editor(), Base::SCI_GETZOOM), 0);
    EXPECT_GT(count.paints, 0);
    for (long column : {1L, 40L}) {
        SCOPED_TRACE(column);
        EXPECT_GE(ruler->tickX(column), xOf(ruler, column - 1));
        EXPECT_LT(ruler->tickX(column), xOf(ruler, column));
    }
    ruler->removeEventFilter(&count);
}

// The numbers fit the ruler at every font size, zoom included; scrolled sideways, the columns
// that have gone left of the text draw nothing over the line-number margin.
TEST_F(BlockSelectionTest, TheRulerHoldsItsNumbersAndLeavesTheMarginAlone)
{
    showWindow();
    setText({"0123456789012345678901234567890123456789012345678901234567890123456789"});
    auto* ruler = child<ColumnRuler>(QStringLiteral("EditorRuler"));
    constexpr int kTicks = 7;  // the room under the numbers
    for (int size : {8, 10, 14, 20, 28}) {
        SCOPED_TRACE(size);
        w->editor().setFontSize(size);
        QFont digits = editorFont(size);
        digits.setPointSizeF(digits.pointSizeF() * 0.8);
        EXPECT_LE(QFontMetrics(digits, ruler).tightBoundingRect(QStringLiteral("0123456789")).height(),
                  ruler->height() - kTicks - 2);
    }
    send(w->editor(), Base::SCI_ZOOMIN);
    send(w->editor(), Base::SCI_ZOOMIN);
    QCoreApplication::processEvents();
    {
        QFont digits = editorFont(w->editor().shownFontSize());
        digits.setPointSizeF(digits.pointSizeF() * 0.8);
        EXPECT_LE(QFontMetrics(digits, ruler).tightBoundingRect(QStringLiteral("0123456789")).height(),
                  ruler->height() - kTicks - 2);
    }

    w->editor().setFontSize(10);
    send(w->editor(), Base::SCI_SETZOOM, 0);
    send(w->editor(), Base::SCI_SETXOFFSET, static_cast<unsigned long>(3 * ruler->cellWidth() + 1));
    QCoreApplication::processEvents();
    long margins = send(w->editor(), Base::SCI_GETMARGINLEFT);
    for (unsigned long m = 0; m < static_cast<unsigned long>(send(w->editor(), Base::SCI_GETMARGINS)); ++m)
        margins += send(w->editor(), Base::SCI_GETMARGINWIDTHN, m);
    const int textLeft = w->editor().viewport()->mapToGlobal(QPoint(static_cast<int>(margins), 0)).x() -
                         ruler->mapToGlobal(QPoint(0, 0)).x();
    ASSERT_GT(textLeft, 10);
    const QImage image = ruler->grab().toImage();
    const QRgb background = image.pixel(textLeft / 2, ruler->height() / 2);
    for (int y = 1; y < ruler->height() - 1; ++y)
        for (int x = 1; x < textLeft - 1; ++x)
            ASSERT_EQ(image.pixel(x, y), background) << x << ", " << y;
    // The first column in view still has its tick.
    EXPECT_GE(ruler->tickX(5), textLeft);
}

// Insert CR shows its own ruler over the editor: the editor's ruler makes way for it while
// the panel shows, and that one marks the caret's column too.
TEST_F(BlockSelectionTest, InsertCrShowsOneRulerOverTheEditor)
{
    showWindow();
    setText({"0123456789012345678901234567890123456789"});
    auto* editorRuler = child<ColumnRuler>(QStringLiteral("EditorRuler"));
    auto* panelRuler = child<ColumnRuler>(QStringLiteral("ColumnRuler"));
    selectMode(43);
    EXPECT_TRUE(panelRuler->isVisible());
    EXPECT_FALSE(editorRuler->isVisible());
    selectMode(2);
    EXPECT_FALSE(panelRuler->isVisible());
    EXPECT_TRUE(editorRuler->isVisible());
    selectMode(43);
    EXPECT_FALSE(editorRuler->isVisible());
    click(QStringLiteral("SpeedButton43"));  // the mode released
    EXPECT_TRUE(editorRuler->isVisible());
}

}  // namespace
}  // namespace tabulex::ui::test
