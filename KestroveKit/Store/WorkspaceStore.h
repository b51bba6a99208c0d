#pragma once

// The one owner of server state in the app. Light on purpose: records are only declared here;
// include WorkspaceStoreState.h to work with the values, WorkspaceStoreRequests.h for the request
// routes and the cached loader.
//
// Threading: the store lives on its executor's thread; every accessor and operation belongs to
// that thread. Hold it by shared_ptr (WorkspaceStore::make): its coroutines pin the store with
// shared_from_this(), so detached work keeps it alive, and take their arguments by value.
//
// Seams for the later steps:
//  - every request goes through request/counted (activeRequests), send (changes) or loadCached
//    (loads), each working on a copy of `client` taken when it starts;
//  - results of company-scoped work apply only while companyEpoch is unchanged; reset() raises it;
//  - a 401 ends the session only when it answers a request of the current session
//    (sessionGeneration, raised whenever the client's token changes);
//  - quietLoads is the one task-local that keeps loads from reporting into lastError;
//  - connection's setter calls retryCapturesOnReturn() on offline -> online.

#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Async/TaskLocal.h"
#include "KestroveKit/Store/ConnectionState.h"
#include "KestroveKit/Store/StoreObservation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrove {

template <class T> struct Endpoint;
class APIClient;
class SnapshotCache;
class TokenStore;
class CompanyMemory;
class WebSocketTransport;
class WorkspaceError;
struct SnapshotKey;
struct SnapshotVersion;
struct Account;
struct NewRegistration;
struct SessionGrant;
struct AgentConnection;
struct BoardChanges;
struct BriefSettings;
struct CallTranscript;
struct Capture;
struct CaptureTimings;
struct ClientPerson;
struct CompanyAI;
struct CompanyAIChange;
struct CompanyConcourse;
struct CompanyMember;
struct CompanyRef;
struct ConcourseRequest;
struct ConcourseBrandChange;
struct ConcoursePreviewLink;
struct ConcourseRequestList;
struct ConcourseSample;
struct ConcourseShare;
struct ConcourseShareChange;
struct ContextPack;
struct DailyBrief;
struct DisconnectedAgent;
struct FollowUps;
struct HistoryFeed;
struct HistoryPage;
struct WorkHistoryEntry;
struct HistoryScope;
struct Inbox;
struct Invitation;
struct KnowledgeItem;
struct KnowledgeSource;
struct KnowledgeSourceDetail;
struct KnowledgeSourceList;
struct LiveTimings;
struct MadeRecordingKey;
struct LocalEdit;
struct NewTask;
struct Overview;
struct Person;
struct ProjectCategory;
struct ProjectChanges;
struct ProjectConcourse;
struct ProjectConcourseChange;
struct ProjectDetail;
struct ProjectHub;
struct ProjectSummary;
struct ProjectTimeline;
struct TaskChanges;
struct TaskClient;
struct TaskCommits;
struct TaskDetail;
struct TaskEdit;
struct TaskFilter;
struct TaskPage;
struct TaskPlace;
struct TaskSummary;
struct WorkspaceChange;
enum class CompanyRole;
struct AgentAuthorizationRequest;
struct AgentCallback;
struct AgentHealth;
struct CalendarDate;
struct DateChange;
struct Deliverable;
struct DeliverableChanges;
struct KnowledgePassage;
struct NewCallTranscript;
struct NewKnowledgeItem;
struct NewSource;
struct BriefSettingsChange;
struct PersonalWeek;
struct SourceChanges;
struct Stage;
struct TaskFieldList;
struct TaskImportFile;
struct TaskImportResult;
struct TaskLabelList;
struct TaskFieldChange;
struct DecisionRequest;
struct ExecutionHandoverAcknowledgement;
struct TaskFieldChanges;
struct TaskLabelChanges;
struct UploadedQuestionFile;
struct UploadedTaskImage;
struct UnsentStep;
enum class RouteColour;
enum class TaskFieldKind;
namespace API {
struct DecisionSubject;
}
enum class HumanUpdateKind;
enum class Attention;
enum class NewTaskPlacement;
enum class ProjectRole;
enum class ProjectTab;
enum class SourceFormat;
enum class TaskExportFormat;

template <class T> using IdTable = std::unordered_map<std::int64_t, T>;
using IdSet = std::unordered_set<std::int64_t>;
using KeySet = std::unordered_set<std::string>;
// Inbox keys with the executor-clock moment they were answered.
using KeyMoments = std::unordered_map<std::string, TimePoint>;
using HistoryTable = std::unordered_map<HistoryScope, HistoryFeed>;
// Capture id to its create request.
using CaptureRequestTable = std::unordered_map<std::string, TaskHandle<TaskDetail>>;
using AttentionSet = std::unordered_set<Attention>;

// A running job of the store; two handles are equal only when they name the same job.
struct JobHandle {
    TaskHandle<void> handle;
    std::uint64_t id = 0;

    static JobHandle of(TaskHandle<void> handle);
    void cancel() const { handle.cancel(); }
    friend bool operator==(const JobHandle& a, const JobHandle& b) noexcept { return a.id == b.id; }
};

// A decoded answer with its body exactly as received (kept as a snapshot's payload).
template <class T>
struct Answered {
    T value;
    std::string body;
};

// What the cached loader is asked to do (see loadCached in WorkspaceStoreRequests.h).
template <class Value> struct CachedLoad;

class WorkspaceStore : public std::enable_shared_from_this<WorkspaceStore> {
    struct Private {};

public:
    // The source of wall-clock dates (sync times, change times).
    using Clock = std::function<platform::Instant()>;

