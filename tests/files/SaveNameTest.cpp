/*
 * Checks how a typed file name is judged for opening and turned into a plan for saving. Tables of
 * names go through openNameAccepted and planSave, which hand back an answer to compare and show no
 * dialog. The plan's namesToCheck then goes to anyExists, tried against real files in a temporary
 * folder. The last test pins message and filter texts character for character.
 */
#include <gtest/gtest.h>

#include "files/SaveName.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

TEST(SaveName, OpenExtensionCheck)
{
    // The test looks at the end of the whole string and is case-sensitive: ".TXT" fails, a bare
    // ".txt" passes, and "/a.txt/b" fails because ".txt" is not at its end.
    const std::pair<std::string_view, bool> cases[] = {
        {"/home/u/notes.txt", true}, {"/home/u/notes.TXT", false}, {"report.doc", true},
        {"report.Doc", false},       {"report.docx", false},       {".txt", true},
        {"txt", false},              {"", false},                  {"/a.txt/b", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(openNameAccepted(name), ok) << name;
}

TEST(SaveName, Plans)
{
    struct Case {
        SaveType type;
        std::string entered;
        FileMode mode;
        std::optional<std::string> written;
    };
    // AllFiles plans like RichText, so "/d/report" becomes "/d/report.doc" and "/d/report.txt" is
    // turned down. std::nullopt stands for a name whose extension is not exactly the one of its
    // type; the mode is still filled in then.
    const Case cases[] = {
        {SaveType::PlainText, "/d/report", FileMode::PlainText, "/d/report.txt"},
        {SaveType::AllFiles, "/d/report", FileMode::RichText, "/d/report.doc"},
        {SaveType::RichText, "/d/report", FileMode::RichText, "/d/report.doc"},
        {SaveType::PlainText, "/d/report.txt", FileMode::PlainText, "/d/report.txt"},
        {SaveType::PlainText, "/d/report.doc", FileMode::PlainText, std::nullopt},
        {SaveType::PlainText, "/d/report.TXT", FileMode::PlainText, std::nullopt},
        {SaveType::AllFiles, "/d/report.txt", FileMode::RichText, std::nullopt},
        {SaveType::RichText, "/d/report.v2", FileMode::RichText, std::nullopt},
        // Only the last part of the path counts: a folder named 1.2 is no extension.
        {SaveType::PlainText, "/home/u/1.2/a", FileMode::PlainText, "/home/u/1.2/a.txt"},
        {SaveType::RichText, "/home/u/1.2/a.doc", FileMode::RichText, "/home/u/1.2/a.doc"},
        {SaveType::PlainText, "relative", FileMode::PlainText, "relative.txt"},
    };
    for (const Case& c : cases) {
        const SavePlan plan = planSave(c.type, c.entered);
        EXPECT_EQ(plan.mode, c.mode) << c.entered;
        EXPECT_EQ(plan.fileName, c.written) << c.entered;
        // The extension is added even to a name that has it: "/d/report.txt" also yields
        // "/d/report.txt.txt". The vector comparison fixes the order too, typed name first.
        EXPECT_EQ(plan.namesToCheck, (std::vector<std::string>{c.entered, c.entered + plan.extension}))
            << c.entered;
    }
}

TEST(SaveName, ReplaceQuestionWhenEitherNameExists)
{
    test::TempFolder dir;
    dir.write("report.txt", "x");
    // Only report.txt exists. The first plan finds it through the completed name, the second
    // through the name as typed, and the third looks for "report" and "report.doc" in vain.
    EXPECT_TRUE(anyExists(planSave(SaveType::PlainText, dir.file("report")).namesToCheck));
    EXPECT_TRUE(anyExists(planSave(SaveType::PlainText, dir.file("report.txt")).namesToCheck));
    EXPECT_FALSE(anyExists(planSave(SaveType::RichText, dir.file("report")).namesToCheck));
}

TEST(SaveName, Texts)
{
    EXPECT_EQ(kIncorrectExtensionMessage, "Incorrect file extention - must be .doc or .txt");
    EXPECT_EQ(kReplaceQuestion, "File aready exist.  Replace it?");
    // The enum value is the index into kSaveFilters, so the two must keep the same order.
    EXPECT_EQ(kSaveFilters[static_cast<int>(SaveType::PlainText)], "Text Document (*.txt)");
    EXPECT_EQ(kSaveFilters[static_cast<int>(SaveType::AllFiles)], "All Files (*.*)");
}

}  // namespace
}  // namespace tabulex::files
