/*
 * Shows a Project's labels as rows and sends edits of them to the store through the sheet.
 * `setLabels` is the way in: the first call builds the box, and later ones update it, with
 * `listRows` matching rows to labels by id. Edits run the other way, from a row's menus or name
 * field to the store, and the list changes when `setLabels` next brings the result. `labels_`
 * gives the rows their places and a new label its colour, so it is replaced before the rows are
 * placed. The new-label row waits hidden below the others until `startAdding` opens it.
 */
#include "Kestrove/ProjectSettings/LabelsCard.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleMenuItem.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/ProjectSettings/LabelsCardModel.h"
#include "Kestrove/ProjectSettings/SettingsCardRows.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// Centres a dot of 10 in the 18 by 18 widgets below, as (18 - 10) / 2 = 4, so the dot stands in
// the same place whether or not the row can be edited.
constexpr QRectF labelsCardDotFrame{4, 4, 10, 10};
// The new-label row comes in rising from this far below, as the rows do.
const QSizeF labelsCardRise{0, 6};

// The colour control: the label's dot on a wash circle while the pointer is over its row.
class LabelsCardColourButton final : public QToolButton {
public:
    LabelsCardColourButton(RouteColour colour, QWidget* parent)
        : QToolButton(parent), colour_(colour), rowHover_(new HoverFade(this, [this] { update(); }))
    {
        new FocusMarkOver(*this, 9);
        setFixedSize(18, 18);
        setPopupMode(QToolButton::InstantPopup);
        setCursor(Qt::PointingHandCursor);
    }
    void setColour(RouteColour colour)
    {
        colour_ = colour;
        update();
    }
    // The wash comes and goes over the hover motion.
    void setRowHovered(bool hovered)
    {
        if (isVisible())
            rowHover_->setOn(hovered);
        else
            rowHover_->jump(hovered);
    }
    double rowHoverLevel() const { return rowHover_->level(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (const double level = rowHover_->level(); level > 0) {
            painter.setPen(Qt::NoPen);
            QColor wash = resolve(Tokens::Palette::hover, *this);
            // The palette's own alpha is scaled, not replaced: at a level of 0.5 the wash has half
            // the opacity it reaches when the hover is complete.
            wash.setAlphaF(static_cast<float>(wash.alphaF() * level));
            painter.setBrush(wash);
            painter.drawEllipse(QRectF(rect()));
        }
        LabelDot::paint(painter, labelsCardDotFrame, colour_);
    }

private:
    RouteColour colour_;
    HoverFade* rowHover_;
};

// The label's dot where it cannot be changed, and the new label's.
class LabelsCardDot final : public QWidget {
public:
    LabelsCardDot(RouteColour colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setObjectName(QStringLiteral("labelDot"));
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        AccessibleActions::on(*this).hidden();
    }
    void setColour(RouteColour colour)
    {
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        LabelDot::paint(painter, labelsCardDotFrame, colour_);
    }

private:
    RouteColour colour_;
};

ThemedLabel* labelsCardMarker(std::string_view text, std::string_view hint, QWidget* parent)
{
    auto* marker = new ThemedLabel(qt(text), Tokens::Palette::text3, parent);
    marker->setObjectName(QStringLiteral("labelDefaultMarker"));
    marker->setFont(systemFont(12));
    marker->setToolTip(qt(hint));
    return marker;
}

} // namespace

// Builds what both modes share, the two markers and the count, then the parts of the current mode
// around them. `setLabel` comes last because it fills the parts that exist by then; it takes its
// label by value, so `label_` is copied before it is assigned to again.
LabelRow::LabelRow(LabelsCard& card, TaskLabel label, std::size_t index, std::size_t labelCount, bool canEdit,
                   QWidget* parent)
    : QWidget(parent), card_(card), label_(std::move(label)), index_(index)
{
    setObjectName(QStringLiteral("labelRow"));
    setFixedHeight(rowHeight);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 0, 10, 0);
    line->setSpacing(10);
    // Both modes insert their first two parts at 0 and 1, which moves this gap to 2, between the
    // name and the markers.
    line->addSpacing(4);

    forPeople_ = labelsCardMarker(Copy::ProjectSettings::defaultForNewTasks, Copy::Labels::preselectedHint, this);
    line->addWidget(forPeople_, 0, Qt::AlignVCenter);
    forAgents_ = labelsCardMarker(Copy::ProjectSettings::defaultForAgents, Copy::Labels::defaultLabelHint, this);
    line->addWidget(forAgents_, 0, Qt::AlignVCenter);
    count_ = new ThemedLabel({}, Tokens::Palette::text3, this);
    count_->setObjectName(QStringLiteral("labelTaskCount"));
    count_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    count_->setFixedWidth(36);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(count_, 0, Qt::AlignVCenter);
    if (canEdit)
        makeControls();
    else
        makePlain();
    parts_ = new LayoutMotion(*this, {1});
    setLabel(label_, index, labelCount);
}

