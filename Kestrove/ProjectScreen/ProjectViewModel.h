#pragma once

// The Project screen's decisions, computed from records, store state and the clock: which mode is
// shown, which Tasks pass the filters, what the header says and holds, what the toolbar offers,
// and the screen's own state with the actions that change it. The widgets lay these out.

#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/ProjectScreen/TasksFile.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "Platform/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct Inbox;
struct ProjectDetail;
struct ProjectHub;
struct ProjectTimeline;
struct TaskSummary;
struct TaskViewFilter;
enum class StageCategory;
enum class TimeReference;
namespace platform {
class Calendar;
}
} // namespace kestrove

namespace kestrove::app {

// ---- Modes ------------------------------------------------------------------------------------

// The modes whose page the app has today; a mode outside it is neither offered nor shown.
const std::vector<ProjectMode>& modesWithPage();

// The stored mode (or the default) while the Project is not loaded or when it offers the mode;
// otherwise timeline for a guest and overview for everyone else. Never written back.
ProjectMode shownProjectMode(std::optional<ProjectMode> stored, ProjectMode defaultMode,
                             const ProjectDetail* project);
// The mode the screen shows today: the shown mode when it has a page, else the board.
ProjectMode pagedProjectMode(ProjectMode shown);
// The modes the picker offers today, in order.
std::vector<ProjectMode> offeredProjectModes(const ProjectDetail& project);
// The key of the arrival scope: "loading" until the Project is loaded, then the mode's name.
std::string projectArrivalKey(bool loaded, ProjectMode mode);
// The key of the load of all complete Tasks: "42-true" in list mode, "42-false" otherwise.
std::string showAllCompleteKey(std::int64_t projectId, ProjectMode mode);
// The Project's name, or "Project" while it is not loaded.
std::string projectWindowTitle(const ProjectDetail* project);
// Only the modes overview, list, knowledge and requests draw a rule under the header.
bool headerRuleShown(ProjectMode mode);

// ---- Visible Tasks ----------------------------------------------------------------------------

// The store's list (none counts as empty) through the Deliverable, owner and label rules, in order.
std::vector<TaskSummary> visibleTasks(const ProjectDetail& project, const std::vector<TaskSummary>* stored,
                                      std::optional<std::int64_t> deliverableId, const TaskViewFilter& filter,
                                      std::optional<std::int64_t> accountId);
// The visible Tasks whose stage category the filter's statuses hold (all when it holds none).
std::vector<TaskSummary> statusFiltered(const std::vector<TaskSummary>& visible, const TaskViewFilter& filter);
// Visible Tasks per category; `hiddenCompleteIfListed` is added to complete when above 0.
std::map<StageCategory, std::int64_t> statusCounts(const std::vector<TaskSummary>& visible,
                                                   std::int64_t hiddenCompleteIfListed);

// ---- Header -----------------------------------------------------------------------------------

// "Ongoing", or "Target <date>" / "Target not set", then " · <role>" when the role has a name.
std::string projectNote(const ProjectDetail& project);

struct SignStatementInputs {
    ProjectMode mode = ProjectMode::board;
    const ProjectDetail* project = nullptr;
    // The store's list of the Project, unfiltered; none when the store has none.
    const std::vector<TaskSummary>* tasks = nullptr;
    const Inbox* inbox = nullptr;
    std::int64_t hiddenComplete = 0;
    const ProjectHub* hub = nullptr;
    const ProjectTimeline* timeline = nullptr;
    platform::Instant now{};
    // In the zone of the time reference.
    const platform::Calendar* calendar = nullptr;
    TimeReference reference{};
    std::string locale;
};
// What the sign says in the mode: the timeline's headline, what moved, or what waits on the user.
std::string signStatement(const SignStatementInputs& in);

// The items of the controls row after the mode picker, each only when it applies.
struct ModeControls {
    bool filterMenu = false;
    bool mine = false;
    bool divider = false;
    bool clientPortal = false;
    bool timelineControls = false;
    bool people = false;
    // The first six members, in the Project's order.
    std::vector<Person> avatars;
    // Every member's name, joined with ", ".
    std::string peopleHelp;

    friend bool operator==(const ModeControls&, const ModeControls&) = default;
};
ModeControls modeControls(ProjectMode mode, const ProjectDetail& project, bool wide);

// The controls row: the mode picker beside the controls, above them, or above narrow ones.
enum class ControlsArrangement { wide, stacked, narrow };
inline constexpr double controlsRowSpacing = 14;
inline constexpr double controlsStackSpacing = 10;
struct ControlsRowWidths {
    double picker = 0;
    double wideControls = 0;
    double narrowControls = 0;
};
// The first arrangement whose width fits the room; narrow when none does.
ControlsArrangement controlsArrangement(const ControlsRowWidths& widths, double room);
double arrangementWidth(const ControlsRowWidths& widths, ControlsArrangement arrangement);

// ---- Toolbar ----------------------------------------------------------------------------------


struct ProjectToolbarModel {
    bool transferMenu = false;
    bool transferEnabled = false;
    std::string transferHelp;
    bool importEnabled = false;
    bool settings = false;
    bool newTask = false;

    friend bool operator==(const ProjectToolbarModel&, const ProjectToolbarModel&) = default;
};
// Refresh is always there. `project` is none until it is loaded.
ProjectToolbarModel projectToolbar(const ProjectDetail* project, bool isSample, AppPhase phase);

// ---- Screen state -----------------------------------------------------------------------------

struct ProjectScreenState {
    bool creating = false;
    std::optional<Capture> editingCapture;
    bool settingUp = false;
    Copy::ProjectSettings::Section settingsSection = Copy::ProjectSettings::Section::people;
    std::int64_t settingsAsked = 0;
    // The last file offered for saving; closing the panel keeps it.
    std::optional<TasksFile> exportFile;
    bool exporting = false;
    std::optional<std::int64_t> timelinePerson;
    TimelineStatusFilter timelineStatus = TimelineStatusFilter::everything;

    friend bool operator==(const ProjectScreenState&, const ProjectScreenState&) = default;
};

void startCapture(ProjectScreenState& state);
void editCapture(ProjectScreenState& state, Capture capture);
// However the capture sheet closed.
void captureSheetClosed(ProjectScreenState& state);
// From an overview link: counts the request so an open sheet turns to the section.
void openSettings(ProjectScreenState& state, Copy::ProjectSettings::Section section);
// The toolbar's button: People, without counting a request.
void openSettingsFromToolbar(ProjectScreenState& state);
// Answers a request for this Project's settings; true when it did (the caller then clears it).
bool answerSettingsRequest(ProjectScreenState& state, const std::optional<ProjectSettingsRequest>& request,
                           std::int64_t projectId);

} // namespace kestrove::app
