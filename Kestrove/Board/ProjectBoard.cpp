#include "Kestrove/Board/ProjectBoard.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Board/BoardCardSlot.h"
#include "Kestrove/Board/BoardChangesStrip.h"
#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/BoardMenus.h"
#include "Kestrove/Board/BoardSelection.h"
#include "Kestrove/Board/CaptureCard.h"
#include "Kestrove/Board/CardFlights.h"
#include "Kestrove/Board/ChangeMark.h"
#include "Kestrove/Board/ColumnDrop.h"
#include "Kestrove/Board/CompleteRow.h"
#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Board/FlightLayer.h"
#include "Kestrove/Board/HiddenStages.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Board/Shake.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Route/RouteLine.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleMenuItem.h"
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Controls/LiteralText.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace kestrove::app {

// ---- Views ---------------------------------------------------------------------------------------

// The row of columns: the board's coordinate space, where cards record their frames for flights.
// Its background takes the clicks that clear the selection.
class ProjectBoard::Row final : public QWidget {
public:
    explicit Row(ProjectBoard& board) : QWidget(&board), board_(board) { setObjectName(QStringLiteral("boardRow")); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(Tokens::Palette::canvas, *this)); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) board_.clearSelection();
    }
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        // Cards moved: their middles and frames are read again once the layout has run.
        if (event->type() == QEvent::LayoutRequest) board_.recordCardFrames();
        // The layers over the columns cover the row at every size it takes.
        if (event->type() == QEvent::Resize) board_.placeLayers();
        return handled;
    }

private:
    ProjectBoard& board_;
};

namespace {

// Widens the route line as the column whose stop carries its end is placed anew by the row's
// layout, which may come after the line's step of the frame and before the frame is drawn.
class LineReachesColumn final : public QObject {
public:
    LineReachesColumn(BoardColumn& column, QWidget& line, QObject* owner) : QObject(owner), column_(&column), line_(&line)
    {
        column.installEventFilter(this);
    }
    void reach()
    {
        if (!column_ || !line_ || !column_->isVisible()) return;
        // The capsule ends at its stop's centre, which stands past a column still narrow as it comes.
        const QWidget& stop = column_->stop();
        const int right = static_cast<int>(
            std::ceil(LayoutMotion::drawnAt(stop).x() + stop.width() / 2.0 - LayoutMotion::drawnAt(*line_).x())) + 1;
        if (right > line_->width()) line_->resize(right, line_->height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == column_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) reach();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<BoardColumn> column_;
    QPointer<QWidget> line_;
};


// What a card shows besides the selection: a change of any of it builds the card again.
struct BoardCardMarks {
    std::optional<TaskCode> code;
    bool offersReview = false;
    std::optional<BoardChange> change;
    bool complete = false;
    double identifierWidth = 0;
    bool guest = false;

    friend bool operator==(const BoardCardMarks&, const BoardCardMarks&) = default;
};

struct BoardCardKey {
    TaskSummary task;
    BoardCardMarks marks;

    // Whether the card built for this key shows `task` with `marks` as it is. The card does not
    // show its place in the column, so a reorder keeps the same card: the place is taken over.
    bool shows(const TaskSummary& shown, const BoardCardMarks& shownMarks)
    {
        task.position = shown.position;
        return marks == shownMarks && task == shown;
    }
};

// Clicks and the context menu of one card, and its frame reported as the layout moves it.
class BoardCardInput final : public QObject {
public:
    BoardCardInput(QWidget& card, std::function<void(Qt::KeyboardModifiers)> click,
                   std::function<void(QPoint global)> menu)
        : QObject(&card), card_(card), click_(std::move(click)), menu_(std::move(menu))
    {
        card_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &card_) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            pressedAt_ = press->position().toPoint();
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() != Qt::LeftButton || !pressedAt_) return false;
            const bool still =
                (release->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance();
            pressedAt_.reset();
            if (still && click_) click_(release->modifiers());
            return true;
        }
        case QEvent::ContextMenu:
            if (menu_) menu_(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default: return false;
        }
    }

private:
    QWidget& card_;
    std::function<void(Qt::KeyboardModifiers)> click_;
    std::function<void(QPoint)> menu_;
    std::optional<QPoint> pressedAt_;
};

// A column's menu on the column as a whole (a card's own menu answers first).
class BoardColumnMenuInput final : public QObject {
public:
    BoardColumnMenuInput(QWidget& column, std::function<void(QPoint global)> menu)
        : QObject(&column), column_(column), menu_(std::move(menu))
    {
        column_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &column_ || event->type() != QEvent::ContextMenu) return false;
        if (menu_) menu_(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QWidget& column_;
    std::function<void(QPoint)> menu_;
};

// The complete column's foot: "Nothing completed this week." and the toggle between the week and
// every completed Task.
class CompleteColumnFoot final : public QWidget {
public:
    CompleteColumnFoot(std::function<void()> toggle, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("completeFoot"));
        auto* stack = new QVBoxLayout(this);
        // The toggle reaches into the outset so that its label stands nearer the cards' edge.
        stack->setContentsMargins(BoardCardSlot::sideRoom, 2, BoardColumn::cardOutset, 0);
        stack->setSpacing(4);
        empty_ = new ThemedLabel(QString(), ViewColor::text3, this);
        empty_->setFont(systemFont(12));
        empty_->setWordWrap(true);
        empty_->setContentsMargins(TaskCard::marginX, 0, 0, 0);
        stack->addWidget(empty_);
        toggle_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
        toggle_->setObjectName(QStringLiteral("completeToggle"));
        toggle_->setToolTip(qt(Copy::ProjectBoard::completedLastSevenDays));
        connect(toggle_, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
            if (toggle) toggle();
        });
        // Its label starts where the cards' text does.
        stack->addWidget(toggle_, 0, Qt::AlignLeft);
        // A toggle glides to its other label's width as the words cross-fade, and the week's empty
        // line fades where it stands, with the cards the toggle brings or takes away.
        motion_ = new LayoutMotion(*this, {.depth = 1, .ownFrame = true});
        LayoutMotion::setSizeFollows(*toggle_);
    }

    void apply(const BoardColumnModel& column, bool showsAll)
    {
        const QString toggleText = qt(column.completeToggle.value_or(std::string()));
        const std::string symbol = showsAll ? "chevron.up" : "chevron.right";
        const bool changes = empty_->isHidden() == column.emptyWeekText.has_value() ||
                             toggle_->isHidden() == column.completeToggle.has_value() || toggle_->text() != toggleText ||
                             toggle_->trailingSymbol() != symbol;
        if (!changes) return;
        const bool animated = isVisible() && !toggle_->isHidden() && column.completeToggle.has_value();
        motion_->play(Animation::standard(), [&] {
            empty_->setVisible(column.emptyWeekText.has_value());
            empty_->setText(qt(column.emptyWeekText.value_or(std::string())));
            toggle_->setVisible(column.completeToggle.has_value());
            if (animated)
                crossFadeLabel(*toggle_, toggleText, motion(Animation::standard(), reducesMotion()));
            else
                toggle_->setText(toggleText);
            toggle_->setTrailingSymbol(symbol);
        }, animated);
    }

    QAbstractButton& toggle() const { return *toggle_; }

private:
    ThemedLabel* empty_ = nullptr;
    StyledButton* toggle_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

Task<void> boardNoHoldWork()
{
    co_return;
}

// A new capture shows at the top or the end of the first Backlog column: bring it into view.
Task<void> runCaptureScroll(std::weak_ptr<EdgeScroller> weakScroller, std::int64_t stageId, bool top, bool animated)
{
    co_await sleepFor(std::chrono::milliseconds(60));
    if (const auto scroller = weakScroller.lock()) scroller->scroll(top, stageId, animated);
}

Task<void> runMarkChangesSeen(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    if (!store) co_return;
    co_await store->markAllBoardChangesSeen(projectId);
}

} // namespace

struct ProjectBoard::Views {
    struct Column {
        std::int64_t stageId = 0;
        BoardColumn* view = nullptr;
        ColumnDropHandler* drop = nullptr;
        InsertionLine* line = nullptr;
        CompleteColumnFoot* foot = nullptr;
        // A card not built: where it would stand, from the top of the first card.
        struct Unbuilt {
            std::int64_t taskId = 0;
            int top = 0;
            int height = 0;
        };
        std::vector<Unbuilt> unbuilt;
        // The stretch of the list, measured from the top of its first card, whose cards are all
        // built: a scroll that nears its ends builds the next ones.
        int coveredTop = 0;
        int coveredBottom = 0;
        int cardsTop = 0;
        // Where the first Task's card or room stands among the list's items.
        std::size_t firstCardItem = 0;
    };
    struct Card {
        QPointer<BoardCardSlot> slot;
        BoardCardKey key;
        std::int64_t stageId = 0;
    };

    QVBoxLayout* stack = nullptr;
    // Holds the changes strip: its height follows the strip as it comes down and goes back up,
    // and the columns under it move with it.
    QWidget* changesHolder = nullptr;
    LayoutMotion* changesMotion = nullptr;
    BoardChangesStrip* changes = nullptr;
    Row* row = nullptr;
    // The stages whose columns were shown at the last pass, in board order.
    std::vector<std::int64_t> shownStages;
    // The pass on its way plays a change of the stages shown.
    bool restaging = false;
    // Under Reduce Motion, while what goes from the row fades where it stands before the board
    // takes the change: owns that wait, and what fades meanwhile.
    QPointer<QObject> fadeFirst;
    std::vector<QPointer<QWidget>> fadingFirst;
    // The pass that ends that wait: what went has faded.
    bool goneFaded = false;
    // Owns the running change of the route line's length, and the row's width and run-on it was
    // last drawn for.
    QPointer<QObject> routeMotion;
    double routeRowWidth = 0;
    double routeRunsOn = 0;
    QHBoxLayout* rowLayout = nullptr;
    RouteLine* routeLine = nullptr;
    std::vector<Column> columns;
    HiddenStrip* hidden = nullptr;
    QWidget* hiddenHolder = nullptr;
    // Owns the running change of the hidden strip's room.
    QPointer<QObject> hiddenRoom;
    // Over the columns: what leaves a column's list fades here, where no change of the row moves it.
    QWidget* leavingLayer = nullptr;
    FlightLayer* flightLayer = nullptr;
    std::shared_ptr<PriorityDrag> drag;
    std::shared_ptr<EdgeScroller> scroller;
    std::shared_ptr<CardFlights> flights = std::make_shared<CardFlights>();
    std::shared_ptr<LandedMarks> landed = std::make_shared<LandedMarks>();
    std::int64_t flightClock = 0;
    std::optional<std::vector<std::string>> stageTexts;
    bool movedOnBoard = false;
    // The pass follows a change of the Tasks, whose moves settle over 0.26 s.
    bool tasksChanged = false;
    std::map<std::int64_t, Card> cards;
    // The heights of the cards built so far, for the room of those let go again.
    std::map<std::int64_t, int> cardHeights;
    std::map<std::string, QPointer<CaptureCard>> captures;
    std::map<std::int64_t, std::int64_t> playedShakes;
    QPointer<HoldCallout> callout;
    std::int64_t omittedComplete = 0;
    int captureDigits = 1;
    // The stage of each Task on the board at the last build.
    std::map<std::int64_t, std::int64_t> seenStages;
    // Whether the complete columns showed every card at the last pass.
    std::optional<bool> shownAllComplete;
    // Cards still to build are on their way.
    bool buildingOn = false;
    // The pass on its way only builds and lets go of cards as the lists scroll: none slides.
    bool scrollPass = false;
    // Cards were left to build while the board was hidden: they are built once it shows.
    bool buildsOnShow = false;
    bool everShown = false;
    // The Project's id, then its captures' ids: a new one scrolls to where it shows.
    std::vector<std::string> captureKeys;

