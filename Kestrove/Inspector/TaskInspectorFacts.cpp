/*
 * Builds the frames of the inspector's sections once, then shows, hides and refills them as the
 * record and the model change. New records enter through setInputs, which stores them before
 * handing them to the content widgets. What is derived from the record and the model is worked out
 * in recompute, which store and model notifications also reach. An update passed through change is
 * animated when the sections due now differ from those of the last recompute, so task_ must be
 * current before that call. Maintenance content is the exception to building once: it is made and
 * deleted as the Task gains or loses its maintenance facts.
 */
#include "Kestrove/Inspector/TaskInspectorFacts.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/CardMarkers.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Inspector/InspectorClient.h"
#include "Kestrove/Inspector/InspectorCode.h"
#include "Kestrove/Inspector/InspectorDetails.h"
#include "Kestrove/Inspector/InspectorOwnership.h"
#include "Kestrove/Inspector/InspectorReadiness.h"
#include "Kestrove/Knowledge/AgentContext.h"
#include "Kestrove/Knowledge/AgentContextCard.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/ProgressLine.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyInspector.h"
#include "KestroveKit/Copy/CopyTaskCard.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ContextPack.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// A section: the hairline across its top edge, the space above and below, the header and the
// content stack.
class InspectorSectionFrame final : public QWidget {
public:
    // The spaces become the column's top and bottom margins. As the outer stack adds no spacing,
    // 22 below one section and 20 above the next put 42 pixels between content and the next
    // header, with the hairline 22 pixels down.
    InspectorSectionFrame(bool hairline, double spaceAbove, double spaceBelow, QWidget* parent)
        : QWidget(parent), hairline_(hairline)
    {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, qRound(spaceAbove), 0, qRound(spaceBelow));
        // Separates the header row from the content; the footer has no header and lowers this to 4
        // for its two lines.
        column_->setSpacing(12);
    }

    QVBoxLayout* column() const noexcept { return column_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The line is painted inside the top margin, so leaving it out moves nothing.
        if (!hairline_) return;
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
    }

private:
    bool hairline_;
    QVBoxLayout* column_;
};

QFont inspectorHeadingFont()
{
    QFont font = brandFont("HaasGrotTextTrial-65Medium", 10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    return font;
}

// The stretch pushes the accessory to the right end. A null accessory leaves the title alone; a
// given one becomes a child of this header when the layout takes it, which is how the token label,
// made without a parent, gets one.
QWidget* inspectorHeaderRow(const std::string& title, QWidget* accessory, QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("inspectorSectionHeader"));
    header->setMinimumHeight(16);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new ThemedLabel(QString(), P::text3, header);
    setCapitalsText(*label, title);
    label->setObjectName(QStringLiteral("inspectorSectionTitle"));
    label->setFont(inspectorHeadingFont());
    AccessibleActions::on(*label).heading();
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (accessory) row->addWidget(accessory, 0, Qt::AlignVCenter);
    return header;
}

ThemedLabel* inspectorLine(const std::string& text, ThemedColor colour, double size, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size));
    // A long line grows taller instead of asking for more width than the column has.
    label->setWordWrap(true);
    return label;
}

} // namespace

