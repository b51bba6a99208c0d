#pragma once

// The app model's value types. Plain C++ (no Qt), so views' decisions built on them test alone.

#include "KestroveKit/Agents/AppLink.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Wire/StringEnum.h"
#include "Platform/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {
class WorkspaceError;
struct ProjectDetail;
struct ProjectSummary;
struct TaskSummary;
template <class Project> struct RecordingRow;
}

namespace kestrove::app {

// What the root view shows.
enum class AppPhase { launching, signedOut, workspace };

// Where the workspace is.
struct Destination {
    struct Brief {
        friend bool operator==(Brief, Brief) = default;
    };
    struct Overview {
        friend bool operator==(Overview, Overview) = default;
    };
    struct Decisions {
        friend bool operator==(Decisions, Decisions) = default;
    };
    struct Project {
        std::int64_t id = 0;
        friend bool operator==(Project, Project) = default;
    };

    std::variant<Brief, Overview, Decisions, Project> value = Overview{};

    static Destination brief() { return {Brief{}}; }
    static Destination overview() { return {Overview{}}; }
    static Destination decisions() { return {Decisions{}}; }
    static Destination project(std::int64_t id) { return {Project{id}}; }

    // The Project shown, for the project case.
    std::optional<std::int64_t> projectId() const;

    friend bool operator==(const Destination&, const Destination&) = default;
};

// One open Task page; equal and hashed by the Task's id.
struct TaskRoute {
    std::int64_t id = 0;
    friend bool operator==(TaskRoute, TaskRoute) = default;
};

KESTROVE_STRING_ENUM(ProjectMode, (overview, "overview"), (timeline, "timeline"), (board, "board"), (list, "list"),
                     (knowledge, "knowledge"), (requests, "requests"));

// The modes a Project's screen offers, in order: a guest gets timeline, board and list whatever
// the Project; others get overview to knowledge, and requests too when the Project has a client.
std::vector<ProjectMode> availableProjectModes(const ProjectDetail& project);
// The mode picker's title of a mode.
std::string projectModeTitle(ProjectMode mode);

KESTROVE_STRING_ENUM(AppearancePreference, (system, "system"), (dark, "dark"), (light, "light"));

// The sheet over the workspace. Its identity text tells the view layer whether a new value is
// another sheet; equality compares the payloads too (two connect links of one request id but
// different servers are different sheets with one identity).
struct WorkspaceSheet {
    struct NewProject {
        friend bool operator==(NewProject, NewProject) = default;
    };
    struct NewProjectIn {
        std::int64_t categoryId = 0;
        friend bool operator==(NewProjectIn, NewProjectIn) = default;
    };
    struct StartCompany {
        friend bool operator==(StartCompany, StartCompany) = default;
    };
    struct JoinCompany {
        friend bool operator==(JoinCompany, JoinCompany) = default;
    };
    struct Invite {
        friend bool operator==(Invite, Invite) = default;
    };
    struct AddPeople {
        std::int64_t projectId = 0;
        friend bool operator==(AddPeople, AddPeople) = default;
    };
    struct Guests {
        std::int64_t projectId = 0;
        friend bool operator==(Guests, Guests) = default;
    };
    struct ImportTasks {
        std::int64_t projectId = 0;
        friend bool operator==(ImportTasks, ImportTasks) = default;
    };
    struct AddTranscript {
        friend bool operator==(AddTranscript, AddTranscript) = default;
    };
    struct ConnectAgent {
        ConnectLink link;
        friend bool operator==(const ConnectAgent&, const ConnectAgent&) = default;
    };
    struct ConnectOtherServer {
        std::string host;
        friend bool operator==(const ConnectOtherServer&, const ConnectOtherServer&) = default;
    };
    struct WeekSign {
        friend bool operator==(WeekSign, WeekSign) = default;
    };
    struct RecordThisMac {
        friend bool operator==(RecordThisMac, RecordThisMac) = default;
    };
    struct WhereWorkHappens {
        std::int64_t projectId = 0;
        friend bool operator==(WhereWorkHappens, WhereWorkHappens) = default;
    };

