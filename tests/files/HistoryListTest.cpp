/*
 * Checks the history lists kept for input boxes, in memory and in their files. A HistoryList is
 * loaded from a path, changed by save or removeAt, and written back by save as one entry per line.
 * LastHistory remembers which box and entry were selected last, so that a deletion can find its
 * target and then be followed by a forced save. The tests compare the list with the bytes on disk,
 * since the two may differ after a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/HistoryList.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;
using Entries = std::vector<std::string>;

// Builds prefix1 to prefixN in order, so numbered(3) gives e1, e2, e3; with n of zero the result
// is empty.
Entries numbered(int n, std::string_view prefix = "e")
{
    Entries out;
    for (int i = 1; i <= n; ++i)
        out.push_back(std::string(prefix) + std::to_string(i));
    return out;
}

TEST(HistoryFileName, DigitsOfTheBoxName)
{
    EXPECT_EQ(historyFileName("PieComboBox1"), "combo1.tbx");
    EXPECT_EQ(historyFileName("PieComboBox12"), "combo12.tbx");
    EXPECT_EQ(historyFileName("PieComboBox14"), "combo14.tbx");
    // Digits are gathered from the whole name, not only from its end: 1 and 2 are joined to "12".
    EXPECT_EQ(historyBoxDigits("Pie1Combo2"), "12");
}

TEST(HistoryList, LoadCreatesAMissingFileEmpty)
{
    TempFolder dir;
    const std::string path = dir.file("combo5.tbx");
    // The list starts with an entry so that an empty result proves load discards what was there
    // before.
    HistoryList list({"stale"});
    list.load(path);
    EXPECT_TRUE(list.entries().empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(HistoryList, LoadDropsEmptyEntriesAndAppliesNoLimit)
{
    TempFolder dir;
    // The three kinds of line end are mixed: in "b\n\rc" the \n ends b and the lone \r ends an
    // empty line, which is dropped. With a, b, c and the ten numbered entries, 13 remain, more
    // than the ten that save keeps.
    const std::string path =
        dir.write("combo1.tbx", "\r\na\r\n\r\nb\n\rc\r\n\r\n" + joinDataLines(numbered(10)));
    HistoryList list;
    list.load(path);
    Entries expected{"a", "b", "c"};
    for (const auto& e : numbered(10))
        expected.push_back(e);
    EXPECT_EQ(list.entries(), expected);
}

TEST(HistoryList, LoadReadsWindows1252AndUtf8Files)
{
    TempFolder dir;
    HistoryList list;
    // Bytes FC and DF are not valid UTF-8 here, so they are taken as Windows-1252 and become ü and
    // ß in UTF-8. The literal is split because "e" would otherwise be read as part of the hex
    // escape.
    list.load(dir.write("combo1.tbx", "gr\xFC\xDF" "e\r\n"));
    EXPECT_EQ(list.entries(), Entries{"gr\u00fc\u00df" "e"});
    list.load(dir.write("combo2.tbx", "gr\u00fc\u00df" "e\r\n"));
    EXPECT_EQ(list.entries(), Entries{"gr\u00fc\u00df" "e"});
}

TEST(HistoryList, LoadFailureLeavesTheListEmptyAndSaysWhy)
{
    TempFolder dir;
    HistoryList list({"old"});
    // No "system" folder: the file can be neither read nor created, and the folder is not made.
    const std::string missing = dir.file("system/combo3.tbx");
    // A missing file is created by load, so the failure reported is the one from creating it, not
    // from opening it.
    EXPECT_EQ(test::fileErrorOf([&] { list.load(missing); }), "Cannot create file " + missing);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("system")));

    // Something that exists but cannot be read as a file.
    std::filesystem::create_directory(dir.file("combo4.tbx"));
    // The list is filled again, since the failed load above has emptied it and the next check
    // would prove nothing.
    list = HistoryList({"old"});
    EXPECT_EQ(test::fileErrorOf([&] { list.load(dir.file("combo4.tbx")); }),
              "Cannot open file " + dir.file("combo4.tbx"));
    EXPECT_TRUE(list.entries().empty());
}

TEST(HistoryList, SaveRules)
{
    struct Case {
        const char* what;
        Entries before;
        std::string text;
        bool force;
        Entries after;
    };
    // The limit of ten applies after the text is placed. With e1 to e10, "new" goes first and e10
    // drops out; with e1 to e12, "e2" is already known and stays second, and e11 and e12 are cut.
    const Case cases[] = {
        {"a new text goes first", {"a", "b"}, "new", false, {"new", "a", "b"}},
        {"a known entry keeps its place", {"a", "b", "c"}, "b", false, {"a", "b", "c"}},
        {"comparison counts letter case", {"abc"}, "ABC", false, {"ABC", "abc"}},
        {"the tenth entry is pushed out", numbered(10), "new", false,
         [] { Entries e = numbered(9); e.insert(e.begin(), "new"); return e; }()},
        {"a longer hand-made list is cut to ten", numbered(12), "e2", false, numbered(10)},
        {"forced empty text writes the list without it", {"a", "b"}, "", true, {"a", "b"}},
        {"blanks are text", {"a"}, " ", false, {" ", "a"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder without a history file, so the bytes read back prove that
        // save wrote the file even where the list did not change.
        TempFolder dir;
        const std::string path = dir.file("combo7.tbx");
        HistoryList list(c.before);
        EXPECT_TRUE(list.save(c.text, c.force, path)) << c.what;
        EXPECT_EQ(list.entries(), c.after) << c.what;
        EXPECT_EQ(TempFolder::read(path), joinDataLines(c.after)) << c.what;
    }
}

TEST(HistoryList, EmptyTextWithoutForceSavesNothing)
{
    TempFolder dir;
    const std::string path = dir.write("combo6.tbx", "x\r\n\r\ny\r\n");
    HistoryList list({"a"});
    // The blank line on disk and the entry "a" in memory both have to survive: a write would have
    // replaced the file's contents with the list.
    EXPECT_FALSE(list.save("", false, path));
    EXPECT_EQ(list.entries(), Entries{"a"});
    EXPECT_EQ(TempFolder::read(path), "x\r\n\r\ny\r\n");
}

TEST(HistoryList, BlankLinesOfAFileAreGoneAfterLoadAndSave)
{
    TempFolder dir;
    const std::string path = dir.write("combo8.tbx", "a\r\n\r\nb\r\n");
    HistoryList list;
    list.load(path);
    // "a" is already first, so this save changes no entry; it only writes the loaded list, which
    // has no blank entry.
    list.save("a", false, path);
    EXPECT_EQ(TempFolder::read(path), "a\r\nb\r\n");
    HistoryList again;
    again.load(path);
    EXPECT_EQ(again.entries(), list.entries());
}

TEST(HistoryList, SaveFailureReportsAndKeepsTheListInMemory)
{
    TempFolder dir;
    const std::string path = dir.file("system/combo9.tbx");
    HistoryList list({"a"});
    // The list is updated before the file is written, so "b" stays in memory although the write
    // throws.
    EXPECT_THROW(list.save("b", false, path), FileError);
    EXPECT_EQ(list.entries(), (Entries{"b", "a"}));
}

TEST(HistoryList, DeleteFromList)
{
    TempFolder dir;
    const std::string path = dir.write("combo12.tbx", "a\r\nb\r\nc\r\n");
    HistoryList list;
    list.load(path);

    LastHistory last;
    EXPECT_FALSE(last.takeForDeletion());  // nothing selected at start

    // Indexes count from zero, so 1 selects "b".
    last.changed("PieComboBox12", 1);
    auto target = last.takeForDeletion();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->box, "PieComboBox12");
    EXPECT_EQ(historyFileName(target->box), "combo12.tbx");
    ASSERT_TRUE(list.removeAt(target->index));
    // The box now shows another entry's text; the forced save keeps the list as it is.
    list.save("a", true, path);
    EXPECT_EQ(list.entries(), (Entries{"a", "c"}));
    EXPECT_EQ(TempFolder::read(path), "a\r\nc\r\n");

    // A second use without a new selection deletes nothing.
    EXPECT_FALSE(last.takeForDeletion());
    // Typing leaves no entry selected.
    last.changed("PieComboBox12", -1);
    EXPECT_FALSE(last.takeForDeletion());

    // Two entries are left, so the valid indexes are 0 and 1; both 2 and -1 must be refused
    // without a change.
    EXPECT_FALSE(list.removeAt(2));
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_EQ(list.entries(), (Entries{"a", "c"}));
}

TEST(HistoryList, DeletingTheTextStillInTheBoxPutsItBackOnTop)
{
    TempFolder dir;
    const std::string path = dir.file("combo2.tbx");
    HistoryList list({"a", "b", "c"});
    ASSERT_TRUE(list.removeAt(1));
    // By now "b" is no longer known, so save treats it as new text: a, c becomes b, a, c. Force
    // does not prevent this.
    list.save("b", true, path);
    EXPECT_EQ(list.entries(), (Entries{"b", "a", "c"}));
}

}  // namespace
}  // namespace tabulex::files
