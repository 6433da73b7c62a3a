// Documents on disk: Open with its extension check, the recent-files menu, Save with its file
// types and name rules, and the save question before Open, the menu and closing.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QKeyEvent>
#include <QTest>

#include "WindowFixture.h"
#include "files/Rtf.h"

namespace tabulex::ui::test {
namespace {

// Exercises the window's document commands as button clicks against real files in the fixture's
// home folder. A test first queues what the user would reply, in answers for message boxes and in
// fileChoices for file dialogs, because a click runs the whole command before it returns. The
// window's side is then read from boxes, dialogs and pointers, which keep growing until a test
// clears them, so the order of clearing and clicking matters. Results are checked on three levels:
// the text and its changed flag, the bytes written to disk, and the recent list held in fdat.tbx.
class DocumentsTest : public ShellTest {
protected:
    // Gives the name in the file system's own 8-bit encoding, so it can be compared with the raw
    // bytes of the recent list and with the paths quoted in error messages.
    std::string path(const QString& name) const { return QFile::encodeName(file(name)).toStdString(); }
    std::string path(const char* name) const { return path(QString::fromLatin1(name)); }
    std::string recent() const { return readBytes(file("fdat.tbx")); }
    void open(const QString& name)
    {
        choose(file(name));
        click(QStringLiteral("SpeedButton26"));
    }
    void open(const char* name) { open(QString::fromLatin1(name)); }
    // Queues no answer to the replace question. When the target may exist, the caller has to fill
    // answers first.
    void save(const QString& name, int type)
    {
        choose(file(name), type);
        click(QStringLiteral("SpeedButton25"));
    }
    void save(const char* name, int type) { save(QString::fromLatin1(name), type); }
    // Sends a press without a release, since the menu appears on the press itself.
    void rightClickOpen() { QTest::mousePress(button(QStringLiteral("SpeedButton26")), Qt::RightButton); }
    QAction* item(int n) const { return child<QAction>(QStringLiteral("Dsn%1").arg(n)); }
    // Collects the visible ones of the ten actions Dsn1 to Dsn10 in their numbered order. The
    // texts are as the action stores them, so an ampersand in a file name shows up doubled.
    std::vector<QString> menuItems() const
    {
        std::vector<QString> out;
        for (int n = 1; n <= 10; ++n)
            if (item(n)->isVisible())
                out.push_back(item(n)->text());
        return out;
    }
    // These are positions in the Save dialog's type list. The Open dialog lists its types in
    // another order, with All Files first, so the constants don't fit there.
    static constexpr int kRtfType = 0, kTxtType = 1, kAllType = 2;  // the save dialog's order
    // The boxes are compared with their full text, spelling and double spaces included, so these
    // strings must match the window's exactly.
    const Box kWrongExtension{BoxKind::Warning, QStringLiteral("Incorrect file extention - must be .doc or .txt")};
    const Box kSaveQuestion{BoxKind::Question, QStringLiteral("Tabulex text has changed.  Save?")};
    const Box kReplaceQuestion{BoxKind::Question, QStringLiteral("File aready exist.  Replace it?")};
};

TEST_F(DocumentsTest, OpenReadsTheFileAndPutsItFirstInTheRecentList)
{
    // The lone byte E9 followed by a line feed is not valid UTF-8, so the file is read as
    // Windows-1252, where it is é.
    writeBytes(file("latin.txt"), "caf\xe9\nsecond\n");
    // Enters mode 2 first. Without it, the check for mode 0 after Open would prove nothing.
    click(QStringLiteral("SpeedButton2"));
    open("latin.txt");
    EXPECT_EQ(text(), (Texts{"café", "second"}));
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_EQ(w->mode(), 0);  // the mode was left first
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs[0].types, (QStringList{QStringLiteral("All Files (*.*)"), QStringLiteral("Text Document (*.txt)"),
                                            QStringLiteral("Rich Text Format (RTF) (*.doc)")}));
    EXPECT_EQ(recent(), path("latin.txt") + "\r\n");
    EXPECT_TRUE(boxes.empty());

