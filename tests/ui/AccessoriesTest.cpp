// The scratch pad and its return panel, the clipboard commands, printing, Convert to Courier
// Font, the background colours and Help.
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTimer>

#include "WindowFixture.h"

namespace tabulex::ui::test {
namespace {

// Which of the main editor and the scratch pad show, and whether ToolBar11 does.
struct View {
    bool editor, pad, padPanel;
    // Comparing all three flags in one go lets a test check the whole layout with a single
    // EXPECT_EQ, so a state such as editor and pad both showing fails too.
    bool operator==(const View&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// View. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const View& v, std::ostream* os)
{
    *os << "editor " << v.editor << " pad " << v.pad << " panel " << v.padPanel;
}

// Adds access to the scratch pad and the three-flag view to the shell fixture. The pad's text is
// read and set through its surface as lines, so tests compare it without spelling out line breaks.
class AccessoriesTest : public ShellTest {
protected:
    TextArea& pad() { return shell->scratchPad().area(); }
    Texts padText() { return toTexts(shell->scratchPad().surface().lines()); }
    void setPad(const Texts& lines) { shell->scratchPad().surface().setLines(toLines(lines)); }
    View view() const
    {
        // isHidden() reports a widget's own hidden state, whereas isVisible() would also be false
        // while the window itself is not shown. That lets tests that do not call show() use this
        // as well.
        return {!w->editor().isHidden(), !shell->scratchPad().area().isHidden(), !panel(11)->isHidden()};
    }
    static constexpr View kEditor{true, false, false};
    static constexpr View kScratchPad{false, true, true};
};

TEST_F(AccessoriesTest, ScratchPadTakesTheEditorsPlaceAndGivesItBack)
{
    w->show();
    EXPECT_EQ(view(), kEditor);
    auto* clear = child<QToolButton>(QStringLiteral("SpeedButton16"));
    EXPECT_EQ(clear->text(), QStringLiteral("Clear "));
    EXPECT_EQ(clear->parentWidget(), panel(11));
    EXPECT_EQ(panel(11)->findChild<QLabel*>()->text(), QStringLiteral("Scratch Pad"));

    // The same button opens the pad and closes it again, so each pair of clicks in this test
    // starts and ends with the editor showing.
    click(QStringLiteral("SpeedButton35"));
    EXPECT_EQ(view(), kScratchPad);
    EXPECT_EQ(w->focusWidget(), &pad());
    click(QStringLiteral("SpeedButton35"));
    EXPECT_EQ(view(), kEditor);

    // Any mode selection, and the general reset of Save, close it too.
    click(QStringLiteral("SpeedButton35"));
    click(QStringLiteral("SpeedButton28"));
    EXPECT_EQ(view(), kEditor);
    click(QStringLiteral("SpeedButton35"));
    // Has to be set up before the click, which brings up the dialog. The pad must close even
    // though the save itself is cancelled.
    cancelNextDialog();
    click(QStringLiteral("SpeedButton25"));
    EXPECT_EQ(view(), kEditor);
    EXPECT_FALSE(button(QStringLiteral("SpeedButton35"))->isChecked());
}

TEST_F(AccessoriesTest, ReturnPanelComesBackWithItsFieldsOnlyThroughThePadsOwnButton)
{
    // Expects the mode to be released on entry, because the first click toggles it. A failing
    // ASSERT in here leaves only the lambda; the test body carries on.
    auto openOverDeleteRetain = [this] {
        click(QStringLiteral("SpeedButton2"));
        number(QStringLiteral("umNumberEdit3"))->setValue(5);
        click(QStringLiteral("SpeedButton35"));
        ASSERT_EQ(view(), kScratchPad);
        ASSERT_EQ(shownPanels(), std::vector<int>{11});
    };
    openOverDeleteRetain();
    click(QStringLiteral("SpeedButton35"));
    EXPECT_EQ(shownPanels(), std::vector<int>{4});
    EXPECT_TRUE(button(QStringLiteral("SpeedButton2"))->isChecked());
    // The 5 typed before the pad opened is still there, which shows that the panel was put back
    // and not set up afresh.
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    EXPECT_EQ(view(), kEditor);

    // Pressing the mode's own button instead keeps the fields once.
    click(QStringLiteral("SpeedButton2"));
    // The click just before released the mode that closing the pad had restored; otherwise the
    // first click in the lambda would release it instead of selecting it.
    openOverDeleteRetain();
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(view(), kEditor);
    EXPECT_EQ(shownPanels(), std::vector<int>{4});
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 5);
    // Release and select again: this time the field is back at 1, so the 5 was kept for the one
    // return from the pad and not for later selections.
    click(QStringLiteral("SpeedButton2"));
    click(QStringLiteral("SpeedButton2"));
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 1);

