#pragma once

// The screens of a screenshot pass that show the sign-in screen and the sample workspace as a
// member: the choices they make from the data, and the staging of each group of screens.

#include "KestroveKit/Async/Task.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kestrove {
struct Inbox;
struct InboxItem;
struct ProjectDetail;
struct Stage;
struct TaskDetail;
struct TaskViewFilter;
enum class InboxKind;
} // namespace kestrove

namespace kestrove::app {

struct ScreenshotPass;

// ---- Choices, made from the data at the step that needs them
// The first Task whose code gives a pull-request address.
const TaskDetail* screenshotCodeTask(const std::vector<TaskDetail>& tasks);
// The first Task run by an agent that is not maintenance, else the first Task.
const TaskDetail* screenshotAgentTask(const std::vector<TaskDetail>& tasks);
// The first Task with images.
const TaskDetail* screenshotImageTask(const std::vector<TaskDetail>& tasks);
// The first maintenance Task.
const TaskDetail* screenshotMaintenanceTask(const std::vector<TaskDetail>& tasks);
// The first item of the kind.
const InboxItem* screenshotInboxItem(const std::optional<Inbox>& inbox, InboxKind kind);
// Ready, in progress and review; everyone's, every label.
TaskViewFilter screenshotListFilter();
// The first and the last stage in board order, for a board of more than two stages.
std::optional<std::pair<Stage, Stage>> screenshotHiddenStages(const ProjectDetail& project);

// ---- Staging, each awaited inline by the run
// "01-sign-in-" to "18-reset-password-", starting signed out; ends signed out.
Task<void> stageSignInScreens(ScreenshotPass pass);
// Opens the sample workspace as a member: "02-overview-", "14-overview-routes-", "03-decisions-".
Task<void> stageOverviewScreens(ScreenshotPass pass);
// "19-daily-brief-".
Task<void> stageDailyBriefScreen(ScreenshotPass pass);
// From "33-project-overview-" to "11-settings-agents-", in the pass's Project.
Task<void> stageProjectScreens(ScreenshotPass pass, std::int64_t projectId);

} // namespace kestrove::app