    // A ".doc" is read as RTF, or as plain text when it is not RTF.
    writeBytes(file("rich.doc"), files::rtfFromLines(toLines({"r\xc3\xa9sum\xc3\xa9\t{x}", "two"})));
    writeBytes(file("plain.doc"), "just text\r\n");
    open("rich.doc");
    EXPECT_EQ(text(), (Texts{"résumé\t{x}", "two"}));
    open("plain.doc");
    EXPECT_EQ(text(), Texts{"just text"});
    open("latin.txt");  // the same file twice: one entry, at the top
    // The files were opened in the order latin, rich, plain, latin. The newest goes first and the
    // earlier latin.txt entry is taken out, which leaves latin, plain, rich.
    EXPECT_EQ(recent(), path("latin.txt") + "\r\n" + path("plain.doc") + "\r\n" + path("rich.doc") + "\r\n");

    // The Read Me mode survives the mode reset.
    click(QStringLiteral("SpeedButton56"));
    open("plain.doc");
    EXPECT_EQ(w->mode(), 56);
}

TEST_F(DocumentsTest, OpenRefusesOtherExtensionsAndReportsUnreadableFiles)
{
    setText({"kept"});
    // setText raises the changed flag. Left up, it would bring the save question before the dialog
    // and add a box the checks below don't expect.
    w->session().textChanged = false;
    // The extension check is case-sensitive, so .TXT is refused although .txt is accepted. The
    // refusal comes before the recent list is touched, which is why the list stays empty.
    writeBytes(file("notes.TXT"), "x\n");
    open("notes.TXT");
    EXPECT_EQ(boxes, std::vector<Box>{kWrongExtension});
    EXPECT_EQ(recent(), "");

    boxes.clear();
    open("missing.txt");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QString::fromStdString("Cannot open file " + path("missing.txt"))}}));
    EXPECT_EQ(text(), Texts{"kept"});
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_EQ(recent(), path("missing.txt") + "\r\n");  // entered before the read failed

    boxes.clear();
    // The recent list has to exist already: with it gone, the error names fdat.tbx and not the
    // document. As the list is updated before the document is read, a.txt is not loaded and the
    // old text stays.
    QFile::remove(file("fdat.tbx"));
    writeBytes(file("a.txt"), "new\n");
    open("a.txt");
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QString::fromStdString("Cannot open file " + path("fdat.tbx"))}}));
    EXPECT_EQ(text(), Texts{"kept"});

    cancelNextDialog();
    click(QStringLiteral("SpeedButton26"));
    EXPECT_EQ(text(), Texts{"kept"});
}

TEST_F(DocumentsTest, ChangedTextIsGuardedByTheSaveQuestionBeforeOpen)
{
    writeBytes(file("a.txt"), "from file\n");
    // Moves the window away from the screen's corner, so that a pointer position measured from the
    // window differs from the same offset measured from the screen.
    w->move(20, 30);
    setText({"typed"});
    ASSERT_TRUE(w->session().textChanged);

    answers = {Answer::Cancel};
    choose(file("a.txt"));
    click(QStringLiteral("SpeedButton26"));
    EXPECT_EQ(boxes, std::vector<Box>{kSaveQuestion});
    EXPECT_EQ(pointers, std::vector<QPoint>{w->pos() + QPoint(450, 332)});
    EXPECT_TRUE(dialogs.empty());

    answers = {Answer::Yes};  // saves, and opens nothing
    // Assigning replaces the whole queue, including the choice of a.txt that the cancelled Open
    // above never used. Otherwise that choice could be taken by the save dialog.
    fileChoices = {FileChoice{file("saved.txt"), kTxtType}};
    click(QStringLiteral("SpeedButton26"));
    // One dialog, and it is the Save one: after Yes the command ends with the save and the Open
    // dialog is not shown.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(readBytes(file("saved.txt")), "typed\r\n");
    EXPECT_EQ(text(), Texts{"typed"});
    EXPECT_FALSE(w->session().textChanged);

    setText({"typed again"});
    answers = {Answer::No};
    open("a.txt");
    EXPECT_EQ(text(), Texts{"from file"});
    // Three save questions, answered Cancel, Yes and No. The boxes were not cleared in between, so
    // this also shows that saving to the new file saved.txt asked nothing more.
    EXPECT_EQ(boxes.size(), 3u);
}

