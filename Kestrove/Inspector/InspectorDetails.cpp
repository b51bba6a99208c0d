/*
 * Turns a Task and its Project into a column of label and value rows and keeps that column in step
 * as either changes. detailsContent derives a plain value from the inputs, showRows lists the rows
 * that value calls for by key, and KeyedRows calls back into makeRow for a new row or updateRow
 * for a kept one. Both callbacks read content_, so it has to be replaced before showRows runs,
 * while the previous content is passed along for comparison. After each pass the pointers to the
 * editors, picker, dates and links are looked up again, because a row may have been replaced or
 * removed.
 */
#include "Kestrove/Inspector/InspectorDetails.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Inspector/FieldValueEditor.h"
#include "Kestrove/Inspector/InspectorLabelPicker.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LeadingPull.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Copy/CopyInspectorFacts.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

// A borderless button whose face is the widgets laid into it; a wash shows under the pointer. It is
// read once, by its name, not again through its face.
class DetailLinkButton final : public QAbstractButton {
public:
    explicit DetailLinkButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 4);
        setCursor(Qt::PointingHandCursor);
        AccessibleActions::on(*this).oneElement(QAccessible::Link);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 1, 2, 1);
        row->setSpacing(6);
    }
    void addFace(QWidget* face, int stretch = 0)
    {
        // The button itself stays the mouse target whichever part of its face the pointer is over,
        // so hover and press work across its whole area.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The cast holds because the constructor installs a QHBoxLayout and nothing replaces it.
        static_cast<QHBoxLayout*>(layout())->addWidget(face, stretch, Qt::AlignVCenter);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // Paints only the wash; the face widgets are children and paint themselves over it. Being down
    // is enough without the pointer, so a press from the keyboard shows the pressed wash too.
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse() && !isDown()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(isDown() ? Tokens::Palette::pressed : Tokens::Palette::hover, *this));
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    void enterEvent(QEnterEvent* event) override
    {
        // paintEvent reads underMouse(), so the wash appears only if entering asks for a repaint;
        // leaving does the same to clear it.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// A row of the Details: the label in its 84-point column, then the value.
QWidget* detailRow(const std::string& label, const std::string& help, QWidget* parent, QHBoxLayout*& valueRow)
{
    // Hands the row's layout back through valueRow, already holding the label, so the caller only
    // has to add the value after it.
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    row->setMinimumHeight(detailRowHeight);
    valueRow = new QHBoxLayout(row);
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(8);
    auto* name = new ThemedLabel(qt(label), Tokens::Palette::text3, row);
    // nameByRowTitle and rowLabels find the label by this object name.
    name->setObjectName(QStringLiteral("detailLabel"));
    name->setFont(systemFont(12));
    name->setElided(true);
    // A fixed width starts the values at the same x in each row built here; a longer label is
    // elided instead of pushing its value along.
    name->setFixedWidth(detailLabelWidth);
    name->setToolTip(qt(help));
    valueRow->addWidget(name, 0, Qt::AlignVCenter);
    return row;
}

// The row's title names its control, so a keyboard user on the control hears which row it is in and
// the title is not read again beside it; a control whose own name does not say the title ("KV-31")
// is heard after it.
void nameByRowTitle(QWidget& row, QWidget& control)
{
    auto* title = row.findChild<QLabel*>(QStringLiteral("detailLabel"));
    if (!title) return;
    const QString own = control.accessibleName();
    // With the title "Parent" and a control named "KV-31", the name lacks the title, so the two
    // are joined first. A name that already starts with the title, in whatever case, is kept,
    // which stops the title from being said twice. An empty name goes straight to nameByTitle.
    if (!own.isEmpty() && !own.startsWith(title->text(), Qt::CaseInsensitive))
        control.setAccessibleName(nameWithValue(title->text(), own));
    nameByTitle(*title, control);
}

// The picker and the editor have no meta-object of their own: found by their names.
// The badge a picker that offers no menu shows. A badge is no QObject type of its own, which
// findChild would take any view for.
QWidget* detailsBadgeIn(QWidget& picker)
{
    // Takes the first badge among all descendants, or null when there is none, in which case
    // makeRow leaves the row's control unnamed.
    for (QWidget* view : picker.findChildren<QWidget*>())
        if (dynamic_cast<LabelBadge*>(view) != nullptr) return view;
    return nullptr;
}

InspectorLabelPicker* detailsPickerIn(QWidget& row)
{
    // The cast is unchecked and rests on the object name, so no other kind of widget placed
    // directly in a row may carry it. Looking at direct children only keeps a nested widget of the
    // same name from matching.
    return static_cast<InspectorLabelPicker*>(
        row.findChild<QWidget*>(QStringLiteral("labelPicker"), Qt::FindDirectChildrenOnly));
}

FieldValueEditor* detailsEditorIn(QWidget& row)
{
    // Null for a read-only field, which has a text in place of an editor; updateRow and showRows
    // use that to tell the two kinds of field row apart.
    return static_cast<FieldValueEditor*>(
        row.findChild<QWidget*>(QStringLiteral("fieldValueEditor"), Qt::FindDirectChildrenOnly));
}

// A read-only field's value, in its row: "Not set" quieter than a value.
void showDetailsFieldText(QWidget& row, ThemedLabel& text, const FieldRowLook& look)
{
    text.setText(qt(look.text));
    text.setColour(look.isSet ? Tokens::Palette::text1 : Tokens::Palette::text3);
    text.setFont(systemFont(12, look.isSet ? QFont::Medium : QFont::Normal));
    // Room for two wrapped lines, measured in the font set just above, so the font has to come
    // first. A line spacing of 15 gives 15 * 2 + 2 = 32.
    text.setMaximumHeight(text.fontMetrics().lineSpacing() * 2 + 2);
    // Set afresh on each update, so that nameByRowTitle starts from the current value and not from
    // the name it composed last time.
    text.setAccessibleName(qt(look.accessibleLabel));
    nameByRowTitle(row, text);
}

void showDetailsDeliverable(QWidget& row, QAbstractButton& link, const DeliverableLinkLook& look)
{
    auto* title = link.findChild<QLabel*>(QStringLiteral("deliverableTitle"));
    auto* bullet = link.findChild<QWidget*>(QStringLiteral("deliverableBullet"));
    // Both are found by the names makeRow gives them, so the face has to be complete before the
    // first call. Only the title is changed here; a different bullet makes updateRow refuse the
    // row.
    if (!title || !bullet) return;
    title->setText(qt(look.title));
    link.setToolTip(qt(look.help));
    // What its face shows: the bullet's name, then the title.
    link.setAccessibleName(bullet->accessibleName() + QStringLiteral(", ") + title->text());
    nameByRowTitle(row, link);
}

void showDetailsParent(QWidget& row, QAbstractButton& link, const ParentLinkLook& look)
{
    if (auto* identifier = link.findChild<QLabel*>(QStringLiteral("parentIdentifier")))
        identifier->setText(qt(look.identifier));
    link.setToolTip(qt(look.help));
    // Back to the bare identifier before the title is joined on again; otherwise the old name,
    // which already starts with the title, would be kept along with the old identifier.
    link.setAccessibleName(qt(look.identifier));
    nameByRowTitle(row, link);
}

} // namespace

