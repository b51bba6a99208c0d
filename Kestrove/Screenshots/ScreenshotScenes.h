#pragma once

// Staged scenes of a screenshot pass that run as one step of it.

#include "KestroveKit/Async/Task.h"

namespace kestrove::app {

struct ScreenshotPass;

// The setup journey's scenes (after "03-decisions-").
Task<void> stageSetupScreens(const ScreenshotPass& pass);
// The AI and General Settings panes (after "11-settings-agents-").
Task<void> stageSettingsPaneScreens(const ScreenshotPass& pass);
// The Review run scenes (after "19-daily-brief-").
Task<void> stageReviewRunScreens(const ScreenshotPass& pass);
// The guest scenes, which end the pass.
Task<void> stageGuestScreens(const ScreenshotPass& pass);

} // namespace kestrove::app