    // A signed-out store; reads and sends nothing. `executor` is the thread the store lives on;
    // its clock measures the store's monotonic instants. A null clock reads the system clock.
    static std::shared_ptr<WorkspaceStore> make(std::shared_ptr<Executor> executor, APIClient client,
                                                std::shared_ptr<TokenStore> tokenStore,
                                                std::optional<SnapshotCache> cache, Clock clock,
                                                std::shared_ptr<CompanyMemory> companyMemory,
                                                std::shared_ptr<WebSocketTransport> liveTransport);
    WorkspaceStore(Private, std::shared_ptr<Executor> executor, APIClient client, std::shared_ptr<TokenStore> tokenStore,
                   std::optional<SnapshotCache> cache, Clock clock, std::shared_ptr<CompanyMemory> companyMemory,
                   std::shared_ptr<WebSocketTransport> liveTransport);
    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;
    ~WorkspaceStore();

    // Observed properties: name() reads (noting the read), setName(v) writes by the change test,
    // editName(fn) edits in place and always notifies.
#define KESTROVE_STORE_DECLARE_OBSERVED(name, Name, ...)                                                      \
    const __VA_ARGS__& name() const;                                                                          \
    void set##Name(__VA_ARGS__ value);                                                                        \
    void edit##Name(const std::function<void(__VA_ARGS__&)>& edit);
    KESTROVE_STORE_OBSERVED(KESTROVE_STORE_DECLARE_OBSERVED)
#undef KESTROVE_STORE_DECLARE_OBSERVED

    // Plain properties.
#define KESTROVE_STORE_DECLARE_PLAIN(name, ...)                                                               \
    __VA_ARGS__& name();                                                                                      \
    const __VA_ARGS__& name() const;
    KESTROVE_STORE_PLAIN(KESTROVE_STORE_DECLARE_PLAIN)
#undef KESTROVE_STORE_DECLARE_PLAIN

    // Fixed at construction.
    const std::shared_ptr<Executor>& executor() const noexcept;
    const std::shared_ptr<TokenStore>& tokenStore() const noexcept;
    const std::shared_ptr<CompanyMemory>& companyMemory() const noexcept;
    const Clock& clock() const noexcept;
    const std::shared_ptr<WebSocketTransport>& liveTransport() const noexcept;
    StoreObservation& observation() const noexcept { return observation_; }

    // Computed, reading through observation.
    // Items and call transcripts of `inbox`, else the overview's board decisions, else 0.
    std::int64_t inboxCount() const;
    std::optional<platform::Instant> lastSyncedAt() const;
    // receivedInbox without the items and transcripts whose answer is on its way or given; the
    // same value until one of those three changes.
    const std::optional<Inbox>& inbox() const;
    Duration pollInterval() const;
    // Loaded records only; the server is never asked.
    const ProjectDetail* projectDetail(const TaskDetail& task) const;
    const ProjectDetail* projectDetailByKey(std::string_view key) const;
    const TaskDetail* taskDetailByIdentifier(std::string_view identifier) const;

    // The session a request belongs to; raised whenever the client's token changes.
    std::int64_t sessionGeneration() const noexcept;

    // True for the task (and the child tasks it starts) that runs loads which must not report
    // their failures in lastError; a session end and a lost connection are handled all the same.
    static inline const TaskLocal<bool> quietLoads{false};

    // Request routes; defined in WorkspaceStoreRequests.h.
    template <class T> Task<Answered<T>> request(Endpoint<T> endpoint);
    template <class R> Task<R> counted(Task<R> job);
    template <class T> Task<Answered<T>> send(Endpoint<T> endpoint);
    template <class Value> Task<void> loadCached(CachedLoad<Value> load);

    // Runs loads side by side and returns when all have ended. Two or more run as child tasks,
    // each only while companyEpoch still has the value it had at the call; one is simply awaited.
    Task<void> runTogether(std::vector<Task<void>> loads);

    // Saves an answer's body as the key's snapshot, when the store has a cache; a failed write is
    // ignored. Without a time, the clock's.
    void saveSnapshot(const SnapshotKey& key, std::string_view body, platform::Instant syncedAt);
    void saveSnapshot(const SnapshotKey& key, std::string_view body);

    // connection becomes online as of the clock's time.
    void markOnline();
    // connection becomes offline, keeping the last sync time it knew (online's time, offline's
    // own, else none), or `snapshotSyncedAt` when that is later.
    void markOffline(std::optional<platform::Instant> snapshotSyncedAt = std::nullopt);
    // What a 401 does: resets the session when it answered a request sent under the current
    // session (`generation`, noted when the request started) and says so; a late one is dropped.
    bool endSessionIfCurrent(std::int64_t generation);
    // When the held copy of a snapshot-keyed resource was in sync with the server, as the cached
    // loader noted it; a snapshot older than that never replaces the copy. Emptied by reset.
    std::optional<platform::Instant> heldSyncedAt(const SnapshotKey& key) const;
    void noteHeldSync(const SnapshotKey& key, platform::Instant syncedAt);
    // Notes that the key's snapshot, read from the file at `version`, was just applied into
    // `fills`. Until the file or one of those properties changes, applying it again would change
    // nothing, and appliedSnapshotSyncedAt answers its sync time in place of a second decoding.
    void noteAppliedSnapshot(const SnapshotKey& key, const SnapshotVersion& version, platform::Instant syncedAt,
                             const std::vector<StoreProperty>& fills);
    std::optional<platform::Instant> appliedSnapshotSyncedAt(const SnapshotKey& key, const SnapshotVersion& version,
                                                             const std::vector<StoreProperty>& fills) const;
    // The cached loader's failure ladder (see loadCached), for one failed load.
    void handleLoadFailure(const WorkspaceError& error, std::int64_t startEpoch, std::int64_t generation,
                           const std::function<std::optional<platform::Instant>()>& reapplySnapshot,
                           const std::function<bool()>& handleNotFound);