void LabelRow::setCanEdit(bool canEdit)
{
    // The name field exists only while the row can be edited, so it doubles as the record of the
    // mode. A call without a change stops here, which lets `listRows` call this for each kept row.
    if (canEdit == (nameField_ != nullptr)) return;
    // What goes fades where it stood as what comes fades in, what stays beside them gliding.
    parts_->play(Animation::standard(), [&] {
        // What goes hands the keyboard on, past the row that no longer has it to give.
        std::vector<QWidget*> going;
        for (QWidget* part : {static_cast<QWidget*>(colour_), static_cast<QWidget*>(nameField_),
                              static_cast<QWidget*>(menu_), dot_, static_cast<QWidget*>(plainName_)})
            if (part) going.push_back(part);
        removeHandingFocusOn(going);
        // `setLabel`, the hover events and the menu getters tell from these pointers which parts
        // the row has, so the old ones are cleared before the new parts are made. The actions
        // belong to the menu under the old button and are dropped with it.
        colour_ = nullptr;
        nameField_ = nullptr;
        menu_ = nullptr;
        dot_ = nullptr;
        plainName_ = nullptr;
        moveUp_ = moveDown_ = useForNew_ = useForAgents_ = delete_ = nullptr;
        if (canEdit)
            makeControls();
        else
            makePlain();
        // A child made under a parent that is already on screen starts out hidden; showing it at
        // once makes it part of the change being played. In a row not yet visible, the parts come
        // up with the row.
        for (QWidget* part : {static_cast<QWidget*>(colour_), static_cast<QWidget*>(nameField_),
                              static_cast<QWidget*>(menu_), dot_, static_cast<QWidget*>(plainName_)})
            if (part && isVisible()) part->show();
        setLabel(label_, index_, labelCount_);
    });
    tabOrderMayHaveChanged(*this);
}

void LabelRow::makePlain()
{
    auto* line = static_cast<QHBoxLayout*>(layout());
    dot_ = new LabelsCardDot(label_.colour, this);
    line->insertWidget(0, dot_, 0, Qt::AlignVCenter);
    plainName_ = new ThemedLabel(qt(label_.name), Tokens::Palette::text1, this);
    plainName_->setObjectName(QStringLiteral("labelName"));
    plainName_->setFont(systemFont(13, QFont::Medium));
    line->insertWidget(1, plainName_, 1, Qt::AlignVCenter);
}

