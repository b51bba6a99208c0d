#include "Kestrove/TaskPage/TaskDetailView.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/TaskPage/AIAdjustmentNote.h"

#include "Kestrove/Inspector/TaskImagesSection.h"

#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/PageActions.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextEntry.h"
#include "Kestrove/History/TaskPagePreview.h"
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/History/TaskStanding.h"
#include "Kestrove/History/TaskWorkHistory.h"
#include "Kestrove/Inspector/TaskCommitsLoader.h"
#include "Kestrove/Inspector/TaskInspector.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Model/ScreenshotFolder.h"
#include "Kestrove/TaskPage/BlockersSection.h"
#include "Kestrove/TaskPage/ChecklistSection.h"
#include "Kestrove/TaskPage/CriteriaSection.h"
#include "Kestrove/TaskPage/FoldedPlanLine.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/TaskPage/NextStepBar.h"
#include "Kestrove/TaskPage/PrerequisitesSection.h"
#include "Kestrove/TaskPage/SubtasksSection.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/TaskPage/TaskEditor.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

// ---- Work that outlives the page ----------------------------------------------------------------

namespace {

Task<void> loadPageTask(std::shared_ptr<WorkspaceStore> store, std::weak_ptr<TaskPageSession> weakSession,
                        std::int64_t taskId)
{
    if (store) co_await store->loadTask(taskId);
    const auto session = weakSession.lock();
    if (!session || session->state.taskId != taskId) co_return;
    session->state.loadedId = taskId;
    session->notify();
}

Task<void> markPageArrival(std::weak_ptr<TaskPageSession> weakSession, std::optional<std::int64_t> taskId)
{
    const auto session = weakSession.lock();
    if (!session || !taskId || session->state.arrived == taskId) co_return;
    session->state.arrived = taskId;
    session->notify();
}

Task<void> loadClientShareData(std::shared_ptr<WorkspaceStore> store, std::optional<std::int64_t> taskId,
                               std::int64_t projectId)
{
    if (!store || !taskId) co_return;
    co_await store->loadProjectConcourse(projectId, true);
    const auto& concourses = store->projectConcourse();
    const auto found = concourses.find(projectId);
    if (!loadsClientShare(found == concourses.end() ? nullptr : &found->second)) co_return;
    co_await store->loadConcourseShare(*taskId);
}

Task<void> editingShownTask(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, TaskChanges changes)
{
    auto editing = store->editTask(taskId, std::move(changes));
    co_await std::move(editing);
}

Task<void> nothingForTheNotice()
{
    co_return;
}

void setPageHold(TaskPageSession& session, std::optional<HoldNotice> notice)
{
    session.state.hold = std::move(notice);
    session.notify();
}

} // namespace

Task<void> saveTaskEdit(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, TaskDetail shown,
                        TaskEditorDraft draft)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    const std::int64_t taskId = shown.id;
    TaskChanges changes = makeChanges(draft, shown);
    session->state.editDraft.reset();
    session->notify();
    AppModel::Operation edit = [store, taskId, changes] { return editingShownTask(store, taskId, changes); };
    // Built before the await: GCC 12 mishandles temporaries inside co_await.
    auto performing = model->perform(std::string(Copy::TaskPage::taskUpdated), std::move(edit));
    const bool saved = co_await std::move(performing);
    if (saved || !model || !model->store()) co_return;
    // Typed text is never lost: the editor opens again with it while the Task is still there.
    if (!model->store()->taskDetails().contains(taskId)) co_return;
    session->state.editDraft = std::move(draft);
    session->state.editing = true;
    session->notify();
}

Task<void> moveTaskFromPage(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, TaskSummary task,
                            Stage stage, std::optional<ProjectDetail> project)
{
    if (!model || !model->store()) co_return;
    auto moving = model->moveTask(std::move(task), std::move(stage), std::move(project), std::nullopt);
    auto notice = co_await std::move(moving);
    // A success or a reported failure clears a notice shown before.
    setPageHold(*session, std::move(notice));
}

Task<void> performHoldAction(QPointer<AppModel> model, std::shared_ptr<TaskPageSession> session, HoldNotice notice,
                             HoldNotice::Action action, TaskDetail shown, std::optional<ProjectDetail> project)
{
    if (!model) co_return;
    switch (action) {
    case HoldNotice::Action::approveReadiness: {
        auto approving = model->approveReadiness(notice, shown.summary());
        auto next = co_await std::move(approving);
        setPageHold(*session, std::move(next));
        break;
    }
    case HoldNotice::Action::move: {
        // The Task as the store has it now; the page's copy when the store has none.
        TaskSummary summary = shown.summary();
        if (const auto& store = model->store()) {
            const auto& details = store->taskDetails();
            if (const auto found = details.find(shown.id); found != details.end()) summary = found->second.summary();
        }
        auto moving = moveTaskFromPage(model, session, std::move(summary), notice.target, std::move(project));
        co_await std::move(moving);
        break;
    }
    case HoldNotice::Action::openTask: setPageHold(*session, std::nullopt); break;
    }
}

// ---- The page -----------------------------------------------------------------------------------

namespace {

// The hold notice comes and goes 6 points above its place on the page's motion, whose Reduce Motion
// form is its short ease-in-out: the notice still comes down on it, read at the change.
const Animation& taskPageHoldMotion()
{
    static const Animation reduced = Animation::reducedMotion().keepingAll();
    static const Animation standard = Animation::standard().keepingAll();
    return reducesMotion() ? reduced : standard;
}

QString taskPageText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

IconButton* taskPageToolbarButton(const char* name, const char* symbol, QWidget* parent)
{
    auto* button = new IconButton(IconButtonStyle{28}, parent);
    button->setObjectName(QLatin1String(name));
    const std::string shown(symbol);
    button->setGlyph([shown](QPainter& painter, const QRectF& box, const QColor& ink) {
        const double side = 15;
        drawSymbol(painter, shown, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), ink);
    });
    return button;
}

// The description: selectable, line-spaced, white space as written.
QString taskDescriptionHTML(const std::string& text)
{
    QString escaped = QString::fromStdString(text).toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div style=\"white-space: pre-wrap; line-height: 23px;\">%1</div>").arg(escaped);
}

