/*
 * Declares builders that tie a request to the type its answer is read as, which is the template
 * argument of Endpoint: a record, a list, NoContent where nothing comes back, or std::string for
 * logos, images, other files and exports. The functions are grouped by what they act on and share
 * no changing state that a caller can see. Whatever one request needs from an earlier answer, such
 * as an id, a page's cursor or a dependency's number, the caller passes in again.
 */
#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/API/RequestBodies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Every server call the app makes, as data: each builder takes plain values, gives an
// Endpoint, and does no input or output. Text ids ("<projectRef>", "<taskRef>") are encoded
// as one path segment; integer ids are written in decimal.
namespace kestrove {

// Names alone are enough for the return types and const references below. Code that reads the
// members of an answer, or fills in a change to send, must include the header that defines the
// type.
struct TaskDetail;
struct TaskSummary;
struct HumanUpdate;
struct TaskCommits;
struct HistoryPage;
struct DecisionRequest;
struct TaskLabelChanges;
struct TaskLabelList;
struct UploadedTaskImage;
struct UploadedQuestionFile;
struct MadeRecordingKey;
struct TaskFieldChanges;
struct TaskFieldList;
struct TaskImportResult;
struct ProjectTimeline;
struct ProjectSummary;
struct ProjectDetail;
struct TaskPage;
struct TaskPlace;
struct ExecutionHandoverAcknowledgement;
struct ProjectHub;
struct ProjectHubSeen;
struct TimelineRead;
struct PersonalWeek;
struct SessionGrant;
struct Account;
struct Person;
struct Overview;
struct Inbox;
struct ProjectCategory;
struct Membership;
struct Stage;
struct Deliverable;
struct NewRegistration;
struct CompanyRef;
struct CompanyMember;
struct Invitation;
struct CompanyAI;
struct CompanyAIChange;
struct AgentConnectionList;
struct AgentAuthorizationRequest;
struct AgentCallback;
struct BoardChanges;
struct DailyBrief;
struct BriefSettings;
struct BriefSettingsChange;
struct CallTranscript;
struct NewCallTranscript;
struct CompanyConcourse;
struct ConcourseBrandChange;
struct ConcourseSample;
struct ProjectConcourse;
struct ProjectConcourseChange;
struct ClientPerson;
struct ConcoursePreviewLink;
struct ConcourseShare;
struct ConcourseShareChange;
struct TaskClient;
struct ConcourseRequest;
struct ConcourseRequestList;
struct KnowledgeSourceList;
struct KnowledgeSourceDetail;
struct KnowledgeSearchResults;
struct KnowledgeItem;
struct ContextPack;
// A scoped enum declared without a base has int underneath, so these can already be passed by
// value and held in std::optional. Their definitions must keep that base, or the two declarations
// would conflict.
enum class CompanyRole;
enum class HumanUpdateKind;
enum class DecisionRequestStatus;
enum class RouteColour;
enum class TaskFieldKind;

// The file of a Task import; sent twice, first as a dry run.
struct TaskImportFile {
    // The text of the file itself, not a path to it, since the builders do no input.
    std::string content;
    std::optional<std::string> filename;
    bool deliverablesFromSections = false;