void LabelRow::makeControls()
{
    auto* line = static_cast<QHBoxLayout*>(layout());
    auto* colour = new LabelsCardColourButton(label_.colour, this);
    colour->setObjectName(QStringLiteral("labelColour"));
    colour->setToolTip(qt(Copy::Labels::colour));
    auto* colours = new QMenu(colour);
    for (const RouteColour choice : TaskLabel::colours) {
        auto* item = colours->addAction(LabelDot::menuImage(choice), qt(Copy::Labels::colourName(choice)));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, choice, item] {
            // A checkable item toggles itself when chosen, before this runs. The tick is put back
            // to match the stored colour, so choosing the current colour keeps its tick, and a new
            // colour gets one when `setLabel` brings it.
            item->setChecked(choice == label_.colour);
            if (choice == label_.colour) return;
            TaskLabelChanges changes;
            changes.colour = choice;
            card_.send(label_, std::move(changes));
        });
    }
    colour->setMenu(colours);
    colour_ = colour;
    line->insertWidget(0, colour, 0, Qt::AlignVCenter);

    const std::int64_t id = label_.id;
    // The commit can run after the row or the card is gone, so it holds a guarded pointer to the
    // card and the label's id, and looks the label up again in the current list.
    QPointer<LabelsCard> held(&card_);
    nameField_ = new InlineValueField(
        label_.name, std::string(Copy::Labels::name), TaskLabel::maxNameLength, {},
        [held, id](std::string text) -> Task<bool> {
            // The coroutine is a lambda without captures that gets its values as parameters:
            // parameters are moved or copied into the coroutine's frame, while captures would stay
            // in the lambda object and end with it.
            return [](QPointer<LabelsCard> cardHeld, std::int64_t labelId, std::string typed) -> Task<bool> {
                if (!cardHeld) co_return false;
                const auto& labels = cardHeld->labels();
                const auto found = std::find_if(labels.begin(), labels.end(),
                                                [labelId](const TaskLabel& l) { return l.id == labelId; });
                if (found == labels.end()) co_return false;
                const TaskLabel stored = *found;
                const auto commit =
                    nameCommit(typed, stored.name, TaskLabel::nameIsFree(typed, stored.id, labels));
                // The step decides the field's answer: nothing to do counts as accepted, while
                // restore and duplicate count as refused, and of these only a duplicate explains
                // itself with a toast.
                if (commit.step == NameCommitStep::nothing) co_return true;
                if (commit.step == NameCommitStep::restore) co_return false;
                if (commit.step == NameCommitStep::duplicate) {
                    cardHeld->sheet().model().showToast(std::string(Copy::Labels::duplicateName), Tone::attention,
                                                        "exclamationmark.circle");
                    co_return false;
                }
                TaskLabelChanges changes;
                changes.name = commit.trimmed;
                const auto store = cardHeld->sheet().model().store();
                const std::int64_t projectId = cardHeld->sheet().projectId();
                std::function<Task<void>()> update = [store, projectId, labelId, changes]() -> Task<void> {
                    co_await store->updateLabel(projectId, labelId, changes);
                };
                co_return co_await cardHeld->sheet().perform(std::nullopt, std::move(update));
            }(held, id, std::move(text));
        },
        card_.sheet().model().executor(), this);
    nameField_->setObjectName(QStringLiteral("labelName"));
    // A blank or taken name, or a refused one, shows the stored name again at once.
    nameField_->setRefusalRestores(true);
    line->insertWidget(1, nameField_, 1, Qt::AlignVCenter);
    menu_ = cardRowMenuButton({}, {}, this);
    menu_->setObjectName(QStringLiteral("labelRowMenu"));
    auto* menu = new QMenu(menu_);
    moveUp_ = menu->addAction(qt(Copy::Labels::moveUp));
    moveDown_ = menu->addAction(qt(Copy::Labels::moveDown));
    menu->addSeparator();
    useForNew_ = menu->addAction(qt(Copy::Labels::useForNewTasks));
    useForNew_->setToolTip(qt(Copy::Labels::preselectedHint));
    describeMenuItem(*useForNew_, qt(Copy::Labels::preselectedHint));
    useForAgents_ = menu->addAction(qt(Copy::Labels::useForAgentsTasks));
    useForAgents_->setToolTip(qt(Copy::Labels::defaultLabelHint));
    describeMenuItem(*useForAgents_, qt(Copy::Labels::defaultLabelHint));
    menu->addSeparator();
    delete_ = menu->addAction(qt(Copy::Labels::delete_));
    menu->setToolTipsVisible(true);
    // The place is read when the item is chosen: a kept row changes places.
    connect(moveUp_, &QAction::triggered, this, [this] {
        TaskLabelChanges changes;
        // The index is made signed before the subtraction, so the arithmetic cannot wrap round; a
        // label at index 2 asks for position 1.
        changes.position = static_cast<std::int64_t>(index_) - 1;
        card_.send(label_, std::move(changes));
    });
    connect(moveDown_, &QAction::triggered, this, [this] {
        TaskLabelChanges changes;
        changes.position = static_cast<std::int64_t>(index_) + 1;
        card_.send(label_, std::move(changes));
    });
    connect(useForNew_, &QAction::triggered, this, [this] {
        TaskLabelChanges changes;
        changes.makeDefaultForPeople = true;
        card_.send(label_, std::move(changes));
    });
    connect(useForAgents_, &QAction::triggered, this, [this] {
        TaskLabelChanges changes;
        changes.makeDefaultForAgents = true;
        card_.send(label_, std::move(changes));
    });
    connect(delete_, &QAction::triggered, this, [this] { card_.askToDelete(label_); });
    menu_->setMenu(menu);
    line->addWidget(menu_, 0, Qt::AlignVCenter);
}

