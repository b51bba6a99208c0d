/*
 * Checks how the counts on a Project's overview are gathered and then put into words.
 * Content::forProject joins the Project, its hub, its Tasks and the inbox into one content value,
 * and numberCells turns that value into the cells shown, given the current time and a calendar.
 * Most of the cases settle which source wins when the hub and the Project's own data differ, or
 * when one of them is absent.
 */
#include "Kestrove/Dashboard/OverviewNumbersModel.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Content = app::OverviewNumbersContent;

const platform::Instant numbersNow = at("2026-03-05T10:00:00Z");

// Both instants are the same and there are no lines, as only the blocked and client parts matter
// to these counts.
ProjectHub hubWith(HubBlocked blocked, std::optional<HubClient> client = std::nullopt)
{
    return ProjectHub(numbersNow, numbersNow, 0, false, {}, blocked, std::nullopt, std::move(client));
}

std::vector<std::string> keys(const std::vector<InboxItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.key);
    return out;
}

TEST(OverviewNumbersModel, WaitingItemsAreThisProjectsOldestFirst)
{
    // Two items are left out: the one of Project 8, and the client request, which is not counted
    // among the waiting items although it is this Project's oldest. The two items of 2 March keep
    // their inbox order, so tie-a stays before tie-b.
    const std::vector<InboxItem> inbox{
        inboxItem("late", InboxKind::review, "2026-03-04T12:00:00Z"),
        inboxItem("other-project", InboxKind::review, "2026-03-01T12:00:00Z", 8),
        inboxItem("request", InboxKind::clientRequest, "2026-03-01T12:00:00Z"),
        inboxItem("tie-a", InboxKind::question, "2026-03-02T12:00:00Z"),
        inboxItem("tie-b", InboxKind::pastDue, "2026-03-02T12:00:00Z"),
    };
    const auto content = Content::forProject(overviewProject(), std::nullopt, {}, inbox);
    EXPECT_EQ(keys(content.waitingItems), (std::vector<std::string>{"tie-a", "tie-b", "late"}));
}

TEST(OverviewNumbersModel, BlockedFromTheHubElseFromTheTasks)
{
    // The open blocker is what makes a Task count as blocked; its stage plays no part, so Tasks in
    // review, in progress and in the backlog all count.
    auto blockedTask = [](std::int64_t id, StageCategory category, const char* updatedAt) {
        TaskSummary task = overviewTask(id, category, updatedAt);
        task.openBlockerCount = 1;
        return task;
    };
    // Task 1 has the earliest update but no blocker, so it is passed over. Tasks 3 and 4 share
    // 09:00, the earliest among the blocked ones, and Task 3 is listed first, which makes in
    // progress the focus.
    const std::vector<TaskSummary> tasks{
        overviewTask(1, StageCategory::ready, "2026-03-01T08:00:00Z"),
        blockedTask(2, StageCategory::review, "2026-03-01T10:00:00Z"),
        blockedTask(3, StageCategory::inProgress, "2026-03-01T09:00:00Z"),
        blockedTask(4, StageCategory::backlog, "2026-03-01T09:00:00Z"),
    };
    const ProjectDetail project = overviewProject();

    // The Tasks give a count and a stage but no date of blocking: an update time says nothing of
    // when a Task was blocked, so the oldest date stays empty.
    const auto withoutHub = Content::forProject(project, std::nullopt, tasks, {});
    EXPECT_EQ(withoutHub.blocked, 3);
    EXPECT_EQ(withoutHub.oldestBlockedAt, std::nullopt);
    // The earliest update, the first listed among equals.
    EXPECT_EQ(withoutHub.blockedFocus, StageCategory::inProgress);

    // The hub's 5 replaces the 3 counted from the Tasks, while the stage it lacks is still filled
    // in from them. The parts fall back one by one, not as a whole.
    const auto hubWithoutStage =
        Content::forProject(project, hubWith({5, at("2026-02-20T10:00:00Z"), std::nullopt}), tasks, {});
    EXPECT_EQ(hubWithoutStage.blocked, 5);
    EXPECT_EQ(hubWithoutStage.oldestBlockedAt, at("2026-02-20T10:00:00Z"));
    EXPECT_EQ(hubWithoutStage.blockedFocus, StageCategory::inProgress);

    const auto hubWithStage =
        Content::forProject(project, hubWith({5, std::nullopt, StageCategory::review}), tasks, {});
    EXPECT_EQ(hubWithStage.blockedFocus, StageCategory::review);
    EXPECT_EQ(Content::forProject(project, std::nullopt, {}, {}).blockedFocus, std::nullopt);
}

