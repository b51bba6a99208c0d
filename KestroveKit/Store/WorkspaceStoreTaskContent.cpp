/*
 * Changes a Task's blockers, dependencies, label, fields, images and questions. Most methods build
 * one API request and hand it to sendTaskRequest() with a flag for reloading the Work History; the
 * label and field setters fill a TaskChanges for editTask() instead, which takes no such flag.
 * None is a coroutine itself: each returns the Task<TaskDetail> it was given.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

namespace kestrove {
namespace {

// Whether the Task's Work History is reloaded after the change; the discussion leaves it alone.
constexpr bool reloadsHistory = true;
constexpr bool keepsHistory = false;

} // namespace

Task<TaskDetail> WorkspaceStore::resolveBlocker(std::int64_t taskId, std::int64_t blockerId,
                                                std::optional<std::string> resolution)
{
    // The resolution passes through trimmedOrNone first, while the reason in overrideDependency()
    // is sent on as typed.
    return sendTaskRequest(API::resolveBlocker(idRef(taskId), blockerId, platform::trimmedOrNone(resolution)),
                           reloadsHistory);
}

Task<TaskDetail> WorkspaceStore::addPrerequisite(std::int64_t taskId, std::string reference)
{
    return sendTaskRequest(API::addDependency(idRef(taskId), reference), reloadsHistory);
}

Task<TaskDetail> WorkspaceStore::removeDependency(std::int64_t taskId, std::int64_t dependencyId)
{
    // Both ids are 64-bit integers, so swapping them would compile; the Task comes first
    // throughout.
    return sendTaskRequest(API::removeDependency(idRef(taskId), dependencyId), reloadsHistory);
}

Task<TaskDetail> WorkspaceStore::overrideDependency(std::int64_t taskId, std::int64_t dependencyId,
                                                    std::string reason)
{
    return sendTaskRequest(API::overrideDependency(idRef(taskId), dependencyId, reason), reloadsHistory);
}

Task<TaskDetail> WorkspaceStore::setTaskLabel(std::int64_t taskId, std::int64_t labelId)
{
    // Only the label is filled in; the rest stays as TaskChanges is constructed.
    TaskChanges changes;
    changes.labelId = labelId;
    return editTask(taskId, std::move(changes));
}

Task<TaskDetail> WorkspaceStore::setTaskFieldValue(std::int64_t taskId, std::int64_t fieldId, TaskFieldChange change)
{
    TaskChanges changes;
    // The map is new, so emplace cannot meet an existing entry. Each call carries one field; two
    // fields take two calls.
    changes.fieldValues.emplace(fieldId, std::move(change));
    return editTask(taskId, std::move(changes));
}

Task<TaskDetail> WorkspaceStore::removeTaskImage(std::int64_t taskId, std::int64_t imageId)
{
    return sendTaskRequest(API::removeTaskImage(idRef(taskId), imageId), reloadsHistory);
}

Task<TaskDetail> WorkspaceStore::askQuestion(std::int64_t taskId, std::string body,
                                             std::vector<std::int64_t> mentionIds, std::vector<std::string> files,
                                             bool mentionAgent, bool everyone)
{
    // The request takes mentionAgent before files, the reverse of this method. mentionAgent and
    // everyone are both bool, so a mix-up between them would compile.
    return sendTaskRequest(API::askQuestion(idRef(taskId), body, mentionIds, mentionAgent, files, everyone),
                           keepsHistory);
}

Task<TaskDetail> WorkspaceStore::editQuestion(std::int64_t taskId, std::int64_t questionId, std::string body,
                                              std::vector<std::int64_t> mentionIds, bool everyone)
{
    // Carries neither files nor mentionAgent, so an edit cannot pass on changes to those.
    return sendTaskRequest(API::editQuestion(idRef(taskId), questionId, body, mentionIds, everyone), keepsHistory);
}

Task<TaskDetail> WorkspaceStore::answerQuestion(std::int64_t taskId, std::int64_t questionId, std::string body)
{
    return sendTaskRequest(API::answerQuestion(idRef(taskId), questionId, body), keepsHistory);
}

Task<TaskDetail> WorkspaceStore::withdrawQuestion(std::int64_t taskId, std::int64_t questionId)
{
    return sendTaskRequest(API::withdrawQuestion(idRef(taskId), questionId), keepsHistory);
}

Task<TaskDetail> WorkspaceStore::restoreQuestion(std::int64_t taskId, std::int64_t questionId)
{
    return sendTaskRequest(API::undoQuestionWithdrawal(idRef(taskId), questionId), keepsHistory);
}

} // namespace kestrove