    // "content", "filename" (null without one), "deliverables_from_sections", "dry_run".
    JSONValue body(bool dryRun) const;
    // Compares all three fields. An absent filename differs from an empty one, and the same
    // content with the other deliverables setting is another import.
    friend bool operator==(const TaskImportFile&, const TaskImportFile&) = default;
};

// Names and texts do not match throughout: kestrove goes out as "json". Take the text from text(),
// not from the enumerator's name.
enum class TaskExportFormat { csv, kestrove };
std::string_view text(TaskExportFormat format); // "csv" or "json"
// The way back from the text. The result is optional, so a caller has to test it before use.
std::optional<TaskExportFormat> taskExportFormat(std::string_view text);

namespace API {

// The session. Endpoints that take nothing are built once and shared.
Endpoint<SessionGrant> signIn(std::string_view emailAddress, std::string_view password);
// Gives a reference to the shared value. Bind it as a const reference to avoid a copy, and copy it
// before altering anything.
const Endpoint<NoContent>& signOut();
Endpoint<NoContent> requestPasswordReset(std::string_view emailAddress);
// Answers with a SessionGrant just as signIn does, so the new session comes with the reset. The
// three texts are of one type and go in the order address, code, password; a swapped pair would
// still compile.
Endpoint<SessionGrant> resetPassword(std::string_view emailAddress, std::string_view code, std::string_view password);

// The signed-in person, the company's people, the overview and the inbox.
const Endpoint<Account>& account();
const Endpoint<std::vector<Person>>& people();
const Endpoint<Overview>& overview();
const Endpoint<Inbox>& inbox();

// Personal settings, one key per request.
Endpoint<Account> setClarifyTasks(bool on);
// Like the other two settings, it answers with the whole Account, so the caller can replace its
// record without a second request.
Endpoint<Account> setNewTaskPlacement(NewTaskPlacement placement);
Endpoint<Account> setProjectTab(ProjectTab tab);
// Unlike the settings above it, this acts on one Task and answers with that Task, not with the
// Account.
Endpoint<TaskDetail> clearClarification(std::string_view taskRef);

// Registration and companies. ("register" is a keyword.)
Endpoint<SessionGrant> register_(const NewRegistration& registration);
const Endpoint<std::vector<CompanyRef>>& companies();
Endpoint<CompanyRef> createCompany(std::string_view name);
Endpoint<CompanyRef> renameCompany(std::int64_t companyId, std::string_view name);
Endpoint<CompanyRef> setCompanyBriefEmail(std::int64_t companyId, bool on);
// The code is the only argument: the caller learns which company was joined from the CompanyRef in
// the answer.
Endpoint<CompanyRef> acceptInvitation(std::string_view code);

// A company's members and invitations, and a Project's guests.
Endpoint<std::vector<CompanyMember>> companyMembers(std::int64_t companyId);
// Members are addressed by the id of their membership, not of the person. Both ids here are plain
// integers, so the compiler does not notice when they change places; the company comes first.
Endpoint<CompanyMember> setMemberRole(std::int64_t companyId, std::int64_t membershipId, CompanyRole role);
Endpoint<NoContent> removeMember(std::int64_t companyId, std::int64_t membershipId);
Endpoint<std::vector<Invitation>> invitations(std::int64_t companyId);
// The address is trimmed by the caller; Projects make it a guest invitation.
Endpoint<Invitation> createInvitation(std::int64_t companyId, const std::optional<std::string>& emailAddress,
                                      std::optional<CompanyRole> role, const std::vector<std::int64_t>& projectIds);
Endpoint<NoContent> cancelInvitation(std::int64_t companyId, std::int64_t invitationId);
// The guest calls are addressed by the Project's text id and need no company id, while the calls
// above take the company's integer id.
Endpoint<std::vector<Invitation>> guestInvitations(std::string_view projectRef);
Endpoint<Invitation> createGuestInvitation(std::string_view projectRef, const std::optional<std::string>& emailAddress);
Endpoint<NoContent> cancelGuestInvitation(std::string_view projectRef, std::int64_t invitationId);

// The company's AI.
Endpoint<CompanyAI> companyAI(std::int64_t companyId);
Endpoint<CompanyAI> updateCompanyAI(std::int64_t companyId, const CompanyAIChange& change);
// Answers with the company's AI as a record, not with NoContent, so the caller has something to
// show once the key is gone.
Endpoint<CompanyAI> removeCompanyAIKey(std::int64_t companyId);

// Coding agents connected to the account, and their requests to connect.
const Endpoint<AgentConnectionList>& agentConnections();
Endpoint<NoContent> revokeAgentConnection(std::int64_t connectionId);
// A request to connect has a text id, while a connection already made has an integer one.
// Approving and denying both answer with an AgentCallback, so the caller can go on in the same way
// after either.
Endpoint<AgentAuthorizationRequest> agentAuthorization(std::string_view requestRef);
Endpoint<AgentCallback> approveAgentAuthorization(std::string_view requestRef);
Endpoint<AgentCallback> denyAgentAuthorization(std::string_view requestRef);

// What changed on a Project's board since it was last seen; ids go out in ascending order.
Endpoint<BoardChanges> boardChanges(std::string_view projectRef);
// A set holds no id twice but has no order of its own. Sorting makes equal sets give equal
// requests: 9, 4 and 7 go out as 4, 7, 9.
Endpoint<BoardChanges> markBoardChangesSeen(std::string_view projectRef, const std::unordered_set<std::int64_t>& taskIds);
Endpoint<BoardChanges> markWatchedBoardChangesSeen(std::string_view projectRef,
                                                   const std::unordered_set<std::int64_t>& taskIds);
// Takes a moment in place of ids. The caller supplies it, as the builder reads no clock;
// markBriefSeen works the same way.
Endpoint<BoardChanges> markAllBoardChangesSeen(std::string_view projectRef, Instant at);

// The Daily Brief.
const Endpoint<DailyBrief>& brief();
Endpoint<NoContent> markBriefSeen(Instant at);
const Endpoint<BriefSettings>& briefSettings();
Endpoint<BriefSettings> updateBriefSettings(const BriefSettingsChange& change);

// Call transcripts handed to the server to be placed into Projects.
const Endpoint<std::vector<CallTranscript>>& callTranscripts();
Endpoint<CallTranscript> addCallTranscript(const NewCallTranscript& transcript);
// Takes a list because one transcript may belong to several Projects, here by their integer ids
// and not their text ids.
Endpoint<CallTranscript> placeCallTranscript(std::int64_t transcriptId, const std::vector<std::int64_t>& projectIds);
Endpoint<CallTranscript> dismissCallTranscript(std::int64_t transcriptId);

// Categories of Projects.
const Endpoint<std::vector<ProjectCategory>>& projectCategories();
Endpoint<ProjectCategory> createCategory(std::string_view name);
// Name and position are separately optional, so a rename need not state a position. Position 0 is
// a value that was given, not a missing one; only std::nullopt means absent.
Endpoint<ProjectCategory> updateCategory(std::int64_t categoryId, const std::optional<std::string>& name,
                                         std::optional<std::int64_t> position);
Endpoint<NoContent> deleteCategory(std::int64_t categoryId);

// Members of a Project. The same path read with GET lists the people who may be added.
Endpoint<std::vector<Person>> peopleToAdd(std::string_view projectRef);
// Adding takes the id of a person, as listed by peopleToAdd. The two calls after it take the id of
// the Membership this one answers with; both are plain integers, so a mix-up compiles.
Endpoint<Membership> addProjectMember(std::string_view projectRef, std::int64_t personId, ProjectRole role);
Endpoint<Membership> setProjectMemberRole(std::string_view projectRef, std::int64_t membershipId, ProjectRole role);
Endpoint<NoContent> removeProjectMember(std::string_view projectRef, std::int64_t membershipId);

// Stages and deliverables of a Project.
Endpoint<Stage> createStage(std::string_view projectRef, std::string_view name, StageCategory category,
                            std::optional<std::int64_t> position);
// A stage's category is given in createStage and has no parameter here: this call can change the
// name and the position only.
Endpoint<Stage> updateStage(std::string_view projectRef, std::int64_t stageId, const std::optional<std::string>& name,
                            std::optional<std::int64_t> position);
Endpoint<std::vector<Deliverable>> deliverables(std::string_view projectRef);
Endpoint<Deliverable> createDeliverable(std::string_view projectRef, const DeliverableChanges& changes);
// A deliverable's own id is enough to read or update it; the Project's text id is needed only to
// list deliverables or create one.
Endpoint<Deliverable> deliverable(std::int64_t deliverableId);
Endpoint<Deliverable> updateDeliverable(std::int64_t deliverableId, const DeliverableChanges& changes);

// The client portal of the company, of a Project and of one Task; all ids are integers.
Endpoint<CompanyConcourse> companyConcourse(std::int64_t companyId);
Endpoint<CompanyConcourse> updateCompanyConcourse(std::int64_t companyId, const ConcourseBrandChange& change);
Endpoint<ConcourseSample> sendConcourseSample(std::int64_t companyId);
// The bytes are taken by value, so a caller done with its buffer can move it in and spare a copy
// of the whole image. The other uploads do the same.
Endpoint<CompanyConcourse> uploadConcourseLogo(std::int64_t companyId, std::string_view filename, std::string bytes);
Endpoint<std::string> companyConcourseLogo(std::int64_t companyId);
Endpoint<ProjectConcourse> projectConcourse(std::int64_t projectId);
Endpoint<ProjectConcourse> updateProjectConcourse(std::int64_t projectId, const ProjectConcourseChange& change);
Endpoint<std::string> projectConcourseLogo(std::int64_t projectId);
Endpoint<ClientPerson> addClientPerson(std::int64_t projectId, std::string_view name, std::string_view emailAddress);
// The project's id comes first and the client person's second. Both are integers, so the order is
// all that tells them apart.
Endpoint<NoContent> removeClientPerson(std::int64_t projectId, std::int64_t clientPersonId);
Endpoint<ClientPerson> setClientWeeklyEmail(std::int64_t projectId, std::int64_t clientPersonId, bool on);
// Without a Task the request has no body at all.
Endpoint<ConcoursePreviewLink> concoursePreview(std::int64_t projectId, std::optional<std::int64_t> taskId);
Endpoint<ConcourseShare> concourseShare(std::int64_t taskId);
// Reading, drafting and updating a share all answer with the same ConcourseShare, so one piece of
// code can take in any of the three answers.
Endpoint<ConcourseShare> draftConcourseShare(std::int64_t taskId);
Endpoint<ConcourseShare> updateConcourseShare(std::int64_t taskId, const ConcourseShareChange& change);
// Answers with a TaskClient, not with the ConcourseShare of the calls above, so the result cannot
// stand in for a share the caller already holds.
Endpoint<TaskClient> setConcourseVisibility(std::int64_t taskId, bool shown, const std::optional<std::string>& title);

// Requests clients send through the portal.
Endpoint<ConcourseRequestList> concourseRequests(std::int64_t projectId);
Endpoint<ConcourseRequest> concourseRequest(std::int64_t requestId);
Endpoint<ConcourseRequest> acceptConcourseRequest(std::int64_t requestId);
// The request comes first, then the Task it is joined to. Swapped integers would compile and
// address other records.
Endpoint<ConcourseRequest> joinConcourseRequest(std::int64_t requestId, std::int64_t taskId,
                                                std::string_view clientTitle);
Endpoint<ConcourseRequest> askConcourseQuestion(std::int64_t requestId, std::string_view question);
Endpoint<ConcourseRequest> declineConcourseRequest(std::int64_t requestId, std::string_view reason);
Endpoint<std::string> concourseRequestFile(std::int64_t requestId, std::int64_t fileId);

// A Project's knowledge: sources, search, items, and a Task's context for agents.
Endpoint<KnowledgeSourceList> knowledgeSources(std::string_view projectRef, bool includeArchived);
// Once a source exists, its integer id alone addresses it; listing and adding need the Project's
// text id.
Endpoint<KnowledgeSourceDetail> knowledgeSource(std::int64_t sourceId);
Endpoint<KnowledgeSourceDetail> addKnowledgeSource(std::string_view projectRef, const NewSource& source);
// `now` is used only when the change archives the source.
Endpoint<KnowledgeSourceDetail> updateKnowledgeSource(std::int64_t sourceId, const SourceChanges& changes, Instant now);
Endpoint<KnowledgeSourceDetail> reviseKnowledgeSource(std::int64_t sourceId, std::string_view content,
                                                      std::optional<SourceFormat> format,
                                                      const std::optional<std::string>& note);
Endpoint<KnowledgeSearchResults> searchKnowledge(std::string_view projectRef, std::string_view query,
                                                 std::optional<std::int64_t> limit, bool matchAll);
Endpoint<ContextPack> contextPack(std::string_view taskRef, std::optional<std::int64_t> budget);
Endpoint<std::vector<KnowledgeItem>> knowledgeItems(std::string_view projectRef, const KnowledgeItemFilter& filter);
Endpoint<KnowledgeItem> addKnowledgeItem(std::string_view projectRef, const NewKnowledgeItem& item);
// The signatures tell which words are required: accepting and rejecting may go without a note,
// resolving needs an answer, and superseding needs the new statement but not a rationale.
Endpoint<KnowledgeItem> acceptKnowledgeItem(std::int64_t itemId, const std::optional<std::string>& note);
Endpoint<KnowledgeItem> rejectKnowledgeItem(std::int64_t itemId, const std::optional<std::string>& note);
Endpoint<KnowledgeItem> reopenKnowledgeItem(std::int64_t itemId);
Endpoint<KnowledgeItem> resolveKnowledgeItem(std::int64_t itemId, std::string_view answer);
Endpoint<KnowledgeItem> supersedeKnowledgeItem(std::int64_t itemId, std::string_view statement,
                                               const std::optional<std::string>& rationale);

// Projects.
Endpoint<std::vector<ProjectSummary>> projects(bool includeArchived);
Endpoint<ProjectDetail> project(std::string_view projectRef);
Endpoint<ProjectDetail> createProject(const ProjectChanges& changes);
// Takes the same ProjectChanges as createProject; the text id is what makes it an update of an
// existing Project.
Endpoint<ProjectDetail> updateProject(std::string_view projectRef, const ProjectChanges& changes);
// The list names the stages to hide, not the ones to show, so an empty list hides none.
Endpoint<ProjectDetail> saveBoard(std::string_view projectRef, const std::vector<std::int64_t>& hiddenStageIds);

// One Task.
Endpoint<TaskDetail> task(std::string_view taskRef);
Endpoint<TaskDetail> updateTask(std::string_view taskRef, const TaskChanges& changes);
Endpoint<NoContent> deleteTask(std::string_view taskRef);
Endpoint<TaskDetail> approveReadiness(std::string_view taskRef, const std::optional<std::string>& scope);
Endpoint<TaskDetail> withdrawReadiness(std::string_view taskRef, const std::optional<std::string>& reason);
// The first Task is the one that waits and the second the one it waits for; swapping them turns
// the dependency round. Later calls address the link by its integer dependencyId, not by the
// prerequisite's text id.
Endpoint<TaskDetail> addDependency(std::string_view taskRef, std::string_view prerequisite);
Endpoint<TaskDetail> removeDependency(std::string_view taskRef, std::int64_t dependencyId);
Endpoint<TaskDetail> overrideDependency(std::string_view taskRef, std::int64_t dependencyId, std::string_view reason);
Endpoint<TaskDetail> raiseBlocker(std::string_view taskRef, std::string_view description);
Endpoint<TaskDetail> resolveBlocker(std::string_view taskRef, std::int64_t blockerId,
                                    const std::optional<std::string>& resolution);
Endpoint<std::vector<HumanUpdate>> humanUpdates(std::string_view taskRef);
Endpoint<TaskDetail> addHumanUpdate(std::string_view taskRef, HumanUpdateKind kind, std::string_view body);
Endpoint<TaskDetail> addChecklistStep(std::string_view taskRef, std::string_view title);
// An absent value and a false one differ for `done`: false is a state to set, std::nullopt says
// nothing about it. Test has_value() before reading it, since an optional holding false still
// counts as true in a condition.
Endpoint<TaskDetail> updateChecklistStep(std::string_view taskRef, std::int64_t stepId,
                                         const std::optional<std::string>& title,
                                         std::optional<std::int64_t> position, std::optional<bool> done);
Endpoint<TaskDetail> deleteChecklistStep(std::string_view taskRef, std::int64_t stepId);
// Co-owners are added and removed by the same person id; there is no separate membership id as
// with Project members.
Endpoint<TaskDetail> addCoOwner(std::string_view taskRef, std::int64_t personId);
Endpoint<TaskDetail> removeCoOwner(std::string_view taskRef, std::int64_t personId);
Endpoint<TaskCommits> taskCode(std::string_view taskRef);

// The Tasks of a Project; `onlyRecentComplete` asks for the recently completed Tasks alone
// ("complete" leads the query, the filter's items follow).
Endpoint<TaskPage> tasks(std::string_view projectRef, const TaskFilter& filter, bool onlyRecentComplete);
// The place is optional because the stage alone already describes a move. setTaskPriority has
// nothing but the place to send, so there it is required.
Endpoint<TaskDetail> moveTask(std::string_view taskRef, std::int64_t stageId, const std::optional<TaskPlace>& place);
Endpoint<TaskDetail> setTaskPriority(std::string_view taskRef, const TaskPlace& place);
Endpoint<ExecutionHandoverAcknowledgement> acknowledgeHandover(std::int64_t handoverId);
// Takes the same filter as tasks() but answers with a plain list of summaries and not a TaskPage.
Endpoint<std::vector<TaskSummary>> taskSummaries(std::string_view projectRef, const TaskFilter& filter);
Endpoint<TaskDetail> createTask(std::string_view projectRef, const NewTask& task);

// Work History pages: "before" continues from a page's "next_before".
Endpoint<HistoryPage> taskHistory(std::string_view taskRef, std::optional<std::int64_t> before,
                                  std::optional<std::int64_t> limit);
// Start without `before`, then pass on each page's "next_before": if a page gives 120, the next
// call takes 120. The cursor is an integer here, whereas projectTimeline takes a text.
Endpoint<HistoryPage> projectHistory(std::string_view projectRef, std::optional<std::int64_t> before,
                                     std::optional<std::int64_t> limit);

// Decision requests.
Endpoint<std::vector<DecisionRequest>> decisionRequests(std::string_view projectRef,
                                                        std::optional<DecisionRequestStatus> status);
Endpoint<DecisionRequest> createDecisionRequest(std::string_view projectRef, std::string_view question,
                                                std::int64_t responderId, std::optional<DecisionSubject> subject);
// From here on the request's own id is enough; the Project's text id serves only to list and
// create.
Endpoint<DecisionRequest> decisionRequest(std::int64_t decisionRequestId);
Endpoint<DecisionRequest> answerDecisionRequest(std::int64_t decisionRequestId, std::string_view response);
Endpoint<DecisionRequest> withdrawDecisionRequest(std::int64_t decisionRequestId);

// Labels, images and question files. Uploads carry the bytes themselves and the file name
// as the query item "filename".
Endpoint<TaskLabelList> createLabel(std::string_view projectRef, std::string_view name, RouteColour colour);
// Creating, updating and deleting a label all answer with a TaskLabelList, so the caller can
// replace its list and need not patch it.
Endpoint<TaskLabelList> updateLabel(std::string_view projectRef, std::int64_t labelId,
                                    const TaskLabelChanges& changes);
Endpoint<TaskLabelList> deleteLabel(std::string_view projectRef, std::int64_t labelId);
// Addressed by the Project, so it needs no Task to exist yet; addTaskImage is for a Task that
// already does, and answers with that Task.
Endpoint<UploadedTaskImage> uploadTaskImage(std::string_view projectRef, std::string_view filename,
                                            std::string bytes);
Endpoint<TaskDetail> addTaskImage(std::string_view taskRef, std::string_view filename, std::string bytes);
Endpoint<TaskDetail> removeTaskImage(std::string_view taskRef, std::int64_t imageId);
Endpoint<std::string> taskImage(std::string_view taskRef, std::int64_t imageId);
Endpoint<UploadedQuestionFile> uploadQuestionFile(std::string_view taskRef, std::string_view filename,
                                                  std::string bytes);
// The file is addressed through its Task and its question, so all three ids are needed, the
// question's before the file's.
Endpoint<std::string> questionFile(std::string_view taskRef, std::int64_t questionId, std::int64_t fileId);

// Questions on a Task; every list and flag is always sent.
Endpoint<TaskDetail> askQuestion(std::string_view taskRef, std::string_view body,
                                 const std::vector<std::int64_t>& mentionIds, bool mentionAgent,
                                 const std::vector<std::string>& files, bool everyone);
// Takes neither files nor mentionAgent, so those can be given only when the question is asked.
Endpoint<TaskDetail> editQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body,
                                  const std::vector<std::int64_t>& mentionIds, bool everyone);
Endpoint<TaskDetail> answerQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body);
Endpoint<TaskDetail> withdrawQuestion(std::string_view taskRef, std::int64_t questionId);
Endpoint<TaskDetail> undoQuestionWithdrawal(std::string_view taskRef, std::int64_t questionId);

