/*
 * Draws a Task's page from its summary, filled out by whatever the store holds on its project,
 * with loading flaps where the sections will be. The constructor builds the frame once and ends in
 * refresh, which setTask and the watched store changes also call. refresh works out the whole
 * content anew, compares it with the last one, and plays the sign's motion only if something drawn
 * there differs. The owners are rebuilt only for a new task, while the route gets its inputs each
 * time.
 */
#include "Kestrove/History/TaskPagePreview.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/History/StandingRoute.h"
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The layout is always a QVBoxLayout, which the casts of layout() in this file rely on.
QWidget* previewBlock(const char* name, QWidget* parent, int spacing, int top)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(spacing);
    return block;
}

void clear(QWidget& block)
{
    auto* layout = block.layout();
    while (auto* item = layout->takeAt(0)) {
        if (auto* widget = item->widget()) {
            // Hidden at once, because deleteLater leaves the widget alive until the event loop
            // runs and it would show beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        delete item->layout();
        delete item;
    }
}

} // namespace

TaskPagePreview::TaskPagePreview(AppModel& model, TaskSummary task, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("taskPagePreview"));
    setMaximumWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 14, 48, 64);
    column->setSpacing(32);

    sign_ = previewBlock("previewSign", this, 0, 0);
    column->addWidget(sign_);
    // Also creates signMotion_, so it has to come before the refresh at the end of the
    // constructor.
    buildSign();

    auto* standing = previewBlock("previewStanding", this, 20, 4);
    // Starts with empty inputs; refresh supplies the real ones before the constructor returns.
    route_ = new StandingRoute(model_, {}, nullptr, standing);
    standing->layout()->addWidget(route_);
    owners_ = new QWidget(standing);
    owners_->setObjectName(QStringLiteral("previewOwners"));
    auto* ownersRow = new QHBoxLayout(owners_);
    ownersRow->setContentsMargins(0, 0, 0, 0);
    ownersRow->setSpacing(12);
    standing->layout()->addWidget(owners_);
    column->addWidget(standing);

    auto* sections = previewBlock("previewSections", this, 44, 12);
    // The section titles are worked out here without any project data and are not redone by
    // refresh or setTask.
    const auto texts = taskPagePreview(task_, nullptr, nullptr).sections;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        auto* section = previewBlock("previewSection", sections, 14, 0);
        section->layout()->addWidget(new SectionHeader(texts[index], std::nullopt, nullptr, section));
        FlapDisplayContent flaps;
        flaps.length = 7;
        flaps.size = FlapSize::small;
        flaps.loading = true;
        flaps.label = loadingLabel(texts[index]);
        // placeholders_ is filled by index and not grown here, so it needs a place for each
        // section title.
        placeholders_[index] = new FlapDisplay(std::move(flaps), section);
        placeholders_[index]->setAccessibleName(qt(loadingLabel(texts[index])));
        // Aligned left so that the flaps keep their own width instead of being stretched across
        // the column.
        static_cast<QVBoxLayout*>(section->layout())->addWidget(placeholders_[index], 0, Qt::AlignLeft);
        sections->layout()->addWidget(section);
    }
    column->addWidget(sections);
    column->addStretch(1);

    // Other store changes are passed over, as refresh reads only the projects and their details.
    // It fetches the store afresh on each call, so one that comes or goes with the connection is
    // noticed.
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::projectDetails ||
            property == StoreProperty::connection)
            refresh();
    });
    refresh();
}

void TaskPagePreview::setTask(TaskSummary task)
{
    if (task == task_) return;
    task_ = std::move(task);
    // Forces the owners to be rebuilt. If only the label changed, say, the sign's four compared
    // values would all be equal and the old badge would remain.
    built_ = false;
    refresh();
}

void TaskPagePreview::refresh()
{
    // Both stay null without a store or when the project isn't found, and the content is then made
    // from the task with nothing to add. The pointers lead into the store's own containers and are
    // not kept after this call.
    const ProjectDetail* detail = nullptr;
    const ProjectSummary* summary = nullptr;
    if (const auto& store = model_.store()) {
        const auto& details = store->projectDetails();
        if (const auto found = details.find(task_.projectId); found != details.end()) detail = &found->second;
        const auto& projects = store->projects();
        const auto listed = std::find_if(projects.begin(), projects.end(),
                                         [&](const ProjectSummary& project) { return project.id == task_.projectId; });
        if (listed != projects.end()) summary = &*listed;
    }
    auto content = taskPagePreview(task_, detail, summary);
    // Compares just what the sign draws, so new stops alone reach the route without setting the
    // sign in motion.
    const bool signChanged = !built_ || content.projectName != content_.projectName ||
                             content.route != content_.route || content.title != content_.title ||
                             content.taskCrumb != content_.taskCrumb;
    // The new content must be in content_ before the motion plays, since showSign reads it there
    // and takes the old one only to see which words changed.
    const TaskPagePreviewContent was = std::exchange(content_, std::move(content));
    if (signChanged) signMotion_->play(Animation::gentle(), [&] { showSign(&was); });
    // The owners and the label come from task_ alone, so a store change can't alter them.
    if (!built_) rebuildOwners();
    built_ = true;
    route_->setInputs({content_.stops, task_.stage, content_.route, task_.stageChangedAt, StandingSurface::page, 24,
                       false});
    setWindowTitle(qt(task_.identifier));
}

