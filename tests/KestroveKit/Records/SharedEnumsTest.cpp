#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
namespace {

struct Holder {
    StageCategory category = StageCategory::backlog;
};
KESTROVE_RECORD(Holder, (category));

template <class E>
std::vector<std::string_view> texts()
{
    std::vector<std::string_view> all;
    for (E value : allCases<E>())
        all.push_back(rawValue(value));
    return all;
}

template <class E>
E decodedCase(std::string_view text)
{
    return decodeJSON<E>("\"" + std::string(text) + "\"");
}

TEST(SharedEnums, CasesAndTextsInDeclarationOrderWithUnknownLast)
{
    using V = std::vector<std::string_view>;
    EXPECT_EQ(texts<StageCategory>(), (V{"backlog", "ready", "in_progress", "review", "complete", "unknown"}));
    EXPECT_EQ(texts<ReadinessStatus>(), (V{"not_approved", "approved", "reassessment_needed", "unknown"}));
    EXPECT_EQ(texts<ConfidenceLevel>(), (V{"confirmed", "human_reported", "unconfirmed", "unknown"}));
    EXPECT_EQ(texts<Attribution>(), (V{"observed", "human_reported", "agent_reported", "unconfirmed", "unknown"}));
    EXPECT_EQ(texts<InboxKind>(),
              (V{"decision_request", "proposal", "open_question", "question", "review", "readiness_reassessment",
                 "past_due", "confirmation", "assign_execution_owner", "execution_handover", "client_request",
                 "unknown"}));
    EXPECT_EQ(texts<QuestionStatus>(), (V{"open", "answered", "withdrawn", "unknown"}));
    EXPECT_EQ(texts<NextActionCode>(), (V{"review", "reassess_readiness", "resolve_blockers", "confirm_status",
                                          "approve_readiness", "none", "unknown"}));
    EXPECT_EQ(texts<RouteColour>(), (V{"red", "orange", "yellow", "lime", "green", "blue", "purple", "brown", "grey",
                                       "shuttle", "unknown"}));
    EXPECT_EQ(texts<ActorKind>(), (V{"human", "agent", "system", "unknown"}));
    EXPECT_EQ(texts<TaskOrigin>(), (V{"planned", "discovered", "unknown"}));
    EXPECT_EQ(texts<NewTaskPlacement>(), (V{"top", "bottom", "unknown"}));
    EXPECT_EQ(texts<PeopleAddedBy>(), (V{"members", "leads", "unknown"}));
    EXPECT_EQ(texts<ProjectTab>(), (V{"overview", "timeline", "board", "list", "knowledge", "unknown"}));
    EXPECT_EQ(texts<ProjectRole>(), (V{"member", "lead", "admin", "guest", "unknown"}));
    EXPECT_EQ(texts<HumanUpdateKind>(), (V{"progress", "completion", "blocker", "unknown"}));
    EXPECT_EQ(texts<DecisionRequestStatus>(), (V{"open", "answered", "withdrawn", "unknown"}));
    EXPECT_EQ(texts<SubjectType>(), (V{"task", "deliverable", "project", "unknown"}));
}

TEST(SharedEnums, TextsReadExactlyAndEverythingElseReadsAsUnknown)
{
    EXPECT_EQ(decodedCase<StageCategory>("in_progress"), StageCategory::inProgress);
    for (std::string_view text : {"In_progress", "inProgress", " in_progress", "", "unknown", "archived"})
        EXPECT_EQ(decodedCase<StageCategory>(text), StageCategory::unknown) << '"' << text << '"';
    EXPECT_EQ(decodedCase<NextActionCode>("none"), NextActionCode::none) << "a value of its own";
    EXPECT_EQ(decodedCase<RouteColour>("gray"), RouteColour::unknown);
    EXPECT_EQ(encodeJSON(StageCategory::unknown), "\"unknown\"");
    EXPECT_EQ(fromRawValue<StageCategory>("archived"), std::nullopt) << "lookup by text names no case";
}

TEST(SharedEnums, ValuesThatAreNoTextFailTheRecord)
{
    for (const char* value : {"3", "true", "null", "[]", "{}"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(decodeJSON<Holder>(std::string(R"({"category": )") + value + "}"), JSONDecodingError);
    }
}

TEST(SharedEnums, BoardOrderRanksUnknownFirst)
{
    EXPECT_EQ(boardRank(StageCategory::backlog), 0);
    EXPECT_EQ(boardRank(StageCategory::complete), 4);
    EXPECT_EQ(boardRank(StageCategory::unknown), -1);
    EXPECT_EQ(indexIn(StageCategory::review, stageCategoryBoardOrder), 3u);
    EXPECT_EQ(indexIn(StageCategory::review, {}), std::nullopt);
}

TEST(Person, EveryFieldIsRequiredAndAnUnknownKindStillReads)
{
    test::checkPresenceRules<Person>(test::personJSON(7, "Ada Lovelace", "AL"),
                                     {{"/id", test::Presence::required},
                                      {"/name", test::Presence::required},
                                      {"/initials", test::Presence::required},
                                      {"/kind", test::Presence::required}});
    const auto person = decodeJSON<Person>(test::personJSON(7, "Ada Lovelace", "AL", "robot").dump());
    EXPECT_EQ(person, (Person{7, "Ada Lovelace", "AL", ActorKind::unknown}));
    EXPECT_NE(person, (Person{7, "Ada King", "AL", ActorKind::unknown})) << "all four fields count";
}

} // namespace
} // namespace kestrove
