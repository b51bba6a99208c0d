/*
 * Shows a project's custom fields as rows in a settings card and turns what the user does there
 * into store updates. Data comes in through setFields, which sorts the list, swaps between an
 * empty row and a box of rows, and lets listRows make or update one FieldRow per field. Actions go
 * the other way: typed names through commitFieldName, moves through send, deletions through a
 * confirmation. None of these edits the card's own list, so the rows change when setFields next
 * brings new data. Adding a field and editing a select field's options go to FieldEditorSheet.
 */
#include "Kestrove/ProjectSettings/FieldsCard.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/ProjectSettings/FieldEditorSheet.h"
#include "Kestrove/ProjectSettings/FieldsCardModel.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/ProjectSettings/LabelsCardModel.h"
#include "Kestrove/ProjectSettings/SettingsCardRows.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// A field's name from the row's field: checked against the other fields, then sent.
Task<bool> commitFieldName(QPointer<FieldsCard> card, std::int64_t fieldId, std::string typed)
{
    // The card is held weakly and the other arguments by value, since a coroutine can outlive the
    // row and the card that started it.
    if (!card) co_return false;
    // A reference into the card's list, which setFields replaces: it is used only before the one
    // co_await at the end.
    const auto& fields = card->fields();
    const auto found = std::find_if(fields.begin(), fields.end(), [fieldId](const TaskField& f) { return f.id == fieldId; });
    // The field may have been deleted while its name was being typed.
    if (found == fields.end()) co_return false;
    const TaskField stored = *found;
    // The typed name is compared with the name the card holds now, not the one the row was built
    // with. The field's own id goes into the check so that its present name does not count as
    // taken.
    const auto commit = nameCommit(typed, stored.name, TaskField::nameIsFree(typed, stored.id, fields));
    // True without a request: there is nothing to send, and false would count as a refusal and put
    // the old name back.
    if (commit.step == NameCommitStep::nothing) co_return true;
    if (commit.step == NameCommitStep::restore) co_return false;
    if (commit.step == NameCommitStep::duplicate) {
        card->sheet().model().showToast(std::string(Copy::Fields::duplicateName), Tone::attention,
                                        "exclamationmark.circle");
        co_return false;
    }
    TaskFieldChanges changes;
    // Only the name is set, and in its trimmed form, so the update carries no position or options
    // from this card's possibly older copy.
    changes.name = commit.trimmed;
    const auto store = card->sheet().model().store();
    const std::int64_t projectId = card->sheet().projectId();
    // The operation captures the store and plain values rather than the card, so it can run on
    // after the card is gone.
    std::function<Task<void>()> update = [store, projectId, fieldId, changes]() -> Task<void> {
        co_await store->updateField(projectId, fieldId, changes);
    };
    co_return co_await card->sheet().perform(std::nullopt, std::move(update));
}

} // namespace

