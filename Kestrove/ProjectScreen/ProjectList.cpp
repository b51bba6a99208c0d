#include "Kestrove/ProjectScreen/ProjectList.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Board/BoardState.h"
#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Board/ListRow.h"
#include "Kestrove/ProjectScreen/RowDrop.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleCurrent.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Copy/CopyProjectList.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <utility>

namespace kestrove::app {
namespace {

namespace PLMetrics = ProjectListMetrics;
namespace PLPalette = Tokens::Palette;

// Rows built per pass when the margin about the view fills after a scroll.
constexpr std::size_t fillBatch = 8;
constexpr std::size_t allRows = std::numeric_limits<std::size_t>::max();

// A section's header: the Deliverable's bullet and title (or the tray and "Project Tasks") and
// the number of rows, on the page colour so that rows passing beneath show through only faintly.
class ProjectListHeader final : public QWidget {
public:
    ProjectListHeader(const ProjectListHeaderLook& look, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("listSectionHeader"));
        setFixedHeight(static_cast<int>(PLMetrics::headerHeight));
        auto* layout = new QHBoxLayout(this);
        const int side = static_cast<int>(PLMetrics::sidePadding) + 8;
        layout->setContentsMargins(side, static_cast<int>(PLMetrics::headerTop), side,
                                   static_cast<int>(PLMetrics::headerBottom));
        layout->setSpacing(9);
        if (look.letter) {
            layout->addWidget(new LineBullet(*look.letter, look.route, 20, this));
        } else {
            auto* tray = new SymbolView("tray", 13, PLPalette::text3, this);
            tray->setFixedWidth(20);
            layout->addWidget(tray);
        }
        title_ = new ThemedLabel(qt(look.title), PLPalette::text1, this);
        title_->setObjectName(QStringLiteral("listSectionTitle"));
        title_->setFont(systemFont(13, QFont::DemiBold));
        layout->addWidget(title_);
        count_ = new ThemedLabel(qt(look.count), PLPalette::text3, this);
        count_->setObjectName(QStringLiteral("listSectionCount"));
        count_->setFont(systemFont(11, QFont::Medium));
        layout->addWidget(count_);
        AccessibleActions::on(*title_).countedBy(*count_);
        // One line on screen, heard as one heading: "Deliverable A, Board and capture, 9".
        AccessibleActions::on(*this).oneElement(QAccessible::Heading);
        layout->addStretch(1);
        look_ = look;
    }

    const ProjectListHeaderLook& look() const noexcept { return look_; }
    // Whether it can show `look` in place: only its words differ.
    bool takes(const ProjectListHeaderLook& look) const { return look.letter == look_.letter && look.route == look_.route; }
    // With `animation`, the words that change cross-fade in place as the list glides.
    void setWords(const ProjectListHeaderLook& look, const Animation* animation)
    {
        const auto words = [animation](QLabel& label, const QString& text) { showText(label, text, animation); };
        const bool moves = animation && title_->text() != qt(look.title) && count_->text() == qt(look.count);
        words(*title_, qt(look.title));
        words(*count_, qt(look.count));
        // Moved by the title's new width, the count fades from where it stood to its new place.
        if (moves) crossFadeWords(*count_, [] {}, *animation);
        look_ = look;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(resolve(PLPalette::canvas, *this), 0.96));
    }

private:
    ProjectListHeaderLook look_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* count_ = nullptr;
};

// The content the rows stand on draws the page itself: opaque, it lets a scroll move the pixels
// already drawn and paint only the strip that comes into view, not the whole view again.
class ProjectListCanvas final : public QWidget {
public:
    ProjectListCanvas() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), resolve(PLPalette::canvas, *this));
    }
};

// The canvas read as the list stands, from the top down: its headers are stacked over the rows for
// the pin, after them among its children, while Qt reads children in that order.
class ProjectListCanvasAccessible final : public QAccessibleWidget {
public:
    explicit ProjectListCanvasAccessible(QWidget* canvas) : QAccessibleWidget(canvas) {}

