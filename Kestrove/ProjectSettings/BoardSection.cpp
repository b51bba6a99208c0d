/*
 * Shows a project's board settings as groups: where new tasks go, the stages, the label and field
 * cards and, if the face asks for it, the timeline switches. refresh() computes a face, a plain
 * description of what to show, and calls rebuild() only when it differs from the last one.
 * rebuild() creates absent groups through makeGroup() and brings them up to date through
 * showInPlace(). Picks and clicks go to the sheet as saves, while the controls take their values
 * from the face.
 */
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
    // Without a detail the section keeps showing what it has.
    if (!detail) return;
    auto face = boardSectionFace(*detail, sheet().model().canManageProject(detail->role), sheet().state().saving);
    AppModel& model = sheet().model();
    const auto& store = model.store();
    // Runs once in the section's life, on the first refresh that finds a store. The flag is set
    // before the task starts, so further refreshes don't start it again while it is under way.
    if (!loadingComplete_ && store) {
        loadingComplete_ = true;
        // The lambda captures nothing and takes the store and id as parameters: a coroutine keeps
        // its parameters in its own frame, whereas captures would die with the lambda object at
        // the end of this statement. The shared pointer also keeps the store alive until the task
        // is done.
        spawn<void>(model.executor(), [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId) -> Task<void> {
            co_await held->showAllComplete(projectId, true);
        }(store, detail->id));
    }
    // face_ is empty before the first refresh, and an empty optional equals no face, so the first
    // pass always builds.
    if (!(face_ == face)) {
        const bool first = !face_;
        // Has to be worked out before face_ is overwritten. It is false on the first pass, which
        // also keeps motion_ from being used before it is made below. A change that doesn't
        // reshape the section is applied without this motion.
        const bool reshaped = !first && boardSectionReshaped(*face_, face);
        face_ = std::move(face);
        // The groups and cards stay as what they hold comes and goes, with an open "Add label" row,
        // a name being typed and the keyboard on "Rename"; what comes fades in, the rest glides.
        if (reshaped)
            motion_->play(Animation::standard(), [this] { rebuild(); });
        else
            rebuild();
        // Down to the cards, each of which plays the changes inside it itself.
        if (first) motion_ = new LayoutMotion(*this, {.depth = 2});
    }
    // The cards follow the labels and fields as they change within a face that stays.
    feedCards();
}

void BoardSection::feedCards()
{
    const ProjectDetail* detail = sheet().detail();
    if (!detail) return;
    AppModel& model = sheet().model();
    const auto& store = model.store();
    // Stays null until the store has a task list for this project. The two cards are told so
    // differently: the labels card gets an empty map, while the fields card gets no map at all and
    // can tell unknown counts from zero uses.
    const std::vector<TaskSummary>* tasks = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto list = lists.find(detail->id); list != lists.end()) tasks = &list->second;
    }
    // Both cards share this rule: the role must allow editing, and the sample model is never
    // editable.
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

LabelsCard* BoardSection::labelsCard() const noexcept
{
    // A card is kept once made and merely hidden when the face drops it, so a hidden one is
    // reported as none.
    return labelsCard_ && !labelsCard_->isHidden() ? labelsCard_ : nullptr;
}

FieldsCard* BoardSection::fieldsCard() const noexcept
{
    return fieldsCard_ && !fieldsCard_->isHidden() ? fieldsCard_ : nullptr;
}

void BoardSection::rebuild()
{
    const auto& face = *face_;
    if (!groups_) groups_ = new KeyedRows(*column());
    // The keys are the enum values, listed in the order shown. They stay the same between
    // rebuilds, which lets a group be matched to its existing widget.
    std::vector<RowKey> blocks{static_cast<std::int64_t>(BoardBlock::placement),
                               static_cast<std::int64_t>(BoardBlock::stages),
                               static_cast<std::int64_t>(BoardBlock::cards)};
    // Without this block the timeline group is no longer wanted, so the pointers to its two
    // switches are cleared until makeGroup() sets them again.
    if (face.timelineGroup)
        blocks.emplace_back(static_cast<std::int64_t>(BoardBlock::timeline));
    else
        inReview_ = completed_ = nullptr;
    const auto blockOf = [](const RowKey& id) { return static_cast<BoardBlock>(std::get<std::int64_t>(id)); };
    // A new group is filled by showInPlace() straight after it is made, because makeGroup() leaves
    // the stage rows and the cards empty. An existing group goes through showInPlace() alone.
    groups_->setRows(
        blocks,
        [this, blockOf](const RowKey& id, std::size_t) {
            QWidget* group = makeGroup(blockOf(id));
            showInPlace(blockOf(id));
            return group;
        },
        [this, blockOf](const RowKey& id, QWidget&, std::size_t) {
            showInPlace(blockOf(id));
            return true;
        });
    // Within the change, so that a card that comes does at the size of what it shows.
    feedCards();
}