TEST(OverviewNumbersModel, RequestsOnlyWhileOpenToAClient)
{
    ProjectDetail withClient = overviewProject();
    withClient.client = ProjectClient{"Harbour Air", false, 4};
    // The hub's 99 differs from the record's 4 on purpose: the cases that expect 4 show that the
    // hub decides only whether the portal is open, and the number comes from the Project's client
    // record.
    HubClient open;
    open.open = true;
    open.requestsToRead = 99;
    HubClient closed;

    struct Case {
        const char* name;
        ProjectDetail project;
        std::optional<ProjectHub> hub;
        std::optional<std::int64_t> requests;
    };
    ProjectDetail openClient = withClient;
    openClient.client->open = true;
    // The hub's word on open or closed goes before the record's, and the record is asked only when
    // the hub has no client. Without a record there is no count, whatever the hub says.
    const Case cases[] = {
        {"no client anywhere", overviewProject(), std::nullopt, std::nullopt},
        // The hub says open, but the Project has no client record.
        {"hub open, no record", overviewProject(), hubWith({}, open), std::nullopt},
        {"hub open, closed record", withClient, hubWith({}, open), 4},
        {"hub closed wins", openClient, hubWith({}, closed), std::nullopt},
        {"no hub client, record open", openClient, hubWith({}), 4},
        {"no hub, record open", openClient, std::nullopt, 4},
    };
    for (const auto& c : cases) {
        const auto content = Content::forProject(c.project, c.hub, {}, {});
        EXPECT_EQ(content.requests, c.requests) << c.name;
    }
    EXPECT_EQ(Content::forProject(withClient, std::nullopt, {}, {}).company, "Harbour Air");
    EXPECT_EQ(Content::forProject(overviewProject(), std::nullopt, {}, {}).company, "");
}

TEST(OverviewNumbersModel, CellsAndQuiet)
{
    const auto calendar = platform::Calendar::utc();
    Content content;
    EXPECT_TRUE(content.quiet());
    // Zero requests still leave the panel quiet, but unlike an empty value they keep the third
    // cell once something else counts, as the three cells below show.
    content.requests = 0;
    EXPECT_TRUE(content.quiet());

    content.waitingItems = {inboxItem("q", InboxKind::question, "2026-03-04T12:00:00Z")};
    EXPECT_FALSE(content.quiet());
    auto cells = app::numberCells(content, numbersNow, calendar);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (app::NumberCellContent{"waiting", 1, "Waiting on you", "1 decision", "Open", true,
                                                app::NumberAction::openWaiting}));
    EXPECT_EQ(cells[1], (app::NumberCellContent{"blocked", 0, "Blocked", "Nothing is blocked", "Show on the Board",
                                                false, app::NumberAction::showBlocked}));
    EXPECT_EQ(cells[2].detail, "Nothing to read");
    EXPECT_EQ(cells[0].spoken(), "1, Waiting on you, 1 decision");

    // An empty value, unlike zero, takes the requests cell away, so two cells remain.
    content.requests.reset();
    content.waitingItems = {inboxItem("r", InboxKind::review, "2026-03-01T12:00:00Z"),
                            inboxItem("d", InboxKind::pastDue, "2026-03-02T12:00:00Z"),
                            inboxItem("q", InboxKind::question, "2026-03-03T12:00:00Z")};
    content.blocked = 3;
    // From 2 March 18:00 to 5 March 10:00 is 64 hours, less than three full days, yet the text
    // says 3 days: calendar days are counted, not spans of 24 hours.
    content.oldestBlockedAt = at("2026-03-02T18:00:00Z");
    cells = app::numberCells(content, numbersNow, calendar);
    ASSERT_EQ(cells.size(), 2u);
    // The parts are ordered by kind and not by place in the inbox, where the past due Task stands
    // before the question. A single review is enough to turn the button from "Open" to "Review".
    EXPECT_EQ(cells[0].detail, "1 review, 1 decision and 1 Task past due");
    EXPECT_EQ(cells[0].button, "Review");
    EXPECT_EQ(keys(content.reviews()), (std::vector<std::string>{"r"}));
    EXPECT_EQ(cells[1].detail, "The oldest for 3 days");
}

} // namespace
} // namespace kestrove::test
