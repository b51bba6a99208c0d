/*
 * Works out what a recording row shows and which controls it offers. A row's state comes either
 * from what this Mac remembers or, after a setup, from the tool's answer; both paths end in the
 * same named constructors, which fill only the members their kind carries. The controls then
 * depend on the kind alone.
 */
#include "KestroveKit/Records/RecordingRow.h"

#include "Platform/Text.h"

namespace kestrove {
namespace {

constexpr std::string_view setupFailed = "Kestrove couldn't set up this folder. Choose it again to try once more.";

// An absent hook compares unequal to each text, so it gives false.
bool keptHooks(const std::optional<std::string>& hook)
{
    return hook == "husky" || hook == "lefthook" || hook == "hooks_path";
}

} // namespace

RecordingRowState RecordingRowState::recording(std::string path, bool keptTheirHooks,
                                               std::optional<std::string> message)
{
    // The braces fill the members in declaration order, so reordering the struct's members means
    // changing these lists.
    return {Kind::recording, std::move(path), keptTheirHooks, std::move(message)};
}

RecordingRowState RecordingRowState::manual(std::string path, std::optional<std::string> message)
{
    return {Kind::manual, std::move(path), false, std::move(message)};
}

RecordingRowState RecordingRowState::ready(std::string path)
{
    return {Kind::ready, std::move(path), false, std::nullopt};
}

RecordingRowState RecordingRowState::problem(std::string message)
{
    return {Kind::problem, {}, false, std::move(message)};
}

std::vector<RecordingRowControl> recordingRowControls(const RecordingRowState& state)
{
    switch (state.kind) {
    // A row that is set up offers no controls; a skipped or failed one can still choose a folder.
    case RecordingRowState::Kind::recording:
    case RecordingRowState::Kind::manual: return {};
    case RecordingRowState::Kind::ready:
    case RecordingRowState::Kind::needsFolder: return {RecordingRowControl::skip, RecordingRowControl::choose};
    case RecordingRowState::Kind::problem:
    case RecordingRowState::Kind::skipped: return {RecordingRowControl::choose};
    }
    return {};
}

RecordingRowState recordingRowStateFromAnswer(const std::optional<SetupAnswerLine>& line,
                                              const std::optional<std::string>& projectKey)
{
    if (!line)
        return RecordingRowState::problem(std::string(setupFailed));
    // The keys are compared in upper case, so "abc" and "ABC" agree. Without a key on both sides
    // there is nothing to compare and the answer's state decides.
    if (projectKey && line->project && !line->project->empty()) {
        const std::string named = platform::uppercased(*line->project);
        if (named != platform::uppercased(*projectKey))
            return RecordingRowState::problem("This folder's .kestrove.json names " + named +
                                              " now. Choose another folder for this Project.");
    }
    switch (line->state) {
    case SetupAnswerState::manual: return RecordingRowState::manual(line->path, line->message);
    case SetupAnswerState::recording:
        return RecordingRowState::recording(line->path, line->keptExistingHooks(), line->message);
    // Any other state counts as a problem, with the general text standing in when the answer
    // brings no message.
    default: return RecordingRowState::problem(line->message.value_or(std::string(setupFailed)));
    }
}

RecordingRowState recordingRowState(std::int64_t projectId, const MacRecording& memory,
                                    const std::function<std::optional<std::string>()>& linkedFolder)
{
    // A remembered folder is looked up first, so it wins over a skip recorded for the same
    // Project.
    if (auto folder = memory.folders.find(projectId); folder != memory.folders.end()) {
        const RecordedFolder& remembered = folder->second;
        // After a refusal even a remembered folder, manual or not, shows as ready, which brings
        // back the controls that a set-up row lacks.
        if (memory.refused)
            return RecordingRowState::ready(remembered.path);
        if (remembered.manual)
            return RecordingRowState::manual(remembered.path, remembered.message);
        return RecordingRowState::recording(remembered.path, keptHooks(remembered.hook), remembered.message);
    }
    if (memory.skipped.contains(projectId))
        return RecordingRowState::skipped();
    // The callback runs only when memory holds neither a folder nor a skip for the Project.
    if (auto linked = linkedFolder())
        return RecordingRowState::ready(std::move(*linked));
    return RecordingRowState::needsFolder();
}

bool mayRecordOnThisMac(std::optional<ProjectRole> role, bool archived, bool namesRepository)
{
    // An absent role equals neither member nor lead, so it gives false.
    return (role == ProjectRole::member || role == ProjectRole::lead) && !archived && namesRepository;
}

} // namespace kestrove
