#include "Kestrove/Controls/KeyedRows.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/TabOrder.h"

#include <QAbstractAnimation>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QRectF>
#include <QSpacerItem>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

using Phase = ShiftFade::Phase;

// Lays `layout` out at once as it will be once its owner has taken its new size: where it was laid
// out last (`area`), its height the one it asks for, so that rows are placed where the next layout
// pass puts them. A layout whose height follows its width asks for its height at that width: its
// least size is the one of its narrowest arrangement, and the rows would share the extra.
void keyedRowsLayOut(QLayout& layout, QRect area)
{
    if (area.width() <= 0 && layout.parentWidget()) area = layout.parentWidget()->contentsRect();
    area.setHeight(layout.hasHeightForWidth() ? layout.heightForWidth(area.width())
                                              : std::max(layout.sizeHint().height(), layout.minimumSize().height()));
    layout.setGeometry(area);
}

// Hides the empty `box`. Its owner hears of it, as of a box that shows: a hidden widget changes no
// size by itself, and what holds the owner would go on measuring the box's room.
void keyedRowsHideBox(QWidget& box)
{
    box.hide();
    if (QWidget* owner = box.isWindow() ? nullptr : box.parentWidget()) owner->updateGeometry();
}

// The objects below mark widgets by their names; no other object bears them.
template <class Marker> Marker* keyedRowsMarkerOf(QObject& on)
{
    return static_cast<Marker*>(on.findChild<QObject*>(QLatin1String(Marker::name), Qt::FindDirectChildrenOnly));
}

// Taking the focus from a leaving row would send its field the focus-out on which it commits what
// it holds: an edit the user had not finished, for a record that is gone. The row's field loses the
// focus without hearing of it; if the row comes back, it is told then. A field of a window that is
// not active holds the window's focus all the same, to have it again when the window is.
class KeyedRowsHeldFocus final : public QObject {
public:
    static constexpr const char* name = "keyedRowsHeldFocus";

    // `owesFocusOut`: the field had the keyboard and has not committed.
    KeyedRowsHeldFocus(QWidget& field, bool owesFocusOut) : QObject(&field), owesFocusOut_(owesFocusOut)
    {
        setObjectName(QLatin1String(name));
        // Installed last, it sees the event before the field's own filters do.
        field.installEventFilter(this);
    }

    bool owesFocusOut() const { return owesFocusOut_; }
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FocusOut; }

private:
    bool owesFocusOut_;
};

void keyedRowsHoldFocus(QWidget& row)
{
    QWidget* focused = row.window()->focusWidget();
    if (!focused || (focused != &row && !row.isAncestorOf(focused))) return;
    if (!keyedRowsMarkerOf<KeyedRowsHeldFocus>(*focused)) new KeyedRowsHeldFocus(*focused, focused->hasFocus());
    letGoOfFocus(row);
}

// A row that comes back takes the focus again when nothing else in its window took it meanwhile;
// otherwise its field hears now of the focus it lost, and commits as it would have, its record being
// there again.
void keyedRowsGiveBackFocus(QWidget& row)
{
    for (QObject* marker : row.findChildren<QObject*>(QLatin1String(KeyedRowsHeldFocus::name))) {
        auto* held = static_cast<KeyedRowsHeldFocus*>(marker);
        auto* field = qobject_cast<QWidget*>(held->parent());
        const bool owesFocusOut = held->owesFocusOut();
        delete held;
        if (!field) continue;
        if (!field->window()->focusWidget() && field->isVisible()) {
            field->setFocus(movedFocusReason());
        } else if (owesFocusOut) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(field, &out);
        }
    }
}

// What draws the picture of a leaving row at `frame` of `box` that the box, closing by `room`, would
// cut off: the nearest widget above the box that holds all of it however far it closes with the box,
// a window, or a scroll area's viewport, whose size no content changes. A splitter, which makes every
// widget given to it a pane of its own, is passed over.
QWidget* keyedRowsPictureHost(QWidget& box, QRect frame, int room)
{
    for (QWidget* at = &box; !at->isWindow() && at->parentWidget();) {
        frame.translate(at->pos());
        at = at->parentWidget();
        if (at->isWindow()) return at;
        if (qobject_cast<QSplitter*>(at)) continue;
        const auto* area = qobject_cast<QAbstractScrollArea*>(at->parentWidget());
        if (area && area->viewport() == at) return at;
        if (frame.top() >= 0 && frame.bottom() + 1 <= at->height() - room) return at;
    }
    return nullptr;
}

// Where `row` is drawn in its box, its look's offset included.
QRect keyedRowsDrawnIn(const QWidget& row)
{
    return row.geometry().translated(motionLookOf(row).offset.toPoint());
}

// `layout`, which gave back or took room, and what holds it take their sizes now, in this frame,
// not a frame or two later; within a view drawn faded from its picture they wait for the next pass,
// which draws it again.
void keyedRowsTakeRoomNow(QLayout& layout)
{
    layout.invalidate();
    // A layout held by the glide (a kept row that takes another size in the same change) tells its
    // owner of nothing by itself: the box still takes the room.
    if (!layout.isEnabled() && layout.parentWidget()) layout.parentWidget()->updateGeometry();
    if (layout.parentWidget() && drawnFading(*layout.parentWidget())) return;
    // What fits itself to the rows (a list as high as they are, a sheet as tall as what it holds)
    // hears of them on a later turn: told now, it takes the room back in the same frame.
    for (int round = 0; round < 2; ++round)
        for (QWidget* at = layout.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget()) {
            QCoreApplication::sendPostedEvents(at, QEvent::LayoutRequest);
            if (QLayout* holding = at->layout()) holding->activate();
        }
}

