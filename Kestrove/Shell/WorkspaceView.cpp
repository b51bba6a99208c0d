#include "Kestrove/Shell/WorkspaceView.h"

#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include "Kestrove/Brief/DailyBriefView.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ConnectionBanner.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/SecretsNotice.h"
#include "Kestrove/Platform/KeychainTokenStore.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HairlineSplitter.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Dashboard/CompanyDashboard.h"
#include "Kestrove/Decisions/DecisionsView.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "Kestrove/ProjectScreen/ProjectView.h"
#include "Kestrove/Setup/NoCompanyView.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/AppStyle.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {
namespace {

QLabel* label(const QString& text, const QFont& font, const ThemedColor& colour, QWidget* parent)
{
    auto* made = new ThemedLabel(text, colour, parent);
    made->setFont(font);
    return made;
}

// The page toolbar stands flat on the page's canvas, as the page's own controls do: no panel, no
// frame, 6 points between its items. A style sheet saying so would be parsed and matched for the
// toolbar and each of its items on every page shown.
class FlatToolbarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
            return 0;
        case PM_ToolBarItemSpacing:
            return 6;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_PanelToolBar) QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_ToolBar) QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* flatToolbarStyle()
{
    // One for the application, over a style of the application's own (a proxy owns its base, so
    // not the application's one itself); it goes with the application.
    static QPointer<FlatToolbarStyle> style;
    if (!style) {
        style = new FlatToolbarStyle(makeAppStyle());
        style->setParent(qApp);
    }
    return style;
}

QToolBar* makePageToolbar(QWidget* parent)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setStyle(flatToolbarStyle());
    toolbar->setObjectName(QStringLiteral("pageToolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setContentsMargins(12, 6, 16, 0);
    toolbar->hide();
    return toolbar;
}

} // namespace

std::string destinationTitle(const Destination& destination, const WorkspaceStore& store)
{
    struct Title {
        const WorkspaceStore& store;
        std::string operator()(Destination::Brief) const { return std::string(Copy::Brief::dailyBrief); }
        std::string operator()(Destination::Overview) const { return std::string(Copy::dashboard); }
        std::string operator()(Destination::Decisions) const { return std::string(Copy::waitingOnYou); }
        std::string operator()(Destination::Project project) const
        {
            const auto& projects = store.projects();
            const auto listed = std::find_if(projects.begin(), projects.end(),
                                             [&](const ProjectSummary& summary) { return summary.id == project.id; });
            if (listed != projects.end()) return listed->name;
            const auto& details = store.projectDetails();
            const auto loaded = details.find(project.id);
            return loaded != details.end() ? loaded->second.name : std::string();
        }
    };
    return std::visit(Title{store}, destination.value);
}

DestinationRoot::DestinationRoot(AppModel& model, Destination destination, QWidget* parent)
    : QWidget(parent), model_(model), destination_(std::move(destination))
{
    auto* column = new QVBoxLayout(this);
    title_ = label(QString(), brandFont("HaasGrotTextTrial-75Bold", Tokens::TypeScale::size28), Tokens::Palette::text1,
                   this);
    if (const auto projectId = destination_.projectId()) {
        // The Project screen runs to the edges and names the Project on its own sign.
        column->setContentsMargins(0, 0, 0, 0);
        title_->hide();
        projectView_ = new ProjectView(model, *projectId, this);
        column->addWidget(projectView_, 1);
    } else if (std::holds_alternative<Destination::Brief>(destination_.value)) {
        // The brief names itself on its own sign.
        column->setContentsMargins(0, 0, 0, 0);
        title_->hide();
        briefView_ = new DailyBriefView(model, this);
        column->addWidget(briefView_, 1);
    } else if (std::holds_alternative<Destination::Decisions>(destination_.value)) {
        // The decisions screen heads its queue with its own title.
        column->setContentsMargins(0, 0, 0, 0);
        title_->hide();
        decisionsView_ = new DecisionsView(model, this);
        column->addWidget(decisionsView_, 1);
    } else if (std::holds_alternative<Destination::Overview>(destination_.value)) {
        // The dashboard names itself on its own sign.
        column->setContentsMargins(0, 0, 0, 0);
        title_->hide();
        dashboard_ = new CompanyDashboard(model, this);
        column->addWidget(dashboard_, 1);
    } else {
        column->setContentsMargins(32, 28, 32, 28);
        column->addWidget(title_, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
    }
    // A screen that names the window itself (the Project's, once loaded) names it so here too.
    for (QWidget* view : {static_cast<QWidget*>(projectView_), static_cast<QWidget*>(decisionsView_)})
        if (view) connect(view, &QWidget::windowTitleChanged, this, [this] { showTitle(); });
    // A Project's name arrives with the Project list or its own load, or with another store.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::projectDetails ||
            property == StoreProperty::connection)
            showTitle();
    });
    showTitle();
}

DestinationRoot::~DestinationRoot() = default;

void DestinationRoot::addPageActions(QToolBar& toolbar)
{
    if (projectView_) projectView_->addPageActions(toolbar);
    if (briefView_) briefView_->addPageActions(toolbar);
    if (decisionsView_) decisionsView_->addPageActions(toolbar);
    if (dashboard_) dashboard_->addPageActions(toolbar);
}