    // Forgets the company's workspace data and raises companyEpoch.
    void reset();
    // Forgets the session without telling the server.
    void resetSession();
    // Brings the live job in line with the session and company (raises liveGeneration).
    void restartLiveUpdates();
    // Sends again the captures that wait for the connection; run by connection's setter on the
    // way from offline to online.
    void retryCapturesOnReturn();

    // Loads of company lists, Project boards and catch-ups (each never throws).
    Task<void> loadCompanyData();
    Task<void> loadCompanyLists();
    Task<void> loadAgentConnections();
    Task<void> loadOverview();
    Task<void> loadInbox();
    Task<void> loadProjects();
    Task<void> loadCategories();
    Task<void> loadPeople();
    Task<void> loadProject(std::int64_t projectId);
    Task<void> loadTasks(std::int64_t projectId, TaskFilter filter);
    Task<void> loadTasks(std::int64_t projectId);
    void applyTaskPage(TaskPage page, std::int64_t projectId);
    void storeServerList(std::vector<TaskSummary> tasks, std::int64_t projectId);
    void storeProjectDetail(ProjectDetail detail);
    Task<void> showAllComplete(std::int64_t projectId, bool wanted);
    std::int64_t hiddenCompleteCount(std::int64_t projectId) const;
    std::int64_t hiddenCompleteCountIfListed(std::int64_t projectId, std::int64_t shownCount) const;
    Task<void> loadBoardChanges(std::int64_t projectId);
    // A 401 of a request sent under an earlier session (`generation`) is ignored.
    void handleBoardChangesFailure(const WorkspaceError& error, std::int64_t projectId, std::int64_t generation);
    Task<void> refreshBoard(std::int64_t projectId, std::int64_t epoch,
                            std::optional<std::vector<TaskSummary>> listBefore, bool fromChanges);
    Task<void> refreshBoardChanges(std::int64_t projectId, std::vector<TaskSummary> listBefore, bool watched);
    Task<void> catchUp(std::int64_t projectId, IdSet taskIds, bool fromChanges);
    Task<void> catchUpLoadedProjects();
    Task<void> loadKnowledge(std::int64_t projectId);
    Task<void> loadKnowledgeSources(std::int64_t projectId);
    Task<void> loadKnowledgeItems(std::int64_t projectId);
    void storeKnowledgeSources(KnowledgeSourceList list, std::int64_t projectId);
    Task<void> loadTask(std::int64_t taskId);
    Task<void> reloadConcourseRequest(std::int64_t requestId);
    void storeConcourseRequestDetail(ConcourseRequest request, std::int64_t requestId);
    // Every whole Task from the server enters here; pending local edits stay applied on top.
    void storeServerTask(TaskDetail detail);
    // Takes the Task out of every table; `forget` also ignores every later answer about it.
    void removeTask(std::int64_t taskId, bool forget);
    bool hasLocalEditOfTask(std::int64_t taskId) const;
    bool hasLocalEdit(std::int64_t projectId) const;
    void replayLocalEdits(std::optional<std::int64_t> taskId, std::optional<std::int64_t> projectId);
    Task<void> loadHistory(HistoryScope scope, bool more);
    // `heldEntries`: what the feed held when the load began (none: there was no feed).
    void storeHistoryPage(HistoryPage page, bool more, std::optional<std::vector<WorkHistoryEntry>> heldEntries,
                          HistoryScope scope);
    void mergeNewestHistoryPage(HistoryPage page, HistoryScope scope);
    Task<void> reloadProjectHistory(std::int64_t projectId);
    Task<void> reloadTaskHistory(std::int64_t taskId);
    Task<void> loadHub(std::int64_t projectId);
    std::int64_t raiseHubRevision(std::int64_t projectId);
    void handleHubFailure(const WorkspaceError& error, std::int64_t projectId, std::int64_t generation);

    // Catch-up, Project switches and Task code (WorkspaceStoreCatchUp.cpp, WorkspaceStoreProjectSwitches.cpp,
    // WorkspaceStoreTaskCode.cpp).
    // catchUp of the Project with every Task of it held in detail.
    Task<void> catchUpProject(std::int64_t projectId);
    // The Project's client requests, its catch-up and the inbox, side by side.
    Task<void> refreshAfterClientRequest(std::int64_t projectId);
    // The newest page of a held timeline, stored only while no visit of the timeline started
    // meanwhile; counts no visit and sends no read mark.
    Task<void> reloadTimeline(std::int64_t projectId);
    // `quietly` makes the load quiet; false keeps the caller's quietLoads.
    Task<void> loadConcourseRequests(std::int64_t projectId, bool quietly);
    // Always quiet.
    Task<void> loadConcourseShare(std::int64_t taskId);
    // Stores the answer (under its own id) while companyEpoch is unchanged and returns it in any
    // case; fails with a WorkspaceError.
    Task<ProjectDetail> updateProject(std::int64_t projectId, ProjectChanges changes);
    // An absent option is left as it is; a held timeline is reloaded after the answer.
    Task<ProjectDetail> setTimelineOptions(std::int64_t projectId, std::optional<bool> inReview,
                                           std::optional<bool> completed);
    Task<ProjectDetail> setAgentApp(std::int64_t projectId, std::string appKey, bool enabled);
    // One fetch per Task at a time; asks that arrive meanwhile fold into one repeat.
    Task<void> loadTaskCommits(std::int64_t taskId);
    // False when the answer was dropped or the session ended (no repeat should follow).
    Task<bool> fetchTaskCommits(std::int64_t taskId);