// Relies on makeGroup() having run for the same block, since it uses the widgets stored there
// without checking them.
void BoardSection::showInPlace(BoardBlock block)
{
    const auto& face = *face_;
    switch (block) {
    case BoardBlock::placement:
        placement_->setChosen(face.shownPlacement == NewTaskPlacement::top ? 0 : 1);
        setBusy(*placement_, face.placementBusy, face.placementEnabled);
        placementFootnote_->setText(qt(face.placementFootnote));
        return;
    case BoardBlock::stages: {
        // The focus has to move on before the button is hidden; otherwise Qt picks the next widget
        // itself.
        if (!face.rename) handOnFocus(*rename_);
        rename_->setVisible(face.rename);
        // Rows are keyed by stage id, so a renamed stage keeps its row and only its texts change.
        std::vector<std::int64_t> ids;
        for (const auto& stage : face.stages) ids.push_back(stage.id);
        auto* box = static_cast<QWidget*>(stageRows_->parent());
        stageRows_->setRows(
            rowKeys(ids),
            [this, box](const RowKey&, std::size_t index) {
                // The index is valid for face_->stages because the ids above were taken from that
                // same list, in the same order.
                const auto& stage = face_->stages[index];
                auto* category = settingsTrailingText(stage.category, box);
                category->setObjectName(QStringLiteral("stageCategory"));
                return settingsRow(stage.name, category, false, box);
            },
            [this](const RowKey&, QWidget& row, std::size_t index) {
                const auto& stage = face_->stages[index];
                // The labels are found by object name, so the names here must match those given
                // when the row was made; "stageCategory" is set in the function above. If either
                // is missing, the row reports that it could not be updated.
                auto* name = row.findChild<ThemedLabel*>(QStringLiteral("settingsRowLabel"));
                auto* category = row.findChild<ThemedLabel*>(QStringLiteral("stageCategory"));
                if (!name || !category) return false;
                name->setText(qt(stage.name));
                category->setText(qt(stage.category));
                return true;
            });
        return;
    }
    case BoardBlock::cards: {
        // Cards are made the first time the face wants them. Labels go in at 0 and fields behind
        // them, or at 0 if there is no labels card yet; a labels card made later pushes the fields
        // card to 1. The footnote, added first, thus stays last.
        if (face.labelsCard && !labelsCard_) {
            labelsCard_ = new LabelsCard(sheet(), cards_);
            static_cast<QBoxLayout*>(cards_->layout())->insertWidget(0, labelsCard_);
        }
        if (face.fieldsCard && !fieldsCard_) {
            fieldsCard_ = new FieldsCard(sheet(), cards_);
            static_cast<QBoxLayout*>(cards_->layout())->insertWidget(labelsCard_ ? 1 : 0, fieldsCard_);
        }
        // The keyboard in a card that goes goes on to the one that stays.
        if (labelsCard_ && !face.labelsCard) handOnFocus(*labelsCard_, {face.fieldsCard ? fieldsCard_ : nullptr});
        if (fieldsCard_ && !face.fieldsCard) handOnFocus(*fieldsCard_, {face.labelsCard ? labelsCard_ : nullptr});
        // One made with the section shows with it, laid out once it has what it shows; one that
        // comes later shows at once, so that the change finds it where it comes.
        const auto show = [this](QWidget* card, bool shown) {
            if (!card) return;
            if (!shown)
                card->hide();
            else if (card->isHidden() && cards_->isVisible())
                card->show();
        };
        show(labelsCard_, face.labelsCard);
        show(fieldsCard_, face.fieldsCard);
        cardsFootnote_->setText(qt(face.cardsFootnote));
        return;
    }
    case BoardBlock::timeline:
        setBusy(*timeline_, face.timelineBusy, face.timelineEnabled);
        timelineFootnote_->setText(qt(face.timelineFootnote));
        // The tag fades in or out beside the switch as the setting is saved.
        if (tagged_->isVisibleTo(tagged_->parentWidget()) != face.inReview)
            tagMotion_->play(Animation::standard(), [this, on = face.inReview] { tagged_->setVisible(on); });
        // The face sets both switches on each pass, so they follow the project's settings and not
        // the last click.
        inReview_->setChecked(face.inReview);
        completed_->setChecked(face.completed);
        return;
    }
}

