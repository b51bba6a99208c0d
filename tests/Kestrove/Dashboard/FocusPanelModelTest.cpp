/*
 * Tests how focusPanelContent turns a signal, an optional inbox, a count, an optional overview and
 * the Task lists into what the panel shows. The helpers build a small company whose Tasks differ
 * in stage, Blockers and confidence, and the table tests run each signal over it. Task signals
 * draw on the overview and the lists, while the decisions signal draws on the inbox and its count.
 */
#include "Kestrove/Dashboard/FocusPanelModel.h"

#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace kestrove::test {
namespace {

using app::OverviewSignal;
using TaskLists = std::unordered_map<std::int64_t, std::vector<TaskSummary>>;

ProjectOverview project(std::int64_t id)
{
    ProjectOverview project;
    project.id = id;
    project.name = "Project " + std::to_string(id);
    return project;
}

// The defaults describe a Task with no Blockers and a confirmed position, so a test names only
// what puts the Task behind a signal.
TaskSummary task(std::int64_t id, StageCategory category, std::int64_t blockers = 0,
                 ConfidenceLevel level = ConfidenceLevel::confirmed)
{
    auto made = overviewTask(id, category);
    made.openBlockerCount = blockers;
    made.confidence.level = level;
    return made;
}

// Projects 1, 2 and 3 in that order; Project 3's list has not loaded.
Overview companyOverview()
{
    Overview overview;
    overview.projects = {project(1), project(2), project(3)};
    return overview;
}

// Project 2 is entered before Project 1, and the map is unordered in any case, so a result that
// starts with Project 1 takes its order from the overview. Task 22 is in progress and not in
// review, so it stands behind the blocked signal alone.
TaskLists companyTaskLists()
{
    return {{2, {task(21, StageCategory::review), task(22, StageCategory::inProgress, 1)}},
            {1, {task(11, StageCategory::review, 2), task(12, StageCategory::backlog, 0, ConfidenceLevel::unconfirmed),
                 task(13, StageCategory::review)}},
            {9, {task(91, StageCategory::review)}}};
}

// Reduces each entry to its Task and Project ids, so one comparison covers the choice, the order
// and the pairing.
std::vector<std::pair<std::int64_t, std::int64_t>> listed(const std::vector<app::FocusProjectTask>& tasks)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> ids;
    for (const auto& [task, project] : tasks) ids.emplace_back(task.id, project.id);
    return ids;
}

TEST(FocusPanelContent, EachTaskSignalListsItsTasksInProjectOrderThenListOrder)
{
    struct Case {
        OverviewSignal signal;
        std::vector<std::pair<std::int64_t, std::int64_t>> tasks;
        const char* title;
    };
    // Task 11 is in review with two Blockers: it stands behind both signals. Project 9 is not
    // in the overview, so its list shows nowhere.
    for (const Case& c : {Case{OverviewSignal::inReview, {{11, 1}, {13, 1}, {21, 2}}, "In review"},
                          Case{OverviewSignal::blocked, {{11, 1}, {22, 2}}, "Blocked"},
                          Case{OverviewSignal::unconfirmed, {{12, 1}}, "Unconfirmed"}}) {
        // The 5 is the inbox's count, which a Task signal must ignore: in review lists three Tasks
        // and counts 3.
        const auto content = app::focusPanelContent(c.signal, std::nullopt, 5, companyOverview(), companyTaskLists());
        EXPECT_EQ(listed(content.tasks), c.tasks) << c.title;
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.count, static_cast<std::int64_t>(c.tasks.size())) << c.title;
        EXPECT_FALSE(content.seeAll) << c.title;
        EXPECT_EQ(content.empty, std::nullopt) << c.title;
        EXPECT_TRUE(content.decisions.empty()) << c.title;
    }
}