// Keeps the column at most `columnWidth` wide and centred in whatever width the page has.
class TaskPageCentring final : public QWidget {
public:
    TaskPageCentring(QWidget* column, QWidget* parent) : QWidget(parent), column_(column)
    {
        column_->setParent(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return columnHeight(columnWidthFor(held_.value_or(width))); }
    // The height the column was placed at, at the width it stands at: the scroll area asks at every
    // turn, and at passing widths before the page is shown, where measuring would lay it out anew.
    QSize sizeHint() const override { return {TaskDetailView::columnWidth, placedHeight_}; }
    QSize minimumSizeHint() const override { return {200, 0}; }

    // Lays the column out once at the width it has in a room `width` wide, as `motion` plays that
    // change: while it does, the room on its way there lays nothing out again, so no line wraps
    // anew on the way and what follows it glides once.
    void layOutAt(int width, const LayoutMotion& motion)
    {
        held_ = width;
        motion_ = &motion;
        laying_ = true;
        place();
        if (QLayout* layout = column_->layout()) layout->activate();
    }

    // The change made: from here the hold lasts as long as the motion plays.
    void madeChange()
    {
        laying_ = false;
        place();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            place();
            updateGeometry();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // What changed while it was hidden asked for no placing.
        place();
    }

private:
    static int columnWidthFor(int width) { return std::min(width, TaskDetailView::columnWidth); }
    // The column's layout answers -1 when nothing in it depends on the width.
    int columnHeight(int width) const
    {
        const int height = column_->heightForWidth(width);
        return std::max(0, height >= 0 ? height : column_->sizeHint().height());
    }
    void place()
    {
        if (held_ && !laying_ && !(motion_ && motion_->playing())) held_.reset();
        const int width = columnWidthFor(held_.value_or(this->width()));
        const int height = columnHeight(width);
        // Centred at the width it is drawn at, which a change playing in it holds on its way; wider
        // than the room, the room's edge cuts it.
        const int drawn = std::clamp(width, column_->minimumWidth(), column_->maximumWidth());
        column_->setGeometry(std::max(0, (this->width() - drawn) / 2), 0, width,
                             std::max(height, column_->minimumHeight()));
        // A column whose change plays keeps the height it has on its way.
        const int standing = column_->height();
        if (minimumHeight() != standing) setMinimumHeight(standing);
        if (placedHeight_ != height) {
            placedHeight_ = height;
            updateGeometry();
        }
    }

    QWidget* column_;
    int placedHeight_ = 0;
    std::optional<int> held_;
    QPointer<const LayoutMotion> motion_;
    bool laying_ = false;
};

// A section's box, laid out at the height its layout asks for the width it gets.
QWidget* taskPageBlock(const char* name, QWidget* parent, int spacing)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return block;
}

} // namespace