    int childCount() const override { return static_cast<int>(views().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto shown = views();
        return index >= 0 && index < static_cast<int>(shown.size())
                   ? QAccessible::queryAccessibleInterface(shown[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto shown = views();
        const auto found = std::find(shown.begin(), shown.end(), child ? child->object() : nullptr);
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }

private:
    std::vector<QObject*> views() const
    {
        std::vector<QWidget*> laid;
        for (QObject* object : widget()->children())
            if (auto* view = qobject_cast<QWidget*>(object); view && !view->isWindow()) laid.push_back(view);
        std::stable_sort(laid.begin(), laid.end(),
                         [](const QWidget* a, const QWidget* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        return {laid.begin(), laid.end()};
    }
};

Task<void> runProjectListPlace(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                               TaskPlace place)
{
    if (!model || !store) co_return;
    // Named before the await: GCC 12 may destroy a temporary closure of an awaited call twice.
    AppModel::Operation operation = [store, taskId, place]() -> Task<void> { return store->placeTask(taskId, place); };
    co_await model->perform(std::nullopt, std::move(operation));
}

} // namespace

struct ProjectList::Views {
    struct Row {
        QPointer<ListRow> view;
        // What the row shows, its selection aside (a new selection glides; it rebuilds nothing).
        ListRowInputs key;
        // A guest cannot drag: the row is made again when the role changes.
        bool draggable = false;
        RowDropHandler* drop = nullptr;
        double top = 0;
    };

    GlideNamespace* glide = nullptr;
    // The scroll that brings the chosen row to the middle, while it runs.
    QPointer<QObject> centring;
    std::map<std::int64_t, Row> rows;
    // Rows that scrolled out of reach, hidden, for the rows that come into it.
    std::vector<Row> spare;
    // The rows of the margin about the view are built after the view's own.
    bool fillPosted = false;
    std::map<std::string, QPointer<ProjectListHeader>> headers;
    // A row or header made since the headers were last raised stands over them; until then the
    // order holds, and raising again would only repaint the headers on every scroll.
    bool restack = true;
    QPointer<EmptyState> empty;
    // The Task ids listed at the last build: a Task new to the list fades in where it lands.
    std::set<std::int64_t> listed;
    bool built = false;
    // The row a running drag started from stays alive until the drag ends.
    std::shared_ptr<bool> dragRunning = std::make_shared<bool>(false);
    QPointer<ListRow> dragSource;
    std::vector<QPointer<ListRow>> heldForDrag;
    CurrentRowTeller current;
    // Task id to the section and row it stands in.
    std::map<std::int64_t, std::pair<std::size_t, std::size_t>> index;
    // The rows under one parent of a section, made once per change for all of their rows.
    std::map<std::pair<std::size_t, std::optional<std::int64_t>>, std::shared_ptr<const std::vector<TaskSummary>>>
        siblings;
};

ProjectList::ProjectList(AppModel& model, ProjectDetail project, std::vector<TaskSummary> tasks, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), tasks_(std::move(tasks)),
      drag_(std::make_shared<PriorityDrag>(model.executor())), views_(std::make_unique<Views>())
{
    setObjectName(QStringLiteral("projectList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("projectListScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    // The list's own keys go to the scroll area, a Tab stop named as the mode picker names it.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->setAttribute(Qt::WA_MacShowFocusRect, false);
    canvas_ = new ProjectListCanvas();
    canvas_->setObjectName(QStringLiteral("projectListCanvas"));
    QAccessible::registerAccessibleInterface(new ProjectListCanvasAccessible(canvas_));
    // The content draws the page colour itself: the scroll area's own fills would hide the list.
    setScrolledContent(*scroll_, canvas_, QString::fromStdString(projectModeTitle(ProjectMode::list)));
    // The bar lies over the view, which keeps its width whether the bar shows or not.
    layScrollBarOverContent(*scroll_);
    layout->addWidget(scroll_);
    views_->glide = new GlideNamespace(*canvas_);
    // The canvas is sized by hand to the plan; its height, and the scroll bar's range with it,
    // follows the rows' curve, the bar going only once the rows fit the view.
    motion_ = new LayoutMotion(*canvas_, {1, [](const QWidget&) -> std::optional<ShiftFade> {
                                              return ShiftFade{QSizeF(0, 6), QSizeF(0, 0)};
                                          }});
    // The selection glides from row to row on the arrows' animation.
    views_->glide->setAnimation(Animation::brisk());
    line_ = new InsertionLine(canvas_);
    line_->hide();

    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        applyHeaders(false);
        applyRows(false, 0);
    });
    connect(drag_.get(), &PriorityDrag::targetChanged, this, [this] { applyLine(); });
    auto* watch = new StoreWatch(model_, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // A Task's details may name its pull request when its summary does not.
        if (property == StoreProperty::taskDetails) applyRows(false, allRows);
    });
    QPointer<ProjectList> self(this);
    confirmation_ = new DeleteTaskConfirmation(*this, model_, [self] {
        if (self) self->deleting_.reset();
    });
    recompute();
    // The rows come in one after another when the list first shows a Project.
    ArrivalScope::on(*canvas_).evaluate(ArrivalKey(project_.id));
    apply(false);
}

ProjectList::~ProjectList() = default;

void ProjectList::setInputs(ProjectDetail project, std::vector<TaskSummary> tasks)
{
    if (project == project_ && tasks == tasks_) return;
    const bool sameProject = project.id == project_.id;
    project_ = std::move(project);
    tasks_ = std::move(tasks);
    recompute();
    if (!sameProject) ArrivalScope::on(*canvas_).evaluate(ArrivalKey(project_.id));
    apply(sameProject);
}

void ProjectList::recompute()
{
    sections_ = projectListSections(project_, tasks_);
    layout_ = projectListLayout(sections_);
    order_ = projectListOrder(sections_);
    positions_ = projectListPositions(order_);
    views_->index.clear();
    views_->siblings.clear();
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t r = 0; r < sections_[s].rows.size(); ++r)
            views_->index.emplace(sections_[s].rows[r].task.id, std::pair(s, r));
}

ProjectList::Located ProjectList::locate(std::int64_t taskId) const
{
    const auto found = views_->index.find(taskId);
    if (found == views_->index.end()) return {};
    const auto& section = sections_[found->second.first];
    return {&section, &section.rows[found->second.second]};
}

void ProjectList::apply(bool animated)
{
    // Rows and section headers glide to their new places as the list of Tasks changes; new rows
    // rise into theirs.
    motion_->play(Animation::gentle(), [this, animated] { layOut(animated); }, animated && views_->built);
    views_->listed = std::set<std::int64_t>(order_.begin(), order_.end());
    views_->built = true;
    tellSelection();
}

void ProjectList::layOut(bool animated)
{
    // The canvas leaves the bar's room at the trailing side, where only the rows' side padding and the
    // end of a header would be: a scroll moves the pixels of a canvas that nothing lies over, and
    // repaints the whole view where the bar does.
    const int width = std::max(0, scroll_->viewport()->width() - laidOverBarRoom(*scroll_));
    const int height = std::max(static_cast<int>(std::ceil(layout_.height)), scroll_->viewport()->height());
    canvas_->resize(width, height);
    applyEmpty(animated);
    applyRows(false, allRows);
    applyHeaders(animated);
    applyLine();
}

int ProjectList::rowWidth() const
{
    // As far from either side of the view.
    return std::max(0, scroll_->viewport()->width() - 2 * static_cast<int>(PLMetrics::sidePadding));
}

void ProjectList::applyEmpty(bool animated)
{
    const bool empty = sections_.empty();
    if (empty && !views_->empty) {
        const std::string message = platformKeyNames(Copy::ProjectList::captureOrClearFilters);
        auto* state = new EmptyState(std::string(Copy::ProjectList::noTasksHere), message, std::nullopt, canvas_);
        state->setObjectName(QStringLiteral("projectListEmpty"));
        views_->empty = state;
        ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*state, Animation::gentle());
    } else if (!empty && views_->empty) {
        QPointer<EmptyState> leaving = views_->empty;
        views_->empty = nullptr;
        if (animated)
            ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.remove(*leaving, Animation::gentle(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
        else
            delete leaving.data();
    }
    if (views_->empty) {
        const int width = rowWidth();
        const int height = views_->empty->heightForWidth(width) > 0 ? views_->empty->heightForWidth(width)
                                                                   : views_->empty->sizeHint().height();
        views_->empty->setGeometry(static_cast<int>(PLMetrics::sidePadding), static_cast<int>(PLMetrics::emptyTop),
                                   width, height);
    }
}

void ProjectList::applyHeaders(bool animated)
{
    const Animation& words = motion(Animation::gentle(), reducesMotion());
    const double scrollTop = scroll_->verticalScrollBar()->value();
    std::map<std::string, QPointer<ProjectListHeader>> kept;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& section = sections_[i];
        const auto& placed = layout_.headers[i];
        const auto look = projectListHeaderLook(section, project_.routeColour);
        QPointer<ProjectListHeader> header;
        if (const auto found = views_->headers.find(section.id); found != views_->headers.end() && found->second) {
            header = found->second;
            views_->headers.erase(found);
            if (header->takes(look)) {
                header->setWords(look, animated ? &words : nullptr);
            } else {
                delete header.data();
                header = nullptr;
            }
        }
        if (!header) {
            header = new ProjectListHeader(look, canvas_);
            StaggeredAppear::apply(*header, projectListHeaderStagger(positions_, section));
            header->show();
            views_->restack = true;
        }
        const double top = ProjectListLayout::pinnedTop(placed, scrollTop);
        header->setGeometry(0, static_cast<int>(std::lround(top)), canvas_->width(),
                            static_cast<int>(PLMetrics::headerHeight));
        kept.emplace(section.id, header);
    }
    for (auto& [id, header] : views_->headers)
        if (header) delete header.data();
    views_->headers = std::move(kept);
    raiseHeaders();
}

void ProjectList::raiseHeaders()
{
    if (!views_->restack) return;
    views_->restack = false;
    // Over the rows; a later section's header over the one it pushes away; the line over all.
    for (const auto& section : sections_)
        if (const auto found = views_->headers.find(section.id); found != views_->headers.end() && found->second)
            found->second->raise();
    line_->raise();
}

std::optional<TaskCode> ProjectList::codeOf(const TaskSummary& task) const
{
    if (task.code) return task.code;
    const auto& store = model_.store();
    if (!store) return std::nullopt;
    return boardTaskCode(task, store->taskDetails());
}

void ProjectList::applyRows(bool animated, std::size_t marginRows)
{
    auto& views = *views_;
    const double scrollTop = scroll_->verticalScrollBar()->value();
    const double viewHeight = scroll_->viewport()->height();
    // A screenful either side is built ahead, so scrolling shows rows that are already there.
    const double ahead = std::max(viewHeight, 200.0);
    const auto [first, last] = layout_.rowsWithin(scrollTop - ahead, scrollTop + viewHeight + ahead);
    const auto [seenFirst, seenLast] = layout_.rowsWithin(scrollTop, scrollTop + viewHeight);
    const auto* arrival = ArrivalScope::arrivalFor(*canvas_);
    const bool arriving = arrival && arrival->isFresh(motionExecutor(*canvas_)->now());
    const bool showsLabel = !project_.sortedLabels().empty();
    const int rowWidth = this->rowWidth();
    const bool draggable = !project_.isGuest();
    const auto clock = CardClock::current(model_.wallClock()->now());
    QPointer<ProjectList> self(this);

    // A row no longer wanted where it stood: kept aside while its Task is still listed.
    const auto setAside = [&](Views::Row& row, std::int64_t taskId, bool fade) {
        if (!row.view) return;
        const bool dragged = *views.dragRunning && row.view == views.dragSource;
        if (fade || dragged || row.draggable != draggable || !positions_.contains(taskId)) {
            retire(row.view, fade);
            return;
        }
        row.view->hide();
        views.spare.push_back(row);
    };

    std::vector<std::size_t> wanted(last - first);
    std::iota(wanted.begin(), wanted.end(), first);
    // The selected row stays built where it stands, however far away: a screen reader holds it as
    // where the keyboard is, and a row given over to another Task would read as that one.
    if (const auto* chosen = selected_ ? layout_.row(*selected_) : nullptr) {
        const auto index = static_cast<std::size_t>(chosen - layout_.rows.data());
        const auto found = views.rows.find(*selected_);
        if ((index < first || index >= last) && found != views.rows.end() && found->second.view) wanted.push_back(index);
    }
    std::map<std::int64_t, Views::Row> kept;
    std::size_t built = 0;
    bool leftForLater = false;
    for (const std::size_t i : wanted) {
        const auto& placed = layout_.rows[i];
        const Located at = locate(placed.taskId);
        if (!at.entry) continue;
        const Entry& entry = *at.entry;
        const bool selected = selected_ == entry.task.id;
        ListRowInputs key = rowInputs(entry, showsLabel, false);
        // The row does not show its place in the order: a reorder moves the same row.
        key.task.position = 0;
        Views::Row row;
        const auto found = views.rows.find(entry.task.id);
        if (found != views.rows.end() && found->second.view && found->second.draggable == draggable) {
            row = found->second;
            views.rows.erase(found);
            if (row.key == key) {
                row.view->setSelected(selected);
            } else {
                // A new record of the Task is shown by its own row: what reads the same stays.
                row.view->setInputs(rowInputs(entry, showsLabel, selected), clock);
                row.key = key;
            }
            if (animated && row.top != placed.top)
                slideFrom(*row.view, QPointF(0, row.top - placed.top), Animation::gentle());
        } else {
            const bool inView = i >= seenFirst && i < seenLast;
            // A scroll shows its view at once and fills the margin a few rows at a time after.
            if (!inView && built >= marginRows) {
                leftForLater = true;
                continue;
            }
            if (found != views.rows.end()) {
                retire(found->second.view, false);
                views.rows.erase(found);
            }
            ListRowInputs inputs = rowInputs(entry, showsLabel, selected);
            while (!views.spare.empty() && (!views.spare.back().view || views.spare.back().draggable != draggable)) {
                retire(views.spare.back().view, false);
                views.spare.pop_back();
            }
            if (!views.spare.empty()) {
                row = views.spare.back();
                views.spare.pop_back();
                row.view->setInputs(std::move(inputs), clock);
            } else {
                row.draggable = draggable;
                row.view = makeRow(std::move(inputs), clock);
                row.drop = new RowDropHandler(*row.view, {});
            }
            row.key = key;
            if (!inView) ++built;
            if (arriving)
                StaggeredAppear::apply(*row.view, projectListStagger(positions_, entry.task.id));
            else if (animated && !views.listed.contains(entry.task.id))
                ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*row.view, Animation::gentle());
        }
        row.top = placed.top;
        row.view->setGeometry(static_cast<int>(PLMetrics::sidePadding), static_cast<int>(std::lround(placed.top)),
                              rowWidth, ListRow::rowHeight);
        row.view->show();
        RowDrop drop;
        drop.task = entry.task;
        drop.hasChildren = entry.hasChildren;
        auto& siblings = views.siblings[{static_cast<std::size_t>(at.section - sections_.data()), entry.parentId}];
        if (!siblings)
            siblings = std::make_shared<const std::vector<TaskSummary>>(projectListSiblings(*at.section, entry));
        drop.siblings = siblings;
        drop.drag = drag_;
        drop.drop = [self](std::int64_t taskId, TaskPlace place) {
            if (self) self->dropTask(taskId, place);
        };
        row.drop->setDrop(std::move(drop));
        kept.emplace(entry.task.id, std::move(row));
    }
    for (auto& [taskId, row] : views.rows) {
        // A Task that left the list fades out; a row that only scrolled far away is kept aside.
        setAside(row, taskId, animated && !positions_.contains(taskId));
    }
    views.rows = std::move(kept);
    // No more aside than the reach about the view holds.
    const std::size_t reach = last - first;
    while (views.spare.size() > reach) {
        retire(views.spare.front().view, false);
        views.spare.erase(views.spare.begin());
    }
    raiseHeaders();
    if (leftForLater && !views.fillPosted) {
        views.fillPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                views_->fillPosted = false;
                applyRows(false, fillBatch);
            },
            Qt::QueuedConnection);
    }
}

