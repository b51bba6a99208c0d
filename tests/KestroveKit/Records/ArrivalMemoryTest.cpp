/*
 * Covers the memory of which projects were seen waiting for their first work and which have been
 * celebrated, and the banner that depends on it. A waiting signal puts a project id in the first
 * set, and celebrating moves it to the second for good. The memory is stored as JSON under a key
 * made of server, user and company. The banner tests start from a linked project recorded on this
 * Mac and change one circumstance per row.
 */
#include "KestroveKit/Records/ArrivalMemory.h"

#include "KestroveKit/Records/MacRecording.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Kind = RecordingSignal::Kind;

TEST(ArrivalMemory, NoteOnlyWhileWaitingAndCelebrateOnce)
{
    struct Row {
        RecordingSignal signal;
        bool added;
    };
    const std::vector<Row> rows{
        {RecordingSignal::recording(instantAt(1), std::nullopt), false},
        {RecordingSignal::plain(Kind::none), false},
        {RecordingSignal::plain(Kind::notRecording), false},
        {RecordingSignal::plain(Kind::stopped), false},
        {RecordingSignal::plain(Kind::notThisMac), false},
        {RecordingSignal::plain(Kind::waitingForPush), true},
        {RecordingSignal::plain(Kind::waitingForDesign), true},
    };
    for (const Row& row : rows) {
        // A new memory per row, so an id added by one signal cannot hide what the next one does.
        ArrivalMemory memory;
        EXPECT_EQ(memory.note(row.signal, 17), row.added) << static_cast<int>(row.signal.kind());
        EXPECT_EQ(memory.waiting.contains(17), row.added);
        EXPECT_TRUE(memory.celebrated.empty());
    }

    ArrivalMemory memory;
    EXPECT_TRUE(memory.note(RecordingSignal::plain(Kind::waitingForDesign), 17));
    // The return value tells whether the memory changed, not whether the signal was a waiting one.
    EXPECT_FALSE(memory.note(RecordingSignal::plain(Kind::waitingForPush), 17)); // already there
    EXPECT_TRUE(memory.celebrate(17));
    // Celebrating takes the id out of the waiting set as well as adding it to the celebrated one.
    EXPECT_EQ(memory, (ArrivalMemory{{}, {17}}));
    EXPECT_FALSE(memory.celebrate(17));
    EXPECT_TRUE(memory.celebrate(4)); // never seen waiting
    EXPECT_EQ(memory, (ArrivalMemory{{}, {4, 17}}));
}

TEST(ArrivalMemory, StoredUnderItsScopeInDefaultCoding)
{
    InMemoryUserDefaults defaults;
    const ArrivalMemory memory{{3, 9}, {1}};
    memory.save("https://k.example:8443/", 4, 12, defaults);
    const auto stored = defaults.data("workArrivals.https://k.example:8443/.4.12");
    ASSERT_TRUE(stored);
    // Parsed values are compared, so the order of the two keys in the stored text does not matter.
    EXPECT_EQ(readJSON(*stored), readJSON(R"({"waiting": [3, 9], "celebrated": [1]})"));
    EXPECT_EQ(ArrivalMemory::load("https://k.example:8443/", 4, 12, defaults), memory);
    // Another spelling of the server, user or company is another memory.
    EXPECT_EQ(ArrivalMemory::load("https://k.example:8443", 4, 12, defaults), ArrivalMemory{});
    EXPECT_EQ(ArrivalMemory::load("https://K.example:8443/", 4, 12, defaults), ArrivalMemory{});
    EXPECT_EQ(ArrivalMemory::load("https://k.example:8443/", 12, 4, defaults), ArrivalMemory{});
    EXPECT_EQ(ArrivalMemory::key("https://k.example/", 4, 12), "workArrivals.https://k.example/.4.12");
}

