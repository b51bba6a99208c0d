#include "Kestrove/Inspector/InspectorDetails.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Inspector/FieldValueEditor.h"
#include "Kestrove/Inspector/InspectorLabelPicker.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/Views/BodySwap.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Copy/CopyInspectorFacts.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

// A borderless button whose face is the widgets laid into it; a wash shows under the pointer. It is
// read once, by its name, not again through its face.
class DetailLinkButton final : public QAbstractButton {
public:
    explicit DetailLinkButton(QWidget* parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        AccessibleActions::on(*this).oneElement(QAccessible::Button);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 1, 2, 1);
        row->setSpacing(6);
    }
    void addFace(QWidget* face, int stretch = 0)
    {
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        static_cast<QHBoxLayout*>(layout())->addWidget(face, stretch, Qt::AlignVCenter);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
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
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("detailRow"));
    row->setMinimumHeight(detailRowHeight);
    valueRow = new QHBoxLayout(row);
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(8);
    auto* name = new ThemedLabel(qt(label), Tokens::Palette::text3, row);
    name->setObjectName(QStringLiteral("detailLabel"));
    name->setFont(systemFont(12));
    name->setElided(true);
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
    if (!own.isEmpty() && !own.startsWith(title->text(), Qt::CaseInsensitive))
        control.setAccessibleName(nameWithValue(title->text(), own));
    nameByTitle(*title, control);
}

} // namespace

DetailsContent detailsContent(const TaskDetail& task, const std::optional<ProjectDetail>& project)
{
    DetailsContent content;
    content.label = task.label;
    if (project) content.projectLabels = project->sortedLabels();
    content.fields = fieldEntries(task, project);
    for (const FieldEntry& entry : content.fields)
        content.fieldRows.push_back(fieldRowLook(entry, task.id, task.permissions.canEdit));
    if (task.deliverable)
        content.deliverable = DeliverableLinkLook{
            task.deliverable->id, task.deliverable->letter, task.deliverable->title, task.project.routeColour,
            Copy::TaskPage::openDeliverableCrumb(task.deliverable->letter, task.deliverable->title)};
    if (task.parent) content.parent = ParentLinkLook{task.parent->id, task.parent->identifier, task.parent->title};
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
    content_ = detailsContent(task_, project_);
    rebuild();
}

void InspectorDetails::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    const std::int64_t previousTask = task_.id;
    task_ = std::move(task);
    project_ = std::move(project);
    DetailsContent next = detailsContent(task_, project_);
    if (task_.id == previousTask && sameShape(next) &&
        (!labelPicker_ || labelPicker_->setInputs(*next.label, next.projectLabels, task_.permissions))) {
        content_ = std::move(next);
        for (std::size_t i = 0; i < content_.fields.size(); ++i)
            if (const auto found = editors_.find(content_.fieldRows[i].editorIdentity); found != editors_.end())
                found->second->setValue(content_.fields[i].value);
        dates_->setTask(task_);
        return;
    }
    content_ = std::move(next);
    // Another shape: the rows that go fade where they stood as the new ones come, the section's
    // height following on the inspector's curve.
    if (!motion_) motion_ = new LayoutMotion(*this);
    motion_->play(Animation::gentle(), [this] { rebuild(); }, task_.id == previousTask);
}

bool InspectorDetails::sameShape(const DetailsContent& next) const
{
    // Only the values shown in editors may differ: the editors take them in place.
    // Nor the label, which its picker takes in place while it is shown in both.
    const auto withoutEditedValues = [](DetailsContent content) {
        if (content.label) content.label = TaskLabel{};
        content.projectLabels.clear();
        for (std::size_t i = 0; i < content.fields.size(); ++i)
            if (content.fieldRows[i].editable) {
                content.fields[i].value.reset();
                content.fieldRows[i].text.clear();
                content.fieldRows[i].isSet = false;
                content.fieldRows[i].accessibleLabel.clear();
            }
        return content;
    };
    return body_ && withoutEditedValues(content_) == withoutEditedValues(next);
}

FieldValueEditor* InspectorDetails::editor(const std::string& identity) const
{
    const auto found = editors_.find(identity);
    return found == editors_.end() ? nullptr : found->second;
}

std::vector<QWidget*> InspectorDetails::rowLabels() const
{
    std::vector<QWidget*> labels;
    if (!body_) return labels;
    for (auto* label : body_->findChildren<QWidget*>(QStringLiteral("detailLabel"))) labels.push_back(label);
    return labels;
}

void InspectorDetails::openDeliverable()
{
    if (!content_.deliverable) return;
    const std::int64_t projectId = task_.projectId;
    model_.revealProject(projectId);
    model_.setDeliverableFilter(content_.deliverable->id, projectId);
    auto focus = model_.boardFocus();
    if (focus.erase(projectId) > 0) model_.setBoardFocus(std::move(focus));
    model_.navigate(Destination::project(projectId));
}

