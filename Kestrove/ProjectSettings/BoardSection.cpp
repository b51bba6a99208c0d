#include "Kestrove/ProjectSettings/BoardSection.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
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
        // Only a group drawn again loses what holds the keyboard; a kept one keeps it as it is.
        bool redrawnHeld = false;
        if (groups_ && before)
            for (const BoardBlock block : {BoardBlock::stages, BoardBlock::cards})
                if (QWidget* group = groups_->row(static_cast<std::int64_t>(block)))
                    redrawnHeld = redrawnHeld || (!boardBlockKept(block, *before, *face_) && holdsFocus(*group));
        if (redrawnHeld)
            drawAnewKeepingFocus([this, &before] { rebuild(before); });
        else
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
    if (!groups_) groups_ = new KeyedRows(*column());
    std::vector<RowKey> blocks{static_cast<std::int64_t>(BoardBlock::placement),
                               static_cast<std::int64_t>(BoardBlock::stages),
                               static_cast<std::int64_t>(BoardBlock::cards)};
    if (face.timelineGroup)
        blocks.emplace_back(static_cast<std::int64_t>(BoardBlock::timeline));
    else
        inReview_ = completed_ = nullptr;
    const auto blockOf = [](const RowKey& id) { return static_cast<BoardBlock>(std::get<std::int64_t>(id)); };
    // The labels and fields cards, and the placement and Timeline controls, stay through a change
    // of the section, with an open "Add label" row, a name being typed, their rows' motion and the
    // focus of a switch just pressed.
    groups_->setRows(
        blocks, [this, blockOf](const RowKey& id, std::size_t) { return makeGroup(blockOf(id)); },
        [this, blockOf, &before, &face](const RowKey& id, QWidget&, std::size_t) {
            const BoardBlock block = blockOf(id);
            switch (block) {
            case BoardBlock::placement:
                placement_->setChosen(face.shownPlacement == NewTaskPlacement::top ? 0 : 1);
                setBusy(*placement_, face.placementBusy, face.placementEnabled);
                placementFootnote_->setText(qt(face.placementFootnote));
                return true;
            case BoardBlock::stages: return before && boardBlockKept(block, *before, face);
            case BoardBlock::cards:
                if (!before || !boardBlockKept(block, *before, face)) return false;
                cardsFootnote_->setText(qt(face.cardsFootnote));
                return true;
            case BoardBlock::timeline:
                if (!inReview_) return false;
                setBusy(*timeline_, face.timelineBusy, face.timelineEnabled);
                timelineFootnote_->setText(qt(face.timelineFootnote));
                // The tag fades in or out beside the switch as the setting is saved.
                if (tagged_->isVisibleTo(tagged_->parentWidget()) != face.inReview)
                    tagMotion_->play(Animation::standard(), [this, on = face.inReview] { tagged_->setVisible(on); });
                inReview_->setChecked(face.inReview);
                completed_->setChecked(face.completed);
                return true;
            }
            return false;
        });
}

QWidget* BoardSection::makeGroup(BoardBlock block)
{
    const auto& face = *face_;
    switch (block) {
    case BoardBlock::placement: {
        auto* placementBox = settingsBox(this);
        placement_ = new SettingsMenuPicker(std::string(Copy::Priority::projectPlacementLabel),
                                            {Copy::Priority::placementName(NewTaskPlacement::top),
                                             Copy::Priority::placementName(NewTaskPlacement::bottom)},
                                            placementBox);
        placement_->setObjectName(QStringLiteral("newTaskPlacement"));
        placement_->setChosen(face.shownPlacement == NewTaskPlacement::top ? 0 : 1);
        setBusy(*placement_, face.placementBusy, face.placementEnabled);
        placement_->setOnPick(
            [this](int index) { pickPlacement(index == 0 ? NewTaskPlacement::top : NewTaskPlacement::bottom); });
        placementBox->addRow(
            settingsRow(std::string(Copy::Priority::projectPlacementLabel), placement_, false, placementBox));
        auto* group = new SettingsGroup(std::nullopt, face.placementFootnote, nullptr, placementBox, this);
        placementFootnote_ = group->footnote();
        return group;
    }
    case BoardBlock::stages: {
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
        return settingsGroup(std::string(PS::stages), rename, stages, std::string(Copy::ProjectBrief::stageNamesNote),
                             this);
    }
    case BoardBlock::cards: {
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
        // Set in from the edge as every group's footnote is, so their words line up.
        cardsFootnote_ = new SettingsFootnote(face.cardsFootnote, cards);
        cardsColumn->addWidget(cardsFootnote_);
        return cards;
    }
    case BoardBlock::timeline: {
        auto* box = settingsBox(this);
        auto* reviewTrailing = settingsTrailing(10, box);
        auto* reviewLine = static_cast<QHBoxLayout*>(reviewTrailing->layout());
        tagged_ = settingsTrailingText(std::string(PS::taggedUntilCompleted), reviewTrailing);
        tagged_->setVisible(face.inReview);
        reviewLine->addWidget(tagged_);
        inReview_ = new KestroveSwitch(qt(Copy::Timeline::workInReview), reviewTrailing);
        inReview_->setObjectName(QStringLiteral("timelineInReview"));
        inReview_->setShowsOwnerValue(true);
        inReview_->setCheckable(true);
        inReview_->setChecked(face.inReview);
        connect(inReview_, &QAbstractButton::clicked, this, [this] { switchInReview(!inReview_->isChecked()); });
        reviewLine->addWidget(inReview_);
        QWidget* reviewRow = settingsRow(std::string(Copy::Timeline::workInReview), reviewTrailing, false, box);
        // The switch beside the tag is the row's control.
        if (auto* title = reviewRow->findChild<QLabel*>(QStringLiteral("settingsRowLabel"))) {
            nameByTitle(*title, *inReview_);
            LayoutMotion::setSizeFollows(*title);
        }
        tagMotion_ = new LayoutMotion(*reviewRow, {.depth = 2});
        box->addRow(reviewRow);
        completed_ = new KestroveSwitch(qt(Copy::Timeline::completedWork), box);
        completed_->setObjectName(QStringLiteral("timelineCompleted"));
        completed_->setShowsOwnerValue(true);
        completed_->setCheckable(true);
        completed_->setChecked(face.completed);
        connect(completed_, &QAbstractButton::clicked, this, [this] { switchCompleted(!completed_->isChecked()); });
        box->addRow(settingsRow(std::string(Copy::Timeline::completedWork), completed_, false, box));
        auto* group = new SettingsGroup(std::string(PS::timelineTells), face.timelineFootnote, nullptr, box, this);
        setBusy(*group, face.timelineBusy, face.timelineEnabled);
        timeline_ = group;
        timelineFootnote_ = group->footnote();
        return group;
    }
    }
    return nullptr;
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