QString DestinationRoot::title() const
{
    return title_->text();
}

void DestinationRoot::showTitle()
{
    const auto& store = model_.store();
    title_->setText(store ? QString::fromStdString(destinationTitle(destination_, *store)) : QString());
    QWidget* own = projectView_ ? static_cast<QWidget*>(projectView_) : decisionsView_;
    // The window takes it from here: Alt+Tab and a screen reader name the window by where the user is.
    setWindowTitle(own && !own->windowTitle().isEmpty() ? own->windowTitle() : title_->text());
}

WorkspaceView::WorkspaceView(AppModel& model, QWidget* parent, AppUpdater* updater) : QWidget(parent), model_(model)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    splitter_ = new HairlineSplitter(Qt::Horizontal, this);
    frame->addWidget(splitter_);

    sidebar_ = new Sidebar(model, updater, this);
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    sidebar_->setMaximumWidth(sidebarMaximumWidth);
    splitter_->addWidget(sidebar_);
    detailColumn_ = new QWidget(splitter_);
    auto* detail = new QVBoxLayout(detailColumn_);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    // The page's toolbar: each destination puts its own actions there.
    pageToolbar_ = makePageToolbar(detailColumn_);
    detail->addWidget(pageToolbar_);
    auto* banner = new QWidget(detailColumn_);
    banner->setObjectName(QStringLiteral("connectionBannerSlot"));
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->addWidget(new ConnectionBanner(model, banner));
    bannerColumn->addWidget(new SecretsNotice(model, &KeychainTokenStore::fileNotice, banner));
    detail->addWidget(banner);
    // The banner's room opens and closes on the curve, the page below gliding with it.
    new LayoutMotion(*detailColumn_, {.depth = 2});
    splitter_->addWidget(detailColumn_);
    // The user may hide the sidebar, never the detail.
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({sidebarIdealWidth, std::max(0, width() - sidebarIdealWidth)});

    // Above the whole frame; it lets clicks through to what lies under it.
    const auto toasts = makeToastSlot(model, *this, {}, [this] { placeOverlays(); });
    toastSlot_ = toasts.slot;
    toasts_ = toasts.stack;

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::destination) showDetail();
        if (property == AppProperty::path) showTaskPages();
    });
    // The connection stands for another store too.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::currentCompany || property == StoreProperty::connection) showDetail();
    });
    showDetail();
    showTaskPages();
    placeOverlays();
}

WorkspaceView::~WorkspaceView() = default;

void WorkspaceView::showDetail()
{
    const auto& store = model_.store();
    const bool hasCompany = store && store->currentCompany().has_value();
    if (hasCompany) {
        const auto* shown = qobject_cast<DestinationRoot*>(detail_);
        if (shown && shown->destination() == model_.destination()) return;
    } else if (detail_ && !qobject_cast<DestinationRoot*>(detail_)) {
        return;
    }
    auto* next = hasCompany ? static_cast<QWidget*>(new DestinationRoot(model_, model_.destination(), detailColumn_))
                            : new NoCompanyView(model_, detailColumn_);
    auto* column = static_cast<QVBoxLayout*>(detailColumn_->layout());
    // A destination seen on screen gives way to the next one in a cross-fade on the quick motion;
    // one whose workspace has not begun to fade in was never seen, and a picture of it costs a
    // full paint of it.
    const bool crossFades = detail_ && detail_->isVisible() && !shownPage_ && motionLookOf(*this).opacity > 0;
    if (crossFades) fadeOutLeavingDetail(*detail_);
    const bool heldFocus = !shownPage_ && letGoOfFocus(*detailColumn_);
    if (detail_) {
        column->removeWidget(detail_);
        detail_->hide();
        detail_->deleteLater();
    }
    detail_ = next;
    connect(detail_, &QWidget::windowTitleChanged, this, [this] { showWindowTitle(); });
    column->addWidget(detail_, 1);
    detail_->show();
    if (crossFades) ShiftFade{}.insert(*detail_, Animation::brisk());

    // Under the Task pages until the path is empty again.
    if (shownPage_) detail_->hide();
    replacePageToolbar();
    showWindowTitle();
    if (heldFocus) landFocusOn(*detail_);
}

void WorkspaceView::fadeOutLeavingDetail(QWidget& leaving)
{
    // A picture of it fades where it stood; its live tree goes at once.
    fadeOutSnapshot(leaving, *detailColumn_, motion(Animation::brisk(), reducesMotion()), ScreenSnapshot::Picture::shown)
        ->setObjectName(QStringLiteral("leavingDestination"));
}

TaskDetailView* WorkspaceView::taskPage() const
{
    return shownPage_;
}

std::vector<TaskDetailView*> WorkspaceView::taskPages() const
{
    std::vector<TaskDetailView*> pages;
    for (const auto& page : taskPages_)
        if (page) pages.push_back(page);
    return pages;
}

