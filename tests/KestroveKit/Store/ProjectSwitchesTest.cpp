/*
 * Checks updates of one project's switches through the store: what the PATCH carries, where its
 * answer is stored and when the timeline is loaded again. Each test starts an operation, lets the
 * request go out with run(), responds through the transport and runs again so that the operation
 * can go on. A held timeline makes a successful timeline change wait for a reload, whose failure
 * lands in the store's last error. A refused update is thrown to the caller instead, and an answer
 * that arrives after reset() is returned but not stored.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const std::string projectPath = "projects/17";
const std::string timelinePath = "projects/17/timeline";

// The id and name can differ from those requested, which lets a test tell which answer was stored
// and under which key.
std::string projectBody(std::int64_t id, const std::string& name)
{
    auto project = projectDetailFixture();
    project["id"] = id;
    project["name"] = name;
    return json{{"project", project}}.dump();
}

// Rethrows if the operation failed, so it is called only where success is expected.
ProjectDetail resultOf(const TaskHandle<ProjectDetail>& handle)
{
    return handle.result();
}

class ProjectSwitchesTest : public LoadsTest {};

TEST_F(ProjectSwitchesTest, EachSwitchSendsOnlyItsOwnSetting)
{
    // The store is passed in as an argument, so the table's lambdas capture nothing.
    struct Case {
        const char* name;
        std::function<Task<ProjectDetail>(WorkspaceStore&)> operation;
        const char* body;
    };
    // The first option is the in-review switch, the second the completed one. A nullopt leaves its
    // key out of the body, whereas false is sent as a value, so turning one switch off says
    // nothing about the other.
    const std::vector<Case> cases{
        {"completed on", [](WorkspaceStore& s) { return s.setTimelineOptions(17, std::nullopt, true); },
         R"({"project":{"timeline_completed":true}})"},
        {"in review off", [](WorkspaceStore& s) { return s.setTimelineOptions(17, false, std::nullopt); },
         R"({"project":{"timeline_in_review":false}})"},
        {"app off", [](WorkspaceStore& s) { return s.setAgentApp(17, "cursor", false); },
         R"({"project":{"agent_apps":{"cursor":false}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = start(c.operation(*store));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::patch, projectPath);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->body, std::optional<std::string>(c.body));
        // The case's label doubles as the project's name in the answer, so the checks below can
        // tell this round's answer from the one before.
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, projectPath, 200, projectBody(17, c.name)));
        run();
        // No timeline held: nothing reloads.
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(resultOf(handle).name, c.name);
        EXPECT_EQ(store->projectDetails().at(17).name, c.name);
        // The case's index plus one is the number of requests expected so far: the third case
        // gives 2 + 1 = 3. A switch that sent a second request would break the count. The sum
        // needs c to be a reference into the vector.
        EXPECT_EQ(transport->requests().size(), static_cast<std::size_t>(&c - cases.data() + 1));
    }
}

TEST_F(ProjectSwitchesTest, AHeldTimelineReloadsAfterTheAnswer)
{
    // An entry for the project is enough to count as held, even an empty one.
    store->editTimelines([](IdTable<ProjectTimeline>& timelines) { timelines[17] = {}; });
    auto handle = start(store->setTimelineOptions(17, true, std::nullopt));
    run();
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, timelinePath));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, projectPath, 200, projectBody(17, "Lobby")));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, timelinePath));
    // The answer to the PATCH is in, but the operation does not finish before the timeline's
    // reload has ended.
    EXPECT_FALSE(handle.done());
    // A failed reload is the load's own affair.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, timelinePath, 500));
    run();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(resultOf(handle).name, "Lobby");
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 500);
}

TEST_F(ProjectSwitchesTest, ARefusedUpdateRethrowsAndReloadsNothing)
{
    // The timeline is held so that a success would reload it; its absence from the requests below
    // is then due to the refusal.
    store->editTimelines([](IdTable<ProjectTimeline>& timelines) { timelines[17] = {}; });
    auto handle = start(store->setTimelineOptions(17, std::nullopt, false));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, projectPath, 422,
                                   R"({"error":{"code":"invalid","message":"Not allowed"}})"));
    run();
    ASSERT_TRUE(handle.done());
    try {
        handle.result();
        ADD_FAILURE() << "no error";
    } catch (const WorkspaceError& error) {
        ASSERT_TRUE(error.apiError());
        EXPECT_EQ(error.apiError()->code(), "invalid");
    }
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, timelinePath));
    EXPECT_FALSE(store->projectDetails().contains(17));
    // The error goes to the caller alone, unlike that of a failed reload.
    EXPECT_FALSE(store->lastError());
}

TEST_F(ProjectSwitchesTest, TheAnswerIsStoredUnderItsOwnIdAndOnlyForTheSameCompany)
{
    // Project 17 is asked for and the answer says 18. The detail goes under 18, and no entry is
    // made for 17.
    auto renumbered = start(store->updateProject(17, ProjectChanges{.aiEnabled = true}));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, projectPath, 200, projectBody(18, "Moved")));
    run();
    EXPECT_FALSE(store->projectDetails().contains(17));
    EXPECT_EQ(store->projectDetails().at(18).name, "Moved");

    auto late = start(store->updateProject(17, ProjectChanges{.aiEnabled = false}));
    run();
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, projectPath, 200, projectBody(17, "Late")));
    run();
    ASSERT_TRUE(late.done());
    // The caller gets the late answer even though the store, now emptied for another company, does
    // not keep it.
    EXPECT_EQ(resultOf(late).name, "Late");
    EXPECT_TRUE(store->projectDetails().empty());
}

} // namespace
} // namespace kestrove::test