ListRowInputs ProjectList::rowInputs(const Entry& entry, bool showsLabel, bool selected) const
{
    ListRowInputs inputs{entry.task, entry.depth, codeOf(entry.task), showsLabel, selected, {}};
    if (entry.parentId)
        if (const Located parent = locate(*entry.parentId); parent.entry) inputs.under = parent.entry->task.identifier;
    return inputs;
}

ListRow* ProjectList::makeRow(ListRowInputs inputs, const CardClock& clock)
{
    QPointer<ProjectList> self(this);
    auto cell = std::make_shared<QPointer<ListRow>>();
    auto* row = new ListRow(std::move(inputs), clock, views_->glide,
                            [self, cell] {
                                if (!self || !*cell) return;
                                const std::int64_t id = (*cell)->inputs().task.id;
                                self->select(id, false);
                                self->model_.openTask(id);
                            },
                            canvas_);
    *cell = row;
    views_->restack = true;
    attachRow(*row);
    return row;
}

void ProjectList::attachRow(ListRow& row)
{
    QPointer<ProjectList> self(this);
    QPointer<ListRow> guarded(&row);
    // The row may show another Task later: each hook asks it which one it shows now.
    row.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&row, &QWidget::customContextMenuRequested, this, [self, guarded](QPoint at) {
        if (!self || !guarded) return;
        const std::int64_t taskId = guarded->inputs().task.id;
        auto* menu = new QMenu(self);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        self->fillMenu(*menu, taskId);
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(guarded->mapToGlobal(at));
    });

    // The arrows move the selection while the focus stays on the scroll area: the row they reach
    // is read as the one the keyboard is on.
    readAsCurrentWhileSelected(row, *scroll_, [guarded] { return guarded && guarded->selected(); });
    AccessibleActions::attach(row, [self, guarded]() {
        std::vector<AccessibleAction> named;
        if (!self || !guarded) return named;
        const std::int64_t taskId = guarded->inputs().task.id;
        const Located at = self->locate(taskId);
        if (!at.entry) return named;
        const TaskSummary task = at.entry->task;
        for (const auto& move : projectListAccessibleMoves(task, projectListSiblings(*at.section, *at.entry),
                                                           self->project_))
            named.push_back({qt(move.title), [self, task, place = move.place] {
                                 if (self) self->place(task, place);
                             }});
        // Its Label and Delete are within a screen reader's reach as the pointer's right click
        // reaches them; a guest's menu only opens, as the press does.
        if (!self->project_.isGuest())
            named.push_back({QAccessibleActionInterface::showMenuAction(), [guarded] {
                                 if (!guarded) return;
                                 const QPoint middle = guarded->rect().center();
                                 QContextMenuEvent request(QContextMenuEvent::Keyboard, middle,
                                                           guarded->mapToGlobal(middle));
                                 QApplication::sendEvent(guarded, &request);
                             }});
        return named;
    });

    auto* source = new TaskDragSource(
        row, !project_.isGuest(),
        [self, guarded]() -> std::unique_ptr<QMimeData> {
            if (!self || !guarded) return nullptr;
            self->views_->dragSource = guarded;
            return self->drag_->begin(guarded->inputs().task.id, {});
        },
        [self, guarded]() -> QPixmap {
            if (!self || !guarded) return {};
            const Located at = self->locate(guarded->inputs().task.id);
            if (!at.entry) return {};
            ListRowInputs inputs{at.entry->task, 0, self->codeOf(at.entry->task),
                                 !self->project_.sortedLabels().empty(), true, {}};
            return ListRow::dragPicture(std::move(inputs), CardClock::current(self->model_.wallClock()->now()), *self);
        });
    // While the platform's drag runs, the row it started from is kept whatever the list shows.
    source->setRunner([running = views_->dragRunning, self](QWidget& from, std::unique_ptr<QMimeData> data,
                                                             QPixmap preview, QPoint hotSpot) {
        *running = true;
        runPlatformTaskDrag(from, std::move(data), std::move(preview), hotSpot);
        *running = false;
        if (!self) return;
        for (auto& held : std::exchange(self->views_->heldForDrag, {}))
            if (held) held->deleteLater();
        self->views_->dragSource = nullptr;
    });
}