// Builds what is the same for editors and readers, then lets makeParts add the rest. The summary,
// option list and count stay blank until setField fills them, so a new row needs a setField call
// before it is shown.
FieldRow::FieldRow(FieldsCard& card, TaskField field, bool canEdit, QWidget* parent)
    : QWidget(parent), card_(card), field_(std::move(field))
{
    setObjectName(QStringLiteral("fieldRow"));
    setMinimumHeight(38);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 6, 10, 6);
    line->setSpacing(10);

    // A field's kind never changes, so neither do its symbol and its description.
    const QString description = qt(Copy::Fields::kindDescription(field_.kind));
    // The number symbol is the number sign itself, which the icon theme lacks.
    QWidget* symbol = nullptr;
    if (field_.kind == TaskFieldKind::number) {
        auto* sign = new ThemedLabel(QStringLiteral("#"), P::text3, this);
        sign->setFont(systemFont(12, QFont::Medium));
        sign->setAlignment(Qt::AlignCenter);
        symbol = sign;
    } else {
        symbol = new SymbolView(std::string(fieldKindSymbol(field_.kind)), 11, P::text3, this);
    }
    symbol->setFixedWidth(18);
    symbol->setToolTip(description);
    symbol->setAccessibleName(qt(Copy::Fields::kindName(field_.kind)));
    // The summary beside it starts with the kind's name: heard there, once.
    AccessibleActions::on(*symbol).hidden();
    line->addWidget(symbol, 0, Qt::AlignVCenter);

    auto* names = new QWidget(this);
    auto* column = new QVBoxLayout(names);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // Kept so that makeParts can put the name, in either form, at the top of this column, above
    // the options.
    names_ = column;
    // Only a select field has the options line; for the other kinds options_ stays null, which the
    // later checks rely on.
    if (field_.kind == TaskFieldKind::select) {
        options_ = new ThemedLabel(QString(), P::text3, names);
        options_->setFont(systemFont(11));
        options_->setElided(true);
        column->addWidget(options_);
    }
    line->addWidget(names, 1, Qt::AlignVCenter);
    line->addSpacing(4);

    summary_ = new ThemedLabel(QString(), P::text3, this);
    summary_->setFont(systemFont(11.5));
    summary_->setToolTip(description);
    line->addWidget(summary_, 0, Qt::AlignVCenter);
    count_ = new ThemedLabel(QString(), P::text3, this);
    count_->setObjectName(QStringLiteral("fieldCount"));
    count_->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    count_->setMinimumWidth(18);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until setField gets a count, so that a number not yet known does not read as zero.
    count_->hide();
    line->addWidget(count_, 0, Qt::AlignVCenter);
    parts_ = new LayoutMotion(*this, {3});
    if (options_) LayoutMotion::setSizeFollows(*options_);
    makeParts(canEdit);
}

// Makes either the name field with its menu or a plain name label, so just one of nameField_ and
// name_ is set afterwards. setCanEdit reads the row's present mode from that, and calls this again
// after clearing the old pointers.
void FieldRow::makeParts(bool canEdit)
{
    if (canEdit) {
        nameField_ = new InlineValueField(
            field_.name, std::string(Copy::Fields::name), TaskField::maxNameLength, "Name of " + field_.name + " field",
            [held = QPointer<FieldsCard>(&card_), id = field_.id](std::string text) {
                return commitFieldName(held, id, std::move(text));
            },
            card_.sheet().model().executor(), names_->parentWidget());
        nameField_->setObjectName(QStringLiteral("fieldName"));
        // A blank or taken name, or a refused one, shows the field's name again at once.
        nameField_->setRefusalRestores(true);
        names_->insertWidget(0, nameField_);
        menu_ = cardRowMenuButton(std::string(), std::string(), this);
        menu_->setObjectName(QStringLiteral("fieldRowMenu"));
        auto* menu = new QMenu(menu_);
        if (field_.kind == TaskFieldKind::select) {
            auto* options = menu->addAction(qt(Copy::Fields::editOptions));
            // The row's field is read when the item is chosen, so the editor gets what the last
            // setField stored, not the field as it was when the menu was made.
            connect(options, &QAction::triggered, this, [this] { card_.edit(field_); });
            menu->addSeparator();
        }
        up_ = menu->addAction(qt(Copy::Fields::moveUp));
        down_ = menu->addAction(qt(Copy::Fields::moveDown));
        menu->addSeparator();
        auto* remove = menu->addAction(qt(Copy::Fields::delete_));
        connect(up_, &QAction::triggered, this, [this] {
            TaskFieldChanges changes;
            // The new position is counted from the row's place in the sorted list, not from the
            // field's stored position. The third of four fields has index 2, so moving up sends 1
            // and moving down sends 3.
            changes.position = static_cast<std::int64_t>(index_) - 1;
            card_.send(field_, std::move(changes));
        });
        connect(down_, &QAction::triggered, this, [this] {
            TaskFieldChanges changes;
            changes.position = static_cast<std::int64_t>(index_) + 1;
            card_.send(field_, std::move(changes));
        });
        connect(remove, &QAction::triggered, this, [this] { card_.askToDelete(field_); });
        menu_->setMenu(menu);
        // Appended at the end of the line, so the menu stands right of the count even when it is
        // made long after the rest of the row.
        static_cast<QHBoxLayout*>(layout())->addWidget(menu_, 0, Qt::AlignVCenter);
        LayoutMotion::setSizeFollows(*nameField_->lineEdit());
    } else {
        name_ = new ThemedLabel(qt(field_.name), P::text1, names_->parentWidget());
        name_->setObjectName(QStringLiteral("fieldName"));
        name_->setFont(systemFont(13, QFont::Medium));
        names_->insertWidget(0, name_);
    }
    // In line with the text of the name field, which sits inside its own padding.
    if (options_) options_->setContentsMargins(canEdit ? InlineValueField::textStart : 0, 0, 0, 0);
}