TEST_F(DocumentsTest, SaveFollowsTheChosenTypeAndTheNameRules)
{
    setText({"one", "tw\xc3\xb6"});
    struct Case {
        const char* entered;
        int type;
        const char* written;  // null: refused
        bool rtf;
    };
    // A name without an extension gets .txt for the text type and .doc for the other two, so All
    // Files writes RTF. A name that has an extension must match the chosen type exactly: .doc as
    // text, .txt as RTF and the capital .TXT are all refused. The two "report" rows make different
    // files, so neither brings the replace question.
    const Case cases[] = {
        {"report", kTxtType, "report.txt", false},
        {"report", kAllType, "report.doc", true},
        {"letter", kRtfType, "letter.doc", true},
        {"v1.2/a", kTxtType, "v1.2/a.txt", false},  // a dot in the folder does not count
        {"report2.doc", kTxtType, nullptr, false},
        {"report2.txt", kRtfType, nullptr, false},
        {"report2.TXT", kTxtType, nullptr, false},
    };
    // The folder must be there beforehand, because Save reports an error for a missing folder and
    // does not create it.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("v1.2")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        boxes.clear();
        // Raised again for each case, as a successful save lowers it. Only then can the checks
        // tell a save from a refusal.
        w->session().textChanged = true;
        save(c.entered, c.type);
        if (!c.written) {
            EXPECT_EQ(boxes, std::vector<Box>{kWrongExtension});
            EXPECT_TRUE(w->session().textChanged);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(w->session().textChanged);
        const std::string bytes = readBytes(file(c.written));
        if (c.rtf)
            EXPECT_EQ(files::linesFromRtf(bytes), toLines({"one", "tw\xc3\xb6"}));
        else
            EXPECT_EQ(bytes, "one\r\ntw\xc3\xb6\r\n");
    }
    // A refused name must leave nothing behind, under the entered name or with an extension added.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("report2*")}, QDir::Files), QStringList{});
    EXPECT_EQ(recent(), "");  // saved files do not enter the recent list
}

TEST_F(DocumentsTest, SaveAsksBeforeReplacingAndKeepsTheOpenedFormat)
{
    const std::string original = "caf\xe9\nsecond\n";  // Windows-1252, LF
    writeBytes(file("latin.txt"), original);
    open("latin.txt");
    w->editor().insert(QStringLiteral("x"));  // an edit: "xcafé"

    answers = {Answer::No};
    save("latin.txt", kTxtType);
    EXPECT_EQ(boxes, std::vector<Box>{kReplaceQuestion});
    EXPECT_EQ(readBytes(file("latin.txt")), original);
    EXPECT_TRUE(w->session().textChanged);

    answers = {Answer::Yes};
    // The check for an existing file runs on the completed name: "latin" becomes latin.txt, which
    // is there, so the replace question comes again.
    save("latin", kTxtType);  // the name with the extension added exists too
    EXPECT_EQ(boxes.size(), 2u);
    // The é is still the single byte E9 and the breaks are still bare line feeds, so the edit did
    // not turn the file into UTF-8 or CRLF.
    EXPECT_EQ(readBytes(file("latin.txt")), "xcaf\xe9\nsecond\n");
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_EQ(shell->documents().fileMode(), files::FileMode::PlainText);

    // A document saved as RTF reads back to the same lines, characters beyond Windows-1252
    // included.
    const Texts lines = {"back\\slash {braces}\ttab", "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", ""};
    setText(lines);
    save("round.doc", kRtfType);
    EXPECT_EQ(shell->documents().fileMode(), files::FileMode::RichText);
    // Empties the editor so that the lines compared below can only come from the file. This counts
    // as a change, hence the No queued for the save question.
    setText({});
    answers = {Answer::No};
    open("round.doc");
    EXPECT_EQ(text(), lines);
}