void ProjectList::retire(ListRow* row, bool fade)
{
    if (!row) return;
    if (*views_->dragRunning && row == views_->dragSource) {
        row->hide();
        views_->heldForDrag.emplace_back(row);
        return;
    }
    if (fade) {
        QPointer<ListRow> leaving(row);
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.remove(*row, Animation::gentle(), [leaving] {
            if (leaving) leaving->deleteLater();
        });
        return;
    }
    row->hide();
    row->deleteLater();
}

void ProjectList::applyLine()
{
    const auto& target = drag_->target();
    const ProjectListLayout::Row* row = nullptr;
    if (target && !target->stageId && target->place) row = layout_.row(target->place->neighbourId);
    if (!row) {
        line_->leave();
        return;
    }
    // Centred on the row's edge: 1 point above its top, or 1 point below its bottom.
    const double y = target->place->side == TaskPlace::Side::above ? row->top - 1 : row->top + ListRow::rowHeight - 1;
    const int width = std::max(0, rowWidth() - 4);
    const QRect frame(static_cast<int>(PLMetrics::sidePadding) + 2, static_cast<int>(std::lround(y)), width, 2);
    line_->placeAt(frame);
}

void ProjectList::select(std::int64_t taskId, bool scroll)
{
    selected_ = taskId;
    // The arrows' change: the highlight glides from the row it leaves, fades in where there was
    // none, and under Reduce Motion fades from row to row instead. A click opens the Task at once.
    const Animation* change = scroll ? &motion(Animation::brisk(), reducesMotion()) : nullptr;
    for (auto& [id, row] : views_->rows)
        if (row.view) row.view->setSelected(id == taskId, change);
    if (scroll) scrollToCentre(taskId);
    tellSelection();
}