    // Session: start-up, sign-in, sign-out and company choice (WorkspaceStoreSession.cpp).
    // Gives the stored token to the client and shows the cached workspace; sends nothing. True
    // when a cached account was applied.
    bool restoreFromCache();
    // Signed out without a stored token; otherwise the cached workspace, then loadWorkspace.
    Task<void> start();
    // Reloads the account and, with a company chosen, the company's data; never fails.
    Task<void> loadWorkspace();
    // Stores the account and chooses its company (the remembered one when listed, else the
    // first); a change of company empties the company's data and the snapshot folder.
    void applyAccount(Account account);
    // These four fail with a WorkspaceError; a refusal stays the server's `api` error.
    Task<void> signIn(std::string emailAddress, std::string password);
    Task<void> register_(NewRegistration registration);
    Task<void> requestPasswordReset(std::string emailAddress);
    Task<void> resetPassword(std::string emailAddress, std::string code, std::string password);
    // Runs a request answered by a session grant and turns the grant into a loaded session.
    Task<void> establishSession(Endpoint<SessionGrant> request);
    // Tells the server (outcome ignored), then resetSession; never fails.
    Task<void> signOut();
    // Signs out of the old server, then points the store at the new one with its own snapshot
    // cache and token store (a null token store keeps the present one).
    Task<void> switchServer(std::string baseURL, std::optional<SnapshotCache> cache,
                            std::shared_ptr<TokenStore> tokenStore);
    // Empties the company's data and loads the workspace of one of the account's companies;
    // an id the account does not list changes nothing.
    Task<void> chooseCompany(std::int64_t companyId);
    // The token store of another server (switchServer); a token is never kept under another's entry.
    void replaceTokenStore(std::shared_ptr<TokenStore> tokenStore);

    // Company administration (WorkspaceStoreCompanies.cpp). Changes fail with a WorkspaceError;
    // those that act on the chosen company refuse without one before sending anything, while the
    // loads of company data then do nothing. Reloads after a change run only while companyEpoch
    // is the one the change started under.
    // The company check: the chosen company, else the `company_required` refusal.
    CompanyRef requireCompany() const;
    Task<CompanyRef> createCompany(std::string name);
    Task<CompanyRef> joinCompany(std::string code);
    Task<CompanyRef> renameCompany(std::string name);
    Task<CompanyRef> setBriefEmail(bool on);
    // Guests load nothing; a member's invitations are empty without asking.
    Task<void> loadCompanyMembers();
    Task<Invitation> invite(std::optional<std::string> emailAddress, std::optional<CompanyRole> role,
                            std::vector<std::int64_t> projectIds);
    Task<void> cancelInvitation(std::int64_t invitationId);
    Task<void> changeMemberRole(std::int64_t membershipId, CompanyRole role);
    // Also leaving the company, with the user's own membership.
    Task<void> removeMember(std::int64_t membershipId);
    // A 404 marks the settings unavailable.
    Task<void> loadCompanyAI();
    void applyCompanyAI(std::optional<CompanyAI> settings);
    Task<CompanyAI> updateCompanyAI(CompanyAIChange change);
    Task<void> removeCompanyAIKey();
    Task<ProjectDetail> setProjectAI(std::int64_t projectId, bool enabled);

    // The client portal (WorkspaceStoreClientPortal.cpp): the company's and each Project's
    // settings, client people, previews, Task shares, client requests and a Task's visibility.
    // `quietly` keeps a load out of lastError; inside a quiet task every load is quiet.
    Task<void> loadCompanyConcourse(bool quietly);
    void applyCompanyConcourse(std::optional<CompanyConcourse> settings);
    Task<CompanyConcourse> updateCompanyConcourse(ConcourseBrandChange change);
    Task<ConcourseSample> sendConcourseSample();
    // Refuses a logo over 1 MB before sending.
    Task<CompanyConcourse> uploadConcourseLogo(std::string filename, std::string bytes);
    Task<std::string> concourseLogo();
    // Reloads, one at a time in ascending order, the settings of every Project held.
    Task<void> reloadProjectConcourses();
    Task<void> loadProjectConcourse(std::int64_t projectId, bool quietly);
    void applyProjectConcourse(std::optional<ProjectConcourse> settings, std::int64_t projectId);
    void markProjectConcourseUnavailable(std::int64_t projectId);
    Task<ProjectConcourse> updateProjectConcourse(std::int64_t projectId, ProjectConcourseChange change);
    Task<std::string> projectConcourseLogo(std::int64_t projectId);
    Task<ClientPerson> addClientPerson(std::int64_t projectId, std::string name, std::string emailAddress);
    Task<void> removeClientPerson(std::int64_t projectId, std::int64_t personId);
    // A refusal because the client stopped the e-mail reloads the Project's settings, then is thrown.
    Task<ClientPerson> setClientWeeklyEmail(std::int64_t projectId, std::int64_t personId, bool on);
    Task<void> reloadClientPortal(std::int64_t projectId);
    Task<ConcoursePreviewLink> concoursePreviewLink(std::int64_t projectId, std::optional<std::int64_t> taskId);
    Task<ConcourseShare> draftConcourseShare(std::int64_t taskId);
    Task<ConcourseShare> updateConcourseShare(std::int64_t taskId, std::int64_t projectId, ConcourseShareChange change);
    Task<void> stopSharing(std::int64_t taskId, std::int64_t projectId);
    // Folds a fresh first page into a held timeline; stores nothing when a visit began meanwhile.
    Task<void> refreshTimeline(std::int64_t projectId);
    void storeConcourseShare(ConcourseShare share, std::int64_t taskId);
    Task<void> applyConcourseShare(ConcourseShare share, std::int64_t taskId, std::int64_t projectId);
    // Keeps the caller's quietLoads (defined beside reloadConcourseRequest).
    Task<void> loadConcourseRequest(std::int64_t requestId);
    Task<ConcourseRequest> acceptConcourseRequest(std::int64_t requestId, std::int64_t projectId);
    Task<ConcourseRequest> joinConcourseRequest(std::int64_t requestId, std::int64_t projectId, std::int64_t taskId,
                                                std::string clientTitle);
    Task<ConcourseRequest> askAboutConcourseRequest(std::int64_t requestId, std::int64_t projectId,
                                                    std::string question);
    Task<ConcourseRequest> declineConcourseRequest(std::int64_t requestId, std::int64_t projectId,
                                                   std::string reason);
    Task<std::string> concourseRequestFile(std::int64_t requestId, std::int64_t fileId);
    Task<TaskClient> setConcourseVisibility(std::int64_t taskId, std::int64_t projectId, bool shown,
                                            std::optional<std::string> title);
    // Quick capture and the Task request it sends (WorkspaceStoreCapture.cpp). Captures never
    // throw: every outcome becomes the capture's state.
    // Keeps the new Task as a capture, sends it in the background and gives the capture's id.
    std::string captureTask(NewTask task, std::int64_t projectId);
    // Sends the capture again, as `task` when one is given; a request still on its way is awaited
    // instead of sent twice. An unknown id does nothing.
    void retryCapture(const std::string& captureId, std::optional<NewTask> task);
    void discardCapture(const std::string& captureId);
    std::vector<Capture> capturesInProject(std::int64_t projectId) const;
    void sendCapture(const std::string& captureId);
    // The create request alone, for a caller that waits for the Task itself.
    Task<TaskDetail> createTask(std::int64_t projectId, NewTask task);
    // Sends a request answered by the whole Task; unless the company changed meanwhile, takes the
    // answer over, notes the own change, saves its snapshot and schedules the follow-ups.
    Task<TaskDetail> sendTaskRequest(Endpoint<TaskDetail> endpoint, bool reloadHistory);

