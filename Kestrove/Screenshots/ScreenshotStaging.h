#pragma once

// Board state for the staged Project screens: the Project shown in a mode, and what a user's drag
// or click would otherwise make: the hold of a move into work that readiness refused, and two
// hidden columns.

#include "Kestrove/Model/AppModelTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrove {
struct ProjectDetail;
struct Stage;
struct TaskSummary;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

// Shows the Project in `mode` as a person who opened it from the sidebar would see it: its
// category unfolded, no stage column focused, the Project's place navigated to.
void stageScreenshotProject(AppModel& model, std::int64_t projectId, ProjectMode mode);

// The hold shown at the card of the Project's first backlog Task (in column order) whose
// readiness is not approved, as if it had been dragged into the first in-progress stage and
// refused; the signed-in person may approve it. None without the Project's detail, an
// in-progress stage or such a Task. Reads the store only.
std::optional<HoldNotice> screenshotRefusedMoveHold(const AppModel& model, std::int64_t projectId);
// The same from the Project's detail (none: no hold) and its Tasks.
std::optional<HoldNotice> screenshotRefusedMoveHold(const ProjectDetail* project, const std::vector<TaskSummary>& tasks);

// The change for AppModel::setHiddenColumns that hides `first`, then `second`, on top of the
// Project's `hidden` stages: each only while it shows and is not the last stage showing; a stage
// not on the board is passed over.
HiddenColumnsChange hideScreenshotColumns(const std::vector<std::int64_t>& hidden, const ProjectDetail& project,
                                          const Stage& first, const Stage& second);

} // namespace kestrove::app
