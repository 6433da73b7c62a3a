// The column walks that read rows by position give the same text whether the rows come from
// lines in memory, from an editor's UTF-8 bytes or from the command line's store: ASCII rows are
// then worked in their bytes, the others as characters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/CompactText.h"
#include "core/Fixture.h"
#include "ops/columns/AlignColumns.h"
#include "ops/columns/Concatenation.h"
#include "ops/columns/IncrementingLabels.h"
#include "ops/columns/ReplaceInColumn.h"
#include "ops/columns/TotalColumn.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

enum class Rows { Lines, EditorBytes, Store };

// A surface in memory whose walks by position read its rows from bytes made of its text.
class BytesSurface : public MemorySurface {
public:
    explicit BytesSurface(Rows rows) : rows_(rows) {}

    std::unique_ptr<RowView> rowsForRun() override
    {
        if (rows_ == Rows::Lines)
            return MemorySurface::rowsForRun();
        const TextLines t = text();
        kept_ = utf8WithLineBreaks(t.lines, t.breaks);
        bool emptyLastLine = false;
        const std::string_view shown = shownForm(kept_, finalBreak(), emptyLastLine);
        if (rows_ == Rows::Store && !emptyLastLine) {
            store_ = readCompactText(shown);
            return std::make_unique<CompactRowView>(store_);
        }
        return std::make_unique<Utf8RowView>(shown, commonBreak(), emptyLastLine);
    }

private:
    Rows rows_;
    std::string kept_;
    CompactText store_;
};

struct Result {
    Outcome outcome;
    std::string text;  // every row with its break
    bool finalBreak;
    std::vector<std::string> boxes;
    std::string shown;  // a total
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r)
{
    os << static_cast<int>(r.outcome) << " [";
    for (char c : r.text)
        os << (c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c));
    os << "] final " << r.finalBreak << " total " << r.shown << " boxes";
    for (const std::string& b : r.boxes)
        os << " '" << b << "'";
    return os;
}

using Operation = std::function<Outcome(Session&, std::string& shown)>;

Result runOver(Rows rows, std::string_view kept, bool finalBreak, const Operation& op)
{
    BytesSurface editor(rows);
    MemorySurface sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    // The break a new row gets is the text's most common one, as the store counts it.
    bool emptyLastLine = false;
    const LineBreak common = readCompactText(shownForm(kept, finalBreak, emptyLastLine)).breaks().common();
    editor.setText({{}, LineBreaks(common)});
    editor.restoreText(kept, finalBreak, {});
    Result r;
    r.outcome = op(session, r.shown);
    const TextLines t = editor.text();
    r.text = utf8WithLineBreaks(t.lines, t.breaks);
    r.finalBreak = editor.finalBreak();
    r.boxes = host.texts();
    EXPECT_EQ(session.busyFlag, 0);
    return r;
}

}  // namespace

TEST(ColumnWalks, RowsFromBytesGiveWhatRowsFromLinesGive)
{
    // Every row followed by its break; a text without a final break has the common break after
    // its last row here, as a last row without a break gets it when the text is read.
    struct Text {
        const char* kept;
        bool finalBreak;
    };
    const std::vector<Text> texts = {
        {"name  qty price\r\napple 3 1.25\nkiwi 12\r\n", true},
        {"a\rb aa\n\nc  aaaa 10\n", false},  // mixed, an empty LF row
        {"\xC3\xA9\xC3\xA9 aaaa 5\n\xE6\x97\xA5 x  y\n  aaaaaaaa 7\nplain aa 8\n", true},  // é, 日
        {"x\r\r\ny 1\r\nz\r\n", false},  // an empty CR LF row right after a lone CR
        {"", true},
        {"\n\n", false},  // empty rows, the last one without a break
    };
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"align", [](Session& s, std::string&) { return runAlignColumns(s, {false}); }},
        {"align right", [](Session& s, std::string&) { return runAlignColumns(s, {true}); }},
        {"vertical", [](Session& s, std::string&) { return runVerticalConcat(s, {3, 1}); }},
        {"vertical B = 0, symmetrical", [](Session& s, std::string&) { return runVerticalConcat(s, {0, 2, true}); }},
        {"vertical B = 1, right", [](Session& s, std::string&) { return runVerticalConcat(s, {1, 0, true, true}); }},
        {"vertical beyond the end", [](Session& s, std::string&) { return runVerticalConcat(s, {5, 0}); }},
        {"horizontal", [](Session& s, std::string&) { return runHorizontalConcat(s, {2, 0}); }},
        {"horizontal symmetrical", [](Session& s, std::string&) { return runHorizontalConcat(s, {3, 1, true}); }},
        {"horizontal right", [](Session& s, std::string&) { return runHorizontalConcat(s, {2, 0, true, true}); }},
        {"numbers", [](Session& s, std::string&) { return runInsertNumbers(s, {}); }},
        {"numbers replacing", [](Session& s, std::string&) { return runInsertNumbers(s, {8, 3, 2, 2, true}); }},
        {"letters", [](Session& s, std::string&) { return runInsertLetters(s, {2, 1, std::nullopt, true}); }},
        {"replace, passes", [](Session& s, std::string&) { return runReplaceInColumn(s, {U"aa", U"a", 1, 9}); }},
        {"replace blanks", [](Session& s, std::string&) { return runReplaceInColumn(s, {U" ", U"-", 2, 6}); }},
        {"replace beyond ASCII", [](Session& s, std::string&) { return runReplaceInColumn(s, {U"é", U"e", 1, 4}); }},
        {"replace by non-ASCII", [](Session& s, std::string&) { return runReplaceInColumn(s, {U"a", U"→", 1, 30}); }},
        {"replace never ends", [](Session& s, std::string&) { return runReplaceInColumn(s, {U"a", U"ba", 1, 9}); }},
        {"replace keeps coming back",
         [](Session& s, std::string&) { return runReplaceInColumn(s, {U"ab", U"bbaa", 1, 9}); }},
        {"total", [](Session& s, std::string& shown) {
             return runTotalColumn(s, {0, 30}, [&](const std::string& t) { shown = t; });
         }},
    };
    for (const auto& [name, op] : operations) {
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(name) + " over " + t.kept);
            const Result lines = runOver(Rows::Lines, t.kept, t.finalBreak, op);
            EXPECT_EQ(runOver(Rows::EditorBytes, t.kept, t.finalBreak, op), lines);
            EXPECT_EQ(runOver(Rows::Store, t.kept, t.finalBreak, op), lines);
        }
    }
}
