/*
 * Pins down MacRecording, a value that maps project ids to recorded folders and keeps a set of
 * skipped ids, a refused flag and the time of the last catch-up beside them. Setup answers enter
 * through record, sync answers through absorb, and skip gives a folder up; shouldCatchUp,
 * projectsNeedingFolders and finishLine then read that same state. storedData and fromStoredData
 * carry it through JSON, and data that does not decode gives an empty memory. The calls that take
 * projects are given the small Project type declared here, so they can rely on no more than its
 * fields.
 */
#include "KestroveKit/Records/MacRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

// The fields the memory reads from a Project of the Project list.
struct Project {
    std::int64_t id = 0;
    std::string key;
    std::optional<Instant> archivedAt;
    std::optional<std::string> repositoryRemote;
    std::optional<ProjectRole> role;

    // Lets whole project lists be compared, as the finish line's projects are with those needing
    // folders.
    friend bool operator==(const Project&, const Project&) = default;
};

// A fixed instant stands in for the clock, so the interval and archive cases give the same result
// on every run.
const Instant someTime = Instant(std::chrono::seconds(1'760'000'000));

// The project comes last here, though it is second in SyncAnswerLine, so that lines without one
// can leave it out.
SyncAnswerLine syncLine(std::string path, SyncAnswerState state, std::optional<std::string> project = std::nullopt)
{
    return SyncAnswerLine{std::move(path), std::move(project), state, std::nullopt, 0, false};
}

// Between them the two entries have hook and message both set and unset, and manual both true and
// false, so a round trip meets each form.
MacRecording memoryWithFolders()
{
    MacRecording memory;
    memory.folders[1] = RecordedFolder{"/a", "husky", false, std::nullopt};
    memory.folders[2] = RecordedFolder{"/b", std::nullopt, true, "Add the hook"};
    return memory;
}

TEST(MacRecording, StoredFormRoundTripsWithReferenceDateSeconds)
{
    MacRecording memory = memoryWithFolders();
    memory.skipped = {5, 9};
    memory.refused = true;
    // 978'307'200 is the Unix time of 1 January 2001 UTC, the reference date of the stored form.
    // The instant is 100.25 seconds after it, and 100.25 is what the JSON below must hold; writing
    // Unix seconds instead would still survive a round trip but fail there.
    memory.lastCatchUp = Instant(std::chrono::seconds(978'307'200 + 100)) + 250ms;
    const auto data = memory.storedData();
    ASSERT_TRUE(data);
    EXPECT_EQ(MacRecording::fromStoredData(data), memory);

    const JSONValue tree = readJSON(*data);
    // Ids become string keys, since JSON object keys are text. An unset hook or message is left
    // out rather than written as null: folder 1 has no message and folder 2 no hook.
    EXPECT_EQ(tree, readJSON(R"({"folders": {"1": {"path": "/a", "hook": "husky", "manual": false},
        "2": {"path": "/b", "manual": true, "message": "Add the hook"}}, "skipped": [5, 9], "refused": true,
        "lastCatchUp": 100.25})"));
    // With no catch-up yet, the key itself is missing from the text.
    EXPECT_EQ(MacRecording{}.storedData()->find("lastCatchUp"), std::string::npos);
}

TEST(MacRecording, StoredDataThatDoesNotDecodeIsANewMemory)
{
    // The valid counterpart of the rows below. It shows that lastCatchUp, hook and message may be
    // absent, so the rows fail for their own defect.
    const std::string good = R"({"folders": {"7": {"path": "/p", "manual": false}}, "skipped": [3], "refused": false})";
    EXPECT_EQ(MacRecording::fromStoredData(good).folders.at(7).path, "/p");
    // Each row breaks one thing: a folder id that is not a number, an id with trailing text (a
    // parser that stops at the first non-digit would accept "7x" as 7), a missing refused,
    // skipped, folders or manual, a fractional id, a date given as text instead of seconds, and
    // text that is no JSON. One bad part discards the whole memory; nothing is salvaged.
    const std::vector<std::string> broken{
        R"({"folders": {"seven": {"path": "/p", "manual": false}}, "skipped": [], "refused": false})",
        R"({"folders": {"7x": {"path": "/p", "manual": false}}, "skipped": [], "refused": false})",
        R"({"folders": {}, "skipped": []})",
        R"({"folders": {}, "refused": false})",
        R"({"skipped": [], "refused": false})",
        R"({"folders": {"7": {"path": "/p"}}, "skipped": [], "refused": false})",
        R"({"folders": {}, "skipped": [1.5], "refused": false})",
        R"({"folders": {}, "skipped": [], "refused": false, "lastCatchUp": "2025-01-01T00:00:00Z"})",
        "not json",
    };
    for (const auto& data : broken)
        EXPECT_EQ(MacRecording::fromStoredData(data), MacRecording{}) << data;
    EXPECT_EQ(MacRecording::fromStoredData(std::nullopt), MacRecording{});
}

TEST(MacRecording, DefaultsKey)
{
    // The address goes in unchanged, trailing slash included, so the same server written without
    // the slash would have a different key.
    EXPECT_EQ(MacRecordingMemory::key("https://k.example/", 4, 12), "macRecording.https://k.example/.4.12");
}

TEST(MacRecording, RecordOnlyRecordingOrManualLines)
{
    MacRecording memory;
    memory.skipped = {3};
    memory.refused = true;
    const MacRecording before = memory;
    // A failed setup must leave everything as it was, including the skip of this very project and
    // the refusal.
    memory.record(SetupAnswerLine{"/x", std::nullopt, SetupAnswerState::failed, std::nullopt, "no"}, 3);
    EXPECT_EQ(memory, before);

    // The entry is filed under the id passed in, 3, and not under the line's "KV". Having a folder
    // again also ends the project's skip and the refusal.
    memory.record(SetupAnswerLine{"/x", "KV", SetupAnswerState::manual, "hooks", "later"}, 3);
    EXPECT_EQ(memory.folders.at(3), (RecordedFolder{"/x", "hooks", true, "later"}));
    EXPECT_TRUE(memory.skipped.empty());
    EXPECT_FALSE(memory.refused);

    // A later answer replaces the entry whole: the old hook and message do not linger, and manual
    // turns false again.
    memory.record(SetupAnswerLine{"/y", std::nullopt, SetupAnswerState::recording, std::nullopt, std::nullopt}, 3);
    EXPECT_EQ(memory.folders.at(3), (RecordedFolder{"/y", std::nullopt, false, std::nullopt}));
}

TEST(MacRecording, SkipClearsRefusalOnlyWithTheLastFolder)
{
    MacRecording memory = memoryWithFolders();
    memory.refused = true;
    // Skipping drops the folder and remembers the id. Folder 2 is still there, so the refusal
    // still concerns something and stays.
    memory.skip(1);
    EXPECT_EQ(memory.skipped, (std::set<std::int64_t>{1}));
    EXPECT_FALSE(memory.folders.contains(1));
    EXPECT_TRUE(memory.refused);
    memory.skip(2);
    EXPECT_FALSE(memory.refused);
}

TEST(MacRecording, AbsorbForgetsGoneAndUnreportedFolders)
{
    MacRecording memory = memoryWithFolders();
    SyncAnswer answer{{syncLine("/a", SyncAnswerState::error), syncLine("/b", SyncAnswerState::gone)}, false, {}};
    // With no projects and no markers nothing can be adopted, which isolates the forgetting. An
    // error keeps folder 1, as it may pass, while gone removes folder 2.
    memory.absorb(answer, someTime, std::vector<Project>{}, [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(memory.folders.size(), 1u);
    EXPECT_TRUE(memory.folders.contains(1));
    EXPECT_EQ(memory.lastCatchUp, someTime);

    struct Case {
        MacRecording memory;
        bool refused;
    };
    // A refused answer with no lines empties the folders in both cases, but the refusal is
    // remembered only if there were folders to lose. A Mac that recorded nothing stays unrefused.
    for (const Case& c : {Case{memoryWithFolders(), true}, Case{MacRecording{}, false}}) {
        MacRecording refusedMemory = c.memory;
        refusedMemory.absorb(SyncAnswer{{}, true, {}}, someTime, std::vector<Project>{},
                             [](const std::string&) { return std::nullopt; });
        EXPECT_TRUE(refusedMemory.folders.empty());
        EXPECT_EQ(refusedMemory.refused, c.refused);
    }
}

TEST(MacRecording, AbsorbAdoptsFoldersWhoseMarkerNamesTheProject)
{
    const std::vector<Project> projects{
        {1, "KV", std::nullopt, "git@x:kv", ProjectRole::member},
        {2, "AR", someTime, "git@x:ar", ProjectRole::lead},
        {3, "GU", std::nullopt, "git@x:gu", ProjectRole::guest},
        {4, "LD", std::nullopt, std::nullopt, ProjectRole::lead},
        {5, "MK", std::nullopt, std::nullopt, ProjectRole::lead},
    };
    // Case varies on purpose: for /kv the marker says "kv", the line "Kv" and the project key
    // "KV", and they must still match.
    const std::map<std::string, std::string> markers{{"/kv", "kv"}, {"/kv2", "KV"}, {"/ar", "AR"}, {"/gu", "GU"},
                                                     {"/ld", "LD"}, {"/err", "LD"}, {"/mk", "OTHER"}};
    auto marker = [&](const std::string& path) -> std::optional<std::string> {
        auto found = markers.find(path);
        // Wrapping the found text in an optional gives both arms of the conditional a common type
        // with nullopt.
        return found == markers.end() ? std::nullopt : std::optional(found->second);
    };
    // Only KV gains a folder, and /kv keeps it because it comes before /kv2. Of the rest, /err
    // reports an error, /ar belongs to an archived project, /gu to one where the role is guest,
    // /ld names no project, the marker of /mk says OTHER, and /none matches neither a project nor
    // a marker.
    SyncAnswer answer{{syncLine("/err", SyncAnswerState::error, "LD"), syncLine("/kv", SyncAnswerState::waiting, "Kv"),
                       syncLine("/kv2", SyncAnswerState::caughtUp, "KV"), syncLine("/ar", SyncAnswerState::skipped, "AR"),
                       syncLine("/gu", SyncAnswerState::unknown, "GU"), syncLine("/ld", SyncAnswerState::unknown, ""),
                       syncLine("/mk", SyncAnswerState::waiting, "MK"), syncLine("/none", SyncAnswerState::waiting, "ZZ")},
                      false,
                      {}};
    MacRecording memory;
    memory.refused = true;
    memory.absorb(answer, someTime, projects, marker);
    // Adopting a folder ends an earlier refusal, as recording one does.
    EXPECT_FALSE(memory.refused);
    EXPECT_EQ(memory.folders, (std::map<std::int64_t, RecordedFolder>{{1, {"/kv", std::nullopt, false, std::nullopt}}}));

    MacRecording refusedAnswer;
    // The same lines in a refused answer adopt nothing, and since the memory held no folders
    // before, no refusal is noted either.
    answer.refused = true;
    refusedAnswer.absorb(answer, someTime, projects, marker);
    EXPECT_TRUE(refusedAnswer.folders.empty());
    EXPECT_FALSE(refusedAnswer.refused);
}

TEST(MacRecording, ShouldCatchUpTable)
{
    struct Case {
        bool folders;
        bool refused;
        std::optional<Instant> last;
        bool evenWhenIdle;
        bool expected;
    };
    const Instant now = someTime;
    // A catch-up is due from exactly 30 minutes on: 29 min 59 s is too early. A last time ahead of
    // now, as after the clock is set back, also counts as due; otherwise catching up would stall
    // until the clock caught up. A refusal or a lack of folders holds it back unless evenWhenIdle
    // is set.
    const std::vector<Case> cases{
        {true, false, now - 29min - 59s, false, false},
        {true, false, now - 30min, false, true},
        {true, false, now + 1s, false, true},
        {true, false, std::nullopt, false, true},
        {true, true, std::nullopt, false, false},
        {true, true, std::nullopt, true, true},
        {false, false, std::nullopt, false, false},
        {false, false, std::nullopt, true, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        MacRecording memory = cases[i].folders ? memoryWithFolders() : MacRecording{};
        memory.refused = cases[i].refused;
        memory.lastCatchUp = cases[i].last;
        EXPECT_EQ(memory.shouldCatchUp(now, cases[i].evenWhenIdle), cases[i].expected) << "row " << i;
    }
}

TEST(MacRecording, WhoNeedsAFolderAndTheFinishLine)
{
    // Only A and J need a folder: member and lead qualify, while admin, guest, unknown and no role
    // do not. E is archived, F has no remote, G already has a folder and H was skipped. The empty
    // remote of A still counts as one; only an absent remote rules a project out.
    const std::vector<Project> projects{
        {1, "A", std::nullopt, "", ProjectRole::member},  {2, "B", std::nullopt, "r", ProjectRole::admin},
        {3, "C", std::nullopt, "r", ProjectRole::guest},  {4, "D", std::nullopt, "r", std::nullopt},
        {5, "E", someTime, "r", ProjectRole::lead},       {6, "F", std::nullopt, std::nullopt, ProjectRole::lead},
        {7, "G", std::nullopt, "r", ProjectRole::lead},   {8, "H", std::nullopt, "r", ProjectRole::lead},
        {9, "I", std::nullopt, "r", ProjectRole::unknown}, {10, "J", std::nullopt, "r", ProjectRole::lead},
    };
    MacRecording memory;
    memory.folders[7] = RecordedFolder{"/g", std::nullopt, false, std::nullopt};
    memory.skipped = {8};
    const auto needing = memory.projectsNeedingFolders(projects);
    std::vector<std::int64_t> ids;
    for (const auto& project : needing)
        ids.push_back(project.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 10}));

    auto line = memory.finishLine(projects);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, FinishLine<Project>::Kind::needFolders);
    EXPECT_EQ(line->projects, needing);

    // G alone has its folder, so there is nothing to say until a refusal turns the same input into
    // the stopped line.
    EXPECT_EQ(memory.finishLine(std::vector<Project>{projects[6]}), std::nullopt);
    memory.refused = true;
    line = memory.finishLine(std::vector<Project>{projects[6]});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, FinishLine<Project>::Kind::stopped);
}

} // namespace
} // namespace kestrove