// The inline composer's card: a rounded surface with a hairline border.
class TaskPageComposerCard final : public QWidget {
public:
    explicit TaskPageComposerCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("updateComposerCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(resolve(P::surface, *this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The column's layout: while the column's room opens or closes, what it holds stays at the width
// it rests at, laid out once, the room cutting it off at the page's trailing edge.
class TaskPageHeldColumnLayout final : public QVBoxLayout {
public:
    explicit TaskPageHeldColumnLayout(QWidget* column) : QVBoxLayout(column) {}

    int held() const noexcept { return held_; }
    void hold(int width) { held_ = width; }
    void setGeometry(const QRect& rect) override
    {
        QVBoxLayout::setGeometry(rect.width() < held_ ? QRect(rect.topLeft(), QSize(held_, rect.height())) : rect);
    }

private:
    int held_ = 0;
};

// An item's sizes alone, for working out beside a layout where it would place the item.
class TaskPageMeasuredItem final : public QLayoutItem {
public:
    explicit TaskPageMeasuredItem(const QLayoutItem& item)
        : minimum_(item.minimumSize()), hint_(item.sizeHint()), maximum_(item.maximumSize()),
          expanding_(item.expandingDirections())
    {
    }
    QSize sizeHint() const override { return hint_; }
    QSize minimumSize() const override { return minimum_; }
    QSize maximumSize() const override { return maximum_; }
    Qt::Orientations expandingDirections() const override { return expanding_; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override { geometry_ = rect; }
    QRect geometry() const override { return geometry_; }

private:
    QSize minimum_;
    QSize hint_;
    QSize maximum_;
    Qt::Orientations expanding_;
    QRect geometry_;
};

// A widget's sizes as its layout would take them were it shown, hidden or not.
class TaskPageShownItem final : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    bool isEmpty() const override { return false; }
};

// The inspector's column: between its least and greatest widths, ideally 300; on the panel colour
// while it holds no inspector.
class TaskPageInspectorColumn final : public QWidget {
public:
    explicit TaskPageInspectorColumn(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("inspectorColumn"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        layout_ = new TaskPageHeldColumnLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        rest();
    }
    QSize sizeHint() const override { return {InspectorColumn::idealWidth, 0}; }

    // Whether the column shows, or is sliding in.
    bool target() const noexcept { return target_; }
    // Shown or hidden at once, ending a slide.
    void setShown(bool shown)
    {
        target_ = shown;
        comeBackToTabChain(*this);
        stopAnimations(*this);
        settleLook(*this);
        rest();
        setVisible(shown);
    }
    // Opens its room from the page's trailing edge, or closes it, on the page motion: the page's
    // content glides in step to where it stands beside the room's end, and the inspector slides
    // with the room's edge. A toggle on the way turns back from the width it has. Under Reduce Motion it only
    // fades: it takes its room at once, or gives it back once faded.
    // Answers the width it slides to; none where it only fades.
    std::optional<int> slide(bool in)
    {
        target_ = in;
        // Tab passes over what is leaving.
        if (in)
            comeBackToTabChain(*this);
        else
            leaveTabChain(*this);
        stopAnimations(*this);
        if (reducesMotion()) {
            fade(in);
            return std::nullopt;
        }
        const int from = isHidden() ? 0 : width();
        if (in) {
            // A fade on its way back to the page ends where it is drawn.
            if (const MotionLook drawn = motionLookOf(*this); drawn == MotionLook{}) {
                settleLook(*this);
            } else {
                changeLook(*this, drawn, {}, Animation::standard());
            }
            // Held at the width it starts from before it shows: showing lays the page out, which
            // would give the column its resting room for a frame before the slide takes it back.
            rest();
            const int to = restingWidth();
            if (from != to) {
                layout_->hold(to);
                setFixedWidth(from);
            }
            show();
            if (from == to) return to;
            animate(
                this, Animation::standard(), 0, from, to,
                [this](double shown) { setFixedWidth(static_cast<int>(std::lround(shown))); }, [this] { rest(); });
            return to;
        }
        if (from == 0) {
            rest();
            hide();
            return 0;
        }
        layout_->hold(std::max(layout_->held(), from));
        setFixedWidth(from);
        animate(
            this, Animation::standard(), 0, from, 0,
            [this](double shown) { setFixedWidth(static_cast<int>(std::lround(shown))); },
            [this] {
                hide();
                rest();
            });
        return 0;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::canvas, *this));
        painter.fillRect(QRectF(0, 0, 1, height()), resolve(P::line, *this));
    }

private:
    // Between its bounds again, what it holds following its width.
    void rest()
    {
        layout_->hold(0);
        setMinimumWidth(InspectorColumn::minimumWidth);
        setMaximumWidth(InspectorColumn::maximumWidth);
    }
    // The width the page's layout gives the column between its bounds, worked out beside that
    // layout: the page is laid out once a frame on the way there, and not at that width first.
    int restingWidth()
    {
        auto* sides = static_cast<QBoxLayout*>(parentWidget()->layout());
        QHBoxLayout measure;
        measure.setContentsMargins(sides->contentsMargins());
        measure.setSpacing(sides->spacing());
        const TaskPageShownItem resting(this);
        TaskPageMeasuredItem* room = nullptr;
        for (int index = 0; index < sides->count(); ++index) {
            QLayoutItem* item = sides->itemAt(index);
            const bool own = item->widget() == this;
            if (!own && item->isEmpty()) continue;
            const QLayoutItem& sized = own ? static_cast<const QLayoutItem&>(resting) : *item;
            auto* measured = new TaskPageMeasuredItem(sized);
            if (own) room = measured;
            measure.addItem(measured);
            measure.setStretch(measure.count() - 1, sides->stretch(index));
        }
        measure.setGeometry(parentWidget()->rect());
        return room ? room->geometry().width() : InspectorColumn::idealWidth;
    }
    void fade(bool in)
    {
        const MotionLook drawn = motionLookOf(*this);
        const Animation& reduced = motion(Animation::standard(), true);
        MotionLook faded;
        faded.opacity = 0;
        if (in) {
            const bool hidden = isHidden();
            rest();
            show();
            changeLook(*this, hidden ? faded : drawn, {}, reduced);
            return;
        }
        // It keeps the room it has, a slide's too, until it has faded.
        changeLook(*this, drawn, faded, reduced, [this] {
            hide();
            settleLook(*this);
            rest();
        });
    }

    TaskPageHeldColumnLayout* layout_ = nullptr;
    bool target_ = true;
};

TaskDetailView::TaskDetailView(AppModel& model, std::int64_t taskId, QWidget* parent)
    : QWidget(parent), model_(model), session_(std::make_shared<TaskPageSession>())
{
    setObjectName(QStringLiteral("taskDetailView"));
    session_->state.taskId = taskId;
    textEntry_ = new TextEntry(this);

    // The page's states on the leading side, the inspector's column beside them.
    auto* sides = new QHBoxLayout(this);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(0);
    auto* frame = new QVBoxLayout;
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    sides->addLayout(frame, 1);
    inspectorColumn_ = new TaskPageInspectorColumn(this);
    sides->addWidget(inspectorColumn_);

    spinner_ = new QWidget(this);
    spinner_->setObjectName(QStringLiteral("taskPageSpinner"));
    auto* centred = new QVBoxLayout(spinner_);
    centred->addWidget(new ProgressSpinner(16, spinner_), 0, Qt::AlignCenter);
    frame->addWidget(spinner_, 1);

    previewScroll_ = new QScrollArea(this);
    previewScroll_->setObjectName(QStringLiteral("taskPagePreviewScroll"));
    previewScroll_->setFrameShape(QFrame::NoFrame);
    previewScroll_->setWidgetResizable(true);
    previewScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Named before anything reads it, as the preview comes later: its reading is made once.
    nameScrollStop(*previewScroll_, qt(Copy::TaskPage::task));
    // At the loaded page's width, whether either scrolls: the one takes the other's place.
    layScrollBarOverContent(*previewScroll_);
    frame->addWidget(previewScroll_, 1);
    previewScroll_->hide();

    unavailableHost_ = new QWidget(this);
    unavailableHost_->setObjectName(QStringLiteral("taskPageUnavailable"));
    auto* noticeColumn = new QVBoxLayout(unavailableHost_);
    noticeColumn->setContentsMargins(0, 0, 0, 0);
    noticeColumn->addStretch(1);
    noticeColumn->addStretch(1);
    frame->addWidget(unavailableHost_, 1);
    unavailableHost_->hide();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("taskPageScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("taskPageColumn"));
    stack_ = new QVBoxLayout(column_);
    stack_->setContentsMargins(48, 14, 48, 64);
    // A hovered image tile's shadow and lift reach past its section, into the page's margins.
    ShadowHost::on(*column_);
    stack_->setSpacing(32);
    setScrolledContent(*scroll_, new TaskPageCentring(column_, nullptr), qt(Copy::TaskPage::task));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    frame->addWidget(scroll_, 1);
    scroll_->hide();

    holdSlot_ = taskPageBlock("holdSlot", column_, 0);
    holdSlot_->hide();
    // The hold notice comes and goes 6 points above its place while the page below glides, under
    // Reduce Motion too.
    LayoutMotion::setTransition(*holdSlot_, ShiftFade{QSizeF(0, -6), QSizeF(0, -6)});
    // Followed deep: the column's change as the inspector slides wraps lines anew inside its
    // sections, and what follows them there glides too.
    columnMotion_ = new LayoutMotion(*column_, LayoutMotion::Options{.depth = 16});

    plan_ = taskPageBlock("planBlock", column_, 44);
    auto* planColumn = static_cast<QVBoxLayout*>(plan_->layout());
    planColumn->setContentsMargins(0, 12, 0, 0);
    // Its sections only: what they hold plays in their own rooms.
    planMotion_ = new LayoutMotion(*plan_);

    brief_ = taskPageBlock("briefBlock", plan_, 14);
    auto* briefColumn = static_cast<QVBoxLayout*>(brief_->layout());
    briefColumn->addWidget(new SectionHeader(std::string(Copy::TaskPage::briefTitle), std::nullopt, nullptr, brief_));
    briefColumn_ = briefColumn;
    callSource_ = new QWidget(brief_);
    callSource_->setObjectName(QStringLiteral("callSource"));
    auto* sourceRow = new QHBoxLayout(callSource_);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->setSpacing(6);
    sourceRow->addWidget(new SymbolView("waveform", 12, P::text2, callSource_), 0, Qt::AlignVCenter);
    auto* sourceText = new ThemedLabel(QString(), P::text2, callSource_);
    sourceText->setObjectName(QStringLiteral("callSourceText"));
    sourceText->setFont(systemFont(12));
    sourceRow->addWidget(sourceText, 1);
    briefColumn->addWidget(callSource_);
    auto* description = new ThemedLabel(QString(), P::text1, brief_);
    description->setObjectName(QStringLiteral("description"));
    description->setFont(systemFont(14));
    description->setTextFormat(Qt::RichText);
    description->setWordWrap(true);
    description->setMaximumWidth(640);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // New words take their height on the Brief's curve, what follows gliding with it.
    LayoutMotion::setSizeFollows(*description);
    description_ = description;
    briefColumn->addWidget(description_);
    auto* placeholder = new ThemedLabel(taskPageText(Copy::TaskPage::noDescriptionYet), P::text3, brief_);
    placeholder->setObjectName(QStringLiteral("noDescription"));
    placeholder->setFont(systemFont(13));
    placeholder_ = placeholder;
    briefColumn->addWidget(placeholder_);
    planColumn->addWidget(brief_);

    // The discussion comes and goes over the Work History in a room of their own, which plays it:
    // the history glides as the discussion's room and the gap under it open and close.
    auto* lastBlocks = taskPageBlock("", plan_, 44);
    new LayoutMotion(*lastBlocks);
    planColumn->addWidget(lastBlocks);
    history_ = taskPageBlock("workHistoryBlock", lastBlocks, 14);
    // The update composer comes and goes in the block's own room: the history below glides as the
    // composer's room opens and closes.
    historyMotion_ = new LayoutMotion(*history_);
    auto* addUpdate = new StyledButton(SecondaryButtonStyle{ControlSize::small}, nullptr);
    addUpdate->setObjectName(QStringLiteral("addUpdateButton"));
    addUpdate->setText(taskPageText(Copy::TaskPage::addUpdate));
    addUpdate->setToolTip(taskPageText(Copy::TaskPage::addUpdateHelp));
    connect(addUpdate, &QAbstractButton::clicked, this, [this] { setAddingUpdate(true); });
    // The header keeps the button's height while the composer stands in for it, so the title
    // does not move as the button fades.
    QSizePolicy keepsItsRoom = addUpdate->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    addUpdate->setSizePolicy(keepsItsRoom);
    addUpdate_ = addUpdate;
    static_cast<QVBoxLayout*>(history_->layout())
        ->addWidget(
            new SectionHeader(std::string(Copy::TaskPage::workHistoryTitle), std::nullopt, addUpdate, history_));
    static_cast<QVBoxLayout*>(lastBlocks->layout())->addWidget(history_);

    deleteConfirmation_ = new DeleteTaskConfirmation(*this, model_, [weak = std::weak_ptr(session_)] {
        if (const auto session = weak.lock()) {
            session->state.deleting.reset();
            session->notify();
        }
    });

    session_->changed = [this] { stateChanged(); };

    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), taskId, [this](std::int64_t id) {
        return loadPageTask(model_.store(), session_, id);
    });
    arrival_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model_.executor(), std::nullopt,
        [this](std::optional<std::int64_t> id) { return markPageArrival(session_, id); });
    shareLoad_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model_.executor(), std::nullopt, [this](std::optional<std::int64_t> id) {
            const TaskDetail* shown = detail();
            return loadClientShareData(model_.store(), id, shown ? shown->projectId : 0);
        });

    // The lower sections load the shown Task's commits afresh on every appearance.
    commitsLoader_ = new TaskCommitsLoader(model_, *plan_, std::nullopt, true);

    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::taskDetails:
        case StoreProperty::taskLists:
        case StoreProperty::projectDetails:
        case StoreProperty::connection: recompute(); break;
        default: break;
        }
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        switch (property) {
        case AppProperty::isSample:
        case AppProperty::isInspectorPresented:
        case AppProperty::store: recompute(); break;
        default: break;
        }
    });
    recompute();
}

