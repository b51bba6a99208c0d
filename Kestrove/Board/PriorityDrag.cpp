/*
 * Carries a Task drag from the press on a card to the drop on a stage, and draws the line that
 * marks the gap. A source's event filter turns a press and enough movement into a start, which
 * asks for the payload, then the picture, and hands both to a runner that may block until the drag
 * ends. Beginning a drag fills the shared state; receiving a drop checks the payload against it,
 * posts the action and clears it. The insertion line keeps no drag state: its caller places it or
 * sends it away as the target changes.
 */
#include "Kestrove/Board/PriorityDrag.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/DragTypes.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>
#include <utility>

namespace kestrove::app {

PriorityDrag::PriorityDrag(std::shared_ptr<Executor> executor) : executor_(std::move(executor)) {}

void PriorityDrag::setTaskId(std::optional<std::int64_t> taskId)
{
    if (taskId == taskId_) return;
    taskId_ = taskId;
    emit taskIdChanged();
}

void PriorityDrag::setTaskIds(std::vector<std::int64_t> taskIds)
{
    if (taskIds == taskIds_) return;
    taskIds_ = std::move(taskIds);
    emit taskIdsChanged();
}

void PriorityDrag::setTarget(std::optional<Target> target)
{
    if (target == target_) return;
    target_ = std::move(target);
    emit targetChanged();
}

// The signals go out one by one, so a direct listener to taskIdChanged still reads the previous
// drag's taskIds and target.
std::unique_ptr<QMimeData> PriorityDrag::begin(std::int64_t taskId, const std::vector<std::int64_t>& selectedIds)
{
    setTaskId(taskId);
    // With 4 and 7 selected, dragging 7 carries both, while dragging 9 carries 9 alone.
    const bool carriesSelection = std::find(selectedIds.begin(), selectedIds.end(), taskId) != selectedIds.end();
    setTaskIds(carriesSelection ? selectedIds : std::vector<std::int64_t>{taskId});
    setTarget(std::nullopt);
    return makeDragData(DragKind::task, taskId, std::to_string(taskId));
}

bool PriorityDrag::receive(const QMimeData& data, std::function<void(std::int64_t)> perform)
{
    // Copied because reset() below clears the member before the posted action compares against it.
    const std::optional<std::int64_t> dragged = taskId_;
    const bool taken = dragged && carries(data, DragKind::task);
    if (taken) {
        // The bytes are copied out since the drop's mime data need not outlive this call.
        const QByteArray bytes = data.data(dragType(DragKind::task));
        // Read after the drop has been answered, as a payload loaded from the pasteboard would be.
        executor_->post([bytes, dragged, perform = std::move(perform)] {
            const auto id = parseDraggedId(QString::fromUtf8(bytes).toUtf8());
            if (id && *id == *dragged) perform(*id);
        });
    }
    reset();
    return taken;
}

void PriorityDrag::reset()
{
    setTaskId(std::nullopt);
    setTaskIds({});
    setTarget(std::nullopt);
}

bool PriorityDrag::isTarget(std::int64_t stageId, const TaskPlace& place) const
{
    // An empty stage or place in the target equals no value, so a target that names only a column
    // matches no place.
    return target_ && target_->stageId == stageId && target_->place == place;
}

// ---- Drag source ---------------------------------------------------------------------------------

void runPlatformTaskDrag(QWidget& source, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint hotSpot)
{
    auto* drag = new QDrag(&source);
    // QDrag takes ownership of the payload, hence the release.
    drag->setMimeData(data.release());
    if (!preview.isNull()) {
        drag->setPixmap(preview);
        drag->setHotSpot(hotSpot);
    }
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

TaskDragSource::TaskDragSource(QWidget& card, bool enabled, Begin begin, Preview preview)
    : QObject(&card), card_(card), enabled_(enabled), begin_(std::move(begin)), preview_(std::move(preview)),
      runner_(runPlatformTaskDrag)
{
    card_.installEventFilter(this);
}

void TaskDragSource::apply(bool enabled, Begin begin, Preview preview)
{
    enabled_ = enabled;
    begin_ = std::move(begin);
    preview_ = std::move(preview);
    // Forgets a press made while enabled, so that enabling again cannot start a drag from it.
    if (!enabled_) pressedAt_.reset();
}

void TaskDragSource::setRunner(Runner runner)
{
    // An empty runner restores the default; calling an empty std::function would throw.
    runner_ = runner ? std::move(runner) : Runner(runPlatformTaskDrag);
}

bool TaskDragSource::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &card_ || !enabled_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) pressedAt_ = press->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!pressedAt_ || !(move->buttons() & Qt::LeftButton)) break;
        // With a start distance of 10, a press at (20, 20) and a move to (26, 23) make 9 and wait;
        // (26, 24) makes 10 and starts.
        if ((move->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) break;
        const QPoint hotSpot = *pressedAt_;
        // Cleared before start(), which may return only after this source has gone; nothing after
        // it may touch a member.
        pressedAt_.reset();
        start(hotSpot);
        return true;
    }
    case QEvent::MouseButtonRelease: pressedAt_.reset(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void TaskDragSource::start(QPoint hotSpot)
{
    if (!begin_) return;
    // Must come before the preview: the board's picture counts the taskIds that this call sets.
    auto data = begin_();
    if (!data) return;
    QPixmap preview = preview_ ? preview_() : QPixmap();
    // The platform's drag runs its own loop; the card (and this source with it) may go meanwhile.
    const Runner runner = runner_;
    runner(card_, std::move(data), std::move(preview), hotSpot);
}

// ---- Insertion line ------------------------------------------------------------------------------

InsertionLine::InsertionLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    AccessibleActions::on(*this).hidden();
}

QRectF InsertionLine::frame(const QRectF& card, TaskPlace::Side side)
{
    constexpr double height = 2;
    constexpr double shift = 5;
    // For a card from 100 to 160 the line spans 95 to 97 above, or 163 to 165 below.
    const double top = side == TaskPlace::Side::above ? card.top() - shift : card.bottom() + shift - height;
    return QRectF(card.left() + 2, top, std::max(0.0, card.width() - 4), height);
}

void InsertionLine::placeAt(const QRect& placed)
{
    const bool shown = isVisible();
    // Read before setGeometry overwrites it, as the slide starts from here.
    const QPoint from = pos();
    setGeometry(placed);
    raise();
    if (!shown) {
        ShiftFade{}.insert(*this, Animation::brisk());
        return;
    }
    // From where it is drawn, as opaque as it is drawn: it may still be fading in.
    if (from != placed.topLeft() && !reducesMotion())
        changeLook(*this, {motionLookOf(*this).opacity, QPointF(from - placed.topLeft())}, {}, Animation::brisk());
}

void InsertionLine::leave()
{
    // The board calls this for every column without a place to show, so a hidden line must return
    // without a new fade.
    if (isHidden()) return;
    if (QWidget* host = parentWidget(); host && isVisible())
        fadeOutWhereItStood(*this, QSizeF(0, 0), motion(Animation::brisk(), reducesMotion()), host);
    settleLook(*this);
    hide();
}

void InsertionLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    // The radius follows the real height: a frame from 95.5 to 97.5 aligned to whole points is 3
    // high, not 2.
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, resolve(ViewColor::accent, *this));
}

} // namespace kestrove::app
