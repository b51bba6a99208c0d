#pragma once

// The desktop app's root state and the action layer between the views and the store. One per
// run of the app, on the main thread (its executor's thread). Declarations only: each area of the
// model is defined in its own AppModel<Area>.cpp.

#include "Kestrove/Model/AppModelProperties.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "Platform/Paths.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
class HTTPTransport;
class SampleTransport;
class WorkspaceStore;
class WorkspaceError;
class SingleRun;
struct ArrivalMemory;
struct HiddenColumns;
struct HiddenColumnsOutbox;
struct InboxItem;
struct MacRecording;
struct NewRegistration;
struct ProjectCategory;
struct ProjectDetail;
struct PluginUpdater;
struct SetupProgress;
struct TaskViewFilter;
struct TaskSummary;
struct TaskDetail;
struct TaskLabel;
enum class ProjectRole;
enum class SetupStop;
enum class StageCategory;
enum class TimeReference;
// ---- Setup journey and recording
struct ProjectSummary;
struct RecordingCLI;
struct SyncAnswer;
class RecordingSignal;
template <class Project> struct FinishLine;
template <class Project> struct RecordingRow;
namespace platform {
class Calendar;
class SecretStore;
class WallClock;
} // namespace platform
} // namespace kestrove

namespace kestrove::app {

class AgentPluginModel;
class QSettingsUserDefaults;
// ---- Setup journey and recording
class BundledTool;
class ComputerName;
class RecordingBridge;
// The review run in progress; owned by the review-run screens.
struct ReviewRunSession;

// Every observed property of the model.
enum class AppProperty : std::uint16_t {
#define KESTROVE_APP_PROPERTY_CASE(name, Name, Rule, ...) name,
    KESTROVE_APP_OBSERVED(KESTROVE_APP_PROPERTY_CASE)
    KESTROVE_APP_PREFERENCES(KESTROVE_APP_PROPERTY_CASE)
#undef KESTROVE_APP_PROPERTY_CASE
};

// "focusedInboxKey", as the property is named.
std::string_view propertyName(AppProperty property) noexcept;

// An app link that waits until the workspace can show it, with when it arrived.
struct PendingAppLink {
    AppLink link;
    platform::Instant at;
};

// What the model is built over; the program's comes from standardEnvironment.
struct AppModelEnvironment {
    // Builds the unstarted store of one real server.
    using StoreMaker = std::function<std::shared_ptr<WorkspaceStore>(const std::string& serverURL)>;

    std::shared_ptr<Executor> executor;
    std::shared_ptr<QSettingsUserDefaults> defaults;
    StoreMaker makeStore;
    // Dates and days (day keys of the scoped preferences).
    std::shared_ptr<const platform::WallClock> wallClock;
    std::function<platform::Calendar()> calendar;
    // The server used while none is saved.
    std::string defaultServerURL;
    std::shared_ptr<const PluginUpdater> pluginUpdater;

    // ---- Recording on this computer: each left null is the process's own.
    // Where the app runs from and its bundled command-line tool (looked up once per process).
    std::shared_ptr<const BundledTool> bundledTool;
    // Names a new recording key.
    std::shared_ptr<const ComputerName> computerName;
    // Keeps the recording key.
    std::shared_ptr<platform::SecretStore> secrets;
    // Runs the bundled tool.
    std::shared_ptr<const RecordingBridge> recordingBridge;
    // ---- Board watching (AppModelBoardWatching.cpp) ---
    // Whether the app is frontmost and when the user last gave input; without them nobody is
    // taken to be watching a board.
    std::shared_ptr<const AppActivity> activity;
    std::shared_ptr<const InputActivity> input;
};

class AppModel final : public QObject {
    Q_OBJECT

public:
    using Phase = AppPhase;
    using Property = AppProperty;

    // Builds the collaborators, reads the preferences (deleting the obsolete ones) and builds the
    // store for the saved server. Starts no task and sends nothing.
    explicit AppModel(AppModelEnvironment environment, QObject* parent = nullptr);
    ~AppModel() override;

