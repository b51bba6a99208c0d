#pragma once

#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/SetupAnswer.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// What one row of the recording sheet shows. Only the members its kind carries are set.
struct RecordingRowState {
    enum class Kind { recording, manual, ready, problem, needsFolder, skipped };

    Kind kind = Kind::needsFolder;
    // recording, manual, ready
    std::string path;
    // recording: the person's hook manager or hooks folder was kept.
    bool keptTheirHooks = false;
    // recording and manual: optional; problem: the text shown.
    std::optional<std::string> message;

    static RecordingRowState recording(std::string path, bool keptTheirHooks, std::optional<std::string> message);
    static RecordingRowState manual(std::string path, std::optional<std::string> message);
    static RecordingRowState ready(std::string path);
    static RecordingRowState problem(std::string message);
    static RecordingRowState needsFolder() { return {}; }
    static RecordingRowState skipped() { return {Kind::skipped, {}, false, {}}; }

    bool isSetUp() const { return kind == Kind::recording || kind == Kind::manual; }

    friend bool operator==(const RecordingRowState&, const RecordingRowState&) = default;
};

enum class RecordingRowControl { skip, choose };

// Controls offered for a state, in the order shown.
std::vector<RecordingRowControl> recordingRowControls(const RecordingRowState& state);

// The state after the tool answered a setup for the row's folder; `line` is the answer's first.
RecordingRowState recordingRowStateFromAnswer(const std::optional<SetupAnswerLine>& line,
                                              const std::optional<std::string>& projectKey);

// The state of a Project's row from this Mac's memory and the folder linked to it here.
RecordingRowState recordingRowState(std::int64_t projectId, const MacRecording& memory,
                                    const std::function<std::optional<std::string>()>& linkedFolder);

bool mayRecordOnThisMac(std::optional<ProjectRole> role, bool archived, bool namesRepository);

// A row of the recording sheet. `Project` is the Project list's summary record.
template <class Project>
struct RecordingRow {
    using State = RecordingRowState;
    using Control = RecordingRowControl;

    Project project;
    State state;

    // `linkedFolder` gives the folder linked to a Project on this Mac, if any.
    static std::vector<RecordingRow> rows(const std::vector<Project>& projects, const MacRecording& memory,
                                          const std::function<std::optional<std::string>(const Project&)>& linkedFolder)
    {
        std::vector<RecordingRow> remembered;
        std::vector<RecordingRow> others;
        for (const Project& project : projects) {
            if (!mayRecordOnThisMac(project.role, project.archivedAt.has_value(), project.repositoryRemote.has_value()))
                continue;
            State state = recordingRowState(project.id, memory, [&] { return linkedFolder(project); });
            (memory.folders.contains(project.id) ? remembered : others).push_back({project, std::move(state)});
        }
        remembered.insert(remembered.end(), others.begin(), others.end());
        return remembered;
    }

    static State stateFromAnswer(const std::optional<SetupAnswerLine>& line,
                                 const std::optional<std::string>& projectKey)
    {
        return recordingRowStateFromAnswer(line, projectKey);
    }
    static std::vector<Control> controls(const State& state) { return recordingRowControls(state); }

    friend bool operator==(const RecordingRow&, const RecordingRow&) = default;
};

} // namespace kestrove
