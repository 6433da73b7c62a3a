// The window program's own arguments, and a document named at start.
#include "WindowFixture.h"
#include "ui/Startup.h"

namespace tabulex::ui::test {
namespace {

using Action = WindowArguments::Action;

// Turns argument lists into an action, a file name or an error text, and then opens documents the
// way the start of the program does. The parsing cases need no window; the opening tests run on a
// full shell and check the text, the message boxes and the recent list on disk.
TEST(WindowArguments, HelpVersionOneFileOrAClearError)
{
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string file;
        std::string error;
    };
    // After "--" even "--help" is a file name, and a lone "-" is one too. Help and version win
    // over a file or an unknown option given before them.
    const Case cases[] = {
        {{}, Action::Run, "", ""},
        {{"notes.txt"}, Action::Run, "notes.txt", ""},
        {{"--", "-dash.txt"}, Action::Run, "-dash.txt", ""},
        {{"-"}, Action::Run, "-", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"a.txt", "-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--bogus", "-v"}, Action::Version, "", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"--bogus"}, Action::Error, "", "unknown option --bogus"},
        {{"a.txt", "b.txt"}, Action::Error, "", "one document at a time: a.txt and b.txt"},
    };
    for (const Case& c : cases) {
        const WindowArguments got = parseWindowArguments(c.args);
        EXPECT_EQ(got.action, c.action) << ::testing::PrintToString(c.args);
        EXPECT_EQ(got.file, c.file) << ::testing::PrintToString(c.args);
        EXPECT_EQ(got.error, c.error) << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(windowVersionText(), std::string("tabulex ") + TABULEX_VERSION + "\n");
    // rfind() from position 0 can match only at the start, so this tests the beginning of the
    // text.
    EXPECT_EQ(windowHelpText().rfind("Usage: tabulex [OPTION]... [FILE]\n", 0), 0u);
}

class OpenAtStartTest : public ShellTest {};

TEST_F(OpenAtStartTest, AGivenDocumentIsReadAndEntersTheRecentList)
{
    // Any name the desktop hands over is opened, not only .txt and .doc.
    writeBytes(file("table.csv"), "a;b\r\nc;d\r\n");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    shell->documents().openGiven("table.csv");  // relative to the working folder
    // The working folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(previous);
    EXPECT_EQ(text(), (Texts{"a;b", "c;d"}));
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_TRUE(boxes.empty());
    // The canonical path resolves symbolic links in the temporary folder, to match the full path
    // that the list records.
    const std::string full = QFile::encodeName(QDir(home.path()).canonicalPath() + QStringLiteral("/table.csv")).toStdString();
    EXPECT_EQ(readBytes(file("fdat.tbx")), full + "\r\n");
}

TEST_F(OpenAtStartTest, AMissingDocumentIsReportedAndNotListed)
{
    const std::string missing = QFile::encodeName(file("gone.txt")).toStdString();
    shell->documents().openGiven(missing);
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Error, QString::fromStdString("Cannot open file " + missing)}}));
    EXPECT_EQ(readBytes(file("fdat.tbx")), "");
    // An editor without text may be read as no lines or as one empty line; both count as empty.
    EXPECT_TRUE(text().empty() || text() == Texts{""});
}

}  // namespace
}  // namespace tabulex::ui::test
