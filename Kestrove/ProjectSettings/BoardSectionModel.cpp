/*
 * Turns a project record, the right to manage and whether a save runs into one comparable value
 * that holds what the Board section shows, without touching a widget. boardSectionFace and
 * placementPickSaves both read the placement through shownPlacement, so what the picker shows and
 * what a pick sends follow the same rule. boardSectionReshaped then compares two such values for
 * structure alone.
 */
#include "Kestrove/ProjectSettings/BoardSectionModel.h"

#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <tuple>

namespace kestrove::app {

namespace PS = Copy::ProjectSettings;

namespace {

// The suffix is for readers who cannot change the setting; leads get the bare note.
std::string boardFootnote(std::string_view note, bool leads, std::string_view othersSuffix)
{
    std::string text(note);
    if (!leads) text += " " + std::string(othersSuffix);
    return text;
}

} // namespace

NewTaskPlacement shownPlacement(const ProjectDetail* detail)
{
    return detail && detail->newTaskPlacement == NewTaskPlacement::top ? NewTaskPlacement::top
                                                                        : NewTaskPlacement::bottom;
}

// Picking bottom sends nothing when the record holds anything but top, because bottom is already
// shown. Without a record there is nothing to compare, so a pick counts as a change.
bool placementPickSaves(const ProjectDetail* detail, NewTaskPlacement placement)
{
    return !detail || shownPlacement(detail) != placement;
}

BoardSectionFace boardSectionFace(const ProjectDetail& detail, bool manages, bool saving)
{
    BoardSectionFace face;
    const bool leads = detail.isLeadOrAdmin();
    face.placementFootnote = boardFootnote(PS::priorityNote, leads, Copy::Priority::leadsChangeThis);
    face.shownPlacement = shownPlacement(&detail);
    face.placementEnabled = leads;
    face.placementBusy = leads && saving;
    face.rename = manages;
    for (const auto& stage : detail.sortedStages())
        face.stages.push_back({stage.id, stage.name, std::string(Copy::stageCategoryName(stage.category))});
    face.labelsCard = detail.labels && !detail.labels->empty();
    face.fieldsCard = detail.hasFields();
    face.cardsFootnote = boardFootnote(PS::labelsFieldsNote, leads, PS::leadsChangeThese);
    // Both values must be present: a record with only one of them gets no group, although the
    // switches below still get a value, false for the absent one.
    face.timelineGroup = detail.timelineInReview && detail.timelineCompleted;
    face.timelineFootnote = boardFootnote(PS::reviewSwitchedOffNote, leads, PS::leadsChangeThese);
    face.inReview = detail.timelineInReview.value_or(false);
    face.completed = detail.timelineCompleted.value_or(false);
    face.timelineEnabled = leads;
    face.timelineBusy = leads && saving;
    return face;
}

// Stages count by id and order, so a renamed stage keeps the shape while ids 3, 5 becoming 5, 3
// change it. Footnotes, switch values and busy states are left out.
bool boardSectionReshaped(const BoardSectionFace& before, const BoardSectionFace& after)
{
    const auto shape = [](const BoardSectionFace& face) {
        std::vector<std::int64_t> stages;
        for (const auto& stage : face.stages) stages.push_back(stage.id);
        return std::tuple(face.rename, std::move(stages), face.labelsCard, face.fieldsCard, face.timelineGroup);
    };
    return shape(before) != shape(after);
}

} // namespace kestrove::app