// Refreshes the parts of the current mode; those of the other mode are null and passed over. The
// menu depends on the place and the length of the list as well as on the label, so a row needs
// this call even when its own label is unchanged.
void LabelRow::setLabel(TaskLabel label, std::size_t index, std::size_t labelCount)
{
    label_ = std::move(label);
    index_ = index;
    labelCount_ = labelCount;
    if (auto* colour = dynamic_cast<LabelsCardColourButton*>(colour_)) {
        colour->setColour(label_.colour);
        colour->setAccessibleName(qt(labelColourAccessibleName(label_.colour)));
        const auto choices = colour->menu()->actions();
        // Action i was made from colour i, so the two lists are read side by side, within the
        // bounds of both.
        for (qsizetype i = 0; i < choices.size() && i < std::ssize(TaskLabel::colours); ++i)
            choices[i]->setChecked(TaskLabel::colours[static_cast<std::size_t>(i)] == label_.colour);
    }
    if (nameField_) {
        nameField_->setValue(label_.name);
        const QString fieldName = qt("Name of " + label_.name + " label");
        nameField_->lineEdit()->setAccessibleName(fieldName);
    }
    if (auto* dot = dynamic_cast<LabelsCardDot*>(dot_)) dot->setColour(label_.colour);
    if (plainName_) plainName_->setText(qt(label_.name));
    forPeople_->setVisible(label_.defaultForPeople);
    forAgents_->setVisible(label_.defaultForAgents);
    const std::int64_t count = card_.taskCount(label_.id);
    count_->setText(QString::number(count));
    count_->setColour(count == 0 ? Tokens::Palette::text4 : Tokens::Palette::text3);
    count_->setToolTip(qt(Copy::ProjectBrief::taskCountLine(count)));
    count_->setAccessibleName(count_->toolTip());
    if (menu_) {
        const auto face = labelRowMenuFace(label_, index, labelCount);
        menu_->setToolTip(qt(face.tooltip));
        menu_->setAccessibleName(qt(face.accessibleName));
        moveUp_->setEnabled(face.moveUp);
        moveDown_->setEnabled(face.moveDown);
        useForNew_->setEnabled(face.useForNewTasks);
        useForAgents_->setEnabled(face.useForAgents);
        delete_->setEnabled(face.deleteItem);
    }
}

QMenu* LabelRow::colourMenu() const { return colour_ ? colour_->menu() : nullptr; }
QMenu* LabelRow::rowMenu() const { return menu_ ? menu_->menu() : nullptr; }

// Qt sends a parent no leave event when the pointer moves onto its child, so the hover look holds
// while the pointer crosses the row's controls. In a plain row the cast gives null and there is no
// colour button to light.
void LabelRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (auto* colour = dynamic_cast<LabelsCardColourButton*>(colour_)) colour->setRowHovered(true);
    setCardRowHovered(menu_, true);
    if (nameField_) nameField_->setRowHovered(true);
}

void LabelRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (auto* colour = dynamic_cast<LabelsCardColourButton*>(colour_)) colour->setRowHovered(false);
    setCardRowHovered(menu_, false);
    if (nameField_) nameField_->setRowHovered(false);
}

// Sets up only the title, the add button and an empty holder. The box and its rows wait for the
// first `setLabels`, so until then there is nothing for `startAdding` to open.
LabelsCard::LabelsCard(ProjectSettingsSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
    setObjectName(QStringLiteral("labelsCard"));
    addButton_ = settingsAddButton(std::string(Copy::ProjectSettings::addLabel), this);
    addButton_->setObjectName(QStringLiteral("addLabel"));
    connect(addButton_, &QAbstractButton::clicked, this, [this] { startAdding(); });
    boxHolder_ = new QWidget(this);
    auto* holderColumn = new QVBoxLayout(boxHolder_);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settingsGroup(std::string(Copy::ProjectSettings::labels), addButton_, boxHolder_, {}, this));
}

