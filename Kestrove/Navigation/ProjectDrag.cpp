/*
 * Carries Project and category drags from the rows and headers they start on to the sections they
 * are dropped on. A DragSource filters its handle's mouse events and runs the drag, which DragRun
 * counts so that other views can wait for its end. A CategoryDropZone answers the drag events:
 * hover() changes its look, receiveDrop() asks sectionDrop() what the drop means and tells the
 * model. Looks change through setLook(), which also starts and stops the watch that clears a look
 * left behind, and DropZoneColumn paints them. The gap arithmetic stands in free functions shared
 * by hovering, dropping and painting, so the line shown and the place taken agree.
 */
#include "Kestrove/Navigation/ProjectDrag.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace {

// The index of the zone's category among the categories; the end for none or an unlisted one.
std::int64_t sectionZoneIndex(const std::vector<ProjectCategory>& categories, std::optional<std::int64_t> zoneCategoryId)
{
    const auto count = static_cast<std::int64_t>(categories.size());
    // The result doubles as a gap number: for three categories the indices are 0 to 2, and 3
    // stands for the end.
    if (!zoneCategoryId) return count;
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const ProjectCategory& category) { return category.id == *zoneCategoryId; });
    return found == categories.end() ? count : static_cast<std::int64_t>(found - categories.begin());
}

bool primaryButtonPressed()
{
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

// What the zone's keyed task runs: nothing without a hover look, else the watch.
Task<void> watchSectionHover(bool active, QPointer<CategoryDropZone> zone)
{
    // A zone without a look still runs this task, which then ends at once.
    if (!active) co_return;
    // The guard is captured by value: if the zone is deleted while the watch sleeps, the callback
    // finds null and does nothing.
    co_await watchDragRelease(primaryButtonPressed, [zone] {
        if (zone) zone->clearHover();
    });
}

const std::vector<ProjectCategory>& storeCategories(const AppModel& model)
{
    // The function returns a reference, so the empty list has to outlive the call; a static one
    // does.
    static const std::vector<ProjectCategory> none;
    return model.store() ? model.store()->categories() : none;
}

} // namespace

// ---- Gaps ----------------------------------------------------------------------------------------

std::int64_t dropGap(const std::vector<ProjectCategory>& categories, std::optional<std::int64_t> zoneCategoryId,
                     double height, double y)
{
    if (categories.empty()) return 0;
    const auto index = sectionZoneIndex(categories, zoneCategoryId);
    if (index == static_cast<std::int64_t>(categories.size())) return index;
    // For a section of index 2 and height 40, y = 19 gives gap 2 and y = 20 gives gap 3, as 20 is
    // not greater than 20.
    return height / 2 > y ? index : index + 1;
}

bool lineAtTop(const std::vector<ProjectCategory>& categories, std::optional<std::int64_t> zoneCategoryId,
               std::optional<std::int64_t> gap)
{
    if (!gap) return true;
    // For the section of index 1, gap 1 puts the line above and gap 2 below. A section without a
    // category has the end as its index, so its own gap is drawn above it.
    return *gap == sectionZoneIndex(categories, zoneCategoryId);
}

SectionDropOutcome sectionDrop(const QMimeData& data, const std::vector<ProjectCategory>& categories,
                               std::optional<std::int64_t> zoneCategoryId, double height, double y)
{
    SectionDropOutcome outcome;
    const auto gap = dropGap(categories, zoneCategoryId, height, y);
    // The category type is tried first, so a payload that carried both types would count as a
    // category.
    if (carries(data, DragKind::category)) {
        outcome.taken = true;
        // An id that cannot be read leaves `value` at Nothing while `taken` stays true: the drop
        // is accepted and changes nothing.
        if (const auto id = draggedId(data, DragKind::category)) outcome.value = SectionDropOutcome::Category{*id, gap};
    } else if (carries(data, DragKind::project)) {
        outcome.taken = true;
        if (const auto id = draggedId(data, DragKind::project))
            outcome.value = SectionDropOutcome::Project{*id, zoneCategoryId};
    }
    return outcome;
}

bool takesSectionDrag(const QMimeData& data, bool ownDrag)
{
    return ownDrag && (carries(data, DragKind::project) || carries(data, DragKind::category));
}

// ---- Hover watch ---------------------------------------------------------------------------------

Task<void> watchDragRelease(std::function<bool()> primaryPressed, std::function<void()> released)
{
    for (;;) {
        bool cancelled = false;
        try {
            co_await sleepFor(std::chrono::milliseconds(250));
        } catch (const Cancelled&) {
            // The cancel is only noted here, so that the button is still looked at below before
            // the task ends. Calling clearHover() for a zone whose look is already gone changes
            // nothing, because setLook() returns early on equal values.
            cancelled = true;
        }
        if (!primaryPressed()) {
            released();
            co_return;
        }
        if (cancelled) co_return;
    }
}