TaskDetailView::~TaskDetailView()
{
    session_->changed = nullptr;
    // Leaving the screen for good.
    model_.setUnavailableTaskId(unavailableAfterLeaving(model_.unavailableTaskId(), session_->state.taskId));
}

const TaskDetail* TaskDetailView::detail() const
{
    const auto& store = model_.store();
    if (!store) return nullptr;
    const auto& details = store->taskDetails();
    const auto found = details.find(session_->state.taskId);
    return found == details.end() ? nullptr : &found->second;
}

const ProjectDetail* TaskDetailView::project() const
{
    const TaskDetail* shown = detail();
    const auto& store = model_.store();
    return shown && store ? store->projectDetail(*shown) : nullptr;
}

bool TaskDetailView::inspectorShown() const
{
    return InspectorColumn::shown(model_.isInspectorPresented(),
                                  isTaskUnavailable(detail() != nullptr, state().loadedId, state().taskId));
}

QString TaskDetailView::pageTitle() const
{
    const TaskDetail* shown = detail();
    if (shown) return QString::fromStdString(TaskWindowTitle::of(*shown).joined());
    if (preview_ && previewScroll_->isVisibleTo(this))
        return QString::fromStdString(TaskWindowTitle{preview_->task().identifier, preview_->task().title}.joined());
    return QString();
}

HoldCallout* TaskDetailView::holdCallout() const
{
    return hold_;
}

TaskEditor* TaskDetailView::editor() const
{
    return editor_;
}

QAbstractButton* TaskDetailView::stageButton() const
{
    return stageButton_;
}

QMenu* TaskDetailView::stageMenu() const
{
    return stageMenu_;
}

QAbstractButton* TaskDetailView::editButton() const
{
    return editButton_;
}

QAbstractButton* TaskDetailView::moreButton() const
{
    return moreButton_;
}

QMenu* TaskDetailView::moreMenu() const
{
    return moreMenu_;
}

QAbstractButton* TaskDetailView::inspectorButton() const
{
    return inspectorButton_;
}

// The column shows while the inspector is presented and the Task is not unavailable; it holds the
// inspector while the store holds the Task, and stays empty before.
void TaskDetailView::applyInspector()
{
    // A toggle of the flag slides the column; a change of the Task's availability does not.
    const bool presented = model_.isInspectorPresented();
    const bool toggled = presentedShown_ && *presentedShown_ != presented;
    presentedShown_ = presented;
    if (toggled && inspectorButton_) AccessibleActions::selectionChanged(*inspectorButton_);
    auto& column = static_cast<TaskPageInspectorColumn&>(*inspectorColumn_);
    if (column.target() != inspectorShown()) {
        // The keyboard in an inspector that leaves is the page's at once, not the sliding column's
        // until it has gone.
        // The page's first control rather than its pane: a pane is heard as nothing of what it holds.
        if (!inspectorShown()) handOnFocus(column, {firstControlIn(*scroll_), scroll_, previewScroll_});
        if (toggled && isVisible()) {
            if (const auto end = column.slide(inspectorShown())) playPageColumnInRoom(width() - *end);
        } else {
            column.setShown(inspectorShown());
        }
    }
    const TaskDetail* shown = detail();
    if (!shown) {
        if (inspector_) inspector_->hide();
        return;
    }
    const ProjectDetail* loaded = project();
    auto projectShown = loaded ? std::optional<ProjectDetail>(*loaded) : std::nullopt;
    // Another Task gets an inspector of its own, with fresh view state.
    if (inspector_ && inspector_->taskId() != shown->id) {
        inspector_->hide();
        inspector_->deleteLater();
        inspector_ = nullptr;
    }
    if (!inspector_) {
        inspector_ = new TaskInspector(model_, *shown, std::move(projectShown), inspectorColumn_);
        inspectorColumn_->layout()->addWidget(inspector_);
    } else {
        inspector_->setInputs(*shown, std::move(projectShown));
    }
    inspector_->show();
}

// The page's column takes the layout it has beside the inspector's column at its end once, and
// glides to it on the slide's curve: laid out at the room's width on every frame, a line of the
// title would wrap anew on the way and push what follows in one frame.
void TaskDetailView::playPageColumnInRoom(int room)
{
    if (!scroll_->isVisible()) return;
    auto* centring = static_cast<TaskPageCentring*>(scroll_->widget());
    // The scroll bar lies over the column's margin: whether it shows there or not, the column has
    // the view's whole width.
    const int shown = room - (scroll_->width() - scroll_->viewport()->width());
    columnMotion_->play(Animation::standard(), [centring, shown, this] { centring->layOutAt(shown, *columnMotion_); });
    centring->madeChange();
}

bool TaskDetailView::screenshotMode() const
{
    const auto& defaults = model_.defaults();
    return defaults && screenshotFolder(*defaults);
}

void TaskDetailView::setTaskId(std::int64_t taskId)
{
    if (taskId == session_->state.taskId) return;
    changeTask(session_->state, taskId);
    arrivalPlayed_ = false;
    static_cast<KeyedTask<std::int64_t>*>(load_)->setKey(taskId);
    session_->notify();
}

QWidget* TaskDetailView::displayView(TaskPageDisplay display) const
{
    switch (display) {
    case TaskPageDisplay::loaded: return scroll_;
    case TaskPageDisplay::unavailable: return unavailableHost_;
    case TaskPageDisplay::preview: return previewScroll_;
    case TaskPageDisplay::spinner: break;
    }
    return spinner_;
}

