#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/API/RequestBodies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every server call the app makes, as data: each builder takes plain values, gives an
// Endpoint, and does no input or output. Text ids ("<projectRef>", "<taskRef>") are encoded
// as one path segment; integer ids are written in decimal.
namespace kestrove {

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
enum class HumanUpdateKind;
enum class DecisionRequestStatus;
enum class RouteColour;
enum class TaskFieldKind;

// The file of a Task import; sent twice, first as a dry run.
struct TaskImportFile {
    std::string content;
    std::optional<std::string> filename;
    bool deliverablesFromSections = false;

    // "content", "filename" (null without one), "deliverables_from_sections", "dry_run".
    JSONValue body(bool dryRun) const;
    friend bool operator==(const TaskImportFile&, const TaskImportFile&) = default;
};

enum class TaskExportFormat { csv, kestrove };
std::string_view text(TaskExportFormat format); // "csv" or "json"
std::optional<TaskExportFormat> taskExportFormat(std::string_view text);

namespace API {

// Projects.
Endpoint<std::vector<ProjectSummary>> projects(bool includeArchived);
Endpoint<ProjectDetail> project(std::string_view projectRef);
Endpoint<ProjectDetail> createProject(const ProjectChanges& changes);
Endpoint<ProjectDetail> updateProject(std::string_view projectRef, const ProjectChanges& changes);
Endpoint<ProjectDetail> saveBoard(std::string_view projectRef, const std::vector<std::int64_t>& hiddenStageIds);

// One Task.
Endpoint<TaskDetail> task(std::string_view taskRef);
Endpoint<TaskDetail> updateTask(std::string_view taskRef, const TaskChanges& changes);
Endpoint<NoContent> deleteTask(std::string_view taskRef);
Endpoint<TaskDetail> approveReadiness(std::string_view taskRef, const std::optional<std::string>& scope);
Endpoint<TaskDetail> withdrawReadiness(std::string_view taskRef, const std::optional<std::string>& reason);
Endpoint<TaskDetail> addDependency(std::string_view taskRef, std::string_view prerequisite);
Endpoint<TaskDetail> removeDependency(std::string_view taskRef, std::int64_t dependencyId);
Endpoint<TaskDetail> overrideDependency(std::string_view taskRef, std::int64_t dependencyId, std::string_view reason);
Endpoint<TaskDetail> raiseBlocker(std::string_view taskRef, std::string_view description);
Endpoint<TaskDetail> resolveBlocker(std::string_view taskRef, std::int64_t blockerId,
                                    const std::optional<std::string>& resolution);
Endpoint<std::vector<HumanUpdate>> humanUpdates(std::string_view taskRef);
Endpoint<TaskDetail> addHumanUpdate(std::string_view taskRef, HumanUpdateKind kind, std::string_view body);
Endpoint<TaskDetail> addChecklistStep(std::string_view taskRef, std::string_view title);
Endpoint<TaskDetail> updateChecklistStep(std::string_view taskRef, std::int64_t stepId,
                                         const std::optional<std::string>& title,
                                         std::optional<std::int64_t> position, std::optional<bool> done);
Endpoint<TaskDetail> deleteChecklistStep(std::string_view taskRef, std::int64_t stepId);
Endpoint<TaskDetail> addCoOwner(std::string_view taskRef, std::int64_t personId);
Endpoint<TaskDetail> removeCoOwner(std::string_view taskRef, std::int64_t personId);
Endpoint<TaskCommits> taskCode(std::string_view taskRef);

// The Tasks of a Project; `onlyRecentComplete` asks for the recently completed Tasks alone.
Endpoint<TaskPage> tasks(std::string_view projectRef, const TaskFilter& filter, bool onlyRecentComplete);
Endpoint<TaskDetail> moveTask(std::string_view taskRef, std::int64_t stageId, const std::optional<TaskPlace>& place);
Endpoint<TaskDetail> setTaskPriority(std::string_view taskRef, const TaskPlace& place);
Endpoint<ExecutionHandoverAcknowledgement> acknowledgeHandover(std::int64_t handoverId);
Endpoint<std::vector<TaskSummary>> taskSummaries(std::string_view projectRef, const TaskFilter& filter);
Endpoint<TaskDetail> createTask(std::string_view projectRef, const NewTask& task);

// Work History pages: "before" continues from a page's "next_before".
Endpoint<HistoryPage> taskHistory(std::string_view taskRef, std::optional<std::int64_t> before,
                                  std::optional<std::int64_t> limit);
Endpoint<HistoryPage> projectHistory(std::string_view projectRef, std::optional<std::int64_t> before,
                                     std::optional<std::int64_t> limit);

// Decision requests.
Endpoint<std::vector<DecisionRequest>> decisionRequests(std::string_view projectRef,
                                                        std::optional<DecisionRequestStatus> status);
Endpoint<DecisionRequest> createDecisionRequest(std::string_view projectRef, std::string_view question,
                                                std::int64_t responderId, std::optional<DecisionSubject> subject);
Endpoint<DecisionRequest> decisionRequest(std::int64_t decisionRequestId);
Endpoint<DecisionRequest> answerDecisionRequest(std::int64_t decisionRequestId, std::string_view response);
Endpoint<DecisionRequest> withdrawDecisionRequest(std::int64_t decisionRequestId);

// Labels, images and question files. Uploads carry the bytes themselves and the file name
// as the query item "filename".
Endpoint<TaskLabelList> createLabel(std::string_view projectRef, std::string_view name, RouteColour colour);
Endpoint<TaskLabelList> updateLabel(std::string_view projectRef, std::int64_t labelId,
                                    const TaskLabelChanges& changes);
Endpoint<TaskLabelList> deleteLabel(std::string_view projectRef, std::int64_t labelId);
Endpoint<UploadedTaskImage> uploadTaskImage(std::string_view projectRef, std::string_view filename,
                                            std::string bytes);
Endpoint<TaskDetail> addTaskImage(std::string_view taskRef, std::string_view filename, std::string bytes);
Endpoint<TaskDetail> removeTaskImage(std::string_view taskRef, std::int64_t imageId);
Endpoint<std::string> taskImage(std::string_view taskRef, std::int64_t imageId);
Endpoint<UploadedQuestionFile> uploadQuestionFile(std::string_view taskRef, std::string_view filename,
                                                  std::string bytes);
Endpoint<std::string> questionFile(std::string_view taskRef, std::int64_t questionId, std::int64_t fileId);

// Questions on a Task; every list and flag is always sent.
Endpoint<TaskDetail> askQuestion(std::string_view taskRef, std::string_view body,
                                 const std::vector<std::int64_t>& mentionIds, bool mentionAgent,
                                 const std::vector<std::string>& files, bool everyone);
Endpoint<TaskDetail> editQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body,
                                  const std::vector<std::int64_t>& mentionIds, bool everyone);
Endpoint<TaskDetail> answerQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body);
Endpoint<TaskDetail> withdrawQuestion(std::string_view taskRef, std::int64_t questionId);
Endpoint<TaskDetail> undoQuestionWithdrawal(std::string_view taskRef, std::int64_t questionId);

