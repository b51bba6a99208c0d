/*
 * Checks the fixed wording and small text builders for the setup pages. Expected strings are
 * written out in full, so a change of wording, punctuation or curly quote in the copy must be
 * matched here. Counts come in two styles: countWord and the membership line spell small numbers
 * as words, while the invitation, Task and Project counts keep digits. The cases lean on the edges
 * where wording switches: no role, empty names, zero, one, ten and negative counts.
 */
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace Copy::Setup;

TEST(CopySetup, StopDefaultsFollowTheRoleOnlyForTheAgentStops)
{
    // A role not yet chosen is grouped with software, so nullopt must give the same agent-centred
    // defaults.
    const std::optional<SetupRole> coders[] = {std::nullopt, SetupRole::software};
    const std::optional<SetupRole> others[] = {SetupRole::design, SetupRole::operations, SetupRole::support};
    for (const auto& role : coders) {
        EXPECT_EQ(stopDefault(SetupStop::connectAI, role), "Claude Code, Codex or OpenCode");
        EXPECT_EQ(stopDefault(SetupStop::firstTask, role), "Start one with your agent");
        EXPECT_EQ(stopDefault(SetupStop::invite, role), "By email or with a code");
    }
    for (const auto& role : others) {
        EXPECT_EQ(stopDefault(SetupStop::connectAI, role), "Agents on the server");
        EXPECT_EQ(stopDefault(SetupStop::firstTask, role), "Put one on the board");
        EXPECT_EQ(stopDefault(SetupStop::howItWorks, role), "Three things to know");
    }
}

TEST(CopySetup, RailAndPageTitlesDifferWhereTheyShould)
{
    EXPECT_EQ(railLabel(SetupStop::aboutYou), "About you");
    EXPECT_EQ(pageTitle(SetupStop::aboutYou, "Example Co"), "Welcome to Kestrove");
    EXPECT_EQ(railLabel(SetupStop::yourProjects), "Your Projects");
    EXPECT_EQ(pageTitle(SetupStop::yourProjects, "Example Co"), "Welcome to Example Co");
    // An empty name is inserted as it stands, which leaves the trailing space in the expected
    // text.
    EXPECT_EQ(pageTitle(SetupStop::yourProjects, ""), "Welcome to ");
    EXPECT_EQ(pageTitle(SetupStop::howItWorks, "Example Co"), "How Kestrove works");
    EXPECT_EQ(railLabel(SetupStop::firstTask), "Your first Task");
    // Only the difference is pinned: either text may be reworded as long as the two do not become
    // equal.
    EXPECT_NE(std::string(howItWorksMenu), railLabel(SetupStop::howItWorks));
}

TEST(CopySetup, CountWordSaysNoForZeroAndDigitsFromTen)
{
    // Zero reads "no" here, whereas Copy::countWord gives "zero", so the two functions are not
    // interchangeable. Nine is the last word and 10 the first number in digits; -1 falls through
    // to digits as well.
    const std::pair<std::int64_t, std::string> cases[] = {{0, "no"}, {1, "one"}, {2, "two"}, {9, "nine"},
                                                          {10, "10"}, {13, "13"}, {21, "21"}, {-1, "-1"}};
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(countWord(count), expected) << count;
}

TEST(CopySetup, ListedJoinsWithOneAndAndNoSerialComma)
{
    // The last gap takes "and", earlier gaps take a comma: four names give "A, B, C and D". An
    // empty list gives an empty string instead of failing.
    EXPECT_EQ(listed({}), "");
    EXPECT_EQ(listed({"Codex"}), "Codex");
    EXPECT_EQ(listed({"Claude Code", "Codex"}), "Claude Code and Codex");
    EXPECT_EQ(listed({"Claude Code", "Codex", "OpenCode"}), "Claude Code, Codex and OpenCode");
    EXPECT_EQ(listed({"A", "B", "C", "D"}), "A, B, C and D");
}

TEST(CopySetup, InviteCountsTakeTheSingularOnlyForOne)
{
    // At zero the button leaves the number out, "Send invitations", while the invited line still
    // writes it, "0 people invited".
    const struct {
        std::int64_t count;
        const char* send;
        const char* invited;
    } cases[] = {
        {0, "Send invitations", "0 people invited"},
        {1, "Send 1 invitation", "1 person invited"},
        {2, "Send 2 invitations", "2 people invited"},
        {4, "Send 4 invitations", "4 people invited"},
        {13, "Send 13 invitations", "13 people invited"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Invite::sendButton(c.count), c.send);
        EXPECT_EQ(Invite::invitedCount(c.count), c.invited);
    }
}

TEST(CopySetupFirstProject, KeyHintAndFileContentFollowTheKey)
{
    // With no key typed the hint explains what a key may be; once there is one it shows sample
    // Task numbers built from it.
    EXPECT_EQ(FirstProject::keyHint(""), "Two to six letters or digits. Tasks are numbered with it.");
    EXPECT_EQ(FirstProject::keyHint("KV"), "Tasks are numbered KV-1, KV-2 and on.");
    // The comparison is on exact text, so the spaces inside the braces count too. An empty key
    // still yields a well-formed JSON object.
    EXPECT_EQ(FirstProject::projectFileContent("KV"), "{ \"project\": \"KV\" }");
    EXPECT_EQ(FirstProject::projectFileContent(""), "{ \"project\": \"\" }");
    EXPECT_EQ(FirstProject::whereDoesCodeLive(""), "Where does this Project\u2019s code live on this computer?");
    EXPECT_EQ(FirstProject::whereDoesCodeLive("Atlas"), "Where does Atlas\u2019s code live on this computer?");
    EXPECT_EQ(FirstProject::folderLabel(""), "This folder");
    EXPECT_EQ(FirstProject::folderLabel("site"), "site");
    // The first argument is the key already named in the file, the second the one to replace it.
    EXPECT_EQ(FirstProject::replaceProjectDetail("AB", "KV"), "Its .kestrove.json names AB. Replace it with KV?");
}

TEST(CopySetupYourProjects, MembershipLineNamesTheInviterAndWordsTheCount)
{
    // The two parts vary independently: without an inviter the first sentence is dropped, and a
    // count of zero or below swaps the second for "Nobody has added you". Nine is still a word, 12
    // is in digits.
    const struct {
        std::optional<std::string> inviter;
        std::int64_t projects;
        const char* expected;
    } cases[] = {
        {"Sam", 2, "Sam invited you. You are on two Projects."},
        {std::nullopt, 1, "You are on one Project."},
        {std::nullopt, 9, "You are on nine Projects."},
        {std::nullopt, 12, "You are on 12 Projects."},
        {"Sam", 0, "Sam invited you. Nobody has added you to a Project yet."},
        {std::nullopt, -1, "Nobody has added you to a Project yet."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YourProjects::membershipLine(c.inviter, c.projects), c.expected) << c.projects;
}

TEST(CopySetupYourProjects, CountsUseDigitsWithTheSingularForOne)
{
    // Noun and verb change together, "1 Task is yours" against "0 Tasks are yours". 21 stays
    // plural although it ends in a one.
    EXPECT_EQ(YourProjects::tasksAreYours(0), "0 Tasks are yours");
    EXPECT_EQ(YourProjects::tasksAreYours(1), "1 Task is yours");
    EXPECT_EQ(YourProjects::tasksAreYours(21), "21 Tasks are yours");
    EXPECT_EQ(YourProjects::projectCount(1), "1 Project");
    EXPECT_EQ(YourProjects::projectCount(0), "0 Projects");
    EXPECT_EQ(YourProjects::projectCount(10), "10 Projects");
}

} // namespace
} // namespace kestrove