TaskInspectorFacts::TaskInspectorFacts(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project,
                                       QWidget* parent)
    : QWidget(parent),
      model_(model),
      task_(std::move(task)),
      project_(std::move(project)),
      state_(std::make_shared<InspectorFactsState>())
{
    setObjectName(QStringLiteral("taskInspectorFacts"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Made before any frame exists because the loop below needs its header accessory for the first
    // section; it gets its parent once that frame is there.
    ownership_ = new InspectorOwnership(model_, task_, project_, nullptr);
    using K = InspectorSectionKind;
    const std::pair<K, std::string_view> kinds[] = {
        {K::ownership, Copy::Inspector::ownership},     {K::details, Copy::Inspector::details},
        {K::client, Copy::Inspector::client},           {K::maintenance, Copy::Inspector::maintenance},
        {K::readiness, Copy::Inspector::readiness},     {K::code, Copy::Inspector::code},
        {K::agentContext, Copy::Inspector::agentContext}};
    tokenLabel_ = new ThemedLabel({}, P::text3, nullptr);
    tokenLabel_->setObjectName(QStringLiteral("contextTokenLabel"));
    tokenLabel_->setFont(systemFont(10.5, QFont::Normal, FontDesign::monospaced));
    // The card's budget bar below tells the same count, with its unit: heard once, there.
    AccessibleActions::on(*tokenLabel_).hidden();
    // The order of the array is the order on screen, as each frame is appended to the stack in
    // turn. Every kind gets a frame here, whether or not the Task lists it; recompute hides the
    // rest.
    for (const auto& [kind, title] : kinds) {
        const bool first = kind == K::ownership;
        auto* frame = new InspectorSectionFrame(!first, first ? 16 : 20, 22, this);
        frame->setObjectName(QStringLiteral("inspectorSection-%1").arg(static_cast<int>(kind)));
        // Only Ownership and Agent context carry something at the right of their header.
        QWidget* accessory = first ? ownership_->headerAccessory() : kind == K::agentContext ? tokenLabel_ : nullptr;
        frame->column()->addWidget(inspectorHeaderRow(std::string(title), accessory, frame));
        auto* content = new QVBoxLayout;
        content->setContentsMargins(0, 0, 0, 0);
        content->setSpacing(kind == K::details ? 0 : kind == K::readiness ? 4 : kind == K::client ? 10 : 8);
        frame->column()->addLayout(content);
        stack->addWidget(frame);
        frames_[kind] = frame;
        contents_[kind] = content;
    }
    ownership_->setParent(frames_[K::ownership]);
    contents_[K::ownership]->addWidget(ownership_);
    // The one content widget that is given the shared state, whose callback below leads back to
    // it.
    client_ = new InspectorClient(model_, state_, task_, project_, frames_[K::client]);
    contents_[K::client]->addWidget(client_);
    details_ = new InspectorDetails(model_, task_, project_, frames_[K::details]);
    contents_[K::details]->addWidget(details_);
    readiness_ = new InspectorReadiness(model_, task_, project_, frames_[K::readiness]);
    contents_[K::readiness]->addWidget(readiness_);
    code_ = new InspectorCode(model_, task_, project_, frames_[K::code]);
    contents_[K::code]->addWidget(code_);
    agentContext_ = new AgentContextCard(model_, AgentContextTask::of(task_), frames_[K::agentContext]);
    contents_[K::agentContext]->addWidget(agentContext_);

    // Reuses the section frame for its hairline and margins but stays out of frames_, so the
    // visibility pass in recompute does not touch it.
    auto* footer = new InspectorSectionFrame(true, 20, 0, this);
    footer->setObjectName(QStringLiteral("inspectorFooter"));
    footer->column()->setSpacing(4);
    created_ = inspectorLine({}, P::text3, 12, footer);
    created_->setObjectName(QStringLiteral("createdLine"));
    updated_ = inspectorLine({}, P::text3, 12, footer);
    updated_->setObjectName(QStringLiteral("updatedLine"));
    footer->column()->addWidget(created_);
    footer->column()->addWidget(updated_);
    stack->addWidget(footer);
    footerFrame_ = footer;

    // Captures this in an object that state() also hands out, so the destructor has to clear it.
    state_->changed = [this] {
        if (client_) client_->refresh();
    };
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        // The Task's pack arriving brings its figure as the record's changes do; another company
        // or connection shows the inspector as it stands then, at once.
        case StoreProperty::contextPacks: change([this] { recompute(); }); break;
        case StoreProperty::currentCompany:
        case StoreProperty::connection: recompute(); break;
        default: break;
        }
    });
    // The time reference feeds the footer's dates. These updates go straight to recompute, so a
    // section that comes or goes with them is not animated by motion_.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference || property == AppProperty::store) recompute();
    });
    // Needs both maps filled, as it sets each frame's visibility and may build the maintenance
    // content inside its frame. motion_ is created afterwards, so the first state simply appears.
    recompute();
    motion_ = new LayoutMotion(*this);
}