bool keyedRowsLaidOutBy(QLayout& layout, const QWidget& widget)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget) return true;
        if (QLayout* inner = item->layout(); inner && keyedRowsLaidOutBy(*inner, widget)) return true;
    }
    return false;
}

// Stacks `picture` in `host` over what holds `box` and what the host lays out after it, which takes
// the room the row gives back, beneath what the host places by hand (an overlay).
void keyedRowsStackPicture(QWidget& picture, QWidget& host, const QWidget& box)
{
    picture.raise();
    const QWidget* branch = &box;
    while (branch->parentWidget() != &host) branch = branch->parentWidget();
    const QObjectList& order = host.children();
    for (auto at = std::find(order.begin(), order.end(), branch) + 1; at < order.end(); ++at) {
        if (*at == &picture || !(*at)->isWidgetType()) continue;
        auto* sibling = static_cast<QWidget*>(*at);
        if (sibling->isWindow() || (host.layout() && keyedRowsLaidOutBy(*host.layout(), *sibling))) continue;
        picture.stackUnder(sibling);
        return;
    }
}

// Whether a leaving row of `going` is seen over the place `row` comes in at: where either is drawn
// as the change starts, or where either ends, since what holds them may glide meanwhile.
bool keyedRowsMeetsLeaving(const QWidget& row, const std::vector<QWidget*>& going)
{
    const QWidget* window = row.window();
    const auto spans = [window](const QWidget& widget) {
        const QSizeF size(widget.size());
        return std::pair{QRectF(LayoutMotion::drawnAt(widget), size),
                         QRectF(QPointF(widget.mapTo(window, QPoint())), size)};
    };
    const auto comes = spans(row);
    return std::any_of(going.begin(), going.end(), [&](const QWidget* leaving) {
        if (!leaving->isVisible() || leaving->window() != window) return false;
        const auto goes = spans(*leaving);
        return goes.first.intersects(comes.first) || goes.first.intersects(comes.second) ||
               goes.second.intersects(comes.first) || goes.second.intersects(comes.second);
    });
}

// Every list, for those changed within one change around to find one another.
std::vector<KeyedRows*>& keyedRowsLists()
{
    static std::vector<KeyedRows*> lists;
    return lists;
}

} // namespace

double waitForLeavingToFade(const QWidget& row, const std::vector<QWidget*>& going, const Animation& animation)
{
    return keyedRowsMeetsLeaving(row, going) ? LayoutMotion::untilFaded(animation) : 0;
}

std::vector<RowKey> rowKeys(const std::vector<std::int64_t>& ids)
{
    return {ids.begin(), ids.end()};
}

std::vector<RowKey> distinctRowKeys(const std::vector<RowKey>& ids)
{
    std::vector<RowKey> keys;
    keys.reserve(ids.size());
    std::map<RowKey, int> seen;
    for (const RowKey& id : ids) {
        const int turn = seen[id]++;
        if (turn == 0) {
            keys.push_back(id);
            continue;
        }
        // No id holds a line break, so a repeat's key is no other row's.
        const auto* text = std::get_if<std::string>(&id);
        const std::string base = text ? *text : std::to_string(std::get<std::int64_t>(id));
        keys.emplace_back(base + '\n' + std::to_string(turn));
    }
    return keys;
}

KeyedRows::KeyedRows(QLayout& layout, int first, Motion motion)
    : QObject(layout.parentWidget()), layout_(layout), box_(qobject_cast<QBoxLayout*>(&layout)), first_(first),
      motion_(std::move(motion))
{
    setObjectName(QStringLiteral("keyedRows"));
    keyedRowsLists().push_back(this);
}

KeyedRows::~KeyedRows()
{
    auto& lists = keyedRowsLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    // What waited for this list's rows comes in once what is being taken down with it has gone.
    if (!fadesWith_) return;
    std::vector<QPointer<KeyedRows>> waiting;
    for (KeyedRows* list : lists)
        if (list->waitsWith_ == fadesWith_) waiting.emplace_back(list);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting, around = fadesWith_] {
        if (!around || fadesWithin(*around, nullptr)) return;
        for (const auto& list : waiting)
            if (list && list->waitsWith_ == around) list->stopWaiting();
    }, Qt::QueuedConnection);
}

