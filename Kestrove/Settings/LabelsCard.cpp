/*
 * Shows a project's labels as a card of rows and, for a user who can edit, lets them be renamed,
 * recoloured, reordered, added and deleted. setLabels stores the sorted list and rebuild makes a
 * fresh box of LabelRows from it, plus a row for a new name while adding_ is set. Edits go the
 * other way: a row or the add row builds an update, create or delete task for the store and hands
 * it to the sheet to run. A finished edit leaves labels_ alone, so the card shows it after the
 * next setLabels call.
 */
#include "Kestrove/Settings/LabelsCard.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/ProjectSettings/SettingsBlocks.h"
#include "Kestrove/Settings/GroupedForm.h"
#include "Kestrove/Settings/LabelViews.h"
#include "Kestrove/Settings/LabelsCardModel.h"
#include "Kestrove/Settings/SettingsCardRows.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// The colour control: the label's dot on a wash circle while the pointer is over its row.
class LabelsCardColourButton final : public QToolButton {
public:
    LabelsCardColourButton(RouteColour colour, QWidget* parent) : QToolButton(parent), colour_(colour)
    {
        // Room for the 10-wide dot with 4 on either side: 4 + 10 + 4 = 18. The wash circle fills
        // the whole square.
        setFixedSize(18, 18);
        setPopupMode(QToolButton::InstantPopup);
        setCursor(Qt::PointingHandCursor);
    }
    void setRowHovered(bool hovered)
    {
        rowHovered_ = hovered;
        update();
    }

protected:
    // The base class isn't called, so none of the tool button's own frame or menu arrow is drawn,
    // just the wash and the dot.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (rowHovered_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(Tokens::Palette::hover, *this));
            painter.drawEllipse(QRectF(rect()));
        }
        LabelDot::paint(painter, QRectF(4, 4, 10, 10), colour_);
    }

private:
    RouteColour colour_;
    bool rowHovered_ = false;
};

} // namespace