void LabelsCard::setLabels(const std::vector<TaskLabel>& labels, std::map<std::int64_t, std::int64_t> counts, bool canEdit)
{
    // Sorted before the comparison, so the same labels handed over in another sequence count as no
    // change and the rows are left alone.
    auto sorted = TaskLabel::inOrder(labels);
    if (shown_ && sorted == labels_ && counts == counts_ && canEdit == canEdit_) return;
    const bool fresh = !shown_ || !box_;
    const bool editChanges = !fresh && canEdit != canEdit_;
    shown_ = true;
    labels_ = std::move(sorted);
    counts_ = std::move(counts);
    canEdit_ = canEdit;
    if (!canEdit_) adding_ = false;
    // The first list comes without motion. A change of who may edit keeps the rows, which take
    // their controls or their plain names in place, and the new-label row comes or goes with it.
    if (fresh) {
        rebuild();
        return;
    }
    // The new-label row comes or goes before the rows are placed, because `listRows` then colours
    // its dot and refreshes the add button for the new state.
    if (editChanges) placeNewRow();
    placeRows();
}

// Expects `canEdit_` to hold the new value already. Gaining the right makes the row but leaves it
// hidden until `startAdding`; losing it takes the row away, open or not.
void LabelsCard::placeNewRow()
{
    if (canEdit_ && !newRow_) {
        newRow_ = addRow(box_);
        LayoutMotion::setDrawsOnlyParts(*newRow_);
        box_->addRow(newRow_);
        newRow_->hide();
        return;
    }
    if (canEdit_ || !newRow_) return;
    // What the row held hands the keyboard on to what follows the card.
    QWidget* going = std::exchange(newRow_, nullptr);
    newName_ = nullptr;
    confirmAdd_ = nullptr;
    handOnFocus(*going);
    going->setEnabled(false);
    if (going->isVisible())
        motion_->play(labelsNewRowAnimation(reducesMotion()), [going] { going->hide(); });
    going->deleteLater();
}

std::int64_t LabelsCard::taskCount(std::int64_t labelId) const
{
    const auto found = counts_.find(labelId);
    return found == counts_.end() ? 0 : found->second;
}

// Makes the box, its motion and its keyed rows before calling `placeRows`, which needs all three.
// The labels go in from position 0 and the new-label row is added after them, which keeps it last.
void LabelsCard::rebuild()
{
    if (box_) {
        box_->hide();
        box_->deleteLater();
    }
    rows_.clear();
    newRow_ = nullptr;
    newName_ = nullptr;
    confirmAdd_ = nullptr;
    box_ = settingsBox(boxHolder_);
    box_->setSeparators(0, true);
    // The box plays its changes itself: a row, or the new-label row, that comes rises in as the box
    // makes its room, one that goes fades where it stood as the room closes, and the box's size,
    // with the cards below it, follows the same curve.
    motion_ = new LayoutMotion(*box_, {1, [](const QWidget&) -> std::optional<ShiftFade> {
        return ShiftFade{labelsCardRise, QSizeF(0, 0)};
    }});
    keyed_ = new KeyedRows(*static_cast<QBoxLayout*>(box_->layout()), 0, KeyedRows::Motion::framed());
    placeRows();
    if (canEdit_) {
        newRow_ = addRow(box_);
        // It paints only what it holds, which it waits for the box's growing edge to pass.
        LayoutMotion::setDrawsOnlyParts(*newRow_);
        box_->addRow(newRow_);
        newRow_->setVisible(adding_);
    }
    boxHolder_->layout()->addWidget(box_);
    refreshAddButton();
}

void LabelsCard::placeRows()
{
    motion_->play(Animation::gentle(), [this] { listRows(); });
    keyed_->comeWhenClear();
}