void FieldRow::setCanEdit(bool canEdit)
{
    // A name field exists just when the row is editable, so it serves as the record of the present
    // mode. listRows calls this for each kept row, and most calls end here.
    if (canEdit == (nameField_ != nullptr)) return;
    // What goes fades where it stood as what comes fades in, what stays beside them gliding.
    parts_->play(Animation::standard(), [&] {
        // What goes hands the keyboard on, past the row that no longer has it to give.
        std::vector<QWidget*> going;
        for (QWidget* part : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(menu_), static_cast<QWidget*>(name_)})
            if (part) going.push_back(part);
        removeHandingFocusOn(going);
        // makeParts sets the pointers of one mode only. Without this, a row turned read-only would
        // keep nameField_ and menu_, and setField would go on writing to parts that were removed.
        nameField_ = nullptr;
        menu_ = nullptr;
        name_ = nullptr;
        up_ = down_ = nullptr;
        makeParts(canEdit);
        // Qt does not show a child at once when it is made under a parent already on screen, so
        // the new parts are shown here, within the change being animated.
        for (QWidget* part : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(menu_), static_cast<QWidget*>(name_)})
            if (part && isVisible()) part->show();
    });
    tabOrderMayHaveChanged(*this);
}

// Brings the row up to date with its field, its place in the list and its count. It writes to
// whichever parts the present mode has, so it must run after setCanEdit, never before.
void FieldRow::setField(TaskField field, std::size_t index, std::size_t fieldCount, std::optional<std::int64_t> count)
{
    field_ = std::move(field);
    // The move items read this when chosen, so it must follow each reordering or a move would
    // start from the old place.
    index_ = index;
    if (nameField_) {
        nameField_->setValue(field_.name);
        const QString spoken = qt("Name of " + field_.name + " field");
        nameField_->lineEdit()->setAccessibleName(spoken);
    }
    if (name_) name_->setText(qt(field_.name));
    if (options_) {
        std::string joined;
        // The comma goes before each option but the first: "Low", "Mid" and "High" become "Low,
        // Mid, High". The tooltip repeats it in full because the label cuts long text short.
        for (const auto& option : field_.options) joined += (joined.empty() ? "" : ", ") + option;
        options_->setText(qt(joined));
        options_->setToolTip(qt(joined));
    }
    summary_->setText(qt(Copy::Fields::kindSummary(field_)));
    // The counts arrive once the Tasks are loaded: the count fades in as the summary makes room.
    if (count_->isHidden() == count.has_value())
        parts_->play(Animation::standard(), [this, shows = count.has_value()] { count_->setVisible(shows); });
    // A count of 0 is still a count and shows as "0". With no count the label is hidden and keeps
    // its last number, which can then fade out with it.
    if (count) {
        count_->setText(QString::number(*count));
        count_->setToolTip(qt(Copy::Fields::tasksWithValue(*count)));
        count_->setAccessibleName(count_->toolTip());
    }
    if (menu_) {
        const auto face = fieldRowMenuFace(field_, index, fieldCount);
        const QString more = qt("More for " + field_.name);
        menu_->setToolTip(more);
        menu_->setAccessibleName(more);
        up_->setEnabled(face.moveUp);
        down_->setEnabled(face.moveDown);
    }
}

// Null for a row that cannot be edited, which has no menu button.
QMenu* FieldRow::rowMenu() const { return menu_ ? menu_->menu() : nullptr; }

void FieldRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setCardRowHovered(menu_, true);
    if (nameField_) nameField_->setRowHovered(true);
}

void FieldRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setCardRowHovered(menu_, false);
    if (nameField_) nameField_->setRowHovered(false);
}

FieldsCard::FieldsCard(ProjectSettingsSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
    setObjectName(QStringLiteral("fieldsCard"));
    addButton_ = settingsAddButton(std::string(Copy::ProjectSettings::addField), this);
    addButton_->setObjectName(QStringLiteral("addField"));
    connect(addButton_, &QAbstractButton::clicked, this, [this] { edit(std::nullopt); });
    // Stays for the card's whole life, while the box or empty row inside it is replaced by
    // rebuild.
    holder_ = new QWidget(this);
    auto* holderColumn = new QVBoxLayout(holder_);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    // The first field's box rises in as the empty row fades where it stood, and the other way
    // round, the card's room following on the list's curve.
    holderMotion_ = new LayoutMotion(*holder_, {1, [](const QWidget&) -> std::optional<ShiftFade> {
        return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
    }});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(settingsGroup(std::string(Copy::ProjectSettings::fields), addButton_, holder_, {}, this));
}

void FieldsCard::setFields(const std::vector<TaskField>& fields,
                           std::optional<std::map<std::int64_t, std::int64_t>> counts, bool canEdit)
{
    // Sorted by position, with the id deciding between equal positions so that the order does not
    // depend on how the fields arrive. Positions 1, 1 and 0 for ids 7, 3 and 9 give 9, 3, 7.
    auto sorted = fields;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TaskField& a, const TaskField& b) {
        return a.position != b.position ? a.position < b.position : a.id < b.id;
    });
    // The same data again plays no motion and touches no row. The shown_ test lets the first call
    // through even with an empty list, which would otherwise match the initial one and leave the
    // card without its empty row.
    if (shown_ && sorted == fields_ && counts == counts_ && canEdit == canEdit_) return;
    // Rows are kept by field while the list stays a list, taking a change of who may edit in place.
    const bool fresh = !shown_ || fields_.empty() != sorted.empty();
    // Worked out before fields_ is overwritten below. The first call is fresh but no swap, so it
    // builds without the holder's motion; going from no fields to two is both; going from two to
    // three is neither and just places rows.
    const bool swapsList = shown_ && fields_.empty() != sorted.empty();
    shown_ = true;
    fields_ = std::move(sorted);
    counts_ = std::move(counts);
    canEdit_ = canEdit;
    if (swapsList) {
        holderMotion_->play(Animation::gentle(), [this] {
            rebuild();
            placeRows();
        });
    } else {
        if (fresh) rebuild();
        placeRows();
    }
    const auto face = fieldsAddFace(canEdit_, fields_.size());
    addButton_->setVisible(face.shown);
    addButton_->setEnabled(face.enabled);
    addButton_->setToolTip(qt(face.tooltip));
}

// Nothing means the counts are not known yet, while a field missing from known counts has 0. With
// counts of {4: 2}, field 4 gives 2 and field 5 gives 0.
std::optional<std::int64_t> FieldsCard::countOf(std::int64_t fieldId) const
{
    if (!counts_) return std::nullopt;
    const auto found = counts_->find(fieldId);
    return found == counts_->end() ? 0 : found->second;
}

std::vector<FieldRow*> FieldsCard::rows() const
{
    std::vector<FieldRow*> rows;
    // Without a list there is no rows_, and the result is empty. The cast holds because listRows
    // puts nothing but FieldRow in it.
    if (rows_)
        for (auto* row : rows_->rows()) rows.push_back(static_cast<FieldRow*>(row));
    return rows;
}

