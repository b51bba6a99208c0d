/*
 * Turns the sheet's fields into what it shows and what it sends, keeping no state of its own. The
 * fields start out filled from the Project or from a capture being edited; the face and the body
 * are then derived afresh from them. Face and body each apply the guest rule and the title
 * trimming for themselves, so a change to either rule has to be made in both.
 */
#include "Kestrove/ProjectScreen/NewTaskSheetState.h"

#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyNewTask.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <algorithm>

namespace kestrove::app {

NewTaskSheetState NewTaskSheetState::filled(const ProjectDetail& project, std::optional<std::int64_t> deliverableId,
                                            const Capture* editing,
                                            const std::map<std::string, std::vector<NewTaskImage>>& captureImages)
{
    NewTaskSheetState state;
    // Only a new Task takes deliverableId and the default label. An edited capture whose label was
    // cleared opens without one instead of gaining the default.
    if (!editing) {
        if (!project.isGuest()) state.deliverable = deliverableId;
        if (const auto label = project.defaultLabelForPeople()) state.label = label->id;
        return state;
    }
    const auto& task = editing->task;
    state.title = task.title;
    state.description = task.description.value_or("");
    state.criteria = task.acceptanceCriteria.value_or("");
    state.deliverable = task.deliverableId;
    state.label = task.labelId;
    // A capture with no entry in the map opens with no images.
    if (const auto kept = captureImages.find(editing->id); kept != captureImages.end()) state.images = kept->second;
    return state;
}

bool isUploading(const NewTaskImage& image)
{
    return std::holds_alternative<NewTaskImage::State::Uploading>(image.state.value);
}

bool hasFailed(const NewTaskImage& image)
{
    return std::holds_alternative<NewTaskImage::State::Failed>(image.state.value);
}

bool anyUploadRunning(const std::vector<NewTaskImage>& images)
{
    return std::any_of(images.begin(), images.end(), isUploading);
}

bool anyUploadFailed(const std::vector<NewTaskImage>& images)
{
    return std::any_of(images.begin(), images.end(), hasFailed);
}

std::string trimmedTaskTitle(std::string_view title)
{
    // Only spaces and tabs count as blank. " \tFix door " becomes "Fix door", and a title of
    // blanks alone becomes empty, which keeps Capture disabled.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!title.empty() && blank(title.front())) title.remove_prefix(1);
    while (!title.empty() && blank(title.back())) title.remove_suffix(1);
    return std::string(title);
}

NewTask newTaskBody(const NewTaskSheetState& state, const ProjectDetail& project)
{
    const bool guest = project.isGuest();
    NewTask body;
    body.title = trimmedTaskTitle(state.title);
    if (!state.description.empty()) body.description = state.description;
    if (!state.criteria.empty() && !guest) body.acceptanceCriteria = state.criteria;
    if (!guest) body.deliverableId = state.deliverable;
    body.labelId = state.label;
    // Images without a signed id are skipped without a word; the face keeps Capture disabled while
    // one is uploading or has failed.
    for (const auto& image : state.images)
        if (const auto* uploaded = std::get_if<NewTaskImage::State::Uploaded>(&image.state.value))
            body.images.push_back(uploaded->signedId);
    return body;
}

NewTaskSheetFace newTaskSheetFace(const NewTaskSheetState& state, const ProjectDetail& project, bool editing)
{
    const bool guest = project.isGuest();
    NewTaskSheetFace face;
    face.header = Copy::NewTask::sheetTitle(project.name);
    face.route = project.routeColour;
    face.labels = project.sortedLabels();
    if (!guest) {
        // The choice without an id has to go in first: its text is read back through front() and
        // stands unless a Deliverable's id matches below.
        face.deliverableChoices.push_back({std::nullopt, std::string(Copy::NewTask::noDeliverable)});
        face.deliverableText = face.deliverableChoices.front().text;
        for (const auto& deliverable : project.deliverables) {
            face.deliverableChoices.push_back(
                {deliverable.id, Copy::NewTask::deliverableChoice(deliverable.letter, deliverable.title)});
            if (state.deliverable == deliverable.id) face.deliverableText = face.deliverableChoices.back().text;
        }
    }
    face.showsCriteria = !guest;
    const auto backlog = project.firstStage(StageCategory::backlog);
    if (guest)
        face.note = Copy::Guests::yourTaskGoesTo(backlog ? backlog->name : "the Backlog");
    else
        face.note = Copy::NewTask::memberNote(backlog ? std::optional<std::string>(backlog->name) : std::nullopt);

    const bool running = anyUploadRunning(state.images);
    const bool failed = anyUploadFailed(state.images);
    // A failure outranks a running upload: with one image failed and another uploading, the footer
    // shows the failure, as waiting alone will not enable Capture.
    if (failed)
        face.status = FooterStatus{std::string(Copy::Images::uploadFailed), FooterTone::attention};
    else if (running)
        face.status = FooterStatus{std::string(Copy::Images::captureWaits), FooterTone::muted};
    face.showsDiscard = editing;
    face.captureEnabled = !running && !failed && !trimmedTaskTitle(state.title).empty();

    const auto count = static_cast<std::int64_t>(state.images.size());
    face.showsAddTile = TaskImage::slotsLeft(count) > 0;
    face.showsAddWord = state.images.empty();
    face.showsHint = state.images.empty();
    return face;
}

ImageAdmission admitImages(std::size_t current, std::size_t incoming)
{
    // With room for 3, 5 incoming images give 3 kept and overLimit true, while exactly 3 give 3
    // and false. The cast to unsigned relies on slotsLeft never being negative.
    const auto room = static_cast<std::size_t>(TaskImage::slotsLeft(static_cast<std::int64_t>(current)));
    return {std::min(room, incoming), incoming > room};
}

} // namespace kestrove::app