TEST(ArrivalMemory, StoredDataThatDoesNotDecodeIsAnEmptyMemory)
{
    // Unknown keys are ignored, but both known ones are required and must be arrays of whole
    // numbers. There is no partial result: in the row with 1.5 the readable waiting list is
    // dropped too.
    EXPECT_EQ(ArrivalMemory::fromStoredData(R"({"celebrated": [2], "waiting": [], "other": true})"),
              (ArrivalMemory{{}, {2}}));
    const std::vector<std::string> broken{
        R"({"waiting": [3]})",
        R"({"celebrated": [3]})",
        R"({"waiting": null, "celebrated": []})",
        R"({"waiting": [3], "celebrated": [1.5]})",
        R"({"waiting": ["3"], "celebrated": []})",
        R"({"waiting": {"3": 3}, "celebrated": []})",
        R"([[3], [1]])",
        "",
        "{",
    };
    for (const std::string& data : broken)
        EXPECT_EQ(ArrivalMemory::fromStoredData(data), ArrivalMemory{}) << data;
    EXPECT_EQ(ArrivalMemory::fromStoredData(std::nullopt), ArrivalMemory{});

    // The next save overwrites what could not be read.
    InMemoryUserDefaults defaults;
    // This text lacks the celebrated key, so loading gives an empty memory and the waiting 3 is
    // lost. Celebrating 3 then leaves it in the celebrated set alone.
    defaults.setData(ArrivalMemory::key("s", 1, 2), R"({"waiting": [3]})");
    ArrivalMemory memory = ArrivalMemory::load("s", 1, 2, defaults);
    memory.celebrate(3);
    memory.save("s", 1, 2, defaults);
    EXPECT_EQ(ArrivalMemory::load("s", 1, 2, defaults), (ArrivalMemory{{}, {3}}));
}

// A member's live Project, linked to a repository that this Mac records.
ProjectDetail linkedProject()
{
    ProjectDetail project;
    project.id = 17;
    project.role = ProjectRole::member;
    project.repositoryRemote = "git@github.com:tovra/kestrel-vista.git";
    // Linked, nothing unrecorded and no right to answer: the rows about an unasked project start
    // from these values.
    project.work = ProjectWork{WorkAnswer::linked, std::nullopt, 0, std::nullopt, false};
    // The order matters: a row below removes everyone after the first member, which must leave no
    // lead.
    project.members = {membership(1, "Cy", ProjectRole::member), membership(2, "Ann", ProjectRole::lead),
                       membership(3, "Bo", ProjectRole::lead)};
    return project;
}

MacRecording recordingHere()
{
    // The folder is filed under the project's id; clearing it is how a row makes this Mac one that
    // does not record the project.
    MacRecording memory;
    memory.folders[17] = RecordedFolder{"/work/kv", std::nullopt, false, std::nullopt};
    return memory;
}