void ProjectList::scrollToCentre(std::int64_t taskId)
{
    const auto* row = layout_.row(taskId);
    if (!row) return;
    auto* bar = scroll_->verticalScrollBar();
    const double centre = row->top + ListRow::rowHeight / 2.0 - scroll_->viewport()->height() / 2.0;
    const int target = std::clamp(static_cast<int>(std::lround(centre)), bar->minimum(), bar->maximum());
    // On the arrows' animation; a newer scroll takes over from where the last one has got to.
    delete views_->centring.data();
    if (target == bar->value()) return;
    views_->centring = new QObject(this);
    animate(views_->centring, motion(Animation::brisk(), reducesMotion()), 0, bar->value(), target,
            [bar = QPointer<QScrollBar>(bar)](double value) {
                if (bar) bar->setValue(static_cast<int>(std::lround(value)));
            });
}

bool ProjectList::selectNext()
{
    const auto target = projectListNext(order_, selected_);
    if (!target) return false;
    select(*target, true);
    return true;
}

bool ProjectList::selectPrevious()
{
    const auto target = projectListPrevious(order_, selected_);
    if (!target) return false;
    select(*target, true);
    return true;
}

// A selected Task no longer listed has no row: nothing is current.
void ProjectList::tellSelection()
{
    const bool listed = selected_ && positions_.contains(*selected_);
    views_->current.selectionIs(*scroll_, listed ? std::optional(std::to_string(*selected_)) : std::nullopt,
                                listed ? rowView(*selected_) : nullptr);
}