void FieldsCard::rebuild()
{
    if (box_) {
        // Hidden at once so that it takes no room beside its successor, but deleted later, so that
        // a row whose own handler led here is not destroyed while that handler still runs.
        box_->hide();
        box_->deleteLater();
    }
    // Cleared first because the empty row sets neither: a null rows_ is how placeRows and rows
    // tell that there is no list.
    rows_ = nullptr;
    boxMotion_ = nullptr;
    if (fields_.empty()) {
        box_ = settingsEmptyRow(std::string(Copy::ProjectSettings::noFields), holder_);
    } else {
        auto* box = settingsBox(holder_);
        box->setSeparators(0, true);
        // The box plays its rows' changes itself, so that a row that goes fades inside it, cut at its
        // edge as its room closes.
        boxMotion_ = new LayoutMotion(*box, {1, [](const QWidget&) -> std::optional<ShiftFade> {
            return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
        }});
        rows_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()), 0, KeyedRows::Motion::framed());
        box_ = box;
    }
    holder_->layout()->addWidget(box_);
}

void FieldsCard::placeRows()
{
    // rebuild sets rows_ and boxMotion_ together, so this one test covers both.
    if (!rows_) return;
    boxMotion_->play(Animation::gentle(), [this] { listRows(); });
    rows_->comeWhenClear();
}

void FieldsCard::listRows()
{
    // Rows are keyed by field id, so a renamed or moved field keeps its row, and with it the name
    // field the user may be typing in.
    std::vector<std::int64_t> ids;
    for (const auto& field : fields_) ids.push_back(field.id);
    const auto fieldAt = [this](std::size_t index) -> const TaskField& { return fields_[index]; };
    rows_->setRows(
        rowKeys(ids),
        [this, fieldAt](const RowKey&, std::size_t index) -> QWidget* {
            auto* row = new FieldRow(*this, fieldAt(index), canEdit_, box_);
            // The constructor leaves the texts, the index and the menu's state unset, so a new row
            // is filled here at once.
            row->setField(fieldAt(index), index, fields_.size(), countOf(fieldAt(index).id));
            return row;
        },
        [this, fieldAt](const RowKey&, QWidget& row, std::size_t index) {
            // The mode comes first: it may make a new menu and name field, which setField then
            // labels and whose move items it enables or disables. The other way round, a new menu
            // would have no name and both moves enabled.
            static_cast<FieldRow&>(row).setCanEdit(canEdit_);
            static_cast<FieldRow&>(row).setField(fieldAt(index), index, fields_.size(), countOf(fieldAt(index).id));
            return true;
        },
        false);
}

void FieldsCard::edit(std::optional<TaskField> field)
{
    // With no field the editor starts a new one; with a field it edits that field's options.
    sheet_.present(new FieldEditorSheet(sheet_, std::move(field)));
}

void FieldsCard::askToDelete(const TaskField& field)
{
    // An earlier question is closed first, so two cannot stand open for different fields. Closing
    // it does not count as accepting, so it deletes nothing.
    if (confirmation_) confirmation_->close();
    auto* confirmation = showConfirmationSheet(&sheet_, Copy::Fields::deleteQuestion(field.name),
                                               Copy::Fields::deleteDetail(countOf(field.id)), SheetChoice{"Delete", true});
    confirmation_ = confirmation;
    // The field is captured by value: the argument refers to the row's own copy, which setField
    // may overwrite, or which may go with its row, before the user answers.
    connect(confirmation, &QDialog::finished, this, [this, field](int result) {
        if (result == QDialog::Accepted) deleteField(field);
    });
}

void FieldsCard::deleteField(const TaskField& field)
{
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    const std::int64_t fieldId = field.id;
    // The row stays until setFields brings a list without the field, so a refused deletion leaves
    // nothing to put back.
    sendFromCard(sheet_, [store, projectId, fieldId]() -> Task<void> { co_await store->deleteField(projectId, fieldId); });
}

// Sends the changes without waiting for the outcome, as moving a field needs no answer in the row.
// A new name goes through commitFieldName instead, whose result tells the name field whether to
// restore the old one.
void FieldsCard::send(const TaskField& field, TaskFieldChanges changes)
{
    const auto store = sheet_.model().store();
    const std::int64_t projectId = sheet_.projectId();
    const std::int64_t fieldId = field.id;
    sendFromCard(sheet_, [store, projectId, fieldId, changes]() -> Task<void> {
        co_await store->updateField(projectId, fieldId, changes);
    });
}

} // namespace kestrove::app