DetailsContent detailsContent(const TaskDetail& task, const std::optional<ProjectDetail>& project)
{
    DetailsContent content;
    content.label = task.label;
    if (project) content.projectLabels = project->sortedLabels();
    content.fields = fieldEntries(task, project);
    // One look per field in the same order, so that fieldRows[i] always describes fields[i].
    // showRows, makeRow and updateRow index both lists with one number.
    for (const FieldEntry& entry : content.fields)
        content.fieldRows.push_back(fieldRowLook(entry, task.id, task.permissions.canEdit));
    if (task.deliverable)
        content.deliverable = DeliverableLinkLook{
            task.deliverable->id, task.deliverable->letter, task.deliverable->title, task.project.routeColour,
            Copy::TaskPage::openDeliverableCrumb(task.deliverable->letter, task.deliverable->title)};
    if (task.parent) content.parent = ParentLinkLook{task.parent->id, task.parent->identifier, task.parent->title};
    // People are compared by id, so a capturer who merely shares the Primary Owner's name still
    // gets a row.
    if (task.capturedBy && task.capturedBy->id != task.primaryOwner.id) content.capturedBy = task.capturedBy->name;
    return content;
}

InspectorDetails::InspectorDetails(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                                   QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Rows that come and go only fade, the section's height following on the inspector's curve.
    rows_ = new KeyedRows(*layout, 0, KeyedRows::Motion{ShiftFade{}, Animation::gentle()});
    // The content must be in place first, as makeRow reads it. There are no earlier rows to
    // compare with, so the same content serves as the previous one.
    content_ = detailsContent(task_, project_);
    showRows(content_, false);
}