TEST(WorkBanner, OneBannerByTheRules)
{
    using Change = std::function<void(ProjectDetail&, MacRecording&, ArrivalMemory&)>;
    const auto pushed = [](ProjectDetail& p) {
        p.lastPush = ProjectLastPush{instantAt(5), std::nullopt, "KV-42 Board"};
    };
    // A design counts as arrived through an enabled app that has a recorded time.
    const auto designed = [](ProjectDetail& p) {
        ProjectAgentApp app;
        app.key = "figma";
        app.enabled = true;
        app.lastRecordedAt = instantAt(6);
        p.agentApps = {app};
    };
    const auto notAsked = [](ProjectDetail& p) { p.work->answer = WorkAnswer::notAsked; };
    struct Row {
        std::string what;
        Change change;
        std::optional<WorkBanner> banner;
    };
    const auto seenWaiting = [](ArrivalMemory& a) { a.waiting.insert(17); };
    const std::vector<Row> rows{
        {"nothing to say", [](ProjectDetail&, MacRecording&, ArrivalMemory&) {}, std::nullopt},
        {"not asked", [&](ProjectDetail& p, MacRecording&, ArrivalMemory&) {
             // Gives Ask with the right to answer, Ann as the lead to turn to and 3 unrecorded
             // items. Without a lead the name stays empty, as the next row shows.
             notAsked(p);
             p.work->canAnswer = true;
             p.work->unrecorded = 3;
         },
         WorkBanner{WorkBanner::Ask{true, "Ann", 3}}},
        {"not asked, no lead", [&](ProjectDetail& p, MacRecording&, ArrivalMemory&) {
             notAsked(p);
             p.members.erase(p.members.begin() + 1, p.members.end());
         },
         WorkBanner{WorkBanner::Ask{false, std::nullopt, 0}}},
        {"not asked, guest", [&](ProjectDetail& p, MacRecording&, ArrivalMemory&) {
             // A guest gets no question, and neither does anyone on an archived project.
             notAsked(p);
             p.role = ProjectRole::guest;
         },
         std::nullopt},
        {"not asked, archived", [&](ProjectDetail& p, MacRecording&, ArrivalMemory&) {
             notAsked(p);
             p.archivedAt = instantAt(1);
         },
         std::nullopt},
        {"no work record", [](ProjectDetail& p, MacRecording&, ArrivalMemory&) { p.work.reset(); }, std::nullopt},
        {"first design", [&](ProjectDetail& p, MacRecording&, ArrivalMemory& a) {
             designed(p);
             seenWaiting(a);
         },
         WorkBanner{WorkBanner::FirstArrival{std::nullopt, false}}},
        {"first push", [&](ProjectDetail& p, MacRecording&, ArrivalMemory& a) {
             // With both a push and a design present the push wins: the banner carries its title
             // and a true flag, where a design alone gives no title and false.
             pushed(p);
             designed(p);
             seenWaiting(a);
         },
         WorkBanner{WorkBanner::FirstArrival{"KV-42 Board", true}}},
        {"push never seen waiting", [&](ProjectDetail& p, MacRecording&, ArrivalMemory&) { pushed(p); },
         std::nullopt},
        {"design after celebration", [&](ProjectDetail& p, MacRecording&, ArrivalMemory& a) {
             // The id must be waiting before it is celebrated; the other way round it would end up
             // in both sets, which is the next row's case.
             designed(p);
             seenWaiting(a);
             a.celebrate(17);
         },
         std::nullopt},
        {"celebrated but waiting again", [&](ProjectDetail& p, MacRecording&, ArrivalMemory& a) {
             designed(p);
             // Both sets are filled directly to reach a state that celebrate alone does not leave
             // behind. The celebrated set wins, so the banner does not come twice.
             a.celebrated.insert(17);
             seenWaiting(a);
         },
         std::nullopt},
        {"pushes, no folder here", [&](ProjectDetail& p, MacRecording& m, ArrivalMemory& a) {
             // The missing folder outranks the first arrival, although the push is there and the
             // project was seen waiting.
             pushed(p);
             m.folders.clear();
             seenWaiting(a);
         },
         WorkBanner{WorkBanner::ThisMacIsntRecording{}}},
        {"still waiting", [&](ProjectDetail&, MacRecording&, ArrivalMemory& a) { seenWaiting(a); }, std::nullopt},
        {"refused", [&](ProjectDetail& p, MacRecording& m, ArrivalMemory& a) {
             // The folder is still recorded here, yet the refused flag silences the first-arrival
             // banner.
             pushed(p);
             m.refused = true;
             seenWaiting(a);
         },
         std::nullopt},
    };
    for (const Row& row : rows) {
        // Everything is rebuilt for each row, so edits cannot leak into the next one.
        ProjectDetail project = linkedProject();
        MacRecording memory = recordingHere();
        ArrivalMemory arrivals;
        row.change(project, memory, arrivals);
        // The two sets are passed separately and compared without being celebrated here; choosing
        // a banner and marking it as shown are separate steps.
        EXPECT_EQ(WorkBanner::of(project, memory, arrivals.waiting, arrivals.celebrated), row.banner) << row.what;
    }
}

} // namespace
} // namespace kestrove::test