void KeyedRows::play(bool moves, const std::function<void()>& change)
{
    QWidget* box = layout_.parentWidget();
    if (!glide_ && box)
        // The rows glide in their box's frame, a move of the box being its owner's. What comes and
        // goes moves here, and a box gives back a leaving row's room itself; the room new rows take
        // opens on the curve, so that what follows the box glides down instead of jumping.
        glide_ = new LayoutMotion(*box, {std::max(1, motion_.depth), [](const QWidget&) -> std::optional<ShiftFade> { return std::nullopt; },
                                         box_ != nullptr, true, true, true});
    // A change without motion leaves every look as it is, the owner's entrances included.
    if (!glide_ || !moves) {
        change();
        entering_.clear();
        following_.clear();
        return;
    }
    glide_->play(motion_.animation, change, moves);
    for (auto& [row, passed] : std::exchange(crossing_, {})) {
        if (!row) continue;
        QPointer<QWidget> under(row);
        drawLookWithin(*row, [under, passed = std::move(passed)] {
            constexpr int reach = 1 << 14;
            QRegion within(QRect(-reach, -reach, 2 * reach, 2 * reach));
            if (!under) return within;
            const QPointF origin = LayoutMotion::drawnAt(*under) - motionLookOf(*under).offset;
            for (const auto& over : passed)
                if (over && over->isVisible() && !motionLookOf(*over).offset.isNull())
                    within -= over->rect().translated((LayoutMotion::drawnAt(*over) - origin).toPoint());
            return within;
        });
    }
    // The room closes as the rows fade. A change made within a motion around is measured by that
    // one, which may hold the layouts the room goes through once it has: the room starts to close
    // once that one has taken the change.
    if (const int room = std::exchange(roomToClose_, 0); room > 0) {
        const int change = closings_;
        QPointer<KeyedRows> self(this);
        const auto close = [self, room, change] {
            if (self && self->closings_ == change) self->closeRoom(room);
        };
        if (LayoutMotion::playsAround(*box))
            QMetaObject::invokeMethod(this, close, Qt::QueuedConnection);
        else
            close();
    }
    // New rows come in once the glide has taken what stays, so that their entrance is theirs.
    const bool reduce = reducesMotion();
    const bool unshifted = dropsShifts(motion_.animation, reduce);
    const Animation& moving = motion(motion_.animation, reduce);
    const std::vector<QWidget*> going = leaving();
    // Each comes in where it will stand, unseen under a row still gliding away from there; where the
    // list asks it and a leaving row is still seen there, once that one has faded from sight, so
    // that the words of the two never lie over each other.
    for (const auto& [row, id] : entering_)
        if (row) {
            const double wait = motion_.comesOnceLeavingFaded ? waitForLeavingToFade(*row, going, moving) : 0;
            changeLookAfter(*row, transitionOf(id).look(Phase::willAppear, unshifted), {}, moving, wait);
            LayoutMotion::keepClearOfNeighbours(*row);
            if (motion_.comesWhenClear) LayoutMotion::comeWhenClear(*row);
        }
    entering_.clear();
    // Standing in outside the box, a leaving row goes with it as the ones that fade in it do: those
    // glide with the box, and it would be passed by them; where all of them stand in, so it does
    // in a box that holds the owner's widgets above the rows (a heading), which would glide onto
    // them. A motion around this change plays on from where it is drawn once it has taken the
    // change, on this turn: followed after it, the rows standing in are moved in each frame once it
    // has moved.
    const bool fadeInBox = std::any_of(going.begin(), going.end(), [this](QWidget* row) {
        return row->parentWidget() == layout_.parentWidget() && !standIns_.count(row);
    });
    if (!fadeInBox && (reduce || first_ == 0)) following_.clear();
    if (!following_.empty())
        QMetaObject::invokeMethod(this, [follows = std::exchange(following_, {})] {
            for (const auto& follow : follows) follow();
        }, Qt::QueuedConnection);
}

QWidget* KeyedRows::row(const RowKey& id) const
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? nullptr : rows_[static_cast<std::size_t>(found - ids_.begin())];
}

std::vector<QWidget*> KeyedRows::leaving() const
{
    std::vector<QWidget*> rows;
    for (const auto& [id, row] : leaving_)
        if (row) rows.push_back(row);
    return rows;
}

void KeyedRows::comeWhenClear()
{
    for (const auto& row : std::exchange(made_, {}))
        if (row) LayoutMotion::comeWhenClear(*row);
}

void KeyedRows::clear()
{
    setRows({}, {}, {}, false);
}

int KeyedRows::slackIndex() const
{
    if (!slack_) return -1;
    for (int i = 0; i < layout_.count(); ++i)
        if (layout_.itemAt(i) == slack_) return i;
    return -1;
}

void KeyedRows::putAt(int at, QWidget& row)
{
    if (box_) {
        box_->insertWidget(at, &row);
        return;
    }
    // Any other layout that keeps its items in order: append, then move the items from `at` on
    // behind it.
    layout_.addWidget(&row);
    for (int moved = layout_.count() - 1 - at; moved > 0; --moved) layout_.addItem(layout_.takeAt(at));
}

void KeyedRows::hidesEmptyBox(QWidget* holder)
{
    hidesEmptyBox_ = true;
    holder_ = holder;
}

QWidget* KeyedRows::emptyBox() const
{
    return holder_ ? holder_.data() : layout_.parentWidget();
}

bool KeyedRows::changeBox(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated)
{
    QWidget* box = emptyBox();
    if (!hidesEmptyBox_ || !box) return false;
    // A box never hidden shows with its owner.
    const bool shown = !box->isHidden() || !box->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (ids.empty() != shown) return false;
    LayoutMotion* room = LayoutMotion::roomOf(*box);
    const QWidget* around = box->parentWidget();
    if (room && animated && listed_ && around && around->isVisible()) {
        // The room around follows the box: its rows come in by their own entrance, and its last
        // ones go with it, its picture fading where it stood while the room closes.
        LayoutMotion::setTransition(*box, motion_.transition);
        keepsDropped_ = ids.empty();
        room->play(motion_.animation, [&] {
            if (!ids.empty()) box->show();
            list(ids, make, update, !ids.empty());
            if (ids.empty()) keyedRowsHideBox(*box);
        });
        keepsDropped_ = false;
        // Made inside a change around that found the box drawn, it is pictured once that change
        // is made: till the turn ends its rows stay drawn in it, hidden with it.
        if (LayoutMotion::fadesGoing(*box, *box))
            QMetaObject::invokeMethod(this, [this] { dropRows(); }, Qt::QueuedConnection);
        else
            dropRows();
        return true;
    }
    if (!ids.empty()) {
        box->show();
        return false;
    }
    // Without motion it goes now; else once its rows have faded where they stood.
    if (animated && listed_ && box->isVisible()) return false;
    list(ids, make, update, false);
    keyedRowsHideBox(*box);
    return true;
}

