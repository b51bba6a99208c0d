#include "Kestrove/TaskPage/PrerequisitesSection.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SwapPart.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/TaskPage/PlanActions.h"
#include "Kestrove/TaskPage/PlanAddLine.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/TaskPage/PlanPopoverForm.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

PrerequisiteRowModel prerequisiteRowModel(const Dependency& dependency, const TaskPermissions& permissions)
{
    PrerequisiteRowModel row;
    row.id = dependency.id;
    row.taskId = dependency.prerequisite.id;
    row.identifier = dependency.prerequisite.identifier;
    row.title = dependency.prerequisite.title;
    if (dependency.satisfied && dependency.overridden) {
        row.statusSymbol = "arrow.uturn.right.circle";
        row.statusColour = Tokens::Palette::attention;
    } else if (dependency.satisfied) {
        row.statusSymbol = "checkmark.circle.fill";
        row.statusColour = Tokens::Palette::positive;
    } else {
        row.statusSymbol = "hourglass";
        row.statusColour = Tokens::Palette::text3;
    }
    if (const auto& recorded = dependency.override) {
        row.overrideLine = recorded->automatic.value_or(false)
                               ? Copy::Agents::overriddenAutomatically(recorded->agentName, recorded->approvedBy.name)
                               : Copy::Plan::overriddenBy(recorded->approvedBy.name);
        row.overrideHelp = recorded->reason;
    } else {
        row.stage = listRowStage(dependency.prerequisite.stage);
    }
    row.menuEnabled = permissions.canEdit;
    row.offersOverride = !dependency.satisfied && permissions.canApproveReadiness;
    return row;
}

} // namespace

PrerequisitesSectionModel prerequisitesSectionModel(const TaskDetail& task)
{
    PrerequisitesSectionModel model;
    if (!task.dependencies.empty()) model.count = static_cast<int>(task.dependencies.size());
    for (const auto& dependency : task.dependencies)
        model.rows.push_back(prerequisiteRowModel(dependency, task.permissions));
    model.neededBy = task.dependents;
    model.showsAddLine = task.permissions.canEdit;
    model.placeholder = Copy::Plan::addPrerequisitePrompt(task.project.key);
    return model;
}

std::optional<std::string> cleanedPrerequisite(std::string_view typed)
{
    std::string identifier = platform::uppercased(platform::trimmed(typed));
    if (identifier.empty()) return std::nullopt;
    return identifier;
}

bool overrideReasonAccepted(std::string_view reason) { return !platform::trimmed(reason).empty(); }

// ---- Row ------------------------------------------------------------------------------------------

