#pragma once

// The plan sections' requests: each starts a task on the model's executor that runs one store
// operation through AppModel's wrappers and returns at once. Each keeps the store it started with
// and runs on after the view that started it; `finished` (optional) hears whether it succeeded,
// so it must guard what it reaches.

#include <cstdint>
#include <functional>
#include <string>

namespace kestrove::app {

class AppModel;

namespace PlanActions {

using Finished = std::function<void(bool)>;

// Retryable, without a success toast; the store shows each change at once.
void setStepDone(AppModel& model, std::int64_t taskId, std::int64_t stepId, bool done);
void removeStep(AppModel& model, std::int64_t taskId, std::int64_t stepId);
void addStep(AppModel& model, std::int64_t taskId, std::string title);

void addPrerequisite(AppModel& model, std::int64_t taskId, std::string identifier);
void removePrerequisite(AppModel& model, std::int64_t taskId, std::int64_t dependencyId);
void overridePrerequisite(AppModel& model, std::int64_t taskId, std::int64_t dependencyId, std::string reason,
                          Finished finished);

void raiseBlocker(AppModel& model, std::int64_t taskId, std::string description, Finished finished);
void resolveBlocker(AppModel& model, std::int64_t taskId, std::int64_t blockerId, std::string resolution,
                    Finished finished);

} // namespace PlanActions

} // namespace kestrove::app