    std::variant<NewProject, NewProjectIn, StartCompany, JoinCompany, Invite, AddPeople, Guests, ImportTasks,
                 AddTranscript, ConnectAgent, ConnectOtherServer, WeekSign, RecordThisMac, WhereWorkHappens>
        value;

    // "new-project", "add-people-12", "connect-agent-<request id>" ...
    std::string identity() const;

    friend bool operator==(const WorkspaceSheet&, const WorkspaceSheet&) = default;
};

// The sidebar category being created (perhaps to receive a Project moved into it) or renamed.
struct CategoryDraft {
    struct New {
        std::optional<std::int64_t> movingProject;
        friend bool operator==(const New&, const New&) = default;
    };
    struct Rename {
        std::int64_t categoryId = 0;
        friend bool operator==(Rename, Rename) = default;
    };

    std::variant<New, Rename> value;

    friend bool operator==(const CategoryDraft&, const CategoryDraft&) = default;
};

struct ProjectSettingsRequest {
    std::int64_t projectId = 0;
    Copy::ProjectSettings::Section section = Copy::ProjectSettings::Section::people;
    friend bool operator==(const ProjectSettingsRequest&, const ProjectSettingsRequest&) = default;
};

struct ResetRequest {
    std::string emailAddress;
    platform::Instant sentAt;
    friend bool operator==(const ResetRequest&, const ResetRequest&) = default;
};

enum class SettingsTab { general, account, brief, company, ai, concourse, agents };

struct ShareRequest {
    std::int64_t taskId = 0;
    std::int64_t projectId = 0;
    friend bool operator==(ShareRequest, ShareRequest) = default;
};

enum class SignInMode { signIn, createAccount, forgotPassword, resetPassword };
enum class SignInArrival { none, playing, revealing };

// Colour family of notices and toasts.
enum class Tone { positive, attention, error, info, neutral };

// A button on a toast; `run` starts on the main thread.
struct ToastAction {
    std::string title;
    std::function<Task<void>()> run;
};

// A short message over the window that goes away by itself. Equal when the ids are equal.
struct Toast {
    std::string id; // a fresh UUID per toast
    std::string message;
    Tone tone = Tone::info;
    std::string symbol;
    std::optional<ToastAction> action;

    friend bool operator==(const Toast& a, const Toast& b) { return a.id == b.id; }
};

// The symbol shown when a toast names none.
std::string_view defaultSymbol(Tone tone) noexcept;
// 6 s with an action; without one 3.5 s for positive and neutral toasts, 6 s for the rest.
Duration dwellTime(const Toast& toast) noexcept;

// ---- Setup journey and recording
enum class SetupDirection { forward, back };

// Who this computer's recording memory and recording key belong to.
struct RecordingScope {
    std::string server; // the app's server URL, as saved
    std::int64_t userId = 0;
    std::int64_t companyId = 0;
    friend bool operator==(const RecordingScope&, const RecordingScope&) = default;
};

// The rows of a setup run with their new states, and a message about no row in particular (the
// hook for later clones, or a failure before any folder).
struct RecordedFolders {
    std::vector<RecordingRow<ProjectSummary>> rows;
    std::optional<std::string> message;
};

} // namespace kestrove::app

template <>
struct std::hash<kestrove::app::Destination> {
    std::size_t operator()(const kestrove::app::Destination& destination) const noexcept;
};

template <>
struct std::hash<kestrove::app::TaskRoute> {
    std::size_t operator()(kestrove::app::TaskRoute route) const noexcept
    {
        return std::hash<std::int64_t>{}(route.id);
    }
};

template <>
struct std::hash<kestrove::app::WorkspaceSheet> {
    std::size_t operator()(const kestrove::app::WorkspaceSheet& sheet) const;
};

// ---- Actions, board watching and hidden columns (appperform) ---
namespace kestrove {
struct BriefSettingsChange;
struct TaskFieldChange;
enum class HumanUpdateKind;
enum class NewTaskPlacement;
} // namespace kestrove