    // Opened with no panel showing, closing restores none.
    click(QStringLiteral("SpeedButton2"));
    // The mode has just been released, so there is no panel to remember when the pad opens.
    click(QStringLiteral("SpeedButton35"));
    click(QStringLiteral("SpeedButton35"));
    EXPECT_TRUE(shownPanels().empty());
}

TEST_F(AccessoriesTest, AppendAndClearWorkOnTheScratchPadOnly)
{
    setText({"one", "two"});
    // Cleared after the text is set, so that a true value further down could only come from the
    // append clicks.
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton48"));
    click(QStringLiteral("SpeedButton48"));
    EXPECT_EQ(padText(), (Texts{"one", "two", "one", "two"}));
    EXPECT_EQ(view(), kEditor);  // not opened
    EXPECT_EQ(text(), (Texts{"one", "two"}));
    EXPECT_FALSE(w->session().textChanged);

    // The appended text must start on a line of its own: the result is "typed", "one", "two" and
    // not "typedone", "two".
    pad().setText(QStringLiteral("typed"));  // no line break at its end
    click(QStringLiteral("SpeedButton48"));
    EXPECT_EQ(padText(), (Texts{"typed", "one", "two"}));

    // The pad is still closed here, so Clear has to work on it without its being shown, and must
    // leave the document alone.
    click(QStringLiteral("SpeedButton16"));
    EXPECT_EQ(padText(), Texts{});
    EXPECT_EQ(text(), (Texts{"one", "two"}));
}

TEST_F(AccessoriesTest, ClipboardCommandsWorkOnTheEditorThatShows)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    setText({"document", "text"});
    setPad({"pad"});
    // The expected copy is given as the exact string, line breaks included, since these differ
    // between the targets.
    struct Case {
        const char* button;  // how the target comes to show
        const char* target;
        QString copied;
    };
    const Case cases[] = {
        // New documents break their lines with CR LF.
        {nullptr, "RichEdit3", QStringLiteral("document\r\ntext\r\n")},
        {"SpeedButton35", "RichEdit4", QStringLiteral("pad\r\n")},
        {"SpeedButton79", "Memo7", QStringLiteral("sheet\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Puts the main editor back before each case. The case without a button relies on this,
        // and for the others the click then opens its target and does not toggle it shut.
        w->resetAll();
        if (c.button)
            click(QString::fromLatin1(c.button));
        if (QLatin1String(c.target) == QLatin1String("Memo7"))  // the document, edited there
            child<TextArea>(QStringLiteral("Memo7"))->setText(QStringLiteral("sheet\n"));
        // Emptied so that text left by the previous case cannot pass for this one's copy.
        clipboard->clear();
        click(QStringLiteral("SpeedButton29"));
        EXPECT_EQ(clipboard->text(), c.copied);
        auto* target = child<TextArea>(QString::fromLatin1(c.target));
        EXPECT_EQ(target->selectedText(), c.copied);  // left selected
    }

    // A paste right after a copy replaces the whole text; in the editor it is an edit.
    w->resetAll();
    // Copying leaves the whole text selected, and that selection is what the paste below replaces.
    // The clipboard gets different text in between, so the replacement can be seen.
    click(QStringLiteral("SpeedButton29"));
    clipboard->setText(QStringLiteral("pasted\r\nlines\r\n"));
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton22"));
    EXPECT_EQ(text(), (Texts{"pasted", "lines"}));
    EXPECT_TRUE(w->session().textChanged);

    click(QStringLiteral("SpeedButton35"));
    // Places the caret after the third character with nothing selected, so this paste inserts:
    // "pad" becomes "pad-".
    pad().setCursorPosition(0, 3);
    clipboard->setText(QStringLiteral("-"));
    click(QStringLiteral("SpeedButton22"));
    EXPECT_EQ(padText(), Texts{"pad-"});
    EXPECT_EQ(text(), (Texts{"pasted", "lines"}));
}

TEST_F(AccessoriesTest, ConvertToCourierSetsTheTextAgainWithoutASnapshot)
{
    setText({"abcdef", "ghijkl"});
    click(QStringLiteral("SpeedButton2"));
    number(QStringLiteral("umNumberEdit3"))->setValue(1);
    number(QStringLiteral("umNumberEdit4"))->setValue(3);
    // The end column is exclusive: start 1 and end 3 remove columns 1 and 2, so "abcdef" becomes
    // "cdef". This gives Undo a snapshot to return to.
    click(QStringLiteral("SpeedButton12"));
    ASSERT_EQ(text(), (Texts{"cdef", "ijkl"}));
    // Cleared because the deletion was an edit too; the check below must see the flag raised by
    // the conversion alone.
    w->session().textChanged = false;

    click(QStringLiteral("SpeedButton21"));
    EXPECT_EQ(text(), (Texts{"cdef", "ijkl"}));
    EXPECT_TRUE(w->session().textChanged);
    // Only the family is compared, so the size passed to editorFont has no bearing on the result.
    EXPECT_EQ(w->editor().font().family(), editorFont(8).family());
    // One Undo brings back the columns deleted earlier. Had the conversion taken its own snapshot,
    // this would give "cdef" and "ijkl" again.
    click(QStringLiteral("SpeedButton4"));  // Undo still gives the text before the operation
    EXPECT_EQ(text(), (Texts{"abcdef", "ghijkl"}));

    // With the scratch pad open, the scratch pad's text.
    setPad({"pad text"});
    click(QStringLiteral("SpeedButton35"));
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton21"));
    EXPECT_EQ(padText(), Texts{"pad text"});
    // The conversion went to the pad, so the document must not count as edited.
    EXPECT_FALSE(w->session().textChanged);
}

TEST_F(AccessoriesTest, BackgroundColorCyclesThroughFourColours)
{
    // The colours in the order the clicks bring them. White comes last, and after that fourth
    // click the index is expected to be 0 again.
    const QColor cycle[] = {{255, 255, 208}, {240, 248, 184}, {240, 232, 168}, {255, 255, 255}};
    for (const QColor& colour : cycle) {
        click(QStringLiteral("SpeedButton91"));
        for (const char* area : {"RichEdit3", "RichEdit4", "Memo7"})
            EXPECT_EQ(child<TextArea>(QString::fromLatin1(area))->paper(), colour) << area;
        for (const char* field : {"umNumberEdit1", "umNumberEdit2", "umNumberEdit3"})
            EXPECT_EQ(number(QString::fromLatin1(field))->palette().color(QPalette::Base), colour) << field;
        EXPECT_EQ(selector()->palette().color(QPalette::Button), colour);
        // The selector's face shows the colour itself, not a shade washed out towards white.
        const QImage face = selector()->grab().toImage();
        EXPECT_EQ(face.pixelColor(face.width() / 3, face.height() / 2), colour);
    }
    EXPECT_EQ(shell->settings().backgroundColorIndex, 0);
    // The file must still hold these bytes after four colour changes.
    EXPECT_EQ(readBytes(file("prefs.tbx")), "0000000\r\n8\r\n5\r\n");  // saved only with the preferences
}

// Sends print jobs through the real dialog into a PDF file, so that a test can judge a job by
// whether the file exists and how many pages it has.
class PrintTest : public AccessoriesTest {
protected:
    QString pdf() const { return file("out.pdf"); }
    // Opens Print; inside the dialog sets the font size, sends the job to the PDF file and
    // presses the button.
    void print(int fontSize, const char* pressed = "Button1")
    {
        // Queued before the click because the click does not return until the dialog closes; the
        // timer fires inside the dialog's own event loop. The button pressed at its end is what
        // lets the click return.
        QTimer::singleShot(0, w.get(), [this, fontSize, pressed] {
            PrintDialog& d = shell->printDialog();
            ASSERT_TRUE(d.isVisible());
            d.fontSizeField()->setValue(fontSize);
            d.printer().setOutputFormat(QPrinter::PdfFormat);
            d.printer().setOutputFileName(pdf());
            d.findChild<QPushButton*>(QString::fromLatin1(pressed))->click();
        });
        click(QStringLiteral("SpeedButton5"));
        EXPECT_FALSE(shell->printDialog().isVisible());
    }
    int pages() const
    {
        // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset
        // the search.
        const QString bytes = QString::fromLatin1(QByteArray::fromStdString(readBytes(pdf())));
        // Counts the page objects. The [^s] leaves out the "/Pages" nodes that group them, so
        // three pages under one such node count as 3. It relies on the page dictionaries standing
        // uncompressed in the file.
        return static_cast<int>(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }
};

TEST_F(PrintTest, DialogHasItsFieldsAndPrinterButton)
{
    PrintDialog& d = shell->printDialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Parameters"));
    EXPECT_EQ(d.fontSizeField()->value(), 10);
    EXPECT_EQ(d.fontSizeField()->objectName(), QStringLiteral("umNumberEdit1"));
    QStringList captions;
    for (const char* name : {"Button3", "Button1", "Button2"})
        captions << d.findChild<QPushButton*>(QString::fromLatin1(name))->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Printer..."), QStringLiteral("OK"), QStringLiteral("Cancel")}));
    // The second click cancels the dialog; without it the click on SpeedButton5 below would not
    // return.
    QTimer::singleShot(0, w.get(), [&d] {
        d.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    // Selects a mode first, so that the mode being 0 at the end shows that printing left it.
    click(QStringLiteral("SpeedButton2"));
    click(QStringLiteral("SpeedButton5"));
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(w->mode(), 0);  // the mode was left first
}

TEST_F(PrintTest, PrintsTheDocumentFlowingOverPages)
{
    Texts lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back("line " + std::to_string(i) + "\tcolumn");
    setText(lines);
    print(10);
    const std::string bytes = readBytes(pdf());
    ASSERT_TRUE(bytes.starts_with("%PDF")) << bytes.substr(0, 20);
    const int atTen = pages();
    EXPECT_GE(atTen, 3);
    print(20);
    // Page counts depend on paper and font metrics, so the two sizes are compared with each other:
    // if size 10 takes 3 pages, size 20 must take at least 5.
    EXPECT_GT(pages(), atTen + 1);
    EXPECT_EQ(text(), lines);

    // A line longer than the page is wrapped onto further rows and pages.
    setText({std::string(60000, 'x')});
    // The line has no blank to break at, so the wrapping has to split it between characters.
    print(10);
    EXPECT_GE(pages(), 5);

    // The previous job's file has to go, or the check after the cancelled job would find it.
    QFile::remove(pdf());
    print(10, "Button2");
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(boxes.empty());
}

// A TAB in print goes to the editor's next tab stop, at the printer's resolution: the line stays
// one row, and a text with TABs takes the pages the same text with blanks takes.
TEST_F(PrintTest, TabStopsInPrintAreTheEditors)
{
    {
        // The enclosing braces matter: the painter and then the printer are destroyed at their
        // end, which finishes with the PDF path before print() writes to it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
        QPainter painter(&printer);
        // Tying the font to the painter's device makes the metrics come out in printer pixels, the
        // same unit as the page width.
        const QFont font(editorFont(10), painter.device());
        const qreal cell = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
        const qreal width = printer.pageRect(QPrinter::DevicePixel).width();
        for (int tab : {1, 4, 8}) {
            SCOPED_TRACE(tab);
            QTextLayout layout(QStringLiteral("ab\tcd\tef"), font);
            layout.setTextOption(printTextOption(font, tab));
            layout.beginLayout();
            // Each row needs its width before the next one is created, since the width decides how
            // much text it takes. createLine() returns an invalid row once the text is used up.
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
                row.setLineWidth(width);
            layout.endLayout();
            ASSERT_EQ(layout.lineCount(), 1);
            // The next stop after two characters, and after two more.
            const int first = (2 / tab + 1) * tab;
            const int second = ((first + 2) / tab + 1) * tab;
            // Positions 3 and 6 are those of "c" and "e", the characters right after each TAB. A
            // tenth of a cell is allowed for rounding.
            EXPECT_NEAR(layout.lineAt(0).cursorToX(3), first * cell, cell / 10);
            EXPECT_NEAR(layout.lineAt(0).cursorToX(6), second * cell, cell / 10);
        }
    }
    Texts blanks, tabs;
    for (int i = 1; i <= 200; ++i) {
        // Adding 1000 keeps every number at four digits, so the text before the gap is 9
        // characters on every line and all rows are equally long.
        blanks.push_back("line " + std::to_string(1000 + i) + "        column");
        tabs.push_back("line " + std::to_string(1000 + i) + "\tcolumn");
    }
    setText(blanks);
    print(12);
    const int withBlanks = pages();
    setText(tabs);
    print(12);
    EXPECT_EQ(pages(), withBlanks);
}

TEST_F(PrintTest, StopProcessingEndsAPrintJob)
{
    setText(Texts(3000, "line"));
    QTimer::singleShot(0, w.get(), [this] {
        // Raised before OK is pressed, so the request is already pending when the job starts and
        // the outcome does not depend on timing.
        w->session().stopProcessing();  // as if pressed as soon as the job began
        PrintDialog& d = shell->printDialog();
        d.printer().setOutputFormat(QPrinter::PdfFormat);
        d.printer().setOutputFileName(pdf());
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    click(QStringLiteral("SpeedButton5"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    // The request must be cleared once it has been served, or it would still be standing when the
    // next operation starts.
    EXPECT_FALSE(w->session().stopRequest.raised());
    EXPECT_TRUE(child(QStringLiteral("PieProgressBar1"))->isHidden());
    EXPECT_FALSE(w->isRunning());
    EXPECT_FALSE(QFile::exists(pdf()));  // no half-written document
}

TEST_F(PrintTest, APrinterThatCannotStartIsReported)
{
    setText({"text"});
    QTimer::singleShot(0, w.get(), [this] {
        PrintDialog& d = shell->printDialog();
        d.printer().setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the output file cannot be created and the job fails at its
        // start.
        d.printer().setOutputFileName(file("no such folder/out.pdf"));
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    click(QStringLiteral("SpeedButton5"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QStringLiteral("Cannot create file ") + file("no such folder/out.pdf")}}));
}

TEST_F(AccessoriesTest, HelpOpensTheProgramsHelpPage)
{
    // The program folder holds no copy: the page beside the executable.
    click(QStringLiteral("SpeedButton6"));
    EXPECT_EQ(openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral(TABULEX_BIN_DIR "/Help.html"))});

    // Emptied so that the next comparison sees only the second click. With a copy in the program
    // folder, that one is opened in preference to the page beside the executable.
    openedUrls.clear();
    writeBytes(file("Help.html"), "<html></html>");
    click(QStringLiteral("SpeedButton6"));
    EXPECT_EQ(openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(file("Help.html"))});
    EXPECT_TRUE(boxes.empty());

    // No program to show it: the user is told.
    shell->openUrl = [](const QUrl&) { return false; };
    // Help.html is still in the program folder, so the warning names that copy.
    click(QStringLiteral("SpeedButton6"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Cannot open file ") + file("Help.html")}}));
}

// Needs no window, hence no fixture: it reads the real page from the build's output folder.
// "<html" is searched for without its closing bracket, so attributes on the tag do no harm.
TEST(HelpPageTest, TheBuildPlacesHelpBesideTheProgram)
{
    const std::string page = readBytes(QStringLiteral(TABULEX_BIN_DIR "/Help.html"));
    EXPECT_NE(page.find("<html"), std::string::npos);
    EXPECT_NE(page.find("Tabulex"), std::string::npos);
}

}  // namespace
}  // namespace tabulex::ui::test