// Others may still hold the shared state after this widget is gone; without the reset its callback
// would use a dangling this.
TaskInspectorFacts::~TaskInspectorFacts()
{
    state_->changed = nullptr;
}

// The members are replaced before change runs, because change works out the sections due from
// task_. The content widgets are updated inside the callback along with recompute, so one
// animation covers their new sizes and the sections that come or go.
void TaskInspectorFacts::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    // Stops an identical record from refreshing every content widget.
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    change([this] {
        ownership_->setInputs(task_, project_);
        client_->setInputs(task_, project_);
        details_->setInputs(task_, project_);
        readiness_->setInputs(task_, project_);
        code_->setInputs(task_, project_);
        agentContext_->setTask(AgentContextTask::of(task_));
        recompute();
    });
}

// Works out the kinds due now without storing them, leaving sections_ as the last recompute set
// it. Its inputs must match those in recompute, or change would compare two different rules and
// animate at the wrong times.
std::vector<InspectorSectionKind> TaskInspectorFacts::listedKinds() const
{
    InspectorFrameInputs inputs;
    inputs.isGuest = model_.isGuest();
    inputs.hasContextPack = heldContextPack(model_, task_.id) != nullptr;
    std::vector<InspectorSectionKind> kinds;
    for (const auto& section : inspectorSections(task_, inputs)) kinds.push_back(section.kind);
    return kinds;
}

// For example, if the last pass listed no client section and the new Task has a client, the lists
// differ and the update is played. If only a title or date changed, they are equal and it is
// applied directly.
void TaskInspectorFacts::change(const std::function<void()>& change)
{
    std::vector<InspectorSectionKind> shown;
    for (const auto& section : sections_) shown.push_back(section.kind);
    // A section that comes or goes with a new record fades in its room as the sections below glide,
    // on the curve of what the sections play inside them.
    if (motion_ && listedKinds() != shown)
        motion_->play(Animation::gentle(), change);
    else
        change();
}

// Uses find so that an unknown kind gives null without adding an entry to the map.
QWidget* TaskInspectorFacts::sectionFrame(InspectorSectionKind kind) const
{
    const auto found = frames_.find(kind);
    return found == frames_.end() ? nullptr : found->second;
}

QVBoxLayout* TaskInspectorFacts::contentStack(InspectorSectionKind kind) const
{
    const auto found = contents_.find(kind);
    return found == contents_.end() ? nullptr : found->second;
}

// Refreshes what depends on the guest flag, the held context pack, the Task and the time
// reference. It can be repeated freely: visibility and texts are set anew, and applyMaintenance
// returns early when its facts are unchanged.
void TaskInspectorFacts::recompute()
{
    InspectorFrameInputs inputs;
    inputs.isGuest = model_.isGuest();
    const ContextPack* held = heldContextPack(model_, task_.id);
    inputs.hasContextPack = held != nullptr;
    sections_ = inspectorSections(task_, inputs);
    const auto context = std::find_if(sections_.begin(), sections_.end(),
                                      [](const InspectorSection& s) { return s.kind == InspectorSectionKind::agentContext; });
    // False for a guest, who has no Agent context section, and while no pack is held. When it is
    // true, held is therefore not null, and only then is the budget label asked for.
    const bool tokenLabel = context != sections_.end() && context->tokenLabel;
    tokenLabel_->setText(qt(tokenLabel ? contextBudgetLabel(held).value_or(std::string()) : std::string()));
    tokenLabel_->setVisible(tokenLabel);
    for (const auto& [kind, frame] : frames_) {
        const bool listed = std::any_of(sections_.begin(), sections_.end(),
                                        [kind = kind](const InspectorSection& s) { return s.kind == kind; });
        // Sections that are not listed are hidden, not destroyed, so their content widgets keep
        // receiving inputs and are current when shown again.
        frame->setVisible(listed);
    }
    applyMaintenance();
    footer_ = InspectorFooter::of(task_, model_.timeReference());
    created_->setText(qt(footer_.created));
    updated_->setText(qt(footer_.updated));
}

