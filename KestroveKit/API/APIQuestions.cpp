// Builders of questions, recording keys, custom fields, and Task import and export.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskImportResult.h"

namespace kestrove {

namespace {

using namespace API::detail;

// Reads the answer of importTasks. A plain function, so that its address can serve as the decode
// step; what JSON decoding throws passes through to the caller of that step.
TaskImportResult importResultOf(std::string_view body)
{
    return decodeJSON<TaskImportEnvelope>(body).result;
}

// The path of one question, used as it stands to edit it and extended with "answers" or
// "withdrawal" for the calls below it.
std::string questionPath(std::string_view taskRef, std::int64_t questionId)
{
    return sub(taskPath(taskRef), "questions", questionId);
}

// Keeps the order and any duplicates of the texts. An empty vector gives an empty array, so the
// key it fills is still sent.
JSONValue textArray(const std::vector<std::string>& texts)
{
    JSONValue::Array array;
    for (const auto& text : texts) array.emplace_back(text);
    return JSONValue(std::move(array));
}

// Creating, changing and deleting a field share this reading: each one answers with a whole
// TaskFieldList, even the delete, so a caller can replace its list instead of patching it.
Endpoint<TaskFieldList> fields(HTTPMethod method, std::string path)
{
    return Endpoint<TaskFieldList>(method, std::move(path), decodeWholeBody<TaskFieldList>());
}

} // namespace

// dryRun is an argument and not part of the file, so one unchanged TaskImportFile can be sent
// first as a trial and then for real.
JSONValue TaskImportFile::body(bool dryRun) const
{
    return JSONValue::object({{"content", content},
                              {"filename", JSONValue(filename)},
                              {"deliverables_from_sections", deliverablesFromSections},
                              {"dry_run", dryRun}});
}

// The word sent as the export's "format" value. Anything but csv comes out as "json", so a new
// enumerator needs its own case here and in taskExportFormat.
std::string_view text(TaskExportFormat format) { return format == TaskExportFormat::csv ? "csv" : "json"; }

// The inverse of text(): "json" gives kestrove, not an enumerator of that name. The comparison is
// exact, so "CSV" or an empty text gives none.
std::optional<TaskExportFormat> taskExportFormat(std::string_view text)
{
    if (text == "csv") return TaskExportFormat::csv;
    if (text == "json") return TaskExportFormat::kestrove;
    return std::nullopt;
}

// All five keys are sent on every call, with empty arrays and false values included. The body text
// is copied into the JSON, because the endpoint may outlive the caller's view.
Endpoint<TaskDetail> API::askQuestion(std::string_view taskRef, std::string_view body,
                                      const std::vector<std::int64_t>& mentionIds, bool mentionAgent,
                                      const std::vector<std::string>& files, bool everyone)
{
    return answeringTask(HTTPMethod::post, sub(taskPath(taskRef), "questions"))
        .withBody(JSONValue::object({{"body", std::string(body)},
                                     {"mention_ids", numbers(mentionIds)},
                                     {"mention_agent", mentionAgent},
                                     {"files", textArray(files)},
                                     {"everyone", everyone}}));
}

// Sends only the text, the mentions and the everyone flag. Unlike askQuestion it has no keys for
// files or for mentioning the agent.
Endpoint<TaskDetail> API::editQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body,
                                       const std::vector<std::int64_t>& mentionIds, bool everyone)
{
    return answeringTask(HTTPMethod::patch, questionPath(taskRef, questionId))
        .withBody(JSONValue::object(
            {{"body", std::string(body)}, {"mention_ids", numbers(mentionIds)}, {"everyone", everyone}}));
}

Endpoint<TaskDetail> API::answerQuestion(std::string_view taskRef, std::int64_t questionId, std::string_view body)
{
    return answeringTask(HTTPMethod::post, sub(questionPath(taskRef, questionId), "answers"))
        .withBody(JSONValue::object({{"body", std::string(body)}}));
}