void KeyedRows::dropRows()
{
    for (const auto& row : std::exchange(dropped_, {}))
        if (row) {
            layout_.removeWidget(row);
            row->hide();
            row->deleteLater();
        }
}

void KeyedRows::hideIfEmpty()
{
    QWidget* box = emptyBox();
    if (!hidesEmptyBox_ || !box || box->isHidden() || !rows_.empty() || !leaving().empty()) return;
    if (slack_ && slack_->sizeHint().height() > 0) return;
    // Where a container around plays its layout changes, the space beside the box closes on the
    // curve; an empty box leaves no picture.
    const QWidget* around = box->parentWidget();
    if (LayoutMotion* room = around && around->isVisible() ? LayoutMotion::roomOf(*box) : nullptr)
        room->play(motion_.animation, [box] { keyedRowsHideBox(*box); });
    else
        keyedRowsHideBox(*box);
}

void KeyedRows::setRows(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated)
{
    dropRows();
    if (changeBox(ids, make, update, animated)) return;
    list(ids, make, update, animated);
    // A box left with no row to fade goes now.
    if (ids.empty()) hideIfEmpty();
}

void KeyedRows::list(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated)
{
    laidOut_ = layout_.geometry();
    const QWidget* box = layout_.parentWidget();
    const bool moves = animated && listed_ && box && box->isVisible();
    listed_ = true;
    // A server may list an id twice: its first place keeps it, and `make` and `update` are told
    // where that place is in the list they were given.
    std::vector<RowKey> distinct;
    std::vector<std::size_t> placeOf;
    std::set<RowKey> seen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!seen.insert(ids[i]).second) continue;
        distinct.push_back(ids[i]);
        placeOf.push_back(i);
    }
    if (distinct.size() == ids.size()) {
        play(moves, [&] { place(ids, make, update, moves); });
        return;
    }
    const Make madeAt = [&make, &placeOf](const RowKey& id, std::size_t index) { return make(id, placeOf[index]); };
    Update updatedAt;
    if (update)
        updatedAt = [&update, &placeOf](const RowKey& id, QWidget& row, std::size_t index) {
            return update(id, row, placeOf[index]);
        };
    play(moves, [&] { place(distinct, madeAt, updatedAt, moves); });
}

void KeyedRows::takeOut(const RowKey& id, QWidget& row, bool animated, bool reduce)
{
    keyedRowsHoldFocus(row);
    // Gone at once, it is what an owner's own motion around the list fades where it stood.
    if (!animated) {
        dropStandIn(row);
        // Still laid out in the box, it is drawn in the box's picture.
        if (keepsDropped_) {
            dropped_.emplace_back(&row);
            return;
        }
        layout_.removeWidget(&row);
        row.hide();
        row.deleteLater();
        return;
    }
    // It fades where it stood: the glide of the rest leaves it be.
    LayoutMotion::setLeavingByItself(row, true);
    row.setAttribute(Qt::WA_TransparentForMouseEvents);
    // Neither Tab nor a window taking the keyboard again gives the focus to a field whose record is gone.
    leaveTabChain(row);
    leaving_[id] = &row;
    QPointer<QWidget> gone(&row);
    QPointer<KeyedRows> self(this);
    const MotionLook now = motionLookOf(row);
    MotionLook to = transitionOf(id).look(Phase::didDisappear, dropsShifts(motion_.animation, reduce));
    to.offset += now.offset;
    changeLook(row, now, to, motion(motion_.animation, reduce), [self, gone, id] {
        if (!gone) return;
        if (!self) {
            gone->deleteLater();
            return;
        }
        self->forget(id, *gone);
    });
    // Seen fading in its room, not through the rows that glide into it.
    LayoutMotion::keepClearOfNeighbours(row, layout_.parentWidget());
}

void KeyedRows::forget(const RowKey& id, QWidget& gone)
{
    const auto found = leaving_.find(id);
    if (found != leaving_.end() && found->second == &gone) leaving_.erase(found);
    // One that kept its room as it faded gives it back now: at once where the list stands still,
    // else on the list's curve, what stays gliding into it.
    const bool keptRoom = layout_.indexOf(&gone) >= 0 || keptRooms_.count(&gone);
    const QWidget* box = layout_.parentWidget();
    if (keptRoom && motion_.leavingKeepsRoom && glide_ && box && box->isVisible() &&
        !standsStill(motion_.animation, reducesMotion())) {
        glide_->play(motion_.animation, [this, &gone] {
            dropStandIn(gone);
            layout_.removeWidget(&gone);
            gone.hide();
        });
        gone.deleteLater();
        if (leaving().empty()) bringInHeldBack();
        hideIfEmpty();
        return;
    }
    dropStandIn(gone);
    layout_.removeWidget(&gone);
    gone.hide();
    gone.deleteLater();
    const bool comes = leaving().empty() && !isWaitingWith() && bringInHeldBack();
    if (keptRoom || comes) keyedRowsTakeRoomNow(layout_);
    stopFadingWith();
    hideIfEmpty();
}

