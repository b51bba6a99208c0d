/*
 * Checks generated UUIDs as a batch and the text check on hand-written samples; the first test
 * also calls isUuid, so a change there can fail both.
 */
#include "Platform/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kestrove::platform;

TEST(Uuid, MadeUuidsAreUpperCaseVersion4AndDistinct)
{
    std::vector<std::string> made;
    for (int i = 0; i < 500; ++i)
        made.push_back(makeUuid());

    // One set per position of the 36-character text, collecting the characters seen there across
    // the batch. Indexing by position stays in range because isUuid is asserted for the text
    // first.
    std::vector<std::set<char>> seen(36);
    for (const auto& uuid : made) {
        ASSERT_TRUE(isUuid(uuid)) << uuid;
        EXPECT_EQ(uuid.find_first_of("abcdef"), std::string::npos) << uuid;
        EXPECT_EQ(uuid[14], '4') << uuid;
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos) << uuid;
        for (std::size_t i = 0; i < uuid.size(); ++i)
            seen[i].insert(uuid[i]);
    }
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
    // Every digit that is not fixed varies; the variant digit takes all four of its values.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (i == 8 || i == 13 || i == 14 || i == 18 || i == 23)
            continue;
        // With 500 samples, a given digit stays unseen at one position with a chance of
        // (15/16)^500, about 1e-14, so full coverage can be demanded without random failures.
        EXPECT_EQ(seen[i].size(), i == 19 ? 4u : 16u) << "position " << i;
    }
}

TEST(Uuid, RecognisesTheTextForm)
{
    const std::pair<const char*, bool> cases[] = {
        {"123E4567-E89B-12D3-A456-426614174000", true},
        {"123e4567-e89b-12d3-a456-426614174000", true},
        {"123e4567e89b12d3a456426614174000", false},
        {"{123e4567-e89b-12d3-a456-426614174000}", false},
        {"123e4567-e89b-12d3-a456-42661417400", false},
        {"123e4567-e89b-12d3-a456-4266141740000", false},
        {"123e4567-e89b-12d3-a4564-26614174000", false},
        {"123g4567-e89b-12d3-a456-426614174000", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isUuid(text), valid) << text;
}