PrerequisiteRow::PrerequisiteRow(PrerequisiteRowModel row, std::function<void(std::int64_t)> open, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), open_(std::move(open))
{
    setObjectName(QStringLiteral("prerequisiteRow"));
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(32);
    hoverHighlight(*this, 6, false);
    menu_ = new QMenu(this);

    line_ = new QHBoxLayout(this);
    line_->setContentsMargins(8, 0, 8, 0);
    line_->setSpacing(10);
    status_ = new QWidget(this);
    line_->addWidget(status_, 0, Qt::AlignVCenter);

    auto* button = new PlanPlainButton(this);
    button->setObjectName(QStringLiteral("openPrerequisite"));
    button->content()->setSpacing(8);
    identifier_ = new IdentifierText(row_.identifier, Tokens::Palette::text3, button);
    button->addLabel(identifier_);
    title_ = new ThemedLabel(qt(row_.title), Tokens::Palette::text1, button);
    title_->setFont(systemFont(13));
    title_->setElided(true);
    button->addLabel(title_, 1);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (open_) open_(row_.taskId);
    });
    openButton_ = button;
    line_->addWidget(button, 1);

    trailing_ = new QWidget(this);
    line_->addWidget(trailing_, 0, Qt::AlignVCenter);

    menuButton_ = new IconButton(IconButtonStyle{22}, this);
    menuButton_->setObjectName(QStringLiteral("prerequisiteMenu"));
    menuButton_->setAccessibleName(qt(Copy::TaskPage::more));
    menuButton_->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        drawSymbol(painter, "ellipsis", box.adjusted(4, 4, -4, -4), ink);
    });
    line_->addWidget(menuButton_, 0, Qt::AlignVCenter);
    // Opens without waiting on it: no event loop runs inside the click.
    opensMenuOnClick(*menuButton_, [this] {
        if (row_.menuEnabled) menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
    showRow(std::nullopt);
}

void PrerequisiteRow::setRow(PrerequisiteRowModel row)
{
    if (row == row_) return;
    PrerequisiteRowModel was = std::exchange(row_, std::move(row));
    showRow(was);
}

void PrerequisiteRow::showRow(const std::optional<PrerequisiteRowModel>& was)
{
    // The row stays, with the pointer over it and the override form on its menu button; only the
    // drawn parts that changed are made again, cross-fading from the ones shown on the list's curve.
    const Animation* crossFade = was ? &planListAnimation() : nullptr;
    if (!was || was->statusSymbol != row_.statusSymbol || was->statusColour != row_.statusColour) {
        auto* status = new SymbolView(row_.statusSymbol, 13, row_.statusColour, this);
        status->setWeight(1.15);
        status->setFixedWidth(18);
        swapPart(*line_, status_, status, crossFade);
    }
    identifier_->setText(qt(row_.identifier));
    title_->setText(qt(row_.title));
    openButton_->setAccessibleName(qt(row_.identifier + " " + row_.title));
    // Every prerequisite has its "More": it tells the one it is for.
    describeByRow(*menuButton_, qt(row_.identifier + " " + row_.title));

    if (!was || was->stage != row_.stage || was->overrideLine != row_.overrideLine ||
        was->overrideHelp != row_.overrideHelp) {
        QWidget* trailing = nullptr;
        if (row_.stage) {
            trailing = new StatusPill(row_.stage->name, row_.stage->symbol, row_.stage->tone, false, true, this);
        } else {
            auto* overridden = new ThemedLabel(qt(row_.overrideLine.value_or("")), Tokens::Palette::text3, this);
            overridden->setFont(systemFont(11));
            overridden->setElided(true);
            overridden->setToolTip(qt(row_.overrideHelp.value_or("")));
            trailing = overridden;
        }
        trailing->setObjectName(QStringLiteral("prerequisiteTrailing"));
        swapPart(*line_, trailing_, trailing, crossFade);
    }
    menuButton_->setEnabled(row_.menuEnabled);

    if (was && was->offersOverride == row_.offersOverride) return;
    menu_->clear();
    if (row_.offersOverride)
        menu_->addAction(qt(Copy::Plan::startWithoutIt), this, [this] {
            if (startWithout) startWithout();
        });
    menu_->addAction(qt(Copy::Plan::removePrerequisite), this, [this] {
        if (remove) remove();
    });
}

// ---- Section --------------------------------------------------------------------------------------

PrerequisitesSection::PrerequisitesSection(AppModel& model, TaskDetail task, bool autofocus, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("prerequisitesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    header_ = new SectionHeader(std::string(Copy::Plan::prerequisites), std::nullopt, nullptr, this);
    column->addWidget(header_);

    rows_ = makePlanRows(*this, *column);

    neededBy_ = new QWidget(this);
    neededBy_->setObjectName(QStringLiteral("neededBy"));
    neededByRow_ = new QHBoxLayout(neededBy_);
    neededByRow_->setContentsMargins(0, 0, 0, 0);
    neededByRow_->setSpacing(6);
    auto* neededByLabel = new ThemedLabel(qt(Copy::Plan::neededBy), Tokens::Palette::text3, neededBy_);
    neededByLabel->setFont(systemFont(12));
    neededByRow_->addWidget(neededByLabel);
    neededByRow_->addStretch(1);
    column->addWidget(neededBy_);

    addLine_ = new PlanAddLine("link", "", autofocus, [this](std::string typed) { return add(typed); }, this);
    column->addWidget(addLine_);
    apply(false);
}

PrerequisitesSection::~PrerequisitesSection()
{
    if (form_) form_->deleteLater();
}

void PrerequisitesSection::setTask(TaskDetail task)
{
    if (task == task_) return;
    task_ = std::move(task);
    apply(true);
}

PrerequisiteRow* PrerequisitesSection::row(std::int64_t dependencyId) const
{
    return rows_.rows->rowAs<PrerequisiteRow>(RowKey(dependencyId));
}

QWidget* PrerequisitesSection::neededByLine() const { return shown_.neededBy.empty() ? nullptr : neededBy_; }

PlanAddLine* PrerequisitesSection::addLine() const { return shown_.showsAddLine ? addLine_ : nullptr; }

PlanPopoverForm* PrerequisitesSection::overrideForm() const { return overriding_ ? form_.data() : nullptr; }

void PrerequisitesSection::apply(bool animated)
{
    const auto previousNeededBy = shown_.neededBy;
    const auto listed = shown_.count;
    shown_ = prerequisitesSectionModel(task_);
    // The first link or the last one brings or takes the rows' box: the section's room follows on
    // the list's curve. Between, the rows' own motion opens and closes theirs.
    // The dependents change with another Task's record: the line and its links fade as they come
    // and go, on the same curve, what follows gliding.
    const bool reshapes = listed.has_value() != shown_.count.has_value() || previousNeededBy != shown_.neededBy;
    if (reshapes)
        rows_.motion->play(planListAnimation(), [&] { showModel(previousNeededBy, animated); }, animated);
    else
        showModel(previousNeededBy, animated);
}

void PrerequisitesSection::showModel(const std::vector<TaskReference>& previousNeededBy, bool animated)
{
    const bool first = !animated;
    header_->setCount(shown_.count, planListAnimation());

    std::vector<std::int64_t> ids;
    for (const auto& row : shown_.rows) ids.push_back(row.id);
    rows_.rows->setRows(
        rowKeys(ids),
        [this](const RowKey&, std::size_t index) -> QWidget* {
            const PrerequisiteRowModel& made = shown_.rows[index];
            const std::int64_t dependencyId = made.id;
            auto* row = new PrerequisiteRow(made, [this](std::int64_t taskId) { model_.openTask(taskId); }, this);
            row->startWithout = [this, dependencyId] { openOverride(dependencyId); };
            row->remove = [this, dependencyId] { PlanActions::removePrerequisite(model_, task_.id, dependencyId); };
            return row;
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<PrerequisiteRow&>(row).setRow(shown_.rows[index]);
            return true;
        },
        animated);
    // A form whose link went closes with it.
    if (overriding_ && !this->row(*overriding_)) closeForm();

    if (first || previousNeededBy != shown_.neededBy) showNeededBy();
    neededBy_->setVisible(!shown_.neededBy.empty());
    addLine_->setPlaceholder(shown_.placeholder);
    addLine_->setVisible(shown_.showsAddLine);
}

void PrerequisitesSection::showNeededBy()
{
    std::map<std::pair<std::int64_t, std::string>, QAbstractButton*> kept;
    for (const auto& dependent : shown_.neededBy) {
        const auto key = std::make_pair(dependent.id, dependent.identifier);
        if (kept.count(key)) continue;
        const auto found = neededByLinks_.find(key);
        QAbstractButton* link = nullptr;
        if (found != neededByLinks_.end()) {
            link = found->second;
            neededByLinks_.erase(found);
        } else {
            link = new PlanPlainButton(dependent.identifier, systemFont(11, QFont::Medium, FontDesign::monospaced),
                                       Tokens::Palette::accentInk, neededBy_);
            link->setObjectName(QStringLiteral("neededByLink"));
            const std::int64_t id = dependent.id;
            connect(link, &QAbstractButton::clicked, this, [this, id] { model_.openTask(id); });
        }
        link->setToolTip(qt(dependent.title));
        kept[key] = link;
        // After the words and the links before it, in the list's order.
        neededByRow_->removeWidget(link);
        neededByRow_->insertWidget(static_cast<int>(kept.size()), link);
        link->show();
    }
    for (const auto& [key, link] : neededByLinks_) {
        neededByRow_->removeWidget(link);
        link->hide();
        link->deleteLater();
    }
    neededByLinks_ = std::move(kept);
}

bool PrerequisitesSection::add(const std::string& typed)
{
    const auto identifier = cleanedPrerequisite(typed);
    if (!identifier) return false;
    PlanActions::addPrerequisite(model_, task_.id, *identifier);
    return true;
}

void PrerequisitesSection::openOverride(std::int64_t dependencyId)
{
    auto* row = this->row(dependencyId);
    if (!row || !row->row().offersOverride) return;
    closeForm();
    overriding_ = dependencyId;
    PlanPopoverFormSetup setup;
    setup.title = Copy::Plan::startBefore(row->row().identifier);
    setup.note = std::string(Copy::Plan::overrideNote);
    setup.fieldTitle = std::string(Copy::Plan::reason);
    setup.prompt = std::string(Copy::Plan::reasonPrompt);
    setup.text = reason_;
    setup.confirmTitle = std::string(Copy::Plan::recordOverride);
    setup.accepts = [](const std::string& reason) { return overrideReasonAccepted(reason); };
    setup.edited = [this](const std::string& reason) { reason_ = reason; };
    setup.cancel = [this] { closeForm(); };
    setup.confirm = [this, dependencyId](const std::string&) { recordOverride(dependencyId); };
    auto* form = new PlanPopoverForm(std::move(setup), this);
    form_ = form;
    QPointer<PrerequisitesSection> self(this);
    presentPlanPopover(model_, form, row->menuButton(), [self, form = QPointer<PlanPopoverForm>(form)] {
        // Closed from outside: the form is no longer open, unless another one took its place.
        if (self && self->form_ == form) {
            self->overriding_.reset();
            self->form_ = nullptr;
        }
    });
}

void PrerequisitesSection::recordOverride(std::int64_t dependencyId)
{
    const std::string reason = reason_;
    closeForm();
    QPointer<PrerequisitesSection> self(this);
    PlanActions::overridePrerequisite(model_, task_.id, dependencyId, reason, [self](bool succeeded) {
        if (self && succeeded) self->reason_.clear();
    });
}

void PrerequisitesSection::closeForm()
{
    overriding_.reset();
    if (form_) {
        QPointer<PlanPopoverForm> going = form_;
        form_ = nullptr;
        going->close();
        // A form that never came on screen goes with nothing to await it.
        if (going && !going->isVisible()) going->deleteLater();
    }
}

} // namespace kestrove::app