TEST_F(DocumentsTest, AWindows1252DocumentBecomesUtf8OnlyWhenTheUserSaysSo)
{
    const QString plainQuestion = QString::fromUtf8(
        "The text holds characters that Windows-1252 cannot represent; it is read as Windows-1252.  "
        "Save it as UTF-8?");
    const QString garbledQuestion = QString::fromUtf8(
        "The text holds characters that Windows-1252 cannot represent; it is read as Windows-1252 but holds "
        "UTF-8 characters, which will be saved as several characters each (\u00e9 as \u00c3\u00a9).  "
        "Save it as UTF-8?");
    struct Case {
        const char* name;
        // One byte that does not fit UTF-8 is enough to have the whole document read as
        // Windows-1252.
        std::string bytes;    // read as Windows-1252 for its stray byte
        std::string asUtf8;   // the same text saved as UTF-8, once an arrow and "x" start row 2
        QString question;
    };
    // The literals are split before "10" because a hex escape takes in every hex digit that
    // follows, so \xA310 would be read as one escape. In the second case the bytes C3 A9 are read
    // as the two characters Ã and ©, and UTF-8 then stores them as C3 83 and C2 A9.
    const std::vector<Case> cases = {
        {"plain Windows-1252", "caf\xE9\nprix \xA3" "10\n", "caf\xC3\xA9\n\xE2\x86\x92xprix \xC2\xA3" "10\n",
         plainQuestion},
        // Mostly UTF-8 with one stray byte: its é is read as two characters and saved as such.
        {"mostly UTF-8", "caf\xC3\xA9\nprix \xA3" "10\n",
         "caf\xC3\x83\xC2\xA9\n\xE2\x86\x92xprix \xC2\xA3" "10\n", garbledQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("doc.txt"), c.bytes);
        answers = {Answer::No};
        open("doc.txt");
        boxes.clear();
        // Row and column count from zero, so this is the start of the second line.
        w->editor().setCursorPosition(1, 0);
        w->editor().insert(QString::fromUtf8("\u2192x"));  // a character Windows-1252 lacks

        // The answers are used in the order of the questions, replacing first and the encoding
        // second. No to the second abandons the save: the file keeps its old bytes and the text
        // still counts as changed.
        answers = {Answer::Yes, Answer::No};  // replace the file; not as UTF-8
        save("doc.txt", kTxtType);
        EXPECT_EQ(boxes, (std::vector<Box>{kReplaceQuestion, {BoxKind::Question, c.question}}));
        EXPECT_EQ(readBytes(file("doc.txt")), c.bytes);
        EXPECT_TRUE(w->session().textChanged);

        boxes.clear();
        answers = {Answer::Yes, Answer::Yes};
        save("doc.txt", kTxtType);
        EXPECT_EQ(boxes, (std::vector<Box>{kReplaceQuestion, {BoxKind::Question, c.question}}));
        EXPECT_EQ(readBytes(file("doc.txt")), c.asUtf8);
        EXPECT_FALSE(w->session().textChanged);
        // The document itself has switched to UTF-8, not just the written file, and that is why
        // the next save has no encoding to ask about.
        EXPECT_EQ(shell->documents().textFormat().encoding, Encoding::Utf8);

        // Now a UTF-8 document: saved again without the question.
        boxes.clear();
        answers = {Answer::Yes};
        save("doc.txt", kTxtType);
        EXPECT_EQ(boxes, std::vector<Box>{kReplaceQuestion});
        EXPECT_EQ(readBytes(file("doc.txt")), c.asUtf8);
    }
}

TEST_F(DocumentsTest, EveryByteSurvivesOpenAndSave)
{
    // Not UTF-8 (NUL, stray continuation bytes, every byte value): read byte for byte and
    // written back the same, CR line breaks and the missing final break included.
    std::string bytes = std::string("first\rNUL ") + '\0' + " here\r";
    // NUL is already in the second line, so the loop starts at 1. CR and LF are left out because
    // they would break the last line and upset the count of three.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    writeBytes(file("binary.txt"), bytes);
    open("binary.txt");
    EXPECT_EQ(w->editorSurface().lineCount(), 3u);
    // The NUL is added as a single character, since a string built from a plain literal would end
    // at it.
    EXPECT_EQ(w->editorSurface().line(1), std::u32string(U"NUL ") + U'\0' + U" here");
    answers = {Answer::Yes};
    save("binary.txt", kTxtType);
    EXPECT_EQ(readBytes(file("binary.txt")), bytes);
}

TEST_F(DocumentsTest, AFailedSaveLeavesTheTextChangedAndTheOldFileWhole)
{
    setText({"unsaved"});
    // With the folder missing there is nothing to replace, so the error is the only box.
    save("no such folder/x.txt", kTxtType);
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QString::fromStdString("Cannot create file " + path("no such folder/x.txt"))}}));
    EXPECT_TRUE(w->session().textChanged);

    // A file in the way that cannot be replaced (a folder of that name) stays as it was.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("taken.txt/inside")));
    boxes.clear();
    // A folder of the same name counts as existing, so the replace question comes first and the
    // error is the second box.
    answers = {Answer::Yes};
    save("taken.txt", kTxtType);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], (Box{BoxKind::Error, QString::fromStdString("Cannot create file " + path("taken.txt"))}));
    EXPECT_TRUE(QDir(file("taken.txt/inside")).exists());
    EXPECT_TRUE(w->session().textChanged);
    // No partly written file may remain next to the target, not even a hidden one. The folder
    // itself is not listed, as the filter takes files only.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("taken")), QStringList{});
}