bool ProjectList::openSelectedRowMenu()
{
    ListRow* row = selected_ ? rowView(*selected_) : nullptr;
    if (!row || !row->isVisible()) return false;
    const QPoint middle = row->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, row->mapToGlobal(middle));
    QApplication::sendEvent(row, &request);
    return true;
}

bool ProjectList::openSelected()
{
    if (!selected_) return false;
    model_.openTask(*selected_);
    return true;
}

void ProjectList::place(const TaskSummary& task, std::optional<TaskPlace> place)
{
    if (!place) return;
    spawn(model_.executor(), runProjectListPlace(QPointer<AppModel>(&model_), model_.store(), task.id, *place));
}

void ProjectList::dropTask(std::int64_t taskId, TaskPlace place)
{
    const auto found =
        std::find_if(tasks_.begin(), tasks_.end(), [taskId](const TaskSummary& task) { return task.id == taskId; });
    if (found == tasks_.end()) return;
    this->place(*found, place);
}

std::optional<ProjectListMenu> ProjectList::menuFor(std::int64_t taskId) const
{
    const Located at = locate(taskId);
    if (!at.entry) return std::nullopt;
    return projectListMenu(at.entry->task, projectListSiblings(*at.section, *at.entry), project_, model_.isSample());
}

void ProjectList::assignLabel(const TaskLabel& label, std::int64_t taskId)
{
    spawn(model_.executor(), model_.assignLabel(label, taskId));
}

