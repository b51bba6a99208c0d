/*
 * Checks where the app model goes when it is asked to navigate, and what it cleans up or reports
 * on the way. Most cases set some state first, such as open Task pages, a review run or folded
 * categories, then navigate and look at what is left of it. Effects on the server are read as
 * counts of sent requests, which need a run() before them. Those counts add up over a test, so a
 * case that repeats a step compares against an earlier count.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectSummary.h"

namespace kestrove::test {
namespace {

using app::Destination;
using app::ProjectMode;
using app::TaskRoute;

// Without a taskId the item has no Task reference at all; with 11 it refers to "KES-11".
InboxItem inboxItem(std::string key, InboxKind kind, std::optional<std::int64_t> taskId)
{
    InboxItem item;
    item.key = std::move(key);
    item.kind = kind;
    if (taskId) item.task = TaskReference{*taskId, "KES-" + std::to_string(*taskId), "Task"};
    return item;
}

TEST_F(AppModelTest, LeavingTheBriefMarksItReadOnce)
{
    enterWorkspace();
    DailyBrief brief;
    brief.generatedAt = at("2026-03-05T06:00:00Z");
    model->store()->setBrief(brief);

    // Going to the brief while already there does not count as leaving it, so nothing is sent
    // until the overview is opened.
    model->navigate(Destination::brief());
    model->navigate(Destination::brief());
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "brief"), 0u);
    model->navigate(Destination::overview());
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "brief"), 1u);
}

TEST_F(AppModelTest, EveryNavigationClosesTheTaskPagesAndLoadsAProjectAgain)
{
    enterWorkspace();
    model->navigate(Destination::project(4));
    model->setPath({{1}, {2}});
    model->navigate(Destination::project(4));
    run();
    EXPECT_EQ(model->destination(), Destination::project(4));
    EXPECT_TRUE(model->path().empty());
    // One load per navigation: the second goes to the Project already shown and still loads it
    // again.
    EXPECT_EQ(sent(HTTPMethod::get, "projects/4"), 2u);

    // Places other than a Project load nothing themselves.
    const auto before = transport->requests().size();
    model->navigate(Destination::decisions());
    run();
    // The total is compared and not one path, so a request to any address would be noticed.
    EXPECT_EQ(transport->requests().size(), before);
}

TEST_F(AppModelTest, GuestsReachOnlyProjectsAndTheOverview)
{
    enterWorkspace(9, 3, CompanyRole::guest);
    // Decisions would keep this run for other roles. For a guest the navigation ends at the
    // overview, so the run has to end too.
    model->setReviewRun(someReviewRun());
    model->navigate(Destination::decisions());
    EXPECT_EQ(model->destination(), Destination::overview());
    EXPECT_EQ(model->reviewRun(), nullptr);
    model->navigate(Destination::brief());
    EXPECT_EQ(model->destination(), Destination::overview());
    model->navigate(Destination::project(7));
    EXPECT_EQ(model->destination(), Destination::project(7));
}

TEST_F(AppModelTest, OnlyTheDecisionsViewKeepsAReviewRun)
{
    enterWorkspace();
    model->setReviewRun(someReviewRun());
    model->navigate(Destination::decisions());
    EXPECT_NE(model->reviewRun(), nullptr);
    model->navigate(Destination::overview());
    EXPECT_EQ(model->reviewRun(), nullptr);

    // Announced even when there was no run to end.
    AppChangeRecorder changes(*model);
    // The overview is already open, so the destination is not announced again, while the review
    // run is, although it was empty before.
    model->navigate(Destination::overview());
    EXPECT_EQ(changes.count(app::AppProperty::reviewRun), 1u);
    EXPECT_EQ(changes.count(app::AppProperty::destination), 0u);
}

TEST_F(AppModelTest, TheOverviewLeftForATaskIsMarkedSeenOnceItIsLeftForGood)
{
    // An empty modeOf5 means that no mode is stored for Project 5. "stays" says whether the
    // navigation counts as coming back to the overview that was left.
    struct Case {
        const char* name;
        Destination place;
        std::optional<ProjectMode> modeOf5;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"back to its overview", Destination::project(5), ProjectMode::overview, true},
        {"back to it, default mode", Destination::project(5), std::nullopt, true},
        {"back to its board", Destination::project(5), ProjectMode::board, false},
        {"another Project", Destination::project(6), ProjectMode::overview, false},
        {"the brief", Destination::brief(), ProjectMode::overview, false},
    };
    enterWorkspace();
    int generation = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A hub of its own each time: the store marks each hub once.
        ProjectHub hub;
        // Adds one second per case, giving 09:00:01 up to 09:00:05, so no two hubs share a time.
        hub.generatedAt = at("2026-03-05T09:00:00Z") + std::chrono::seconds(++generation);
        model->store()->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(5, hub); });
        const auto marksBefore = sent(HTTPMethod::patch, "projects/5/overview");
        // Forgets the mode of the previous case; otherwise the case without a stored mode would
        // still find the one set before it.
        model->setProjectModes({});
        if (c.modeOf5) model->setProjectMode(*c.modeOf5, 5);
        model->setOverviewLeftForTask(5);
        model->navigate(c.place);
        run();
        // Coming back keeps the 5 and sends nothing. Any other place clears it and sends exactly
        // one mark.
        EXPECT_EQ(model->overviewLeftForTask(), c.stays ? std::optional<std::int64_t>(5) : std::nullopt);
        EXPECT_EQ(sent(HTTPMethod::patch, "projects/5/overview") - marksBefore, c.stays ? 0u : 1u);
    }
}

TEST_F(AppModelTest, ATaskOpensOnceOnTopOfTheStack)
{
    model->openTask(3);
    model->openTask(3);
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{3}});
    // Only the top of the stack is compared. Opening 3 twice in a row gives one page, but with 4
    // in between 3 is opened again, which makes 3, 4, 3.
    model->openTask(4);
    model->openTask(3);
    EXPECT_EQ(model->path(), (std::vector<TaskRoute>{{3}, {4}, {3}}));
}

TEST_F(AppModelTest, InboxItemsOpenTheirTaskUnlessTheyAreDecisions)
{
    enterWorkspace();
    model->navigate(Destination::project(2));
    model->openInboxItem(inboxItem("review-1", InboxKind::review, 11));
    // A review item puts its Task on top of the current place, so neither the destination nor the
    // focused key changes.
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{11}});
    EXPECT_EQ(model->focusedInboxKey(), std::nullopt);
    EXPECT_EQ(model->destination(), Destination::project(2));

    // The question has a Task and still goes to the decisions, so the kind decides here. The past
    // due item has no Task that could be opened.
    for (const auto& item : {inboxItem("question-4", InboxKind::question, 11),
                             inboxItem("past-due-1", InboxKind::pastDue, std::nullopt)}) {
        // Filled again for each item, so the empty path at the end shows that a page was really
        // closed.
        model->setPath({{11}});
        model->openInboxItem(item);
        EXPECT_EQ(model->focusedInboxKey(), item.key);
        EXPECT_EQ(model->destination(), Destination::decisions());
        EXPECT_TRUE(model->path().empty());
    }
}

TEST_F(AppModelTest, ShowingAClientRequestUnfoldsItsProjectAndSwitchesToRequests)
{
    enterWorkspace();
    ProjectSummary project;
    project.id = 4;
    project.categoryId = 20;
    model->store()->setProjects({project});
    // 20 is the Project's own category. 21 has nothing to do with it and has to stay folded.
    model->setFoldedCategories({20, 21});
    // A board focus is set beforehand, so that its removal by openRequest() can be seen.
    model->editBoardFocus([](auto& focus) { focus[4] = StageCategory::review; });
    model->setPath({{1}});

    model->openRequest(4, 9);
    EXPECT_EQ(model->projectModes().at(4), ProjectMode::requests);
    EXPECT_EQ(model->selectedRequest().at(4), 9);
    EXPECT_FALSE(model->boardFocus().contains(4));
    EXPECT_EQ(model->destination(), Destination::project(4));
    EXPECT_TRUE(model->path().empty());
    EXPECT_EQ(model->foldedCategories(), std::set<std::int64_t>{21});

    model->openProjectSettings(4, Copy::ProjectSettings::Section::client);
    EXPECT_EQ(model->projectSettingsRequest(),
              (app::ProjectSettingsRequest{4, Copy::ProjectSettings::Section::client}));
}

TEST_F(AppModelTest, AProjectsCategoryComesFromItsListEntryThenTheOverview)
{
    enterWorkspace();
    ProjectSummary listed;
    listed.id = 4; // listed without a category
    model->store()->setProjects({listed});
    Overview overview;
    ProjectOverview inOverview;
    inOverview.id = 4;
    inOverview.categoryId = 21;
    overview.projects = {inOverview};
    model->store()->setOverview(overview);
    model->setFoldedCategories({20, 21});

    model->revealProject(8); // known nowhere
    EXPECT_EQ(model->foldedCategories(), (std::set<std::int64_t>{20, 21}));
    // The list entry has no category, so the 21 from the overview is used: 21 is unfolded and 20
    // stays.
    model->revealProject(4);
    EXPECT_EQ(model->foldedCategories(), std::set<std::int64_t>{20});

    // An unfolded category is not saved again.
    AppChangeRecorder changes(*model);
    model->revealProject(4);
    EXPECT_EQ(changes.count(app::AppProperty::foldedByCompany), 0u);
}

TEST_F(AppModelTest, DeletingATaskClosesItsPagesOnlyOnceTheServerAgreed)
{
    enterWorkspace();
    // Task 3 is open twice, with another Task in between, to show that deleting it closes both
    // pages and leaves the other.
    model->setPath({{3}, {4}, {3}});
    auto failed = start(model->deleteTask(3, "KES-3"));
    run();
    transport->respond(HTTPMethod::delete_, "tasks/3", 403, R"({"error":{"code":"forbidden","message":"No."}})");
    run();
    ASSERT_TRUE(failed.done());
    // The server said no, so the pages stay as they were and its message becomes the toast.
    EXPECT_EQ(model->path(), (std::vector<TaskRoute>{{3}, {4}, {3}}));
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "No.");

    auto deleted = start(model->deleteTask(3, "KES-3"));
    run();
    transport->respond(HTTPMethod::delete_, "tasks/3", 204);
    run();
    ASSERT_TRUE(deleted.done());
    // Both pages of Task 3 are gone, and 4 has moved to the bottom of the stack.
    EXPECT_EQ(model->path(), std::vector<TaskRoute>{{4}});
    EXPECT_EQ(model->toasts().back().message, "Deleted KES-3.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
}

} // namespace
} // namespace kestrove::test