    // ---- State ----------------------------------------------------------------------------------
#define KESTROVE_APP_DECLARE_OBSERVED(name, Name, Rule, ...)                                                  \
    const __VA_ARGS__& name() const;                                                                          \
    void set##Name(__VA_ARGS__ value);                                                                        \
    void edit##Name(const std::function<void(__VA_ARGS__&)>& edit);
    KESTROVE_APP_OBSERVED(KESTROVE_APP_DECLARE_OBSERVED)
#undef KESTROVE_APP_DECLARE_OBSERVED
#define KESTROVE_APP_DECLARE_PREFERENCE(name, Name, Rule, ...) const __VA_ARGS__& name() const;
    KESTROVE_APP_PREFERENCES(KESTROVE_APP_DECLARE_PREFERENCE)
#undef KESTROVE_APP_DECLARE_PREFERENCE

#define KESTROVE_APP_DECLARE_PLAIN(name, ...)                                                                 \
    __VA_ARGS__& name();                                                                                      \
    const __VA_ARGS__& name() const;
    KESTROVE_APP_PLAIN(KESTROVE_APP_DECLARE_PLAIN)
#undef KESTROVE_APP_DECLARE_PLAIN

    // Made once, never replaced.
    const std::shared_ptr<AgentPluginModel>& agentPlugins() const noexcept;
    const std::shared_ptr<SingleRun>& recordingRun() const noexcept;
    const std::shared_ptr<Executor>& executor() const noexcept;
    const std::shared_ptr<QSettingsUserDefaults>& defaults() const noexcept;
    // The dates the model stamps (a reset request's sending, a held link's arrival).
    const std::shared_ptr<const platform::WallClock>& wallClock() const noexcept;
    // The computer's calendar, in its current zone: the days of the day keys.
    platform::Calendar calendar() const;
    // The server used while none is saved.
    const std::string& defaultServerURL() const noexcept;

    // Answers computed from the state (AppModel.cpp).
    // The account's saved Project tab as a mode; overview without one. Never requests.
    ProjectMode defaultProjectMode() const;
    // The user is a guest of the current company.
    bool isGuest() const;
    // The Task page on top is the one that failed to open.
    bool isShownTaskUnavailable() const;

    // ---- Store and preferences (AppModelPreferences.cpp) -----------------------------------------
    // The unstarted store of one real server.
    std::shared_ptr<WorkspaceStore> makeStore(const std::string& serverURL) const;
    // From now on the store, and every one made later, reads its cached snapshots on a worker.
    void readSnapshotsOffMain();
    // The program's store maker: the network transports, the snapshot cache named after the
    // server, the keyring item of the server and the company memory in `defaults`.
    // `secrets` and `environment` (which places the snapshot folders) default to the process's.
    static AppModelEnvironment::StoreMaker networkStores(std::shared_ptr<Executor> executor,
                                                         std::shared_ptr<QSettingsUserDefaults> defaults,
                                                         std::shared_ptr<platform::SecretStore> secrets = nullptr,
                                                         platform::EnvironmentLookup environment = nullptr);
    // The program's environment over the user's own settings file.
    static AppModelEnvironment standardEnvironment(std::shared_ptr<Executor> executor);

    // Each writes its preference, also when the value did not change.
    void setAppearance(AppearancePreference appearance);
    void setFlapMotion(bool on);
    void toggleTimeReference();
    void setTaskViewFilter(TaskViewFilter filter);
    // Saves the account's default Project view on the server (requests saves overview).
    Task<void> setDefaultProjectMode(ProjectMode mode);

    // ---- Setup journey and recording (AppModelSetup.cpp, AppModelRecording.cpp) ---
    // Setup journey: the Help menu may open it (workspace, real data, a company, not a guest).
    bool canOpenSetup() const;
    // "Finish Setup…" is offered: progress with a stop still unanswered and no stop shown.
    bool hasUnfinishedSetup() const;
    // At the stop given when it belongs to the journey, else the first unanswered one.
    void openSetup(std::optional<SetupStop> stop = std::nullopt);
    // Forward past the last stop ends the journey at the company overview.
    void advanceSetup(SetupDirection direction);
    void skipSetupStop();
    void answerSetupStop(std::string answer, bool advance);
    // Hides the journey; the progress stays for "Finish Setup…".
    void finishSetup(Destination destination);
    void saveSetup();
    std::optional<SetupProgress> loadSetup() const;