// Shares its path with undoQuestionWithdrawal: POST makes the withdrawal and DELETE takes it back,
// so the method alone tells the two apart. Neither sends a body.
Endpoint<TaskDetail> API::withdrawQuestion(std::string_view taskRef, std::int64_t questionId)
{
    return answeringTask(HTTPMethod::post, sub(questionPath(taskRef, questionId), "withdrawal"));
}

Endpoint<TaskDetail> API::undoQuestionWithdrawal(std::string_view taskRef, std::int64_t questionId)
{
    return answeringTask(HTTPMethod::delete_, sub(questionPath(taskRef, questionId), "withdrawal"));
}

Endpoint<MadeRecordingKey> API::makeRecordingKey(std::string_view name)
{
    return Endpoint<MadeRecordingKey>(HTTPMethod::post, "recording_keys", decodeWholeBody<MadeRecordingKey>())
        .withBody(JSONValue::object({{"name", std::string(name)}}));
}

// The id is a number, so its decimal text goes into the path without percent-encoding: project 12
// gives "projects/12/overview".
Endpoint<ProjectHub> API::projectHub(std::int64_t projectId)
{
    return Endpoint<ProjectHub>(HTTPMethod::get, "projects/" + std::to_string(projectId) + "/overview",
                                decodeInEnvelope<ProjectHubEnvelope>());
}

// PATCH on the path that projectHub reads. The time is nested under "seen", and the answer is read
// as a whole body, not through the envelope projectHub uses.
Endpoint<ProjectHubSeen> API::markProjectHubSeen(std::int64_t projectId, Instant at)
{
    return Endpoint<ProjectHubSeen>(HTTPMethod::patch, "projects/" + std::to_string(projectId) + "/overview",
                                    decodeWholeBody<ProjectHubSeen>())
        .withBody(wrapped("seen", JSONValue::object({{"at", jsonTimestamp(at)}})));
}

// The options are sent for every kind, as an empty array when there are none.
Endpoint<TaskFieldList> API::createField(std::string_view projectRef, std::string_view name, TaskFieldKind kind,
                                         const std::vector<std::string>& options)
{
    return fields(HTTPMethod::post, sub(projectPath(projectRef), "fields"))
        .withBody(wrapped("field", JSONValue::object({{"name", std::string(name)},
                                                      {"kind", rawValue(kind)},
                                                      {"options", textArray(options)}})));
}

Endpoint<TaskFieldList> API::updateField(std::string_view projectRef, std::int64_t fieldId,
                                         const TaskFieldChanges& changes)
{
    return fields(HTTPMethod::patch, sub(projectPath(projectRef), "fields", fieldId))
        .withBody(wrapped("field", changes.body()));
}

Endpoint<TaskFieldList> API::deleteField(std::string_view projectRef, std::int64_t fieldId)
{
    return fields(HTTPMethod::delete_, sub(projectPath(projectRef), "fields", fieldId));
}

// The answer stays raw bytes in both formats: CSV is not JSON, and a JSON export is handed over as
// text without being parsed here.
Endpoint<std::string> API::exportTasks(std::string_view projectRef, TaskExportFormat format)
{
    return Endpoint<std::string>(HTTPMethod::get, sub(projectPath(projectRef), "tasks/export"), decodeRawBytes())
        .withQuery({{"format", std::string(text(format))}});
}

Endpoint<TaskImportResult> API::importTasks(std::string_view projectRef, const TaskImportFile& file, bool dryRun)
{
    // The reading is put together by hand because the step unwraps a member called result, while
    // the recorded key is "import". Change the key here together with the envelope, since nothing
    // in this call ties them.
    return Endpoint<TaskImportResult>(HTTPMethod::post, sub(projectPath(projectRef), "tasks/import"),
                                      AnswerReading<TaskImportResult>{&importResultOf, AnswerKind::envelope, "import"})
        .withBody(file.body(dryRun));
}

} // namespace kestrove