    // Task edits, owners, readiness, human updates and Blockers (WorkspaceStoreTaskEdits.cpp); Task
    // content and discussion (WorkspaceStoreTaskContent.cpp); decision requests and hand-overs
    // (WorkspaceStoreDecisions.cpp). Each returns the server's answer and throws the send's
    // WorkspaceError; answers are kept only while companyEpoch is unchanged.
    // The Task edits' name for sendTaskRequest: one operation.
    Task<TaskDetail> sendTaskEdit(Endpoint<TaskDetail> endpoint, bool reloadHistory);
    // sendTaskRequest with the edits (and the place, confirmed after the answer) shown at once
    // through a local edit that goes again on either outcome; nothing shown when there is nothing
    // to show or the Task's Project is unknown.
    Task<TaskDetail> sendShownTaskRequest(std::int64_t taskId, std::vector<TaskEdit> edits,
                                          Endpoint<TaskDetail> endpoint, std::optional<TaskPlace> place);
    // As above, without a place; the endpoint is awaited first, under the shown edits.
    Task<TaskDetail> sendShownTaskRequest(std::int64_t taskId, std::vector<TaskEdit> edits,
                                          Task<Endpoint<TaskDetail>> endpoint);
    // Shows the changes at once through a local edit, dropped again on either outcome.
    Task<TaskDetail> editTask(std::int64_t taskId, TaskChanges changes);
    // None takes the execution owner away.
    Task<TaskDetail> setExecutionOwner(std::int64_t taskId, std::optional<std::int64_t> personId);
    // A person the store does not know shows only once the server answers.
    Task<TaskDetail> addCoOwner(std::int64_t taskId, std::int64_t personId);
    Task<TaskDetail> removeCoOwner(std::int64_t taskId, std::int64_t personId);
    // Texts of blanks only are sent as null.
    Task<TaskDetail> approveReadiness(std::int64_t taskId, std::optional<std::string> scope);
    Task<TaskDetail> withdrawReadiness(std::int64_t taskId, std::optional<std::string> reason);
    Task<TaskDetail> addHumanUpdate(std::int64_t taskId, HumanUpdateKind kind, std::string body);
    Task<TaskDetail> addBlocker(std::int64_t taskId, std::string description);
    Task<TaskDetail> resolveBlocker(std::int64_t taskId, std::int64_t blockerId, std::optional<std::string> resolution);
    // `reference`: the prerequisite's identifier or id, as given.
    Task<TaskDetail> addPrerequisite(std::int64_t taskId, std::string reference);
    Task<TaskDetail> removeDependency(std::int64_t taskId, std::int64_t dependencyId);
    Task<TaskDetail> overrideDependency(std::int64_t taskId, std::int64_t dependencyId, std::string reason);
    Task<TaskDetail> setTaskLabel(std::int64_t taskId, std::int64_t labelId);
    Task<TaskDetail> setTaskFieldValue(std::int64_t taskId, std::int64_t fieldId, TaskFieldChange change);
    Task<TaskDetail> removeTaskImage(std::int64_t taskId, std::int64_t imageId);
    // `files`: the identifiers the question-file uploads gave.
    Task<TaskDetail> askQuestion(std::int64_t taskId, std::string body, std::vector<std::int64_t> mentionIds,
                                 std::vector<std::string> files, bool mentionAgent, bool everyone);
    Task<TaskDetail> editQuestion(std::int64_t taskId, std::int64_t questionId, std::string body,
                                  std::vector<std::int64_t> mentionIds, bool everyone);
    Task<TaskDetail> answerQuestion(std::int64_t taskId, std::int64_t questionId, std::string body);
    Task<TaskDetail> withdrawQuestion(std::int64_t taskId, std::int64_t questionId);
    Task<TaskDetail> restoreQuestion(std::int64_t taskId, std::int64_t questionId);
    Task<DecisionRequest> createDecisionRequest(std::int64_t projectId, std::string question, std::int64_t responderId,
                                                std::optional<API::DecisionSubject> subject);
    Task<DecisionRequest> answerDecisionRequest(std::int64_t decisionRequestId, std::string response);
    Task<DecisionRequest> withdrawDecisionRequest(std::int64_t decisionRequestId);
    Task<ExecutionHandoverAcknowledgement> acknowledgeHandover(std::int64_t handoverId);

