#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/text/ReadMe.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

namespace {

Lines format(Lines lines, const ReadMeParams& p = {})
{
    EXPECT_TRUE(formatReadMe(lines, p));
    return lines;
}

}  // namespace

TEST(ReadMe, DeletesWebAddressesWithinALine)
{
    struct Case {
        Line in, out;
    };
    const std::vector<Case> cases = {
        {U"see http-page.html now", U"see  now"},
        {U"HTTP-PAGE.HTM", U""},
        {U"go to www.example.com/x or Www.B.Com.", U"go to /x or ."},
        {U"http://a.com and http://b.com", U" and "},
        // The pairs go in their order: ".htm" is looked for before ".com".
        {U"http://a.com and b.htm", U""},
        // A suffix before the prefix does not keep the address after it.
        {U"example.com, then http://foo.com here", U"example.com, then  here"},
        {U"http without an end", U"http without an end"},
        {U"wwwé.comß", U"ß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in));
        Line l = c.in;
        deleteWebAddresses(l);
        EXPECT_EQ(l, c.out);
    }
    // Prefix and suffix on different lines: nothing between them is deleted.
    EXPECT_EQ(format({U"http start", U"middle", U"end.com"}), Lines{U"http start.   middle.   end.com.   "});
}

TEST(ReadMe, ChangeRules)
{
    struct Case {
        Line rule;
        Line in, out;
    };
    const std::vector<Case> cases = {
        {U"teh;the", U"teh cat, tehteh", U"the cat, thethe"},
        {U"a;b;c", U"a-a", U"b;c-b;c"},
        {U"ab;abab", U"ab x ab", U"abab x abab"},
        {U"ø;o", U"øøø", U"ooo"},
        {U" ;", U"a b  c", U"abc"},
        {U"x;" + Line(3000, U'y'), U"x", Line(3000, U'y')},  // a replacement of any length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.rule));
        std::optional<ChangeRule> rule = parseChangeRule(c.rule);
        ASSERT_TRUE(rule.has_value());
        Line l = c.in;
        applyChangeRule(l, *rule);
        EXPECT_EQ(l, c.out);
    }
    EXPECT_FALSE(parseChangeRule(U";x").has_value());
    EXPECT_FALSE(parseChangeRule(U"no semicolon").has_value());
    EXPECT_FALSE(parseChangeRule(U"").has_value());
}

TEST(ReadMe, FormatsPastedText)
{
    struct Case {
        const char* name;
        Lines in;
        ReadMeParams params;
        Lines out;
    };
    ReadMeParams keepAll;
    keepAll.deleteTabbedLines = false;
    keepAll.deleteWebAddresses = false;
    ReadMeParams tags;
    tags.deleteHtmlTags = true;
    ReadMeParams rules;
    rules.changeList = {U"teh;the", U"no rule", U"", U";x", U"ø;o"};
    ReadMeParams onlyTeh;
    onlyTeh.changeList = {U"teh;the"};
    const Line longWord(70, U'w');
    const std::vector<Case> cases = {
        {"two lines", {U"Hello world", U"Bye!"}, {}, {U"Hello world.   Bye! "}},
        {"blank lines go, blank-only lines stay as sentences", {U"a", U"", U"   ", U"b?"}, {},
         {U"a.   .   b? "}},
        {"tabbed lines go", {U"keep", U"\tdrop", U" \tkeep too"}, {}, {U"keep.   keep too.   "}},
        {"tabbed lines kept on request", {U"\tkept"}, keepAll, {U"kept.   "}},
        {"web addresses kept on request", {U"see www.a.com"}, keepAll, {U"see www.a.com.   "}},
        {"tags and the quote entity", {U"<p>say &#034;hi&#034;</p>", U"<br>"}, tags, {U"say hi.   .   "}},
        {"a tag over lines joins them", {U"one <a", U"b> two"}, tags, {U"one  two.   "}},
        {"tags stay without the box", {U"<p>x"}, {}, {U"<p>x.   "}},
        {"change list in order, no placeholder", {U"teh øøø"}, rules, {U"the ooo.   "}},
        {"the text's own øøø is no placeholder", {U"teh øøø"}, onlyTeh, {U"the øøø.   "}},
        {"a first word longer than the width has a line of its own", {longWord + U" next"}, {},
         {longWord + U" ", U"next.   "}},
        {"nothing left is one empty line", {U"\tonly tabbed"}, {}, {Line()}},
        {"no lines", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format(c.in, c.params), c.out);
    }
}

TEST(ReadMe, WrapsAt55Or54Columns)
{
    // Words of four letters: the blank nearest to column 55 decides.
    Lines in;
    for (int i = 0; i < 30; ++i)
        in.push_back(U"abcd efgh ijkl mnop qrst uvwx yzab cdef ghij klmn opq.");
    const Lines out = format(in);
    ASSERT_GT(out.size(), 2u);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_EQ(out[i].back(), U' ');
        EXPECT_LE(out[i].size(), 57u);
    }
    // The first line's 55th character is a blank: the width is 54, so a blank at 54 or 56 decides.
    const Line first = Line(54, U'a') + U" b";
    EXPECT_EQ(format({first}), (Lines{Line(54, U'a') + U" ", U"b.   "}));
    const Line other = Line(53, U'a') + U" bc";
    EXPECT_EQ(format({other}), (Lines{Line(53, U'a') + U" ", U"bc.   "}));
}

