/*
 * Checks how the store changes a project's settings, deliverables, stages and categories, and how
 * it imports and exports tasks. Tests first put details, tasks or categories straight into the
 * store, then start an operation and answer its requests one by one. The order in which requests
 * become held shows which reloads run side by side and which wait for another. Failed reloads
 * leave a successful change successful, while a refused change reaches the caller through the
 * handle. A reset() while a request is out must keep the old company's answer from touching the
 * store or starting reloads.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskImportResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

using Get = std::vector<std::string>;

// Built from the same fixture as holdProjectDetail(), so this answer is equal to the detail
// already held. The notification check in the project change test depends on that.
json projectAnswer()
{
    return {{"project", projectDetailFixture()}};
}

class ProjectSettingsTest : public OperationsTest {
protected:
    void holdProjectDetail() { store->storeProjectDetail(decodeJSON<ProjectDetail>(projectDetailFixture().dump())); }

    // Gives the fixture task its own id and project. The project_id decides whether a stage rename
    // counts the task among those it must reload.
    void holdTask(std::int64_t id, std::int64_t projectId)
    {
        auto task = taskDetailFixture();
        task["id"] = id;
        task["project_id"] = projectId;
        store->editTaskDetails([&](IdTable<TaskDetail>& details) {
            details.insert_or_assign(id, decodeJSON<TaskDetail>(task.dump()));
        });
    }

    // Keeps the store's order, which is what the move tests compare.
    std::vector<std::int64_t> categoryIds() const
    {
        std::vector<std::int64_t> ids;
        for (const auto& category : store->categories()) ids.push_back(category.id);
        return ids;
    }

    // Sets the list directly, without a request, so that a test knows the order a move starts
    // from.
    void holdCategories(const std::vector<std::int64_t>& ids)
    {
        store->setCategories(decodeJSON<ProjectCategoriesEnvelope>(categoriesJSON(ids).dump()).categories);
    }
};

TEST_F(ProjectSettingsTest, ProjectChangesReplaceTheHeldDetailThenReloadTheListsBesideTheOverview)
{
    // The change is a function rather than a ready Task, so each operation is created inside the
    // loop, after the detail is held and the recorder is listening.
    struct Case {
        std::function<Task<void>()> change;
        std::string body;
    };
    // A category of nullopt goes out as an explicit null instead of being left out, so the body
    // still names the setting that is being cleared.
    const Case cases[] = {
        {[&] { return store->renameProject(17, "Lobby boards"); }, R"({"project":{"name":"Lobby boards"}})"},
        {[&] { return store->setProjectCategory(4, 17); }, R"({"project":{"category_id":4}})"},
        {[&] { return store->setProjectCategory(std::nullopt, 17); }, R"({"project":{"category_id":null}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        holdProjectDetail();
        // Created after the setup, so the counts below cover the operation alone.
        NotificationRecorder recorder(store);
        auto handle = start(c.change());
        run();
        // Nothing is shown ahead of the answer: the held detail changes only once the PATCH has
        // succeeded.
        EXPECT_EQ(recorder.count(StoreProperty::projectDetails), 0u);
        EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/17"), c.body);
        // The answer equals the held detail and still tells its observers.
        answer(HTTPMethod::patch, "projects/17", 200, projectAnswer());
        EXPECT_EQ(recorder.count(StoreProperty::projectDetails), 1u);
        // The categories and the overview are asked for side by side. The project list waits for
        // the categories, so "GET projects" appears only after they are answered. The overview is
        // left for last to show that the change waits for both branches.
        EXPECT_EQ(heldPaths(), (Get{"GET project_categories", "GET overview"}));
        answer(HTTPMethod::get, "project_categories", 200, categoriesJSON({4}));
        EXPECT_EQ(heldPaths(), (Get{"GET overview", "GET projects"}));
        answer(HTTPMethod::get, "projects", 200, json{{"projects", json::array()}});
        EXPECT_FALSE(handle.done());
        // A failed reload does not fail the change.
        answer(HTTPMethod::get, "overview", 500);
        ASSERT_TRUE(handle.done());
        EXPECT_FALSE(failureOf(handle));
    }
}

TEST_F(ProjectSettingsTest, AnUnheldDetailIsNotAddedAndALateAnswerChangesNothing)
{
    // No detail is held for project 17, so the answer has nothing to replace and is not stored.
    // The lists are reloaded all the same.
    auto unheld = start(store->renameProject(17, "Lobby boards"));
    run();
    answer(HTTPMethod::patch, "projects/17", 200, projectAnswer());
    EXPECT_FALSE(store->projectDetails().contains(17));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "project_categories"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "overview"));
    // This answer must come before the one for "projects", which is requested only afterwards. A
    // failed category load does not stop the project list from being asked for.
    answer(HTTPMethod::get, "project_categories", 503);
    answer(HTTPMethod::get, "projects", 503);
    answer(HTTPMethod::get, "overview", 503);
    EXPECT_TRUE(unheld.done());

    auto late = start(store->setProjectCategory(4, 17));
    run();
    store->reset();
    answer(HTTPMethod::patch, "projects/17", 200, projectAnswer());
    EXPECT_TRUE(late.done());
    EXPECT_TRUE(store->projectDetails().empty());
    // After the reset the answer is dropped and none of the three reloads begins.
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectSettingsTest, ANewDeliverableIsReturnedAndReloadsItsProjectOnlyForTheSameCompany)
{
    // The answer is the fixture's first deliverable, id 305. The results below are read from this
    // answer and not from the changes that were sent.
    const json deliverable = {{"deliverable", projectDetailFixture()["deliverables"][0]}};
    // Only the two fields set here appear in the body, with "letter" before "title" in the
    // compared text.
    DeliverableChanges changes;
    changes.title = "Lobby screens";
    changes.letter = "B";

    auto created = start(store->createDeliverable(17, changes));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/deliverables"),
              R"({"deliverable":{"letter":"B","title":"Lobby screens"}})");
    answer(HTTPMethod::post, "projects/17/deliverables", 201, deliverable);
    // Both reloads are out together, and the operation waits for both. The 503 for the tasks does
    // not spoil the result.
    EXPECT_EQ(heldPaths(), (Get{"GET projects/17", "GET projects/17/tasks"}));
    EXPECT_FALSE(created.done());
    answer(HTTPMethod::get, "projects/17", 200, projectAnswer());
    answer(HTTPMethod::get, "projects/17/tasks", 503);
    ASSERT_TRUE(created.done());
    EXPECT_EQ(created.result().id, 305);

    auto late = start(store->createDeliverable(17, changes));
    run();
    store->reset();
    answer(HTTPMethod::post, "projects/17/deliverables", 201, deliverable);
    ASSERT_TRUE(late.done());
    // The deliverable was created on the server, so the caller still gets it after the reset; only
    // the reloads are left out.
    EXPECT_EQ(late.result().title, "Lobby screens");
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectSettingsTest, AStageRenameCatchesUpTheProjectsLoadedTasksAndAFailedOneNothing)
{
    // One task belongs to project 17 and one to project 99. The rename must ask for 4201 again and
    // leave 4300 alone.
    holdTask(4201, 17);
    holdTask(4300, 99);
    auto renamed = start(store->renameStage(17, 501, "Up next"));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/17/stages/501"), R"({"stage":{"name":"Up next"}})");
    answer(HTTPMethod::patch, "projects/17/stages/501", 200, json{{"stage", stageJSON(501, "Up next", "ready", 0)}});
    // The task comes first and alone; the project is requested once the task has been answered,
    // even with a failure. The two 503 answers below must therefore stay in this order.
    EXPECT_EQ(heldPaths(), (Get{"GET tasks/4201"}));
    answer(HTTPMethod::get, "tasks/4201", 503);
    answer(HTTPMethod::get, "projects/17", 503);
    ASSERT_TRUE(renamed.done());
    EXPECT_EQ(renamed.result().name, "Up next");

    // An empty name is not stopped in the store: it is sent, and the server's 422 comes back as an
    // api failure. No reload follows it.
    auto refused = start(store->renameStage(17, 501, ""));
    run();
    answer(HTTPMethod::patch, "projects/17/stages/501", 422,
           json{{"error", {{"code", "invalid"}, {"message", "Name the stage."}}}});
    ASSERT_TRUE(refused.done());
    ASSERT_TRUE(failureOf(refused));
    EXPECT_EQ(failureCase(refused), WorkspaceError::Case::api);
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectSettingsTest, AMoveShowsTheCategoryAtOnceAndSendsTheIndexAsAsked)
{
    struct Case {
        std::int64_t id;
        std::int64_t target;
        std::vector<std::int64_t> shown;
        bool notifies;
    };
    // The target is a zero-based index in the list after the moved category is taken out. Moving 3
    // to 0 turns {1, 2, 3, 4, 5} into {1, 2, 4, 5} and then {3, 1, 2, 4, 5}. For display, -3 is
    // held to the start and 99 to the end, but the body carries the number as asked.
    const Case cases[] = {
        {3, 0, {3, 1, 2, 4, 5}, true},
        {3, -3, {3, 1, 2, 4, 5}, true},
        {3, 99, {1, 2, 4, 5, 3}, true},
        {2, 1, {1, 2, 3, 4, 5}, false},  // already there
        {42, 0, {1, 2, 3, 4, 5}, false}, // not listed: sent all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Each round ends with the reversed list from the reload, so the starting order has to be
        // put back.
        holdCategories({1, 2, 3, 4, 5});
        NotificationRecorder recorder(store);
        auto moved = start(store->moveCategory(c.id, c.target));
        run();
        // Read before the PATCH is answered: the new order is shown while the request is still
        // out.
        EXPECT_EQ(categoryIds(), c.shown);
        EXPECT_EQ(recorder.count(StoreProperty::categories), c.notifies ? 1u : 0u);
        const auto path = "project_categories/" + std::to_string(c.id);
        EXPECT_EQ(sentBody(HTTPMethod::patch, path),
                  R"({"category":{"position":)" + std::to_string(c.target) + "}}");
        answer(HTTPMethod::patch, path, 200, json{{"category", categoryJSON(c.id, "Spa", 0)}});
        EXPECT_FALSE(moved.done());
        // The reversed order matches none of the shown ones, which proves that the reload's order
        // replaces the local one. The move is not finished until it arrives.
        answer(HTTPMethod::get, "project_categories", 200, categoriesJSON({5, 4, 3, 2, 1}));
        ASSERT_TRUE(moved.done());
        EXPECT_EQ(categoryIds(), (std::vector<std::int64_t>{5, 4, 3, 2, 1}));
    }
}

TEST_F(ProjectSettingsTest, AFailedMoveReloadsBeforeItThrowsUnlessTheCompanyChanged)
{
    holdCategories({1, 2, 3});
    auto refused = start(store->moveCategory(3, 0));
    run();
    answer(HTTPMethod::patch, "project_categories/3", 422);
    EXPECT_FALSE(refused.done());
    // The refusal alone does not undo the local order. {3, 1, 2} stays visible until the reload
    // brings back {1, 2, 3}, and only then does the caller get the 422.
    EXPECT_EQ(categoryIds(), (std::vector<std::int64_t>{3, 1, 2}));
    answer(HTTPMethod::get, "project_categories", 200, categoriesJSON({1, 2, 3}));
    ASSERT_TRUE(refused.done());
    EXPECT_EQ(categoryIds(), (std::vector<std::int64_t>{1, 2, 3}));
    ASSERT_TRUE(failureOf(refused));
    EXPECT_EQ(refusalStatus(refused), 422);

    auto switched = start(store->moveCategory(3, 0));
    run();
    store->reset();
    answer(HTTPMethod::patch, "project_categories/3", 422);
    ASSERT_TRUE(switched.done());
    // The caller still learns of the failure after a reset, but the list is not reloaded, since it
    // would belong to another company.
    EXPECT_TRUE(failureOf(switched));
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectSettingsTest, CreateRenameAndDeleteShowTheirChangeThroughTheReloadOnly)
{
    holdCategories({1, 2});
    auto created = start(store->createCategory("Spa"));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::post, "project_categories"), R"({"category":{"name":"Spa"}})");
    answer(HTTPMethod::post, "project_categories", 201, json{{"category", categoryJSON(9, "Spa", 3)}});
    // The new category is in the answer but not yet in the list; it gets there with the reload,
    // which also settles its place.
    EXPECT_EQ(categoryIds(), (std::vector<std::int64_t>{1, 2}));
    answer(HTTPMethod::get, "project_categories", 200, categoriesJSON({1, 2, 9}));
    ASSERT_TRUE(created.done());
    EXPECT_EQ(created.result().name, "Spa");
    EXPECT_EQ(categoryIds(), (std::vector<std::int64_t>{1, 2, 9}));

    auto renamed = start(store->renameCategory(2, "Hotels"));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "project_categories/2"), R"({"category":{"name":"Hotels"}})");
    answer(HTTPMethod::patch, "project_categories/2", 200, json{{"category", categoryJSON(2, "Hotels", 2)}});
    // The rename has succeeded, yet the list keeps the old name "C2" until the reload is answered.
    EXPECT_EQ(store->categories()[1].name, "C2");
    json list = categoriesJSON({1, 2});
    list["categories"][1]["name"] = "Hotels";
    answer(HTTPMethod::get, "project_categories", 200, list);
    EXPECT_TRUE(renamed.done());
    EXPECT_EQ(store->categories()[1].name, "Hotels");

    auto deleted = start(store->deleteCategory(2));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::delete_, "project_categories/2"), "");
    answer(HTTPMethod::delete_, "project_categories/2", 204);
    // Unlike creating and renaming, a deletion also reloads the overview and the project list, in
    // the same order as a project change: the list waits for the categories. The exact match also
    // shows that the two earlier operations left no request behind.
    EXPECT_EQ(heldPaths(), (Get{"GET project_categories", "GET overview"}));
    answer(HTTPMethod::get, "project_categories", 200, categoriesJSON({1}));
    EXPECT_EQ(heldPaths(), (Get{"GET overview", "GET projects"}));

    // A category created while the company changed is still handed back, without a reload.
    auto late = start(store->createCategory("Spa"));
    run();
    store->reset();
    answer(HTTPMethod::post, "project_categories", 201, json{{"category", categoryJSON(9, "Spa", 3)}});
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result().id, 9);
    // Asks about this one path instead of the held count, because the deletion's requests for the
    // overview and the projects have not been answered.
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "project_categories"));
}

TEST_F(ProjectSettingsTest, ImportPreviewAndImportDifferOnlyInTheDryRunAndOnlyTheImportCatchesUp)
{
    // One account serves as the answer to both the preview and the import. What sets the two calls
    // apart is the dry_run value in the bodies they send.
    const json result = {{"import", {{"dry_run", false},
                                     {"format", "markdown"},
                                     {"created", json::array()},
                                     {"existing", json::array()},
                                     {"deliverables", json::array()},
                                     {"dependency_count", 0},
                                     {"warnings", json::array({"Line 3 has no title."})}}}};
    // The file has no name, and the body says so with a null "filename" rather than leaving the
    // key out.
    TaskImportFile file{"# Lobby\n- Board", std::nullopt, true};
    holdTask(4201, 17);

    auto preview = start(store->previewTaskImport(17, file));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/tasks/import"),
              R"({"content":"# Lobby\n- Board","deliverables_from_sections":true,"dry_run":true,"filename":null})");
    // Even with the company changed underneath it, the preview hands its account to the caller. It
    // adds no follow-ups and starts no request.
    store->reset();
    answer(HTTPMethod::post, "projects/17/tasks/import", 200, result);
    ASSERT_TRUE(preview.done());
    EXPECT_EQ(preview.result().warnings.size(), 1u);
    EXPECT_TRUE(store->followUps().empty());
    EXPECT_EQ(transport->heldCount(), 0u);

    // The Project's list is held, so the catch-up reloads it; the Task's detail is not asked for.
    // The follow-up pass reloads every kind of attention.
    store->editTaskLists([](IdTable<std::vector<TaskSummary>>& lists) { lists[17] = {}; });
    store->setCallTranscripts(std::vector<CallTranscript>{});
    auto imported = start(store->importTasks(17, file));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/tasks/import"),
              R"({"content":"# Lobby\n- Board","deliverables_from_sections":true,"dry_run":false,"filename":null})");
    answer(HTTPMethod::post, "projects/17/tasks/import", 200, result);
    // Sorted because the check is about which four requests are out, not about the order they were
    // sent in.
    auto held = heldPaths();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (Get{"GET inbox", "GET overview", "GET projects/17/tasks", "GET transcripts"}));
    answer(HTTPMethod::get, "projects/17/tasks", 503);
    // The import waits for the project's task list but not for the follow-up pass: the inbox,
    // overview and transcripts are still unanswered here.
    EXPECT_TRUE(imported.done());
    // These answers clear the transport, so the held count of zero at the end of the test speaks
    // for the last import alone.
    for (auto path : {"inbox", "overview", "transcripts"}) answer(HTTPMethod::get, path, 503);

    // The account may also come under "result".
    auto late = start(store->importTasks(17, file));
    run();
    store->reset();
    answer(HTTPMethod::post, "projects/17/tasks/import", 200, json{{"result", result["import"]}});
    ASSERT_TRUE(late.done());
    EXPECT_FALSE(late.result().dryRun);
    EXPECT_TRUE(store->followUps().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(ProjectSettingsTest, AnExportAsksForItsFormatAndReturnsTheBodyAsSent)
{
    // The kestrove format is asked for under the name "json", so the query value is not simply the
    // enumerator's name.
    for (auto [format, name] : {std::pair{TaskExportFormat::csv, "csv"}, std::pair{TaskExportFormat::kestrove, "json"}}) {
        auto exported = start(store->exportTasks(17, format));
        run();
        // The path finds the request without its query, so the format has to be checked
        // separately.
        const auto sent = transport->heldRequest(HTTPMethod::get, "projects/17/tasks/export");
        ASSERT_TRUE(sent);
        EXPECT_EQ(queryItems(*sent), (std::vector<QueryItem>{{"format", name}}));
        // Sent as raw text, with quotes, CRLF line ends and a trailing one, so a body that was
        // parsed, trimmed or rewritten on the way would no longer compare equal.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 200, "id,title\r\n1,\"a\"\r\n"));
        run();
        ASSERT_TRUE(exported.done());
        EXPECT_EQ(exported.result(), "id,title\r\n1,\"a\"\r\n");
    }
}

} // namespace
} // namespace kestrove::test