void ProjectList::fillMenu(QMenu& menu, std::int64_t taskId)
{
    const auto shown = menuFor(taskId);
    if (!shown) return;
    const TaskSummary task = locate(taskId).entry->task;
    QPointer<ProjectList> self(this);
    connect(addLiteralMenuItem(menu, qt(shown->openTitle)), &QAction::triggered, this, [self, taskId] {
        if (self) self->model_.openTask(taskId);
    });
    if (shown->offersLabels) {
        QMenu* labels = menu.addMenu(qt(Copy::Labels::label));
        addLabelMenuItems(*labels, project_.sortedLabels(), task.label, [self, taskId](const TaskLabel& label) {
            if (self) self->assignLabel(label, taskId);
        });
    }
    if (!shown->moves.empty()) {
        menu.addSeparator();
        for (const auto& move : shown->moves) {
            QAction* action = addLiteralMenuItem(menu, qt(move.title));
            connect(action, &QAction::triggered, this, [self, task, place = move.place] {
                if (self) self->place(task, place);
            });
            action->setEnabled(move.place.has_value());
        }
    }
    if (shown->offersDelete) {
        menu.addSeparator();
        menu.addAction(qt(Copy::TaskPage::deleteTask), this, [self, task] {
            if (!self) return;
            self->deleting_ = TaskToDelete{task.id, task.identifier, task.title};
            self->confirmation_->present(self->deleting_);
        });
    }
}