TEST(ReadMe, SentenceEndsAreTheSameWrittenOrMarked)
{
    // Without tags to delete, the ".  " of a sentence is joined in rather than written into its
    // line; both ways give the same text, also where it decides the width of 54 or 55.
    const std::vector<Lines> texts = {
        {Line(53, U'a'), U"next"},  // the first line's 55th character is the second blank
        {Line(52, U'a'), U"next"},  // ... the first blank
        {Line(54, U'a'), U"next"},  // ... the full stop
        {Line(51, U'a'), U"next"},  // ... the blank that joins
        {U"   ", U"\t\t", U"", U"x!", U"y", U"   z  "},
        {U"word " + Line(60, U'b') + U" c", U"d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h"},
    };
    ReadMeParams marked;
    marked.deleteTabbedLines = false;
    ReadMeParams written = marked;
    written.deleteHtmlTags = true;
    for (const Lines& text : texts) {
        SCOPED_TRACE(toUtf8(text[0]));
        EXPECT_EQ(format(text, marked), format(text, written));
    }
    EXPECT_EQ(format({Line(53, U'a'), U"b"}), (Lines{Line(53, U'a') + U". ", U"  b.   "}));
}

TEST(ReadMe, RunCopiesTheResultAndHoldsTheLatch)
{
    SessionFixture f({U"Hello world", U"Bye!"});
    int latchDuringRun = -1;
    f.session.editor().onChanged = [&] { latchDuringRun = f.session.autoStartLatch; };
    EXPECT_EQ(runReadMe(f.session, {}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), Lines{U"Hello world.   Bye! "});
    EXPECT_EQ(latchDuringRun, 1);
    EXPECT_EQ(f.session.autoStartLatch, 0);
    EXPECT_EQ(f.host.clipboard, "Hello world.   Bye! \r\n");
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"Hello world", U"Bye!"}));
    EXPECT_EQ(f.session.busyFlag, 0);

    // A stop at any step leaves the text as it was and lowers the latch.
    const Lines text(30, U"some <b>words</b> at www.x.com");
    for (long long stopAt : {0, 35, 70, 95}) {
        SCOPED_TRACE(stopAt);
        SessionFixture g(text);
        g.host.raiseStopAtYield(g.session.stopRequest, stopAt);
        ReadMeParams p;
        p.deleteHtmlTags = true;
        EXPECT_EQ(runReadMe(g.session, p), Outcome::Stopped);
        EXPECT_EQ(g.editor.view(), text);
        EXPECT_EQ(g.session.autoStartLatch, 0);
        EXPECT_EQ(g.session.busyFlag, 0);
        EXPECT_TRUE(g.host.clipboard.empty());
    }
}