    const Column* column(std::int64_t stageId) const
    {
        for (const auto& shown : columns)
            if (shown.stageId == stageId) return &shown;
        return nullptr;
    }
};

// The board's tasks tied to its display, each restarted when its key changes.
struct ProjectBoard::Keyed {
    std::unique_ptr<KeyedTask<std::string>> watch;
    std::unique_ptr<KeyedTask<std::string>> complete;
    std::unique_ptr<KeyedTask<std::optional<StageCategory>>> focus;
};

namespace {

Task<void> runBoardWatch(QPointer<AppModel> model, std::int64_t projectId)
{
    if (!model) co_return;
    co_await model->watchBoard(projectId);
}

Task<void> runShowAllComplete(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool wanted)
{
    if (!store) co_return;
    co_await store->showAllComplete(projectId, wanted);
}

// Highlights the first stage of the requested category for a while, then forgets the request.
Task<void> runBoardFocus(QPointer<AppModel> model, std::shared_ptr<BoardSession> session,
                      std::shared_ptr<const ProjectDetail> project, std::optional<StageCategory> category,
                      bool reduceMotion)
{
    if (!category || !model) co_return;
    const auto stage = focusStage(*project, *category);
    if (!stage) co_return;
    session->state.focused = stage;
    session->notify();
    co_await sleepFor(reduceMotion ? std::chrono::milliseconds(1200) : std::chrono::milliseconds(2400));
    session->state.focused.reset();
    session->notify();
    if (model) model->editBoardFocus([id = project->id](auto& requests) { requests.erase(id); });
}

} // namespace

ProjectBoard::ProjectBoard(AppModel& model, ProjectDetail project, std::vector<TaskSummary> tasks, Actions actions,
                           QWidget* parent)
    : ProjectBoard(model, std::move(project), std::make_shared<const std::vector<TaskSummary>>(std::move(tasks)),
                   std::move(actions), parent)
{
}

ProjectBoard::ProjectBoard(AppModel& model, ProjectDetail project, SharedTasks tasks, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::make_shared<const ProjectDetail>(std::move(project))),
      tasks_(std::move(tasks)), actions_(std::move(actions)), session_(std::make_shared<BoardSession>()),
      keyed_(std::make_unique<Keyed>())
{
    setObjectName(QStringLiteral("projectBoard"));
    views_ = std::make_unique<Views>();
    views_->drag = std::make_shared<PriorityDrag>(model_.executor());
    views_->scroller = EdgeScroller::make(model_.executor());
    views_->stack = new QVBoxLayout(this);
    views_->stack->setContentsMargins(0, 0, 0, 0);
    views_->stack->setSpacing(0);
    views_->changesHolder = new QWidget(this);
    views_->changesHolder->setObjectName(QStringLiteral("changesHolder"));
    auto* changesRow = new QVBoxLayout(views_->changesHolder);
    changesRow->setContentsMargins(0, 0, 0, 0);
    views_->stack->addWidget(views_->changesHolder);
    // The strip comes down from the top edge as it fades in, and goes back up.
    views_->changesMotion = new LayoutMotion(*views_->changesHolder, {1, [](const QWidget& strip) -> std::optional<ShiftFade> {
                                                 const QSizeF above(0, -strip.sizeHint().height());
                                                 return ShiftFade{above, above};
                                             }});

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    views_->row = new Row(*this);
    views_->rowLayout = new QHBoxLayout(views_->row);
    // The columns' washes bleed into the margins.
    views_->rowLayout->setContentsMargins(static_cast<int>(BoardMetrics::inset) - BoardColumn::bleed,
                                          static_cast<int>(canvasTopPadding) - BoardColumn::bleed,
                                          static_cast<int>(BoardMetrics::inset) - BoardColumn::bleed,
                                          static_cast<int>(canvasBottomPadding) - BoardColumn::bleed);
    views_->rowLayout->setSpacing(static_cast<int>(BoardMetrics::spacing) - 2 * BoardColumn::bleed);
    views_->rowLayout->setAlignment(Qt::AlignLeft);
    views_->routeLine = new RouteLine({}, views_->row);
    views_->routeLine->lower();
    views_->leavingLayer = new QWidget(views_->row);
    views_->leavingLayer->setObjectName(QStringLiteral("leavingLayer"));
    views_->leavingLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    views_->flightLayer = new FlightLayer(
        [this](const TaskSummary& task, QWidget* parent) { return makeCard(task, CardUse::dragPreview, parent); },
        [this](QWidget& card, const TaskSummary& task) {
            if (auto* taskCard = dynamic_cast<TaskCard*>(&card))
                taskCard->setInputs(model_, cardInputs(task, CardUse::dragPreview),
                                    CardClock::current(model_.wallClock()->now()), Animation::gentle());
        },
        views_->row);
    scroll_->setWidget(views_->row);
    nameScrollStop(*scroll_, qt(projectModeTitle(ProjectMode::board)));
    stopOnlyWhileItScrolls(*scroll_);
    views_->stack->addWidget(scroll_, 1);
    connect(views_->drag.get(), &PriorityDrag::targetChanged, this, &ProjectBoard::placeInsertionLines);

    deselectAll_ = new QAction(this);
    deselectAll_->setShortcut(QKeySequence(Qt::Key_Escape));
    deselectAll_->setShortcutContext(Qt::WindowShortcut);
    deselectAll_->setEnabled(false);
    addAction(deselectAll_);
    connect(deselectAll_, &QAction::triggered, this, &ProjectBoard::clearSelection);

    deleteConfirmation_ = new DeleteTaskConfirmation(*this, model_, [session = session_] {
        session->state.deleting.reset();
        session->notify();
    });

    QPointer<ProjectBoard> self(this);
    session_->changed = [self] {
        if (self) self->recompute();
    };
    watchInputs();

    QPointer<AppModel> weakModel(&model_);
    keyed_->watch = std::make_unique<KeyedTask<std::string>>(
        *this, model_.executor(), std::string(), [weakModel, this](const std::string&) {
            return runBoardWatch(weakModel, project_->id);
        });
    keyed_->complete = std::make_unique<KeyedTask<std::string>>(
        *this, model_.executor(), std::string(), [this](const std::string&) {
            return runShowAllComplete(model_.store(), project_->id, session_->state.showsAllComplete);
        });
    keyed_->focus = std::make_unique<KeyedTask<std::optional<StageCategory>>>(
        *this, model_.executor(), std::nullopt, [weakModel, this](std::optional<StageCategory> category) {
            // Reduce Motion as it is when the request comes, not when the board was made.
            return runBoardFocus(weakModel, session_, project_, category, reducesMotion());
        });
    model_.carryOverHiddenColumns(*project_);
    restartKeyedTasks();
    // It fills the host it is made in: the first cards are made at the width they are shown at.
    if (parent) resize(parent->size());
    recompute();
}

ProjectBoard::~ProjectBoard()
{
    session_->changed = nullptr;
    // The views call back into the board while they go: let them go while it is whole.
    views_->drag->disconnect(this);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void ProjectBoard::watchInputs()
{
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::receivedInbox:
        case StoreProperty::sendingInboxKeys:
        case StoreProperty::answeredInboxKeys:
        case StoreProperty::captures:
        case StoreProperty::boardChanges:
        case StoreProperty::taskDetails:
        case StoreProperty::account:
            recompute();
            break;
        case StoreProperty::completeCounts:
            // Every Project's count arrives with its Tasks: only this Project's hidden count
            // changes the board.
            if (const auto& store = model_.store();
                !store || store->hiddenCompleteCountIfListed(project_->id, static_cast<std::int64_t>(tasks_->size())) !=
                              views_->omittedComplete)
                recompute();
            break;
        default:
            break;
        }
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::hiddenColumnsByPerson:
        case AppProperty::hiddenColumnsOutboxes:
        case AppProperty::isCommandBarPresented:
            recompute();
            break;
        case AppProperty::injectedHold:
            takeInjectedHold();
            break;
        case AppProperty::boardFocus:
        case AppProperty::path:
        case AppProperty::store:
            restartKeyedTasks();
            break;
        default:
            break;
        }
    });
}

void ProjectBoard::restartKeyedTasks()
{
    keyed_->watch->setKey(std::to_string(project_->id) + "-" + (model_.path().empty() ? "true" : "false"));
    keyed_->complete->setKey(std::to_string(project_->id) + "-" +
                             (session_->state.showsAllComplete ? "true" : "false"));
    const auto& requests = model_.boardFocus();
    const auto request = requests.find(project_->id);
    keyed_->focus->setKey(request == requests.end() ? std::nullopt : std::optional(request->second));
}

void ProjectBoard::setInputs(ProjectDetail project, std::vector<TaskSummary> tasks)
{
    setInputs(std::move(project), std::make_shared<const std::vector<TaskSummary>>(std::move(tasks)));
}

void ProjectBoard::setInputs(ProjectDetail project, SharedTasks tasks)
{
    const bool tasksChanged = !tasks_ || !tasks || *tasks_ != *tasks;
    // The same inputs again change nothing on the board; the lists are compared once, here.
    if (!tasksChanged && project == *project_) return;
    const bool otherProject = project.id != project_->id;
    views_->tasksChanged = tasksChanged;
    project_ = std::make_shared<const ProjectDetail>(std::move(project));
    tasks_ = std::move(tasks);
    if (otherProject) model_.carryOverHiddenColumns(*project_);
    restartKeyedTasks();
    recompute();
}

BoardMoveContext ProjectBoard::moveContext() const
{
    BoardMoveContext context;
    context.model = QPointer<AppModel>(&model_);
    context.store = model_.store();
    context.session = session_;
    context.project = project_;
    context.reduceMotion = reducesMotion();
    QPointer<const ProjectBoard> self(this);
    context.announce = [self](const std::string& text) {
        if (self) announce(const_cast<ProjectBoard*>(self.data()), QString::fromStdString(text));
    };
    return context;
}