// Builds the row once from a copy of the label and its place in the sorted list. Nothing here
// updates a row later: a changed label, count or edit right gets a new row from
// LabelsCard::rebuild. Without canEdit, colour_ and menu_ stay unset and the name is plain text.
LabelRow::LabelRow(LabelsCard& card, TaskLabel label, std::size_t index, std::size_t labelCount, bool canEdit,
                   QWidget* parent)
    : QWidget(parent), card_(card), label_(std::move(label))
{
    setObjectName(QStringLiteral("labelRow"));
    setFixedHeight(38);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 0, 10, 0);
    line->setSpacing(10);

    if (canEdit) {
        auto* colour = new LabelsCardColourButton(label_.colour, this);
        colour->setObjectName(QStringLiteral("labelColour"));
        colour->setToolTip(qt(Copy::Labels::colour));
        colour->setAccessibleName(qt(labelColourAccessibleName(label_.colour)));
        auto* menu = new QMenu(colour);
        for (const RouteColour choice : TaskLabel::colours) {
            auto* item = menu->addAction(LabelDot::menuImage(choice), qt(Copy::Labels::colourName(choice)));
            item->setCheckable(true);
            item->setChecked(choice == label_.colour);
            connect(item, &QAction::triggered, this, [this, choice, item] {
                // Triggering a checkable item has already flipped its mark. This puts the mark
                // back on the stored colour, so choosing the current colour doesn't untick it, and
                // a new choice isn't ticked before the label really changes.
                item->setChecked(choice == label_.colour);
                if (choice == label_.colour) return;
                TaskLabelChanges changes;
                changes.colour = choice;
                card_.send(label_, std::move(changes));
            });
        }
        colour->setMenu(menu);
        colour_ = colour;
        line->addWidget(colour, 0, Qt::AlignVCenter);

        // The field's commit works from the id and a guarded pointer, not from this row, because a
        // rebuild may replace the row, or the card may go, while a rename is under way.
        const std::int64_t id = label_.id;
        QPointer<LabelsCard> held(&card_);
        nameField_ = new InlineValueField(
            label_.name, std::string(Copy::Labels::name), TaskLabel::maxNameLength,
            "Name of the " + label_.name + " label",
            [held, id](std::string text) -> Task<bool> {
                // The coroutine takes its values as parameters, which are copied into its own
                // frame. Captures would stay in the lambda object, and this one is a temporary
                // that is gone once the call returns.
                return [](QPointer<LabelsCard> cardHeld, std::int64_t labelId, std::string typed) -> Task<bool> {
                    if (!cardHeld) co_return false;
                    const auto& labels = cardHeld->labels();
                    // Looks the label up again at commit time, so the typed name is compared with
                    // the name stored now, not the one the row was built with. A label that has
                    // since left the list answers false.
                    const auto found = std::find_if(labels.begin(), labels.end(),
                                                    [labelId](const TaskLabel& l) { return l.id == labelId; });
                    if (found == labels.end()) co_return false;
                    const TaskLabel stored = *found;
                    // The label's own id goes along with the name check, to tell it apart from the
                    // others in the list. An outcome of nothing answers true without a request;
                    // restore and duplicate answer false, and duplicate also shows a toast.
                    const auto commit =
                        nameCommit(typed, stored.name, TaskLabel::nameIsFree(typed, stored.id, labels));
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
                    // This lambda does keep its values as captures, so the function object has to
                    // live until its task finishes. It is moved into perform, whose result is
                    // awaited here.
                    std::function<Task<void>()> update = [store, projectId, labelId, changes]() -> Task<void> {
                        co_await store->updateLabel(projectId, labelId, changes);
                    };
                    co_return co_await cardHeld->sheet().perform(std::nullopt, std::move(update));
                }(held, id, std::move(text));
            },
            card_.sheet().model().executor(), this);
        nameField_->setObjectName(QStringLiteral("labelName"));
        line->addWidget(nameField_, 1, Qt::AlignVCenter);
    } else {
        auto* dot = new LabelDot(label_.colour, 10, this);
        dot->setContentsMargins(4, 4, 4, 4);
        auto* dotFrame = new QWidget(this);
        auto* dotLine = new QHBoxLayout(dotFrame);
        dotLine->setContentsMargins(4, 4, 4, 4);
        dot->setParent(dotFrame);
        dotLine->addWidget(dot);
        line->addWidget(dotFrame, 0, Qt::AlignVCenter);
        auto* name = new ThemedLabel(qt(label_.name), Tokens::Palette::text1, this);
        name->setObjectName(QStringLiteral("labelName"));
        name->setFont(systemFont(13, QFont::Medium));
        line->addWidget(name, 1, Qt::AlignVCenter);
    }
    line->addSpacing(4);

    // The markers are added for readers and editors alike, and one label can carry both: the
    // default for people's new tasks and the default for agents' tasks.
    auto addMarker = [this, line](std::string_view text, std::string_view hint) {
        auto* marker = new ThemedLabel(qt(text), Tokens::Palette::text3, this);
        marker->setObjectName(QStringLiteral("labelDefaultMarker"));
        marker->setFont(systemFont(12));
        marker->setToolTip(qt(hint));
        line->addWidget(marker, 0, Qt::AlignVCenter);
    };
    if (label_.defaultForPeople) addMarker(Copy::ProjectSettings::defaultForNewTasks, Copy::Labels::preselectedHint);
    if (label_.defaultForAgents) addMarker(Copy::ProjectSettings::defaultForAgents, Copy::Labels::defaultLabelHint);

    if (canEdit) {
        // The index and the count decide which entries are enabled, so a row must be built with
        // its true place in the list.
        const auto face = labelRowMenuFace(label_, index, labelCount);
        menu_ = cardRowMenuButton(face.tooltip, face.accessibleName, this);
        menu_->setObjectName(QStringLiteral("labelRowMenu"));
        auto* menu = new QMenu(menu_);
        auto* up = menu->addAction(qt(Copy::Labels::moveUp));
        up->setEnabled(face.moveUp);
        auto* down = menu->addAction(qt(Copy::Labels::moveDown));
        down->setEnabled(face.moveDown);
        menu->addSeparator();
        auto* forNew = menu->addAction(qt(Copy::Labels::useForNewTasks));
        forNew->setEnabled(face.useForNewTasks);
        forNew->setToolTip(qt(Copy::Labels::preselectedHint));
        auto* forAgents = menu->addAction(qt(Copy::Labels::useForAgentsTasks));
        forAgents->setEnabled(face.useForAgents);
        forAgents->setToolTip(qt(Copy::Labels::defaultLabelHint));
        menu->addSeparator();
        auto* remove = menu->addAction(qt(Copy::Labels::delete_));
        remove->setEnabled(face.deleteItem);
        menu->setToolTipsVisible(true);
        // Signed, so that a step up is plain subtraction. The row at index 2 sends position 1 for
        // up and 3 for down. Index 0 would send -1, so the move entries rely on being disabled at
        // the ends of the list.
        const auto at = static_cast<std::int64_t>(index);
        connect(up, &QAction::triggered, this, [this, at] {
            TaskLabelChanges changes;
            changes.position = at - 1;
            card_.send(label_, std::move(changes));
        });
        connect(down, &QAction::triggered, this, [this, at] {
            TaskLabelChanges changes;
            changes.position = at + 1;
            card_.send(label_, std::move(changes));
        });
        connect(forNew, &QAction::triggered, this, [this] {
            TaskLabelChanges changes;
            // Sets the flag for this label alone. No change is sent from here for the label that
            // was the default before.
            changes.makeDefaultForPeople = true;
            card_.send(label_, std::move(changes));
        });
        connect(forAgents, &QAction::triggered, this, [this] {
            TaskLabelChanges changes;
            changes.makeDefaultForAgents = true;
            card_.send(label_, std::move(changes));
        });
        connect(remove, &QAction::triggered, this, [this] { card_.askToDelete(label_); });
        menu_->setMenu(menu);
        line->addWidget(menu_, 0, Qt::AlignVCenter);
    }
}

