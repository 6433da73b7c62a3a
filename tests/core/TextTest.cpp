#include <gtest/gtest.h>
#include "core/Text.h"
TEST(Smoke, Decode){ auto d = tabulex::decodeText("a\nb"); EXPECT_EQ(d.lines.size(), 2u); }
