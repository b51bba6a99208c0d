#pragma once

// What the overview panels start and do not wait for, each through the app model's perform.

#include "KestroveKit/Async/Task.h"

#include <cstdint>
#include <optional>

namespace kestrove {
struct ProjectChanges;
}

namespace kestrove::app {

class AppModel;

// Records an answer on a Project (no client, nothing to record), with no success message.
void answerProject(AppModel& model, std::int64_t projectId, const ProjectChanges& changes);
// Asks for the client portal's preview of the Project (of one of its Tasks when `taskId` is given)
// and opens it through the safe link opener; a link the browser does not take gives an error toast.
void openConcoursePreview(AppModel& model, std::int64_t projectId, std::optional<std::int64_t> taskId = std::nullopt);
// The same, for a caller that waits until the link has been asked for and opened.
Task<void> concoursePreview(AppModel& model, std::int64_t projectId, std::optional<std::int64_t> taskId = std::nullopt);

} // namespace kestrove::app