void TaskDetailView::recompute()
{
    const TaskDetail* shown = detail();
    const auto& state = session_->state;
    const TaskSummary* listed = nullptr;
    if (const auto& store = model_.store(); store && !shown) {
        for (const auto& [projectId, tasks] : store->taskLists()) {
            for (const auto& task : tasks)
                if (task.id == state.taskId) {
                    listed = &task;
                    break;
                }
            if (listed) break;
        }
    }
    const auto display = taskPageDisplay(shown != nullptr, state.loadedId, state.taskId, listed != nullptr);
    const bool swapped = display != display_;
    // The loaded page and what stood in for it cross-fade: the one that goes fades where it stood
    // as the other fades in, where the ground showed between them.
    if (swapped && (display == TaskPageDisplay::loaded) != (display_ == TaskPageDisplay::loaded)) {
        QWidget* leaving = displayView(display_);
        if (leaving->isVisible()) fadeOutWhereItStood(*leaving, QSizeF(0, 0), motion(Animation::quick(), reducesMotion()), this);
    }
    // The keyboard on what shows goes on to what takes its place once that is there, quietly: to
    // the page's first control as its Task arrives, to the notice as it turns out not to be had. Qt
    // would throw it on as what it was on hides, out of the page (to the toolbar), and a screen
    // reader would hear that first.
    const bool handsOn = display == TaskPageDisplay::loaded || display == TaskPageDisplay::unavailable;
    bool keyboardGoesOn = swapped && handsOn && letGoOfFocus(*displayView(display_));
    display_ = display;

    spinner_->setVisible(display == TaskPageDisplay::spinner);
    applyPreview(display == TaskPageDisplay::preview ? listed : nullptr);
    unavailableHost_->setVisible(display == TaskPageDisplay::unavailable);
    scroll_->setVisible(display == TaskPageDisplay::loaded);
    const auto noticeText = UnavailableNotice::of(model_.isSample());
    auto* shownNotice = dynamic_cast<EmptyState*>(unavailable_);
    const bool noticeCurrent = shownNotice && shownNotice->messageLabel() &&
                               shownNotice->messageLabel()->text() == qt(noticeText.message);
    if (display == TaskPageDisplay::unavailable && !noticeCurrent) {
        const auto& notice = noticeText;
        if (unavailable_) {
            keyboardGoesOn = letGoOfFocus(*unavailable_) || keyboardGoesOn;
            unavailable_->hide();
            unavailable_->deleteLater();
        }
        auto* empty = new EmptyState(notice.title, notice.message, notice.symbol, unavailableHost_);
        empty->setObjectName(QStringLiteral("unavailableNotice"));
        static_cast<QVBoxLayout*>(unavailableHost_->layout())->insertWidget(1, empty, 0, Qt::AlignCenter);
        // Shown now, not on the layout's next turn, so that the keyboard can rest on it.
        if (unavailableHost_->isVisible()) empty->show();
        unavailable_ = empty;
    }
    if (swapped) {
        ShiftFade{}.insert(*displayView(display), Animation::quick());
    }

    if (shown) applyLoaded(*shown);
    static_cast<KeyedTask<std::optional<std::int64_t>>*>(arrival_)->setKey(
        shown ? std::optional<std::int64_t>(shown->id) : std::nullopt);
    static_cast<KeyedTask<std::optional<std::int64_t>>*>(shareLoad_)->setKey(
        shown ? clientShareKey(*shown, project()) : std::nullopt);
    commitsLoader_->setTaskId(shown ? std::optional<std::int64_t>(shown->id) : std::nullopt);
    setWindowTitle(pageTitle());
    applyInspector();
    applyToolbar();
    if (keyboardGoesOn && display == TaskPageDisplay::loaded) {
        if (QWidget* first = firstControlOnceShown(*scroll_)) first->setFocus(movedFocusReason());
    } else if (keyboardGoesOn) {
        // The notice holds nothing to press: the keyboard rests on its title, heard as what came,
        // and the next Tab goes on from the page.
        if (auto* notice = dynamic_cast<EmptyState*>(unavailable_)) notice->titleLabel()->setFocus(movedFocusReason());
    }
    keepUnavailableInStep();
    emit pageChanged();
}

void TaskDetailView::applyLoaded(const TaskDetail& task)
{
    if (!sign_) {
        sign_ = new TaskSign(model_, task, column_);
        bar_ = new NextStepBar(model_, task, project() ? std::optional<ProjectDetail>(*project()) : std::nullopt,
                               column_);
        bar_->setObjectName(QStringLiteral("nextStepBar"));
        bar_->setFocusCriteria([this] { focusCriteria(); });
        bar_->setHeld([this](HoldNotice notice) { showHold(std::move(notice)); });
        stack_->addWidget(sign_);
        standing_ = new TaskStanding(model_, task, project() ? std::optional<ProjectDetail>(*project()) : std::nullopt,
                                     column_);
        stack_->addWidget(standing_);
        stack_->addWidget(holdSlot_);
        stack_->addWidget(bar_);
        stack_->addWidget(plan_);
        stack_->addStretch(1);
        // The images section takes the Brief block and shows it first.
        auto* planColumn = static_cast<QVBoxLayout*>(plan_->layout());
        const int briefAt = planColumn->indexOf(brief_);
        imagesSection_ = new TaskImagesSection(model_, task, brief_, plan_);
        planColumn->insertWidget(briefAt, imagesSection_);
    } else {
        sign_->setTask(task);
        standing_->setInputs(task, project() ? std::optional<ProjectDetail>(*project()) : std::nullopt);
        imagesSection_->setTask(task);
        bar_->setInputs(task, project() ? std::optional<ProjectDetail>(*project()) : std::nullopt);
    }
    applyHold();
    applyBrief(task);
    applyPlan(task);
    applyHistory(task);
    playArrival();
}

// The preview shows while a listed Task's full record loads; it goes once the page has the record.
void TaskDetailView::applyPreview(const TaskSummary* listed)
{
    previewScroll_->setVisible(listed != nullptr);
    if (!listed) {
        if (preview_) {
            // A store notification may be on its way to the preview's own watch.
            QWidget* gone = previewScroll_->takeWidget();
            gone->hide();
            gone->deleteLater();
            preview_ = nullptr;
        }
        return;
    }
    if (preview_) {
        preview_->setTask(*listed);
        return;
    }
    preview_ = new TaskPagePreview(model_, *listed, nullptr);
    setScrolledContent(*previewScroll_, new TaskPageCentring(preview_, nullptr), qt(Copy::TaskPage::task));
}

void TaskDetailView::applyBrief(const TaskDetail& task)
{
    const auto block = BriefBlock::of(task);
    const auto adjustment = task.visibleAIAdjustment();
    const bool showsNote = block.showsAIAdjustment && adjustment;
    const bool comes = showsNote && !adjustmentNote_;
    QPointer<QWidget> leaving;
    if (adjustmentNote_ && !showsNote) leaving = std::exchange(adjustmentNote_, nullptr);
    const auto arrange = [&] {
        if (showsNote) {
            const bool canEdit = task.permissions.canEdit;
            if (adjustmentNote_) {
                adjustmentNote_->setTask(task.id, canEdit, *adjustment);
            } else {
                adjustmentNote_ = new AIAdjustmentNote(model_, task.id, canEdit, *adjustment, brief_);
                briefColumn_->insertWidget(1, adjustmentNote_);
                adjustmentNote_->show();
            }
        }
        callSource_->setVisible(block.callSource.has_value());
        if (block.callSource)
            callSource_->findChild<QLabel*>(QStringLiteral("callSourceText"))->setText(qt(*block.callSource));
        description_->setVisible(block.description.has_value());
        if (block.description) static_cast<QLabel*>(description_)->setText(taskDescriptionHTML(*block.description));
        placeholder_->setVisible(!block.description.has_value());
        if (!leaving) return;
        // Put back from the keyboard, the note goes under it: the keyboard rests on the wording put
        // back, where Qt would leave it nowhere, and Tab goes on from there.
        handOnFocus(*leaving, {}, description_);
        leaving->hide();
    };
    // The note of the Task shown fades in or out where it stands, and new words of its Brief take
    // their height, the wording and all below gliding to their new places; another Task's page
    // takes its own at once.
    const bool changes = comes || leaving || (shownBrief_ && shownBrief_->first == task.id && shownBrief_->second != block);
    if (changes && planTaskId_ == task.id)
        columnMotion_->play(Animation::standard(), arrange);
    else
        arrange();
    shownBrief_ = std::make_pair(task.id, block);
    delete leaving.data();
}