void WorkspaceView::showTaskPages()
{
    const auto& path = model_.path();
    // The pages of routes that stay keep their state; the rest go.
    std::size_t kept = 0;
    while (kept < taskPages_.size() && kept < path.size() && taskPages_[kept] &&
           taskPages_[kept]->taskId() == path[kept].id)
        ++kept;
    auto* column = static_cast<QVBoxLayout*>(detailColumn_->layout());
    // The page shown and its toolbar give way to the next (or to what a page that goes uncovers).
    const bool heldFocus = (kept < taskPages_.size() || kept < path.size()) && letGoOfFocus(*detailColumn_);
    // The page on top that goes fades out as a picture where it stood, over what it uncovers.
    QPointer<ScreenSnapshot> leaving;
    for (std::size_t index = kept; index < taskPages_.size(); ++index)
        if (taskPages_[index] && taskPages_[index] == shownPage_ && shownPage_->isVisible()) {
            // A move to another place closes the pages on the quick motion it takes.
            const Animation& closing = model_.isNavigating() ? Animation::brisk() : Animation::standard();
            leaving = fadeOutSnapshot(*shownPage_, *detailColumn_, motion(closing, reducesMotion()),
                                      ScreenSnapshot::Picture::shown);
            leaving->setObjectName(QStringLiteral("leavingTaskPage"));
        }
    for (std::size_t index = kept; index < taskPages_.size(); ++index) {
        if (!taskPages_[index]) continue;
        column->removeWidget(taskPages_[index]);
        taskPages_[index]->hide();
        taskPages_[index]->deleteLater();
    }
    taskPages_.resize(kept);
    for (std::size_t index = kept; index < path.size(); ++index) {
        auto* page = new TaskDetailView(model_, path[index].id, detailColumn_);
        page->hide();
        column->addWidget(page, 1);
        connect(page, &TaskDetailView::pageChanged, this, [this, page] {
            if (page == shownPage_) showWindowTitle();
        });
        taskPages_.emplace_back(page);
    }
    TaskDetailView* top = taskPages_.empty() ? nullptr : taskPages_.back().data();
    if (top == shownPage_) return;
    if (shownPage_) shownPage_->hide();
    shownPage_ = top;
    if (detail_) detail_->setVisible(!top);
    if (top) top->show();
    // What the fade uncovers stands still under it.
    QWidget* uncovered = top ? static_cast<QWidget*>(top) : detail_;
    if (leaving && uncovered) drawStillUnder(*uncovered, *leaving);
    replacePageToolbar();
    showWindowTitle();
    if (heldFocus && uncovered) landFocusOn(*uncovered);
}

void WorkspaceView::landFocusOn(QWidget& page)
{
    // A page with nothing to reach yet (still loading, or gone) has its toolbar's.
    if (!focusMovesToPage(page)) focusMovesToPage(*pageToolbar_);
}

void WorkspaceView::replacePageToolbar()
{
    // The old page's actions go with it. The new ones are put in while the toolbar is held
    // outside the window: the toolbar takes each action's widget out of its parent, and taking a
    // widget out of a window walks that whole window's focus chain.
    QWidget outside;
    auto* toolbar = makePageToolbar(&outside);
    if (shownPage_)
        shownPage_->addPageActions(*toolbar);
    else if (auto* root = qobject_cast<DestinationRoot*>(detail_))
        root->addPageActions(*toolbar);
    const bool shown = shownPage_ ? !toolbar->isHidden() : !toolbar->actions().isEmpty();
    toolbar->setParent(detailColumn_);
    auto* column = static_cast<QVBoxLayout*>(detailColumn_->layout());
    delete column->replaceWidget(pageToolbar_, toolbar);
    pageToolbar_->hide();
    // Out of the window before it goes, for the same reason: as it goes it hands each action's
    // widget back, each a walk of the focus chain of the window it is in.
    if (!leavingToolbars_) leavingToolbars_ = std::make_unique<QWidget>();
    pageToolbar_->setParent(leavingToolbars_.get());
    pageToolbar_->deleteLater();
    pageToolbar_ = toolbar;
    pageToolbar_->setVisible(shown);
}

void WorkspaceView::showWindowTitle()
{
    QWidget* shell = window();
    if (!shell || shell == this || !isVisible()) return;
    if (!shellWindowTitle_) shellWindowTitle_ = shell->windowTitle();
    // A Task page's name over its destination's, the window's own where neither has one.
    QString title = shownPage_ ? shownPage_->pageTitle() : QString();
    if (title.isEmpty() && detail_) title = detail_->windowTitle();
    shell->setWindowTitle(title.isEmpty() ? *shellWindowTitle_ : title);
}

void WorkspaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showWindowTitle();
}

void WorkspaceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The screen after the workspace (signing in again) names no place in it; a minimised window
    // keeps its name.
    if (event->spontaneous() || !shellWindowTitle_) return;
    if (QWidget* shell = window(); shell && shell != this) shell->setWindowTitle(*shellWindowTitle_);
    shellWindowTitle_.reset();
}

void WorkspaceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void WorkspaceView::placeOverlays() { placeToastSlot(*toastSlot_, *toasts_); }

} // namespace kestrove::app