namespace kestrove::app {

class AppActivity;
class InputActivity;

// A change the board makes to a Project's hidden columns: one stage hidden or shown (hiding keeps
// at least one column visible), or the whole list replaced.
struct HiddenColumnsChange {
    struct Set {
        std::int64_t stageId = 0;
        bool hidden = false;
        friend bool operator==(Set, Set) = default;
    };
    struct Replace {
        std::vector<std::int64_t> stageIds;
        friend bool operator==(const Replace&, const Replace&) = default;
    };

    std::variant<Set, Replace> value;

    static HiddenColumnsChange show(std::int64_t stageId) { return {Set{stageId, false}}; }
    static HiddenColumnsChange hide(std::int64_t stageId) { return {Set{stageId, true}}; }
    static HiddenColumnsChange set(std::int64_t stageId, bool hidden) { return {Set{stageId, hidden}}; }
    static HiddenColumnsChange replace(std::vector<std::int64_t> stageIds) { return {Replace{std::move(stageIds)}}; }

    friend bool operator==(const HiddenColumnsChange&, const HiddenColumnsChange&) = default;
};

} // namespace kestrove::app

// ---- Capture images, hold notices and the image viewer (appprops) ---
class QImage;

namespace kestrove::app {

// An image attached to a new-Task capture, kept per capture in AppModel::captureImages.
struct NewTaskImage {
    struct State {
        struct Uploaded {
            std::string signedId; // the server's signed id of the uploaded file
            friend bool operator==(const Uploaded&, const Uploaded&) = default;
        };
        struct Uploading {
            friend bool operator==(Uploading, Uploading) = default;
        };
        struct Failed {
            friend bool operator==(Failed, Failed) = default;
        };

        std::variant<Uploaded, Uploading, Failed> value = Uploading{};

        static State uploaded(std::string signedId) { return {Uploaded{std::move(signedId)}}; }
        static State uploading() { return {Uploading{}}; }
        static State failed() { return {Failed{}}; }

        friend bool operator==(const State&, const State&) = default;
    };

    std::string id; // a UUID
    std::string filename;
    // Compared by identity: the same decoded picture, not an equal one.
    std::shared_ptr<const QImage> preview;
    State state;

    friend bool operator==(const NewTaskImage&, const NewTaskImage&) = default;
};

// Why a move left a Task short of the stage it was moved to, and the one step that can clear it.
// Immutable once built; a notice raised again is a new notice with a new id.
struct HoldNotice {
    enum class Action { approveReadiness, move, openTask };

    std::string id; // a UUID
    std::int64_t taskId = 0;
    std::string identifier;
    Stage target;
    std::optional<TaskPlace> place;
    Tone tone = Tone::attention;
    std::string symbol;
    std::string heading;
    std::string title;
    std::string detail;
    // Prerequisites holding the Task, in the refusal's order.
    std::vector<std::string> waitingOn;
    std::optional<Action> action;
    // Set exactly when `action` is.
    std::optional<std::string> actionLabel;
    // The card was shown in the target column and went back.
    bool travelledBack = false;

    // The notice for a move of `task` to `target` (at `place`) that `error` stopped; `mayDecide`
    // when the user may approve its readiness or override its prerequisites. `travelledBack` is
    // left false for the caller to set. Defined in Kestrove/Model/HoldNotice.cpp.
    static HoldNotice forRefusal(const WorkspaceError& error, const TaskSummary& task, const Stage& target,
                                 std::optional<TaskPlace> place, bool mayDecide);
    // The prerequisites a refusal names: the strings of its details' "prerequisites" array.
    static std::vector<std::string> prerequisiteNames(const WorkspaceError& error);
    // Heading, title and detail as one sentence for a screen reader.
    std::string spoken() const;

    friend bool operator==(const HoldNotice&, const HoldNotice&) = default;
};

// What the full-window image viewer shows: a Task's images as they were when it opened.
struct ImageViewing {
    std::int64_t taskId = 0;
    std::string identifier;
    std::vector<TaskImage> images;
    // Not clamped; the viewer clamps it into the list.
    std::int64_t index = 0;

    friend bool operator==(const ImageViewing&, const ImageViewing&) = default;
};

} // namespace kestrove::app
