/*
 * Checks the staged gallery content at two levels. Most tests build the transport directly, ask it
 * for paths as a member or as a guest, and read the JSON or the decoded records. The last one goes
 * through an app model instead, to show that the second Project appears once the staging is
 * installed.
 */
#include "tests/Kestrove/Screenshots/GallerySampleExtras.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using json = nlohmann::json;

// A fixed clock for the sample, so the times in the answers do not depend on when the tests run.
const platform::Instant extrasNow = at("2030-01-10T12:00:00Z");

test::GallerySampleTransport extrasTransport(bool asGuest)
{
    return test::GallerySampleTransport(std::make_shared<SampleTransport>(asGuest, [] { return extrasNow; }));
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. A body that is not JSON
// comes back as a discarded value and does not throw here.
json extrasGet(const test::GallerySampleTransport& transport, const std::string& path)
{
    const auto response = transport.answer(HTTPMethod::get, "https://sample.test/api/v1/" + path);
    EXPECT_EQ(response.status, 200) << path;
    return json::parse(response.body, nullptr, false);
}

TEST(GallerySampleExtras, AMemberSeesASecondProjectWithoutTasksAndTwoConnectedAgents)
{
    const auto staged = extrasTransport(false);
    // Both answers hold their rows under "projects", with the sample's Project first and the
    // staged one after it.
    for (const char* path : {"projects", "overview"}) {
        const auto projects = extrasGet(staged, path)["projects"];
        ASSERT_EQ(projects.size(), 2u) << path;
        EXPECT_EQ(projects[0]["id"], 1) << path;
        EXPECT_EQ(projects[1]["id"], test::galleryNewProjectId) << path;
    }
    EXPECT_EQ(decodeJSON<AgentConnectionList>(extrasGet(staged, "agent_connections").dump()).agentConnections.size(),
              2u);

    EXPECT_EQ(extrasGet(staged, "projects/2")["project"]["name"], "Harbour Guide");
    for (const char* path : {"projects/2/tasks", "projects/2/history", "projects/2/board/changes"}) {
        // Kept in a named variable because items() refers to the object it walks, and a temporary
        // could be gone before the loop ends.
        const json answer = extrasGet(staged, path);
        for (const auto& member : answer.items())
            EXPECT_FALSE(member.value().is_array() && !member.value().empty()) << path << " " << member.key();
    }
    const auto newTimeline = decodeJSON<ProjectTimeline>(extrasGet(staged, "projects/2/timeline").dump());
    EXPECT_TRUE(newTimeline.entries.empty());
    EXPECT_FALSE(newTimeline.client);
    EXPECT_TRUE(extrasGet(staged, "projects/2/overview")["overview"]["lines"].empty());
    // Changes stay refused.
    EXPECT_EQ(staged.answer(HTTPMethod::delete_, "https://sample.test/api/v1/projects/2").status, 422);
}

TEST(GallerySampleExtras, TheTimelineGainsWorkSentBackItsSharesItsClientAndWhatComesNext)
{
    // What each reader should see. A member's four shares are on Tasks 24, 30, 60 and 61; a guest
    // has none and no client.
    struct Case {
        bool asGuest;
        std::size_t shares;
        bool client;
    };
    for (const Case c : {Case{false, 4, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(c.asGuest ? "guest" : "member");
        const auto timeline = decodeJSON<ProjectTimeline>(extrasGet(extrasTransport(c.asGuest), "projects/1/timeline").dump());
        // One entry is appended to the sample's six, and it has to be the last.
        ASSERT_EQ(timeline.entries.size(), 7u);
        EXPECT_EQ(timeline.entries.back().taskId, 45);
        EXPECT_EQ(timeline.entries.back().status, TimelineEntryStatus::sentBack);
        // The second entry is Task 18, the one set to be in Review.
        EXPECT_EQ(timeline.entries[1].status, TimelineEntryStatus::inReview);
        EXPECT_EQ(timeline.comingNext.size(), 3u);
        EXPECT_EQ(timeline.client.has_value(), c.client);
        EXPECT_EQ(static_cast<std::size_t>(std::ranges::count_if(
                      timeline.entries, [](const TimelineEntry& entry) { return entry.share.has_value(); })),
                  c.shares);
        EXPECT_EQ(timeline.entries.back().credit.has_value(), !c.asGuest);
    }
}

TEST(GallerySampleExtras, AGuestGetsNoSecondProjectAndNoAgents)
{
    const auto staged = extrasTransport(true);
    EXPECT_EQ(extrasGet(staged, "projects")["projects"].size(), 1u);
    // The guest's list is the sample's own answer, passed through without the two agents.
    EXPECT_EQ(extrasGet(staged, "agent_connections")["agent_connections"], json::array());
    // Refused before the sample is asked, so the second Project looks to a guest as if it did not
    // exist.
    EXPECT_EQ(staged.answer(HTTPMethod::get, "https://sample.test/api/v1/projects/2").status, 404);
}

// The extras reach a gallery's workspace only through the staging it installs.
class GallerySampleStagingTest : public AppModelTest {};

TEST_F(GallerySampleStagingTest, OnlyTheInstalledStagingAddsItsProject)
{
    // The order matters: both rounds use one model, and the staging is not removed once it is set.
    // The plain round therefore comes first and finds one Project, and the second enters the
    // sample data again and finds two.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        if (installed)
            model->setSampleStaging([](std::shared_ptr<SampleTransport> sample) -> std::shared_ptr<HTTPTransport> {
                // The staging receives the sample and returns the transport that wraps it, handing
                // over its share of the ownership.
                return std::make_shared<GallerySampleTransport>(std::move(sample));
            });
        start(model->enterSampleData(false));
        run();
        // Stops here if entering the sample data left no store, since the next line dereferences
        // it.
        ASSERT_TRUE(model->store());
        start(model->store()->loadProjects());
        run();
        EXPECT_EQ(model->store()->projects().size(), installed ? 2u : 1u);
    }
}

} // namespace
} // namespace kestrove::test