    // Recording: the bundled tool for the saved server; none with sample data or no tool.
    std::optional<RecordingCLI> recordingCLI() const;
    // Who the recording memory and key belong to; none with sample data, no account or no company.
    std::optional<RecordingScope> recordingScope() const;
    // Whether "Record Work from This Mac…" is offered.
    bool canRecordThisMac() const;
    std::vector<RecordingRow<ProjectSummary>> recordingRows() const;
    // Sets up the `ready` rows' folders (and, with `withTemplate`, the hook of later clones) and
    // remembers the `skipped` rows. Shows nothing: the caller presents rows and message.
    Task<RecordedFolders> recordFolders(std::vector<RecordingRow<ProjectSummary>> rows, bool withTemplate);
    // One folder; the problem text when it could not be set up.
    Task<std::optional<std::string>> recordProjectFolder(ProjectSummary project, std::string folderPath);
    void skipRecording(std::int64_t projectId, const RecordingScope& scope);
    void skipRecordings(const std::vector<std::int64_t>& projectIds, const RecordingScope& scope);
    // This computer's recording key: the kept one, else a new one from the server.
    Task<std::string> recordingKey(std::string service, std::string account);
    Task<std::string> makeRecordingKey(std::string service, std::string account);
    // Reads the memory of the current scope.
    void loadRecordingMemory();
    // Reloads the memory and (re)starts the catch-up loop when there is a tool.
    void restartRecording();
    // One catch-up when due (always when forced), one at a time.
    Task<void> catchUpRecording(bool force, bool atLaunch);
    // `generation` is recordingGeneration when the catch-up started.
    void applyCatchUp(const SyncAnswer& answer, const RecordingScope& scope, std::int64_t generation);
    void rememberCatchUp(const RecordingScope& scope, const SyncAnswer& answer,
                         const std::vector<ProjectSummary>& projects);
    std::optional<FinishLine<ProjectSummary>> recordingFinishLine() const;
    void noteWaitingArrival(std::int64_t projectId, const RecordingSignal& signal);
    void celebrateArrival(std::int64_t projectId);

    // ---- Toasts, action wrappers and errors (AppModelToasts.cpp) ---------------------------------
    // Without a symbol, the tone's own.
    void showToast(std::string message, Tone tone, std::optional<std::string> symbol = std::nullopt,
                   std::optional<ToastAction> action = std::nullopt);
    void dismissToast(const std::string& toastId);
    // An operation a view starts; a store operation in practice.
    using Operation = std::function<Task<void>()>;
    // Awaits the operation; on success shows the message (when one is given) as a positive
    // toast, on failure reports the error. True when the operation succeeded.
    Task<bool> perform(std::optional<std::string> successMessage, Operation operation);
    // As perform, with "Try again" on the failure toast when a retry may help.
    Task<bool> performRetryable(std::optional<std::string> successMessage, Operation operation);
    // The error's toast by its code; a session end signs out instead.
    void showError(const WorkspaceError& error, std::optional<ToastAction> action = std::nullopt);
    // Back to sign-in with the reason, when the workspace is shown.
    void sessionEnded();
    // Hides the inbox item at once while its answer is sent; brings it back when that fails.
    Task<bool> settleInboxItem(std::string key, std::optional<std::string> successMessage, Operation operation);