// Null for a row that can't be edited, as is rowMenu, since such a row creates neither button.
QMenu* LabelRow::colourMenu() const { return colour_ ? colour_->menu() : nullptr; }
QMenu* LabelRow::rowMenu() const { return menu_ ? menu_->menu() : nullptr; }

void LabelRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The button's class is private to this file, so colour_ is cast back to reach setRowHovered.
    // On a read-only row colour_ is null, the cast gives null, and the wash is skipped.
    if (auto* colour = dynamic_cast<LabelsCardColourButton*>(colour_)) colour->setRowHovered(true);
    setCardRowHovered(menu_, true);
}

void LabelRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (auto* colour = dynamic_cast<LabelsCardColourButton*>(colour_)) colour->setRowHovered(false);
    setCardRowHovered(menu_, false);
}

LabelsCard::LabelsCard(ProjectSettingsSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
    setObjectName(QStringLiteral("labelsCard"));
    addButton_ = settingsAddButton(std::string(Copy::ProjectSettings::addLabel), this);
    addButton_->setObjectName(QStringLiteral("addLabel"));
    connect(addButton_, &QAbstractButton::clicked, this, [this] { startAdding(); });
    // A lasting holder inside the group. rebuild swaps the box within it, so the heading and the
    // add button stay in place. The holder is empty until setLabels is first called.
    boxHolder_ = new QWidget(this);
    auto* holderColumn = new QVBoxLayout(boxHolder_);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settingsGroup(std::string(Copy::ProjectSettings::labels), addButton_, boxHolder_, {}, this));
}

// Takes the labels in whatever order they come and sorts them first, so the comparison below and
// the row indexes both use display order.
void LabelsCard::setLabels(const std::vector<TaskLabel>& labels, std::map<std::int64_t, std::int64_t> counts, bool canEdit)
{
    auto sorted = TaskLabel::inOrder(labels);
    // An unchanged list leaves the rows alone, which keeps an open menu or a half-typed rename
    // from being torn down. shown_ lets the first call through even when the list is empty and
    // equals the initial state.
    if (shown_ && sorted == labels_ && counts == counts_ && canEdit == canEdit_) return;
    shown_ = true;
    labels_ = std::move(sorted);
    counts_ = std::move(counts);
    canEdit_ = canEdit;
    // Losing the right to edit also closes the add row. Otherwise rebuild would still put it under
    // read-only labels.
    if (!canEdit_) adding_ = false;
    rebuild();
}

// Replaces the whole box with one made from labels_, canEdit_ and adding_, so those must be up to
// date before the call.
void LabelsCard::rebuild()
{
    // Read before newName_ is cleared, so that a name being typed survives when new labels arrive.
    QString typed = newName_ ? newName_->text() : QString();
    if (box_) {
        // A rebuild can start from a click or key press inside this very box, so deleting it at
        // once would destroy the widget still handling the event. Hiding it keeps it out of sight
        // until the event loop deletes it.
        box_->hide();
        box_->deleteLater();
    }
    // These pointers lead into the old box and must be dropped along with it.
    rows_.clear();
    newName_ = nullptr;
    confirmAdd_ = nullptr;
    box_ = settingsBox(boxHolder_);
    box_->setSeparators(0, true);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto* row = new LabelRow(*this, labels_[i], i, labels_.size(), canEdit_, box_);
        rows_.push_back(row);
        box_->addRow(row);
    }
    if (adding_) {
        box_->addRow(addRow(box_));
        // addRow has just set newName_ again. Setting the text from code fires textChanged, so a
        // restored \"Bug\" enables the confirm button, while an empty text changes nothing and
        // leaves it disabled.
        newName_->setText(typed);
    }
    boxHolder_->layout()->addWidget(box_);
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
    auto* dotFrame = new QWidget(row);
    auto* dotLine = new QHBoxLayout(dotFrame);
    // 4 + 10 + 4 = 18, the width of the colour button in the rows above, so the name field starts
    // level with theirs.
    dotLine->setContentsMargins(4, 4, 4, 4);
    dotLine->addWidget(new LabelDot(nextLabelColour(labels_), 10, dotFrame));
    line->addWidget(dotFrame, 0, Qt::AlignVCenter);
    newName_ = cardLineEdit(13, true, row);
    newName_->setObjectName(QStringLiteral("newLabelName"));
    newName_->setAccessibleName(qt(Copy::Labels::name));
    newName_->setPlaceholderText(qt(Copy::Labels::name));
    // In line with the names of the rows above, inside their fields' padding.
    newName_->setTextMargins(6, 0, 0, 0);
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
    // The field starts empty and says nothing until its text changes, so the button has to start
    // disabled.
    confirmAdd_->setEnabled(false);
    connect(confirmAdd_, &QAbstractButton::clicked, this, [this] { add(); });
    line->addWidget(confirmAdd_, 0, Qt::AlignVCenter);
    // textEdited fires for the user's edits but not for setText, so putting the cut text back
    // doesn't call this again. It does fire textChanged, which brings the button below up to date.
    connect(newName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::string cut = cutLabelName(text.toStdString());
        if (cut != text.toStdString()) newName_->setText(qt(cut));
    });
    connect(newName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Spaces alone don't count as a name: \"  \" keeps the button disabled and \" bug \"
        // enables it.
        if (confirmAdd_)
            confirmAdd_->setEnabled(!platform::trimmed(text.toStdString(), platform::WhiteSpace::horizontal).empty());
    });
    return row;
}