    // Follow-up reloads after a change (WorkspaceStoreFollowUps.cpp).
    // Notes what a change made stale (every Attention kind but `leaveOut`, a Task's history, a
    // Project's list) and starts the one background pass unless it runs already.
    void scheduleFollowUps(AttentionSet leaveOut, std::optional<std::int64_t> historyOf,
                           std::optional<std::int64_t> listOf);
    // Returns once no follow-up pass runs, passes started meanwhile included.
    Task<void> waitForFollowUps();
    // Reloads the overview, the inbox and, when held, the call transcripts, but `leaveOut`.
    Task<void> reloadAttention(AttentionSet leaveOut);

    // Project settings, categories, people and guests, Task import and export
    // (WorkspaceStoreProjectSettings.cpp). Changes throw the send's WorkspaceError and store or
    // reload only while companyEpoch is unchanged; the loads never throw.
    Task<Deliverable> createDeliverable(std::int64_t projectId, DeliverableChanges changes);
    Task<Stage> renameStage(std::int64_t projectId, std::int64_t stageId, std::string name);
    Task<void> renameProject(std::int64_t projectId, std::string name);
    // The cached load of the detail alone, without the Task list.
    Task<void> loadProjectDetail(std::int64_t projectId);
    // None takes the Project out of every category.
    Task<void> setProjectCategory(std::optional<std::int64_t> categoryId, std::int64_t projectId);
    // Send a change of the Project's configuration, then catch up the Project and its loaded Tasks.
    Task<Stage> sendStageThenCatchUp(std::int64_t projectId, Endpoint<Stage> endpoint);
    Task<TaskLabelList> sendTaskLabelListThenCatchUp(std::int64_t projectId, Endpoint<TaskLabelList> endpoint);
    Task<TaskFieldList> sendTaskFieldListThenCatchUp(std::int64_t projectId, Endpoint<TaskFieldList> endpoint);
    // The categories, then the Projects.
    Task<void> reloadProjectLists();
    Task<ProjectCategory> createCategory(std::string name);
    Task<void> renameCategory(std::int64_t categoryId, std::string name);
    // Shows the category at the target index at once; the server's order comes back by a reload,
    // also when the move fails.
    Task<void> moveCategory(std::int64_t categoryId, std::int64_t targetIndex);
    Task<void> deleteCategory(std::int64_t categoryId);
    Task<void> loadPeopleToAdd(std::int64_t projectId);
    Task<void> addProjectMember(std::int64_t projectId, std::int64_t userId, ProjectRole role);
    Task<void> removeProjectMember(std::int64_t projectId, std::int64_t membershipId);
    Task<void> loadGuestInvitations(std::int64_t projectId);
    Task<Invitation> inviteGuest(std::int64_t projectId, std::optional<std::string> emailAddress);
    Task<void> revokeGuestInvitation(std::int64_t projectId, std::int64_t invitationId);
    Task<TaskImportResult> previewTaskImport(std::int64_t projectId, TaskImportFile file);
    Task<TaskImportResult> importTasks(std::int64_t projectId, TaskImportFile file);
    // The answer's body, unchanged.
    Task<std::string> exportTasks(std::int64_t projectId, TaskExportFormat format);

    // Knowledge sources, items and agent context (WorkspaceStoreKnowledge.cpp). The loads never
    // throw; a search failure gives no passages.
    Task<void> loadSourceDetail(std::int64_t sourceId);
    void storeSourceDetail(KnowledgeSourceDetail detail);
    // Only a pack without a budget is kept on disk. `stillWanted`, when given, is asked as the pack
    // arrives: a caller whose load was replaced keeps the older pack from replacing a newer one.
    Task<void> loadContextPack(std::int64_t taskId, std::optional<std::int64_t> budget,
                               std::function<bool()> stillWanted = {});
    void storeContextPack(ContextPack pack, std::int64_t taskId);
    Task<std::vector<KnowledgePassage>> searchKnowledge(std::int64_t projectId, std::string query,
                                                        std::optional<std::int64_t> limit);
    Task<KnowledgeSourceDetail> addKnowledgeSource(std::int64_t projectId, NewSource source);
    Task<KnowledgeSourceDetail> reviseKnowledgeSource(std::int64_t sourceId, std::string content,
                                                      std::optional<SourceFormat> format,
                                                      std::optional<std::string> note);
    Task<KnowledgeSourceDetail> updateKnowledgeSource(std::int64_t sourceId, SourceChanges changes);
    Task<KnowledgeItem> addKnowledgeItem(std::int64_t projectId, NewKnowledgeItem item);
    Task<KnowledgeItem> acceptKnowledgeItem(std::int64_t itemId, std::optional<std::string> note);
    Task<KnowledgeItem> rejectKnowledgeItem(std::int64_t itemId, std::optional<std::string> note);
    Task<KnowledgeItem> reopenKnowledgeItem(std::int64_t itemId);
    Task<KnowledgeItem> resolveKnowledgeItem(std::int64_t itemId, std::string answer);
    Task<KnowledgeItem> supersedeKnowledgeItem(std::int64_t itemId, std::string statement,
                                               std::optional<std::string> rationale);
    // Sends one decision on an item, then reloads its Project's knowledge and the inbox.
    Task<KnowledgeItem> sendKnowledgeItemDecision(Endpoint<KnowledgeItem> endpoint);

    // Coding agents (WorkspaceStoreAgents.cpp). The identifier is the connect link's.
    Task<AgentAuthorizationRequest> agentAuthorization(std::string identifier);
    Task<AgentCallback> approveAgentAuthorization(std::string identifier);
    Task<AgentCallback> denyAgentAuthorization(std::string identifier);
    // A connection the server no longer knows counts as disconnected.
    Task<void> disconnectAgent(std::int64_t connectionId);
    // None until the connections were loaded.
    std::optional<AgentHealth> agentSummary(platform::Instant now) const;

