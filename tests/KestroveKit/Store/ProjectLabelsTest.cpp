/*
 * Checks that each change to a Project's labels or fields sends a single request, and that the
 * store then learns of the change by reloading. The fixture holds Project 17 and two Tasks, one of
 * them from another Project, to show how far the reloads reach. One table takes each change
 * through the same steps: send, answer, check that the held Project has not moved, answer the
 * reloads, read the result. The second test covers a company switch before the answer and a
 * refusal, neither of which is followed by a reload.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Project 17 held in detail with Tasks 4201 (its own) and 4300 (Project 99's) held in detail.
class ProjectLabelsTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        store->storeProjectDetail(decodeJSON<ProjectDetail>(projectDetailFixture().dump()));
        // Both Tasks come from one fixture and differ only in id and Project, so the Project alone
        // decides which of them is caught up.
        for (const auto& [id, projectId] : {std::pair{4201, 17}, std::pair{4300, 99}}) {
            auto task = taskDetailFixture();
            task["id"] = id;
            task["project_id"] = projectId;
            store->storeServerTask(decodeJSON<TaskDetail>(task.dump()));
        }
    }
};

// Each answer carries the changed item beside an empty list. The ids, 12 here and 6 for the field,
// are what the operations must hand back.
const json labelList = json::parse(R"({"label":{"id":12,"name":"Urgent","colour":"red","position":4,
    "default_for_people":false,"default_for_agents":true},"labels":[]})");
const json fieldList = json::parse(R"({"field":{"id":6,"name":"Budget","kind":"text","options":[],"position":1},
    "fields":[]})");

TEST_F(ProjectLabelsTest, EachChangeSendsItsBodyThenCatchesUpTheProjectAndItsHeldTasks)
{
    // Only what is set on a change object reaches the body: moved becomes {"position":4}, and
    // nothing, left as constructed, becomes {}.
    TaskLabelChanges moved;
    moved.position = 4;
    TaskLabelChanges forAgents;
    forAgents.makeDefaultForAgents = true;
    TaskFieldChanges nothing;
    TaskFieldChanges renamed;
    renamed.options = std::vector<std::string>{"Small", "Large"};
    // Maps the old option name to the new one, so Big is sent as renamed to Large beside the full
    // list of options.
    renamed.renamedOptions = {{"Big", "Large"}};
    struct Case {
        std::string name;
        // Gives the answer's name or id as the operation returned it.
        std::function<Task<std::int64_t>()> operation;
        HTTPMethod method;
        std::string path;
        std::string body;
        const json& answered;
    };
    // These two bring different result types down to an id, so labels and fields fit one table.
    // They capture nothing and take the task by value, which keeps it alive in the coroutine's own
    // frame while it is awaited.
    const auto labelId = [](Task<TaskLabelList> task) -> Task<std::int64_t> { co_return (co_await std::move(task)).label->id; };
    const auto fieldId = [](Task<TaskFieldList> task) -> Task<std::int64_t> { co_return (co_await std::move(task)).field->id; };
    // The bodies are compared as text, so key order counts: colour stands before name although the
    // call passes the name first.
    const Case cases[] = {
        {"new label", [&] { return labelId(store->createLabel(17, "Urgent", RouteColour::red)); }, HTTPMethod::post,
         "projects/17/labels", R"({"label":{"colour":"red","name":"Urgent"}})", labelList},
        {"label moved", [&] { return labelId(store->updateLabel(17, 12, moved)); }, HTTPMethod::patch,
         "projects/17/labels/12", R"({"label":{"position":4}})", labelList},
        {"label for agents", [&] { return labelId(store->updateLabel(17, 12, forAgents)); }, HTTPMethod::patch,
         "projects/17/labels/12", R"({"label":{"default_for_agents":true}})", labelList},
        {"label deleted", [&] { return labelId(store->deleteLabel(17, 12)); }, HTTPMethod::delete_,
         "projects/17/labels/12", "", labelList},
        {"new text field", [&] { return fieldId(store->createField(17, "Budget", TaskFieldKind::text, {})); },
         HTTPMethod::post, "projects/17/fields", R"({"field":{"kind":"text","name":"Budget","options":[]}})",
         fieldList},
        {"field left alone", [&] { return fieldId(store->updateField(17, 6, nothing)); }, HTTPMethod::patch,
         "projects/17/fields/6", R"({"field":{}})", fieldList},
        {"options renamed", [&] { return fieldId(store->updateField(17, 6, renamed)); }, HTTPMethod::patch,
         "projects/17/fields/6", R"({"field":{"options":["Small","Large"],"renamed_options":{"Big":"Large"}}})",
         fieldList},
        {"field deleted", [&] { return fieldId(store->deleteField(17, 6)); }, HTTPMethod::delete_,
         "projects/17/fields/6", "", fieldList},
    };
    const auto projectBefore = store->projectDetails().at(17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = startAlone(c.operation(), c.method, c.path, c.body);
        answer(c.method, c.path, 200, c.answered);
        // The answer is not written in; the catch-up brings the change, and the caller waits for it.
        EXPECT_EQ(store->projectDetails().at(17), projectBefore);
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17"));
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/4201"));
        // Task 4300 is held too, but it belongs to Project 99 and needs no catching up.
        EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "tasks/4300"));
        EXPECT_FALSE(handle.done());
        // Every reload has to be answered before the next round, because startAlone expects its
        // own request to be the only one held.
        answerEveryHeldRequest(*transport, *executor);
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result(), c.answered.contains("label") ? 12 : 6);
    }
}

TEST_F(ProjectLabelsTest, AfterACompanySwitchTheAnswerIsReturnedWithoutAReloadAndARefusalReloadsNothing)
{
    auto late = start(store->createLabel(17, "Urgent", RouteColour::red));
    run();
    // The switch happens while the request is held. The caller still gets the new label, but
    // Project 17 is not asked for again.
    store->reset();
    answer(HTTPMethod::post, "projects/17/labels", 200, labelList);
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result().label->name, "Urgent");
    EXPECT_EQ(transport->heldCount(), 0u);

    auto refused = start(store->createField(17, "", TaskFieldKind::select, {"A"}));
    run();
    answer(HTTPMethod::post, "projects/17/fields", 422,
           json{{"error", {{"code", "invalid"}, {"message", "Name the field."}}}});
    ASSERT_TRUE(refused.done());
    // The code is read from the error body of the 422, so the caller can tell refusals with the
    // same status apart.
    EXPECT_EQ(failureOf(refused)->code(), "invalid");
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