// ---- Sources -------------------------------------------------------------------------------------

DragSource::DragSource(QWidget& handle, DragKind kind, bool enabled, std::int64_t id, std::string name)
    : QObject(&handle), handle_(handle), kind_(kind), enabled_(enabled), id_(id), name_(std::move(name))
{
    // The filter sees the handle's events before the handle does. The handle is also this object's
    // parent, so the two go together.
    handle_.installEventFilter(this);
}

void DragSource::apply(bool enabled, std::int64_t id, std::string name)
{
    enabled_ = enabled;
    id_ = id;
    name_ = std::move(name);
    // Disabling between press and move forgets the press; otherwise enabling again could start a
    // drag from an old position.
    if (!enabled_) pressedAt_.reset();
}

DragRun& DragRun::instance()
{
    // Lives with the application, like the drags it tells of.
    static QPointer<DragRun> run;
    // The application owns the object. Once it has deleted it, the pointer reads null and a later
    // call makes a new one.
    if (!run) run = new DragRun(QCoreApplication::instance());
    return *run;
}

bool DragSource::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &handle_ || !enabled_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The press is remembered but passed on, so a press without much movement still works as a
        // click on the handle.
        if (press->button() == Qt::LeftButton) pressedAt_ = press->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: pressedAt_.reset(); break;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 4 down is enough.
        if (pressedAt_ && (move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            start();
            // start() returns after the drag has ended, when the handle and this child of it may
            // be gone, so no member is touched from here on.
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void DragSource::start()
{
    const QPoint hotSpot = *pressedAt_;
    // Cleared before the drag runs, as the handle may not see the release; a later move then
    // cannot start a second drag from this press.
    pressedAt_.reset();
    auto* drag = new QDrag(&handle_);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(makeDragData(kind_, id_, name_).release());
    drag->setPixmap(handle_.grab());
    // The picture is the whole handle, so the press position in the handle's coordinates keeps it
    // under the pointer where it was gripped.
    drag->setHotSpot(hotSpot);
    // The drag runs an event loop of its own, in which the handle can be deleted; the guard tells
    // afterwards whether it still exists.
    QPointer<QWidget> handle(&handle_);
    auto& run = DragRun::instance();
    // Raised for the whole time exec() blocks. Sidebar::refresh() sees it through running() and
    // leaves its rows in place.
    ++run.running_;
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    --run.running_;
    // The drag took the release: the row is no longer pressed.
    if (auto* button = qobject_cast<QAbstractButton*>(handle.data())) button->setDown(false);
    // Sent after the count went down, so a listener that asks running() gets the new answer.
    emit run.ended();
}

// ---- Drop zone -----------------------------------------------------------------------------------

CategoryDropZone::CategoryDropZone(AppModel& model, bool enabled, std::optional<std::int64_t> categoryId,
                                   QWidget* parent)
    : QWidget(parent), model_(model), enabled_(enabled), categoryId_(categoryId)
{
    setObjectName(QStringLiteral("categoryDropZone"));
    setAcceptDrops(enabled);
    content_ = new QVBoxLayout(this);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(2);
    // The task is the zone's child and runs only while the zone lives; the run it starts keeps
    // its own guard (a guard held by the child would be released during the zone's destruction).
    watch_ = new KeyedTask<bool>(*this, model.executor(), false, [this](bool active) {
        // Called for a new key; true means that a look has appeared.
        return watchSectionHover(active, QPointer<CategoryDropZone>(this));
    });
}

bool CategoryDropZone::watching() const
{
    return watch_->running();
}

void CategoryDropZone::apply(bool enabled, std::optional<std::int64_t> categoryId, int spaceAbove)
{
    enabled_ = enabled;
    categoryId_ = categoryId;
    setAcceptDrops(enabled);
    // A zone that stops taking drops gives up the look it may still show.
    if (!enabled) clearHover();
    // The margins are set only on a change, which spares a new layout on the frequent calls with
    // the same space.
    if (spaceAbove != spaceAbove_) {
        spaceAbove_ = spaceAbove;
        content_->setContentsMargins(0, spaceAbove, 0, 0);
    }
}

bool CategoryDropZone::lineAtTop() const
{
    // The qualifier is needed: inside the class the plain name means this method, not the free
    // function.
    return app::lineAtTop(storeCategories(model_), categoryId_, categoryGap_);
}

QRect CategoryDropZone::sectionRect() const
{
    // With 14 above, a zone 60 high has a section that starts at 14 and is 46 high.
    return rect().adjusted(0, spaceAbove_, 0, 0);
}

void CategoryDropZone::hover(const QMimeData& data, QPointF position)
{
    if (carries(data, DragKind::category)) {
        const QRect section = sectionRect();
        // The position is moved into the section's coordinates, as dropGap() expects. Over the
        // space above, y is negative and so counts as the upper half.
        setLook(projectOver_, dropGap(storeCategories(model_), categoryId_, section.height(),
                                      position.y() - section.top()));
    } else {
        setLook(true, categoryGap_);
    }
}

void CategoryDropZone::clearHover()
{
    setLook(false, std::nullopt);
}

bool CategoryDropZone::receiveDrop(const QMimeData& data, QPointF position)
{
    const QRect section = sectionRect();
    const auto outcome =
        sectionDrop(data, storeCategories(model_), categoryId_, section.height(), position.y() - section.top());
    // The look goes before the model is told, so it is not still showing while the move takes
    // effect. The outcome was worked out above and does not depend on it.
    clearHover();
    if (const auto* category = std::get_if<SectionDropOutcome::Category>(&outcome.value)) {
        model_.dropCategory(category->categoryId, category->gap);
    } else if (const auto* project = std::get_if<SectionDropOutcome::Project>(&outcome.value)) {
        spawn(model_.executor(), model_.moveProjectToCategory(project->projectId, project->categoryId));
    }
    return outcome.taken;
}

// An entering drag is answered exactly as one moving inside the zone.
void CategoryDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void CategoryDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    // Refusing a drag leaves the look as it is; only an accepted one reaches hover().
    if (!enabled_ || !takesSectionDrag(*event->mimeData(), isOwnDrag(*event))) {
        event->ignore();
        return;
    }
    hover(*event->mimeData(), event->position());
    // The source offers both move and copy, so the zone names move explicitly.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CategoryDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearHover();
    event->accept();
}

void CategoryDropZone::dropEvent(QDropEvent* event)
{
    if (!enabled_ || !takesSectionDrag(*event->mimeData(), isOwnDrag(*event))) {
        // A drop ends the drag without a leave event, so a refused one has to clear the look here.
        clearHover();
        event->ignore();
        return;
    }
    if (receiveDrop(*event->mimeData(), event->position())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CategoryDropZone::setLook(bool projectOver, std::optional<std::int64_t> categoryGap)
{
    // Read before the fields change, to tell below whether a look appeared or vanished.
    const bool wasActive = projectOver_ || categoryGap_.has_value();
    if (projectOver == projectOver_ && categoryGap == categoryGap_) return;
    projectOver_ = projectOver;
    categoryGap_ = categoryGap;
    // The key changes only when a look appears or vanishes: from gap 1 to gap 2 the watch runs on
    // undisturbed. At a flip, the opposite of the old state is the new one.
    if (wasActive != (projectOver_ || categoryGap_.has_value())) watch_->setKey(!wasActive);
    // The column draws the look behind its zones, so repainting the zone alone would not show the
    // change.
    if (auto* column = qobject_cast<DropZoneColumn*>(parentWidget())) column->update();
    update();
}

// ---- Column --------------------------------------------------------------------------------------

DropZoneColumn::DropZoneColumn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dropZoneColumn"));
}

void DropZoneColumn::paintEvent(QPaintEvent*)
{
    namespace P = Tokens::Palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor edge{RGBA{"#F2C43A", 0.45}, RGBA{"#F2C43A", 0.45}};
    for (const auto* zone : findChildren<CategoryDropZone*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!zone->isVisible()) continue;
        // The section is given in the zone's coordinates; adding the zone's position turns it into
        // the column's, in which this painter draws.
        const QRectF section = QRectF(zone->sectionRect()).translated(zone->pos());
        if (zone->projectOver()) {
            const QRectF wash = section.adjusted(-4, 0, 4, 0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(P::accentWash, *this));
            painter.drawRoundedRect(wash, 9, 9);
            painter.setPen(QPen(resolve(edge, *this), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(wash.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
        }
        if (zone->categoryGap()) {
            // For a section from 100 to 140, the line covers 93 to 95 when above and 143 to 145
            // when below.
            const double top = zone->lineAtTop() ? section.top() - 7 : section.bottom() + 5 - 2;
            const QRectF line(section.left() + 2, top, section.width() - 4, 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(P::accent, *this));
            painter.drawRoundedRect(line, 1, 1);
        }
    }
}

} // namespace kestrove::app
