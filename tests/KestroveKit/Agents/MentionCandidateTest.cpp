/*
 * Covers mentions from typing to sending: finding the unfinished "@" at the end of a text,
 * offering and filtering candidates, completing the chosen name, and working out whom the finished
 * text mentions. Candidates are compared by id, which tells a person from an agent and shows order
 * and duplicates at once. The picker's state is tested last, since it decides from the same
 * unfinished "@" whether a list should show.
 */
#include "KestroveKit/Agents/MentionCandidate.h"

#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskQuestion.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

// The initials are a fixed filler, as no test here reads them.
Person human(std::int64_t id, std::string name) { return Person{id, std::move(name), "XX", ActorKind::human}; }

std::vector<std::string> ids(const std::vector<MentionCandidate>& candidates)
{
    std::vector<std::string> out;
    for (const auto& candidate : candidates) out.push_back(candidate.id());
    return out;
}

TEST(MentionQueryTest, FindsTheAtBeingTyped)
{
    struct Case {
        const char* text;
        std::optional<std::string> query;
    };
    // The query runs from the "@" to the end of the text, and that "@" must stand at the start or
    // after white space, which rules out mail addresses. It may hold spaces, but a line break ends
    // it and 30 characters is the limit. An empty query is still a query: it follows a bare "@",
    // whereas no value means nothing is being typed.
    const Case cases[] = {
        {"Ask @", ""},
        {"@Ann", "Ann"},
        {"mail a@b.c", std::nullopt},
        {"@Ann Lee and mail a@b.c", "Ann Lee and mail a@b.c"}, // an inner "@" is passed over
        {"@1234567890123456789012345678901", std::nullopt},     // 31 characters
        {"@123456789012345678901234567890", "123456789012345678901234567890"},
        {"@Ann\nLee", std::nullopt},
        {"line one\n@Ann", "Ann"},
        {"\u00e9t\u00e9 @\u00c9mi", "\u00c9mi"},
        {"no mention", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MentionQuery::query(c.text), c.query);
    }
    // Completion replaces everything from the "@" and adds a space, so the next word is not joined
    // to the name. Text with no open query comes back unchanged.
    EXPECT_EQ(MentionQuery::complete("Hi @jo", "Jo Park"), "Hi @Jo Park ");
    EXPECT_EQ(MentionQuery::complete("Hi jo", "Jo Park"), "Hi jo");
}

TEST(MentionQueryTest, TokensCountOnlyAsWholeWords)
{
    struct Case {
        const char* text;
        bool mentioned;
    };
    // A letter or digit on either side of the token makes it part of a longer word, and an
    // accented letter counts although it takes more than one byte in UTF-8. Punctuation does not.
    // The search goes on after a failed match, so the last row is found at its second occurrence.
    const Case cases[] = {
        {"@everyone look", true}, {"look @everyone", true},  {"look @everyone.", true}, {"@everyone, hi", true},
        {"@everyone2", false},    {"x@everyone", false},     {"@everyoneé", false},     {"@Everyone", false},
        {"x@everyone @everyone", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MentionCandidates::mentionsEveryone(c.text), c.mentioned);
    }
}

TEST(MentionCandidatesTest, BuildOffersEachPersonOnceInTheirFirstPlace)
{
    TaskDetail task;
    task.stage.category = StageCategory::inProgress;
    task.primaryOwner = human(2, "Bea");
    task.coOwners = {human(2, "Bea"), human(3, "Cal"), human(1, "Me")};
    task.executionOwner = human(4, "Dee");
    task.executionAgent = ExecutionAgent{"Scout"};
    // The final argument is the id of the person writing, so person 1 is not offered although
    // listed as a co-owner. Person 2 is both primary owner and co-owner, and person 3 is both
    // co-owner and member; each appears once, at the earliest place.
    auto lists = MentionCandidates::build(task, {human(6, "zed"), human(5, "Ann"), human(3, "Cal"), human(7, "ann")},
                                          {human(8, "Bo")}, 1);
    EXPECT_EQ(ids(lists.lead),
              (std::vector<std::string>{"everyone", "agent-4-Scout", "person-2", "person-3", "person-4"}));
    // The first place also settles the role: person 2 keeps the owner's role, not the co-owner's.
    EXPECT_EQ(lists.lead[2].role, "Primary Owner");
    // Members and guests are merged and sorted by name without regard to case, which puts the
    // guest, person 8, ahead of person 6.
    EXPECT_EQ(ids(lists.other), (std::vector<std::string>{"person-5", "person-7", "person-8", "person-6"}));
    EXPECT_EQ(lists.other[2].role, "Guest");

    task.stage.category = StageCategory::review; // no agent once the work is handed on
    // Four remain: everyone and persons 2, 3 and 4.
    EXPECT_EQ(MentionCandidates::build(task, {}, {}, 1).lead.size(), 4u);
}