bool KeyedRows::isHeldBack(const QWidget& row) const
{
    return std::find(heldBack_.begin(), heldBack_.end(), &row) != heldBack_.end();
}

bool KeyedRows::bringInHeldBack()
{
    const auto rows = std::exchange(heldBack_, {});
    QWidget* box = layout_.parentWidget();
    bool came = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        QWidget* row = rows_[i];
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) continue;
        came = true;
        if (!box || !box->isVisible()) continue;
        const Animation& moving = motion(motion_.animation, reducesMotion());
        const MotionLook from = transitionOf(ids_[i]).look(Phase::willAppear, true);
        setMotionLook(*row, from);
        row->show();
        changeLook(*row, from, {}, moving);
    }
    if (came) tabOrderMayHaveChanged(*box);
    return came;
}

bool KeyedRows::fadesWithin(const QWidget& around, const KeyedRows* except)
{
    for (const KeyedRows* list : keyedRowsLists()) {
        if (list == except || list->fadesWith_ != &around) continue;
        for (const auto& [id, row] : list->leaving_)
            if (row && row->isVisible()) return true;
    }
    return false;
}

void KeyedRows::holdBackMade(const QWidget& around)
{
    QWidget* box = layout_.parentWidget();
    bool held = false;
    for (const auto& row : made_) {
        if (!row || isHeldBack(*row) || std::find(rows_.begin(), rows_.end(), row.data()) == rows_.end()) continue;
        row->hide();
        heldBack_.emplace_back(row);
        held = true;
    }
    if (!held) return;
    waitsWith_ = &around;
    layout_.invalidate();
    if (box) tabOrderMayHaveChanged(*box);
}

void KeyedRows::stopFadingWith()
{
    if (!fadesWith_ || !leaving().empty()) return;
    const QWidget* around = std::exchange(fadesWith_, nullptr);
    if (fadesWithin(*around, nullptr)) return;
    for (KeyedRows* list : keyedRowsLists())
        if (list != this && list->waitsWith_ == around) list->stopWaiting();
}

void KeyedRows::stopWaiting()
{
    waitsWith_ = nullptr;
    if (leaving().empty() && bringInHeldBack()) keyedRowsTakeRoomNow(layout_);
}

