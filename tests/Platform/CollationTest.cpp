#include "Platform/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrove::platform;

TEST(Collation, NamesSortAsAFileBrowserSortsThem)
{
    struct Case {
        std::string a, b;
        int order;
    };
    const Case cases[] = {
        {"project 9", "Project 10", -1},  // digits by their value, not by their first digit
        {"Alpha", "project 9", -1},
        {"alpha", "ALPHA", 0},           // case alone makes no difference
        {"Émile", "Emile", 1},           // an accent still does
        {"Zebra", "Émile", 1},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(localizedStandardCompare(c.a, c.b, "en_US"), c.order);
        EXPECT_EQ(localizedStandardCompare(c.b, c.a, "en_US"), -c.order);
    }
}

TEST(Collation, TheLocaleDecidesTheOrderOfItsLetters)
{
    // Swedish sorts "ä" after "z"; English beside "a".
    EXPECT_LT(localizedStandardCompare("äpple", "zebra", "en_US"), 0);
    EXPECT_GT(localizedStandardCompare("äpple", "zebra", "sv_SE"), 0);
    // An identifier ICU does not know falls back to the root order rather than failing.
    EXPECT_LT(localizedStandardCompare("Project 9", "Project 10", "xx_YY"), 0);
}