namespace {

// Takes a section off the page; the next record that asks for it gets a fresh one.
template <typename Section>
void dropPlanSection(Section*& section)
{
    if (!section) return;
    section->hide();
    section->deleteLater();
    section = nullptr;
}

} // namespace

void TaskDetailView::applyPlan(const TaskDetail& task)
{
    auto* planColumn = static_cast<QVBoxLayout*>(plan_->layout());
    // Sections keep what the user typed for one Task only.
    const bool sameTask = planTaskId_ == task.id;
    if (!sameTask) {
        dropPlanSection(checklist_);
        dropPlanSection(prerequisites_);
        dropPlanSection(blockers_);
        dropPlanSection(subtasks_);
        planTaskId_ = task.id;
    }
    const bool settled = criteria_ != nullptr;
    if (!criteria_) {
        criteria_ = new CriteriaSection(model_, task, plan_);
        // The bar's "Add criteria" scrolls to it by this name.
        criteria_->setObjectName(QLatin1String(criteriaScrollIdentifier));
        // After the Brief, which the images section holds.
        planColumn->insertWidget(planColumn->indexOf(imagesSection_ ? imagesSection_ : brief_) + 1, criteria_);
    } else {
        criteria_->setTask(task);
    }

    const auto flags = PlanFlags::of(task, session_->state.openSections);
    FoldedPlanLine::Inputs folded{task, flags.showsChecklist, flags.showsPrerequisites, flags.showsBlockers};
    // The block follows the Task and its opened sections on its 0.26 s curve, the same under Reduce
    // Motion: a section that comes fades in as its room opens and one that goes fades where it
    // stood, while the sections below glide and the folded line's buttons close up. Another Task's
    // sections come with the block's own arrival.
    const bool reshaped = flags.showsBlockers != (blockers_ != nullptr) ||
                          flags.showsChecklist != (checklist_ != nullptr) ||
                          flags.showsPrerequisites != (prerequisites_ != nullptr) ||
                          flags.showsSubtasks != (subtasks_ != nullptr) ||
                          (foldedLine_ && foldedPlanModel(folded) != foldedLine_->shown()) ||
                          // A section's first row or its last one brings or takes the box of its
                          // rows and the lines that come with them.
                          (checklist_ && checklist_->shown().rows.empty() != task.checklistSteps.empty()) ||
                          (prerequisites_ && prerequisites_->shown().rows.empty() != task.dependencies.empty());
    // A record that reshapes nothing while the block still moves moves on with it: taken at once,
    // it would end the glides where they are.
    const bool glides = settled && (reshaped || planMotion_->moving()) && sameTask && plan_->isVisible();
    planMotion_->play(Animation::gentle().keepingAll(), [&] { arrangePlan(task, flags, folded); }, glides);
}

void TaskDetailView::arrangePlan(const TaskDetail& task, const PlanFlags& flags, const FoldedPlanLine::Inputs& folded)
{
    auto* planColumn = static_cast<QVBoxLayout*>(plan_->layout());
    // Each section follows the one before it that is there.
    QWidget* previous = criteria_;
    const auto place = [&](QWidget* section, bool made) {
        planColumn->insertWidget(planColumn->indexOf(previous) + 1, section);
        if (made) section->show();
        previous = section;
    };
    if (flags.showsBlockers) {
        const bool made = !blockers_;
        if (made) blockers_ = new BlockersSection(model_, task, plan_);
        else blockers_->setTask(task);
        place(blockers_, made);
    } else {
        dropPlanSection(blockers_);
    }
    if (flags.showsChecklist) {
        const bool made = !checklist_;
        if (made) checklist_ = new ChecklistSection(model_, task, flags.checklistAutofocus, plan_);
        else checklist_->setTask(task);
        place(checklist_, made);
    } else {
        dropPlanSection(checklist_);
    }
    if (flags.showsPrerequisites) {
        const bool made = !prerequisites_;
        if (made) prerequisites_ = new PrerequisitesSection(model_, task, flags.prerequisitesAutofocus, plan_);
        else prerequisites_->setTask(task);
        place(prerequisites_, made);
    } else {
        dropPlanSection(prerequisites_);
    }

    if (!foldedLine_) {
        // The line sits closer to the section above it than sections sit to each other.
        foldedHost_ = new QWidget(plan_);
        foldedHost_->setObjectName(QStringLiteral("foldedPlanHost"));
        auto* hostColumn = new QVBoxLayout(foldedHost_);
        hostColumn->setContentsMargins(0, -24, 0, 0);
        foldedLine_ = new FoldedPlanLine(
            model_, folded, [this] { openSection(PlanSection::checklist); },
            [this] { openSection(PlanSection::prerequisites); }, foldedHost_);
        hostColumn->addWidget(foldedLine_);
    } else {
        foldedLine_->setInputs(folded);
    }
    foldedHost_->setVisible(!foldedLine_->isHidden());
    place(foldedHost_, false);

    const RouteColour route = task.project.routeColour;
    if (flags.showsSubtasks) {
        const bool made = !subtasks_;
        if (made) subtasks_ = new SubtasksSection(model_, task, route, plan_);
        else subtasks_->setInputs(task, route);
        place(subtasks_, made);
    } else {
        dropPlanSection(subtasks_);
    }

    if (!discussion_) {
        QWidget* lastBlocks = history_->parentWidget();
        discussion_ = new TaskDiscussion(model_, task, lastBlocks);
        discussion_->setObjectName(QStringLiteral("taskDiscussion"));
        static_cast<QVBoxLayout*>(lastBlocks->layout())->insertWidget(0, discussion_);
    } else {
        discussion_->setTask(task);
    }
}