void KeyedRows::place(const std::vector<RowKey>& ids, const Make& make, const Update& update, bool animated)
{
    const bool reduce = reducesMotion();
    // Standing still, the rows take their new places at once, a leaving row keeping its room while
    // it fades and giving it back at once as it goes; on a curve kept under Reduce Motion its room
    // closes on it, as without.
    const bool still = standsStill(motion_.animation, reduce);
    // A leaving row laid out in the box keeps its room while it fades.
    const bool keepsRooms = still || motion_.leavingKeepsRoom;
    const std::set<RowKey> listed(ids.begin(), ids.end());
    // A leaving row its owner deleted is forgotten, and so is its picture.
    for (auto it = leaving_.begin(); it != leaving_.end();) it = it->second ? std::next(it) : leaving_.erase(it);
    for (auto it = standIns_.begin(); it != standIns_.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        dropKeptRoom(it->first);
        it = standIns_.erase(it);
    }

    // What the layout holds now, in order: the listed rows.
    std::map<QWidget*, RowKey> keyOf;
    for (std::size_t i = 0; i < rows_.size(); ++i) keyOf.emplace(rows_[i], ids_[i]);
    for (const auto& [id, row] : leaving_)
        if (row) keyOf.emplace(row.data(), id);
    std::vector<QWidget*> before;
    for (int i = first_; i < layout_.count(); ++i) {
        QWidget* widget = layout_.itemAt(i)->widget();
        if (widget && keyOf.count(widget)) before.push_back(widget);
    }
    // The room the rows took. In a column it starts under the owner's item before them, so that
    // the gap over the first row closes with the rest.
    int top = before.empty() ? 0 : before.front()->geometry().top();
    if (!before.empty() && box_ && box_->direction() == QBoxLayout::TopToBottom && first_ > 0)
        if (QLayoutItem* lead = layout_.itemAt(first_ - 1); lead && !lead->isEmpty())
            top = std::min(top, lead->geometry().bottom() + 1);
    int oldExtent = 0;
    for (QWidget* widget : before) oldExtent = std::max(oldExtent, widget->geometry().bottom() + 1 - top);
    if (slack_) oldExtent += slack_->sizeHint().height();

    // Rows that come back while fading out are kept again.
    std::vector<QPointer<QWidget>> back;
    std::map<RowKey, QWidget*> held;
    for (std::size_t i = 0; i < rows_.size(); ++i) held.emplace(ids_[i], rows_[i]);
    for (auto it = leaving_.begin(); it != leaving_.end();) {
        if (it->second && listed.count(it->first)) {
            it->second->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            dropStandIn(*it->second);
            comeBackToTabChain(*it->second);
            LayoutMotion::setLeavingByItself(*it->second, false);
            back.push_back(it->second);
            if (animated)
                changeLook(*it->second, motionLookOf(*it->second), {}, motion(motion_.animation, reduce));
            else
                settleLook(*it->second);
            held.emplace(it->first, it->second.data());
            it = leaving_.erase(it);
        } else if (!animated && it->second) {
            takeOut(it->first, *it->second, false, reduce);
            it = leaving_.erase(it);
        } else {
            ++it;
        }
    }
    // The keyboard stays in the list as the row it is in leaves: on the same place of the row after
    // it, else of the one before, else on what follows the list, so that neither Tab nor a screen
    // reader starts again from the top of the window.
    QWidget* focusedRow = nullptr;
    std::size_t focusedPlace = 0;
    if (QWidget* box = layout_.parentWidget(); box && box->window()->focusWidget()) {
        QWidget* focused = box->window()->focusWidget();
        for (const auto& [id, row] : held)
            if (!listed.count(id) && (row == focused || row->isAncestorOf(focused))) focusedRow = row;
        if (focusedRow) {
            orderTabAsPressed(*focusedRow->window());
            const std::vector<QWidget*> inRow = focusablesIn(*focusedRow);
            const auto found = std::find(inRow.begin(), inRow.end(), focused);
            focusedPlace = found == inRow.end() ? 0 : static_cast<std::size_t>(found - inRow.begin());
        }
    }
    std::map<QWidget*, QRect> stood;
    for (auto it = held.begin(); it != held.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        // Within the change of a container around that fades what goes, that one fades it where it
        // stood, on its curve, and closes its room with what holds it.
        const bool byItself = animated && !isHeldBack(*it->second) &&
                              !LayoutMotion::fadesGoing(*it->second, *layout_.parentWidget());
        if (byItself) stood.emplace(it->second, it->second->geometry());
        // Standing still, it fades where it was drawn, though a change made at once around the list
        // in this same turn (a line that came above it) took the box elsewhere.
        if (byItself && still)
            if (const QPointF moved = LayoutMotion::movedSinceDrawn(*layout_.parentWidget()); !moved.isNull()) {
                const MotionLook now = motionLookOf(*it->second);
                setMotionLook(*it->second, {now.opacity, now.offset + moved});
            }
        takeOut(it->first, *it->second, byItself, reduce);
        it = held.erase(it);
    }

    std::vector<QWidget*> rows;
    std::map<QWidget*, RowKey> made;
    made_.clear();
    // Rows made again in place of the ones that could not take their change.
    std::map<QWidget*, QWidget*> remadeAs;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QWidget* row = nullptr;
        if (const auto found = held.find(ids[i]); found != held.end()) {
            row = found->second;
            if (update && !update(ids[i], *row, i)) {
                QWidget* again = make(ids[i], i);
                if (const int index = layout_.indexOf(row); index >= 0) {
                    layout_.removeWidget(row);
                    putAt(index, *again);
                    again->setGeometry(row->geometry());
                    if (layout_.parentWidget()->isVisible()) again->show();
                }
                LayoutMotion::setLeavingByItself(*row, true);
                row->hide();
                row->deleteLater();
                remadeAs.emplace(row, again);
                row = again;
            }
        } else {
            row = make(ids[i], i);
            if (motion_.rowsDrawOnlyParts) LayoutMotion::setDrawsOnlyParts(*row);
            made.emplace(row, ids[i]);
            made_.emplace_back(row);
        }
        rows.push_back(row);
    }
    ids_ = ids;
    rows_ = rows;

    // Standing still, the rows that come wait hidden, taking no room, while rows that go fade where
    // they stood: they come in once those have gone, as what stays takes its new place. Together,
    // what comes would push what stays onto what fades, or fade in at a place it then leaves.
    const bool fades = std::any_of(leaving_.begin(), leaving_.end(), [](const auto& entry) {
        return entry.second && entry.second->isVisible();
    });
    // So do they while rows go in other lists changed within the same change around, and what
    // those made in it waits as well, so that what follows the lists takes its place once.
    const QWidget* around = animated && still ? LayoutMotion::changingAround(*layout_.parentWidget()) : nullptr;
    const bool othersFade = around && fadesWithin(*around, this);
    const bool holdsBack = animated && still && (fades || othersFade);
    std::vector<QPointer<QWidget>> heldBack;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool waited = isHeldBack(*rows[i]);
        if (holdsBack && (waited || made.count(rows[i]))) {
            heldBack.emplace_back(rows[i]);
            rows[i]->hide();
        } else if (waited) {
            // Nothing fades any more: it comes in now, as a new row does.
            made.emplace(rows[i], ids[i]);
            if (layout_.parentWidget()->isVisible()) rows[i]->show();
        }
    }
    heldBack_ = std::move(heldBack);
    waitsWith_ = othersFade ? around : nullptr;
    if (around) {
        changedWithin_ = around;
        QMetaObject::invokeMethod(this, [this] { changedWithin_ = nullptr; }, Qt::QueuedConnection);
        if (fades) {
            fadesWith_ = around;
            for (KeyedRows* list : keyedRowsLists())
                if (list != this && list->changedWithin_ == around) list->holdBackMade(*around);
        }
    }
    stopFadingWith();

    // A leaving row fades where it stood, out of the layout; standing still, one that was laid out
    // keeps its room in it, so that nothing takes its place under it before it has gone.
    std::set<QWidget*> keepsRoom;
    for (const auto& [id, row] : leaving_) {
        if (!row) continue;
        if (keepsRooms && layout_.indexOf(row) >= 0) keepsRoom.insert(row.data());
        layout_.removeWidget(row);
        if (const auto was = stood.find(row.data()); was != stood.end() && !keepsRoom.count(row.data()))
            row->setGeometry(was->second);
    }
    const std::vector<QWidget*>& order = rows;
    // Kept rows that pass one another on their way glide across each other: each one going down
    // past others is drawn under them, so that words are never seen over words.
    crossing_.clear();
    if (animated)
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto was = std::find(before.begin(), before.end(), order[i]);
            if (was == before.end() || made.count(order[i])) continue;
            std::vector<QPointer<QWidget>> passed;
            for (std::size_t j = 0; j < i; ++j)
                if (std::find(was + 1, before.end(), order[j]) != before.end()) passed.emplace_back(order[j]);
            if (!passed.empty()) crossing_.emplace_back(order[i], std::move(passed));
        }
    bool placed = !made.empty();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int at = first_ + static_cast<int>(i);
        const int index = layout_.indexOf(order[i]);
        if (index == at) continue;
        placed = true;
        if (index >= 0) layout_.removeWidget(order[i]);
        putAt(at, *order[i]);
        // A row of a hidden list shows with it: shown on its own first, it would be laid out ahead
        // of the list and the list's owner would go on with the list's earlier size.
        if ((made.count(order[i]) || index < 0) && layout_.parentWidget()->isVisible() && !isHeldBack(*order[i]))
            order[i]->show();
    }
    // Each keeps it after the row it followed, so that what stays above it stays where it stood.
    int end = first_ + static_cast<int>(order.size());
    if (!keepsRoom.empty()) {
        int after = first_ - 1;
        for (QWidget* widget : before) {
            const auto again = remadeAs.find(widget);
            if (const int index = layout_.indexOf(again == remadeAs.end() ? widget : again->second);
                index >= 0 && !keepsRoom.count(widget)) {
                after = index;
            } else if (keepsRoom.count(widget)) {
                putAt(++after, *widget);
                ++end;
            }
        }
    }
    // Tab follows the rows where they stand, a row moved or back from leaving too.
    if (placed || !back.empty()) tabOrderMayHaveChanged(*layout_.parentWidget());
    if (focusedRow) handOnFocus(*focusedRow, focusedPlace, before, remadeAs);
    // A box gives back a leaving row's room over the motion; a flow closes up at once.
    if (box_) {
        if (!slack_) slack_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (const int index = slackIndex(); index >= 0) layout_.takeAt(index);
        box_->insertItem(end, slack_);
        slack_->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    layout_.invalidate();
    // Listed again, a row that came back may hear of its focus.
    for (const auto& row : back)
        if (row && std::find(rows_.begin(), rows_.end(), row.data()) != rows_.end()) keyedRowsGiveBackFocus(*row);

    for (auto* running : findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly)) running->stop();
    ++closings_;
    if (!animated) return;

    // The layout motion takes the kept rows, and the owner's widgets the change moves, from where
    // they were drawn to the places the layout gives them once the box keeps the room of the rows
    // that left; the new ones come in after it.
    keyedRowsLayOut(layout_, laidOut_);
    int newExtent = 0;
    for (QWidget* widget : order) {
        if (widget->isHidden()) continue;
        if (made.count(widget)) entering_.emplace_back(widget, made.at(widget));
        newExtent = std::max(newExtent, widget->geometry().bottom() + 1 - top);
    }
    // The room closes on the change's curve as the rows fade; one the closing box would cut off
    // fades outside it where it stood. One that keeps its room is laid out in the box.
    const bool closes = !keepsRooms && std::any_of(leaving_.begin(), leaving_.end(), [](const auto& entry) { return entry.second; });
    const int room = closes ? std::max(0, oldExtent - newExtent) : 0;
    for (const auto& [id, row] : leaving_)
        if (row && stood.count(row.data()) && !keepsRoom.count(row.data())) standIn(*row, room);
    // Standing still, one held where it was drawn while a change around took the box elsewhere
    // would be cut off by the box's edge as it fades: it fades outside it, its room kept.
    for (QWidget* row : keepsRoom)
        if (stood.count(row) && !layout_.parentWidget()->rect().contains(keyedRowsDrawnIn(*row))) standIn(*row, 0, true);
    // Measured whole by a motion around, the room is given back now and closes on that one's curve,
    // with what that one moves beside the box.
    if (slack_) giveBackRoom(keepsRooms || (glide_ && glide_->sizedAround()) ? 0 : room);
}