void InspectorDetails::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    // Compared before task_ is overwritten below; afterwards the two ids would always match.
    const bool sameTask = task.id == task_.id;
    task_ = std::move(task);
    project_ = std::move(project);
    // The new content is derived from the members just assigned, and the old content comes back
    // for updateRow to compare against.
    const DetailsContent shown = std::exchange(content_, detailsContent(task_, project_));
    // Another Task's rows are all its own, shown at once.
    showRows(shown, sameTask);
}

void InspectorDetails::showRows(const DetailsContent& shown, bool animated)
{
    std::vector<RowKey> keys;
    std::vector<Row> rows;
    // Keyed by the Task too, so that no row, nor a draft in it, carries over to another Task.
    const std::string task = std::to_string(task_.id) + '-';
    // Adds to both lists together, so a key and its Row share an index. Field 3 of Task 7 gets the
    // key "7-field-3".
    const auto add = [&](const std::string& name, RowKind kind, std::size_t field = 0) {
        keys.emplace_back(task + name);
        rows.push_back(Row{kind, field});
    };
    if (content_.label) add("label", RowKind::label);
    add("dates", RowKind::dates);
    // The key uses the field's id while the Row stores its place, so a field that moves in the
    // order keeps its key and is read from its new place.
    for (std::size_t i = 0; i < content_.fields.size(); ++i)
        add("field-" + std::to_string(content_.fields[i].id), RowKind::field, i);
    if (content_.deliverable) add("deliverable", RowKind::deliverable);
    if (content_.parent) add("parent", RowKind::parent);
    if (content_.capturedBy) add("capturedBy", RowKind::capturedBy);
    rows_->setRows(
        distinctRowKeys(keys), [&](const RowKey&, std::size_t index) { return makeRow(rows[index]); },
        [&](const RowKey&, QWidget& row, std::size_t index) { return updateRow(rows[index], row, shown); },
        animated);
    // Moved only after setRows, whose callbacks read this local list by reference.
    shownRows_ = std::move(rows);

    // Everything cached from the last pass is dropped before the lookup, since a row that went
    // away would leave its pointer dangling.
    editors_.clear();
    dates_ = nullptr;
    labelPicker_ = nullptr;
    deliverableLink_ = nullptr;
    parentLink_ = nullptr;
    const auto& listed = rows_->rows();
    // Pairs widgets and Rows by position, stopping at the shorter of the two lists.
    for (std::size_t i = 0; i < listed.size() && i < shownRows_.size(); ++i) {
        QWidget* row = listed[i];
        switch (shownRows_[i].kind) {
        case RowKind::label: labelPicker_ = detailsPickerIn(*row); break;
        // This row is the TaskDates itself, with no detailRow around it.
        case RowKind::dates: dates_ = static_cast<TaskDates*>(row); break;
        case RowKind::field:
            if (auto* editor = detailsEditorIn(*row))
                editors_[content_.fieldRows[shownRows_[i].field].editorIdentity] = editor;
            break;
        case RowKind::deliverable: deliverableLink_ = row->findChild<QAbstractButton*>(QStringLiteral("deliverableLink")); break;
        case RowKind::parent: parentLink_ = row->findChild<QAbstractButton*>(QStringLiteral("parentLink")); break;
        case RowKind::capturedBy: break;
        }
    }
}

// Null for a read-only field as well as for an unknown identity, since only rows with an editor
// are entered.
FieldValueEditor* InspectorDetails::editor(const std::string& identity) const
{
    const auto found = editors_.find(identity);
    return found == editors_.end() ? nullptr : found->second;
}