void ProjectBoard::recompute()
{
    BoardInputs inputs;
    inputs.project = project_.get();
    inputs.tasks = tasks_.get();
    const auto hidden = model_.hiddenColumns(*project_);
    inputs.hiddenIds.insert(hidden.begin(), hidden.end());
    const auto& store = model_.store();
    std::vector<Capture> captures;
    std::int64_t largestNumber = 0;
    if (store) {
        if (const auto& inbox = store->inbox()) inputs.inbox = &*inbox;
        captures = store->capturesInProject(project_->id);
        const auto& feeds = store->boardChanges();
        if (const auto feed = feeds.find(project_->id); feed != feeds.end()) inputs.changes = &feed->second;
        inputs.omittedComplete =
            store->hiddenCompleteCountIfListed(project_->id, static_cast<std::int64_t>(tasks_->size()));
        if (store->account() && store->account()->settings) inputs.settings = &*store->account()->settings;
        const auto& lists = store->taskLists();
        if (const auto list = lists.find(project_->id); list != lists.end()) {
            inputs.storedTasks = &list->second;
            for (const auto& task : list->second) largestNumber = std::max(largestNumber, task.number);
        }
    }
    inputs.captures = &captures;
    inputs.now = model_.wallClock()->now();
    // The scroll area spans the board, and its viewport is only laid out once the board shows.
    inputs.visibleWidth = width();
    computedWidth_ = width();
    board_ = std::make_shared<const BoardModel>(boardModel(inputs, session_->state));
    views_->omittedComplete = inputs.omittedComplete;
    ArrivalScope::on(*views_->row).evaluate(ArrivalKey(project_->id));
    std::vector<std::string> captureKeys{std::to_string(project_->id)};
    for (const auto& capture : captures) captureKeys.push_back(capture.id);
    const bool newCapture = !views_->captureKeys.empty() && views_->captureKeys.front() == captureKeys.front() &&
                            std::any_of(captureKeys.begin() + 1, captureKeys.end(), [&](const std::string& key) {
                                return std::find(views_->captureKeys.begin() + 1, views_->captureKeys.end(), key) ==
                                       views_->captureKeys.end();
                            });
    views_->captureKeys = std::move(captureKeys);
    views_->captureDigits = static_cast<int>(std::to_string(largestNumber).size()) + 1;
    deselectAll_->setEnabled(offersDeselectAll(session_->state.selection, model_.isCommandBarPresented()));
    deleteConfirmation_->present(session_->state.deleting);
    applyViews();
    if (session_->state.focused != scrolledFocus_) {
        scrolledFocus_ = session_->state.focused;
        scrollToFocused();
        keyboardToFocused_ = scrolledFocus_.has_value();
    }
    putKeyboardOnFocused();
    if (newCapture) scrollToCaptures();
    emit boardChanged();
}

void ProjectBoard::applyViews()
{
    // Asked before the strip lets its row go, which moves the keyboard on by itself.
    if (shownFromStrip_ && keyboardAwayFromStrip()) shownFromStrip_.reset();
    std::vector<std::int64_t> stages;
    for (const auto& column : board_->columns) stages.push_back(column.stage.id);
    const bool restaged = !views_->shownStages.empty() && stages != views_->shownStages;
    if (fadesFirst()) return;
    views_->shownStages = std::move(stages);
    const auto change = [this] {
        applyStrips();
        // Before the columns let go of the cards that left: their old frames start the flights.
        views_->movedOnBoard = views_->stageTexts && *views_->stageTexts != board_->stageTexts;
        views_->stageTexts = board_->stageTexts;
        views_->flights->update(*tasks_, board_->visibleStages, !reducesMotion(), views_->flightLayer->drawnFrames());
        applyColumns();
    };
    // Columns hidden or shown: the room of those that go closes and the room of those that come
    // opens as they fade, and the columns that stay follow to their new places and widths.
    views_->restaging = restaged && !resizing_ && isVisible();
    change();
    views_->restaging = false;
    views_->routeLine->lower();
    views_->tasksChanged = false;
    applyFlights();
    placeInsertionLines();
    focusShownFromStrip();
}

bool ProjectBoard::fadesFirst()
{
    Views& views = *views_;
    const bool waiting = views.fadeFirst;
    if (views.goneFaded || (!waiting && (resizing_ || !isVisible() || !reducesMotion()))) return false;
    // What the change takes from the row: columns no longer shown, and the strip once no stage is hidden.
    std::vector<QWidget*> going;
    for (const auto& shown : views.columns)
        if (!board_->column(shown.stageId)) going.push_back(shown.view);
    if (views.hidden && board_->hiddenStages.empty()) going.push_back(views.hiddenHolder);
    if (!waiting && going.empty()) return false;
    // Nothing moves under Reduce Motion: what goes fades in its room while everything else stands
    // as it is drawn, and the board takes the change once it has faded, what comes then fading in.
    // A change made meanwhile waits for that too, and what it takes away fades first as well.
    bool more = false;
    for (QWidget* view : going) {
        if (std::find(views.fadingFirst.begin(), views.fadingFirst.end(), view) != views.fadingFirst.end()) continue;
        views.fadingFirst.emplace_back(view);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Its picture fades where it stands, the view keeping its room unseen till then.
        fadeOutWhereItStood(*view, {}, Animation::reducedMotion(), views.row);
        holdLook(*view, MotionLook{0, {}, 1});
        more = true;
    }
    if (more) {
        delete views.fadeFirst.data();
        views.fadeFirst = new QObject(this);
        QPointer<ProjectBoard> self(this);
        animate(views.fadeFirst, Animation::reducedMotion(), 0, 0, 1, [](double) {}, [self] {
            if (!self) return;
            Views& shown = *self->views_;
            // Its own animation calls this: it goes once that is done.
            if (shown.fadeFirst) shown.fadeFirst->deleteLater();
            shown.fadeFirst = nullptr;
            const auto faded = std::move(shown.fadingFirst);
            shown.fadingFirst.clear();
            shown.goneFaded = true;
            self->applyViews();
            shown.goneFaded = false;
            // One that a change made meanwhile gave back stays: it fades in again where it stands.
            for (const auto& view : faded) {
                const bool kept = view && (view == shown.hiddenHolder ||
                                           std::any_of(shown.columns.begin(), shown.columns.end(),
                                                       [&view](const auto& column) { return column.view == view; }));
                if (!kept) continue;
                view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                changeLook(*view, motionLookOf(*view), {}, Animation::reducedMotion());
            }
        });
    }
    return true;
}

// Whether the keyboard is on a view of the board's window outside the strip. The peek, a window of
// its own, has just closed as its column was shown: the keyboard is back on its row, or nowhere.
bool ProjectBoard::keyboardAwayFromStrip() const
{
    const QWidget* focus = QApplication::focusWidget();
    HiddenStrip* strip = hiddenStrip();
    return focus && focus->window() == window() && !(strip && strip->isAncestorOf(focus));
}

void ProjectBoard::noteShownFromStrip(std::int64_t stageId, bool rowsStay)
{
    shownFromStrip_.reset();
    HiddenStrip* strip = hiddenStrip();
    if (!strip || keyboardAwayFromStrip()) return;
    ShownFromStrip shown{stageId, std::nullopt};
    const auto& rows = strip->rows();
    if (!rowsStay) {
        shownFromStrip_ = shown;
        return;
    }
    const auto at = std::find_if(rows.begin(), rows.end(), [stageId](const HiddenRow* row) { return row->row().stage.id == stageId; });
    if (at != rows.end() && std::next(at) != rows.end()) shown.nextRow = (*std::next(at))->row().stage.id;
    else if (at != rows.end() && at != rows.begin()) shown.nextRow = (*std::prev(at))->row().stage.id;
    shownFromStrip_ = shown;
}

void ProjectBoard::focusShownFromStrip()
{
    if (!shownFromStrip_) return;
    HiddenStrip* strip = hiddenStrip();
    BoardColumn* column = columnView(shownFromStrip_->stage);
    if (!column) return;
    const ShownFromStrip shown = *std::exchange(shownFromStrip_, std::nullopt);
    keyboardAfterShownColumn(*column, strip, shown.nextRow, *scroll_)->setFocus(Qt::TabFocusReason);
}

QWidget* ProjectBoard::makeCard(const TaskSummary& task, CardUse use, QWidget* parent)
{
    return makeCard(task, use, parent, CardClock::current(model_.wallClock()->now()));
}

QWidget* ProjectBoard::makeCard(const TaskSummary& task, CardUse use, QWidget* parent, const CardClock& clock)
{
    return new TaskCard(model_, cardInputs(task, use), clock, parent);
}

TaskCardInputs ProjectBoard::cardInputs(const TaskSummary& task, CardUse use)
{
    const auto& store = model_.store();
    const bool inColumn = use == CardUse::column;
    TaskCardInputs inputs;
    inputs.task = task;
    inputs.project = *project_;
    if (store) inputs.code = boardTaskCode(task, store->taskDetails());
    inputs.offersReview = inColumn && board_->reviewTaskId == task.id;
    inputs.isSelected = inColumn && session_->state.selection.ids.contains(task.id);
    inputs.isDragPreview = use == CardUse::dragPreview;
    if (store && inColumn) {
        const auto& feeds = store->boardChanges();
        if (const auto feed = feeds.find(project_->id); feed != feeds.end()) inputs.change = feed->second.change(task.id);
    }
    if (inputs.change) {
        inputs.changeCascades = views_->landed->cascades(*inputs.change);
        inputs.changeLanded = [landed = views_->landed, change = *inputs.change] { landed->land(change); };
    }
    QPointer<AppModel> model(&model_);
    inputs.review = [model, id = task.id] {
        if (model) model->openTask(id);
    };
    return inputs;
}

namespace {

void addBoardMenuEntries(QMenu& menu, const std::vector<BoardMenuEntry>& entries, QPointer<ProjectBoard> board,
                         const std::optional<TaskSummary>& card, const Stage& stage)
{
    for (const BoardMenuEntry& entry : entries) {
        switch (entry.kind) {
        case BoardMenuEntry::Kind::divider: menu.addSeparator(); break;
        case BoardMenuEntry::Kind::submenu:
            addBoardMenuEntries(*addLiteralSubmenu(menu, qt(entry.title)), entry.entries, board, card, stage);
            break;
        case BoardMenuEntry::Kind::text:
        case BoardMenuEntry::Kind::action: {
            QAction* action = addLiteralMenuItem(menu, qt(entry.title));
            action->setEnabled(entry.enabled && entry.kind == BoardMenuEntry::Kind::action);
            if (!entry.help.empty()) {
                action->setToolTip(literalToolTip(qt(entry.help)));
                describeMenuItem(*action, qt(entry.help));
            }
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(*entry.checked);
            }
            const auto* label = std::get_if<BoardCommand::SetLabel>(&entry.command.value);
            if (label) action->setIcon(LabelDot::menuImage(label->colour));
            // The Task's own label stays: this menu never takes a label off.
            if (label && entry.checked.value_or(false)) break;
            QObject::connect(action, &QAction::triggered, &menu, [board, entry, card, stage] {
                if (board) board->runCommand(entry, card ? &*card : nullptr, stage);
            });
            break;
        }
        }
    }
    menu.setToolTipsVisible(true);
}

void showBoardMenu(QWidget& over, const std::vector<BoardMenuEntry>& entries, QPointer<ProjectBoard> board,
                   const std::optional<TaskSummary>& card, const Stage& stage, QPoint global)
{
    QMenu menu(&over);
    addBoardMenuEntries(menu, entries, board, card, stage);
    menu.exec(global);
}

// Opens a card's or a column's menu over its middle once the screen reader's call has returned:
// the menu runs its own loop until it closes.
void showBoardMenuSoon(QWidget& over, std::function<void(QPoint)> menu)
{
    QTimer::singleShot(0, &over, [view = QPointer<QWidget>(&over), menu = std::move(menu)] {
        if (view && menu) menu(view->mapToGlobal(view->rect().center()));
    });
}

// Runs the platform's drag, then ends the board's drag whether or not it landed.
void runBoardTaskDrag(std::weak_ptr<PriorityDrag> weakDrag, std::weak_ptr<EdgeScroller> weakScroller,
                      QWidget& source, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint hotSpot)
{
    runPlatformTaskDrag(source, std::move(data), std::move(preview), hotSpot);
    if (const auto scroller = weakScroller.lock()) scroller->stop(std::nullopt, true);
    if (const auto pending = weakDrag.lock()) pending->reset();
}

} // namespace