void LabelsCard::listRows()
{
    std::vector<std::int64_t> ids;
    for (const auto& label : labels_) ids.push_back(label.id);
    // Rows are keyed by label id, so a label that moves keeps its widget. When ids 5, 8, 9 become
    // 8, 5, 9, no row is made or removed; each is only given its label and index again.
    keyed_->setRows(
        rowKeys(ids),
        [this](const RowKey&, std::size_t index) -> QWidget* {
            return new LabelRow(*this, labels_[index], index, labels_.size(), canEdit_, box_);
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            // `setCanEdit` refills the row from its old label and place, so the new ones are set
            // after it.
            static_cast<LabelRow&>(row).setCanEdit(canEdit_);
            static_cast<LabelRow&>(row).setLabel(labels_[index], index, labels_.size());
            return true;
        },
        false);
    rows_.clear();
    for (QWidget* row : keyed_->rows()) rows_.push_back(static_cast<LabelRow*>(row));
    // A changed list can change the next colour, so the dot of the new-label row follows it,
    // whether the row is open or hidden.
    if (newRow_)
        if (auto* dot = dynamic_cast<LabelsCardDot*>(newRow_->findChild<QWidget*>(QStringLiteral("newLabelDot"))))
            dot->setColour(nextLabelColour(labels_));
    box_->update();
    refreshAddButton();
}

QWidget* LabelsCard::addRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("newLabelRow"));
    row->setFixedHeight(40);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 0, 10, 0);
    line->setSpacing(10);
    // `add` works out the colour by the same call, so the dot shows the one the new label will be
    // sent with.
    auto* dot = new LabelsCardDot(nextLabelColour(labels_), row);
    dot->setObjectName(QStringLiteral("newLabelDot"));
    line->addWidget(dot, 0, Qt::AlignVCenter);
    newName_ = cardLineEdit(13, true, row);
    newName_->setObjectName(QStringLiteral("newLabelName"));
    setFieldPrompt(*newName_, qt(Copy::Labels::name));
    // In line with the names of the rows above, inside their fields' padding.
    newName_->setTextMargins(InlineValueField::textStart - lineEditTextInset, 0, 0, 0);
    // Return adds and Escape closes the row; neither reaches the sheet's own buttons.
    newName_->installEventFilter(this);
    line->addWidget(newName_, 1, Qt::AlignVCenter);
    line->addSpacing(4);
    auto* cancel = new StyledButton(GhostButtonStyle{ControlSize::small}, row);
    cancel->setObjectName(QStringLiteral("cancelNewLabel"));
    cancel->setText(QStringLiteral("Cancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { cancelAdding(); });
    line->addWidget(cancel, 0, Qt::AlignVCenter);
    confirmAdd_ = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, row);
    confirmAdd_->setObjectName(QStringLiteral("confirmNewLabel"));
    confirmAdd_->setText(qt(Copy::Labels::addLabel));
    confirmAdd_->setEnabled(false);
    connect(confirmAdd_, &QAbstractButton::clicked, this, [this] { add(); });
    line->addWidget(confirmAdd_, 0, Qt::AlignVCenter);
    connect(newName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // `textEdited` comes from the user's edits and not from `setText`, so the cut does not
        // call itself, while `textChanged` still fires and keeps the confirm button in step. A
        // text that needs no cut is not set again, as that would throw the cursor to the end.
        const std::string cut = cutLabelName(text.toStdString());
        if (cut != text.toStdString()) newName_->setText(qt(cut));
    });
    connect(newName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (confirmAdd_)
            confirmAdd_->setEnabled(!platform::trimmed(text.toStdString(), platform::WhiteSpace::horizontal).empty());
    });
    return row;
}

void LabelsCard::openNewRow(bool open)
{
    if (!newRow_) return;
    // A closing row takes no clicks or typing.
    newRow_->setEnabled(open);
    // The field takes the keyboard as the row comes, so that its first frame already shows it.
    motion_->play(labelsNewRowAnimation(reducesMotion()), [this, open] {
        newRow_->setVisible(open);
        // The row is enabled, then shown, then focused: Qt does not give the keyboard to a
        // disabled widget, and one that is not visible would get it only once shown.
        if (open) newName_->setFocus();
    });
    // As the rows above come: unseen until the box's growing edge has passed it, then in whole.
    if (open) LayoutMotion::comeWhenClear(*newRow_);
}