TEST(MentionCandidatesTest, FilterFoldsCaseAndDiacriticsAndMatchesWordStarts)
{
    std::vector<MentionCandidate> candidates{MentionCandidate::everyone(),
                                             {1, "\u00c9mile Zola", std::nullopt, "EZ", std::nullopt, false},
                                             {2, "Ann Lee", std::nullopt, "AL", "Scout", false}};
    EXPECT_EQ(MentionCandidates::filter(candidates, "").size(), 3u);
    // The accent and the capital are both folded, so "emi" matches the start of the first word;
    // "ZO" below matches the start of the second.
    EXPECT_EQ(ids(MentionCandidates::filter(candidates, "emi")), (std::vector<std::string>{"person-1"}));
    EXPECT_EQ(ids(MentionCandidates::filter(candidates, "ZO")), (std::vector<std::string>{"person-1"}));
    // An agent is found by its agent name, not its person's.
    EXPECT_EQ(ids(MentionCandidates::filter(candidates, "sc")), (std::vector<std::string>{"agent-2-Scout"}));
    EXPECT_TRUE(MentionCandidates::filter(candidates, "lee").empty());
}

TEST(MentionCandidatesTest, WhatATextMentions)
{
    std::vector<MentionCandidate> candidates{MentionCandidate::everyone(),
                                             {4, "Dee", std::nullopt, "D", "Scout", false},
                                             {4, "Dee", std::nullopt, "D", std::nullopt, false},
                                             {5, "Ann Lee", std::nullopt, "AL", std::nullopt, false},
                                             {5, "Ann Lee", "Guest", "AL", std::nullopt, false},
                                             {6, "Bo", std::nullopt, "B", std::nullopt, false}};
    // The result follows the order of the candidates, not of the text, so 4 comes before 5. Person
    // 5 is listed twice but returned once, and a name without its "@" does not count.
    EXPECT_EQ(MentionCandidates::mentionedPeople("@Ann Lee and @Dee, not Bo", candidates),
              (std::vector<std::int64_t>{4, 5}));
    // The person's name does not reach the agent: the agent's own name has to be written.
    EXPECT_FALSE(MentionCandidates::mentionsAgent("@Dee", candidates));
    EXPECT_TRUE(MentionCandidates::mentionsAgent("ping @Scout", candidates));

    TaskQuestion question;
    question.everyone = true;
    question.mentions = {{human(5, "Ann"), std::nullopt}, {human(5, "Ann"), std::nullopt},
                         {human(4, "Dee"), "Scout"}, {std::nullopt, "Bot"}};
    // Repeated people are merged, and an entry with an agent name is left out whether or not it
    // also has a person.
    EXPECT_EQ(ids(MentionCandidates::forQuestion(question)), (std::vector<std::string>{"everyone", "person-5"}));
}

TEST(MentionPickerStateTest, ClosingHidesThePickerForThisAtOnly)
{
    MentionPickerState picker;
    EXPECT_TRUE(picker.isOpen("Hi @a"));
    // The selection is clamped to the list and does not wrap: from 0, -1 stays at 0, and +5 in a
    // list of three stops at 2. An empty list gives 0.
    EXPECT_EQ(picker.move(-1, 3), 0);
    EXPECT_EQ(picker.move(5, 3), 2);
    EXPECT_EQ(picker.move(1, 0), 0);

    picker.close("Hi @a");
    picker.textChanged("Hi @ab");
    EXPECT_FALSE(picker.isOpen("Hi @ab")); // typing on in the query keeps it closed
    picker.textChanged("Hey @ab");
    EXPECT_TRUE(picker.isOpen("Hey @ab")); // the text before the "@" changed
    picker.close("Hey @ab");
    picker.textChanged("Hey @ab @c");
    EXPECT_TRUE(picker.isOpen("Hey @ab @c")); // a new "@"
    // With no "@" being typed there is nothing to pick, whatever was closed before.
    EXPECT_FALSE(picker.isOpen("Hey"));
}

} // namespace
} // namespace kestrove