void ProjectBoard::applyColumns()
{
    Views& views = *views_;
    const auto& store = model_.store();
    const auto* feed = [&]() -> const BoardChanges* {
        if (!store) return nullptr;
        const auto& feeds = store->boardChanges();
        const auto found = feeds.find(project_->id);
        return found == feeds.end() ? nullptr : &found->second;
    }();
    const auto* details = store ? &store->taskDetails() : nullptr;
    const auto clock = CardClock::current(model_.wallClock()->now());
    QPointer<ProjectBoard> self(this);

    std::vector<Views::Column> columns;
    std::map<std::int64_t, Views::Card> cards;
    std::map<std::string, QPointer<CaptureCard>> captures;
    std::map<std::int64_t, std::int64_t> stages;
    for (const auto& task : *tasks_) stages[task.id] = task.stage.id;
    // A card comes into or leaves a column when its Task was or is now elsewhere, on the board or
    // off it; a flight's copy stands in for a card that flies.
    const auto changesColumn = [&](std::int64_t taskId, const std::map<std::int64_t, std::int64_t>& elsewhere,
                                   std::int64_t stageId) {
        const auto found = elsewhere.find(taskId);
        return (found == elsewhere.end() || found->second != stageId) && !views.flights->isFlying(taskId);
    };
    // On the clock the arrival was taken on.
    const auto* arrival = ArrivalScope::arrivalFor(*views.row);
    const bool arriving = arrival && arrival->isFresh(motionExecutor(*views.row)->now());
    const bool buildsOnly = views.scrollPass;
    views.scrollPass = false;
    const bool slides = !resizing_ && !arriving && !views.cards.empty() && !buildsOnly;
    // Showing every complete card, or only the last week's, brings or takes cards on the standard motion.
    const bool completeToggled = views.shownAllComplete && *views.shownAllComplete != session_->state.showsAllComplete;
    views.shownAllComplete = session_->state.showsAllComplete;
    // Each column builds only the cards near what it shows: first the ones in view, then a few
    // more each pass for half a screen above and below. Those further than a screen away go.
    int extraCards = 8;
    // On the board's arrival its cards come in one after another anyway: each pass builds only the
    // next few of every column, so that the first screen is spread over frames, not built in one.
    constexpr int arrivingCardsPerPass = 2;
    // A board made before it first shows does not know its width yet: its layout sets it before
    // the show, which builds the cards once, at that width.
    const bool beforeFirstShow = !views.everShown && !isVisible();
    bool deferred = false;
    bool entranceWaits = false;
    std::set<std::int64_t> pinned;
    if (const auto& hold = session_->state.hold) pinned.insert(hold->taskId);
    // A card being dragged is the platform drag's source.
    for (const auto id : views.drag->taskIds()) pinned.insert(id);
    std::map<std::int64_t, int> heights;
    // An item that leaves a column's list fades where it stood, over the board, as the items
    // around it glide into its room.
    const auto leaveList = [&views](QWidget& item, const Animation& animation) {
        QPointer<QWidget> leaving(&item);
        setGeometryIfChanged(*views.leavingLayer, views.row->rect());
        const QRect frame(views.leavingLayer->mapFrom(views.row, item.mapTo(views.row, QPoint(0, 0))), item.size());
        item.setParent(views.leavingLayer);
        item.setGeometry(frame);
        item.setAttribute(Qt::WA_TransparentForMouseEvents);
        item.show();
        item.raise();
        ShiftFade{QSizeF(0, 6), QSizeF(0, 6)}.remove(item, animation, [leaving] {
            if (leaving) leaving->deleteLater();
        });
    };
    // The hold notice stands under its card; it is placed as the card is, before the cards
    // around it are measured, so that they glide as it comes or goes.
    const auto& hold = session_->state.hold;
    const auto placeHold = [&](BoardCardSlot& slot, std::int64_t taskId) {
        if (!hold || hold->taskId != taskId) {
            if (slot.callout()) slot.setCallout(nullptr);
            return;
        }
        if (views.callout && views.callout->parentWidget() != &slot) {
            if (auto* owner = dynamic_cast<BoardCardSlot*>(views.callout->parentWidget()); owner && owner->callout() == views.callout)
                owner->setCallout(nullptr);
            views.callout = nullptr;
        }
        if (views.callout) {
            if (views.callout->notice() != *hold) {
                HoldCallout* shown = views.callout;
                slot.changeCallout([shown, &hold] { shown->setNotice(*hold); });
            }
            return;
        }
        HoldCallout::Setup setup = HoldCallout::boardSetup();
        setup.perform = [self](HoldNotice::Action action) -> Task<void> {
            return self ? self->holdAction(action) : boardNoHoldWork();
        };
        setup.openPrerequisite = [self](const std::string& identifier) {
            if (self) self->openPrerequisite(identifier);
        };
        setup.dismiss = [self](const std::string& noticeId) {
            if (self) self->dismissHold(noticeId);
        };
        views.callout = new HoldCallout(*hold, std::move(setup), model_.executor());
        slot.setCallout(views.callout);
    };
    // A slim column that widens or narrows again takes its room from the full columns beside it,
    // which follow the same curve rather than taking their new width at once.
    bool slimTurns = false;
    for (const BoardColumnModel& shown : board_->columns)
        if (const auto* existing = views.column(shown.stage.id))
            slimTurns = slimTurns || existing->view->input().isSlim != shown.isSlim;
    for (const BoardColumnModel& shown : board_->columns) {
        BoardColumnInput input;
        input.stage = shown.stage;
        input.route = project_->routeColour;
        input.count = shown.count;
        input.isTargeted = shown.isTargeted;
        input.isFocused = shown.isFocused;
        input.isSlim = shown.isSlim;
        input.note = shown.note;
        input.arrivals = shown.arrivals;
        input.offersAdd = shown.offersNewTask && actions_.newTask;

        Views::Column column;
        if (const auto* existing = views.column(shown.stage.id)) {
            column = *existing;
            column.view->apply(input);
        } else {
            column.stageId = shown.stage.id;
            column.view = new BoardColumn(input, views.scroller, actions_.newTask, views.row);
            column.view->setObjectName(qt(shown.space));
            column.view->setCardSpacing(0);
            column.line = new InsertionLine(column.view->list().widget());
            column.line->hide();
            column.drop = new ColumnDropHandler(*column.view, {});
            const std::int64_t stageId = shown.stage.id;
            const auto columnMenu = [self, stageId](QPoint global) {
                if (!self) return;
                const auto* now = self->board_->column(stageId);
                if (!now) return;
                showBoardMenu(*self, self->columnMenuFor(now->stage), self, std::nullopt, now->stage, global);
            };
            new BoardColumnMenuInput(*column.view, columnMenu);
            AccessibleActions::attach(*column.view, [view = column.view, columnMenu] {
                return std::vector<AccessibleAction>{
                    {QAccessibleActionInterface::showMenuAction(), [view, columnMenu] { showBoardMenuSoon(*view, columnMenu); }}};
            });
            connect(column.view->list().verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this, stageId] { columnScrolled(stageId); });
        }
        // Whole points, rounded down: columns that share the visible width exactly must not
        // overflow it. A new column opens its room once it shows.
        const int width = static_cast<int>(std::floor(shown.width)) + 2 * BoardColumn::bleed;
        if (views.column(shown.stage.id) || !views.restaging)
            column.view->setWidth(width, (slimTurns || views.restaging) && !resizing_ ? &Animation::standard() : nullptr);

        // A drop handler keeps the model it was given alive, so its cards are this model's only
        // if they were handed over from it: the passes that only build cards hand over nothing.
        if (column.drop->drop().cards.get() != &shown.cards) {
            ColumnDrop drop;
            drop.stage = shown.stage;
            drop.cards = std::shared_ptr<const std::vector<TaskSummary>>(board_, &shown.cards);
            drop.drag = views.drag;
            drop.scroller = views.scroller;
            drop.targeted = [self, stageId = shown.stage.id](bool lit) {
                if (!self) return;
                if (lit)
                    self->setTargeted(stageId);
                else if (self->session_->state.targeted == stageId)
                    self->setTargeted(std::nullopt);
            };
            drop.drop = [self, stage = shown.stage](std::vector<std::int64_t> ids, std::optional<TaskPlace> place) {
                if (self) self->receiveDrop(ids, place, stage);
            };
            column.drop->setDrop(std::move(drop));
        }

        std::vector<QWidget*> content;
        std::vector<QPointer<QWidget>> arrivingCaptures;
        // Cards that took a new height in a pass that slides nothing else.
        struct Regrown {
            QPointer<BoardCardSlot> slot;
            int grew = 0;
            const Animation* animation = nullptr;
        };
        std::vector<Regrown> regrown;
        const auto addCaptures = [&](bool newestFirst) {
            std::vector<const Capture*> order;
            for (const auto& capture : shown.captures) order.push_back(&capture);
            if (newestFirst) std::reverse(order.begin(), order.end());
            for (const Capture* capture : order) {
                QPointer<CaptureCard> card;
                if (const auto found = views.captures.find(capture->id); found != views.captures.end() && found->second)
                    card = found->second;
                if (card) {
                    card->setCapture(*capture);
                } else {
                    const std::string id = capture->id;
                    card = new CaptureCard(
                        *capture, project_->key, views.captureDigits,
                        [self, id] {
                            // A create still on its way is awaited, not sent again.
                            if (self && self->model_.store()) self->model_.store()->retryCapture(id, std::nullopt);
                        },
                        [self, id] {
                            if (!self || !self->actions_.editCapture || !self->model_.store()) return;
                            for (const auto& stored : self->model_.store()->capturesInProject(self->project_->id))
                                if (stored.id == id) self->actions_.editCapture(stored);
                        });
                    if (slides) arrivingCaptures.emplace_back(card.data());
                }
                captures[capture->id] = card;
                content.push_back(card);
            }
        };
        if (shown.capturesOnTop) addCaptures(true);
        std::vector<int> spaceAbove(content.size(), 0);
        int room = 0;
        column.unbuilt.clear();
        QScrollArea& list = column.view->list();
        const int scrolled = list.verticalScrollBar()->value() - column.cardsTop;
        const int viewHeight = columnViewHeight(list);
        const int margin = viewHeight / 2;
        const int estimate = [&] {
            long total = 0;
            long known = 0;
            for (const TaskSummary& task : shown.cards)
                if (const auto found = views.cardHeights.find(task.id); found != views.cardHeights.end()) {
                    total += found->second;
                    ++known;
                }
            return known == 0 ? (shown.isComplete() ? 28 : 96) : static_cast<int>(total / known);
        }();
        bool stopped = false;
        int y = 0;
        std::size_t built = 0;
        int arrivingBuilt = 0;
        column.firstCardItem = content.size();
        for (const TaskSummary& task : shown.cards) {
            const auto found = views.cards.find(task.id);
            const bool standing = found != views.cards.end() && found->second.slot;
            const int height = standing ? found->second.slot->height()
                               : views.cardHeights.contains(task.id) ? views.cardHeights.at(task.id)
                                                                      : estimate;
            const auto within = [&](int reach) { return y + height > scrolled - reach && y < scrolled + viewHeight + reach; };
            const bool wanted = pinned.contains(task.id) || within(0);
            const bool near = within(margin);
            const bool builds = wanted || (standing && within(viewHeight)) || (near && extraCards > 0);
            // Only a card this pass would build waits: the ones far away wait for a scroll anyway.
            const bool waitsItsTurn = builds && !standing && !pinned.contains(task.id) &&
                                      (beforeFirstShow || (arriving && arrivingBuilt == arrivingCardsPerPass));
            if (!builds || waitsItsTurn) {
                stopped = stopped || near || waitsItsTurn;
                entranceWaits = entranceWaits || waitsItsTurn;
                column.unbuilt.push_back({task.id, y, height});
                room += height;
                y += height;
                continue;
            }
            // The cards kept are looked up without copying their Tasks: a large board passes
            // over all of them on every pass.
            BoardCardMarks marks;
            if (details) marks.code = boardTaskCode(task, *details);
            marks.offersReview = board_->reviewTaskId == task.id;
            if (feed) marks.change = feed->change(task.id);
            marks.complete = shown.isComplete();
            marks.identifierWidth = marks.complete ? shown.identifierWidth : 0;
            marks.guest = board_->isGuest;
            const bool selected = session_->state.selection.ids.contains(task.id);
            Views::Card card;
            if (standing && found->second.key.shows(task, marks)) {
                // What later steps read of the old card stays: its slot and its stage.
                card.slot = found->second.slot;
                card.key = std::move(found->second.key);
                if (marks.complete)
                    static_cast<CompleteRow*>(card.slot->card())->setSelected(selected);
                else
                    static_cast<TaskCard*>(card.slot->card())->setSelected(selected);
            } else if (standing && marks.complete == found->second.key.marks.complete &&
                       found->second.stageId == shown.stage.id) {
                // A new record of a card or row that stays in its column is taken in place: its
                // marks fade, its step riffles and its frame follows the cards that glide around it.
                card.slot = found->second.slot;
                card.slot->settleWidth();
                card.slot->cardChanging();
                const Animation& change = views.tasksChanged ? Animation::gentle() : Animation::standard();
                if (marks.complete) {
                    auto* row = static_cast<CompleteRow*>(card.slot->card());
                    row->setRecord(task, static_cast<int>(std::ceil(shown.identifierWidth)),
                                   marks.change ? marks.change->arrivedAt : std::nullopt, clock.now, clock.calendar);
                    row->setSelected(selected);
                } else {
                    auto* taskCard = static_cast<TaskCard*>(card.slot->card());
                    taskCard->setInputs(model_, cardInputs(task, CardUse::column), clock, change);
                    taskCard->setSelected(selected);
                }
                // Passes that slide nothing else (the board arriving, cards built for a scroll)
                // still let the frame change on its curve, the cards below following it.
                const int heightBefore = card.slot->minimumHeight();
                card.slot->cardChanged(change, slides || !resizing_);
                if (!slides && !resizing_ && card.slot->minimumHeight() != heightBefore)
                    regrown.push_back({QPointer<BoardCardSlot>(card.slot), card.slot->minimumHeight() - heightBefore, &change});
                card.key = BoardCardKey{task, std::move(marks)};
            } else {
                if (!wanted) --extraCards;
                if (arriving) ++arrivingBuilt;
                QWidget* shownCard = nullptr;
                int frameBottomInset = 0;
                if (marks.complete) {
                    std::optional<Instant> arrivedAt = marks.change ? marks.change->arrivedAt : std::nullopt;
                    shownCard = new CompleteRow(task, static_cast<int>(std::ceil(shown.identifierWidth)), selected,
                                                arrivedAt, clock.now, clock.calendar);
                } else {
                    shownCard = makeCard(task, CardUse::column, nullptr, clock);
                    frameBottomInset = TaskCard::marginBottom;
                }
                // Made in its column at its width: its height is worked out once, not again there.
                card.slot = new BoardCardSlot(task.id, shownCard, frameBottomInset, column.view->list().widget(),
                                              static_cast<int>(std::floor(shown.width)) + 2 * BoardColumn::cardOutset);
                card.slot->installEventFilter(this);
                card.key = BoardCardKey{task, std::move(marks)};
                // On the board's arrival the cards come in one after another; later a card new to
                // its column fades in where it lands.
                if (arriving)
                    StaggeredAppear::apply(*card.slot, shown.index + static_cast<int>(built) + 2);
                else if (changesColumn(task.id, views.seenStages, shown.stage.id))
                    ShiftFade{QSizeF(0, 6), QSizeF(0, 6)}.insert(*card.slot, Animation::gentle());
                else if (completeToggled && marks.complete && found == views.cards.end())
                    ShiftFade{QSizeF(0, 6), QSizeF(0, 6)}.insert(*card.slot, Animation::standard());
                const std::int64_t id = task.id;
                const auto cardMenu = [self, id, shownCard](QPoint global) {
                    const TaskSummary* found = self ? self->findTask(id) : nullptr;
                    if (!found) return;
                    const TaskSummary copy = *found;
                    showBoardMenu(*shownCard, self->cardMenuFor(copy), self, copy, copy.stage, global);
                };
                new BoardCardInput(
                    *shownCard,
                    [self, id](Qt::KeyboardModifiers modifiers) {
                        if (self) self->clickCard(id, modifiers);
                    },
                    cardMenu);
                AccessibleActions::attach(*shownCard, [self, id, shownCard, cardMenu]() {
                    std::vector<AccessibleAction> named;
                    const TaskSummary* found = self ? self->findTask(id) : nullptr;
                    if (!found) return named;
                    // The card is read as one element: its Review button is one of its actions.
                    if (auto* taskCard = dynamic_cast<TaskCard*>(shownCard); taskCard && taskCard->reviewButton())
                        named.push_back({taskCard->reviewButton()->text(),
                                         [review = QPointer<QPushButton>(taskCard->reviewButton())] {
                                             if (review) review->click();
                                         }});
                    const TaskSummary task = *found;
                    const auto* column = self->board_->column(task.stage.id);
                    for (const auto& entry : cardAccessibilityActions(task, *self->project_,
                                                                      column ? column->cards : std::vector<TaskSummary>{}))
                        named.push_back({qt(entry.title), [self, entry, task] {
                                             if (self) self->runCommand(entry, &task, task.stage);
                                         }});
                    // The rest of its menu (another stage, a label, copying, deleting) is within a
                    // screen reader's reach too, as the pointer's right click reaches it.
                    named.push_back({QAccessibleActionInterface::showMenuAction(), [shownCard, cardMenu] {
                                         showBoardMenuSoon(*shownCard, cardMenu);
                                     }});
                    return named;
                }).pressable([self, id] {
                    if (self) self->clickCard(id, Qt::NoModifier);
                });
                auto* source = new TaskDragSource(
                    *shownCard, !board_->isGuest,
                    [self, id]() -> std::unique_ptr<QMimeData> {
                        if (!self) return nullptr;
                        const auto ids = self->beginCardDrag(id);
                        self->recordCardFrames();
                        return self->views_->drag->begin(id, ids);
                    },
                    [self, id]() -> QPixmap {
                        const TaskSummary* found = self ? self->findTask(id) : nullptr;
                        if (!found) return {};
                        DragPreview preview(static_cast<int>(self->views_->drag->taskIds().size()),
                                            self->makeCard(*found, CardUse::dragPreview, nullptr));
                        forceAppearance(preview, appearanceOf(*self));
                        preview.resize(preview.sizeHint());
                        return preview.grab();
                    });
                source->setRunner([drag = std::weak_ptr<PriorityDrag>(views.drag),
                                   scroller = std::weak_ptr<EdgeScroller>(views.scroller)](
                                      QWidget& from, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint hotSpot) {
                    runBoardTaskDrag(drag, scroller, from, std::move(data), std::move(preview), hotSpot);
                });
            }
            card.stageId = shown.stage.id;
            placeHold(*card.slot, task.id);
            content.push_back(card.slot);
            spaceAbove.push_back(std::exchange(room, 0));
            heights[task.id] = card.slot->height();
            y += card.slot->height();
            cards[task.id] = std::move(card);
            ++built;
        }
        deferred = deferred || stopped;
        // Once all is built within the margin, a scroll that nears either end builds again.
        column.coveredTop = stopped || scrolled - margin > 0 ? scrolled - (stopped ? 0 : margin) : INT_MIN;
        column.coveredBottom = stopped || scrolled + viewHeight + margin < y
                                   ? scrolled + viewHeight + (stopped ? 0 : margin)
                                   : INT_MAX;
        // The items after the cards stand right below them and any room left there.
        const auto addItems = [&] {
            while (spaceAbove.size() < content.size()) spaceAbove.push_back(std::exchange(room, 0));
        };
        if (!shown.capturesOnTop) addCaptures(false);
        addItems();
        if (shown.emptyWeekText || shown.completeToggle) {
            if (!column.foot) column.foot = new CompleteColumnFoot([self] {
                if (self) self->toggleShowsAllComplete();
            }, nullptr);
            column.foot->apply(shown, session_->state.showsAllComplete);
            content.push_back(column.foot);
            addItems();
        } else if (column.foot) {
            // The column deletes what it no longer lists.
            column.foot = nullptr;
        }
        // A card that left its column, or the board, fades away where it stood, as does a
        // complete card the column no longer shows.
        std::set<std::int64_t> inColumn;
        if (completeToggled && shown.isComplete())
            for (const TaskSummary& task : shown.cards) inColumn.insert(task.id);
        for (const auto& [taskId, old] : views.cards) {
            if (old.stageId != shown.stage.id || !old.slot || !old.slot->isVisible()) continue;
            const bool leavesColumn = completeToggled && shown.isComplete() && !inColumn.contains(taskId);
            if (!leavesColumn && !changesColumn(taskId, stages, old.stageId)) continue;
            old.slot->removeEventFilter(this);
            leaveList(*old.slot, leavesColumn ? Animation::standard() : Animation::gentle());
        }
        // A capture that went (its Task has come, or it was given up) leaves the same way.
        bool capturesChanged = !arrivingCaptures.empty();
        for (const auto& [id, old] : views.captures) {
            if (!old || old->parentWidget() != list.widget() || captures.contains(id)) continue;
            capturesChanged = true;
            if (old->isVisible() && slides) leaveList(*old, Animation::measured());
        }
        // Cards the change moves slide to their new places (not while the board is being resized);
        // a change of the captures on the curve they come and go on.
        const Animation& slide = capturesChanged ? Animation::measured()
                                 : views.tasksChanged ? Animation::gentle()
                                                      : Animation::standard();
        std::map<QPointer<QWidget>, QPoint> before;
        if (slides)
            for (QWidget* held : column.view->cards()) before[held] = held->pos();
        // A pass that only builds keeps the first card in view where it stands: the room above it
        // may have been a guess.
        QPointer<QWidget> anchor;
        int anchorOffset = 0;
        if (buildsOnly) {
            const int value = list.verticalScrollBar()->value();
            for (QWidget* held : column.view->cards())
                if (held->y() + held->height() > value && std::find(content.begin(), content.end(), held) != content.end()) {
                    anchor = held;
                    anchorOffset = held->y() - value;
                    break;
                }
        }
        column.view->setCards(content, spaceAbove, room);
        if (anchor) {
            // The list takes its new height now, for the scroll to reach it: a later pass
            // measures from where this one leaves the view.
            list.widget()->layout()->activate();
            QEvent relayout(QEvent::LayoutRequest);
            QApplication::sendEvent(&list, &relayout);
            if (anchor->y() - anchorOffset != list.verticalScrollBar()->value())
                list.verticalScrollBar()->setValue(anchor->y() - anchorOffset);
        }
        // Cards are measured where the list lays them out once it has the height they need now (a
        // card that grew, its notice come): squeezed into its old height they would glide nowhere
        // and jump once it grows.
        const auto layOutAtNeededHeight = [&column](QWidget& list) {
            list.layout()->activate();
            QEvent relayout(QEvent::LayoutRequest);
            QApplication::sendEvent(&column.view->list(), &relayout);
            list.layout()->activate();
        };
        if (slides && !before.empty()) {
            QWidget* list = column.view->list().widget();
            layOutAtNeededHeight(*list);
            for (const auto& [held, pos] : before)
                if (held && held->parentWidget() == list && held->pos() != pos)
                    slideFrom(*held, QPointF(pos - held->pos()), slide);
        }
        if (!regrown.empty()) {
            layOutAtNeededHeight(*column.view->list().widget());
            // Only what a card's new height pushes moves: the rest of such a pass keeps the view still
            // (room once guessed, a view held in place above a card that changed). A card still
            // rising in rises on, carried by the glide drawn over its entrance.
            for (QWidget* held : column.view->cards()) {
                if (!held->isVisible()) continue;
                int pushed = 0;
                const Animation* curve = nullptr;
                for (const auto& grown : regrown)
                    if (grown.slot && grown.slot != held && grown.slot->y() < held->y() &&
                        (!anchor || grown.slot->y() >= anchor->y())) {
                        pushed += grown.grew;
                        curve = grown.animation;
                    }
                if (pushed != 0 && curve) slideFrom(*held, QPointF(0, -pushed), *curve);
            }
        }
        // A new capture fades in where it lands.
        for (const auto& card : arrivingCaptures)
            if (card) ShiftFade{}.insert(*card, Animation::reducedMotion());
        columns.push_back(column);
    }
    // Columns of stages no longer shown go, with their cards. On screen a column hidden fades
    // where it stands as its room closes, on the standard motion; under Reduce Motion it has
    // faded before this pass (fadesFirst), and goes at once.
    for (const auto& old : views.columns)
        if (std::none_of(columns.begin(), columns.end(), [&](const auto& kept) { return kept.stageId == old.stageId; })) {
            if (!views.restaging || views.goneFaded) {
                views.rowLayout->removeWidget(old.view);
                old.view->hide();
                old.view->deleteLater();
                continue;
            }
            QPointer<BoardColumn> leaving(old.view);
            leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            leaving->setWidth(0, &Animation::standard());
            ShiftFade{}.remove(*leaving, Animation::standard(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
        }
    std::set<BoardColumn*> newColumns;
    for (const auto& column : columns)
        if (!views.column(column.stageId)) newColumns.insert(column.view);
    for (const auto& [id, old] : views.cards)
        if (!cards.contains(id) || cards[id].slot != old.slot) views.flights->forget(id, old.stageId);
    BoardColumn* const lastBefore = views.columns.empty() ? nullptr : views.columns.back().view;
    views.columns = std::move(columns);
    views.cards = std::move(cards);
    // Only the Tasks still on the board keep their heights.
    for (const auto& column : views.columns)
        for (const auto& unbuilt : column.unbuilt)
            if (const auto found = views.cardHeights.find(unbuilt.taskId); found != views.cardHeights.end())
                heights.insert(*found);
    views.cardHeights = std::move(heights);
    views.seenStages = std::move(stages);
    views.captures = std::move(captures);

    // The columns in board order, then the hidden strip. A column still going keeps its place
    // among them, unless the stages were put in another order.
    std::vector<QWidget*> laidKept;
    for (int index = 0; index < views.rowLayout->count(); ++index)
        if (QWidget* laid = views.rowLayout->itemAt(index)->widget();
            laid && std::any_of(views.columns.begin(), views.columns.end(), [laid, &newColumns](const auto& kept) {
                return kept.view == laid && !newColumns.contains(kept.view);
            }))
            laidKept.push_back(laid);
    std::vector<QWidget*> wantedKept;
    for (const auto& column : views.columns)
        if (!newColumns.contains(column.view)) wantedKept.push_back(column.view);
    if (laidKept == wantedKept) {
        for (std::size_t index = 0; index < views.columns.size(); ++index)
            if (newColumns.contains(views.columns[index].view))
                views.rowLayout->insertWidget(index == 0 ? 0 : views.rowLayout->indexOf(views.columns[index - 1].view) + 1,
                                              views.columns[index].view);
    } else {
        for (const auto& column : views.columns) views.rowLayout->removeWidget(column.view);
        for (std::size_t index = 0; index < views.columns.size(); ++index)
            views.rowLayout->insertWidget(static_cast<int>(index), views.columns[index].view);
    }
    // The row is laid out again after the pass, which records where its cards are drawn now.
    views.rowLayout->invalidate();
    for (std::size_t index = 0; index < views.columns.size(); ++index) {
        BoardColumn* view = views.columns[index].view;
        view->show();
        if (!newColumns.contains(view) || !views.restaging) continue;
        // It fades in as its room opens, its cards at their whole width from the start.
        const auto& shown = board_->columns[index];
        view->setWidth(static_cast<int>(std::floor(shown.width)) + 2 * BoardColumn::bleed, &Animation::standard(), 0);
        ShiftFade{}.insert(*view, Animation::standard());
    }

    // The route behind the stops.
    RouteLineInput route;
    route.stops = static_cast<int>(board_->columns.size());
    route.route = project_->routeColour;
    route.spacing = BoardMetrics::spacing;
    route.slimStops = static_cast<int>(board_->slimIds.size());
    route.slimWidth = BoardMetrics::slimWidth;
    route.endsSlim = !board_->columns.empty() && board_->columns.back().isSlim;
    route.runsOn = board_->routeRunsOn;
    double rowWidth = 0;
    for (const auto& column : board_->columns) rowWidth += column.width;
    if (!board_->columns.empty()) rowWidth += BoardMetrics::spacing * static_cast<double>(board_->columns.size() - 1);
    {
        // The line follows the stops as the columns come, go or widen: from where it is drawn, on
        // their curve, its ends with the first and last stops from the change's first frame.
        QPointer<RouteLine> line(views.routeLine);
        const RouteLineGeometry drawn = line->shown();
        line->apply(route);
        line->setRowWidth(rowWidth);
        // A last column that stays last or comes carries the line's end with its stop as it glides;
        // where the last one goes, the end glides back to the one before it on the curve.
        QPointer<BoardColumn> last = views.columns.empty() ? nullptr : views.columns.back().view;
        if (last && last != lastBefore && !newColumns.contains(last)) last = nullptr;
        const auto place = [line, last](const RouteLineGeometry& from, double extent, double progress) {
            if (!line) return;
            std::function<std::optional<double>()> endAt;
            if (last)
                endAt = [line, last]() -> std::optional<double> {
                    if (!line || !last || !last->isVisible()) return std::nullopt;
                    const QWidget& stop = last->stop();
                    return LayoutMotion::drawnAt(stop).x() + stop.width() / 2.0 - LayoutMotion::drawnAt(*line).x();
                };
            // Wide enough for the end where the last stop is drawn now, which may be past the row's
            // end the line had; the end itself is asked only as the line is drawn.
            if (endAt && progress < 1)
                if (const auto end = endAt()) extent = std::max(extent, *end + 1);
            line->showOnWay(from, progress, std::move(endAt));
            setGeometryIfChanged(*line, QRect(static_cast<int>(BoardMetrics::inset), static_cast<int>(canvasTopPadding),
                                              static_cast<int>(std::ceil(extent)), RouteLine::bandHeight));
        };
        const double fromExtent = views.routeRowWidth + views.routeRunsOn;
        const double toExtent = rowWidth + route.runsOn;
        const bool changed = fromExtent != toExtent || drawn != line->shown();
        const bool follows = (views.restaging || slimTurns) && !resizing_ && isVisible() && views.routeRowWidth > 0 &&
                             changed && !reducesMotion();
        views.routeRowWidth = rowWidth;
        views.routeRunsOn = route.runsOn;
        // A pass that leaves the line where it is going (the row laid out again as its width
        // follows the columns) lets it go on there: placed at its end, it would jump ahead of the
        // stops still gliding.
        const bool goesOn = !changed && views.routeMotion && !resizing_;
        if (follows) {
            delete views.routeMotion.data();
            views.routeMotion = new QObject(views.routeLine);
            QPointer<LineReachesColumn> reaches = last ? new LineReachesColumn(*last, *line, views.routeMotion) : nullptr;
            // Drawn from where it stood until the curve's first step.
            place(drawn, fromExtent, 0);
            // The dashes towards the hidden stages' strip follow as it takes its room or gives it back.
            animate(
                views.routeMotion, Animation::standard(), 0, 0, 1,
                [place, drawn, fromExtent, toExtent](double t) { place(drawn, fromExtent + (toExtent - fromExtent) * t, t); },
                [reaches] { delete reaches.data(); });
        } else if (!goesOn) {
            delete views.routeMotion.data();
            place({}, toExtent, 1);
        }
    }
    views.routeLine->lower();

    // Shakes play on each raise of a card's count.
    for (const auto& [taskId, count] : session_->state.shakes) {
        auto& played = views.playedShakes[taskId];
        if (count <= played) continue;
        const auto shownCard = views.cards.find(taskId);
        if (shownCard != views.cards.end() && shownCard->second.slot)
            Shake::play(*shownCard->second.slot->card(), static_cast<double>(played));
        played = count;
    }

    // The one callout, under its card, when the pass did not reach its card.
    BoardCardSlot* heldSlot = nullptr;
    if (hold)
        if (const auto found = views.cards.find(hold->taskId); found != views.cards.end()) heldSlot = found->second.slot;
    if (views.callout && (!heldSlot || views.callout->parentWidget() != heldSlot)) {
        if (auto* owner = dynamic_cast<BoardCardSlot*>(views.callout->parentWidget()); owner && owner->callout() == views.callout)
            owner->setCallout(nullptr);
        views.callout = nullptr;
    }
    if (heldSlot) placeHold(*heldSlot, hold->taskId);
    // While columns come and go the row's room follows what it holds on their curve, from the
    // width it was drawn with: taken at once, the scroll range and the margin past the last column
    // would jump. Under Reduce Motion what went has faded, and the row takes its new width with
    // the columns.
    const int rowMinimum = static_cast<int>(std::floor(BoardMetrics::inset * 2 + rowWidth + board_->hiddenReserve));
    const int rowWas = views.row->minimumWidth();
    const bool glides = views.restaging && !reducesMotion() && rowWas != rowMinimum;
    if (glides) {
        QPointer<QWidget> row(views.row);
        animate(views.routeLine, Animation::standard(), 0, rowWas, rowMinimum, [row](double width) {
            if (row) row->setMinimumWidth(static_cast<int>(std::lround(width)));
        }, [row, rowMinimum] {
            if (row) row->setMinimumWidth(rowMinimum);
        });
    } else {
        views.row->setMinimumWidth(rowMinimum);
    }
    recordUnbuiltMiddles();
    if (deferred && beforeFirstShow)
        views.buildsOnShow = true;
    else if (deferred)
        buildLater(entranceWaits);
}

void ProjectBoard::buildLater(bool nextFrame)
{
    if (views_->buildingOn) return;
    views_->buildingOn = true;
    QPointer<ProjectBoard> self(this);
    // Posted work runs before the window's repaint, which waits behind it; a timer due now runs
    // once that repaint is done.
    auto pass = [self] {
        if (!self) return;
        self->views_->buildingOn = false;
        // A board switched away from is hidden before it goes: it builds nothing more.
        if (!self->isVisible()) {
            self->views_->buildsOnShow = true;
            return;
        }
        // The pass that ends a wait for what fades builds them.
        if (self->views_->fadeFirst) return;
        self->views_->scrollPass = true;
        self->applyColumns();
        self->placeInsertionLines();
    };
    if (nextFrame)
        model_.executor()->postAfter(Duration::zero(), std::move(pass));
    else
        model_.executor()->post(std::move(pass));
}

void ProjectBoard::columnScrolled(std::int64_t stageId)
{
    recordCardFrames();
    const auto* column = views_->column(stageId);
    if (!column) return;
    const QScrollArea& list = column->view->list();
    const int scrolled = list.verticalScrollBar()->value() - column->cardsTop;
    const int viewHeight = columnViewHeight(list);
    // A quarter of a screen before the built margin runs out.
    const int reach = viewHeight / 4;
    if (scrolled - reach < column->coveredTop || scrolled + viewHeight + reach > column->coveredBottom) buildLater();
}

void ProjectBoard::applyStrips()
{
    Views& views = *views_;
    QPointer<ProjectBoard> self(this);
    // The changes strip, while the board marks changes.
    const auto& store = model_.store();
    const BoardChanges* feed = nullptr;
    if (store) {
        const auto& feeds = store->boardChanges();
        if (const auto found = feeds.find(project_->id); found != feeds.end()) feed = &found->second;
    }
    const bool marks = feed && !board_->marks.empty();
    if (marks && views.changes) {
        views.changes->apply({static_cast<std::int64_t>(board_->marks.size()), feed->since, !board_->isGuest});
    } else if (marks || views.changes) {
        // It comes down from the top edge as it fades in, and goes back up, while its room opens
        // or closes and the columns under it move with it.
        views.changesMotion->play(Animation::standard(), [&] {
            auto* holder = static_cast<QVBoxLayout*>(views.changesHolder->layout());
            if (marks) {
                const BoardChangesStrip::Input input{static_cast<std::int64_t>(board_->marks.size()), feed->since,
                                                     !board_->isGuest};
                BoardChangesStrip::Actions actions;
                actions.seeBrief = [self] {
                    if (self) self->model_.navigate(Destination::brief());
                };
                actions.markAllSeen = [self] {
                    if (self) spawn(self->model_.executor(), runMarkChangesSeen(self->model_.store(), self->project_->id));
                };
                views.changes = new BoardChangesStrip(input, std::move(actions), model_.wallClock(),
                                                      [] { return platform::Calendar::current(); }, views.changesHolder);
                holder->addWidget(views.changes);
                holder->setContentsMargins(static_cast<int>(BoardMetrics::inset), 0, static_cast<int>(BoardMetrics::inset), 10);
            } else {
                holder->removeWidget(views.changes);
                views.changes->hide();
                views.changes->deleteLater();
                views.changes = nullptr;
                holder->setContentsMargins(0, 0, 0, 0);
            }
        });
    }

    // The hidden strip after the columns.
    bool arriving = false;
    if (!board_->hiddenStages.empty()) {
        HiddenStripInput input;
        input.stages = board_->hiddenStages;
        input.tasks = *tasks_;
        input.inboxTaskIds = board_->waitingIds;
        input.acceptsDrops = !board_->isGuest;
        input.omittedComplete = views.omittedComplete;
        if (views.hidden) {
            views.hidden->apply(input);
        } else {
            HiddenStageDrag drag;
            const std::weak_ptr<PriorityDrag> weak(views.drag);
            drag.pending = [weak] {
                const auto pending = weak.lock();
                return pending && pending->taskId().has_value();
            };
            drag.taskIds = [weak] {
                const auto pending = weak.lock();
                return pending ? pending->taskIds() : std::vector<std::int64_t>{};
            };
            drag.receive = [weak](const QMimeData& data, std::function<void(std::int64_t)> perform) {
                const auto pending = weak.lock();
                return pending && pending->receive(data, std::move(perform));
            };
            HiddenStripActions actions;
            actions.show = [self](const Stage& stage) {
                if (!self) return;
                self->noteShownFromStrip(stage.id);
                self->model_.setHiddenColumns(*self->project_, HiddenColumnsChange::set(stage.id, false));
            };
            actions.showAll = [self] {
                if (!self) return;
                // The strip leaves with every row: the keyboard goes to the first column that comes.
                if (HiddenStrip* strip = self->hiddenStrip(); strip && !strip->rows().empty())
                    self->noteShownFromStrip(strip->rows().front()->row().stage.id, false);
                self->model_.setHiddenColumns(*self->project_, HiddenColumnsChange::replace({}));
            };
            actions.open = [self](std::int64_t taskId) {
                if (self) self->model_.openTask(taskId);
            };
            actions.drop = [self](std::vector<std::int64_t> ids, const Stage& stage) {
                if (self) self->receiveDrop(ids, std::nullopt, stage);
            };
            actions.card = [self](const TaskSummary& task, QWidget* parent) -> QWidget* {
                return self ? self->makeCard(task, CardUse::peek, parent) : new QWidget(parent);
            };
            views.hiddenHolder = new QWidget(views.row);
            auto* holder = new QVBoxLayout(views.hiddenHolder);
            // Its stop stands level with the columns' stops.
            holder->setContentsMargins(static_cast<int>(BoardMetrics::spacing) - BoardColumn::bleed, BoardColumn::bleed, 0, 0);
            views.hidden = new HiddenStrip(input, std::move(drag), std::move(actions), model_.executor(), views.hiddenHolder);
            holder->addWidget(views.hidden);
            holder->addStretch(1);
            views.rowLayout->addWidget(views.hiddenHolder, 0, Qt::AlignTop);
            arriving = isVisible();
        }
        views.rowLayout->removeWidget(views.hiddenHolder);
        views.rowLayout->addWidget(views.hiddenHolder, 0, Qt::AlignTop);
        views.hiddenHolder->show();
        // On screen the strip fades in and out with the columns it holds, as its room opens or
        // closes with theirs.
        if (arriving) {
            const int margin = views.hiddenHolder->layout()->contentsMargins().left();
            followBoardWidth(*views.hiddenHolder, views.hiddenHolder->sizeHint().width(), &Animation::standard(), 0,
                             views.hidden, margin, views.hiddenRoom);
            ShiftFade{}.insert(*views.hiddenHolder, Animation::standard());
        }
    } else if (views.hidden) {
        QPointer<QWidget> leaving(views.hiddenHolder);
        QWidget* strip = views.hidden;
        views.hiddenHolder = nullptr;
        views.hidden = nullptr;
        if (isVisible() && !views.goneFaded) {
            leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
            followBoardWidth(*leaving, 0, &Animation::standard(), -1, strip,
                             leaving->layout()->contentsMargins().left(), views.hiddenRoom);
            ShiftFade{}.remove(*leaving, Animation::standard(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
        } else {
            views.rowLayout->removeWidget(leaving);
            leaving->hide();
            leaving->deleteLater();
        }
    }
}

void ProjectBoard::applyFlights()
{
    Views& views = *views_;
    QPointer<ProjectBoard> self(this);
    const auto advance = [self](bool animated) {
        if (!self) return;
        Views& shown = *self->views_;
        // A card in flight is drawn by the flight alone, as it stands, not by a glide of its
        // column's width.
        for (auto& [taskId, card] : shown.cards)
            if (card.slot && shown.flights->isFlying(taskId)) card.slot->settleWidth();
        shown.flightLayer->apply(shown.flights->flights(), ++shown.flightClock, animated, shown.flights->takeEnded());
        for (auto& [taskId, card] : shown.cards) {
            if (!card.slot) continue;
            QWidget* face = card.slot->card();
            const bool flying = shown.flights->isFlying(taskId);
            // A hovered card too: its lift comes back with it.
            if (flying && drawnPlain(*face)) {
                auto* clear = new QGraphicsOpacityEffect(face);
                clear->setOpacity(0);
                face->setGraphicsEffect(clear);
            } else if (!flying && qobject_cast<QGraphicsOpacityEffect*>(face->graphicsEffect())) {
                dropEffect(*face);
            }
        }
    };
    // A card the pass put elsewhere in the column it lands in: its copy turns there from where it is.
    const bool turned = !views.flights->follow(views.flightLayer->drawnFrames()).empty();
    advance(false);
    // Over the columns, the flights above what leaves. A layer raised or stacked where it already
    // stands stays as it is; one moved in the stacking order has the whole row drawn again.
    setGeometryIfChanged(*views.leavingLayer, views.row->rect());
    setGeometryIfChanged(*views.flightLayer, views.row->rect());
    views.flightLayer->raise();
    views.leavingLayer->stackUnder(views.flightLayer);
    if (views.movedOnBoard || turned) {
        auto waiting = views.flights->waitingIds();
        if (!waiting.empty()) spawn(model_.executor(), CardFlights::landing(views.flights, std::move(waiting), advance));
    }
}

void ProjectBoard::placeInsertionLines()
{
    const auto& target = views_->drag->target();
    for (const auto& column : views_->columns) {
        std::optional<QRectF> frame;
        if (target && target->stageId == column.stageId && target->place) {
            const auto found = views_->cards.find(target->place->neighbourId);
            if (found != views_->cards.end() && found->second.slot && found->second.stageId == column.stageId) {
                QWidget* card = found->second.slot->card();
                const auto* taskCard = dynamic_cast<TaskCard*>(card);
                const QRectF inCard = taskCard ? taskCard->frameRect() : QRectF(card->rect());
                const QPointF topLeft = card->mapTo(column.line->parentWidget(), inCard.topLeft());
                frame = InsertionLine::frame(QRectF(topLeft, inCard.size()), target->place->side);
            }
        }
        if (frame)
            column.line->placeAt(frame->toAlignedRect());
        else
            column.line->leave();
    }
}

bool ProjectBoard::eventFilter(QObject* watched, QEvent* event)
{
    // A card the layout moved tells the drag and the flights where it is now.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        if (const auto* slot = dynamic_cast<BoardCardSlot*>(watched)) recordCardFrame(slot->taskId());
    return QWidget::eventFilter(watched, event);
}

void ProjectBoard::recordCardFrame(std::int64_t taskId)
{
    if (!views_) return;
    Views& views = *views_;
    const auto found = views.cards.find(taskId);
    if (found == views.cards.end() || !found->second.slot) return;
    const auto* column = views.column(found->second.stageId);
    QWidget* face = found->second.slot->card();
    if (!column || !column->view->isAncestorOf(face)) return;
    const auto* taskCard = dynamic_cast<TaskCard*>(face);
    const QRectF frame = taskCard ? taskCard->frameRect() : QRectF(face->rect());
    views.drag->middles()[taskId] = face->mapTo(column->view, frame.center()).y();
    // The flying copy is a card of its own that insets its drawing in its room: it takes the room
    // around the drawn card, so that it draws the card where this one does.
    const QRectF room = taskCard ? frame.adjusted(-TaskCard::marginX, -TaskCard::marginTop, TaskCard::marginX,
                                                  TaskCard::marginBottom)
                                 : frame;
    views.flights->record(QRectF(face->mapTo(views.row, room.topLeft()), room.size()), taskId, found->second.stageId);
}

void ProjectBoard::recordCardFrames()
{
    if (!views_) return;
    Views& views = *views_;
    for (const auto& entry : views.cards) recordCardFrame(entry.first);
    recordUnbuiltMiddles();
    placeLayers();
}

void ProjectBoard::placeLayers()
{
    if (!views_) return;
    if (views_->leavingLayer) setGeometryIfChanged(*views_->leavingLayer, views_->row->rect());
    if (views_->flightLayer) setGeometryIfChanged(*views_->flightLayer, views_->row->rect());
}

int ProjectBoard::columnViewHeight(const QScrollArea& list) const
{
    // Before the first layout the list's viewport is not sized yet: the board's height stands in.
    return std::max(list.viewport()->height(), std::max(height(), 400));
}

void ProjectBoard::recordUnbuiltMiddles()
{
    Views& views = *views_;
    // A drop among cards not built places by the room each keeps.
    for (auto& column : views.columns) {
        const BoardColumn& view = *column.view;
        const std::size_t first = column.firstCardItem;
        if (QWidget* top = view.spaceAt(first) ? view.spaceAt(first) : first < view.cards().size() ? view.cards()[first] : nullptr)
            column.cardsTop = top->y();
        const QWidget* list = view.list().widget();
        for (const auto& unbuilt : column.unbuilt)
            views.drag->middles()[unbuilt.taskId] =
                list->mapTo(column.view, QPoint(0, column.cardsTop + unbuilt.top + unbuilt.height / 2)).y();
    }
}

void ProjectBoard::scrollToFocused()
{
    if (!scrolledFocus_) return;
    const auto* column = views_->column(*scrolledFocus_);
    if (!column) return;
    scrollAcrossTo(column->view->geometry().center().x() - scroll_->viewport()->width() / 2);
}

void ProjectBoard::putKeyboardOnFocused()
{
    if (!keyboardToFocused_ || !isVisible()) return;
    BoardColumn* column = scrolledFocus_ ? columnView(*scrolledFocus_) : nullptr;
    QWidget* stop = column ? keyboardAfterShownColumn(*column, nullptr, std::nullopt, *scroll_) : nullptr;
    // A column just built shows its views on the next turn: the keyboard waits for them.
    if (!column || !column->isAncestorOf(stop)) return;
    keyboardToFocused_ = false;
    // The command bar's field keeps the keyboard the user is typing with.
    if (model_.isCommandBarPresented()) return;
    stop->setFocus(Qt::OtherFocusReason);
}

void ProjectBoard::scrollAcrossTo(int x)
{
    auto* across = scroll_->horizontalScrollBar();
    const int target = std::clamp(x, across->minimum(), across->maximum());
    // A newer scroll takes over from where the last one has got to.
    delete acrossScroll_.data();
    if (target == across->value()) return;
    acrossScroll_ = new QObject(this);
    animate(acrossScroll_, motion(Animation::standard(), reducesMotion()), 0, across->value(), target,
            [across = QPointer<QScrollBar>(across)](double value) {
                if (across) across->setValue(static_cast<int>(std::lround(value)));
            });
}

void ProjectBoard::scrollToCaptures()
{
    const auto backlog = project_->firstStage(StageCategory::backlog);
    if (!backlog) return;
    if (const auto* column = views_->column(backlog->id)) {
        views_->row->layout()->activate();
        scrollAcrossTo(column->view->x());
    }
    spawn(model_.executor(), runCaptureScroll(views_->scroller, backlog->id, board_->newTasksOnTop, !reducesMotion()));
}

void ProjectBoard::takeInjectedHold()
{
    if (!isVisible()) return;
    const auto& injected = model_.injectedHold();
    if (!takesInjectedHold(injected, *tasks_)) return;
    HoldNotice notice = *injected;
    model_.setInjectedHold(std::nullopt);
    session_->state.hold = std::move(notice);
    session_->notify();
}

void ProjectBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cards still to build fill whatever height the next pass finds.
    if (event->size().width() == computedWidth_) return;
    resizing_ = true;
    recompute();
    resizing_ = false;
}

void ProjectBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    views_->everShown = true;
    takeInjectedHold();
    if (views_->buildsOnShow && !views_->fadeFirst) {
        views_->buildsOnShow = false;
        applyColumns();
        placeInsertionLines();
    }
    QMetaObject::invokeMethod(this, [this] { putKeyboardOnFocused(); }, Qt::QueuedConnection);
}

QWidget* ProjectBoard::canvas() const noexcept
{
    return views_->row;
}

QRect ProjectBoard::cardRect(std::int64_t taskId) const
{
    const auto found = views_->cards.find(taskId);
    if (found == views_->cards.end() || !found->second.slot) return {};
    QWidget* card = found->second.slot->card();
    const auto* taskCard = dynamic_cast<TaskCard*>(card);
    const QRectF frame = taskCard ? taskCard->frameRect() : QRectF(card->rect());
    return QRectF(card->mapTo(views_->row, frame.topLeft()), frame.size()).toAlignedRect();
}

QRect ProjectBoard::columnRect(std::int64_t stageId) const
{
    const auto* column = views_->column(stageId);
    if (!column) return {};
    const int bleed = BoardColumn::bleed;
    return column->view->geometry().adjusted(bleed, bleed, -bleed, -bleed);
}

BoardColumn* ProjectBoard::columnView(std::int64_t stageId) const
{
    const auto* column = views_->column(stageId);
    return column ? column->view : nullptr;
}

QWidget* ProjectBoard::cardView(std::int64_t taskId) const
{
    const auto found = views_->cards.find(taskId);
    return found == views_->cards.end() || !found->second.slot ? nullptr : found->second.slot->card();
}

HoldCallout* ProjectBoard::holdCallout() const
{
    return views_->callout;
}

HiddenStrip* ProjectBoard::hiddenStrip() const
{
    return views_->hidden;
}

BoardChangesStrip* ProjectBoard::changesStrip() const
{
    return views_->changes;
}

FlightLayer& ProjectBoard::flightLayer() const
{
    return *views_->flightLayer;
}

PriorityDrag& ProjectBoard::drag() const
{
    return *views_->drag;
}

CardFlights& ProjectBoard::flights() const
{
    return *views_->flights;
}

void ProjectBoard::receiveDrop(const std::vector<std::int64_t>& ids, std::optional<TaskPlace> place, const Stage& target)
{
    app::receiveDrop(moveContext(), ids, place, target, *tasks_);
}

std::vector<BoardMenuEntry> ProjectBoard::cardMenuFor(const TaskSummary& card) const
{
    const auto* column = board_->column(card.stage.id);
    return cardMenu(card, *project_, column ? column->cards : std::vector<TaskSummary>{}, model_.isSample());
}

std::vector<BoardMenuEntry> ProjectBoard::columnMenuFor(const Stage& stage) const
{
    return columnMenu(stage, *project_, model_.hiddenColumns(*project_));
}

void ProjectBoard::runCommand(const BoardMenuEntry& entry, const TaskSummary* card, const Stage& stage)
{
    struct Run {
        ProjectBoard& board;
        const TaskSummary* card;
        const Stage& stage;
        void operator()(BoardCommand::None) const {}
        void operator()(BoardCommand::OpenTask open) const { board.model_.openTask(open.taskId); }
        void operator()(const BoardCommand::MoveTo& move) const
        {
            if (card) startBoardMove(board.moveContext(), moveCard(board.moveContext(), *card, move.stage, std::nullopt));
        }
        void operator()(BoardCommand::Place place) const
        {
            if (card) startBoardMove(board.moveContext(), placeCard(board.moveContext(), *card, place.place));
        }
        void operator()(const BoardCommand::SetLabel& label) const
        {
            if (card) spawn(board.model_.executor(), board.model_.setTaskLabel(card->id, label.labelId, label.labelName));
        }
        void operator()(BoardCommand::CopyIdentifier) const
        {
            if (card) Clipboard::copyPlainText(card->identifier);
        }
        void operator()(BoardCommand::DeleteTask) const
        {
            if (!card) return;
            board.session_->state.deleting = TaskToDelete{card->id, card->identifier, card->title};
            board.session_->notify();
        }
        void operator()(const BoardCommand::HideStage& hide) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::hide(hide.stage.id));
        }
        void operator()(const BoardCommand::ShowStage& show) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::set(show.stage.id, !show.shown));
        }
        void operator()(BoardCommand::ShowAllColumns) const
        {
            board.model_.setHiddenColumns(*board.project_, HiddenColumnsChange::replace({}));
        }
        void operator()(BoardCommand::NewTask) const
        {
            if (board.actions_.newTask) board.actions_.newTask();
        }
    };
    std::visit(Run{*this, card, stage}, entry.command.value);
}