    // ---- Navigation, links and sidebar (AppModelNavigation.cpp, AppModelLinks.cpp, AppModelSidebar.cpp) ---
    // Goes to a place and closes every Task page; a guest reaches only Projects and the overview.
    // Leaving a place tells the store what was seen; a Project starts loading.
    void navigate(Destination destination);
    // True while navigate makes its change of place and closes the Task pages: the views play it
    // on the quick motion, where the pages a deletion or a step back closes take the standard one.
    bool isNavigating() const;
    // Pushes the Task's page unless it is already on top.
    void openTask(std::int64_t taskId);
    // The full-window image viewer (AppModelImages.cpp): opens on the Task's images at `index` (not
    // clamped) when it has any; closes; moves to another index while open.
    void openImageViewer(const TaskDetail& task, std::int64_t index);
    void closeImageViewer();
    void goToImage(std::int64_t index);
    // Unfolds the sidebar category that holds the Project.
    void revealProject(std::int64_t projectId);
    // Shows a client request in its Project's requests mode.
    void openRequest(std::int64_t projectId, std::int64_t requestId);
    void openProjectSettings(std::int64_t projectId, Copy::ProjectSettings::Section section);
    // Decisions focus the item in the decisions view; other kinds open their Task.
    void openInboxItem(const InboxItem& item);
    // Goes to Decisions and walks through the items still in the inbox (all of them while no
    // inbox is loaded), oldest first, in place of any run in progress; with none left, only goes
    // there and leaves a run in progress as it is. Sends nothing (AppModelReviewRun.cpp).
    void startReviewRun(std::vector<InboxItem> items);
    void requestShare(std::int64_t taskId, std::int64_t projectId);
    void setProjectMode(ProjectMode mode, std::int64_t projectId);
    // Deletes the Task and, once the server agreed, closes its pages.
    Task<void> deleteTask(std::int64_t taskId, std::string identifier);

    // The one entry for the app's URLs: connect links are decided at once, app links are held
    // until the workspace can show them; anything else is ignored.
    void handleURL(std::string_view url);
    // Decides on a connect link again from the app's state (clears the held one first).
    void handleConnect(ConnectLink link);
    // Acts on the held app link when the workspace shows no sheet and no connect link waits.
    void handlePendingAppLink();
    // What the end of the launch and every opening of the workspace do with held links.
    void retryHeldLinks();

    // Permissions the sidebar and the Project screens ask before offering an edit.
    bool canEditCategories() const;
    bool canCreateProjects() const;
    bool canManageProject(std::optional<ProjectRole> role) const;
    bool canAddPeople(std::optional<ProjectRole> role, std::optional<bool> addsPeople) const;
    // Only for someone who may edit categories.
    void startCategoryDraft(CategoryDraft draft);
    // A new category, to receive `movingProject` when one is given.
    void startNewCategory(std::optional<std::int64_t> movingProject);
    // Each does nothing for a draft that is no longer the current one.
    void cancelCategoryDraft(const CategoryDraft& draft);
    void commitCategoryDraft(std::string name, CategoryDraft draft);
    void cancelProjectRename(std::int64_t projectId);
    void commitProjectRename(std::string name, std::int64_t projectId, std::string currentName);
    // One place up (-1) or down (+1); nothing at either end.
    Task<void> moveCategory(std::int64_t categoryId, std::int64_t offset);
    // A dragged category dropped in the gap before `insertionIndex`.
    void dropCategory(std::int64_t categoryId, std::int64_t insertionIndex);
    // None takes the Project out of every category.
    Task<void> moveProjectToCategory(std::int64_t projectId, std::optional<std::int64_t> categoryId);

    // ---- Scoped view preferences (AppModelScopedPreferences.cpp) --------------------------------
    // name.scope.company.account; none without a current company or a signed-in account.
    std::optional<std::string> scopedDefaultsKey(std::string_view name) const;
    bool briefShownToday() const;
    // Records today as shown; today when the morning arrival is still to play today.
    std::optional<std::string> briefArrivalDay();
    std::set<std::int64_t> foldedCategories() const;
    void setFoldedCategories(std::set<std::int64_t> categoryIds);
    std::map<std::int64_t, std::int64_t> deliverableFilters() const;
    void setDeliverableFilter(std::optional<std::int64_t> deliverableId, std::int64_t projectId);
    // Only a Deliverable the Project still has.
    std::optional<std::int64_t> deliverableFilter(const ProjectDetail& project) const;
    std::map<std::int64_t, HiddenColumns> hiddenColumnsMap() const;
    // The Project's hidden stages in board order.
    std::vector<std::int64_t> hiddenColumns(const ProjectDetail& project) const;
    // The local copy; an empty list removes the Project's entry.
    void saveHiddenColumns(const std::vector<std::int64_t>& stageIds, std::int64_t projectId);