bool LabelsCard::eventFilter(QObject* watched, QEvent* event)
{
    // Qt asks with ShortcutOverride before it delivers a key. Accepting it claims the key from any
    // shortcut, and the same key then arrives as a KeyPress. The work is done on the KeyPress
    // alone, or one Return would add twice. Comparing with newName_ also leaves out a replaced
    // field that is still waiting to be deleted.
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

// Depends on the edit right, the number of labels and whether the add row is open, so rebuild
// calls it last, after all three are settled.
void LabelsCard::refreshAddButton()
{
    const auto face = labelsAddFace(canEdit_, labels_.size(), adding_);
    addButton_->setVisible(face.shown);
    addButton_->setEnabled(face.enabled);
    addButton_->setToolTip(qt(face.tooltip));
}

void LabelsCard::startAdding()
{
    if (!canEdit_ || adding_) return;
    adding_ = true;
    rebuild();
    newName_->clear();
    // The field exists only after rebuild has run, so focus is given here and not before.
    newName_->setFocus();
}

void LabelsCard::cancelAdding()
{
    if (!adding_) return;
    adding_ = false;
    rebuild();
}

// Reached from the confirm button and from Return. Return works even while the button is disabled,
// so a blank name has to be handled here too.
void LabelsCard::add()
{
    if (!adding_ || !newName_) return;
    // There is no stored name to compare with and no id to leave out, hence the two nullopts.
    const auto commit = nameCommit(newName_->text().toStdString(), std::nullopt,
                                   TaskLabel::nameIsFree(newName_->text().toStdString(), std::nullopt, labels_));
    if (commit.step == NameCommitStep::nothing) return;
    if (commit.step == NameCommitStep::duplicate) {
        sheet_.model().showToast(std::string(Copy::Labels::duplicateName), Tone::attention, "exclamationmark.circle");
        return;
    }
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    // Worked out from the same list as the dot in the add row, so the label gets the colour the
    // user was shown.
    const RouteColour colour = nextLabelColour(labels_);
    std::function<Task<void>()> create = [store, projectId, name = commit.trimmed, colour]() -> Task<void> {
        co_await store->createLabel(projectId, name, colour);
    };
    QPointer<LabelsCard> self(this);
    // The card may be gone when the answer comes, so the callback checks first. Success closes the
    // add row; failure leaves it open with the typed name, ready for another try.
    sendFromCard(sheet_, std::move(create), [self](bool ok) {
        if (ok && self) self->cancelAdding();
    });
}

void LabelsCard::askToDelete(const TaskLabel& label)
{
    // One question at a time: an earlier confirmation is closed before the next opens.
    if (confirmation_) confirmation_->close();
    auto* confirmation = showConfirmationSheet(&sheet_, Copy::Labels::deleteTitle(label.name),
                                               labelDeleteMessage(label, labels_, counts_), SheetChoice{"Delete", true});
    confirmation_ = confirmation;
    // The label is captured by value. The reference passed in belongs to a row, and a rebuild may
    // delete that row while the question is open.
    connect(confirmation, &QDialog::finished, this, [this, label](int result) {
        if (result == QDialog::Accepted) deleteLabel(label);
    });
}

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

// The way out for a row's colour, move and default choices, each with one field of the changes
// set. A rename awaits perform directly instead, because its field needs a yes or no back.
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