void ProjectBoard::clickCard(std::int64_t taskId, Qt::KeyboardModifiers modifiers)
{
    const TaskSummary* card = findTask(taskId);
    if (!card) return;
    const CardClickKeys keys{modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
    const auto opens = app::clickCard(session_->state.selection, taskId, keys, board_->cardIds(card->stage.id));
    session_->notify();
    if (opens) model_.openTask(*opens);
}

void ProjectBoard::clearSelection()
{
    if (session_->state.selection.isEmpty()) return;
    session_->state.selection.clear();
    session_->notify();
}

std::vector<std::int64_t> ProjectBoard::beginCardDrag(std::int64_t taskId)
{
    const BoardDragStart start = boardDragStart(taskId, board_->selectedInBoardOrder);
    if (start.clearsSelection) clearSelection();
    return start.ids;
}

void ProjectBoard::setTargeted(std::optional<std::int64_t> stageId)
{
    if (session_->state.targeted == stageId) return;
    session_->state.targeted = stageId;
    session_->notify();
}

void ProjectBoard::toggleShowsAllComplete()
{
    session_->state.showsAllComplete = !session_->state.showsAllComplete;
    restartKeyedTasks();
    session_->notify();
}

Task<void> ProjectBoard::holdAction(HoldNotice::Action action)
{
    if (!session_->state.hold) return boardNoHoldWork();
    return app::performHoldAction(BoardHoldContext{moveContext(), *tasks_}, *session_->state.hold, action);
}

void ProjectBoard::performHoldAction(HoldNotice::Action action)
{
    if (session_->state.hold) spawn(model_.executor(), holdAction(action));
}

const TaskSummary* ProjectBoard::findTask(std::int64_t taskId) const
{
    const auto found = std::find_if(tasks_->begin(), tasks_->end(), [taskId](const TaskSummary& task) { return task.id == taskId; });
    return found == tasks_->end() ? nullptr : &*found;
}

void ProjectBoard::dismissHold(const std::string& noticeId)
{
    app::dismissHold(*session_, noticeId);
}

void ProjectBoard::openPrerequisite(const std::string& identifier)
{
    const auto& store = model_.store();
    const std::vector<TaskSummary>* stored = nullptr;
    if (store) {
        const auto& lists = store->taskLists();
        if (const auto found = lists.find(project_->id); found != lists.end()) stored = &found->second;
    }
    app::openPrerequisite(model_, identifier, *tasks_, stored);
}

} // namespace kestrove::app
