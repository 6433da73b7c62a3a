// The replacing walks over the rows by position: the bytes of ASCII rows against the characters
// of the same rows, and a walk that changes nothing.
#include <gtest/gtest.h>

#include <random>

#include "core/RecordingHost.h"
#include "ops/text/ByteTokens.h"
#include "ops/text/FindReplace.h"
#include "ops/text/TokenReplace.h"
#include "ops/text/SelectionView.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

using View = tabulex::testing::SelectionView;

// A session whose editor and spreadsheet surface are both `text`'s surface kind.
template <class S>
struct Over {
    S editor;
    S sheet;
    RecordingHost host;
    // Built from references to the members above, so it has to stay declared after them.
    Session session{editor, sheet, host};
    // The arguments are passed on by name and not forwarded, because both surfaces are built from
    // them: a text moved into the editor would be missing for the sheet.
    template <class... A>
    explicit Over(A&&... text) : editor(text...), sheet(text...) {}
};

ReplaceSpecialParams special(Line text, const char* token, long long quantity = 1, bool reverse = false)
{
    ReplaceSpecialParams p;
    p.text = std::move(text);
    p.token = tokenPosition(token);
    p.quantity = quantity;
    p.reverse = reverse;
    return p;
}

}  // namespace

TEST(RowReplace, TheBytesOfAsciiRowsGiveWhatTheirCharactersGive)
{
    // The editor's UTF-8 bytes hand out ASCII rows as bytes; lines in memory never do.
    std::mt19937 random(11);
    const std::string_view pieces[] = {"a", "A", ",", "|", ";", "\t", "\r\n", "\n", "\r", "\xC3\xA9", "\xE2\x82\xAC", "x"};
    // The searches cover a replacement that is longer, empty or outside ASCII, so a row handed out
    // as bytes may have to take in characters that are not.
    const FindReplaceParams finds[] = {{U",", U";;", true}, {U",|", U";", false}, {U"a", U"", true},
                                       {U"A", U"\u00e9", false}, {U"a", U"\u65e5", true}};
    // With reverse set, the token is searched for and the text put in, so the empty text deletes
    // every TAB. The last entry replaces "aa" by "aaa", which holds the search text and must not
    // be searched again.
    const ReplaceSpecialParams specials[] = {special(U";", "{TAB}", 2), special(U";", "{LineFeed}"),
                                             special(U"X", "{CarriageReturn}", 1, true), special(U"", "{TAB}", 1, true),
                                             special(U"aa", "{Hex 61}", 3)};
    for (int round = 0; round < 1500; ++round) {
        std::string bytes;
        for (int k = static_cast<int>(random() % 14); k > 0; --k)
            bytes += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // May lie behind the end of a row or of the whole text; both surfaces have to cope with
        // that alike.
        const TextPosition start{random() % 3, random() % 4};
        for (const FindReplaceParams& p : finds) {
            Over<Utf8Surface> asBytes(bytes);
            // Takes its lines from the byte surface, so both start from the same rows and breaks
            // and only the walk can make a difference.
            Over<MemorySurface> asLines(asBytes.editor.text());
            View a(asBytes.editor), b(asLines.editor);
            a.a = a.b = b.a = b.b = start;
            EXPECT_EQ(findReplaceAction(asBytes.session, a, p, SearchAction::ReplaceAll),
                      findReplaceAction(asLines.session, b, p, SearchAction::ReplaceAll));
            EXPECT_EQ(asBytes.editor.text().lines, asLines.editor.view());
            EXPECT_EQ(asBytes.editor.text().breaks, asLines.editor.breaks());
            // The selection's end has to agree as well, in characters even where the rows were
            // walked as bytes.
            EXPECT_EQ(a.b, b.b);
        }
        for (const ReplaceSpecialParams& p : specials) {
            // False runs Replace All, true a single Replace, each on fresh surfaces.
            for (bool once : {false, true}) {
                Over<Utf8Surface> asBytes(bytes);
                Over<MemorySurface> asLines(asBytes.sheet.text());
                if (once) {
                    replaceSpecialOnce(asBytes.session, asBytes.sheet, p);
                    replaceSpecialOnce(asLines.session, asLines.sheet, p);
                } else {
                    replaceSpecialAll(asBytes.session, asBytes.sheet, p);
                    replaceSpecialAll(asLines.session, asLines.sheet, p);
                }
                EXPECT_EQ(asBytes.sheet.text().lines, asLines.sheet.view()) << once;
                EXPECT_EQ(asBytes.sheet.text().breaks, asLines.sheet.breaks()) << once;
                EXPECT_EQ(asBytes.sheet.caret(), asLines.sheet.caret()) << once;
            }
        }
    }
}

TEST(RowReplace, AWalkThatChangesNothingWritesNothing)
{
    Over<MemorySurface> f(Lines{U"abc", U"def"});
    f.editor.setCaret({1, 2});
    f.sheet.setCaret({1, 1});
    // Read after the carets are set, so that only writes of the two walks below can raise the
    // counts.
    const int editorWrites = f.editor.changeCount();
    const int sheetWrites = f.sheet.changeCount();
    View view(f.editor);
    EXPECT_EQ(findReplaceAction(f.session, view, {U"q", U"r", true}, SearchAction::ReplaceAll), SearchResult::NotFound);
    EXPECT_EQ(replaceSpecialAll(f.session, f.sheet, special(U"q", "{TAB}")), Outcome::Completed);
    EXPECT_EQ(f.editor.changeCount(), editorWrites);
    EXPECT_EQ(f.sheet.changeCount(), sheetWrites);
    EXPECT_EQ(f.sheet.caret(), (TextPosition{1, 1}));
    // Neither walk shows a message when it finds nothing; the search tells it by its result alone.
    EXPECT_TRUE(f.host.boxes.empty());
}
