#include "Kestrove/ProjectSettings/BoardSection.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/ProjectSettings/FieldsCard.h"
#include "Kestrove/ProjectSettings/LabelsCard.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PS = Copy::ProjectSettings;

BoardSection::BoardSection(ProjectSettingsSheet& sheet, QWidget* parent) : SettingsSectionBody(sheet, parent)
{
}

void BoardSection::refresh()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    auto face = boardSectionFace(*detail, sheet().model().canManageProject(detail->role), sheet().state().saving);
    AppModel& model = sheet().model();
    const auto& store = model.store();
    if (!loadingComplete_ && store) {
        loadingComplete_ = true;
        spawn<void>(model.executor(), [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId) -> Task<void> {
            co_await held->showAllComplete(projectId, true);
        }(store, detail->id));
    }
    if (!(face_ == face)) {
        auto before = std::move(face_);
        face_ = std::move(face);
        rebuild(before);
    }
    const std::vector<TaskSummary>* tasks = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto list = lists.find(detail->id); list != lists.end()) tasks = &list->second;
    }
    const bool canEdit = detail->isLeadOrAdmin() && !model.isSample();
    if (labelsCard_)
        labelsCard_->setLabels(detail->labels.value_or(std::vector<TaskLabel>{}),
                               tasks ? TaskLabel::taskCounts(*tasks) : std::map<std::int64_t, std::int64_t>{}, canEdit);
    if (fieldsCard_) {
        std::optional<std::map<std::int64_t, std::int64_t>> counts;
        if (tasks) counts = TaskField::usageCounts(*tasks);
        fieldsCard_->setFields(detail->fields.value_or(std::vector<TaskField>{}), std::move(counts), canEdit);
    }
}

void BoardSection::rebuild(const std::optional<BoardSectionFace>& before)
{
    const auto& face = *face_;
    // The labels and fields cards stay through a rebuild of the groups around them, with an open
    // "Add label" row, a name being typed and their rows' motion.
    QWidget* kept = cards_ && before && boardBlockKept(BoardBlock::cards, *before, face) ? cards_ : nullptr;
    if (kept) column()->removeWidget(kept);
    clearColumn();

    auto* placementBox = settingsBox(this);
    placement_ = new SettingsMenuPicker(std::string(Copy::Priority::projectPlacementLabel),
                                        {Copy::Priority::placementName(NewTaskPlacement::top),
                                         Copy::Priority::placementName(NewTaskPlacement::bottom)},
                                        placementBox);
    placement_->setObjectName(QStringLiteral("newTaskPlacement"));
    placement_->setChosen(face.shownPlacement == NewTaskPlacement::top ? 0 : 1);
    placement_->setEnabled(face.placementEnabled);
    placement_->setOnPick(
        [this](int index) { pickPlacement(index == 0 ? NewTaskPlacement::top : NewTaskPlacement::bottom); });
    placementBox->addRow(settingsRow(std::string(Copy::Priority::projectPlacementLabel), placement_, false, placementBox));
    column()->addWidget(settingsGroup({}, nullptr, placementBox, face.placementFootnote, this));

    StyledButton* rename = nullptr;
    if (face.rename) {
        rename = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        rename->setObjectName(QStringLiteral("renameStages"));
        rename->setText(qt(PS::rename));
        connect(rename, &QPushButton::clicked, this, [this] { sheet().presentBriefEdit(BriefEdit::stages); });
    }
    auto* stages = settingsBox(this);
    for (const auto& stage : face.stages)
        stages->addRow(settingsRow(stage.name, settingsTrailingText(stage.category, stages), false, stages));
    column()->addWidget(settingsGroup(std::string(PS::stages), rename, stages,
                                         std::string(Copy::ProjectBrief::stageNamesNote), this));

    if (kept) {
        cardsFootnote_->setText(qt(face.cardsFootnote));
        column()->addWidget(kept);
    } else {
        auto* cards = new QWidget(this);
        auto* cardsColumn = new QVBoxLayout(cards);
        cardsColumn->setContentsMargins(0, 0, 0, 0);
        cardsColumn->setSpacing(12);
        labelsCard_ = nullptr;
        if (face.labelsCard) {
            labelsCard_ = new LabelsCard(sheet(), cards);
            cardsColumn->addWidget(labelsCard_);
        }
        fieldsCard_ = nullptr;
        if (face.fieldsCard) {
            fieldsCard_ = new FieldsCard(sheet(), cards);
            cardsColumn->addWidget(fieldsCard_);
        }
        cardsFootnote_ = settingsFootnote(face.cardsFootnote, cards);
        cardsColumn->addWidget(cardsFootnote_);
        column()->addWidget(cards);
        cards_ = cards;
    }

    inReview_ = nullptr;
    completed_ = nullptr;
    if (face.timelineGroup) {
        auto* box = settingsBox(this);
        auto* reviewTrailing = settingsTrailing(10, box);
        auto* reviewLine = static_cast<QHBoxLayout*>(reviewTrailing->layout());
        if (face.inReview) reviewLine->addWidget(settingsTrailingText(std::string(PS::taggedUntilCompleted), reviewTrailing));
        inReview_ = new KestroveSwitch(qt(Copy::Timeline::workInReview), reviewTrailing);
        inReview_->setObjectName(QStringLiteral("timelineInReview"));
        inReview_->setShowsOwnerValue(true);
        inReview_->setCheckable(true);
        inReview_->setChecked(face.inReview);
        connect(inReview_, &QAbstractButton::clicked, this, [this] { switchInReview(!inReview_->isChecked()); });
        reviewLine->addWidget(inReview_);
        box->addRow(settingsRow(std::string(Copy::Timeline::workInReview), reviewTrailing, false, box));
        completed_ = new KestroveSwitch(qt(Copy::Timeline::completedWork), box);
        completed_->setObjectName(QStringLiteral("timelineCompleted"));
        completed_->setShowsOwnerValue(true);
        completed_->setCheckable(true);
        completed_->setChecked(face.completed);
        connect(completed_, &QAbstractButton::clicked, this, [this] { switchCompleted(!completed_->isChecked()); });
        box->addRow(settingsRow(std::string(Copy::Timeline::completedWork), completed_, false, box));
        auto* group = settingsGroup(std::string(PS::timelineTells), nullptr, box, face.timelineFootnote, this);
        group->setEnabled(face.timelineEnabled);
        column()->addWidget(group);
    }
}

void BoardSection::pickPlacement(NewTaskPlacement placement)
{
    if (!placementPickSaves(sheet().detail(), placement)) return;
    ProjectChanges changes;
    changes.newTaskPlacement = placement;
    sheet().saveSetting(std::move(changes));
}

void BoardSection::switchInReview(bool on)
{
    sheet().saveWith([id = sheet().projectId(), on](std::shared_ptr<WorkspaceStore> store) -> Task<void> {
        return [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId, bool value) -> Task<void> {
            co_await held->setTimelineOptions(projectId, value, std::nullopt);
        }(std::move(store), id, on);
    });
}

void BoardSection::switchCompleted(bool on)
{
    sheet().saveWith([id = sheet().projectId(), on](std::shared_ptr<WorkspaceStore> store) -> Task<void> {
        return [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId, bool value) -> Task<void> {
            co_await held->setTimelineOptions(projectId, std::nullopt, value);
        }(std::move(store), id, on);
    });
}

} // namespace kestrove::app
