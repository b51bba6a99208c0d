// Builders of labels, Task images and question files.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskQuestion.h"

namespace kestrove {

namespace {

using namespace API::detail;


// Creating, changing and deleting a label all answer with a TaskLabelList and not with the one
// label, so callers replace their list and need no merging.
Endpoint<TaskLabelList> labels(HTTPMethod method, std::string path)
{
    return Endpoint<TaskLabelList>(method, std::move(path), decodeWholeBody<TaskLabelList>());
}

// T is deduced from the decode step, so a call names its answer type once. The method is fixed to
// post; bytes are moved through to avoid copying a file.
template <class T>
Endpoint<T> upload(std::string path, std::string_view filename, std::string bytes, AnswerReading<T> reading)
{
    return uploading(HTTPMethod::post, std::move(path), filename, std::move(bytes), std::move(reading));
}

} // namespace

Endpoint<TaskLabelList> API::createLabel(std::string_view projectRef, std::string_view name, RouteColour colour)
{
    // Creation fills the same changes type that updates use, so the keys of both bodies come from
    // one place, body().
    TaskLabelChanges changes;
    changes.name = std::string(name);
    changes.colour = colour;
    return labels(HTTPMethod::post, sub(projectPath(projectRef), "labels")).withBody(wrapped("label", changes.body()));
}

Endpoint<TaskLabelList> API::updateLabel(std::string_view projectRef, std::int64_t labelId,
                                         const TaskLabelChanges& changes)
{
    return labels(HTTPMethod::patch, sub(projectPath(projectRef), "labels", labelId))
        .withBody(wrapped("label", changes.body()));
}

Endpoint<TaskLabelList> API::deleteLabel(std::string_view projectRef, std::int64_t labelId)
{
    return labels(HTTPMethod::delete_, sub(projectPath(projectRef), "labels", labelId));
}

// The image goes to the Project, so no Task has to exist yet. The answer is therefore an
// UploadedTaskImage and not a TaskDetail.
Endpoint<UploadedTaskImage> API::uploadTaskImage(std::string_view projectRef, std::string_view filename,
                                                 std::string bytes)
{
    return upload(sub(projectPath(projectRef), "task_images"), filename, std::move(bytes),
                  decodeInEnvelope<UploadedTaskImageEnvelope>());
}

Endpoint<TaskDetail> API::addTaskImage(std::string_view taskRef, std::string_view filename, std::string bytes)
{
    // Answers with the whole Task. The qualified name picks the namespace's TaskEnvelope even if a
    // nearer scope has one.
    return upload(sub(taskPath(taskRef), "images"), filename, std::move(bytes), decodeInEnvelope<kestrove::TaskEnvelope>());
}

Endpoint<TaskDetail> API::removeTaskImage(std::string_view taskRef, std::int64_t imageId)
{
    // Same path as taskImage, told apart by the method; the answer is the Task without a separate
    // read.
    return answeringTask(HTTPMethod::delete_, sub(taskPath(taskRef), "images", imageId));
}

Endpoint<std::string> API::taskImage(std::string_view taskRef, std::int64_t imageId)
{
    return Endpoint<std::string>(HTTPMethod::get, sub(taskPath(taskRef), "images", imageId), decodeRawBytes());
}

Endpoint<UploadedQuestionFile> API::uploadQuestionFile(std::string_view taskRef, std::string_view filename,
                                                       std::string bytes)
{
    // Uploading needs only the Task, while reading a file back also needs its question's id.
    return upload(sub(taskPath(taskRef), "question_files"), filename, std::move(bytes),
                  decodeInEnvelope<UploadedQuestionFileEnvelope>());
}

Endpoint<std::string> API::questionFile(std::string_view taskRef, std::int64_t questionId, std::int64_t fileId)
{
    // Nested because each call adds one word and id: with question 3 and file 9, the inner call
    // adds "questions" and 3, the outer "files" and 9.
    return Endpoint<std::string>(HTTPMethod::get, sub(sub(taskPath(taskRef), "questions", questionId), "files", fileId),
                                 decodeRawBytes());
}

} // namespace kestrove