    // ---- Session (AppModelSignIn.cpp, AppModelLaunch.cpp, AppModelCompanies.cpp) ---
    // The sign-in screen's requests: none when they succeeded, else the sentence under the form.
    // A request that names another server (or any server while the sample data is shown) first
    // builds the store of that server.
    Task<std::optional<std::string>> signIn(std::string emailAddress, std::string password, std::string serverURL);
    Task<std::optional<std::string>> register_(NewRegistration registration, std::string serverURL);
    Task<std::optional<std::string>> sendResetCode(std::string emailAddress, std::string serverURL);
    Task<std::optional<std::string>> resetPassword(std::string emailAddress, std::string code, std::string password,
                                                   std::string serverURL);
    void useServer(const std::string& serverURL);
    // Also marks the server unreachable when the error says the connection failed.
    std::string signInErrorMessage(std::exception_ptr error, const std::string& serverURL);
    // Every field message, and the messages of the keys without a field as one sentence.
    std::pair<std::map<std::string, std::string>, std::optional<std::string>>
    splitFieldErrors(const WorkspaceError& error, const std::set<std::string>& keys, const std::string& serverURL);
    static const std::set<std::string>& registrationFieldKeys();
    static const std::set<std::string>& resetFieldKeys();
    // Lands in the workspace after any successful sign-in.
    void enterWorkspace();
    void beginSetup(bool joinedWithCode);
    // Keeps the person's brief settings in this computer's time zone.
    Task<void> sendTimeZone();
    // The read-only sample workspace, on a store of its own; the saved server stays as it is.
    Task<void> enterSampleData(bool asGuest);
    // What the sample workspace is answered through: the sample transport as it is unless
    // something (the screenshot mode) puts answers of its own on top of it.
    using SampleStaging = std::function<std::shared_ptr<HTTPTransport>(std::shared_ptr<SampleTransport>)>;
    void setSampleStaging(SampleStaging staging);
    void stageSignInScreen(SignInMode mode);
    // The sample workspace's server address and credentials (the sample transport takes any).
    static constexpr std::string_view sampleServerURL = "https://sample.kestrove.invalid";
    static constexpr std::string_view sampleEmailAddress = "sample@kestrove.invalid";
    static constexpr std::string_view samplePassword = "sample";

    // Runs once, from the root view's first appearance: the sign-in screen or the workspace.
    Task<void> launch();
    // Every time the workspace opens.
    void beginWorkspace();
    Task<void> refresh();
    void becameActive();
    // Where the workspace lands: the overview for sample data, guests and a brief already shown
    // today, else the brief.
    Destination landingDestination() const;
    // What the launch asks of the app shell; a part left unset counts as absent.
    struct LaunchSeams {
        // Applies the appearance to the application.
        std::function<void(AppearancePreference)> applyAppearance;
        // The sign-in arrival video is bundled and neither Reduce Motion nor a screen reader is on.
        std::function<bool()> arrivalVideoCanPlay;
        // Drives the app through its screens into the folder, in place of the launch.
        std::function<Task<void>(AppModel*, std::filesystem::path)> runScreenshots;
    };
    void setLaunchSeams(LaunchSeams seams);
    // The user default that starts the screenshot run.
    static constexpr std::string_view screenshotsKey = "KestroveScreenshots";

    Task<void> switchCompany(std::int64_t companyId);
    // After every change of the store's current company: resets what belonged to the old one and
    // goes to the company overview, also for a first company started or joined in the workspace.
    void companyChanged();
    // True while companyChanged resets the workspace: what it changes changes without motion.
    bool isChangingCompany() const;
    Task<bool> startCompany(std::string name);
    Task<bool> joinCompany(std::string code);
    Task<void> leaveCompany(std::int64_t membershipId);

    // ---- Sign-out (AppModelSignOut.cpp) ---------------------------------------------------------
    // Clears the workspace state and shows the sign-in screen; the caller ends the session on the
    // store it took before.
    void signOut();
    // What "Sign out" does: signOut at once, then the session ends on the store the workspace
    // showed (never on the one signOut put in its place). Runs on after the view that started it.
    static Task<void> signOutAndEndSession(QPointer<AppModel> model);

