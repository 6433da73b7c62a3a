/*
 * Checks how a document passes between disk and memory in its two modes, plain text and rich text.
 * readModeForName picks the mode from the file name, and the same mode then goes to readDocument
 * and writeDocument. The tests work on files in a TempFolder and compare raw bytes, decoded lines
 * or the text of the error.
 */
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "files/DocumentFile.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;

TEST(DocumentFile, ReadModeFromTheName)
{
    EXPECT_EQ(readModeForName("/a/b.doc"), FileMode::RichText);
    EXPECT_EQ(readModeForName("/a/b.txt"), FileMode::PlainText);
    // The dot must be in the last path component: here ".doc" belongs to the folder, so "b" is
    // plain text.
    EXPECT_EQ(readModeForName("/a.doc/b"), FileMode::PlainText);
    EXPECT_EQ(readModeForName("b.DOC"), FileMode::PlainText);
}

TEST(DocumentFile, PlainTextKeepsEncodingAndLineBreaks)
{
    TempFolder dir;
    // A hex escape takes in every hex digit after it, so the literals are split before "caf" and
    // "a". The last input is UTF-16 with a byte order mark; without the explicit length 8 its view
    // would end at the first NUL, after three bytes.
    for (std::string_view bytes : {std::string_view("caf\xE9\nx"), std::string_view("\xEF\xBB\xBF" "caf\xC3\xA9\r\nx\r\n"),
                                   std::string_view("a\rb\r"), std::string_view(""), std::string_view("a\nb\r\nc\rd\r\n"),
                                   std::string_view("\xFF\xFE" "a\0\r\0\n\0", 8)}) {
        const std::string path = dir.write("doc.txt", bytes);
        DecodedText doc = readDocument(path, FileMode::PlainText);
        // Breaks and format from the read go back into the write; lines alone could not restore a
        // mix such as "a\nb\r\nc\rd\r\n".
        writeDocument(path, {doc.lines, doc.breaks}, FileMode::PlainText, doc.format);
        EXPECT_EQ(TempFolder::read(path), bytes);
    }
}

TEST(DocumentFile, RichTextRoundTripThroughAFile)
{
    TempFolder dir;
    const std::string path = dir.file("report.doc");
    const Lines lines{U"Name\tCity", U"M\u00fcller\tK\u00f6ln", U"", U"\u4e2d\u6587 {x} \\y"};
    writeDocument(path, {lines, LineBreaks()}, FileMode::RichText);
    EXPECT_TRUE(TempFolder::read(path).starts_with("{\\rtf1"));
    DecodedText back = readDocument(path, FileMode::RichText);
    EXPECT_EQ(back.lines, lines);
    EXPECT_EQ(back.format, TextFormat{});
}

TEST(DocumentFile, RichTextThatIsNotRtfReadsAsPlainText)
{
    TempFolder dir;
    // Only the start of the file decides: it begins with "plain", so the "{\rtf1" opening the
    // second line stays text.
    const std::string path = dir.write("old.doc", "plain\r\n{\\rtf1 later}\r\n");
    DecodedText doc = readDocument(path, FileMode::RichText);
    EXPECT_EQ(doc.lines, (Lines{U"plain", U"{\\rtf1 later}"}));
    // And RTF source in a ".txt" file is shown as it is.
    const std::string txt = dir.write("source.txt", "{\\rtf1 a\\par}");
    EXPECT_EQ(readDocument(txt, readModeForName(txt)).lines, (Lines{U"{\\rtf1 a\\par}"}));
}

TEST(DocumentFile, FailuresNameTheFile)
{
    TempFolder dir;
    const std::string missing = dir.file("missing.doc");
    for (FileMode mode : {FileMode::PlainText, FileMode::RichText}) {
        EXPECT_EQ(test::fileErrorOf([&] { readDocument(missing, mode); }), "Cannot open file " + missing);
        // The parent folders do not exist, and a write does not make them.
        const std::string unwritable = dir.file("no/such/folder.doc");
        EXPECT_EQ(test::fileErrorOf([&] { writeDocument(unwritable, {{U"a"}, LineBreaks()}, mode); }),
                  "Cannot create file " + unwritable);
    }
}

}  // namespace
}  // namespace tabulex::files
