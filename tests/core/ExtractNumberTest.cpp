#include <gtest/gtest.h>

#include "core/ExtractNumber.h"
#include "core/Text.h"

using namespace tabulex;

TEST(ExtractNumber, KeepsTheNumberOfABandOrAName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<123.45>", "-123.45"},
        {"(123.45)", "-123.45"},
        {">5<", "5-"},        // either order: the minus takes the place of the "<"
        {"12>", "12"},        // no '<': the '>' is simply dropped
        {"(1,234)", "-1234"},
        {"1,234.50", "1234.50"},
        {" $ 1,000 ", "1000"},
        {"1.000,50", "1.00050"},
        {"<(7)>", "--7"},     // both pairs turn into a minus sign
        {"(a)(b)3", "-3"},    // only the first '(' changes
        {"+4e3", "43"},
        {"n/a", ""},
        {"", ""},
        {"12-3", "12-3"},     // not checked here
        {"1.2.3", "1.2.3"},
        {"-", "-"},
        {"PieComboBox5", "5"},
        {"PieComboBox14", "14"},
        {"\t9\xC3\xA9", "9"}, // TAB and non-ASCII dropped
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(extractNumber(std::string_view(in)), out);
        EXPECT_EQ(extractNumber(fromUtf8(in)), out);
    }
}
