/*
 * Checks the sample hub, timeline and board changes that are generated relative to a given
 * instant, here always noon UTC on 10 January 2030. Most tests parse the JSON directly to look at
 * single members; one decodes it into the app's records to prove that the shapes fit. The timeline
 * and the board changes also take a guest flag, and the tests compare what each reader gets. The
 * content names tasks by id, so those ids must exist in the fixed sample task list. The last test
 * covers how history pages are sorted into feeds by task and Project.
 */
#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/SampleContent.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "tests/KestroveKit/Store/SampleTestSupport.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <map>

namespace kestrove::test {
namespace {

using ::testing::ElementsAre;
using json = nlohmann::json;

const platform::Instant now = at("2030-01-10T12:00:00Z");

// Keeps the order of the document, so the callers check the order of the changes as well as their
// ids.
std::vector<std::int64_t> changedTasks(const json& changes)
{
    std::vector<std::int64_t> ids;
    for (const auto& change : changes["changes"]) ids.push_back(change["task_id"].get<std::int64_t>());
    return ids;
}

TEST(SampleContentTest, DatesAreFixedOffsetsFromTheInstant)
{
    // The hub arrives wrapped in an "overview" member, while the timeline and the board changes
    // are bare objects.
    const auto hub = json::parse(SampleData::projectHubData(now))["overview"];
    const auto timeline = json::parse(SampleData::timelineData(now, false));
    const auto changes = json::parse(SampleData::boardChangesData(now, false));
    // Each expected date is noon on 10 January less a fixed span: 2 hours gives 10:00 the same
    // day, 30 hours gives 06:00 on the 9th, and 40 hours gives 20:00 on the 8th, shared by the
    // hub's since and the timeline's read_at. The pointers use array positions, so reordering the
    // generated lines, people, entries or changes means changing these rows too.
    const struct {
        const json& document;
        const char* pointer;
        const char* date;
    } cases[] = {
        {hub, "/generated_at", "2030-01-10T12:00:00.000Z"},
        {hub, "/since", "2030-01-08T20:00:00.000Z"},
        {hub, "/lines/0/occurred_at", "2030-01-10T10:00:00.000Z"},
        {hub, "/lines/4/occurred_at", "2030-01-09T06:00:00.000Z"},
        {hub, "/client/people/1/last_seen_at", "2030-01-04T12:00:00.000Z"},
        {hub, "/client/people/2/invited_at", "2030-01-08T12:00:00.000Z"},
        {timeline, "/read_at", "2030-01-08T20:00:00.000Z"},
        {timeline, "/entries/1/completed_at", "2030-01-10T05:30:00.000Z"},
        {timeline, "/entries/5/completed_at", "2030-01-07T09:00:00.000Z"},
        {changes, "/since", "2030-01-09T23:00:00.000Z"},
        {changes, "/changes/4/occurred_at", "2030-01-10T10:30:00.000Z"},
    };
    // Looking up a pointer with at() throws when the path is absent, so a renamed member fails the
    // test instead of passing unnoticed.
    for (const auto& c : cases) EXPECT_EQ(c.document.at(json::json_pointer(c.pointer)), c.date) << c.pointer;
    // This person has an invitation date but has not been seen yet, which must be written as null.
    EXPECT_TRUE(hub["client"]["people"][2]["last_seen_at"].is_null());

    // The same instant gives the same content.
    EXPECT_EQ(SampleData::timelineData(now, true), SampleData::timelineData(now, true));
    EXPECT_EQ(SampleData::projectHubData(now), SampleData::projectHubData(now));
}

TEST(SampleContentTest, DecodesAsTheServersRecords)
{
    const auto hub = decodeInEnvelope<ProjectHubEnvelope>()(SampleData::projectHubData(now));
    EXPECT_EQ(hub.lines.size(), 5u);
    ASSERT_TRUE(hub.client.has_value());
    EXPECT_EQ(hub.client->people.size(), 3u);
    for (bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "guest" : "member");
        const auto timeline = decodeJSON<ProjectTimeline>(SampleData::timelineData(now, asGuest));
        EXPECT_EQ(timeline.entries.size(), 6u);
        EXPECT_FALSE(decodeJSON<BoardChanges>(SampleData::boardChangesData(now, asGuest)).isEmpty());
    }
}

TEST(SampleContentTest, NamesTheSampleTasksByTheirTitles)
{
    std::map<std::int64_t, std::string> titles;
    for (const auto& task : SampleData::tasks()) titles[task.id] = task.title;
    const auto hub = json::parse(SampleData::projectHubData(now))["overview"];
    for (const auto& line : hub["lines"]) {
        // A hub line need not concern a task.
        if (line["task"].is_null()) continue;
        // Indexing the map with an unknown id yields an empty title, so a line that points at a
        // task outside the sample list fails here too.
        EXPECT_EQ(line["task"]["title"], titles[line["task"]["id"].get<std::int64_t>()]) << line["task"]["identifier"];
    }
    const auto timeline = json::parse(SampleData::timelineData(now, false));
    for (const auto& entry : timeline["entries"])
        EXPECT_TRUE(titles.contains(entry["task_id"].get<std::int64_t>())) << entry["identifier"];
    // Changes are checked by id alone; the helper does not read their titles.
    for (std::int64_t id : changedTasks(json::parse(SampleData::boardChangesData(now, false))))
        EXPECT_TRUE(titles.contains(id)) << id;
}

TEST(SampleContentTest, TheGuestTimelineHidesCreditsAndPaths)
{
    const auto member = json::parse(SampleData::timelineData(now, false))["entries"];
    const auto guest = json::parse(SampleData::timelineData(now, true))["entries"];
    // Both sizes are asserted first because the loop below indexes the two lists in step.
    ASSERT_EQ(member.size(), 6u);
    ASSERT_EQ(guest.size(), 6u);
    for (std::size_t i = 0; i < member.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(guest[i]["credit"].is_null());
        // For a member, the small entries are exactly those whose credit has no pull request. The
        // credit object itself is still there.
        EXPECT_EQ(member[i]["credit"]["pull_request"].is_null(), member[i]["small"].get<bool>());
    }
    ASSERT_EQ(member[1]["code"]["top"].size(), 5u);
    for (std::size_t row = 0; row < 5; ++row) {
        EXPECT_TRUE(member[1]["code"]["top"][row].contains("path"));
        // The path is left out for a guest, not set to null, while the added line count stays the
        // same as the member's.
        EXPECT_FALSE(guest[1]["code"]["top"][row].contains("path"));
        EXPECT_EQ(guest[1]["code"]["top"][row]["added"], member[1]["code"]["top"][row]["added"]);
    }
}

TEST(SampleContentTest, TheTimelineHasSixFinishedEntriesWithTheirTwelveMembersAndNothingElse)
{
    // Whole key sets are compared, so an extra member fails as surely as a missing one. Adding a
    // member to the generated timeline means adding it here.
    const std::set<std::string> timelineKeys{"generated_at", "read_at",  "new_count",  "in_progress_count",
                                             "in_review_count", "entries", "next_before"};
    const std::set<std::string> entryKeys{"task_id", "identifier",    "completed_at", "small",
                                          "headline", "body",         "written",      "writing",
                                          "worth_knowing", "picture", "code",         "credit"};
    const auto keysOf = [](const json& object) {
        std::set<std::string> keys;
        for (const auto& member : object.items()) keys.insert(member.key());
        return keys;
    };
    for (bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "guest" : "member");
        const auto timeline = json::parse(SampleData::timelineData(now, asGuest));
        EXPECT_EQ(keysOf(timeline), timelineKeys);
        std::vector<std::int64_t> ids;
        for (const auto& entry : timeline["entries"]) {
            SCOPED_TRACE(entry["identifier"].dump());
            ids.push_back(entry["task_id"].get<std::int64_t>());
            EXPECT_EQ(keysOf(entry), entryKeys);
            EXPECT_EQ(entry["written"], true);
            EXPECT_EQ(entry["writing"], false);
        }
        // Six entries in this order, for guest and member alike: the flag changes what an entry
        // shows, never which entries there are.
        EXPECT_THAT(ids, ElementsAre(24, 18, 30, 60, 61, 62));
    }
}