    // Call transcripts, personal settings and the week (WorkspaceStorePersonal.cpp).
    Task<void> loadCallTranscripts();
    Task<CallTranscript> addCallTranscript(NewCallTranscript transcript);
    Task<CallTranscript> placeCallTranscript(std::int64_t transcriptId, std::vector<std::int64_t> projectIds);
    Task<CallTranscript> dismissCallTranscript(std::int64_t transcriptId);
    Task<void> setClarifyTasks(bool on);
    // `unknown` is never sent: such a change does nothing.
    Task<void> setNewTaskPlacement(NewTaskPlacement placement);
    Task<void> setProjectTab(ProjectTab tab);
    // Without a day, the current week.
    Task<PersonalWeek> loadPersonalWeek(std::optional<CalendarDate> day, std::string timeZone);

    // The Daily Brief and its settings (WorkspaceStoreBrief.cpp).
    Task<void> loadBrief();
    void applyBrief(std::optional<DailyBrief> brief);
    // At most once per brief; failures are dropped.
    Task<void> markBriefSeen();
    Task<void> loadBriefSettings();
    void applyBriefSettings(std::optional<BriefSettings> settings);
    // The answer is kept only while the session that asked is still the current one.
    Task<BriefSettings> updateBriefSettings(BriefSettingsChange change);
    // Aligns the settings' time zone with this computer's; never reports anything.
    Task<void> matchBriefTimeZone(std::string timeZone);

    // Live updates: the live channel's job, polling while it is down, announced changes
    // (WorkspaceStoreLive.cpp).
    // Wants live updates, restarts the live job and starts polling.
    void startLiveUpdates();
    // Stops the live job and the polling and clears liveUnavailable.
    void stopLiveUpdates();
    // Starts the poll job unless one runs or the store has no live transport.
    void startPolling();
    // The live job's body: connects, follows the channel and retries until it is cancelled, its
    // generation is no longer current or the server refuses the company.
    Task<void> runLiveChannel(std::shared_ptr<WebSocketTransport> transport, CompanyRef company,
                              std::int64_t generation);
    // Queues one change for the next settled batch.
    void announceChange(WorkspaceChange change);
    // Drops this client's own echoes and reloads what the rest name; never fails.
    Task<void> applyChanges(std::vector<WorkspaceChange> changes);
    bool isOwnEcho(const WorkspaceChange& change) const;
    // One batch as if everything held had changed.
    Task<void> pollRefresh();

    // Sample data (WorkspaceStoreSamples.cpp).
    // Fills the store from the sample records as if it had loaded them, sends nothing and leaves
    // it offline as of the sample overview.
    void seedSampleData();
    // A seeded store over the sample transport: no server, keychain, disk or live channel.
    static std::shared_ptr<WorkspaceStore> preview(std::shared_ptr<Executor> executor);

    // Local edits, move rules and inbox answers (WorkspaceStoreEdits.cpp, WorkspaceStoreInbox.cpp).
    // The row of a Task in any loaded list.
    std::optional<TaskSummary> summaryOfTask(std::int64_t taskId) const;
    // Shows the edit at once over copies of the server's records, taken at the first pending edit.
    void addLocalEdit(LocalEdit edit);
    // Clean-up after a confirmed request and roll-back after a failed one alike; an id that is
    // not pending changes nothing.
    void dropLocalEdit(const std::string& editId);
    // Makes a place the server confirmed part of the Project's list.
    void confirmPlacement(std::int64_t taskId, TaskPlace place, std::int64_t projectId);
    // The refusal a move of the Task to the stage would meet, judged on the shown records; none
    // when the Task, its Project or the stage is not loaded.
    std::optional<WorkspaceError> moveRefusal(std::int64_t taskId, std::int64_t targetStageId) const;
    // The local edits that show a change; parts naming people, labels or fields the store does not
    // know are left to the server's answer.
    std::vector<TaskEdit> taskEditsForChanges(const TaskChanges& changes, std::int64_t taskId) const;
    // The person as far as the store knows: the company's people, the account, the Task's Project
    // members, then the people on the Task.
    std::optional<Person> knownPerson(std::int64_t personId, std::int64_t taskId) const;
    bool isSendingInboxAnswer(const std::string& key) const;
    // Sends an answer to an inbox item through `send`, hiding the item while it is on its way and
    // after it succeeded; a second answer for a key on its way is refused with "already_sending".
    // Without a key, `send` simply runs. Defined in WorkspaceStoreInbox.h.
    template <class R> Task<R> answerInboxItem(std::optional<std::string> key, Task<R> send);
    // The bookkeeping around one keyed answer; answerInboxItem is built from these.
    void beginInboxAnswer(const std::string& key);
    void endInboxAnswer(const std::string& key, bool succeeded, std::int64_t startEpoch);

    // Project creation, board hidden stages, recording keys (WorkspaceStoreProjectOps.cpp). Each
    // returns the server's answer and throws the send's WorkspaceError; what is kept is kept only
    // while companyEpoch is unchanged.
    // Keeps the new Project's detail, then reloads the Project list and then the overview.
    Task<ProjectDetail> createProject(ProjectChanges changes);
    // `hiddenStageIds` go out in the order given; the answer is kept as the Project's detail and
    // its snapshot.
    Task<ProjectDetail> setHiddenStages(std::int64_t projectId, std::vector<std::int64_t> hiddenStageIds);
    // A new key for this computer under `name`; the store keeps nothing of it.
    Task<MadeRecordingKey> makeRecordingKey(std::string name);