std::vector<QWidget*> InspectorDetails::rowLabels() const
{
    std::vector<QWidget*> labels;
    for (QWidget* row : rows_->rows())
        if (auto* label = row->findChild<QWidget*>(QStringLiteral("detailLabel"), Qt::FindDirectChildrenOnly))
            labels.push_back(label);
    return labels;
}

void InspectorDetails::openDeliverable()
{
    if (!content_.deliverable) return;
    const std::int64_t projectId = task_.projectId;
    model_.revealProject(projectId);
    model_.setDeliverableFilter(content_.deliverable->id, projectId);
    // Works on a copy and writes it back only when the Project had an entry, so the model is not
    // set without a change.
    auto focus = model_.boardFocus();
    if (focus.erase(projectId) > 0) model_.setBoardFocus(std::move(focus));
    // Comes last, so the filter and the cleared focus are already in place when the Project is
    // shown.
    model_.navigate(Destination::project(projectId));
}

void InspectorDetails::openParent()
{
    if (content_.parent) model_.openTask(content_.parent->id);
}

// Reads the optional parts of content_ without checking them: showRows lists a kind only when its
// part is present, and a slot must not be passed in otherwise.
QWidget* InspectorDetails::makeRow(const Row& slot)
{
    QHBoxLayout* value = nullptr;
    switch (slot.kind) {
    case RowKind::label: {
        const std::string name(Copy::Labels::label);
        auto* row = detailRow(name, name, this, value);
        auto* picker = new InspectorLabelPicker(model_, *content_.label, content_.projectLabels, task_.id,
                                                task_.permissions, row);
        value->addWidget(picker, 1);
        // The name goes to what the user reaches: the menu button where there is one, else the
        // plain badge.
        if (QWidget* control = picker->menuButton() ? static_cast<QWidget*>(picker->menuButton())
                                                    : detailsBadgeIn(*picker))
            nameByRowTitle(*row, *control);
        return row;
    }
    case RowKind::dates:
        // Given the same label width and row height as detailRow uses, so the dates line up with
        // the other rows.
        return new TaskDates(model_, task_, TaskDates::Layout{detailLabelWidth, detailRowHeight, false}, this);
    case RowKind::field: {
        const FieldEntry& entry = content_.fields[slot.field];
        const FieldRowLook& look = content_.fieldRows[slot.field];
        auto* row = detailRow(look.name, look.help, this, value);
        row->setObjectName(QStringLiteral("fieldRow"));
        if (look.editable) {
            auto* editor = new FieldValueEditor(model_, *entry.field, entry.value, task_.id, row);
            addPulledTowardsLeading(*value, *editor, editor->leadingPull(), 1);
            // An editor may hold several widgets; the first one found that Tab can reach takes the
            // row's title, and the rest keep their own names.
            for (auto* control : editor->findChildren<QWidget*>())
                if (control->focusPolicy() & Qt::TabFocus) {
                    nameByRowTitle(*row, *control);
                    break;
                }
            return row;
        }
        auto* text = new ThemedLabel(QString(), Tokens::Palette::text3, row);
        text->setObjectName(QStringLiteral("fieldValue"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->addWidget(text, 1);
        // The same function serves later updates, so a new row and an updated one look and read
        // alike.
        showDetailsFieldText(*row, *text, look);
        return row;
    }
    case RowKind::deliverable: {
        const std::string name(Copy::InspectorFacts::deliverable);
        auto* row = detailRow(name, name, this, value);
        auto* link = new DetailLinkButton(row);
        link->setObjectName(QStringLiteral("deliverableLink"));
        auto* bullet = new LineBullet(content_.deliverable->letter, content_.deliverable->route, 15, link);
        bullet->setObjectName(QStringLiteral("deliverableBullet"));
        link->addFace(bullet);
        auto* title = new ThemedLabel(QString(), Tokens::Palette::text1, link);
        title->setObjectName(QStringLiteral("deliverableTitle"));
        title->setFont(systemFont(12));
        title->setElided(true);
        link->addFace(title, 1);
        // The handler reads content_ when clicked, not when the row is made, so a row updated in
        // place opens the current Deliverable.
        connect(link, &QAbstractButton::clicked, this, [this] { openDeliverable(); });
        value->addWidget(link, 1);
        showDetailsDeliverable(*row, *link, *content_.deliverable);
        return row;
    }
    case RowKind::parent: {
        const std::string name(Copy::InspectorFacts::subtaskOf);
        auto* row = detailRow(name, name, this, value);
        auto* link = new DetailLinkButton(row);
        link->setObjectName(QStringLiteral("parentLink"));
        auto* identifier = new ThemedLabel(QString(), Tokens::Palette::text1, link);
        identifier->setObjectName(QStringLiteral("parentIdentifier"));
        identifier->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        link->addFace(identifier);
        // Fixed to the identifier's size, with the stretch below taking the spare width, so the
        // wash and the clickable area do not run across the row.
        link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(link, &QAbstractButton::clicked, this, [this] { openParent(); });
        value->addWidget(link);
        value->addStretch(1);
        showDetailsParent(*row, *link, *content_.parent);
        return row;
    }
    case RowKind::capturedBy: {
        const std::string name(Copy::InspectorFacts::capturedBy);
        auto* row = detailRow(name, name, this, value);
        auto* person = new ThemedLabel(qt(*content_.capturedBy), Tokens::Palette::text2, row);
        person->setObjectName(QStringLiteral("capturedBy"));
        person->setFont(systemFont(12));
        person->setElided(true);
        value->addWidget(person, 1);
        nameByRowTitle(*row, *person);
        return row;
    }
    }
    return nullptr;
}

// Returns true when the row has taken the new content in place, and false when it has to be made
// again.
bool InspectorDetails::updateRow(const Row& slot, QWidget& row, const DetailsContent& shown)
{
    switch (slot.kind) {
    case RowKind::label: {
        // The picker takes another label in place; a menu that comes or goes makes the row again.
        auto* picker = detailsPickerIn(row);
        return picker && picker->setInputs(*content_.label, content_.projectLabels, task_.permissions);
    }
    case RowKind::dates: static_cast<TaskDates&>(row).setTask(task_); return true;
    case RowKind::field: {
        const FieldEntry& entry = content_.fields[slot.field];
        const FieldRowLook& look = content_.fieldRows[slot.field];
        // Looked up by id because the place may differ: a field now at 0 may have been at 2
        // before, and slot.field counts only in the new content.
        const auto was = std::find_if(shown.fields.begin(), shown.fields.end(),
                                      [&entry](const FieldEntry& other) { return other.id == entry.id; });
        if (was == shown.fields.end()) return false;
        // The offset of the match in the old fields also finds its old look, as the two lists run
        // in parallel.
        const FieldRowLook& wasLook = shown.fieldRows[static_cast<std::size_t>(was - shown.fields.begin())];
        // Another kind of row, another name or field: an editor of its own.
        if (look.editable != wasLook.editable || look.name != wasLook.name || look.help != wasLook.help ||
            look.editorIdentity != wasLook.editorIdentity || (look.editable && entry.field != was->field))
            return false;
        if (auto* editor = detailsEditorIn(row)) {
            editor->setValue(entry.value);
            return true;
        }
        auto* text = row.findChild<QLabel*>(QStringLiteral("fieldValue"));
        if (!text) return false;
        showDetailsFieldText(row, *static_cast<ThemedLabel*>(text), look);
        return true;
    }
    case RowKind::deliverable: {
        // The bullet is drawn once: another letter or line is another row.
        auto* link = row.findChild<QAbstractButton*>(QStringLiteral("deliverableLink"));
        // Id, title and help may differ without a new row: the texts are set below, and the click
        // handler reads the id from content_.
        if (!link || !shown.deliverable || shown.deliverable->letter != content_.deliverable->letter ||
            shown.deliverable->route != content_.deliverable->route)
            return false;
        showDetailsDeliverable(row, *link, *content_.deliverable);
        return true;
    }
    case RowKind::parent: {
        auto* link = row.findChild<QAbstractButton*>(QStringLiteral("parentLink"));
        if (!link) return false;
        showDetailsParent(row, *link, *content_.parent);
        return true;
    }
    case RowKind::capturedBy: {
        auto* person = row.findChild<QLabel*>(QStringLiteral("capturedBy"));
        if (!person) return false;
        person->setText(qt(*content_.capturedBy));
        return true;
    }
    }
    return false;
}

} // namespace kestrove::app
