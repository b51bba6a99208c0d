#include "Kestrove/Requests/RequestDecisionModel.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Requests/RequestSheetsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::RequestDecision;
using app::RequestFailureWay;
using Field = ConcourseRefusal::Field;

std::vector<std::string> decisionModelIdentifiers(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::string> identifiers;
    for (const auto& task : tasks) identifiers.push_back(task.identifier);
    return identifiers;
}

TEST(RequestDecisionModel, DecisionsComeOnlyFromTheirExactRawValues)
{
    for (auto decision : {RequestDecision::join, RequestDecision::ask, RequestDecision::decline})
        EXPECT_EQ(app::requestDecisionOf(app::rawValue(decision)), decision);
    for (const char* raw : {"Join", "accept", "", " ask"}) EXPECT_FALSE(app::requestDecisionOf(raw)) << raw;
}

TEST(RequestDecisionModel, TheFirstNameIsTheFirstWordOrTheWholeName)
{
    const struct {
        const char* name;
        const char* first;
    } cases[] = {
        {"Elena Ruth Marsh", "Elena"}, {"Elena  Marsh", "Elena"}, {" Elena", "Elena"},
        {"Cher", "Cher"},              {"   ", "   "},            {"", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(app::requesterFirstName(requestSheetRequest(item.name)), item.first) << item.name;
}

TEST(RequestDecisionModel, MessageTextsFollowTheKindTheRequesterAndTheClient)
{
    EXPECT_EQ(app::requestMessageTexts(app::RequestMessageKind::ask, "Elena", "Harbour Hotels"),
              (app::RequestMessageTexts{"Ask Elena a question", "Ask", "Your question",
                                        "Elena gets an email and sees it in Concourse. Anyone from Harbour Hotels can "
                                        "answer.",
                                        "Asked Elena."}));
    EXPECT_EQ(app::requestMessageTexts(app::RequestMessageKind::decline, "Elena", ""),
              (app::RequestMessageTexts{"Decline with a reason", "Decline", "Why it isn't going ahead",
                                        "Elena reads this reason and can reply.", "Declined. Elena can see why."}));
    EXPECT_EQ(app::requestMessageTexts(app::RequestMessageKind::ask, "Elena", "").hint,
              "Elena gets an email and sees it in Concourse. Anyone from  can answer.");
    EXPECT_EQ(app::requestClientCompany(requestSheetProject(std::nullopt)), "");
}

TEST(RequestDecisionModel, MessagesSendOnlyWithTextAndNotWhileSending)
{
    EXPECT_FALSE(app::requestMessageCanSend(" \n\t\n", false));
    EXPECT_FALSE(app::requestMessageCanSend("Which gate?", true));
    EXPECT_TRUE(app::requestMessageCanSend("\nWhich gate?\n", false));
}

TEST(RequestDecisionModel, EachSheetKeepsItsOwnRefusalAndClosesForAMovedRequest)
{
    const auto refused = [](Field field) { return std::optional(ConcourseRefusal::of(field, "No.")); };
    const struct {
        RequestDecision decision;
        std::optional<ConcourseRefusal> refusal;
        RequestFailureWay way;
    } cases[] = {
        {RequestDecision::join, refused(Field::clientTitle), RequestFailureWay::inPlace},
        {RequestDecision::join, refused(Field::question), RequestFailureWay::report},
        {RequestDecision::ask, refused(Field::question), RequestFailureWay::inPlace},
        {RequestDecision::ask, refused(Field::reason), RequestFailureWay::report},
        {RequestDecision::decline, refused(Field::reason), RequestFailureWay::inPlace},
        {RequestDecision::decline, refused(Field::clientTitle), RequestFailureWay::report},
        {RequestDecision::join, refused(Field::requestMoved), RequestFailureWay::dismissThenReport},
        {RequestDecision::ask, refused(Field::requestMoved), RequestFailureWay::dismissThenReport},
        {RequestDecision::decline, refused(Field::requestMoved), RequestFailureWay::dismissThenReport},
        {RequestDecision::decline, std::nullopt, RequestFailureWay::report},
    };
    for (const auto& item : cases)
        EXPECT_EQ(app::requestFailureWay(item.decision, item.refusal), item.way)
            << app::rawValue(item.decision) << " " << (item.refusal ? static_cast<int>(item.refusal->field) : -1);
}

TEST(RequestDecisionModel, CandidatesAreOpenTasksWithTheSimilarOneFirst)
{
    const std::vector<TaskSummary> tasks = {
        requestSheetTask(1, "KV-1", "Gate board layout"),
        requestSheetTask(2, "KV-2", "Done already", StageCategory::complete),
        requestSheetTask(3, "KV-3", "Small fix", StageCategory::ready, true),
        requestSheetTask(4, "KV-4", "Odd stage", StageCategory::unknown),
        requestSheetTask(5, "KV-5", "Gate change timing", StageCategory::backlog),
    };
    auto request = requestSheetRequest();
    EXPECT_EQ(decisionModelIdentifiers(app::joinCandidates(tasks, request)),
              (std::vector<std::string>{"KV-1", "KV-4", "KV-5"}));
    request.similarTask = ConcourseRequestTaskLink{5, "KV-5", "Gate change timing", std::nullopt};
    EXPECT_EQ(decisionModelIdentifiers(app::joinCandidates(tasks, request)),
              (std::vector<std::string>{"KV-5", "KV-1", "KV-4"}));
    request.similarTask = ConcourseRequestTaskLink{2, "KV-2", "Done already", std::nullopt};
    EXPECT_EQ(decisionModelIdentifiers(app::joinCandidates(tasks, request)),
              (std::vector<std::string>{"KV-1", "KV-4", "KV-5"}));
}

TEST(RequestDecisionModel, TheSearchIgnoresCaseAccentsAndBlanks)
{
    const std::vector<TaskSummary> candidates = {
        requestSheetTask(1, "KV-1", "Café menu board"),
        requestSheetTask(2, "KV-22", "Gate timing"),
        requestSheetTask(3, "KV-3", "Departures"),
    };
    const struct {
        const char* query;
        std::vector<std::string> shown;
    } cases[] = {
        {"", {"KV-1", "KV-22", "KV-3"}},
        {"   ", {"KV-1", "KV-22", "KV-3"}},
        {"cafe", {"KV-1"}},
        {"GATE", {"KV-22"}},
        {" kv-2 ", {"KV-22"}},
        {"boards", {}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(decisionModelIdentifiers(app::shownJoinCandidates(candidates, item.query)), item.shown)
            << item.query;
}

TEST(RequestDecisionModel, JoinNeedsAChosenCandidateAndATitle)
{
    const std::vector<TaskSummary> candidates = {requestSheetTask(1, "KV-1", "Gate board")};
    const struct {
        std::optional<std::int64_t> chosen;
        const char* title;
        bool sending;
        bool can;
    } cases[] = {
        {1, "Faster gates", false, true}, {std::nullopt, "Faster gates", false, false},
        {9, "Faster gates", false, false}, {1, " \n ", false, false},
        {1, "Faster gates", true, false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(app::joinCanConfirm(candidates, item.chosen, item.title, item.sending), item.can)
            << item.chosen.value_or(0) << " '" << item.title << "' " << item.sending;
}

TEST(RequestDecisionModel, TheProposedTitleGivesWayToTheUsersEdit)
{
    const auto request = requestSheetRequest();
    TaskDetail detail;
    EXPECT_EQ(app::proposedJoinTitle(request, nullptr), "Show gate changes sooner");
    EXPECT_EQ(app::proposedJoinTitle(request, &detail), "Show gate changes sooner");
    detail.client = TaskClient{};
    EXPECT_EQ(app::proposedJoinTitle(request, &detail), "Show gate changes sooner");
    detail.client->title = "Faster gate changes";
    EXPECT_EQ(app::proposedJoinTitle(request, &detail), "Faster gate changes");

    EXPECT_EQ(app::refilledJoinTitle("", std::nullopt, "A"), std::optional<std::string>("A"));
    EXPECT_EQ(app::refilledJoinTitle("A", std::string("A"), "B"), std::optional<std::string>("B"));
    EXPECT_FALSE(app::refilledJoinTitle("Typed", std::string("A"), "B"));
}

} // namespace
} // namespace kestrove::test
