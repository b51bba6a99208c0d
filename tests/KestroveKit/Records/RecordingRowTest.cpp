/*
 * Checks which Projects get a row in the recording list, in which order, in which state and with
 * which controls. The rows come from a Project list, the folders and skips this Mac remembers, and
 * a function that may supply a linked folder. Separate tables turn setup answers into states and
 * states into controls.
 */
#include "KestroveKit/Records/RecordingRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

// The fields the rows read from a Project of the Project list.
struct Project {
    // RecordingRow is a template over the Project type, so these members are found by name and
    // have to keep the names it uses.
    std::int64_t id = 0;
    std::string key;
    std::optional<Instant> archivedAt;
    std::optional<std::string> repositoryRemote;
    std::optional<ProjectRole> role;
};

using ProjectRow = RecordingRow<Project>;
using State = RecordingRowState;

// Expected word for word wherever a setup answer is missing or brings no usable state.
const std::string setupFailed = "Kestrove couldn't set up this folder. Choose it again to try once more.";

std::vector<Project> someProjects()
{
    // Project 3 has a guest, 4 is archived, 5 has no remote and 8 has an admin; these four get no
    // row. Project 6 has an empty remote but also a remembered folder, and does get one.
    return {
        {1, "A", std::nullopt, "r", ProjectRole::member}, {2, "B", std::nullopt, "r", ProjectRole::lead},
        {3, "C", std::nullopt, "r", ProjectRole::guest},  {4, "D", Instant{}, "r", ProjectRole::lead},
        {5, "E", std::nullopt, std::nullopt, ProjectRole::lead}, {6, "F", std::nullopt, "", ProjectRole::lead},
        {7, "G", std::nullopt, "r", ProjectRole::member}, {8, "H", std::nullopt, "r", ProjectRole::admin},
    };
}

MacRecording someMemory()
{
    MacRecording memory;
    memory.folders[6] = RecordedFolder{"/f", "lefthook", false, "ok"};
    memory.folders[7] = RecordedFolder{"/g", std::nullopt, true, "add it"};
    // Project 7 is skipped and also has a folder; the folder wins, so its row is manual.
    memory.skipped = {2, 7};
    return memory;
}

std::optional<std::string> linked(const Project& project)
{
    return project.id == 1 ? std::optional<std::string>("/linked") : std::nullopt;
}

TEST(RecordingRow, RowsKeepRecordableProjectsRememberedFirst)
{
    const auto rows = ProjectRow::rows(someProjects(), someMemory(), linked);
    std::vector<std::int64_t> ids;
    std::vector<State> states;
    for (const auto& row : rows) {
        ids.push_back(row.project.id);
        states.push_back(row.state);
    }
    // Projects with a remembered folder come first, then the others, both in list order. Project 1
    // is ready through the linked folder, and 2 is skipped.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{6, 7, 1, 2}));
    EXPECT_EQ(states, (std::vector<State>{State::recording("/f", true, "ok"), State::manual("/g", "add it"),
                                           State::ready("/linked"), State::skipped()}));
}

TEST(RecordingRow, RefusedMemoryShowsRememberedFoldersAsReady)
{
    MacRecording memory = someMemory();
    memory.refused = true;
    // The function supplies no folder, so a ready state can only have its path from memory. After
    // a refusal a remembered folder no longer counts as set up, and skip and choose are offered
    // again, even for Project 7, which is also in skipped.
    for (const auto& row : ProjectRow::rows(someProjects(), memory, [](const Project&) { return std::nullopt; })) {
        EXPECT_FALSE(row.state.isSetUp()) << row.project.id;
        if (memory.folders.contains(row.project.id)) {
            EXPECT_EQ(row.state, State::ready(memory.folders.at(row.project.id).path));
            EXPECT_EQ(ProjectRow::controls(row.state), (std::vector{RecordingRowControl::skip, RecordingRowControl::choose}));
        }
    }
    // With neither a remembered nor a linked folder, the row asks for one.
    EXPECT_EQ(recordingRowState(1, MacRecording{}, [] { return std::nullopt; }), State::needsFolder());
}

TEST(RecordingRow, StateFromAnswerTable)
{
    struct Case {
        std::optional<SetupAnswerLine> line;
        std::optional<std::string> key;
        State state;
    };
    using S = SetupAnswerState;
    // Keys are compared without regard to case, so "kv" fits "Kv", but "ar" against "KV" is a
    // problem that names AR in capitals. The comparison is left out when the Project's key is
    // absent or the line's key is empty. In the recording state, "husky" sets the flag and "hooks"
    // or no value doesn't. A failed answer shows its own message, while notLinked, unknown and a
    // missing line share the general one.
    const std::vector<Case> cases{
        {std::nullopt, "KV", State::problem(setupFailed)},
        {SetupAnswerLine{"/p", "kv", S::recording, "husky", "m"}, "Kv", State::recording("/p", true, "m")},
        {SetupAnswerLine{"/p", "ar", S::recording, {}, {}}, "KV",
         State::problem("This folder's .kestrove.json names AR now. Choose another folder for this Project.")},
        {SetupAnswerLine{"/p", "ar", S::recording, "hooks", {}}, std::nullopt, State::recording("/p", false, {})},
        {SetupAnswerLine{"/p", "", S::recording, {}, {}}, "KV", State::recording("/p", false, {})},
        {SetupAnswerLine{"/p", {}, S::manual, "hooks", "add"}, "KV", State::manual("/p", "add")},
        {SetupAnswerLine{"/p", {}, S::failed, {}, "broke"}, "KV", State::problem("broke")},
        {SetupAnswerLine{"/p", {}, S::notLinked, {}, {}}, "KV", State::problem(setupFailed)},
        {SetupAnswerLine{"/p", {}, S::unknown, "husky", {}}, "KV", State::problem(setupFailed)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ProjectRow::stateFromAnswer(cases[i].line, cases[i].key), cases[i].state) << "row " << i;
}

TEST(RecordingRow, ControlsPerState)
{
    using C = RecordingRowControl;
    struct Case {
        State state;
        std::vector<C> controls;
        bool setUp;
    };
    // The two states that count as set up offer no controls. Skip is offered only while a folder
    // is still to be settled; a problem or a skipped row can only be left by choosing a folder.
    const std::vector<Case> cases{
        {State::recording("/p", false, {}), {}, true}, {State::manual("/p", {}), {}, true},
        {State::ready("/p"), {C::skip, C::choose}, false}, {State::needsFolder(), {C::skip, C::choose}, false},
        {State::problem("x"), {C::choose}, false},        {State::skipped(), {C::choose}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectRow::controls(c.state), c.controls);
        EXPECT_EQ(c.state.isSetUp(), c.setUp);
    }
}

} // namespace
} // namespace kestrove