Endpoint<MadeRecordingKey> makeRecordingKey(std::string_view name);

// The Project hub, addressed by the Project's integer id.
Endpoint<ProjectHub> projectHub(std::int64_t projectId);
// The caller states the moment up to which it has seen the hub, as the builder reads no clock.
Endpoint<ProjectHubSeen> markProjectHubSeen(std::int64_t projectId, Instant at);

// Custom fields, import and export.
Endpoint<TaskFieldList> createField(std::string_view projectRef, std::string_view name, TaskFieldKind kind,
                                    const std::vector<std::string>& options);
Endpoint<TaskFieldList> updateField(std::string_view projectRef, std::int64_t fieldId,
                                    const TaskFieldChanges& changes);
Endpoint<TaskFieldList> deleteField(std::string_view projectRef, std::int64_t fieldId);
Endpoint<std::string> exportTasks(std::string_view projectRef, TaskExportFormat format);
// Call it with dryRun true and then, with the same file, false. Both answers are a
// TaskImportResult, so the caller must remember which of the two it asked for.
Endpoint<TaskImportResult> importTasks(std::string_view projectRef, const TaskImportFile& file, bool dryRun);

// The timeline and the personal week.
Endpoint<ProjectTimeline> projectTimeline(std::int64_t projectId, const std::optional<std::string>& before);
// Has the same arguments as markProjectHubSeen but is a mark of its own, with its own answer type.
Endpoint<TimelineRead> markTimelineRead(std::int64_t projectId, Instant at);
// The time zone is the system's zone identifier; the day picks another week than this one.
Endpoint<PersonalWeek> personalWeek(const std::optional<CalendarDate>& day, std::string_view timeZone);

} // namespace API
} // namespace kestrove
