/*
 * Checks the short texts for settling proposals, and the lines that name other people waiting on
 * the same item. Titles, names and counts go into fixed sentences, and an empty list of people
 * gives no line.
 */
#include "KestroveKit/Copy/CopySettle.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopySettle, TitlesAndCountsAreInsertedAsGiven)
{
    EXPECT_EQ(Copy::Settle::accepted("Use Postgres"), "Use Postgres accepted.");
    EXPECT_EQ(Copy::Settle::settledElsewhere("Use Postgres"), "Use Postgres was settled by someone else.");
    EXPECT_EQ(Copy::Settle::proposedBy("Lee"), "Proposed by Lee");
    EXPECT_EQ(Copy::Settle::acceptCountQuestion(12), "Accept 12 proposals?");
    EXPECT_EQ(Copy::Settle::proposalsAccepted(1), "1 proposals accepted.");
    EXPECT_EQ(Copy::Settle::proposalsWaitAgain(2), "2 proposals wait on you again.");
}

TEST(CopySettle, OthersWaitingOnTheSameItem)
{
    EXPECT_EQ(Copy::Settle::alsoWaitingOn({}), std::nullopt);
    EXPECT_EQ(Copy::Settle::alsoWaitingOn({"Lee"}), "Also waiting on Lee");
    EXPECT_EQ(Copy::Settle::alsoWaitingOn({"Lee", "Kim"}), "Also waiting on Lee and Kim");
    // Up to two names are written out. With more, the first stays and the rest are counted, so
    // five people give "4 others".
    EXPECT_EQ(Copy::Settle::alsoWaitingOn({"Lee", "Kim", "Jo", "Al", "Bo"}), "Also waiting on Lee and 4 others");
    EXPECT_EQ(Copy::Settle::whoeverDecides({}), std::nullopt);
    EXPECT_EQ(Copy::Settle::whoeverDecides({"Lee"}),
              "Also waiting on Lee. Whoever decides first clears it for both of you.");
    // The reader is counted along with the names: one other person makes "both of you", and two
    // make "all of you".
    EXPECT_EQ(Copy::Settle::whoeverDecides({"Lee", "Kim"}),
              "Also waiting on Lee and Kim. Whoever decides first clears it for all of you.");
}

} // namespace
} // namespace kestrove