TEST_F(DocumentsTest, TypingWhileASaveWritesIsNeitherLostNorMarkedSaved)
{
    // A text long enough to be written in many pieces, with the event loop let in between.
    std::string bytes;
    for (int i = 0; i < 40000; ++i)
        bytes += "row " + std::to_string(i) + "\r\n";
    w->editorSurface().setUtf8(bytes);
    w->host().setYieldInterval(0);
    w->editor().setFocus();
    w->editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    // A key that arrives while the file is being written.
    int keysDuringSave = 0;
    QCoreApplication::postEvent(&w->editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    QObject::connect(&w->editor(), &TextArea::keyDown, &w->editor(), [&] { ++keysDuringSave; });
    save("big.txt", kTxtType);
    EXPECT_EQ(keysDuringSave, 1);  // it came during the save
    EXPECT_EQ(readBytes(file("big.txt")), bytes);
    EXPECT_EQ(std::string(w->editorSurface().utf8View()), bytes);  // the editor took no typing meanwhile
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_FALSE(w->editor().isReadOnly());
    QTest::keyClicks(&w->editor(), "y");  // and takes it again afterwards
    EXPECT_EQ(std::string(w->editorSurface().utf8View()), bytes + "y");
    EXPECT_TRUE(w->session().textChanged);
}

// The file ends as the document does: with the final break it was read with, typed at the end,
// taken away there, or given by a run whose last line is empty.
TEST_F(DocumentsTest, SaveWritesTheFinalBreakTheDocumentHolds)
{
    struct Case {
        const char* name;
        std::string read;
        std::function<void()> change;
        std::string saved;
    };
    const auto typeAtEnd = [this](int key) {
        return [this, key] {
            w->editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
            QTest::keyClick(&w->editor(), static_cast<Qt::Key>(key));
        };
    };
    const auto deleteColumns = [this] {
        selectDelete(1, 3);
        click(QStringLiteral("SpeedButton12"));
    };
    const Case cases[] = {
        {"no break, Enter at the end", "a\nb", typeAtEnd(Qt::Key_Return), "a\nb\n"},
        {"a break, Backspace at the end", "a\nb\n", typeAtEnd(Qt::Key_Backspace), "a\nb"},
        {"no break, typed at the end", "a\nb", typeAtEnd(Qt::Key_C), "a\nbc"},
        {"no break, every line emptied", "ab\ncd", deleteColumns, "\n"},
        {"a break, every line emptied", "ab\ncd\n", deleteColumns, "\n\n"},
        {"one line, no break, emptied", "ab",
         [this] {
             click(QStringLiteral("SpeedButton23"));  // Special Routines: Delete letters
             click(QStringLiteral("SpeedButton50"));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("in.txt"), c.read);
        answers = {Answer::No};
        open("in.txt");
        c.change();
        answers = {Answer::Yes};
        save("out.txt", kTxtType);
        EXPECT_EQ(readBytes(file("out.txt")), c.saved);
    }
}

TEST_F(DocumentsTest, RecentMenuOffersExistingFilesAndOpensTheChosenOne)
{
    writeBytes(file("a.txt"), "A\n");
    writeBytes(file("c&d.txt"), "C\n");
    const std::string list = path("a.txt") + "\r\n" + path("gone.txt") + "\r\n" + path("c&d.txt") + "\r\n" +
                             path("a.txt") + "\r\n";
    writeBytes(file("fdat.tbx"), list);
    w->show();

    QTest::mousePress(button(QStringLiteral("SpeedButton26")), Qt::LeftButton);  // the left button opens nothing here
    EXPECT_FALSE(child<QMenu>(QStringLiteral("PopupMenu2"))->isVisible());
    QTest::mouseRelease(button(QStringLiteral("SpeedButton26")), Qt::LeftButton);  // ... its click opens
    ASSERT_EQ(dialogs.size(), 1u);

    rightClickOpen();
    EXPECT_TRUE(child<QMenu>(QStringLiteral("PopupMenu2"))->isVisible());
    // The missing gone.txt is left out and the repeated a.txt appears once. The ampersand is
    // doubled because Qt takes a single one in an action's text as the mark of a shortcut letter.
    EXPECT_EQ(menuItems(), (std::vector<QString>{file("a.txt"), file("c&&d.txt")}));
    EXPECT_EQ(recent(), list);  // showing the menu writes nothing

    setText({"typed"});
    w->session().textChanged = false;
    // Numbers follow the offered entries, not the lines of the list: c&d.txt is third in the file
    // but second in the menu.
    item(2)->trigger();
    EXPECT_EQ(text(), Texts{"C"});
    EXPECT_FALSE(w->session().textChanged);
    // Opening the chosen file rewrites the list with that file on top, and the missing and
    // repeated entries disappear from it for good.
    EXPECT_EQ(recent(), path("c&d.txt") + "\r\n" + path("a.txt") + "\r\n");
    EXPECT_TRUE(menuItems().empty());

    // With unsaved changes the question comes first; Cancel shows no menu.
    child<QMenu>(QStringLiteral("PopupMenu2"))->hide();
    setText({"changed"});
    answers = {Answer::Cancel};
    rightClickOpen();
    EXPECT_EQ(boxes, std::vector<Box>{kSaveQuestion});
    EXPECT_EQ(pointers, std::vector<QPoint>{w->pos() + QPoint(450, 332)});
    EXPECT_FALSE(child<QMenu>(QStringLiteral("PopupMenu2"))->isVisible());
}

TEST_F(DocumentsTest, RecentListKeepsTheTenNewestFiles)
{
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        writeBytes(file(name), "x\n");
        open(name);
    }
    std::string expected;
    // Eleven files were opened, so f1.txt, the oldest, has dropped out and the list runs from
    // f11.txt down to f2.txt.
    for (int i = 11; i >= 2; --i)
        expected += path(QStringLiteral("f%1.txt").arg(i)) + "\r\n";
    EXPECT_EQ(recent(), expected);
}

TEST_F(DocumentsTest, ClosingAsksToSaveChangedText)
{
    w->show();
    w->move(40, 10);
    writeBytes(file("taken.txt"), "old\n");
    writeBytes(file("latin.txt"), "caf\xe9\n");
    struct Case {
        const char* name;
        const char* opened;      // a file opened first, or null
        const char* typed;       // typed at the start of the text
        std::deque<Answer> answers;
        std::optional<QString> saveAs;  // the save dialog's choice; nullopt: cancelled
        bool closes;
    };
    const Case cases[] = {
        {"cancel", nullptr, "unsaved", {Answer::Cancel}, std::nullopt, false},
        {"no", nullptr, "unsaved", {Answer::No}, std::nullopt, true},
        {"yes, saved", nullptr, "unsaved", {Answer::Yes}, QStringLiteral("saved.txt"), true},
        // A save that does not happen keeps the window open with the text as it was.
        {"yes, dialog cancelled", nullptr, "unsaved", {Answer::Yes}, std::nullopt, false},
        {"yes, replace declined", nullptr, "unsaved", {Answer::Yes, Answer::No}, QStringLiteral("taken.txt"), false},
        {"yes, wrong extension", nullptr, "unsaved", {Answer::Yes}, QStringLiteral("report.doc"), false},
        {"yes, not as UTF-8", "latin.txt", "\xe2\x86\x92", {Answer::Yes, Answer::Yes, Answer::No},
         QStringLiteral("latin.txt"), false},
        {"yes, cannot be written", nullptr, "unsaved", {Answer::Yes}, QStringLiteral("no such folder/x.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->show();
        if (c.opened) {
            answers = {Answer::No};
            open(c.opened);
        } else {
            setText({"text"});
        }
        w->editor().setCursorPosition(0, 0);
        w->editor().insert(QString::fromUtf8(c.typed));
        const Texts before = text();
        boxes.clear();
        pointers.clear();
        dialogs.clear();
        fileChoices.clear();
        answers = c.answers;
        if (c.saveAs)
            choose(file(*c.saveAs), kTxtType);
        else
            cancelNextDialog();
        const QPoint at = w->pos();
        click(QStringLiteral("SpeedButton92"));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), kSaveQuestion);
        EXPECT_EQ(pointers.front(), at + QPoint(410, 400));
        EXPECT_EQ(!w->isVisible(), c.closes);
        EXPECT_EQ(dialogs.size(), c.answers.front() == Answer::Yes ? 1u : 0u);
        if (!c.closes) {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(w->session().textChanged, true);
        }
    }
    EXPECT_EQ(readBytes(file("saved.txt")), "unsavedtext\r\n");
    EXPECT_EQ(readBytes(file("taken.txt")), "old\n");
    EXPECT_EQ(readBytes(file("latin.txt")), "caf\xe9\n");
    // Unchanged text closes without a question.
    w->show();
    boxes.clear();
    w->session().textChanged = false;
    click(QStringLiteral("SpeedButton92"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace tabulex::ui::test