Endpoint<MadeRecordingKey> makeRecordingKey(std::string_view name);

// The Project hub, addressed by the Project's integer id.
Endpoint<ProjectHub> projectHub(std::int64_t projectId);
Endpoint<ProjectHubSeen> markProjectHubSeen(std::int64_t projectId, Instant at);

// Custom fields, import and export.
Endpoint<TaskFieldList> createField(std::string_view projectRef, std::string_view name, TaskFieldKind kind,
                                    const std::vector<std::string>& options);
Endpoint<TaskFieldList> updateField(std::string_view projectRef, std::int64_t fieldId,
                                    const TaskFieldChanges& changes);
Endpoint<TaskFieldList> deleteField(std::string_view projectRef, std::int64_t fieldId);
Endpoint<std::string> exportTasks(std::string_view projectRef, TaskExportFormat format);
Endpoint<TaskImportResult> importTasks(std::string_view projectRef, const TaskImportFile& file, bool dryRun);

// The timeline and the personal week.
Endpoint<ProjectTimeline> projectTimeline(std::int64_t projectId, const std::optional<std::string>& before);
Endpoint<TimelineRead> markTimelineRead(std::int64_t projectId, Instant at);
// The time zone is the system's zone identifier; the day picks another week than this one.
Endpoint<PersonalWeek> personalWeek(const std::optional<CalendarDate>& day, std::string_view timeZone);

} // namespace API
} // namespace kestrove