void KeyedRows::standIn(QWidget& row, int room, bool keepsRoom)
{
    QWidget* box = layout_.parentWidget();
    if (!box || box->isWindow() || !row.isVisible()) return;
    if (!keepsRoom && row.geometry().bottom() + 1 <= box->height() - room) return;
    QWidget* host = keyedRowsPictureHost(*box, keepsRoom ? keyedRowsDrawnIn(row) : row.geometry(), room);
    if (!host) return;
    const int index = keepsRoom ? layout_.indexOf(&row) : -1;
    // Where it is drawn in the host, what holds it gliding or not.
    const auto boxDrawn = [box, host] {
        QPointF at;
        for (const QWidget* step = box; step && step != host; step = step->parentWidget())
            at += QPointF(step->pos()) + motionLookOf(*step).offset;
        return at;
    };
    // Where the box was drawn: a change being made around it may have laid it out elsewhere
    // already (a block above it that came or went), and the row fades where it stood. One that
    // keeps its room is held back there by its look already.
    const std::optional<QRectF> drawn = keepsRoom ? std::nullopt : LayoutMotion::drawnBefore(*box);
    const QPointF boxWas = drawn ? drawn->topLeft() - LayoutMotion::drawnAt(*host) : boxDrawn();
    const QPointF at = QPointF(row.pos()) + boxWas;
    // The row itself goes on fading there, drawn as it is: a still picture of it would hide what
    // moves inside it as it goes (what it lists sliding away). Listed again, it goes back to the box.
    if (index >= 0) layout_.removeWidget(&row);
    row.setParent(host);
    row.setGeometry(QRect(at.toPoint(), row.size()));
    keyedRowsStackPicture(row, *host, *box);
    row.show();
    standIns_[&row] = &row;
    if (!keepsRoom) {
        // Outside the box it may go on where the box is drawn (see play).
        QPointer<KeyedRows> self(this);
        QPointer<QWidget> guardedBox(box);
        QPointer<QWidget> going(&row);
        const auto follow = [self, guardedBox, going, at, boxWas, boxDrawn](double) {
            if (!self || !guardedBox || !going || !self->standIns_.count(going.data())) return;
            going->move((at + boxDrawn() - boxWas).toPoint());
        };
        following_.push_back([self, going, follow] {
            if (self && going) animate(going, motion(self->motion_.animation, reducesMotion()), 0, 0, 1, follow);
        });
    }
    if (index < 0 || !box_) return;
    // What follows it stays where it stood until it has gone.
    auto* kept = new QSpacerItem(0, row.height(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    box_->insertItem(index, kept);
    keptRooms_[&row] = kept;
}

bool KeyedRows::dropKeptRoom(const QWidget* row)
{
    const auto found = keptRooms_.find(row);
    if (found == keptRooms_.end()) return false;
    QSpacerItem* room = found->second;
    keptRooms_.erase(found);
    for (int i = 0; i < layout_.count(); ++i)
        if (layout_.itemAt(i) == room) {
            delete layout_.takeAt(i);
            break;
        }
    return true;
}

void KeyedRows::dropStandIn(QWidget& row)
{
    const bool keptRoom = dropKeptRoom(&row);
    const auto found = standIns_.find(&row);
    if (found == standIns_.end()) return;
    standIns_.erase(found);
    if (keptRoom) layout_.invalidate();
    // Hidden in the box again, where the list places it or lets it go.
    if (QWidget* box = layout_.parentWidget(); box && row.parentWidget() != box) row.setParent(box);
}

void KeyedRows::handOnFocus(QWidget& leaving, std::size_t place, const std::vector<QWidget*>& before,
                            const std::map<QWidget*, QWidget*>& remadeAs)
{
    if (leaving.window()->focusWidget()) return;
    const auto listedAs = [&](QWidget* widget) -> QWidget* {
        const auto again = remadeAs.find(widget);
        QWidget* now = again == remadeAs.end() ? widget : again->second;
        return std::find(rows_.begin(), rows_.end(), now) == rows_.end() ? nullptr : now;
    };
    const auto stoodAt = std::find(before.begin(), before.end(), &leaving);
    std::vector<QWidget*> near;
    if (stoodAt != before.end()) {
        for (auto at = std::next(stoodAt); at != before.end(); ++at)
            if (QWidget* now = listedAs(*at)) near.push_back(now);
        for (auto at = std::make_reverse_iterator(stoodAt); at != before.rend(); ++at)
            if (QWidget* now = listedAs(*at)) near.push_back(now);
    }
    // Leaving rows are out of the Tab order: what follows the list is what follows the row.
    passFocusOn(leaving, near, place);
}

ShiftFade KeyedRows::transitionOf(const RowKey& id) const
{
    if (motion_.fadesOnly && motion_.fadesOnly(id)) return ShiftFade{};
    return motion_.transition;
}

std::function<void(double)> KeyedRows::closingRoom()
{
    QSpacerItem* slack = slack_;
    QLayout* layout = &layout_;
    return [slack, layout](double room) {
        slack->changeSize(0, static_cast<int>(std::lround(room)), QSizePolicy::Minimum, QSizePolicy::Fixed);
        keyedRowsTakeRoomNow(*layout);
    };
}

void KeyedRows::closeRoom(int room)
{
    if (glide_ && glide_->playing()) {
        // The glide holds the box's layouts at the size they were drawn with (a kept row taking
        // another size too): the room's close is a later change of the same turn, which moves on
        // from where everything is drawn to the room closed, on the one curve.
        const auto closed = closingRoom();
        glide_->play(motion_.animation, [&closed] { closed(0); });
        return;
    }
    // A motion around that holds the layouts it goes through would not show it closing: it
    // waits for them to be let go.
    bool held = false;
    for (QWidget* at = layout_.parentWidget(); at && !held; at = at->isWindow() ? nullptr : at->parentWidget())
        held = at->layout() && !at->layout()->isEnabled();
    const Animation& moving = motion(motion_.animation, reducesMotion());
    QPointer<KeyedRows> self(this);
    animate(this, moving, held ? moving.duration : 0, room, 0, closingRoom(), [self] {
        if (self) self->hideIfEmpty();
    });
}

void KeyedRows::giveBackRoom(int height)
{
    // Kept now; it closes on the curve once the glide has taken the change.
    closingRoom()(height);
    roomToClose_ = height;
}

} // namespace kestrove::app