TEST(FocusPanelContent, ATaskSignalWithNothingBehindItShowsItsEmptyStateAndNoCount)
{
    struct Case {
        OverviewSignal signal;
        const char* title;
    };
    // Task 12 is in the backlog here, unblocked and confirmed, so it stands behind none of the
    // three signals.
    TaskLists nothingBehind{{1, {task(12, StageCategory::backlog)}}};
    for (const Case& c : {Case{OverviewSignal::inReview, "Nothing is waiting for review."},
                          Case{OverviewSignal::blocked, "No open Blockers."},
                          Case{OverviewSignal::unconfirmed, "Every position shown is confirmed."}}) {
        // Without an overview even loaded Task lists give nothing.
        for (const auto& overview : {std::optional<Overview>(), std::optional<Overview>(companyOverview())}) {
            // Without an overview the full lists are passed, which would otherwise give rows for
            // each signal, so the empty result can only come from the absent overview.
            const auto lists = overview ? nothingBehind : companyTaskLists();
            const auto content = app::focusPanelContent(c.signal, std::nullopt, 4, overview, lists);
            // The inbox count of 4 must not turn up here, and an empty list gives no count instead
            // of a zero.
            EXPECT_EQ(content.count, std::nullopt) << c.title;
            EXPECT_EQ(content.empty, (app::FocusEmptyState{c.title, std::nullopt, "checkmark.circle"}));
        }
    }
}

TEST(FocusPanelContent, TheDecisionsShowTheFirstSixItemsAndCountWhatWaitsBeyondThem)
{
    // The keys number the items in order, so the rows show both the order kept and where the list
    // is cut.
    const auto inboxOf = [](int items) {
        Inbox inbox;
        for (int index = 0; index < items; ++index)
            inbox.items.push_back(inboxItem(("item-" + std::to_string(index)).c_str(), InboxKind::review,
                                            "2026-03-05T09:00:00Z"));
        return inbox;
    };
    // The count follows inboxCount, but the text about more waiting follows the listed items: 7
    // items fill 6 rows and leave "1 more", while 2 items with a count of 4 leave none unlisted
    // and so no text.
    struct Case {
        std::optional<Inbox> inbox;
        std::int64_t inboxCount;
        std::size_t rows;
        std::optional<std::int64_t> count;
        std::optional<std::string> more;
        bool empty;
    };
    for (const Case& c : {
             Case{inboxOf(6), 6, 6, 6, std::nullopt, false},
             Case{inboxOf(7), 7, 6, 7, "1 more waiting on you", false},
             Case{inboxOf(12), 12, 6, 12, "6 more waiting on you", false},
             // Two call transcripts wait for placement: counted, never listed.
             Case{inboxOf(2), 4, 2, 4, std::nullopt, false},
             // Before the inbox loads the overview's count stands in the header, over the empty list.
             Case{std::nullopt, 3, 0, 3, std::nullopt, true},
             Case{inboxOf(0), 0, 0, std::nullopt, std::nullopt, true},
         }) {
        const auto content =
            app::focusPanelContent(OverviewSignal::decisions, c.inbox, c.inboxCount, companyOverview(), companyTaskLists());
        // 99 marks an inbox that has not loaded, so that case reads "99/3" in a failure and cannot
        // be taken for the empty inbox, "0/0".
        const auto label = std::to_string(c.inbox ? c.inbox->items.size() : 99) + "/" + std::to_string(c.inboxCount);
        EXPECT_EQ(content.title, "Your decision is needed");
        // Stops the test on a wrong size, because the loop below indexes as many decisions as the
        // case expects.
        ASSERT_EQ(content.decisions.size(), c.rows) << label;
        for (std::size_t index = 0; index < c.rows; ++index)
            EXPECT_EQ(content.decisions[index].key, "item-" + std::to_string(index)) << label;
        EXPECT_EQ(content.count, c.count) << label;
        // The link to all follows the count and not the rows: it is there with no rows and a count
        // of 3, and gone when nothing waits.
        EXPECT_EQ(content.seeAll, c.count.has_value()) << label;
        EXPECT_EQ(content.moreWaiting, c.more) << label;
        EXPECT_TRUE(content.tasks.empty()) << label;
        if (c.empty)
            EXPECT_EQ(content.empty, (app::FocusEmptyState{"Nothing waits on you",
                                                           "Decisions, reviews and confirmations assigned to you "
                                                           "appear here.",
                                                           std::nullopt}))
                << label;
        else
            EXPECT_EQ(content.empty, std::nullopt) << label;
    }
}

} // namespace
} // namespace kestrove::test