void TaskDetailView::applyHistory(const TaskDetail& task)
{
    const auto block = WorkHistoryBlock::of(task, session_->state.addingUpdate);
    TaskWorkHistory::Inputs inputs{task.id, task.stage.category, task.project.name,
                                   project() ? project()->githubRepository : std::nullopt, task.project.routeColour};
    if (!workHistory_) {
        workHistory_ = new TaskWorkHistory(model_, std::move(inputs), history_);
        static_cast<QVBoxLayout*>(history_->layout())->addWidget(workHistory_);
    } else {
        workHistory_->setInputs(std::move(inputs));
    }
    const bool buttonChanges = addUpdate_->isHidden() == block.showsAddUpdate;
    const bool composerChanges = block.showsComposer != (composerCard_ && composerTaskId_ == task.id);
    if (!buttonChanges && !composerChanges) return;
    // The button and the composer fade in the block's room, in one change on the page motion, as
    // the history below glides.
    historyMotion_->play(Animation::standard(), [&] {
        // The button stands inside the header, deeper than the block's motion looks, so its
        // picture is left fading where it stood here; one that comes back fades in.
        if (buttonChanges && block.showsAddUpdate) {
            ShiftFade{}.insert(*addUpdate_, Animation::standard());
        } else if (buttonChanges) {
            fadeOutWhereItStood(*addUpdate_, {}, Animation::standard(), history_);
            addUpdate_->hide();
        }
        if (!composerChanges) return;
        if (composerCard_) {
            // The keyboard goes back to the button that opens it, where the person is, rather than
            // on to whatever follows, which the page would scroll to.
            if (keyboardIsIn(*composerCard_) && addUpdate_->isVisibleTo(this)) addUpdate_->setFocus(movedFocusReason());
            composerCard_->hide();
            composerCard_->deleteLater();
            composerCard_ = nullptr;
            composerTaskId_.reset();
        }
        if (!block.showsComposer) return;
        auto* card = new TaskPageComposerCard(history_);
        HumanUpdateComposer::Setup setup;
        setup.startingKind = HumanUpdateKind::progress;
        setup.cancel = [this] { setAddingUpdate(false); };
        setup.autofocus = true;
        setup.prominent = false;
        setup.done = [this] { setAddingUpdate(false); };
        auto* composer = new HumanUpdateComposer(model_, task.id, std::move(setup), card);
        card->layout()->addWidget(composer);
        static_cast<QVBoxLayout*>(history_->layout())->insertWidget(1, card);
        card->show();
        composerCard_ = card;
        composerTaskId_ = task.id;
    });
}

HumanUpdateComposer* TaskDetailView::updateComposer() const
{
    return composerCard_ ? composerCard_->findChild<HumanUpdateComposer*>() : nullptr;
}

void TaskDetailView::applyHold()
{
    const auto& notice = session_->state.hold;
    if (!notice) {
        if (hold_) {
            QPointer<HoldCallout> leaving = hold_;
            hold_ = nullptr;
            columnMotion_->play(taskPageHoldMotion(), [this] { holdSlot_->hide(); });
            leaving->hide();
            leaving->deleteLater();
        }
        return;
    }
    if (hold_) {
        if (hold_->notice() == *notice) return;
        // The callout stands: its words fade over where they stand, its room follows their height
        // and what follows it glides.
        const auto showing = hold_->fadeOutWhatItShows(Animation::standard());
        columnMotion_->play(Animation::standard(), [&] { hold_->setNotice(*notice); });
        hold_->fadeInWhatItShowsNow(showing, Animation::standard());
        return;
    }
    auto setup = HoldCallout::pageSetup();
    setup.showsPointer = false;
    setup.offersOpenTask = false;
    setup.lifetime = std::chrono::milliseconds(14000);
    QPointer<TaskDetailView> self(this);
    setup.perform = [self](HoldNotice::Action action) -> Task<void> {
        if (!self || !self->session_->state.hold) return nothingForTheNotice();
        const TaskDetail* shown = self->detail();
        if (!shown) return nothingForTheNotice();
        const ProjectDetail* project = self->project();
        return performHoldAction(QPointer<AppModel>(&self->model_), self->session_, *self->session_->state.hold,
                                 action, *shown, project ? std::optional<ProjectDetail>(*project) : std::nullopt);
    };
    setup.openPrerequisite = [self](const std::string& identifier) {
        if (self) self->openPrerequisite(identifier);
    };
    setup.dismiss = [self](const std::string& noticeId) {
        if (!self || !self->session_->state.hold || self->session_->state.hold->id != noticeId) return;
        self->dismissHold(*self->session_->state.hold);
    };
    auto* callout = new HoldCallout(*notice, std::move(setup), model_.executor(), holdSlot_);
    callout->setObjectName(QStringLiteral("pageHoldCallout"));
    holdSlot_->layout()->addWidget(callout);
    hold_ = callout;
    columnMotion_->play(taskPageHoldMotion(), [this, callout] {
        callout->show();
        holdSlot_->show();
    });
}

void TaskDetailView::playArrival()
{
    const auto& state = session_->state;
    if (arrivalPlayed_ || !arrivalShown(state.arrived, state.taskId, screenshotMode())) return;
    arrivalPlayed_ = true;
    // Screenshots show the page at rest.
    if (screenshotMode()) return;
    if (bar_) arriveFrom(*bar_, QSizeF(0, -8), Animation::gentle(), 0);
    arriveFrom(*plan_, QSizeF(0, -8), Animation::gentle(), 0.07);
}

void TaskDetailView::keepUnavailableInStep()
{
    if (!isVisible()) return;
    const bool unavailable = isTaskUnavailable(detail() != nullptr, state().loadedId, state().taskId);
    if (lastUnavailable_ == unavailable) return;
    lastUnavailable_ = unavailable;
    model_.setUnavailableTaskId(unavailableAfterChange(model_.unavailableTaskId(), state().taskId, unavailable));
}

void TaskDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    lastUnavailable_.reset();
    keepUnavailableInStep();
}

void TaskDetailView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    lastUnavailable_.reset();
    model_.setUnavailableTaskId(unavailableAfterLeaving(model_.unavailableTaskId(), state().taskId));
}

void TaskDetailView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::canvas, *this));
}

void TaskDetailView::stateChanged()
{
    const auto& state = session_->state;
    // A closed editor may wait for its deletion.
    if (state.editing && (!editor_ || !editor_->isVisible())) presentEditor();
    deleteConfirmation_->present(state.deleting);
    recompute();
}

// ---- Commands -----------------------------------------------------------------------------------

void TaskDetailView::startEditing()
{
    if (!detail() || !toolbar_.editEnabled) return;
    session_->state.editing = true;
    session_->notify();
}

namespace {

// The editor tells the page it closed through its save and cancel actions, before a save starts.
Task<void> awaitTaskEditor(TaskEditor* editor)
{
    co_await presentSheet(editor);
}

} // namespace

void TaskDetailView::presentEditor()
{
    const TaskDetail* shown = detail();
    if (!shown) {
        session_->state.editing = false;
        return;
    }
    std::weak_ptr<TaskPageSession> weak(session_);
    QPointer<AppModel> model(&model_);
    auto save = [weak, model, shown = *shown](TaskEditorDraft draft) {
        const auto session = weak.lock();
        if (!session || !model) return;
        session->state.editing = false;
        session->notify();
        // Against the Task as the page showed it when the editor saved.
        TaskDetail current = shown;
        if (const auto& store = model->store()) {
            const auto& details = store->taskDetails();
            if (const auto found = details.find(shown.id); found != details.end()) current = found->second;
        }
        spawn<void>(model->executor(), saveTaskEdit(model, session, std::move(current), std::move(draft)));
    };
    auto cancel = [weak] {
        const auto session = weak.lock();
        if (!session) return;
        session->state.editDraft.reset();
        session->state.editing = false;
        session->notify();
    };
    auto* editor = new TaskEditor(*shown, session_->state.editDraft, std::move(save), std::move(cancel), this);
    editor_ = editor;
    // The notice follows the Task as the app knows it while the sheet is open.
    connect(this, &TaskDetailView::pageChanged, editor, [this, editor] {
        if (const TaskDetail* current = detail()) editor->setTask(*current);
    });
    spawn<void>(model_.executor(), awaitTaskEditor(editor));
}

