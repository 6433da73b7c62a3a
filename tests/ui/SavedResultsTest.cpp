// Every mode's result, saved by the window, holds the bytes the command line writes for the same
// operation on the same file: with and without a final line break, with an empty last line, and
// with a last line that the operation empties.
#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>

#include "WindowFixture.h"
#include "ui/FindReplaceDialog.h"
#include "ui/ModeTable.h"

namespace tabulex::ui::test {
namespace {

// Runs the same operation twice, once through the window's panels and once through tabulex-cli,
// and requires the saved file and the program's standard output to be equal byte for byte. The
// large test walks a table of cases over several endings of one text: open in.txt, fill the panel,
// run, save to out.txt, compare. The second chains three runs in the window and compares them with
// a recipe of the same steps. Both sides read in.txt from the home folder, so results have to go
// to another file. One window serves all cases, so each must set what it depends on and undo what
// would disturb the next.
class SavedResultsTest : public ShellTest {
public:
    using WindowTest::box;
    using WindowTest::child;
    using WindowTest::combo;
    using WindowTest::memo;
    using WindowTest::number;
    using WindowTest::radio;

    void rows(long long from, long long to)
    {
        // The box has to be off for the two row fields to limit the run. It stays off afterwards,
        // so the caller has to turn it on again; the main loop does that after each case.
        box("CheckBox17")->setChecked(false);
        number(QStringLiteral("umNumberEdit1"))->setValue(from);
        number(QStringLiteral("umNumberEdit9"))->setValue(to);
    }
    // Find / Replace opened with `find` on the clipboard; Replace All with `replace`.
    void replaceAll(const QString& find, const QString& replace)
    {
        // The dialog takes its search text from the clipboard as it opens, so this has to come
        // before the click.
        QGuiApplication::clipboard()->setText(find);
        click(QStringLiteral("SpeedButton30"));
        FindReplaceDialog& dialog = shell->findReplaceDialog();
        // The dialog can be left with this box on from an earlier case, and click() toggles it, so
        // it is clicked only when off.
        if (!dialog.replaceEnabled()->isChecked())
            dialog.replaceEnabled()->click();
        dialog.replaceField()->setText(replace);
        // Replace All starts from here, so for the find / replace cases the whole operation is
        // already done when `fill` returns.
        dialog.findChild<QAbstractButton*>(QStringLiteral("BitBtn3"))->click();
        dialog.close();
    }
    // Row and column count from 0, unlike the command line's words: caret(1, 12) stands for --row
    // 2 --column 13.
    void caret(std::size_t row, std::size_t column) { w->editorSurface().setCaret({row, column}); }
    // Takes the value as text, so negative offsets such as -2 go in just as they would be typed.
    void offset(const char* name, const char* value) { child<QLineEdit>(QString::fromLatin1(name))->setText(QString::fromLatin1(value)); }
    // A field's lines, also written to FILE in the home folder for the command line.
    void block(const char* memoName, const char* fileName, const char* text)
    {
        memo(memoName)->setPlainText(QString::fromUtf8(text));
        // The same bytes go to the field and to the file, so both programs work on the same lines.
        // The name stays relative because the command line runs in the same folder.
        writeBytes(file(fileName), text);
    }
    // tabulex-cli with these words over in.txt, run in the home folder; its standard output.
    std::string cli(const QStringList& words, QString* error)
    {
        QProcess p;
        // Makes in.txt, BLOCK, LIST and steps.tbr reachable by their bare names, which keeps the
        // words of a case free of paths and of the blanks a path might hold.
        p.setWorkingDirectory(home.path());
        // The input file always comes last, after the operation and its options, so a case lists
        // only the operation's own words.
        p.start(QString::fromUtf8(TABULEX_BIN_DIR) + QStringLiteral("/tabulex-cli"), words + QStringList{QStringLiteral("in.txt")});
        p.waitForFinished(60000);
        *error = QString::fromUtf8(p.readAllStandardError());
        // A failing exit code counts as an error even when nothing was written to standard error,
        // so a silent failure cannot pass for an empty result.
        if (p.exitCode() != 0)
            *error += QStringLiteral(" (exit %1)").arg(p.exitCode());
        // The output is handed over as raw bytes, never through QString, so CR, LF and a missing
        // final break reach the comparison unchanged.
        return p.readAllStandardOutput().toStdString();
    }
};

struct SavedCase {
    const char* name;
    // A panel number, looked up with modeByPanel(); the mode numbers used by other tests are a
    // different series.
    int panel;                                   // ToolBarN of the mode (0: none, `fill` runs it)
    // Called once for each text, after the mode is on. It works through a SavedResultsTest
    // reference, which is why the fixture makes the helpers it needs public.
    std::function<void(SavedResultsTest&)> fill;  // the panel's fields
    // Null means that `fill` has already run the operation, as Find / Replace does from its own
    // dialog.
    const char* run;                              // the run button (null: none)
    // Options in the command line's own counting and spelling. They have to match what `fill`
    // sets, or the two results differ for no fault of the program.
    QStringList words;                            // the same operation for the command line
};

TEST_F(SavedResultsTest, EveryModesSavedResultHoldsTheCommandLinesBytes)
{
    using T = SavedResultsTest;
    // One text to give every operation something to do: an empty line, a line of blanks only, two
    // equal lines, HTML tags, digits, blanks at both ends, a tab inside a line and one at the
    // start. The breaks are CR LF, so a side that rewrites them shows up at once. The last line
    // has no break.
    const std::string lines =
        "  Name: Smith, 12 <b>x</b>  \r\n"
        "abc abc DEF 99 www.site.com x\r\n"
        "\r\n"
        "   \r\n"
        "Name: Jones; 7 it's\r\n"
        "zeta  alpha\tbeta. and then\r\n"
        "abc abc DEF 99 www.site.com x\r\n"
        "\tlast one here!";
    // The same lines with different endings, where the two sides are most likely to disagree: no
    // break after the last line, one break, an empty line after it, and a last line of three
    // blanks without a break.
    const std::pair<const char*, std::string> texts[] = {
        {"no final break", lines},
        {"a final break", lines + "\r\n"},
        {"an empty last line", lines + "\r\n\r\n"},
        {"a blank last line without a break", lines + "\r\n   "},
    };
    // This helper and the next ones return steps that run later, inside the loop. They copy what
    // they hold, since their parameters are gone by then; the names are string literals and live
    // on.
    auto num = [](const char* name, long long v) { return [=](T& t) { t.number(QString::fromLatin1(name))->setValue(v); }; };
    // Joins several steps into one and runs them in the order listed.
    auto all = [](std::vector<std::function<void(T&)>> steps) {
        return [=](T& t) {
            for (const auto& s : steps)
                s(t);
        };
    };
    auto edit = [](const char* name, const char* text) {
        return [=](T& t) { t.combo(name)->setEditText(QString::fromUtf8(text)); };
    };
    auto check = [](const char* name, bool on) { return [=](T& t) { t.box(name)->setChecked(on); }; };
    auto pick = [](const char* name) { return [=](T& t) { t.radio(name)->setChecked(true); }; };
    auto block = [](const char* memo, const char* file, const char* text) {
        return [=](T& t) { t.block(memo, file, text); };
    };
    // For operations whose panel has no field to fill.
    auto nothing = [](T&) {};
    // Splits at every single blank, so an argument that is empty or holds a blank cannot be
    // written this way. Those cases build the QStringList by hand, as for --replace followed by an
    // empty QString.
    auto words = [](const char* line) { return QString::fromUtf8(line).split(QLatin1Char(' ')); };

    // Fields keep their values from case to case, so a case also sets the controls where it wants
    // the default, like RadioButton9 and RadioButton7 in the delete case. Some cases aim at an
    // edge: a column range up to 200 that reaches past each line, zero copies, a replacement that
    // empties the last line, an empty block inserted after it. For that empty block the command
    // line gets no --block-file at all. Cases on one panel stand together, so its mode stays on
    // between them.
    const std::vector<SavedCase> cases = {
        {"delete column", 4, all({pick("RadioButton1"), num("umNumberEdit3", 3), num("umNumberEdit4", 7)}),
         "SpeedButton12", words("delete-column --start 3 --end 7")},
        {"delete every column", 4, all({pick("RadioButton1"), num("umNumberEdit3", 1), num("umNumberEdit4", 200)}),
         "SpeedButton12", words("delete-column --start 1 --end 200")},
        {"retain column, rows 2 to 5", 4,
         all({pick("RadioButton2"), num("umNumberEdit3", 2), num("umNumberEdit4", 9), [](T& t) { t.rows(2, 5); }}),
         "SpeedButton12", words("retain-column --start 2 --end 9 --from 2 --to 5")},
        {"insert into column", 3, all({edit("PieComboBox5", "[x]"), num("umNumberEdit2", 4)}), "SpeedButton9",
         words("insert-into-column --data [x] --at 4")},
        {"insert a column", 25, all({block("Memo6", "BLOCK", "AA\nB B\n\nCCC"), num("umNumberEdit24", 3)}),
         "SpeedButton73", words("insert-column --block-file BLOCK --at 3")},
        {"spreadsheet delimiter", 27,
         all({[](T& t) { t.combo("ComboBox1")->setEditText(QStringLiteral(";")); }, num("umNumberEdit28", 5)}),
         "SpeedButton78", words("insert-delimiter --divider ; --at 5")},
        {"copy column", 26, all({num("umNumberEdit25", 2), num("umNumberEdit26", 5), num("umNumberEdit27", 1)}),
         "SpeedButton76", words("copy-column --start 2 --end 5 --at 1")},
        {"replace in column", 20,
         all({edit("PieComboBox6", "a"), edit("PieComboBox7", "#"), num("umNumberEdit18", 1), num("umNumberEdit19", 12)}),
         "SpeedButton60", words("replace-in-column --find a --replace # --start 1 --end 12")},
        {"align columns", 32, check("CheckBox13", true), "SpeedButton97", words("align-columns --right-justify")},
        {"insert numbers", 16,
         all({num("umNumberEdit13", 7), num("umNumberEdit15", 2), num("umNumberEdit14", 2), check("CheckBox5", true)}),
         "SpeedButton46", words("insert-numbers --first 7 --at 2 --every 2 --zero-pad")},
        {"insert letters", 30, all({num("umNumberEdit31", 3), num("umNumberEdit30", 1), check("CheckBox11", true)}),
         "SpeedButton88", words("insert-letters --at 3 --every 1 --capitals")},
        {"vertical concatenation", 9, all({num("umNumberEdit10", 5), num("umNumberEdit11", 2), check("CheckBox1", true)}),
         "SpeedButton32", words("vertical-concat --lower-row 5 --blanks 2 --symmetrical")},
        {"horizontal concatenation", 15, all({num("umNumberEdit6", 3), num("umNumberEdit12", 1)}), "SpeedButton42",
         words("horizontal-concat --rows 3 --blanks 1")},
        {"add row", 5, all({block("Memo5", "BLOCK", "--\n=="), num("umNumberEdit5", 3)}), "SpeedButton13",
         words("add-row --block-file BLOCK --every 3")},
        {"delete row", 6, all({num("umNumberEdit7", 2), num("umNumberEdit8", 3)}), "SpeedButton14",
         words("delete-row --first-row 2 --every 3")},
        {"retain lines per data, before", 14,
         all({pick("RadioButton8"), pick("RadioButton5"), block("Memo2", "LIST", "Name\nzeta")}), "SpeedButton40",
         words("retain-lines-per-data --list-file LIST --before")},
        {"delete lines per data, the last", 14,
         all({pick("RadioButton9"), pick("RadioButton7"), block("Memo2", "LIST", "here")}), "SpeedButton40",
         words("delete-lines-per-data --list-file LIST --same")},
        {"insert lines per data", 13,
         all({block("Memo4", "BLOCK", "<<"), block("Memo3", "LIST", "abc"), pick("RadioButton3")}), "SpeedButton24",
         words("insert-lines-per-data --block-file BLOCK --list-file LIST --before")},
        {"insert an empty line after the last", 13,
         all({block("Memo4", "BLOCK", ""), block("Memo3", "LIST", "here"), pick("RadioButton4")}), "SpeedButton24",
         words("insert-lines-per-data --list-file LIST --after")},
        {"insert data per data", 23,
         all({edit("PieComboBox8", "[+]"), edit("PieComboBox9", ":"), pick("RadioButton14"),
              [](T& t) { t.offset("Edit15", "-2"); }}),
         "SpeedButton37", words("insert-data-per-data --data [+] --find : --after --offset -2")},
        {"replace line per data", 31, all({edit("PieComboBox10", "abc"), edit("PieComboBox11", "(gone)")}),
         "SpeedButton94", words("replace-line-per-data --find abc --replace (gone)")},
        {"replace the last line by an empty one", 31, all({edit("PieComboBox10", "here"), edit("PieComboBox11", "")}),
         "SpeedButton94", QStringList{QStringLiteral("replace-line-per-data"), QStringLiteral("--find"),
                                      QStringLiteral("here"), QStringLiteral("--replace"), QString()}},
        {"retain line data after", 22,
         all({pick("RadioButton11"), pick("RadioButton13"), edit("PieComboBox13", "e"),
              [](T& t) { t.offset("Edit16", "1"); }}),
         "SpeedButton64", words("retain-line-data --find e --after --offset 1")},
        {"strip out data", 36, all({edit("PieComboBox1", "<"), edit("PieComboBox2", ">"), check("CheckBox19", true)}),
         "SpeedButton20", words("strip-out-data --start-data < --end-data > --line-by-line")},
        {"append data", 18,
         all({edit("PieComboBox3", "END"), check("CheckBox12", true), edit("PieComboBox4", ","), num("umNumberEdit17", 2)}),
         "SpeedButton55", words("append-data --data END --blanks 2 --find ,")},
        {"sort descending", 12, num("umNumberEdit20", 3), "SpeedButton66", words("sort --start 3 --descending")},
        {"reverse order", 12, num("umNumberEdit20", 1), "SpeedButton72", words("reverse-order --start 1")},
        {"shuffle", 33, num("umNumberEdit29", 4), "SpeedButton99", words("shuffle-data --lower-row 4")},
        {"replicate", 35, num("umNumberEdit33", 2), "SpeedButton106", words("replicate-data --copies 2")},
        {"replicate no copies", 35, num("umNumberEdit33", 0), "SpeedButton106", words("replicate-data --copies 0")},
        {"mark duplicates", 34, check("CheckBox14", true), "SpeedButton101",
         words("mark-duplicate-lines --ignore-multiple-blanks")},
        {"remove blank lines", 10, nothing, "SpeedButton33", words("remove-blank-lines")},
        {"insert CR", 8, all({[](T& t) { t.caret(1, 12); }, check("CheckBox3", true)}),
         "SpeedButton19", words("insert-cr --column 13 --row 2 --break-at-nearest-space")},
        {"replace data with list", 28, all({edit("PieComboBox12", "abc"), block("Memo8", "LIST", "one\ntwo")}),
         "SpeedButton82", words("replace-data-with-list --find abc --list-file LIST")},
        {"all capitals", 17, nothing, "SpeedButton38", words("all-capital-letters")},
        {"all small", 17, nothing, "SpeedButton45", words("all-small-letters")},
        {"capitalize sentences", 17, pick("RadioButton17"), "SpeedButton36", words("capitalize-first-letter --each sentence")},
        {"delete letters", 17, nothing, "SpeedButton50", words("delete-all-letters")},
        {"delete numerics", 17, nothing, "SpeedButton51", words("delete-all-numerics")},
        {"delete specials", 17, nothing, "SpeedButton52", words("delete-all-special-characters")},
        {"delete html tags", 17, nothing, "SpeedButton54", words("delete-html-tags")},
        {"truncate blanks", 17, nothing, "SpeedButton98", words("truncate-multiple-blanks")},
        {"leading blanks", 7, nothing, "SpeedButton18", words("delete-leading-blanks")},
        {"trailing blanks", 7, nothing, "SpeedButton44", words("delete-trailing-blanks")},
        {"html realign", 2, nothing, "SpeedButton8", words("html-realign")},
        {"read me", 19,
         all({block("Memo9", "LIST", "abc;X Y\nName;N"), check("CheckBox4", true), check("CheckBox16", false),
              check("CheckBox18", true)}),
         "SpeedButton49", words("read-me --list-file LIST --delete-html-tags --no-delete-tabbed-lines")},
        {"find / replace all, the last line emptied", 0,
         [](T& t) { t.replaceAll(QStringLiteral("\tlast one here!"), QString()); }, nullptr,
         QStringList{QStringLiteral("find-replace"), QStringLiteral("--find"), QStringLiteral("\tlast one here!"),
                     QStringLiteral("--replace"), QString()}},
        {"find / replace all", 0, [](T& t) { t.replaceAll(QStringLiteral("abc"), QStringLiteral("x")); }, nullptr,
         words("find-replace --find abc --replace x")},
    };
    for (const auto& [textName, input] : texts) {
        for (const SavedCase& c : cases) {
            // Names the case and the text ending in each failure message; without it a failure in
            // the loops could not be placed.
            SCOPED_TRACE(std::string(c.name) + ", " + textName);
            // Written anew for each case, so both sides start from the same known bytes.
            writeBytes(file("in.txt"), input);
            answers = {Answer::No};  // nothing to save before Open
            choose(file("in.txt"));
            // Opening the file again drops the last case's result from the editor.
            click(QStringLiteral("SpeedButton26"));
            const ModeInfo* mode = c.panel ? modeByPanel(c.panel) : nullptr;
            // Cases in a row can share a panel, and pressing the button of a mode that is on would
            // switch it off, so it is pressed only when it is up.
            if (mode && !button(QString::fromLatin1(mode->button))->isChecked())
                click(QString::fromLatin1(mode->button));
            c.fill(*this);
            // Drops the boxes shown by earlier steps, so that only those from the run and the save
            // remain.
            boxes.clear();
            if (c.run)
                click(QString::fromLatin1(c.run));
            // Save waits until the spreadsheet surface has given the text back.
            if (mode && w->delimiterSurfaceActive)
                click(QString::fromLatin1(mode->button));
            answers = {Answer::Yes};  // replace the last result
            choose(file("out.txt"), 1);
            click(QStringLiteral("SpeedButton25"));
            // The save has to have gone through before the comparison; otherwise out.txt would
            // still hold the previous case's result. An ASSERT ends the whole test here, not just
            // this case.
            ASSERT_FALSE(w->session().textChanged);
            QString error;
            const std::string expected = cli(c.words, &error);
            // Anything on standard error, or a failing exit code, stops the test: the output would
            // be no measure for the window's result.
            ASSERT_TRUE(error.isEmpty()) << c.words.join(QLatin1Char(' ')).toStdString() << ": " << error.toStdString();
            // Compares whole files byte by byte, so a missing or extra final break fails even when
            // the lines are equal.
            EXPECT_EQ(readBytes(file("out.txt")), expected) << c.words.join(QLatin1Char(' ')).toStdString();
            // Undoes rows(): without this, the limit to rows 2 to 5 from the retain column case
            // would carry over to the cases after it.
            box("CheckBox17")->setChecked(true);
        }
    }
}

// A result whose last line is empty and has no break keeps that line for the next run, as a
// recipe's next step has it, through Undo and Redo too.
TEST_F(SavedResultsTest, TheNextRunSeesAnEmptyLastLineAsARecipesNextStepDoes)
{
    // Two lines without a final break, so the empty line expected below can only come from the
    // first run.
    writeBytes(file("in.txt"), "a\nb");
    // The same three steps that the window runs below, with the same values; a change to one has
    // to be made to the other.
    writeBytes(file("steps.tbr"), "replicate-data --copies 0\ninsert-into-column --data X --at 1\nreverse-order\n");
    choose(file("in.txt"));
    click(QStringLiteral("SpeedButton26"));
    // Puts the panel's mode on if it is not on yet, fills its fields and presses the run button.
    // The editor's text is left alone, so each call works on the result of the one before.
    const auto runMode = [this](int panel, const std::function<void()>& fill, const char* run) {
        const ModeInfo* mode = modeByPanel(panel);
        if (!button(QString::fromLatin1(mode->button))->isChecked())
            click(QString::fromLatin1(mode->button));
        fill();
        click(QString::fromLatin1(run));
    };
    // Replicating adds an empty line after the text and then the copies. With 0 copies that empty
    // line is the last one and has no break after it, just the state this test needs.
    runMode(35, [this] { number(QStringLiteral("umNumberEdit33"))->setValue(0); }, "SpeedButton106");
    EXPECT_EQ(text(), (Texts{"a", "b", ""}));
    click(QStringLiteral("SpeedButton4"));
    // Redo has to restore the empty last line too; the text alone, ending in a break, could also
    // be read as two lines.
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(text(), (Texts{"a", "b", ""}));
    // To the spreadsheet surface and back.
    const char* sheetMode = modeByPanel(27)->button;
    // The same button leads to the spreadsheet surface and back, so it is pressed twice, with a
    // check of the rows on each side.
    click(QString::fromLatin1(sheetMode));
    EXPECT_EQ(sheetText(), (Texts{"a", "b", ""}));
    click(QString::fromLatin1(sheetMode));
    EXPECT_EQ(text(), (Texts{"a", "b", ""}));
    runMode(3,
            [this] {
                combo("PieComboBox5")->setEditText(QStringLiteral("X"));
                number(QStringLiteral("umNumberEdit2"))->setValue(1);
            },
            "SpeedButton9");
    // The X on its own shows that the run saw a third line. Had the empty line been lost on the
    // way, only Xa and Xb would be here.
    EXPECT_EQ(text(), (Texts{"Xa", "Xb", "X"}));
    // From column 1 whole lines change places, so the line that was empty at first moves from last
    // to first.
    runMode(12, [this] { number(QStringLiteral("umNumberEdit20"))->setValue(1); }, "SpeedButton72");
    EXPECT_EQ(text(), (Texts{"X", "Xb", "Xa"}));
    answers = {Answer::Yes};
    choose(file("out.txt"), 1);
    click(QStringLiteral("SpeedButton25"));
    QString error;
    // The recipe passes its text from step to step inside one program run, while the window went
    // through Undo, Redo and the spreadsheet surface. Both have to end with the same bytes.
    EXPECT_EQ(readBytes(file("out.txt")), cli({QStringLiteral("recipe"), QStringLiteral("--file"), QStringLiteral("steps.tbr")}, &error))
        << error.toStdString();
    // Fixed bytes as well, so the test cannot pass with both sides wrong in the same way. No break
    // follows Xa.
    EXPECT_EQ(readBytes(file("out.txt")), "X\nXb\nXa");
}

}  // namespace
}  // namespace tabulex::ui::test
