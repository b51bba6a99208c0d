/*
 * Pins the sentences for deleting and folding Project categories, for removing guests and for
 * inviting people to a new Project. The functions take names and counts and return finished text
 * without keeping state, so each expectation stands alone.
 */
#include "KestroveKit/Copy/CopyGuests.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Copy::Categories::deleteMessage;

TEST(CopyCategories, DeleteDetailNamesAtMostTwoProjects)
{
    EXPECT_EQ(deleteMessage({}), "No Project, Task or Evidence is deleted.");
    EXPECT_EQ(deleteMessage({"Atlas"}), "Atlas moves to Uncategorised. No Project, Task or Evidence is deleted.");
    // Two names also turn "moves" into "move". From three on the names give way to a count, which
    // keeps the message short: eleven names read as 11 Projects.
    EXPECT_EQ(deleteMessage({"Atlas", "Beacon"}),
              "Atlas and Beacon move to Uncategorised. No Project, Task or Evidence is deleted.");
    EXPECT_EQ(deleteMessage({"Atlas", "Beacon", "Comet"}),
              "3 Projects move to Uncategorised. No Project, Task or Evidence is deleted.");
    EXPECT_EQ(deleteMessage({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}),
              "11 Projects move to Uncategorised. No Project, Task or Evidence is deleted.");
}

TEST(CopyCategories, FoldedLabelAndQuestion)
{
    EXPECT_EQ(Copy::Categories::foldedLabel("Clients", 1), "Clients, 1 Project, folded");
    // Zero takes the plural.
    EXPECT_EQ(Copy::Categories::foldedLabel("Clients", 0), "Clients, 0 Projects, folded");
    EXPECT_EQ(Copy::Categories::foldedLabel("Clients", 12), "Clients, 12 Projects, folded");
    EXPECT_EQ(Copy::Categories::deleteTitle("Clients"), "Delete \u201CClients\u201D?");
}

TEST(CopyGuests, SentencesInsertNamesUnchanged)
{
    // The spaces around Ada are kept, hence the double spaces in the result; a caller that wants
    // them gone has to trim first.
    EXPECT_EQ(Copy::Guests::removeFrom(" Ada ", "Atlas"), "Remove  Ada  from Atlas?");
    EXPECT_EQ(Copy::Guests::noLongerHasAccess("Ada", "Atlas"), "Ada no longer has access to Atlas.");
    // The first argument is a finished phrase, so several people are joined before the call.
    EXPECT_EQ(Copy::NewProject::canNowSee("Ada and Ben", "Atlas"), "Ada and Ben can now see Atlas.");
    EXPECT_EQ(Copy::NewProject::codeJoinsProject("Tovra", "Atlas"),
              "They join Tovra as a member, and Atlas with it, when they use the code.");
}

} // namespace
} // namespace kestrove::test