bool LabelsCard::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the ShortcutOverride tells Qt to deliver the key as an ordinary KeyPress instead
    // of trying it as a shortcut. Both events pass through here for one press, so the action waits
    // for the KeyPress and runs once.
    if (watched == newName_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (key == Qt::Key_Escape)
                    cancelAdding();
                else
                    add();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The button keeps no link to the state it shows, so a change to `canEdit_`, `labels_` or
// `adding_` has to be followed by this call.
void LabelsCard::refreshAddButton()
{
    const auto face = labelsAddFace(canEdit_, labels_.size(), adding_);
    addButton_->setVisible(face.shown);
    addButton_->setEnabled(face.enabled);
    addButton_->setToolTip(qt(face.tooltip));
}

void LabelsCard::startAdding()
{
    // An open row is left as it is, since starting again would clear the name being typed.
    if (!canEdit_ || adding_ || !newName_) return;
    adding_ = true;
    // A closed row keeps its old text until here. Clearing it also disables the confirm button,
    // through `textChanged`.
    newName_->clear();
    openNewRow(true);
    refreshAddButton();
}

void LabelsCard::cancelAdding()
{
    if (!adding_) return;
    // The button is refreshed after `adding_` falls and before the keyboard is handed on, so it is
    // in its new state when it is offered the focus. The row closes last, because closing disables
    // it and a disabled widget loses the keyboard.
    adding_ = false;
    refreshAddButton();
    // The row takes the keyboard with it: it goes on to the button that opens the row again.
    if (newRow_) handOnFocus(*newRow_, {addButton_});
    openNewRow(false);
}

void LabelsCard::add()
{
    if (!adding_ || !newName_) return;
    const auto commit = nameCommit(newName_->text().toStdString(), std::nullopt,
                                   TaskLabel::nameIsFree(newName_->text().toStdString(), std::nullopt, labels_));
    if (commit.step == NameCommitStep::nothing) return;
    // A taken name leaves the row open with its text, so that it can be changed and tried again.
    if (commit.step == NameCommitStep::duplicate) {
        sheet_.model().showToast(std::string(Copy::Labels::duplicateName), Tone::attention, "exclamationmark.circle");
        return;
    }
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    // Chosen from the list as it stands when the name is confirmed, and carried by value into the
    // request.
    const RouteColour colour = nextLabelColour(labels_);
    std::function<Task<void>()> create = [store, projectId, name = commit.trimmed, colour]() -> Task<void> {
        co_await store->createLabel(projectId, name, colour);
    };
    QPointer<LabelsCard> self(this);
    sendFromCard(sheet_, std::move(create), [self](bool ok) {
        // The row closes only after a success; after a failure the typed name stays for another
        // try. The card may be gone by the time the answer comes, so the pointer is checked.
        if (ok && self) self->cancelAdding();
    });
}

void LabelsCard::askToDelete(const TaskLabel& label)
{
    // One confirmation is open at a time: closing an earlier one ends it as rejected, so its label
    // is not deleted.
    if (confirmation_) confirmation_->close();
    auto* confirmation = showConfirmationSheet(&sheet_, Copy::Labels::deleteTitle(label.name),
                                               labelDeleteMessage(label, labels_, counts_), SheetChoice{"Delete", true});
    confirmation_ = confirmation;
    // The label is copied into the handler, as the reference can come from a row whose label
    // changes while the question is open. With the card as context, the connection ends if the
    // card goes first.
    connect(confirmation, &QDialog::finished, this, [this, label](int result) {
        if (result == QDialog::Accepted) deleteLabel(label);
    });
}

// Takes no row away itself: the row goes when `setLabels` brings a list without the label, so a
// failed deletion leaves the card as it was.
void LabelsCard::deleteLabel(const TaskLabel& label)
{
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    const std::int64_t labelId = label.id;
    std::function<Task<void>()> remove = [store, projectId, labelId]() -> Task<void> {
        co_await store->deleteLabel(projectId, labelId);
    };
    sendFromCard(sheet_, std::move(remove));
}

// Colours, moves and defaults are sent from here; a new name is sent from its field, which needs
// the result. The request carries the id and a copy of the changes, so it does not depend on the
// row that asked for it.
void LabelsCard::send(const TaskLabel& label, TaskLabelChanges changes)
{
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    const std::int64_t labelId = label.id;
    std::function<Task<void>()> update = [store, projectId, labelId, changes]() -> Task<void> {
        co_await store->updateLabel(projectId, labelId, changes);
    };
    sendFromCard(sheet_, std::move(update));
}

} // namespace kestrove::app