    // ---- Actions and board watching (AppModelActions.cpp, AppModelHiddenColumns.cpp, AppModelBoardWatching.cpp) ---
    // Each action awaits one operation on the store held when it starts, reports the outcome as
    // perform does (performRetryable where it says so) and returns the success flag.
    // A review-run step: its answer reaches `answer` only on success.
    Task<bool> performForReviewRun(std::optional<std::string> successMessage, std::function<Task<bool>()> operation,
                                   std::shared_ptr<bool> answer);
    // Sends nothing (and succeeds) when the mode is the default already.
    Task<bool> chooseDefaultProjectMode(ProjectMode mode);
    Task<bool> saveBriefSettings(BriefSettingsChange change);
    // A Project settings switch: the sheet's change with the switch's new value.
    Task<bool> changeProjectSetting(std::function<Task<ProjectDetail>(bool)> change, bool on);
    // Sends nothing (and succeeds) when the account already shows that placement.
    Task<bool> chooseNewTaskPlacement(NewTaskPlacement placement);
    Task<bool> setClarifyTasks(bool on);
    Task<bool> deleteCategory(std::int64_t categoryId);
    Task<bool> stopSharing(std::int64_t taskId, std::int64_t projectId, std::string clientName);
    // Sends the trimmed text; a blank one sends nothing and fails.
    Task<bool> addHumanUpdate(std::int64_t taskId, HumanUpdateKind kind, std::string text);
    Task<bool> raiseBlocker(std::int64_t taskId, std::string description);
    // The label menus' action: "Label changed to <name>." once the store took it.
    Task<bool> assignLabel(TaskLabel label, std::int64_t taskId);
    // Retryable.
    Task<bool> setTaskLabel(std::int64_t taskId, std::int64_t labelId, std::string labelName);
    // Retryable; an empty text clears the value.
    Task<bool> setTaskFieldValue(std::int64_t taskId, std::int64_t fieldId, std::string fieldName,
                                 TaskFieldChange change);

    // Shows the change at once. A Project whose hidden columns the server keeps sends it, one
    // request at a time (changes made meanwhile fold into the newest); others keep it here only.
    void setHiddenColumns(const ProjectDetail& project, HiddenColumnsChange change);

    // Installs isWatchingBoard into the store and loads the Project's board changes (sample data
    // only once; nothing while a Task page is open).
    Task<void> watchBoard(std::int64_t projectId);
    // The app is frontmost, showing that Project's board with no Task page over it, and the user
    // gave input in the last two minutes.
    bool isWatchingBoard(std::int64_t projectId) const;
    // Marks the whole change feed seen; runs on without the model.
    void markBoardSeen(std::int64_t projectId) const;
    // Sends once the columns hidden on this computer to a server that keeps them but never saved
    // this board.
    void carryOverHiddenColumns(const ProjectDetail& project);

    // ---- Moves with hold notices (AppModelMoves.cpp) ----------------------------------------------
    // The user may approve the Task's readiness and override its prerequisites: its Primary
    // Owner, or a lead or admin of `project`.
    bool isOwnerOrLead(const TaskSummary& task, const std::optional<ProjectDetail>& project) const;
    // Approves the held Task's readiness; the notice to show next: the same one when the approval
    // failed, none once a Ready target needs nothing more, else an offer to send the move again.
    Task<std::optional<HoldNotice>> approveReadiness(HoldNotice notice, TaskSummary task);
    // Moves the Task, answering the inbox item of `inboxKey` with the move when one is given; the
    // notice to show when the move was held, none after a success or a reported failure.
    Task<std::optional<HoldNotice>> moveTask(TaskSummary task, Stage target, std::optional<ProjectDetail> project,
                                             std::optional<TaskPlace> place,
                                             std::optional<std::string> successMessage = std::nullopt,
                                             std::optional<std::string> inboxKey = std::nullopt);

signals:
    // A link of the app arrived: the application comes to the front.
    void activationRequested();
    // After every announced change of an observed property.
    void changed(kestrove::app::AppProperty property);

private:
    struct State;

    template <class T> void write(AppProperty property, T& stored, T value, bool always);
    template <class T> void edit(AppProperty property, T& stored, const std::function<void(T&)>& edit);
    // What follows a write of the property, equal or not.
    void afterWrite(AppProperty property);
    void announce(AppProperty property);

    void readPreferences();
    // A main-thread catch-up of this computer's recording while the model lives.
    void askForCatchUp(bool atLaunch);
    void addToast(Toast toast);
    std::string scope() const;

    std::unique_ptr<State> state_;
};

} // namespace kestrove::app