void TaskPagePreview::buildSign()
{
    auto* column = static_cast<QVBoxLayout*>(sign_->layout());

    auto* crumbs = new QWidget(sign_);
    crumbs->setObjectName(QStringLiteral("previewCrumbs"));
    auto* row = new QHBoxLayout(crumbs);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(9);
    const QFont font = signCrumbFont();
    dot_ = new RouteDot(RouteColour::grey, 8, crumbs);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    projectCrumb_ = new ThemedLabel(QString(), P::text2, crumbs);
    projectCrumb_->setObjectName(QStringLiteral("previewProjectCrumb"));
    projectCrumb_->setFont(font);
    projectCrumb_->setElided(true);
    row->addWidget(projectCrumb_, 0, Qt::AlignVCenter);
    chevron_ = new SignChevron(crumbs);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    // The project's three parts start hidden and are shown together by showSign once a project
    // name is known, so no dot or chevron stands without its name.
    for (QWidget* part : {static_cast<QWidget*>(dot_), static_cast<QWidget*>(projectCrumb_), chevron_}) part->hide();
    taskCrumb_ = new ThemedLabel(QString(), P::text1, crumbs);
    taskCrumb_->setObjectName(QStringLiteral("previewTaskCrumb"));
    taskCrumb_->setFont(font);
    row->addWidget(taskCrumb_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addWidget(crumbs);

    // An empty widget that only holds three points of room; paintEvent finds it by this object
    // name and paints the rule in its place, so the two names must match.
    auto* rule = new QWidget(sign_);
    rule->setObjectName(QStringLiteral("previewRule"));
    rule->setFixedHeight(3);
    column->addWidget(rule);

    auto* titleBlock = new QWidget(sign_);
    titleBlock->setMaximumWidth(760);
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 22, 0, 0);
    title_ = new LimitedLines(QString(), signTitleFont(), P::text1, 3, titleBlock);
    title_->setObjectName(QStringLiteral("previewTitle"));
    title_->setSelectable(true);
    title_->setMinimumScale(0.8);
    AccessibleActions::on(*title_).heading();
    titles->addWidget(title_);
    column->addWidget(titleBlock, 0, Qt::AlignLeft);
    // The crumbs' parts are two levels down.
    signMotion_ = new LayoutMotion(*sign_, {2});
}

// Runs as the change inside signMotion_, with content_ already new and `was` the content before
// it. On the first call that is a default content, and as nothing is visible yet the words are set
// directly.
void TaskPagePreview::showSign(const TaskPagePreviewContent* was)
{
    const Animation fade = motion(Animation::gentle(), reducesMotion());
    // Words that change cross-fade where they stand; the first words, and those of a crumb that
    // comes, are simply there.
    const auto words = [&](QWidget& view, bool changes, const std::function<void()>& set) {
        if (was && changes && view.isVisible())
            crossFadeWords(view, set, fade);
        else
            set();
    };
    const bool named = content_.projectName.has_value();
    dot_->setRoute(content_.route);
    // Set before the parts are shown, so a crumb that is only now arriving is still hidden and
    // gets its words without a fade. When the name goes away the old words stay in the hidden
    // label.
    if (named)
        words(*projectCrumb_, was && was->projectName != content_.projectName,
              [&] { setCapitalsText(*projectCrumb_, *content_.projectName); });
    for (QWidget* part : {static_cast<QWidget*>(dot_), static_cast<QWidget*>(projectCrumb_), chevron_})
        part->setVisible(named);
    words(*taskCrumb_, was && was->taskCrumb != content_.taskCrumb,
          [&] { setCapitalsText(*taskCrumb_, content_.taskCrumb); });
    words(*title_, was && was->title != content_.title, [&] {
        // Text and accessible name change in the same step, so a screen reader hears the title
        // that is drawn.
        title_->setText(qt(content_.title));
        title_->setAccessibleName(qt(content_.title));
    });
}

void TaskPagePreview::rebuildOwners()
{
    // Takes out the trailing stretch as well as the widgets, which is why a new one is added at
    // the end.
    clear(*owners_);
    auto* row = static_cast<QHBoxLayout*>(owners_->layout());
    row->addWidget(new OwnershipPair(task_.primaryOwner, task_.executionOwner, task_.executionAgent, 22, owners_), 0,
                   Qt::AlignVCenter);
    if (task_.label) row->addWidget(new LabelBadge(*task_.label, false, owners_), 0, Qt::AlignVCenter);
    row->addStretch(1);
}

// The page paints the rule itself, beneath its children, and it shows through because the
// placeholder draws nothing. mapTo turns the placeholder's corner into page coordinates, as it
// sits inside the sign and not directly in the page.
void TaskPagePreview::paintEvent(QPaintEvent*)
{
    // The heavy rule under the crumbs.
    if (auto* rule = sign_->findChild<QWidget*>(QStringLiteral("previewRule")); rule && rule->isVisible())
        QPainter(this).fillRect(QRect(rule->mapTo(this, QPoint(0, 0)), rule->size()), resolve(P::text1, *this));
}

} // namespace kestrove::app