// Builds the widgets of one block and stores the pointers that showInPlace() works through. Values
// that the constructors take come from the current face.
QWidget* BoardSection::makeGroup(BoardBlock block)
{
    const auto& face = *face_;
    switch (block) {
    case BoardBlock::placement: {
        auto* placementBox = settingsBox(this);
        // The order of the names carries meaning: index 0 is top and 1 is bottom, both in the pick
        // handler below and in setChosen() here and in showInPlace().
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
        auto* rename = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        rename->setObjectName(QStringLiteral("renameStages"));
        rename->setText(qt(PS::rename));
        connect(rename, &QPushButton::clicked, this, [this] { sheet().presentBriefEdit(BriefEdit::stages); });
        rename_ = rename;
        auto* stages = settingsBox(this);
        // No rows are added yet; showInPlace() fills them in from the face.
        stageRows_ = new KeyedRows(*static_cast<QBoxLayout*>(stages->layout()), 0, KeyedRows::Motion::framed());
        return settingsGroup(std::string(PS::stages), rename, stages, std::string(Copy::ProjectBrief::stageNamesNote),
                             this);
    }
    case BoardBlock::cards: {
        cards_ = new QWidget(this);
        auto* cardsColumn = new QVBoxLayout(cards_);
        cardsColumn->setContentsMargins(0, 0, 0, 0);
        cardsColumn->setSpacing(12);
        // Set in from the edge as every group's footnote is, so their words line up.
        cardsFootnote_ = new SettingsFootnote(face.cardsFootnote, cards_);
        // The column starts with the footnote alone, and showInPlace() inserts the cards above it.
        cardsColumn->addWidget(cardsFootnote_);
        return cards_;
    }
    case BoardBlock::timeline: {
        auto* box = settingsBox(this);
        auto* reviewTrailing = settingsTrailing(10, box);
        auto* reviewLine = static_cast<QHBoxLayout*>(reviewTrailing->layout());
        tagged_ = settingsTrailingText(std::string(PS::taggedUntilCompleted), reviewTrailing);
        // Set directly, so the tag starts in its right state. The showInPlace() call that follows
        // then finds no difference and plays no motion.
        tagged_->setVisible(face.inReview);
        reviewLine->addWidget(tagged_);
        inReview_ = new KestroveSwitch(qt(Copy::Timeline::workInReview), reviewTrailing);
        inReview_->setObjectName(QStringLiteral("timelineInReview"));
        inReview_->setShowsOwnerValue(true);
        inReview_->setCheckable(true);
        inReview_->setChecked(face.inReview);
        // The click asks for the opposite of the value the switch reports, and that value is set
        // from the face.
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
        // Applied to the whole group, so both switches become busy or disabled together while
        // either one is being saved.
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
    // A pick that placementPickSaves() turns down ends here, without a request to the sheet.
    if (!placementPickSaves(sheet().detail(), placement)) return;
    // Only the placement is filled in; the other fields of the changes keep their defaults.
    ProjectChanges changes;
    changes.newTaskPlacement = placement;
    sheet().saveSetting(std::move(changes));
}

void BoardSection::switchInReview(bool on)
{
    // The outer lambda is a plain function that holds the id and the value; the inner one is the
    // coroutine and takes them as parameters, so they live in its frame after the outer lambda is
    // gone. Neither captures the section, so the save doesn't depend on this widget still
    // existing.
    sheet().saveWith([id = sheet().projectId(), on](std::shared_ptr<WorkspaceStore> store) -> Task<void> {
        return [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId, bool value) -> Task<void> {
            // Each switch sends its own option and passes nullopt for the other: here the second
            // value is left open, in switchCompleted() the first.
            co_await held->setTimelineOptions(projectId, value, std::nullopt);
        }(std::move(store), id, on);
    });
}

void BoardSection::switchCompleted(bool on)
{
    // The project id is read at the click, so the save goes to the project the sheet had at that
    // moment.
    sheet().saveWith([id = sheet().projectId(), on](std::shared_ptr<WorkspaceStore> store) -> Task<void> {
        return [](std::shared_ptr<WorkspaceStore> held, std::int64_t projectId, bool value) -> Task<void> {
            co_await held->setTimelineOptions(projectId, std::nullopt, value);
        }(std::move(store), id, on);
    });
}

} // namespace kestrove::app
