/*
 * Adds up the numbers found in a column band, first through the decimal adder alone and then
 * through the whole operation on a session. The adder tests fix exact addition, the way a total is
 * written and which texts are refused. The operation tests fix how a band's text turns into a
 * number, which rows count and what a refusal or a stop leaves behind. The total goes out through
 * a callback, and the document is read but not changed.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/CopyColumn.h"
#include "ops/columns/TotalColumn.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

namespace {

// Adds the texts in order and gives the written total. EXPECT is used because the fatal ASSERT
// macros need a function that returns void; a refused text is reported and the adding goes on.
std::string sumOf(const std::vector<std::string>& numbers)
{
    DecimalSum sum;
    for (const std::string& n : numbers)
        EXPECT_TRUE(sum.add(n)) << n;
    return sum.text();
}

}  // namespace

TEST(DecimalSum, AddsExactlyAndWritesFifteenSignificantDigits)
{
    struct Case {
        std::vector<std::string> numbers;
        const char* total;
    };
    // Plain notation holds up to fifteen digits before the point and down to 0.0001; beyond that
    // an exponent is written. Rounding comes first: 999999999999999.9 has sixteen digits, rounds
    // up to a one with fifteen zeros and so becomes 1E15. The sum 0.1 + 0.2 - 0.3 must be a plain
    // 0, where binary floating point would leave about 5.55E-17. Zero has no sign, so -0 is
    // written as 0.
    const std::vector<Case> cases = {
        {{"12.50", "-3.25", "1000"}, "1009.25"},
        {{"0.1", "0.2"}, "0.3"},
        {{"0.1", "0.2", "-0.3"}, "0"},
        {{"-0"}, "0"},
        {{"-5", "5.00"}, "0"},
        {{}, "0"},
        {{"1234.5"}, "1234.5"},
        {{"-12"}, "-12"},
        {{"5."}, "5"},
        {{".5"}, "0.5"},
        {{"-.5"}, "-0.5"},
        {{"007.100"}, "7.1"},
        {{"1.00050"}, "1.0005"},  // how "1.000,50" reads
        {{"0.0001"}, "0.0001"},
        {{"0.00001"}, "1E-5"},
        {{"-0.00000015"}, "-1.5E-7"},
        {{"1000000000000000"}, "1E15"},
        {{"999999999999999"}, "999999999999999"},
        {{"999999999999999.9"}, "1E15"},  // rounding carries into a new digit
        {{"99999999999999.95"}, "100000000000000"},
        {{"123456789012345678"}, "1.23456789012346E17"},
        {{"0.30000000000000004"}, "0.3"},
        {{"1.00000000000001"}, "1.00000000000001"},
        {{"2.000000000000005"}, "2.00000000000001"},  // half away from zero
        {{"-2.000000000000005"}, "-2.00000000000001"},
        {{"100", "-99.999"}, "0.001"},
        {{"-100", "99.999"}, "-0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(sumOf(c.numbers), c.total);
    }
    // A thousand times 0.1 and a million cents: no drift.
    EXPECT_EQ(sumOf(std::vector<std::string>(1000, "0.1")), "100");
    EXPECT_EQ(sumOf(std::vector<std::string>(1000000, "0.01")), "10000");
}

TEST(DecimalSum, RefusesWhatIsNotANumber)
{
    // At least one digit is needed: "5." and ".5" are numbers in the table above, but a point
    // alone is not. A refused text must not touch the sum, so the 7 added before it is still
    // there.
    for (const char* text : {"-", ".", "-.", "1.2.3", "12-3", "--1", "1-", ""}) {
        DecimalSum sum;
        EXPECT_TRUE(sum.add("7"));
        EXPECT_FALSE(sum.add(text)) << text;
        EXPECT_EQ(sum.text(), "7") << text;
    }
}

TEST(TotalColumn, AddsTheBandsOfTheRowRange)
{
    struct Case {
        const char* name;
        Lines text;
        long long s, e;
        const char* total;
    };
    // With S = 0 the band is the first E characters, so 123 and 100 give 223; from S = 1 on, E
    // itself is left out, so 12 and 10 give 22. Round or angle brackets make a number negative,
    // and currency signs and thousands commas are dropped. A band without digits adds nothing.
    const std::vector<Case> cases = {
        {"accounting and currency", {U"x 12.50 ", U"x (3.25)", U"x $1,000", U"x      "}, 3, 9, "1009.25"},
        {"angle brackets", {U"<5>", U"7"}, 1, 4, "2"},
        {"tenths and fifths", {U"0.1", U"0.2"}, 1, 4, "0.3"},
        {"S = 0 takes the first E characters", {U"123456", U"100000"}, 0, 3, "223"},
        {"S = 1 takes one less", {U"123456", U"100000"}, 1, 3, "22"},
        {"text contributes nothing", {U"n/a", U"4"}, 1, 4, "4"},
        {"rows shorter than the band", {U"1", U"", U"12345"}, 2, 5, "234"},
        {"non-ASCII before the band", {U"éé 5", U"中 10"}, 3, 6, "15"},
        {"a TAB is one column", {U"\t7", U"\t8"}, 2, 3, "15"},
    };
    for (bool snapshot : {true, false}) {  // the window takes an undo snapshot, the command line none
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (snapshot ? " (snapshot)" : " (no snapshot)"));
            SessionFixture f(c.text);
            f.session.undoSnapshot.setEnabled(snapshot);
            // The starting text is no possible total, so a callback that is not called fails the
            // comparison.
            std::string shown = "none";
            EXPECT_EQ(runTotalColumn(f.session, {c.s, c.e}, [&](const std::string& t) { shown = t; }),
                      Outcome::Completed);
            EXPECT_EQ(shown, c.total);
            EXPECT_TRUE(f.host.boxes.empty());
            EXPECT_EQ(f.editor.view(), c.text);
            EXPECT_EQ(f.editor.changeCount(), 1);  // read, never written
            EXPECT_FALSE(f.session.textChanged);
            EXPECT_FALSE(f.host.progressVisible);
        }
    }
}

TEST(TotalColumn, RestraintRangeAndTheSnapshot)
{
    SessionFixture f({U"1", U"2", U"4", U"8", U"16"});
    // An older snapshot is put in first, to show that the run replaces it although it changes
    // nothing in the document.
    f.session.undoSnapshot.store(Lines{U"older"}, LineBreaks());
    restrain(f, 2, 4);
    std::string shown;
    EXPECT_EQ(runTotalColumn(f.session, {1, 3}, [&](const std::string& t) { shown = t; }), Outcome::Completed);
    EXPECT_EQ(shown, "14");
    // The progress maximum is the number of the last row in the range, 4, and not the count of its
    // three rows.
    EXPECT_EQ(f.host.progressMaximum, 4);
    // Undo now gives back the text as it is, not the one before the previous operation.
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"1", U"2", U"4", U"8", U"16"}));

    // An end of 0 stands for the last row and is written back as 5. The start stays at row 2, so
    // the total is 2 + 4 + 8 + 16 = 30.
    f.session.rowRestraint.setTo(0);
    EXPECT_EQ(runTotalColumn(f.session, {1, 3}, [&](const std::string& t) { shown = t; }), Outcome::Completed);
    EXPECT_EQ(shown, "30");
    EXPECT_EQ(f.session.rowRestraint.to(), 5);
}

TEST(TotalColumn, Refusals)
{
    struct Case {
        const char* name;
        Lines text;
        long long s, e;
        RecordingHost::Box box;
    };
    // A single line with wrong columns gets the restraint message, so the rows are checked before
    // the columns. Wrong settings give a warning, an unreadable number an error that quotes the
    // text.
    const std::vector<Case> cases = {
        {"the defaults", {U"1", U"2"}, 0, 0, {RecordingHost::Box::Warning, kColumnOrderMessage}},
        {"E before S", {U"1", U"2"}, 4, 2, {RecordingHost::Box::Warning, kColumnOrderMessage}},
        {"one line: the restraint first", {U"1"}, 0, 0, {RecordingHost::Box::Warning, kRestraintMessage}},
        {"a lone minus", {U"5", U"-", U"7"}, 1, 3, {RecordingHost::Box::Error, notANumberMessage("-")}},
        {"two points", {U"1.2.3", U"7"}, 1, 6, {RecordingHost::Box::Error, "'1.2.3' is not a valid floating point value"}},
        {"a minus inside", {U"7", U"12-3"}, 1, 6, {RecordingHost::Box::Error, "'12-3' is not a valid floating point value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.text);
        bool shown = false;
        EXPECT_EQ(runTotalColumn(f.session, {c.s, c.e}, [&](const std::string&) { shown = true; }), Outcome::Refused);
        EXPECT_EQ(f.host.boxes, std::vector<RecordingHost::Box>{c.box});
        EXPECT_FALSE(shown);
        EXPECT_FALSE(f.host.progressVisible);
        // The snapshot holds the text even when the columns were refused.
        EXPECT_EQ(f.session.undoSnapshot.lines(), c.text);
    }
}

// The stop comes with three rows to read; a partial sum must not reach the callback.
TEST(TotalColumn, AStopShowsNoTotal)
{
    SessionFixture f({U"1", U"2", U"3"});
    f.host.raiseStopAtYield(f.session.stopRequest, 1);
    bool shown = false;
    EXPECT_EQ(runTotalColumn(f.session, {1, 2}, [&](const std::string&) { shown = true; }), Outcome::Stopped);
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
}