ListRow* ProjectList::rowView(std::int64_t taskId) const
{
    const auto found = views_->rows.find(taskId);
    return found == views_->rows.end() ? nullptr : found->second.view.data();
}

std::size_t ProjectList::builtRowCount() const
{
    return views_->rows.size();
}

QWidget* ProjectList::headerView(const std::string& sectionId) const
{
    const auto found = views_->headers.find(sectionId);
    return found == views_->headers.end() ? nullptr : found->second.data();
}

EmptyState* ProjectList::emptyState() const noexcept
{
    return views_->empty.data();
}

void ProjectList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(PLPalette::canvas, *this));
}

void ProjectList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (focusedOnce_) return;
    focusedOnce_ = true;
    scroll_->setFocus(Qt::OtherFocusReason);
}

void ProjectList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    apply(false);
}

bool ProjectList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // A view that changes width while the list moves: the rows take the new width where they
        // are drawn and glide on.
        if (motion_->moving()) {
            layOut(false);
            tellSelection();
        } else {
            apply(false);
        }
        return false;
    }
    // The menu key and Shift+F10 (which the platform and the app turn into a menu request) open the
    // selected row's menu by the row, as a right click on it does: the rows take no focus of their own.
    if (watched == scroll_ && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
        return openSelectedRowMenu();
    if (watched != scroll_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    bool handled = false;
    switch (key->key()) {
    case Qt::Key_Down: handled = selectNext(); break;
    case Qt::Key_Up: handled = selectPrevious(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: handled = openSelected(); break;
    default: return false;
    }
    // A key the list does not take goes on to the screen around it.
    key->setAccepted(handled);
    return true;
}

} // namespace kestrove::app