// Moves the maintenance content between three cases: removed when the Task has no facts, built
// when they first appear, and updated in place when they change.
void TaskInspectorFacts::applyMaintenance()
{
    auto next = MaintenanceFacts::of(task_);
    // Keeps recomputes caused by other things, such as a new time reference, from replaying the
    // motion below.
    if (maintenanceBuilt_ && next == maintenance_) return;
    maintenance_ = std::move(next);
    maintenanceBuilt_ = true;
    if (!maintenance_) {
        // The section itself is hidden with it.
        delete maintenanceContent_;
        // The counter, the lines and the progress bar were children of the deleted content, so
        // their pointers must be cleared with it. The null maintenanceContent_ also makes the next
        // facts take the building branch.
        maintenanceContent_ = nullptr;
        maintenanceMotion_ = nullptr;
        counter_ = nullptr;
        progress_ = nullptr;
        complete_ = nullptr;
        explanation_ = nullptr;
        return;
    }
    if (!maintenanceContent_) {
        auto* content = new QWidget(frames_[InspectorSectionKind::maintenance]);
        content->setObjectName(QStringLiteral("maintenanceContent"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        counter_ = new SmallChangesCounter(maintenance_->maintenance, true, content);
        counter_->setObjectName(QStringLiteral("smallChangesCounter"));
        column->addWidget(counter_, 0, Qt::AlignLeft);
        explanation_ = inspectorLine(maintenance_->explanation, P::text3, 11, content);
        explanation_->setObjectName(QStringLiteral("maintenanceExplanation"));
        column->addWidget(explanation_);
        // Comes after the counter and explanation are in the column, since it finds the column
        // through the counter and inserts between the two.
        showProgress();
        contents_[InspectorSectionKind::maintenance]->addWidget(content);
        // A child added to a parent that is already visible starts out hidden.
        content->show();
        maintenanceContent_ = content;
        maintenanceMotion_ = new LayoutMotion(*content);
        return;
    }
    // The counter flips to the new count and the fill glides, where they stand; the counts coming
    // or going move the explanation below them on the inspector's curve.
    maintenanceMotion_->play(Animation::gentle(), [this] {
        counter_->setMaintenance(maintenance_->maintenance);
        explanation_->setText(qt(maintenance_->explanation));
        showProgress();
    });
}

// Brings the progress bar and its line into step with the facts. Needs maintenance_ and counter_
// to be set, which both callers in applyMaintenance ensure.
void TaskInspectorFacts::showProgress()
{
    // The cast holds because applyMaintenance gives the counter's parent a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(counter_->parentWidget()->layout());
    // Both widgets are made and deleted together, so testing progress_ alone further down also
    // covers complete_.
    if (!maintenance_->progress) {
        delete progress_;
        delete complete_;
        progress_ = nullptr;
        complete_ = nullptr;
        return;
    }
    const auto& progress = *maintenance_->progress;
    ProgressLineInput input{progress.done, progress.total, P::positive, std::string(Copy::TaskCard::smallChangesWords)};
    if (progress_) {
        progress_->apply(std::move(input));
        complete_->setText(qt(progress.completeLine));
        return;
    }
    QWidget* content = counter_->parentWidget();
    progress_ = new ProgressLine(std::move(input), content);
    progress_->setObjectName(QStringLiteral("maintenanceProgress"));
    // The counter stands at 0 and the explanation at 1. Inserting at 1 and then at 2 gives
    // counter, bar, counts, explanation, also when progress first appears long after the content
    // was built.
    column->insertWidget(1, progress_);
    complete_ = inspectorLine(progress.completeLine, P::text2, 12, content);
    complete_->setObjectName(QStringLiteral("maintenanceComplete"));
    column->insertWidget(2, complete_);
    progress_->saysCountsOf(*complete_);
    progress_->show();
    complete_->show();
}

} // namespace kestrove::app