TEST(SampleContentTest, TheGuestSeesTheLaterBoardChangesOnly)
{
    const auto member = json::parse(SampleData::boardChangesData(now, false));
    EXPECT_THAT(changedTasks(member), ElementsAre(17, 18, 24, 59, 60));
    // The guest's list is the member's without its first two changes, 17 and 18.
    EXPECT_THAT(changedTasks(json::parse(SampleData::boardChangesData(now, true))), ElementsAre(24, 59, 60));

    EXPECT_TRUE(member["changes"][0]["arrived_at"].is_null());
    // Only the first change lacks an arrival time; the other four arrived at the moment they
    // occurred.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(member["changes"][i]["arrived_at"], member["changes"][i]["occurred_at"]) << i;
    EXPECT_EQ(member["changes"][1]["by"]["agent"], "Claude Code");
    EXPECT_TRUE(member["changes"][0]["by"]["agent"].is_null());
}

TEST(SampleContentTest, HistoryFeedsStartWithTheTaskAndTheProject)
{
    const auto project = SampleData::projectDetails(now);
    const auto& taskHistory = SampleData::taskHistory();
    ASSERT_FALSE(taskHistory.entries.empty());

    const auto feeds = SampleData::historiesFrom(taskHistory, project, HistoryPage{});
    ASSERT_EQ(feeds.size(), 2u);
    // The task feed's key comes from the subject of the page's first entry, and the Project feed's
    // key from the first Project. An empty page still makes a Project feed, because its key does
    // not depend on the entries.
    EXPECT_EQ(feeds.at(HistoryScope::task(taskHistory.entries.front().subject.id)).entries, taskHistory.entries);
    EXPECT_TRUE(feeds.at(HistoryScope::project(project.front().id)).entries.empty());

    // With no task entries there is no id to file a task feed under, so only the Project feed is
    // left. The task page is passed in the Project's place here to show that nextBefore is carried
    // over.
    const auto withoutTaskHistory = SampleData::historiesFrom(HistoryPage{}, project, taskHistory);
    ASSERT_EQ(withoutTaskHistory.size(), 1u);
    EXPECT_EQ(withoutTaskHistory.at(HistoryScope::project(project.front().id)).nextBefore, taskHistory.nextBefore);
    // Without a Project, a page that has entries is dropped, as nothing gives it a key.
    EXPECT_TRUE(SampleData::historiesFrom(HistoryPage{}, {}, taskHistory).empty());

    EXPECT_EQ(SampleData::histories(now).size(), 2u);
}

} // namespace
} // namespace kestrove::test
