/*
 * Checks which signal a Project shows about its recording, judged from the Project's detail and
 * from what this Mac remembers. Every row of the main table starts from the same linked Project
 * with a folder here, applies one or more small changes to the two records, and compares the
 * resulting signal. The changes are named functions, so a row reads as a list of departures from
 * that base. A last test covers equality, hash and the times of a signal.
 */
#include "KestroveKit/Records/RecordingSignal.h"

#include "KestroveKit/Records/MacRecording.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

using Kind = RecordingSignal::Kind;

// Two different times, so that a signal with push and design swapped would not compare equal.
const Instant pushAt = instantAt(1'772'000'000);
const Instant designAt = instantAt(1'772'100'000);

ProjectAgentApp agentApp(std::string key, bool enabled, std::optional<Instant> lastRecordedAt)
{
    ProjectAgentApp app;
    // The key is copied here before the next line moves it into the name; the other way round, the
    // key would be taken from a moved-from string.
    app.key = key;
    app.name = std::move(key);
    app.enabled = enabled;
    app.lastRecordedAt = lastRecordedAt;
    return app;
}

// A member's live Project, linked to a repository, that nothing has reached yet.
ProjectDetail linkedProject()
{
    ProjectDetail project;
    // The same id is the folder's key in recordingHere and the entry made by skipped. If they
    // differ, memory no longer refers to this Project.
    project.id = 17;
    project.key = "KV";
    project.role = ProjectRole::member;
    project.repositoryRemote = "git@github.com:tovra/kestrel-vista.git";
    project.work = ProjectWork{WorkAnswer::linked, std::nullopt, 0, std::nullopt, true};
    return project;
}

// This Mac records the Project from a folder.
MacRecording recordingHere()
{
    MacRecording memory;
    memory.folders[17] = RecordedFolder{"/work/kv", "hooks", false, std::nullopt};
    return memory;
}

using Change = std::function<void(ProjectDetail&, MacRecording&)>;

// Runs the changes in the order given. The list is captured by value, since the returned function
// outlives the parameter. A change that writes to the work record, such as notAsked, can't follow
// noWork, because it dereferences the optional.
Change all(std::vector<Change> changes)
{
    return [changes](ProjectDetail& project, MacRecording& memory) {
        for (const Change& change : changes)
            change(project, memory);
    };
}

const Change guest = [](ProjectDetail& p, MacRecording&) { p.role = ProjectRole::guest; };
const Change admin = [](ProjectDetail& p, MacRecording&) { p.role = ProjectRole::admin; };
const Change noRole = [](ProjectDetail& p, MacRecording&) { p.role.reset(); };
// Any time would do here; only its presence makes the Project archived.
const Change archived = [](ProjectDetail& p, MacRecording&) { p.archivedAt = pushAt; };
const Change noWork = [](ProjectDetail& p, MacRecording&) { p.work.reset(); };
const Change notAsked = [](ProjectDetail& p, MacRecording&) { p.work->answer = WorkAnswer::notAsked; };
const Change nothingToRecord = [](ProjectDetail& p, MacRecording&) { p.work->answer = WorkAnswer::nothingToRecord; };
const Change pushed = [](ProjectDetail& p, MacRecording&) {
    p.lastPush = ProjectLastPush{pushAt, std::nullopt, "KV-1"};
};
const Change noRemote = [](ProjectDetail& p, MacRecording&) { p.repositoryRemote.reset(); };
const Change noFolder = [](ProjectDetail&, MacRecording& m) { m.folders.clear(); };
// The folder is removed as well, so that the row tests the skip alone and not a remembered folder
// beside it.
const Change skipped = [](ProjectDetail&, MacRecording& m) {
    m.folders.clear();
    m.skipped.insert(17);
};
const Change refused = [](ProjectDetail&, MacRecording& m) { m.refused = true; };
// Enabled apps without a recorded time: they can make the signal wait for a design, but don't
// count as one.
const Change twoIdleApps = [](ProjectDetail& p, MacRecording&) {
    p.agentApps = {agentApp("figma", true, std::nullopt), agentApp("paper", true, std::nullopt)};
};
// The expected time is that of the paper app. The figma app is five hours older, so taking the
// first app would fail, and the disabled app is an hour newer, so counting it would fail too.
const Change designs = [](ProjectDetail& p, MacRecording&) {
    p.agentApps = {agentApp("figma", true, designAt - std::chrono::hours(5)), agentApp("paper", true, designAt),
                   agentApp("off", false, designAt + std::chrono::hours(1))};
};
const Change disabledDesigns = [](ProjectDetail& p, MacRecording&) {
    p.agentApps = {agentApp("off", false, designAt)};
};

// A guest, an archived Project or a missing work record gives none, even with pushes. A push or
// design then counts for more than the answer: nothingToRecord with designs is still recording.
// Without either, nothingToRecord gives none and notAsked gives notRecording, even after a
// refusal.
TEST(RecordingSignal, StatesInRuleOrder)
{
    struct Row {
        std::string what;
        Change change;
        RecordingSignal signal;
    };
    const auto plain = RecordingSignal::plain;
    // A member without a folder here gets notThisMac even when pushes exist, but an admin, someone
    // without a role, or a member who skipped the Project just waits for a push. A refusal gives
    // stopped only where a folder is remembered, and then even after a push. Without a remote, an
    // enabled app makes the signal wait for a design; with no app or only a disabled one it is
    // notRecording.
    const std::vector<Row> rows{
        {"linked, nothing yet", [](ProjectDetail&, MacRecording&) {}, plain(Kind::waitingForPush)},
        {"guest with pushes", all({guest, pushed}), plain(Kind::none)},
        {"archived", all({archived, pushed}), plain(Kind::none)},
        {"no work record", all({noWork, pushed}), plain(Kind::none)},
        {"not asked, names a repository", notAsked, plain(Kind::notRecording)},
        {"nothing to record", nothingToRecord, plain(Kind::none)},
        {"not asked but pushed", all({notAsked, pushed}), RecordingSignal::recording(pushAt, std::nullopt)},
        {"nothing to record but designed", all({nothingToRecord, designs}),
         RecordingSignal::recording(std::nullopt, designAt)},
        {"admin without a folder", all({admin, noFolder}), plain(Kind::waitingForPush)},
        {"no role without a folder", all({noRole, noFolder}), plain(Kind::waitingForPush)},
        {"skipped here", skipped, plain(Kind::waitingForPush)},
        {"no remote, two idle apps", all({noRemote, twoIdleApps}), plain(Kind::waitingForDesign)},
        {"no remote, no apps", noRemote, plain(Kind::notRecording)},
        {"no remote, disabled app only", all({noRemote, disabledDesigns}), plain(Kind::notRecording)},
        {"member pushed, no folder here", all({pushed, noFolder}), plain(Kind::notThisMac)},
        {"member, no folder here, no push", noFolder, plain(Kind::notThisMac)},
        {"refused with a folder", refused, plain(Kind::stopped)},
        {"refused with a folder, pushed", all({refused, pushed}), plain(Kind::stopped)},
        {"refused without a folder", all({refused, noFolder}), plain(Kind::notThisMac)},
        {"refused, not asked, nothing recorded", all({refused, notAsked}), plain(Kind::notRecording)},
        {"pushed and designed", all({pushed, designs}), RecordingSignal::recording(pushAt, designAt)},
        {"designs of enabled apps only", designs, RecordingSignal::recording(std::nullopt, designAt)},
        {"disabled app's design", disabledDesigns, plain(Kind::waitingForPush)},
    };
    for (const Row& row : rows) {
        // Built anew for each row, because the changes write to both records and would otherwise
        // carry over into the next row.
        ProjectDetail project = linkedProject();
        MacRecording memory = recordingHere();
        row.change(project, memory);
        const RecordingSignal signal = RecordingSignal::of(project, memory);
        EXPECT_EQ(signal, row.signal) << row.what << ": kind " << static_cast<int>(signal.kind());
    }
}

TEST(RecordingSignal, ComparedByKindAndTimes)
{
    EXPECT_EQ(RecordingSignal::recording(pushAt, designAt), RecordingSignal::recording(pushAt, designAt));
    EXPECT_NE(RecordingSignal::recording(pushAt, designAt), RecordingSignal::recording(pushAt, std::nullopt));
    // The kind takes part in the comparison, so recording without any time is still different from
    // none.
    EXPECT_NE(RecordingSignal::recording(std::nullopt, std::nullopt), RecordingSignal::plain(Kind::none));
    // Equal signals need equal hashes; nothing is asserted here about the hashes of unequal ones.
    EXPECT_EQ(std::hash<RecordingSignal>{}(RecordingSignal::recording(pushAt, designAt)),
              std::hash<RecordingSignal>{}(RecordingSignal::recording(pushAt, designAt)));
    // Asking a signal without times for its last push gives an empty value, not an error.
    EXPECT_EQ(RecordingSignal::plain(Kind::stopped).lastPush(), std::nullopt);
}

} // namespace
} // namespace kestrove::test