    // Board and hub seen marks, clarification revert and planned dates (WorkspaceStoreMarks.cpp;
    // sendBoardSeen beside the board change loads); timeline loads and the read mark
    // (WorkspaceStoreTimeline.cpp). The marks change the shown copy at once and never throw; only a
    // session end is reported.
    Task<void> markTasksSeen(std::int64_t projectId, IdSet taskIds);
    // Loads the Task first when no loaded record tells its Project.
    Task<void> markTaskSeen(std::int64_t taskId);
    Task<void> markAllBoardChangesSeen(std::int64_t projectId);
    // Sends a seen mark under a newly raised board revision; its answer applies only while no
    // later mark started.
    Task<void> sendBoardSeen(Endpoint<BoardChanges> endpoint, std::int64_t projectId);
    // From the loaded detail, else from the first loaded list that holds the Task.
    std::optional<std::int64_t> projectOfTask(std::int64_t taskId) const;
    // At most once per hub; a failure puts the hub back unless a newer load or mark started.
    Task<void> markHubSeen(std::int64_t projectId);
    // Both throw the request's WorkspaceError.
    Task<void> revertClarification(std::int64_t taskId);
    // None leaves that date as it is.
    Task<void> setPlannedDates(std::int64_t taskId, std::optional<DateChange> startsOn,
                               std::optional<DateChange> dueOn);
    // Counts a visit of the timeline page; true when this visit's timeline was stored (then it
    // is also marked read).
    Task<bool> loadTimeline(std::int64_t projectId);
    // Appends the page before the stored one, unless a visit began or the stored cursor changed.
    Task<void> loadEarlierTimeline(std::int64_t projectId);

    // Checklist steps, Task images and question files, Project labels and custom fields
    // (WorkspaceStoreChecklist.cpp, WorkspaceStoreTaskFiles.cpp, WorkspaceStoreProjectLabels.cpp).
    // Each step operation shows its change at once and takes it back when refused. A step still
    // being added (temporary negative id) is ticked or removed under the id the server gave it,
    // once its add is answered; when the add failed, that is refused without asking the server.
    Task<TaskDetail> addChecklistStep(std::int64_t taskId, std::string title);
    Task<TaskDetail> setChecklistStepDone(std::int64_t taskId, std::int64_t stepId, bool done);
    Task<TaskDetail> removeChecklistStep(std::int64_t taskId, std::int64_t stepId);
    // Bytes through the in-memory caches: a kept item is read without a request, and one fetch
    // per item runs at a time, shared by every reader meanwhile. A failure is never kept.
    Task<std::string> taskImage(std::int64_t taskId, std::int64_t imageId);
    Task<std::string> questionFile(std::int64_t taskId, std::int64_t questionId, std::int64_t fileId);
    // One fetch; the bytes are kept only while companyEpoch is unchanged.
    Task<std::string> fetchTaskImage(std::int64_t taskId, std::int64_t imageId);
    Task<std::string> fetchQuestionFile(std::int64_t taskId, std::int64_t questionId, std::int64_t fileId);
    // Keeps the bytes as the most recently used; beyond 60 images (50 files) the least recently
    // used go.
    void keepTaskImage(std::string bytes, std::int64_t imageId);
    void keepQuestionFile(std::string bytes, std::int64_t fileId);
    // Moves the id to the most recent end of a use list.
    static void markUsed(std::int64_t id, std::vector<std::int64_t>& use);
    // Uploads an image to the Task; its bytes are kept when the answer shows which image it became.
    Task<TaskDetail> addTaskImage(std::int64_t taskId, std::string filename, std::string bytes);
    // Keeps the bytes for the image of `task` that the upload became, among those not in `heldIds`
    // and not kept yet; nothing when that cannot be told.
    void keepUploadedTaskImage(const TaskDetail& task, const IdSet& heldIds, const std::string& filename,
                               std::string bytes);
    // Uploads for a Task still to be created and for a question; the store keeps nothing.
    Task<UploadedTaskImage> uploadNewTaskImage(std::int64_t projectId, std::string filename, std::string bytes);
    Task<UploadedQuestionFile> uploadQuestionFile(std::int64_t taskId, std::string filename, std::string bytes);
    // Each reloads the Project and its Tasks held in detail (while companyEpoch is unchanged)
    // before it returns the server's answer; nothing changes before the answer.
    Task<TaskLabelList> createLabel(std::int64_t projectId, std::string name, RouteColour colour);
    Task<TaskLabelList> updateLabel(std::int64_t projectId, std::int64_t labelId, TaskLabelChanges changes);
    Task<TaskLabelList> deleteLabel(std::int64_t projectId, std::int64_t labelId);
    Task<TaskFieldList> createField(std::int64_t projectId, std::string name, TaskFieldKind kind,
                                    std::vector<std::string> options);
    Task<TaskFieldList> updateField(std::int64_t projectId, std::int64_t fieldId, TaskFieldChanges changes);
    Task<TaskFieldList> deleteField(std::int64_t projectId, std::int64_t fieldId);

    // Stage and priority moves, Task deletion (WorkspaceStoreMoves.cpp).
    // Shows the move at once and gives the server's Task; a rule refusal, judged again on a fresh
    // copy, is thrown before anything is shown or sent.
    Task<TaskDetail> moveTask(std::int64_t taskId, std::int64_t targetStageId, std::optional<TaskPlace> place);
    // Reorders the Project's list at once; the requests of successive calls go out one call after
    // another, and the list is reloaded after a failure or when the last pending call ends.
    Task<void> placeTasks(std::vector<std::int64_t> taskIds, TaskPlace place);
    Task<void> placeTask(std::int64_t taskId, TaskPlace place);
    // confirmPlacement for several Tasks standing together in the given order.
    void confirmPlacement(const std::vector<std::int64_t>& taskIds, TaskPlace place, std::int64_t projectId);
    // Forgets the Task for good once the server confirmed, then refreshes its Project, the inbox
    // and the overview in the background.
    Task<void> deleteTask(std::int64_t taskId);

    struct State;

private:
    template <class T> void writeObserved(StoreProperty property, T& stored, T value);
    template <class T> void editObserved(StoreProperty property, T& stored, const std::function<void(T&)>& edit);

    std::unique_ptr<State> state_;
    mutable StoreObservation observation_;
};

} // namespace kestrove