void TaskDetailView::moveTo(const Stage& stage)
{
    const TaskDetail* shown = detail();
    if (!shown) return;
    const ProjectDetail* loaded = project();
    spawn<void>(model_.executor(),
                moveTaskFromPage(QPointer<AppModel>(&model_), session_, shown->summary(), stage,
                                 loaded ? std::optional<ProjectDetail>(*loaded) : std::nullopt));
}

void TaskDetailView::askToDelete()
{
    const TaskDetail* shown = detail();
    if (!shown || !toolbar_.moreMenu) return;
    session_->state.deleting = taskToDelete(*shown);
    session_->notify();
}

void TaskDetailView::toggleInspector()
{
    model_.setIsInspectorPresented(!model_.isInspectorPresented());
}

void TaskDetailView::openSection(PlanSection section)
{
    if (!session_->state.openSections.insert(section).second) return;
    session_->notify();
}

void TaskDetailView::setAddingUpdate(bool adding)
{
    if (session_->state.addingUpdate == adding) return;
    session_->state.addingUpdate = adding;
    session_->notify();
}

void TaskDetailView::showHold(std::optional<HoldNotice> notice)
{
    setPageHold(*session_, std::move(notice));
}

void TaskDetailView::dismissHold(const HoldNotice& notice)
{
    auto next = afterDismiss(session_->state.hold, notice);
    if (next == session_->state.hold) return;
    setPageHold(*session_, std::move(next));
}

void TaskDetailView::openPrerequisite(const std::string& identifier)
{
    const TaskDetail* shown = detail();
    if (!shown) return;
    if (const auto taskId = prerequisiteToOpen(*shown, identifier)) model_.openTask(*taskId);
}

void TaskDetailView::focusCriteria()
{
    auto* criteria = column_->findChild<QWidget*>(QLatin1String(criteriaScrollIdentifier));
    if (criteria) {
        const QPoint at = criteria->mapTo(scroll_->widget(), QPoint(0, criteria->height() / 2));
        auto* bar = scroll_->verticalScrollBar();
        const int target = std::clamp(at.y() - scroll_->viewport()->height() / 2, bar->minimum(), bar->maximum());
        // The page scrolls there on its page motion.
        delete criteriaScroll_.data();
        criteriaScroll_ = new QObject(this);
        animate(criteriaScroll_, motion(Animation::standard(), reducesMotion()), 0, bar->value(), target,
                [bar = QPointer<QScrollBar>(bar)](double value) {
                    if (bar) bar->setValue(static_cast<int>(std::lround(value)));
                });
    }
    session_->state.criteriaFocused = true;
    if (criteria_) criteria_->focusField();
    session_->notify();
}

// ---- Toolbar ------------------------------------------------------------------------------------

void TaskDetailView::applyToolbar()
{
    const TaskDetail* shown = detail();
    // The unavailable notice has no toolbar: its inspector would toggle a column that cannot show.
    if (display_ == TaskPageDisplay::loaded && shown)
        toolbar_ = TaskPageToolbar::of(*shown, project(), model_.isSample());
    else
        toolbar_ = display_ == TaskPageDisplay::unavailable ? TaskPageToolbar{} : TaskPageToolbar::loading();
    const bool loaded = display_ == TaskPageDisplay::loaded;
    if (stageAction_) stageAction_->setVisible(loaded && toolbar_.stageMenu);
    if (editAction_) editAction_->setVisible(loaded);
    if (editButton_) {
        editButton_->setEnabled(toolbar_.editEnabled);
        editButton_->setToolTip(qt(toolbar_.editHelp));
    }
    if (moreAction_) moreAction_->setVisible(loaded && toolbar_.moreMenu);
    if (inspectorAction_) inspectorAction_->setVisible(toolbar_.inspectorToggle);
    if (auto* toolbar = stageAction_ ? qobject_cast<QToolBar*>(stageAction_->parent()) : nullptr)
        toolbar->setVisible((stageAction_ && stageAction_->isVisible()) || (editAction_ && editAction_->isVisible()) ||
                            (moreAction_ && moreAction_->isVisible()) ||
                            (inspectorAction_ && inspectorAction_->isVisible()));
}

void TaskDetailView::fillStageMenu()
{
    if (!stageMenu_) return;
    stageMenu_->clear();
    for (const auto& entry : toolbar_.stages) {
        auto* action = addLiteralMenuItem(*stageMenu_, qt(entry.stage.name));
        action->setObjectName(QStringLiteral("stage-%1").arg(entry.stage.id));
        if (entry.current) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setEnabled(false);
        }
        connect(action, &QAction::triggered, this, [this, stage = entry.stage] { moveTo(stage); });
    }
}

void TaskDetailView::addPageActions(QToolBar& toolbar)
{
    auto* stage = taskPageToolbarButton("stageMenuButton", "arrow.right.circle", &toolbar);
    stage->setAccessibleName(taskPageText(Copy::TaskPage::moveToStage));
    stage->setToolTip(taskPageText(Copy::TaskPage::moveToStageHelp));
    auto* stages = new QMenu(stage);
    stages->setObjectName(QStringLiteral("stageMenu"));
    connect(stages, &QMenu::aboutToShow, this, &TaskDetailView::fillStageMenu);
    opensMenuOnClick(*stage, [stage, stages] { stages->popup(stage->mapToGlobal(QPoint(0, stage->height()))); });
    stageButton_ = stage;
    stageMenu_ = stages;

    auto* edit = taskPageToolbarButton("editButton", "pencil", &toolbar);
    edit->setAccessibleName(taskPageText(Copy::TaskPage::edit));
    connect(edit, &QAbstractButton::clicked, this, &TaskDetailView::startEditing);
    editButton_ = edit;

    auto* more = taskPageToolbarButton("moreButton", "ellipsis.circle", &toolbar);
    more->setAccessibleName(taskPageText(Copy::TaskPage::more));
    more->setToolTip(taskPageText(Copy::TaskPage::moreHelp));
    auto* moreItems = new QMenu(more);
    moreItems->setObjectName(QStringLiteral("moreMenu"));
    auto* remove = moreItems->addAction(taskPageText(Copy::TaskPage::deleteTask));
    remove->setObjectName(QStringLiteral("deleteTask"));
    connect(remove, &QAction::triggered, this, &TaskDetailView::askToDelete);
    opensMenuOnClick(*more, [more, moreItems] { moreItems->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    moreButton_ = more;
    moreMenu_ = moreItems;

    auto* inspector = taskPageToolbarButton("inspectorButton", "sidebar.right", &toolbar);
    inspector->setAccessibleName(taskPageText(Copy::TaskPage::inspector));
    setKeyedToolTip(*inspector, Copy::TaskPage::inspectorHelp);
    connect(inspector, &QAbstractButton::clicked, this, &TaskDetailView::toggleInspector);
    // Heard on or off, as the menu command's check says it: a push button alone tells no one
    // whether its press will show the inspector or hide it.
    readAsSelectable(*inspector, [this] { return model_.isInspectorPresented(); }, AccessibleActions::Choice::onOff);
    inspectorButton_ = inspector;

    const auto actions = PageActions({stage, edit, more, inspector}).addTo(toolbar);
    stageAction_ = actions.at(0);
    editAction_ = actions.at(1);
    moreAction_ = actions.at(2);
    inspectorAction_ = actions.at(3);
    applyToolbar();
}

} // namespace kestrove::app