void InspectorDetails::openParent()
{
    if (content_.parent) model_.openTask(content_.parent->id);
}

void InspectorDetails::rebuild()
{
    editors_.clear();
    labelPicker_ = nullptr;
    deliverableLink_ = nullptr;
    parentLink_ = nullptr;
    auto* body = dropBody(*this, body_);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    QHBoxLayout* value = nullptr;

    if (content_.label) {
        const std::string name(Copy::Labels::label);
        auto* row = detailRow(name, name, body, value);
        labelPicker_ = new InspectorLabelPicker(model_, *content_.label, content_.projectLabels, task_.id,
                                                task_.permissions, row);
        value->addWidget(labelPicker_, 1);
        if (QWidget* control = labelPicker_->menuButton() ? static_cast<QWidget*>(labelPicker_->menuButton())
                                                          : labelPicker_->findChild<LabelBadge*>())
            nameByRowTitle(*row, *control);
        stack->addWidget(row);
    }

    dates_ = new TaskDates(model_, task_, TaskDates::Layout{detailLabelWidth, detailRowHeight, false}, body);
    stack->addWidget(dates_);

    for (std::size_t i = 0; i < content_.fields.size(); ++i) {
        const FieldEntry& entry = content_.fields[i];
        const FieldRowLook& look = content_.fieldRows[i];
        auto* row = detailRow(look.name, look.help, body, value);
        row->setObjectName(QStringLiteral("fieldRow"));
        if (look.editable) {
            auto* editor = new FieldValueEditor(model_, *entry.field, entry.value, task_.id, row);
            editors_[look.editorIdentity] = editor;
            value->addWidget(editor, 1);
            for (auto* control : editor->findChildren<QWidget*>())
                if (control->focusPolicy() & Qt::TabFocus) {
                    nameByRowTitle(*row, *control);
                    break;
                }
        } else {
            auto* text = new ThemedLabel(qt(look.text), look.isSet ? Tokens::Palette::text1 : Tokens::Palette::text3,
                                         row);
            text->setObjectName(QStringLiteral("fieldValue"));
            text->setFont(systemFont(12, look.isSet ? QFont::Medium : QFont::Normal));
            text->setWordWrap(true);
            text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            text->setAccessibleName(qt(look.accessibleLabel));
            value->addWidget(text, 1);
            nameByRowTitle(*row, *text);
        }
        stack->addWidget(row);
    }

    if (content_.deliverable) {
        const std::string name(Copy::InspectorFacts::deliverable);
        auto* row = detailRow(name, name, body, value);
        auto* link = new DetailLinkButton(row);
        auto* bullet = new LineBullet(content_.deliverable->letter, content_.deliverable->route, 15, link);
        link->addFace(bullet);
        auto* title = new ThemedLabel(qt(content_.deliverable->title), Tokens::Palette::text1, link);
        title->setFont(systemFont(12));
        title->setElided(true);
        link->addFace(title, 1);
        link->setToolTip(qt(content_.deliverable->help));
        // What its face shows: the bullet's name, then the title.
        link->setAccessibleName(bullet->accessibleName() + QStringLiteral(", ") + title->text());
        connect(link, &QAbstractButton::clicked, this, [this] { openDeliverable(); });
        value->addWidget(link, 1);
        nameByRowTitle(*row, *link);
        deliverableLink_ = link;
        stack->addWidget(row);
    }

    if (content_.parent) {
        const std::string name(Copy::InspectorFacts::subtaskOf);
        auto* row = detailRow(name, name, body, value);
        auto* link = new DetailLinkButton(row);
        auto* identifier = new ThemedLabel(qt(content_.parent->identifier), Tokens::Palette::text1, link);
        identifier->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        link->addFace(identifier);
        link->setToolTip(qt(content_.parent->help));
        link->setAccessibleName(qt(content_.parent->identifier));
        link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(link, &QAbstractButton::clicked, this, [this] { openParent(); });
        value->addWidget(link);
        value->addStretch(1);
        nameByRowTitle(*row, *link);
        parentLink_ = link;
        stack->addWidget(row);
    }

    if (content_.capturedBy) {
        const std::string name(Copy::InspectorFacts::capturedBy);
        auto* row = detailRow(name, name, body, value);
        auto* person = new ThemedLabel(qt(*content_.capturedBy), Tokens::Palette::text2, row);
        person->setObjectName(QStringLiteral("capturedBy"));
        person->setFont(systemFont(12));
        person->setElided(true);
        value->addWidget(person, 1);
        nameByRowTitle(*row, *person);
        stack->addWidget(row);
    }
    placeBody(*this, *body);
    body_ = body;
}

} // namespace kestrove::app
