#pragma once

// Records an answer on a Project (no client, nothing to record) the way every overview panel
// does: through the app model's perform, with no success message, not awaited by the view.

#include <cstdint>

namespace kestrove {
struct ProjectChanges;
}

namespace kestrove::app {

class AppModel;

void answerProject(AppModel& model, std::int64_t projectId, const ProjectChanges& changes);

} // namespace kestrove::app
