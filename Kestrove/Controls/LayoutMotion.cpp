#include "Kestrove/Controls/LayoutMotion.h"

#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QEasingCurve>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollArea>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

// What a widget is marked with for the containers around it. Looked up for every widget a change
// meets, most of them unmarked: a widget's named property is first searched for among its class's.
struct LayoutMotionMarks {
    // A picture of a widget that went.
    bool picture = false;
    bool leavingByItself = false;
    bool sizeFollows = false;
    // A picture hidden while the rooms it is cut to leave nothing of it.
    bool cutAway = false;
    // What glides into its room as it goes waits until its picture has faded.
    bool keepsRoom = false;
    // It paints nothing of its own: a box's edge that has passed its parts holds all it shows.
    bool drawsOnlyParts = false;
    // Waits for a clear room while what holds it glides too, coming in on the way with it.
    bool waitsCarried = false;
    std::optional<ShiftFade> transition;
};

// Left to the end of the process, as widgets may outlive static storage.
std::unordered_map<const QWidget*, LayoutMotionMarks>& layoutMotionMarked()
{
    static auto* const marked = new std::unordered_map<const QWidget*, LayoutMotionMarks>;
    return *marked;
}

const LayoutMotionMarks* layoutMotionMarksOf(const QWidget& widget)
{
    const auto& marked = layoutMotionMarked();
    const auto found = marked.find(&widget);
    return found == marked.end() ? nullptr : &found->second;
}

LayoutMotionMarks& layoutMotionMark(QWidget& widget)
{
    const auto [at, added] = layoutMotionMarked().try_emplace(&widget);
    if (added)
        QObject::connect(&widget, &QObject::destroyed, [gone = &widget] { layoutMotionMarked().erase(gone); });
    return at->second;
}

bool layoutMotionPictured(const QWidget& widget)
{
    const auto* marks = layoutMotionMarksOf(widget);
    return marks && marks->picture;
}

// Neither a picture of a widget that went nor a widget that goes by a motion of its own.
bool layoutMotionFollows(const QWidget& widget)
{
    const auto* marks = layoutMotionMarksOf(widget);
    return !marks || (!marks->picture && !marks->leavingByItself);
}

using LayoutMotionHolders = std::set<const QWidget*>;

// The widgets under `at` shown now, `depth` levels down and, deeper, those of the `holders`; the
// pictures of leaving ones are not theirs.
void layoutMotionShown(QWidget& at, int depth, std::vector<QWidget*>& into, const LayoutMotionHolders& holders = {})
{
    if (depth < 1 && !holders.count(&at)) return;
    for (QObject* object : at.children()) {
        if (!object->isWidgetType()) continue;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow() || widget->isHidden() || !layoutMotionFollows(*widget)) continue;
        into.push_back(widget);
        layoutMotionShown(*widget, depth - 1, into, holders);
    }
}

// Adds the widgets between `container` and `inner`, a shown container inside it.
void layoutMotionHolding(const QWidget& container, const QWidget& inner, LayoutMotionHolders& holders)
{
    if (&inner == &container || !inner.isVisible()) return;
    std::vector<const QWidget*> chain;
    const QWidget* up = inner.parentWidget();
    for (; up && up != &container && !up->isWindow(); up = up->parentWidget()) chain.push_back(up);
    if (up == &container) holders.insert(chain.begin(), chain.end());
}

// Where `widget` is drawn in its window: its place, the offsets of the widgets from `below` up
// (itself and what holds it), and those of `above` and its own holders, which a change does not touch.
QPointF layoutMotionDrawnAt(const QWidget& widget, const QWidget* below, const QWidget& above)
{
    QPointF at;
    bool offsets = below == &widget;
    for (const QWidget* step = &widget; step && !step->isWindow(); step = step->parentWidget()) {
        if (step == &above) offsets = true;
        at += QPointF(step->pos());
        if (offsets) at += motionLookOf(*step).offset;
    }
    return at;
}

// Lays out at once what `container`, the widgets in it `depth` levels down and the widgets above
// it wait to lay out, as the next turn of the event loop would, the deepest first: a change is
// measured once, in its end state.
void layoutMotionLayOut(QWidget& container, int depth)
{
    std::vector<std::vector<QWidget*>> levels{{&container}};
    for (int level = 1; level <= depth; ++level) {
        levels.emplace_back();
        for (QWidget* above : levels[static_cast<std::size_t>(level) - 1])
            for (QObject* object : above->children())
                if (object->isWidgetType() && !static_cast<QWidget*>(object)->isHidden() &&
                    !static_cast<QWidget*>(object)->isWindow())
                    levels.back().push_back(static_cast<QWidget*>(object));
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        for (QWidget* widget : *level)
            if (QLayout* layout = widget->layout()) layout->activate();
    for (int round = 0; round < 2; ++round) {
        for (QWidget* at = &container; at; at = at->isWindow() ? nullptr : at->parentWidget())
            if (QLayout* layout = at->layout()) layout->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// Shows what a layout of a shown widget would show on the next turn: the widgets added to it that
// nobody hid.
void layoutMotionShowAdded(QWidget& at, int depth)
{
    for (QObject* object : at.children()) {
        if (!object->isWidgetType()) continue;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow() || layoutMotionPictured(*widget)) continue;
        if (widget->isHidden() && widget->testAttribute(Qt::WA_LaidOut) &&
            !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
        if (depth > 1 && !widget->isHidden()) layoutMotionShowAdded(*widget, depth - 1);
    }
}

// Takes `gone` out of `layout` and the layouts within it, as an enabled layout does by itself.
void layoutMotionForget(QLayout& layout, const QObject* gone)
{
    for (int i = layout.count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() && static_cast<const QObject*>(item->widget()) == gone) {
            delete layout.takeAt(i);
            layout.invalidate();
        } else if (QLayout* inner = item->layout()) {
            layoutMotionForget(*inner, gone);
        }
    }
}

// Whether `layout`, or a layout within it, places `widget`.
bool layoutMotionPlaces(QLayout& layout, const QWidget& widget)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget) return true;
        if (QLayout* inner = item->layout(); inner && layoutMotionPlaces(*inner, widget)) return true;
    }
    return false;
}

// Whether `widget` has a size fixed by its owner on an axis it changes along from `from`: its
// bounds would stop it on the way.
bool layoutMotionBoundsStop(const QWidget& widget, QSize from)
{
    const QSize minimum = widget.minimumSize();
    const QSize maximum = widget.maximumSize();
    return (from.width() != widget.width() && minimum.width() == maximum.width()) ||
           (from.height() != widget.height() && minimum.height() == maximum.height());
}

// Whether a scroll area gives `widget` its size: the body it holds and resizes to its viewport.
bool layoutMotionScrolled(const QWidget& widget)
{
    const QWidget* viewport = widget.parentWidget();
    const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == &widget && area->widgetResizable();
}

// Lays out at once the widgets around `container`, as the next turns would, up through a scroll
// area that sizes its page on a later turn; a scrolled page that plays its own changes sizes itself.
void layoutMotionLayOutAround(QWidget& container)
{
    std::vector<QWidget*> around;
    for (QWidget* at = container.isWindow() ? nullptr : container.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget()) {
        if (layoutMotionScrolled(*at) && at->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)) break;
        around.push_back(at);
    }
    for (int round = 0; round < 2; ++round)
        for (QWidget* at : around) {
            if (QLayout* layout = at->layout()) layout->activate();
            QCoreApplication::sendPostedEvents(at, QEvent::LayoutRequest);
        }
}

// Lays out at once what holds a container that took another size, up to its window. A scrolled
// page takes the size its scroll area gives it first: laid out at the size it had, it would place
// what it holds where no later pass does (a column pinned shorter than its room, centred in it),
// and the window would carry that shift on.
void layoutMotionPlaceUp(QWidget& from)
{
    for (QWidget* at = &from; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        QLayout* layout = at->layout();
        if (layoutMotionScrolled(*at)) {
            if (layout) layout->invalidate();
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(at->parentWidget()->parentWidget(), &request);
        }
        if (layout) layout->activate();
    }
}

// The size `progress` of the way from `from` to `to`.
QSize layoutMotionBetween(QSize from, QSize to, double progress)
{
    // A size that shrinks is rounded up, so that what glides within is never cut off by a fraction
    // of a point; within half a point of its end it takes it, as what glides with it stands at its
    // end there too, rather than standing a point above it until the last frame.
    const auto toward = [progress](int a, int b) {
        const double at = a + (b - a) * progress;
        if (b >= a) return static_cast<int>(std::lround(at));
        return at - b < 0.5 ? b : static_cast<int>(std::ceil(at - 1e-6));
    };
    return {toward(from.width(), to.width()), toward(from.height(), to.height())};
}

bool layoutMotionMoved(QPointF offset)
{
    return std::abs(offset.x()) > 0.5 || std::abs(offset.y()) > 0.5;
}

// A part that went is drawn as it stood, at the size it was drawn: drawing a hidden widget lays
// out what holds it as if it showed, squeezed in beside what took its room, so those layouts are
// held meanwhile.
QPixmap layoutMotionPictureAsDrawn(QWidget& widget, QSize drawn)
{
    if (!widget.isVisible() && widget.size() != drawn) widget.resize(drawn);
    std::vector<QLayout*> held;
    for (QWidget* at = widget.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (QLayout* layout = at->layout(); layout && layout->isEnabled()) {
            layout->setEnabled(false);
            held.push_back(layout);
        }
    QPixmap picture = plainPicture(widget);
    for (QLayout* layout : held) layout->setEnabled(true);
    return picture;
}

// How many steps `widget` stands below `container`.
int layoutMotionLevel(const QWidget& widget, const QWidget& container)
{
    int level = 0;
    for (const QWidget* at = &widget; at && at != &container; at = at->parentWidget()) ++level;
    return level;
}

// What `widget`, going, showed where it was drawn at `frame`, without the look it was drawn with:
// what inside it the same change hid was drawn with it, and is drawn into its picture again at its
// place, a part before its own parts.
template <typename Drawn>
QPixmap layoutMotionLeavingLook(QWidget& widget, const QRectF& frame, const std::map<QWidget*, Drawn>& before)
{
    QPixmap look = layoutMotionPictureAsDrawn(widget, frame.size().toSize());
    if (look.isNull()) return look;
    std::vector<std::pair<int, const Drawn*>> hidden;
    for (const auto& [inner, drawn] : before) {
        if (!drawn.widget || inner == &widget || !drawn.widget->isHidden() || !widget.isAncestorOf(inner)) continue;
        hidden.emplace_back(layoutMotionLevel(*inner, widget), &drawn);
    }
    if (hidden.empty()) return look;
    std::stable_sort(hidden.begin(), hidden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QPainter painter(&look);
    for (const auto& [level, drawn] : hidden) {
        drawn->widget->render(&painter, (drawn->frame.topLeft() - frame.topLeft()).toPoint(), QRegion(),
                              QWidget::DrawChildren | QWidget::IgnoreMask);
        // Drawing a hidden widget lays out what holds it as if it showed.
        if (QWidget* holder = drawn->widget->parentWidget(); holder && holder->layout()) holder->layout()->invalidate();
    }
    return look;
}

// A widget another motion draws (a transition of its own): it is left to it. One that is only
// see-through while a look around it draws it is drawn as it is.
bool layoutMotionLeavesTo(const QWidget& widget)
{
    return !drawnPlain(widget) && !markedSeeThrough(widget) && motionLookOf(widget) == MotionLook{};
}

// A bound that is not the one pinned last was set by the container's owner on the way (a height it
// fixes after each change): it is the one the container keeps once the change has played.
void layoutMotionKeepOwnersBounds(const QWidget& container, QSize pinned, Qt::Orientations axes, QSize& minimum,
                                  QSize& maximum)
{
    if (axes & Qt::Horizontal) {
        if (container.minimumWidth() != pinned.width()) minimum.setWidth(container.minimumWidth());
        if (container.maximumWidth() != pinned.width()) maximum.setWidth(container.maximumWidth());
    }
    if (axes & Qt::Vertical) {
        if (container.minimumHeight() != pinned.height()) minimum.setHeight(container.minimumHeight());
        if (container.maximumHeight() != pinned.height()) maximum.setHeight(container.maximumHeight());
    }
}

// Adds the parts of `box`, which follows the curve from `from`, that fill it along an axis it
// changes along (a field's chrome, as wide as the field), unless `known` follows them already: its
// layout held meanwhile, they would take their new size at once, and their edge would jump while
// the box's glides. Each keeps its margins to the box's edges on the way.
template <class Boxes, class Known>
void layoutMotionFollowFilling(QWidget& box, QSize from, Boxes& boxes, const Known& known)
{
    QLayout* layout = box.layout();
    if (!layout) return;
    const QRect inside = layout->contentsRect();
    const QSize by = box.size() - from;
    for (QObject* object : box.children()) {
        if (!object->isWidgetType()) continue;
        auto* part = static_cast<QWidget*>(object);
        if (part->isWindow() || part->isHidden() || !part->layout() || known(part)) continue;
        const QRect at = part->geometry();
        QSize start = part->size();
        if (by.width() != 0 && at.left() == inside.left() && at.right() == inside.right())
            start.setWidth(at.width() - by.width());
        if (by.height() != 0 && at.top() == inside.top() && at.bottom() == inside.bottom())
            start.setHeight(at.height() - by.height());
        if (start != part->size() && start.width() > 0 && start.height() > 0)
            boxes.push_back({part, start, part->size(), layoutMotionBoundsStop(*part, start), {}, {}});
    }
}

// Where `widget` stands in its window, offsets left out.
QRect layoutMotionPlace(const QWidget& widget)
{
    return widget.isWindow() ? widget.rect() : QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

using LayoutMotionPlaces = std::vector<std::pair<QPointer<QWidget>, QRect>>;

// Where `container` and each widget above it stand in the window.
LayoutMotionPlaces layoutMotionPlacesUp(QWidget& container)
{
    LayoutMotionPlaces places;
    for (QWidget* at = &container; at; at = at->isWindow() ? nullptr : at->parentWidget())
        places.emplace_back(at, layoutMotionPlace(*at));
    return places;
}

// Where each widget around `container` stands in its window: what holds it, up to the window, and
// what stands beside it and beside each of those.
LayoutMotionPlaces layoutMotionAround(QWidget& container)
{
    LayoutMotionPlaces places;
    for (QWidget* at = &container; at && !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
        QWidget* parent = at->parentWidget();
        places.emplace_back(parent, layoutMotionPlace(*parent));
        for (QObject* object : parent->children()) {
            if (object == at || !object->isWidgetType()) continue;
            auto* beside = static_cast<QWidget*>(object);
            if (beside->isWindow() || beside->isHidden() || layoutMotionPictured(*beside)) continue;
            places.emplace_back(beside, layoutMotionPlace(*beside));
        }
    }
    return places;
}

// Whether everything of `around` still stands where it stood, shown.
bool layoutMotionStandsAround(const LayoutMotionPlaces& around)
{
    return std::all_of(around.begin(), around.end(), [](const auto& place) {
        return place.first && !place.first->isHidden() && layoutMotionPlace(*place.first) == place.second;
    });
}

// What draws the picture of a widget that went from `frame`, where it stood in the window: the
// nearest of `before` (the container and what holds it, where they stood) that stays where it
// stood and still holds all it showed of it once the change has played. A box that closes cuts off
// what is drawn in it, and one that moves as it closes carries it away, so a picture drawn there
// would be gone before it had faded. A splitter, which makes every widget given to it a pane of
// its own, is passed over. A container that glides in its own frame and moved leaves its move to
// whatever moves it, which carries what holds it too: the host is then the nearest that still
// holds the picture where it moved to, and `moved` says by how much.
QWidget& layoutMotionPictureHost(const LayoutMotionPlaces& before, const QRectF& frame, bool carried, QPoint& moved)
{
    for (const auto& [widget, was] : before) {
        if (!widget || (qobject_cast<QSplitter*>(widget) && !widget->isWindow())) continue;
        const QRect now = layoutMotionPlace(*widget);
        moved = carried && !widget->isWindow() ? now.topLeft() - was.topLeft() : QPoint();
        const QRect stands = now.translated(-moved);
        if (widget->isWindow() || (stands.topLeft() == was.topLeft() && stands.contains(frame.toAlignedRect() & was)))
            return *widget;
    }
    moved = carried ? layoutMotionPlace(*before.front().first).topLeft() - before.front().second.topLeft() : QPoint();
    return *before.front().first;
}

// The widgets under `at` that a layout places, outside `container`, standing in `vacated`, the
// room the container gives back, where they stand in the window: the neighbours that glide into it.
// Widgets placed by hand (an overlay) take no room.
void layoutMotionRoomTakers(QWidget& at, const QWidget& container, const QRegion& vacated,
                            std::vector<QPointer<QWidget>>& takers)
{
    for (QObject* object : at.children()) {
        if (!object->isWidgetType()) continue;
        auto* widget = static_cast<QWidget*>(object);
        if (widget == &container || widget->isWindow() || widget->isHidden() || layoutMotionPictured(*widget)) continue;
        if (!vacated.intersects(layoutMotionPlace(*widget))) continue;
        if (widget->isAncestorOf(&container))
            layoutMotionRoomTakers(*widget, container, vacated, takers);
        else if (at.layout() && layoutMotionPlaces(*at.layout(), *widget))
            takers.emplace_back(widget);
    }
}

// Draws `picture` in `host` just above what of it holds `holder` (what stays of what held the widget
// that went), beneath what the host draws after it; held by the host itself, beneath all it holds,
// so that what takes its room is drawn over it. Beneath a box that stays, the box's own paint
// (a filled well) would hide it.
void layoutMotionStackAbove(QWidget& picture, QWidget& host, const QWidget& holder)
{
    if (&host == &holder || !host.isAncestorOf(&holder)) {
        picture.lower();
        return;
    }
    const QWidget* branch = &holder;
    while (branch->parentWidget() != &host) branch = branch->parentWidget();
    picture.raise();
    const QObjectList& order = host.children();
    for (auto at = std::find(order.begin(), order.end(), branch) + 1; at < order.end(); ++at)
        if (*at != &picture && (*at)->isWidgetType() && !static_cast<QWidget*>(*at)->isWindow()) {
            picture.stackUnder(static_cast<QWidget*>(*at));
            return;
        }
}

// A picture of what went, and the rooms it is cut to as they close: the container's where a
// neighbour glides into it, and those of the boxes that framed what went, which close with it.
struct LayoutMotionCutPicture {
    QPointer<QWidget> picture;
    bool toContainer = false;
    std::vector<QPointer<QWidget>> frames;
    // The neighbours that glide into the room, and the room the container was drawn in as the
    // change began, which a container that frames nothing of its own keeps for the picture where
    // they have not come yet; empty for one that frames what it holds (a card), whose edge cuts.
    std::vector<QPointer<QWidget>> takers;
    QRect held;
};

// Where `widget` is drawn in its window, its size as it is now.
QRect layoutMotionDrawnRoom(const QWidget& widget)
{
    return widget.isWindow() ? widget.rect()
                             : QRect(layoutMotionDrawnAt(widget, &widget, widget).toPoint(), widget.size());
}

// A picture of what went, drawn by a host above the container that made it, while a change around
// carries that container away: it goes along as far as the container is carried, or it would be
// left behind where the container stood, and cut off as the room around closes there.
struct LayoutMotionRider {
    QPointer<QWidget> picture;
    QPointer<const QWidget> container;
    QPointer<const QWidget> host;
    QPoint at;
    QPointF carriedFrom;
};

std::vector<LayoutMotionRider>& layoutMotionRiders()
{
    static auto* const riders = new std::vector<LayoutMotionRider>;
    return *riders;
}

QPointF layoutMotionCarriedIn(const QWidget& container, const QWidget& host)
{
    return layoutMotionDrawnAt(container, &container, container) - layoutMotionDrawnAt(host, &host, host);
}

// Moved on each frame of every change, as what carries a container may be any change around it.
void layoutMotionRide()
{
    auto& riders = layoutMotionRiders();
    std::erase_if(riders, [](const LayoutMotionRider& rider) {
        return !rider.picture || !rider.container || !rider.host || rider.picture->parentWidget() != rider.host;
    });
    for (const auto& rider : riders) {
        const QPointF carried = layoutMotionCarriedIn(*rider.container, *rider.host) - rider.carriedFrom;
        const QPoint at = rider.at + carried.toPoint();
        if (rider.picture->pos() != at) rider.picture->move(at);
    }
}

// Whether a change around `container` plays in this turn, and may carry it away.
bool layoutMotionCarriedAround(const QWidget& container, bool (*plays)(const QObject&))
{
    for (const QWidget* at = container.isWindow() ? nullptr : container.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const QObject* child : at->children())
            if (plays(*child)) return true;
    return false;
}

// Whether `box` frames what it holds as a user sees it: it paints a ground of its own (a card's
// fill or edge), or clips what it holds (a scroll area's viewport, a mask). A plain holder, which
// paints nothing, only gives its room; one that paints only now and then (a drop's wash) paints
// nothing as it closes.
bool layoutMotionFramesWhatItHolds(QWidget& box)
{
    if (box.autoFillBackground() || !box.mask().isEmpty()) return true;
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(box.parentWidget()); area && area->viewport() == &box)
        return true;
    // A widget of no class of its own paints only what its attributes ask for.
    if (typeid(box) == typeid(QWidget) && !box.testAttribute(Qt::WA_StyledBackground)) return false;
    if (box.size().isEmpty()) return false;
    QImage own(box.size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    box.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < own.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        if (std::any_of(line, line + own.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; })) return true;
    }
    return false;
}

// Whether `box`, which closes from `drawn`, framed what it held there: one that closes to nothing
// paints nothing now, so it is looked at as large as it was drawn, its own layout left be.
bool layoutMotionFramedAsDrawn(QWidget& box, QSize drawn)
{
    const QSize now = box.size();
    if (!now.isEmpty() || drawn.isEmpty()) return layoutMotionFramesWhatItHolds(box);
    QLayout* layout = box.layout();
    const bool laysOut = layout && layout->isEnabled();
    if (laysOut) layout->setEnabled(false);
    box.resize(drawn);
    const bool frames = layoutMotionFramesWhatItHolds(box);
    box.resize(now);
    if (laysOut) layout->setEnabled(true);
    return frames;
}

// A box of no class of its own that lays out widgets and frames none of them: its edge is seen
// nowhere, and a view's own box may draw or mean more than it shows now.
bool layoutMotionPlainHolder(QWidget& box)
{
    return typeid(box) == typeid(QWidget) && box.layout() && !layoutMotionFramesWhatItHolds(box);
}

// The widgets `layout` places, the layouts within it included, in their order.
void layoutMotionPlacedInOrder(QLayout& layout, std::vector<const QWidget*>& into)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (const QWidget* widget = item->widget()) into.push_back(widget);
        else if (QLayout* inner = item->layout()) layoutMotionPlacedInOrder(*inner, into);
    }
}

// Whether a widget laid out after `widget`, within `above` (which holds it), follows it: what its
// growing edge would move.
bool layoutMotionFollowedWithin(const QWidget& widget, const QWidget& above)
{
    for (const QWidget* at = &widget; at && at != &above && !at->isWindow(); at = at->parentWidget()) {
        QLayout* layout = at->parentWidget() ? at->parentWidget()->layout() : nullptr;
        if (!layout) continue;
        std::vector<const QWidget*> placed;
        layoutMotionPlacedInOrder(*layout, placed);
        const auto found = std::find(placed.begin(), placed.end(), at);
        if (found != placed.end() && std::any_of(found + 1, placed.end(), [](const QWidget* next) {
                return !next->isHidden() && !layoutMotionPictured(*next);
            }))
            return true;
    }
    return false;
}

// The container taking its new room at once while the change of the one around it, played for it,
// glides what follows.
const QWidget* layoutMotionOpensAtOnce = nullptr;

// Whether something inside `box` comes fading in by a motion of its own (a part's field, a kept
// list's row); words that cross-fade in a widget that stays come with no room of their own.
bool layoutMotionFadesIn(const QWidget& box)
{
    for (QObject* object : box.children()) {
        if (!object->isWidgetType()) continue;
        const auto* part = static_cast<const QWidget*>(object);
        if (part->isWindow() || part->isHidden() || !layoutMotionFollows(*part) || fadingTextOf(*part) ||
            qobject_cast<const ScreenSnapshot*>(part))
            continue;
        if (comesIn(*part) || layoutMotionFadesIn(*part)) return true;
    }
    return false;
}

// Whether what comes fades in within `box`: a widget the change brings beside others it kept there
// (below the depth a change follows, none is kept), or one inside coming by a motion of its own.
template <class Kept>
bool layoutMotionTakesComing(QWidget& box, const Kept& kept)
{
    bool keeps = false;
    bool brings = false;
    QLayout* layout = box.layout();
    for (QObject* object : layout ? box.children() : QObjectList()) {
        if (!object->isWidgetType()) continue;
        auto* part = static_cast<QWidget*>(object);
        if (part->isWindow() || part->isHidden() || !layoutMotionFollows(*part) || !layoutMotionPlaces(*layout, *part))
            continue;
        (kept(part) ? keeps : brings) = true;
    }
    return (keeps && brings) || layoutMotionFadesIn(box);
}

// The boxes that held the widget that went, from `holder` up to `host` (which draws its picture),
// whose room closes with the change and that frame what they hold: a box stays where it was drawn,
// the picture with it, but past its closing edge the picture would stand outside the card, or show
// what it clips away. A plain holder's room, as the container's own, is given back: the picture
// fades whole over it as it closes.
std::vector<QPointer<QWidget>> layoutMotionClosingFrames(const QWidget* holder, const QWidget& host,
                                                         const QWidget& container,
                                                         const std::map<const QWidget*, QSize>& drawnSizes)
{
    std::vector<QPointer<QWidget>> frames;
    if (!holder || !host.isAncestorOf(holder)) return frames;
    for (const QWidget* at = holder; at && at != &host && !at->isWindow(); at = at->parentWidget()) {
        if (at == &container) continue;
        const auto drawn = drawnSizes.find(at);
        if (drawn == drawnSizes.end()) continue;
        auto* box = const_cast<QWidget*>(at);
        if ((at->width() < drawn->second.width() || at->height() < drawn->second.height()) &&
            layoutMotionFramedAsDrawn(*box, drawn->second))
            frames.emplace_back(box);
    }
    return frames;
}

// Cuts `pictures` to the rooms they are drawn in now, the container's while its size follows,
// each room and picture where it is drawn. A picture fades no slower than its room closes over it:
// it is never a sliver left standing out.
void layoutMotionCut(const QWidget& container, const std::vector<LayoutMotionCutPicture>& pictures, bool follows)
{
    const QRect room = layoutMotionDrawnRoom(container);
    for (const auto& cut : pictures) {
        QWidget* picture = cut.picture;
        if (!picture) continue;
        const QPoint at = layoutMotionDrawnRoom(*picture).topLeft();
        QRegion kept(picture->rect());
        if (cut.toContainer && follows) {
            // Its room closes only as what glides in comes: an edge that draws nothing, passing
            // over it sooner, would take it before it had faded.
            QRegion open(room);
            if (!cut.held.isEmpty()) {
                QRegion waiting(cut.held);
                for (const auto& taker : cut.takers)
                    if (taker) waiting -= layoutMotionDrawnRoom(*taker);
                open += waiting;
            }
            kept &= open.translated(-at);
        }
        for (const auto& frame : cut.frames)
            if (frame) kept &= layoutMotionDrawnRoom(*frame).translated(-at);
        const QRect left = kept.boundingRect();
        // An empty mask would show it whole: it hides until a room opens over it again.
        LayoutMotionMarks& marks = layoutMotionMark(*picture);
        if (left.isEmpty()) {
            if (!picture->isHidden()) marks.cutAway = true;
            picture->hide();
            continue;
        }
        if (std::exchange(marks.cutAway, false)) picture->show();
        if (left != picture->rect() || !picture->mask().isEmpty()) picture->setMask(kept);
        const QSize whole = picture->size();
        if (whole.isEmpty() || left == picture->rect()) continue;
        double area = 0;
        for (const QRect& part : kept) area += double(part.width()) * part.height();
        const double share = area / (double(whole.width()) * whole.height());
        if (MotionLook look = motionLookOf(*picture); look.opacity > share) {
            look.opacity = share;
            setMotionLook(*picture, look);
        }
    }
}

// Whether old words still fade in one of `shown` that no longer gives their picture its width (a
// button that narrows at once): they would be seen cut off at its sides.
bool layoutMotionCutsWords(const std::vector<QWidget*>& shown)
{
    return std::any_of(shown.begin(), shown.end(), [](const QWidget* widget) {
        const auto* words = qobject_cast<const ScreenSnapshot*>(fadingTextOf(*widget));
        return words && !words->isHidden() && words->pictureArea().width() > widget->width();
    });
}

// What `parent`'s layout places that glides now across where `view` is drawn, neither coming nor
// going: `holder`, which held `view`, and what holds it are looked into instead, since what glides
// inside them may cross its room (a list's rows that stay, a day below that glides up).
void layoutMotionGlidingIn(const QWidget& parent, const QWidget& view, const QWidget* holder,
                           std::vector<const QWidget*>& into)
{
    QLayout* layout = parent.layout();
    if (!layout) return;
    for (QObject* object : parent.children()) {
        if (!object->isWidgetType() || object == &view) continue;
        const auto* widget = static_cast<const QWidget*>(object);
        if (widget->isWindow() || widget->isHidden() || !layoutMotionFollows(*widget) || widget->isAncestorOf(&view))
            continue;
        if (!layoutMotionPlaces(*layout, *widget)) continue;
        if (holder && (widget == holder || widget->isAncestorOf(holder))) {
            layoutMotionGlidingIn(*widget, view, widget == holder ? nullptr : holder, into);
            continue;
        }
        const MotionLook look = motionLookOf(*widget);
        // One whose words cross-fade as it glides stays all the same: its new words fading in,
        // and its old ones going with it, are drawn over nothing either.
        const bool stays = (look.opacity >= 1 && !comesIn(*widget)) || fadingTextOf(*widget);
        if (!look.offset.isNull() && stays) into.push_back(widget);
    }
}

// The neighbours gliding across `view`'s room now, from what holds it up to its scroll area's
// page or its window.
void layoutMotionGlidingNeighbours(const QWidget& view, const QWidget* holder, std::vector<const QWidget*>& into)
{
    for (const QWidget* at = view.isWindow() ? nullptr : view.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget()) {
        layoutMotionGlidingIn(*at, view, holder && at->isAncestorOf(holder) ? holder : nullptr, into);
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(at->parentWidget()); area && area->viewport() == at)
            break;
    }
}

// Where `widget` draws what it holds, in its own frame: its rectangle without the padding it and
// its layout keep around that (a row's inset above its words).
QRect layoutMotionPaddedIn(const QWidget& widget)
{
    QMargins padding = widget.contentsMargins();
    if (const QLayout* layout = widget.layout()) padding += layout->contentsMargins();
    return widget.rect().marginsRemoved(padding);
}

// What comes whose entrance has not begun: a change around made before its first frame (one made
// while its change was, measuring it whole, or one of the next turn taking its room) asks again.
std::vector<QPointer<QWidget>>& layoutMotionComingWhenClear()
{
    static auto* const coming = new std::vector<QPointer<QWidget>>;
    return *coming;
}

// Whether the picture of something that went is seen fading across where `view` is drawn.
bool layoutMotionPictureAcross(const QWidget& view)
{
    const QRect drawn(view.mapTo(view.window(), QPoint(0, 0)), view.size());
    const auto pictures = view.window()->findChildren<QWidget*>(QStringLiteral("leavingPicture"));
    return std::any_of(pictures.begin(), pictures.end(), [&](const QWidget* picture) {
        return picture->isVisible() && QRect(picture->mapTo(picture->window(), QPoint(0, 0)), picture->size()).intersects(drawn);
    });
}

// What goes is too faint to be seen from this opacity on.
constexpr double layoutMotionUnseen = 0.05;

// Whether a room that closes from `from` to `to` on the curve `stood` fades on, its far edges
// passing into it, comes over it while it is still seen.
bool layoutMotionClosesOverSeen(const QRect& from, const QRect& to, const QRect& stood)
{
    const auto reaches = [](int was, int end, int far) {
        return far > end && was > end && double(was - far) / (was - end) < 1 - layoutMotionUnseen;
    };
    return reaches(from.right(), to.right(), stood.right()) || reaches(from.bottom(), to.bottom(), stood.bottom());
}

// What comes into the rooms of what goes (`gone`, where each was drawn in the window) and may fade
// in as that fades out, drawn across nothing that stays: a swap in place, one that comes landing
// where one goes and all that stays standing where it was drawn (`drawnOf`). Held (`holds`),
// the container keeps the room it was drawn with (`held`); where what comes does not fit it,
// `holds` turns false and the container takes its new size at once, which needs what goes to lie
// in its new room clear of what stays. None where neither is so.
std::set<QWidget*> layoutMotionCrossing(const QWidget& container, const std::vector<QWidget*>& after,
                                        const std::vector<QRectF>& gone, const std::function<bool(QWidget*)>& kept,
                                        const std::function<QRectF(QWidget*)>& drawnOf, const QRectF& held,
                                        bool& holds)
{
    std::vector<QWidget*> staying;
    std::set<QWidget*> crossing;
    for (QWidget* widget : after) {
        if (kept(widget)) {
            staying.push_back(widget);
            continue;
        }
        if (widget->parentWidget() != &container && !kept(widget->parentWidget())) continue;
        const QRectF at(layoutMotionPlace(*widget));
        // Only a swap in place: what comes anywhere else waits for what goes, and so must all.
        if (std::none_of(gone.begin(), gone.end(), [&at](const QRectF& room) { return room.intersects(at); }))
            return {};
        crossing.insert(widget);
    }
    // One for one, of about the same size: several that go, or one twice as wide or tall as the
    // other, are a list that empties or a block of its own, which comes once what goes has faded,
    // where it ends though a later change moves it.
    if (crossing.size() != 1 || gone.size() != 1) return {};
    const QSizeF coming = QRectF(layoutMotionPlace(**crossing.begin())).size();
    const QSizeF going = gone.front().size();
    const auto alike = [](double one, double other) { return one <= 2 * other && other <= 2 * one; };
    if (!alike(coming.width(), going.width()) || !alike(coming.height(), going.height())) return {};
    // What stays stands where it was drawn: a change that moves it is a new layout, whose rows take
    // their places once what goes has faded.
    for (QWidget* stays : staying) {
        const QPointF moved = QRectF(layoutMotionPlace(*stays)).topLeft() - drawnOf(stays).topLeft();
        if (std::abs(moved.x()) >= 0.5 || std::abs(moved.y()) >= 0.5) return {};
    }
    // Drawn across `room`, not under it as what holds it whole.
    const auto across = [](const QRectF& room, const QRectF& other) {
        return room.intersects(other) && !other.contains(room);
    };
    const bool fitsHeld = std::all_of(crossing.begin(), crossing.end(), [&](QWidget* widget) {
        const QRectF at(layoutMotionPlace(*widget));
        return held.contains(at) && std::none_of(staying.begin(), staying.end(), [&](QWidget* stays) {
                   return !stays->isAncestorOf(widget) && across(at, drawnOf(stays));
               });
    });
    if (fitsHeld) return crossing;
    const QRectF room(layoutMotionPlace(container));
    const bool clearAtOnce = std::all_of(gone.begin(), gone.end(), [&](const QRectF& stood) {
        return room.contains(stood) && std::none_of(staying.begin(), staying.end(), [&](QWidget* stays) {
                   return across(stood, QRectF(layoutMotionPlace(*stays)));
               });
    });
    if (!clearAtOnce) return {};
    holds = false;
    return crossing;
}

// How long what goes fading on `animation` takes to be too faint to be seen.
double layoutMotionUntilFaded(const Animation& animation)
{
    constexpr double unseen = layoutMotionUnseen;
    const QEasingCurve curve = easingCurve(animation);
    constexpr int steps = 100;
    for (int step = 1; step < steps; ++step)
        if (curve.valueForProgress(double(step) / steps) >= 1 - unseen) return animation.duration * step / steps;
    return animation.duration;
}

} // namespace

LayoutMotion::LayoutMotion(QWidget& container, Options options)
    : QObject(&container), container_(container), options_(std::move(options))
{
    setObjectName(QStringLiteral("layoutMotion"));
    container.installEventFilter(this);
}

std::optional<ShiftFade> LayoutMotion::transitionOf(const QWidget& widget) const
{
    if (const auto* marks = layoutMotionMarksOf(widget); marks && marks->transition) return marks->transition;
    return options_.transition ? options_.transition(widget) : ShiftFade{};
}

void LayoutMotion::setLeavingByItself(QWidget& widget, bool leaving)
{
    if (leaving || layoutMotionMarksOf(widget)) layoutMotionMark(widget).leavingByItself = leaving;
}

void LayoutMotion::setTransition(QWidget& widget, const ShiftFade& transition)
{
    layoutMotionMark(widget).transition = transition;
}

void LayoutMotion::setKeepsRoomUntilFaded(QWidget& widget)
{
    layoutMotionMark(widget).keepsRoom = true;
}

void LayoutMotion::setDrawsOnlyParts(QWidget& widget)
{
    layoutMotionMark(widget).drawsOnlyParts = true;
}

void LayoutMotion::setWaitsCarried(QWidget& widget)
{
    layoutMotionMark(widget).waitsCarried = true;
}

void LayoutMotion::setSizeFollows(QWidget& widget)
{
    layoutMotionMark(widget).sizeFollows = true;
}

QSize LayoutMotion::endSizeOf(const QWidget& widget)
{
    // Only a box follows the curve: asked by every paint of a button, the others go no further.
    if (const auto* marks = layoutMotionMarksOf(widget); !widget.layout() && !(marks && marks->sizeFollows))
        return widget.size();
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* motion : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            for (const Box& box : motion->boxes_)
                if (box.widget == &widget) return box.to;
    return widget.size();
}

LayoutMotion* LayoutMotion::roomOf(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    if (!parent || widget.isWindow() || !parent->layout() || !layoutMotionPlaces(*parent->layout(), widget))
        return nullptr;
    // Up to the window itself: a sheet that plays its own changes holds its direct children's room.
    int level = 1;
    for (const QWidget* at = parent; at; at = at->isWindow() ? nullptr : at->parentWidget(), ++level)
        if (auto* motion = at->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            return motion->depth() >= level ? motion : nullptr;
    return nullptr;
}

void LayoutMotion::keepClearOfNeighbours(QWidget& view, const QWidget* holder)
{
    QPointer<QWidget> guarded(&view);
    QPointer<const QWidget> held(holder);
    drawLookWithin(view, [guarded, held, holds = holder != nullptr] {
        constexpr int reach = 1 << 14;
        QRegion within(QRect(-reach, -reach, 2 * reach, 2 * reach));
        if (!guarded || (holds && !held)) return within;
        // Once neither coming nor going (a row that came and now glides itself), it is drawn whole.
        if (layoutMotionFollows(*guarded) && !comesIn(*guarded)) return within;
        const QPointF origin = drawnAt(*guarded) - motionLookOf(*guarded).offset;
        std::vector<const QWidget*> neighbours;
        layoutMotionGlidingNeighbours(*guarded, held, neighbours);
        // Hidden only under what a neighbour holds: under its padding, which draws nothing, the
        // view would be seen cut by an edge that is not there.
        for (const QWidget* neighbour : neighbours)
            within -= layoutMotionPaddedIn(*neighbour).translated((drawnAt(*neighbour) - origin).toPoint());
        return within;
    });
}

int LayoutMotion::depth() const noexcept
{
    return std::max(1, options_.depth);
}

void LayoutMotion::layOutNow()
{
    layoutMotionLayOut(container_, depth());
}

void LayoutMotion::finish()
{
    finish(false);
}

void LayoutMotion::finish(bool keepingTurn)
{
    stopAnimations(*this);
    endReorderPictures();
    for (const auto& widget : std::exchange(reordered_, {}))
        if (widget) settleLook(*widget);
    running_ = false;
    if (!keepingTurn) endTurn();
    release();
    for (const auto& widget : std::exchange(waiting_, {}))
        if (widget) settleLook(*widget);
}

bool LayoutMotion::playsAround(const QWidget& widget)
{
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->running_ || other->changing_) return true;
    return false;
}

QWidget* LayoutMotion::changingAround(const QWidget& widget, bool moving)
{
    QWidget* outermost = nullptr;
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->changing_ && (!moving || other->changeMoves_) && &other->container_ == at)
                outermost = &other->container_;
    return outermost;
}

QWidget* LayoutMotion::standingAround(const QWidget& widget)
{
    QWidget* outermost = nullptr;
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->changing_ && &other->container_ == at) {
                if (other->changeMoves_) return outermost;
                outermost = &other->container_;
            }
    return outermost;
}

bool LayoutMotion::fadesGoing(const QWidget& widget, const QWidget& below)
{
    for (const QWidget* at = below.isWindow() ? nullptr : below.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->changing_ && &other->container_ == at && other->changeBefore_ &&
                other->changeBefore_->count(const_cast<QWidget*>(&widget)) && other->transitionOf(widget))
                return true;
    return false;
}

QPointF LayoutMotion::movedSinceDrawn(const QWidget& widget)
{
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!other->turn_) continue;
            // The nearest of it and what holds it that the turn's first change found drawn.
            for (const QWidget* step = &widget; step && step != at; step = step->parentWidget()) {
                const auto drawn = other->turnBefore_.find(const_cast<QWidget*>(step));
                if (drawn != other->turnBefore_.end() && drawn->second.widget == step)
                    return drawn->second.frame.topLeft() - layoutMotionDrawnAt(*step, step, *step);
            }
        }
    return {};
}

std::optional<QRectF> LayoutMotion::drawnBefore(const QWidget& widget)
{
    for (const QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)) {
            const auto* before = other->changing_ && other->changeBefore_ ? other->changeBefore_
                                 : other->turn_                           ? &other->turnBefore_
                                                                          : nullptr;
            if (!before) continue;
            const auto drawn = before->find(const_cast<QWidget*>(&widget));
            if (drawn != before->end() && drawn->second.widget == &widget) return drawn->second.frame;
        }
    return std::nullopt;
}

QPointF LayoutMotion::drawnAt(const QWidget& widget) { return layoutMotionDrawnAt(widget, &widget, widget); }

double LayoutMotion::untilFaded(const Animation& animation) { return layoutMotionUntilFaded(animation); }

LayoutMotion* LayoutMotion::runningAround() const
{
    for (QWidget* at = container_.isWindow() ? nullptr : container_.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->running_ && !other->changing_) return other;
    return nullptr;
}

QWidget* LayoutMotion::followedFrameOf(QWidget& inner) const
{
    std::vector<QWidget*> chain;
    for (QWidget* at = &inner; at && at != &container_; at = at->isWindow() ? nullptr : at->parentWidget())
        chain.push_back(at);
    if (chain.empty() || chain.back()->parentWidget() != &container_) return nullptr;
    // Followed down to the depth, and below it through the holders.
    QWidget* followed = nullptr;
    const QWidget* above = &container_;
    int left = depth();
    for (auto at = chain.rbegin(); at != chain.rend(); ++at, --left) {
        if (left < 1 && !changeHolders_.count(above)) break;
        followed = *at;
        above = *at;
    }
    return followed;
}

bool LayoutMotion::glidesFollowed(QWidget& widget) const
{
    // It glides from where it was drawn as the turn began: where that is its place still, it is
    // left where it stands.
    if (!changeBefore_) return false;
    const auto drawn = changeBefore_->find(&widget);
    return drawn != changeBefore_->end() && drawn->second.widget == &widget &&
           layoutMotionMoved(drawn->second.frame.topLeft() - layoutMotionDrawnAt(widget, nullptr, container_));
}

void LayoutMotion::reorder(const Animation& animation, const std::function<void()>& change)
{
    // A new order made while the last one still fades through starts from where everything is
    // drawn: the pictures of the one before fade on, and what fades in goes from as faint as it is.
    std::map<QWidget*, MotionLook> drawn;
    for (QObject* object : container_.children())
        if (auto* widget = qobject_cast<QWidget*>(object)) drawn.emplace(widget, motionLookOf(*widget));
    reorderPictures_.clear();
    finish();
    if (!container_.isVisible() || changing_ || playsAround(container_)) return play(animation, change, false);
    Animation half = motion(animation, reducesMotion()).keepingCurve();
    half.duration /= 2;
    for (QObject* object : container_.children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || widget->isHidden() || widget->size().isEmpty() ||
            !layoutMotionFollows(*widget))
            continue;
        const MotionLook look = drawn.at(widget);
        if (look.opacity <= 0) continue;
        QWidget* picture = standInPicture(*widget, container_, widget->geometry().translated(look.offset.toPoint()));
        picture->raise();
        QPointer<QWidget> gone(picture);
        changeLook(*picture, {look.opacity, {}, 1}, {0, {}, 1}, half, [gone] {
            if (!gone) return;
            gone->hide();
            gone->deleteLater();
        });
        reorderPictures_.emplace_back(picture);
    }
    // Shrunk at once, the container would cut off the pictures at its edge.
    reorderMinimum_ = container_.minimumSize();
    container_.setMinimumSize(container_.size());
    play(half, change, false);
    layOutNow();
    for (QObject* object : container_.children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || widget->isHidden() || !layoutMotionFollows(*widget)) continue;
        changeLookAfter(*widget, {0, {}, 1}, {}, half, half.duration);
        reordered_.emplace_back(widget);
    }
    animate(this, half, 0, 0, 1, [](double) {}, [this, half] {
        endReorderPictures();
        animate(this, half, 0, 0, 1, [](double) {}, [this] { reordered_.clear(); });
    });
}

void LayoutMotion::endReorderPictures()
{
    for (const auto& picture : std::exchange(reorderPictures_, {}))
        if (picture) {
            picture->hide();
            picture->deleteLater();
        }
    if (const auto minimum = std::exchange(reorderMinimum_, std::nullopt)) container_.setMinimumSize(*minimum);
}

void LayoutMotion::play(const Animation& animation, const std::function<void()>& change, bool animated)
{
    if (changing_) {
        change();
        return;
    }
    // A container around this one that still plays holds the layouts this change goes through:
    // the change joins its motion, which measures it whole and moves on from where it is drawn.
    if (LayoutMotion* around = runningAround()) {
        const QWidget* joining = std::exchange(around->joining_, &container_);
        around->play(around->animation_, [&] { play(animation, change, animated); });
        around->joining_ = joining;
        return;
    }
    // Made at once while a change of this one still glides what it holds, it carries those glides
    // on from where they are drawn to the new places, on the running curve; what it brings or takes
    // comes or goes at once.
    if (!animated && running_ && container_.isVisible() && !standsStill(animation_, reducesMotion())) {
        const Animation runningCurve = animation_;
        const bool wasAtOnce = std::exchange(atOnce_, true);
        play(runningCurve, change, true);
        atOnce_ = wasAtOnce;
        return;
    }
    // Whatever size the change leaves the container at, its owner hears of it once (on the way, at
    // each size it is pinned at).
    struct TellsSize {
        LayoutMotion& motion;
        QSize was;
        bool outer;
        ~TellsSize()
        {
            if (!outer) return;
            motion.sizing_ = false;
            if (!motion.pinned_ && motion.container_.size() != was) emit motion.resized();
        }
    } tellsSize{*this, container_.size(), !std::exchange(sizing_, true)};
    // A container shown in this same turn was never drawn as it was: it shows its change at once.
    const bool moves = animated && container_.isVisible() && (!justShown_ || options_.movesOnceShown);
    const int depth = std::max(1, options_.depth);
    // This change may lay out what holds the container at once (a size taken without the curve):
    // a change of a container around later in this turn moves from where everything is drawn now.
    QWidget* around = nullptr;
    if (moves)
        for (QWidget* at = container_.isWindow() ? nullptr : container_.parentWidget(); at;
             at = at->isWindow() ? nullptr : at->parentWidget())
            for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)) {
                other->rememberDrawn();
                if (!around) around = at;
            }

    // Where everything is drawn now, mid-motion included: as the turn's first change found it.
    const bool again = moves && turn_;
    // Another motion of this container that changed it at once earlier in this turn (a kept list
    // sharing the box, standing still under Reduce Motion) found it as it is still drawn: nothing
    // is drawn between, so this change starts from there, not from where that one placed things.
    const LayoutMotion* sharing = nullptr;
    if (moves && !again && !changingAround(container_))
        for (const auto* other : container_.findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (!sharing && other != this && &other->container_ == &container_ && other->turn_ && !other->changing_)
                sharing = other;
    std::map<QWidget*, Drawn> before;
    const QSize drawnSize = again ? turnSize_ : sharing ? sharing->turnSize_ : container_.size();
    QWidget* const window = container_.window();
    const QSize windowWas = window->size();
    const QPointF containerWas = again     ? turnAt_
                                 : sharing ? sharing->turnAt_
                                           : layoutMotionDrawnAt(container_, &container_, container_);
    // Made inside the change of a container around, which glides what it follows from where it was
    // drawn, what this one holds glides within the nearest widget so moved: measured in the window,
    // its glide would be added to that one's, and what is inside drawn off by that one's path.
    // Whether that one glides it is seen once the change is made: where it leaves it standing,
    // what this one holds glides from where it was drawn in the window.
    QWidget* frame = options_.ownFrame ? &container_ : nullptr;
    const LayoutMotion* frameMover = nullptr;
    if (moves && !frame)
        for (QWidget* at = container_.isWindow() ? nullptr : container_.parentWidget(); at && !frame;
             at = at->isWindow() ? nullptr : at->parentWidget())
            for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
                if (other->changing_ && !frame && (frame = other->followedFrameOf(container_))) frameMover = other;
    const QPointF frameWas = frame == &container_            ? containerWas
                             : again && frame && frame == turnFrame_ ? turnFrameAt_
                             : frame                                 ? layoutMotionDrawnAt(*frame, frame, *frame)
                                                                     : QPointF();
    const LayoutMotionPlaces placesWere = moves ? layoutMotionPlacesUp(container_) : LayoutMotionPlaces{};
    const LayoutMotionPlaces aroundWas =
        moves && options_.followsSize && !container_.isWindow() ? layoutMotionAround(container_) : LayoutMotionPlaces{};
    // The containers inside that still play, and the one whose change joins this one: what stands
    // beside them on the way down moves with this change too.
    LayoutMotionHolders holders;
    // The scrolled bodies inside that play their own changes, as they are drawn: a change in one
    // joins this one, and as no layout of this one gives its size, this one measures it.
    std::vector<Box> scrolled;
    if (moves) {
        // What the turn's first change followed inside is followed still: it is not gone.
        if (again) holders = turnHolders_;
        if (joining_) layoutMotionHolding(container_, *joining_, holders);
        for (const auto* inner : container_.findChildren<LayoutMotion*>()) {
            if (inner->running_) layoutMotionHolding(container_, inner->container_, holders);
            if (inner != this && inner->container_.isVisible() && layoutMotionScrolled(inner->container_)) {
                // A scroll area its owner fits to its body (a list as high as its rows) follows
                // with it: taking its new size at once, it would cut off what still glides in it.
                QWidget* area = inner->container_.parentWidget()->parentWidget();
                if (container_.isAncestorOf(area)) scrolled.push_back({area, area->size(), {}, true, {}, {}});
                scrolled.push_back({&inner->container_, inner->container_.size(), {}, true, {}, {}});
            }
        }
    }
    if (moves) {
        if (again) before = turnBefore_;
        std::vector<QWidget*> shown;
        layoutMotionShown(container_, depth, shown, holders);
        for (QWidget* widget : shown) {
            if (before.count(widget)) continue;
            QRectF frame(layoutMotionDrawnAt(*widget, widget, container_), QSizeF(widget->size()));
            // Followed only now, below one the turn's first change moved: it was drawn with that one,
            // where its own glide (a kept row's, begun in this turn) still draws it. One the turn
            // brought was never drawn.
            if (const auto parent = before.find(widget->parentWidget()); again && parent != before.end())
                frame.moveTopLeft(parent->second.frame.topLeft() + QPointF(widget->pos()) + motionLookOf(*widget).offset);
            else if (again)
                continue;
            else if (sharing)
                if (const auto drawn = sharing->turnBefore_.find(widget);
                    drawn != sharing->turnBefore_.end() && drawn->second.widget == widget)
                    frame = drawn->second.frame;
            before.emplace(widget, Drawn{widget, widget->parentWidget(), frame, transitionOf(*widget)});
        }
    }
    stopAnimations(*this);
    release();
    // What waited to come in comes in now, from where this change finds it; where this one stands
    // still while what went before fades on, it waits on for this one's end.
    if (!(moves && standsStill(animation, reducesMotion()) &&
          std::any_of(fading_.begin(), fading_.end(),
                      [](const QPointer<QWidget>& picture) { return picture && !picture->isHidden(); })))
        comeIn();
    running_ = false;
    // What still plays inside stands at its end: this change measures it there and moves it on
    // from where it is drawn. One begun in this same turn was never drawn on its way, and this one
    // may not follow all it moves (the words in a list's rows): it moves again from where the turn
    // found it once this change is made, where it would stand at its end at once.
    std::vector<Nested> restarted;
    if (moves)
        for (auto* inner : container_.findChildren<LayoutMotion*>())
            if (inner->running_) {
                const bool begunThisTurn = inner->turn_;
                if (begunThisTurn) restarted.push_back({inner, inner->animation_});
                inner->finish(begunThisTurn);
            }

    // A change made inside the change of a container around this one leaves its size to that
    // one, which measures it whole and holds the layouts its size would go through: where that one
    // follows it (a scrolled body it always does). Deeper down (a row's tiles, in a list that
    // follows only its rows) it plays its own.
    LayoutMotion* encloser = nullptr;
    const bool scrolledBody = layoutMotionScrolled(container_);
    for (QWidget* at = container_.isWindow() ? nullptr : container_.parentWidget(); at && !encloser;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (!encloser && other->changing_ &&
                (scrolledBody || other->joining_ == &container_ || layoutMotionLevel(container_, *at) <= other->depth()))
                encloser = other;
    // That one measures this change again once all of its own is made.
    if (moves && encloser && encloser->changeMoves_) encloser->nested_.push_back({this, animation});
    // Within a view that fades in or out as a whole, drawn from its picture, a size on its way is
    // not seen: it is taken at once.
    const bool enclosed = encloser || drawnFading(container_);
    const bool wasSizedAround = std::exchange(sizedAround_, moves && encloser && encloser->changeMoves_ &&
                                                                    encloser->options_.closesRoomsWithin);
    const bool movedBefore = std::exchange(changeMoves_, moves && !standsStill(animation, reducesMotion()));
    changing_ = true;
    changeHolders_ = holders;
    changeBefore_ = &before;
    nested_.insert(nested_.end(), restarted.begin(), restarted.end());
    const bool fadedWithin = std::exchange(fadesWithin_, false);
    std::vector<QPointer<LayoutMotion>> besides;
    const auto rememberBesides = [&](bool beforeChange) {
        const auto outermost = [around](const QWidget& inner) {
            for (const QWidget* at = inner.parentWidget(); at && at != around; at = at->parentWidget())
                if (at->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly)) return false;
            return true;
        };
        if (around)
            for (auto* other : around->findChildren<LayoutMotion*>())
                if (&other->container_ != &container_ && !container_.isAncestorOf(&other->container_) &&
                    !other->container_.isAncestorOf(&container_) && !other->turn_ && outermost(other->container_) &&
                    !(beforeChange && other->options_.ownFrame)) {
                    other->rememberDrawn();
                    if (other->turn_) besides.emplace_back(other);
                }
    };
    // Those already beside it are found as drawn before the change is made: taking the pictures of
    // what goes lays out what holds them, which may move them before they were drawn there. One
    // that glides in its own frame leaves a move of itself to what moves it, its pictures riding
    // along: it is found where this change has carried it.
    if (moves) rememberBesides(true);
    change();
    const bool fadesWithin = std::exchange(fadesWithin_, fadedWithin);
    changeBefore_ = nullptr;
    changeHolders_.clear();
    changing_ = false;
    changeMoves_ = movedBefore;
    sizedAround_ = wasSizedAround;

    std::vector<QWidget*> after;
    if (!moves) {
        // Whatever was gliding stands at its place; what rises in on an entrance of its own (one
        // begun before or brought by this change) rises on.
        layoutMotionShown(container_, depth, after);
        for (QWidget* widget : after)
            if (!motionLookOf(*widget).offset.isNull() && !comesIn(*widget)) settleLook(*widget);
        if (!encloser) comeWhenClearWithin();
        return;
    }
    layoutMotionShowAdded(container_, depth);
    layoutMotionShown(container_, depth, after, holders);

    // Under Reduce Motion what comes and goes only fades; a change that keeps its curve moves the
    // rest on it all the same, as its size follows the curve.
    const bool reduce = reducesMotion();
    const bool still = standsStill(animation, reduce);
    const bool unshifted = dropsShifts(animation, reduce);
    const Animation& moving = motion(animation, reduce);
    const auto kept = [&before](QWidget* widget) {
        const auto found = before.find(widget);
        return found != before.end() && found->second.widget == widget;
    };
    const std::set<QWidget*> shownNow(after.begin(), after.end());

    // What went: its picture fades where it stood, beneath the widgets that take its room, or over the
    // room the container gives back where that would cut it off.
    bool leaves = false;
    // What went in an earlier change and fades still keeps its room as well: closed under it by
    // this change, at the container's edge, it would be cut off before it had faded.
    std::erase_if(fading_, [](const QPointer<QWidget>& picture) { return !picture || picture->isHidden(); });
    // So does what goes fading in a change begun in this turn inside, which this one takes over and
    // whose room it measures.
    const auto fadesInside = [&restarted] {
        const auto seen = [](const QPointer<QWidget>& picture) { return picture && !picture->isHidden(); };
        return std::any_of(restarted.begin(), restarted.end(), [&seen](const Nested& inner) {
            return inner.motion && std::any_of(inner.motion->fading_.begin(), inner.motion->fading_.end(), seen);
        });
    };
    const bool stillFading = !fading_.empty() || fadesInside();
    struct Picture {
        QLabel* label;
        QRectF frame;
        // What held the widget that went and stays.
        const QWidget* holder;
        // What glides into its room waits until it has faded.
        bool keepsRoom = false;
    };
    std::vector<Picture> pictures;
    for (const auto& [key, drawn] : before) {
        if (drawn.widget && (shownNow.count(drawn.widget.data()) || !layoutMotionFollows(*drawn.widget))) continue;
        const auto parent = before.find(drawn.parent);
        const bool within = parent != before.end() && !(parent->second.widget && shownNow.count(parent->first));
        if (within) continue;
        leaves = true;
        if (!turnGone_.insert(key).second) continue;
        const auto transition = drawn.widget ? transitionOf(*drawn.widget) : drawn.transition;
        if (!transition || drawn.frame.isEmpty() || atOnce_) continue;
        // It was seen only as much as what held it: one whose holder still waits unseen for its
        // entrance leaves nothing behind.
        double seen = 1;
        for (const QWidget* at = drawn.widget; at && at != &container_; at = at->parentWidget())
            seen *= motionLookOf(*at).opacity;
        if (seen <= 0) continue;
        // One the change deleted is gone with its paint: what its window last showed of it stands in.
        const QPixmap look = drawn.widget ? layoutMotionLeavingLook(*drawn.widget, drawn.frame, before)
                                          : shownArea(*container_.window(), drawn.frame.toRect());
        if (look.isNull()) continue;
        auto* picture = new QLabel(&container_);
        claimPicture(key);
        layoutMotionMark(*picture).picture = true;
        picture->setObjectName(QStringLiteral("leavingPicture"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        AccessibleActions::on(*picture).hidden();
        picture->setPixmap(look);
        // Drawing a hidden widget lays out what holds it as if it showed.
        if (QWidget* holder = drawn.widget ? drawn.widget->parentWidget() : nullptr; holder && holder->layout())
            holder->layout()->invalidate();
        const auto* marks = drawn.widget ? layoutMotionMarksOf(*drawn.widget) : nullptr;
        pictures.push_back({picture, drawn.frame, parent != before.end() ? drawn.parent : &container_,
                            marks && marks->keepsRoom});
        fading_.emplace_back(picture);
        QPointer<QLabel> gone(picture);
        changeLook(*picture, {seen, {}, 1}, transition->look(ShiftFade::Phase::didDisappear, unshifted), moving,
                   [gone] {
                       // Faded, it keeps no room, though it is deleted only later, and no cut
                       // shows it again.
                       if (!gone) return;
                       layoutMotionMark(*gone).cutAway = false;
                       gone->hide();
                       gone->deleteLater();
                   });
        // What glides into its room is drawn over nothing.
        keepClearOfNeighbours(*picture, pictures.back().holder);
    }
    if (!again) {
        turn_ = true;
        turnBefore_ = before;
        turnHolders_ = holders;
        turnSize_ = drawnSize;
        turnAt_ = containerWas;
        turnFrame_ = frame;
        turnFrameAt_ = frameWas;
        QMetaObject::invokeMethod(this, [this] { endTurn(); }, Qt::QueuedConnection);
    }
    // A change later in this turn of a container beside this one, in the nearest that plays around
    // it, moves from where it was drawn too, whatever order the turn's changes are made in: taking
    // another size at once, this one lays that one out. The outermost only: one within another
    // plays as part of that one's change.
    rememberBesides(false);
    layoutMotionLayOut(container_, depth);
    // Standing still, nothing moves: while what went fades, the rest waits where it was drawn, and
    // so it does while old words fade in a view that takes less room for its new ones.
    // So it does where a change made within this one, which leaves its size to this one, fades what
    // went there: taking its new size at once, this one would close that room under the picture.
    bool holds = still && (leaves || stillFading || fadesWithin || layoutMotionCutsWords(after));
    // Held only while old words fade in a view that narrows, nothing is kept back but along the
    // line that narrows: what only goes up or down takes its new place at once.
    const bool holdsForWords = holds && !leaves && !stillFading && !fadesWithin;
    // Held only for what fades within a change inside, what stays waits where it was drawn, whole:
    // nothing of this one's own goes or fades.
    const bool holdsForWithin = holds && !leaves && !stillFading && fadesWithin;
    // Standing still, what comes in the room of what goes fades in as that one fades out, over the
    // one fade, where nothing that stays is drawn across either: one after the other, the room
    // would be seen empty between them. Where it fits the room the change found drawn, the rest
    // waits there as it would; else, where everything can take its new place at once clear of what
    // goes, everything does, in the frame the change is made.
    std::set<QWidget*> crossing;
    if (holds && leaves && !stillFading && !pictures.empty() && !layoutMotionCutsWords(after)) {
        std::vector<QRectF> gone;
        for (const Picture& picture : pictures) gone.push_back(picture.frame);
        crossing = layoutMotionCrossing(
            container_, after, gone, kept, [&before](QWidget* widget) { return before.at(widget).frame; },
            QRectF(containerWas, QSizeF(drawnSize)), holds);
    }
    // A change made inside this one measured what it holds before the rest of this one was made
    // (the boxes around it not yet at their new sizes): it measures again, from where it was drawn,
    // at this change's end. One whose own inner changes still play measured them held on their
    // curves, which measuring again would end.
    const std::vector<Nested> nested = std::exchange(nested_, {});
    const auto measuresAgain = [](const LayoutMotion& inner) {
        if (!inner.turn_) return false;
        const auto within = inner.container_.findChildren<LayoutMotion*>();
        return std::none_of(within.begin(), within.end(),
                            [&inner](const LayoutMotion* other) { return other != &inner && other->running_; });
    };
    if (!nested.empty()) {
        const bool movedBefore = std::exchange(changeMoves_, true);
        changing_ = true;
        changeHolders_ = holders;
        changeBefore_ = &before;
        for (const Nested& inner : nested)
            if (inner.motion && measuresAgain(*inner.motion)) inner.motion->play(inner.animation, [] {});
        changeBefore_ = nullptr;
        changeHolders_.clear();
        changing_ = false;
        changeMoves_ = movedBefore;
        nested_.clear();
    }
    // Measured again, one inside (not one sharing this container, whose size this one takes over)
    // stands at the size it was drawn with, on its way to its new one:
    // what this one moves is measured with it at that end, else what follows it would keep the
    // room it gives back until the end and step into it there. It is pinned again on its way once
    // this one holds its boxes.
    std::vector<std::pair<QPointer<LayoutMotion>, QSize>> repinned;
    for (const Nested& inner : nested) {
        LayoutMotion* motion = inner.motion;
        if (!motion || &motion->container_ == &container_ || !motion->pinned_ || motion->pinnedAt_ == motion->target_ ||
            std::any_of(repinned.begin(), repinned.end(), [motion](const auto& pinned) { return pinned.first == motion; }))
            continue;
        repinned.emplace_back(motion, motion->pinnedAt_);
        motion->pin(motion->target_);
    }
    if (!repinned.empty()) layoutMotionLayOut(container_, depth);
    const QSize size = container_.size();
    // Measured at the change's end, before the sizes are taken back to where they were drawn.
    std::vector<QWidget*> hosts;
    // A container that glides in its own frame leaves its own move to whatever moves it, and its
    // pictures go with it: placed in the window where it stood, they would stay behind, and be cut
    // off by its room as it went.
    const bool carried = options_.ownFrame && !placesWere.empty() &&
                         layoutMotionPlace(container_).topLeft() != placesWere.front().second.topLeft();
    std::vector<QPoint> hostsMoved(pictures.size());
    std::vector<bool> standing(pictures.size(), false);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        hosts.push_back(&layoutMotionPictureHost(placesWere, pictures[i].frame, carried, hostsMoved[i]));
    // Under Reduce Motion what goes fades where it stood on screen, though a change around that
    // stands still moves what holds this container at once: the container of the outermost such
    // change, which its own change leaves standing, draws the picture where it holds all of it.
    // One that a change around glides on its kept curve rides with what held it, where its line is
    // seen: left standing, it would part from its line.
    if (reduce && still && !carried && !pictures.empty()) {
        QWidget* steady = standingAround(container_);
        // Measured as this change began, each picture stood as far off as the nearest of what holds
        // it that change found drawn, less what this change moved it by itself: a box around that
        // waits at its size (a sheet) lays the container out squeezed on the way, which is no move
        // that change made. One measured where the turn found it drawn stands there already: held
        // back again, it would stand off by as much again.
        QPointF heldBack;
        const QPointF ownMove = layoutMotionDrawnAt(container_, &container_, container_) - containerWas;
        for (const QWidget* at = &container_; steady && !again && !sharing && at != steady; at = at->parentWidget())
            if (const auto was = drawnBefore(*at)) {
                heldBack = was->topLeft() - layoutMotionDrawnAt(*at, at, *at) + ownMove;
                break;
            }
        for (std::size_t i = 0; steady && i < pictures.size(); ++i) {
            const QRectF stood = pictures[i].frame.translated(heldBack);
            if (!steady->isAncestorOf(hosts[i]) || !layoutMotionPlace(*steady).contains(stood.toAlignedRect())) continue;
            pictures[i].frame = stood;
            hosts[i] = steady;
            hostsMoved[i] = {};
            standing[i] = true;
        }
    }
    // A picture drawn outside the room that is left, where a neighbour glides in, is cut to that
    // room as it closes: it is never seen under or over what takes its place.
    // Boxes around it that close with the change cut it off at their edge as they close.
    std::map<const QWidget*, QSize> drawnSizes;
    for (const auto& [widget, drawn] : before)
        if (drawn.widget) drawnSizes.emplace(widget, drawn.frame.size().toSize());
    for (const auto& [widget, was] : placesWere)
        if (widget) drawnSizes.emplace(widget.data(), was.size());
    std::vector<LayoutMotionCutPicture> cut;
    // A card inside, or the window itself, whose edge would close past what goes fading there.
    bool closesOverPicture = false;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QRect stood = pictures[i].frame.toAlignedRect().translated(hostsMoved[i]);
        const QRegion vacated = QRegion(stood) - layoutMotionPlace(container_);
        LayoutMotionCutPicture picture{pictures[i].label, false,
                                       layoutMotionClosingFrames(pictures[i].holder, *hosts[i], container_, drawnSizes),
                                       {}, {}};
        if (&container_ == hosts[i] &&
            layoutMotionClosesOverSeen(QRect(containerWas.toPoint(), drawnSize), layoutMotionPlace(container_), stood))
            closesOverPicture = true;
        for (const auto& frame : picture.frames) {
            if (!frame) continue;
            const QRect end = layoutMotionPlace(*frame);
            const auto drawn = before.find(frame.data());
            const QRect was = drawn != before.end() ? drawn->second.frame.toAlignedRect()
                                                    : QRect(end.topLeft(), drawnSizes.at(frame.data()));
            if (layoutMotionClosesOverSeen(was, end, stood)) closesOverPicture = true;
        }
        if (&container_ != hosts[i] && !vacated.isEmpty())
            layoutMotionRoomTakers(*hosts[i], container_, vacated, picture.takers);
        // Past the edge of a card that closes, it would stand outside the card with nothing taking
        // its room there: the card's room cuts it too. A scrolled body's edge is its area's.
        const bool framed = layoutMotionFramesWhatItHolds(container_);
        picture.toContainer = !picture.takers.empty() || (&container_ != hosts[i] && !vacated.isEmpty() && framed &&
                                                          !layoutMotionScrolled(container_));
        if (picture.toContainer && !framed)
            picture.held = QRect(containerWas.toPoint(), drawnSize);
        if (picture.toContainer || !picture.frames.empty()) cut.push_back(std::move(picture));
    }

    // The container keeps the size it was drawn with and follows the curve to its new one. What
    // it holds is measured as it stands then, so that a container whose place goes with its size
    // (one at the bottom or centre of its owner) carries its widgets along.
    // One shown in this same turn was never drawn at its old size: it takes its new one at once.
    bool follows = size != drawnSize && (!still || holds) && options_.followsSize && !justShown_ && !enclosed;
    // How far what comes reaches where its entrance starts, shifted: past the container's new size
    // where it rises in at an edge.
    const auto reachOfComing = [&] {
        QSize reach = container_.size();
        if (unshifted || atOnce_) return reach;
        for (QWidget* widget : after) {
            QWidget* parent = widget->parentWidget();
            if (kept(widget) || (parent != &container_ && !kept(parent))) continue;
            const auto transition = transitionOf(*widget);
            if (!transition || motionLookOf(*widget) != MotionLook{}) continue;
            const QPointF shift = transition->look(ShiftFade::Phase::willAppear, false).offset;
            const QPoint at = widget->mapTo(&container_, QPoint(0, 0));
            reach = reach.expandedTo(QSize(at.x() + widget->width() + static_cast<int>(std::ceil(shift.x())),
                                           at.y() + widget->height() + static_cast<int>(std::ceil(shift.y()))));
        }
        return reach;
    };
    // Grown where nothing around follows it (nothing beside or around it moves or takes another
    // size), a container that frames nothing holds whole what comes in at its edge: on the curve
    // from its old size, its edge would be seen only as a line cutting that off. It stands as far
    // past its new size as what comes is drawn, shifted, and closes to it with that on the curve.
    QSize followsFrom = drawnSize;
    if (follows && !aroundWas.empty() && size.width() >= drawnSize.width() && size.height() >= drawnSize.height() &&
        !layoutMotionScrolled(container_) && container_.parentWidget()->layout() &&
        layoutMotionPlaces(*container_.parentWidget()->layout(), container_) &&
        !layoutMotionFramesWhatItHolds(container_)) {
        const QSize reach = reachOfComing();
        if (reach != size) {
            target_ = size;
            axes_ = {};
            if (reach.width() != size.width()) axes_ |= Qt::Horizontal;
            if (reach.height() != size.height()) axes_ |= Qt::Vertical;
            pin(reach);
        }
        layoutMotionLayOutAround(container_);
        // One whose place goes with its size (centred in its owner) moves with it on the curve.
        if (layoutMotionStandsAround(aroundWas) &&
            layoutMotionPlace(container_).topLeft() == placesWere.front().second.topLeft()) {
            followsFrom = reach;
            follows = reach != size;
        } else {
            if (reach != size) release();
            // What follows it is moved by its edge on the curve, which would unroll what comes fading
            // in at it: where a container around plays the room it takes, knows where everything was
            // drawn as the turn began and follows its own size with nothing after it to carry along,
            // it takes its new size at once and that one glides what follows from there.
            if (LayoutMotion* room = roomOf(container_);
                room && room->turn_ && room->options_.followsSize && !leaves && !room->changing_ &&
                !room->running_ && !playsAround(room->container_) && layoutMotionPlainHolder(container_) &&
                layoutMotionFollowedWithin(container_, room->container_) &&
                !layoutMotionFollowedWithin(room->container_, *room->container_.window()) &&
                layoutMotionTakesComing(container_, kept)) {
                follows = false;
                const QWidget* opening = std::exchange(layoutMotionOpensAtOnce, &container_);
                room->play(animation, [] {});
                layoutMotionOpensAtOnce = opening;
            }
        }
    }
    const QSize windowEnd = window->size();
    const QSize windowEndMinimum = window->minimumSize();
    if (follows) {
        target_ = size;
        axes_ = {};
        if (size.width() != followsFrom.width()) axes_ |= Qt::Horizontal;
        if (size.height() != followsFrom.height()) axes_ |= Qt::Vertical;
        pin(followsFrom);
        // A window that grew to its new minimum to hold the change's end (a sheet as tall as what
        // it holds) grows with the pinned size instead, as it would not shrink back by itself.
        if (window != &container_) {
            const auto grewToHold = [](int was, int end, int minimum) { return end > was && end == minimum; };
            QSize back = window->size();
            if (grewToHold(windowWas.width(), windowEnd.width(), windowEndMinimum.width())) back.setWidth(windowWas.width());
            if (grewToHold(windowWas.height(), windowEnd.height(), windowEndMinimum.height()))
                back.setHeight(windowWas.height());
            if (back != window->size()) window->resize(back);
        }
        // What lies around it takes the size it is pinned at in this same turn, up through any
        // scroll area that sizes its page on a later turn: measured against the change's end, a
        // box above would give it a place it is not drawn at.
        layoutMotionLayOutAround(container_);
    }
    // Its size on the curve, or the same, it laid nothing beside it out.
    if (follows || container_.size() == drawnSize)
        for (const auto& other : besides)
            if (other && !other->changing_ && !other->running_) other->endTurn();
    // A card whose edge would come up over what goes fading at it (what glides in below it taking
    // the room), or one inside, or the window, that closes past it while it is seen, stands at the
    // size it was drawn with until that has faded, and what glides waits with it; then it closes:
    // cut off by its edge, what goes would be seen cut before it had faded.
    // So does all of the change where what went keeps its room until it has faded (one seen through
    // what would glide into it).
    // What went inside in a change made within this one keeps its room too: this one moves what
    // would glide into it (a box that holds it, already on its way).
    const bool keepsRoom =
        std::exchange(keepsRoomWithin_, false) ||
        std::any_of(pictures.begin(), pictures.end(), [](const Picture& picture) { return picture.keepsRoom; });
    if (keepsRoom && encloser && encloser->changing_) encloser->keepsRoomWithin_ = true;
    // Standing still, this one holds its room while what went fades; a window whose change takes
    // this one's size (a sheet as tall as what it holds) waits at the size it was drawn with too,
    // as it does where it would close over what fades in it.
    if (still && holds && !pictures.empty() && encloser && encloser->changing_ && encloser->container_.isWindow())
        encloser->fadesWithin_ = true;
    const bool cutAtContainer = follows && std::any_of(cut.begin(), cut.end(), [](const auto& picture) {
        return picture.toContainer && picture.held.isEmpty();
    });
    const bool waitsForPicture = !still && (closesOverPicture || keepsRoom || cutAtContainer);
    // Standing still, a control without a layout of its own (nothing in it to cut off) keeps the
    // room and place it was drawn with while such a picture fades, and takes its new ones after.
    // One whose words, or all of whose widgets (drawn before), fit in the size it was drawn with, as
    // it would lay them out (a box that only takes another height or padding of its own, a line
    // given the room of a neighbour that goes), has nothing in it to cut off either: it too keeps
    // that size and place until then. Taken at once, its growth would stand it between its two
    // places, or over what fades beside it.
    const auto fitsAsDrawn = [&before, &kept](QWidget& widget) {
        const auto drawn = before.find(&widget);
        if (drawn == before.end()) return false;
        for (QObject* object : widget.children())
            if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow() && !child->isHidden() && !kept(child))
                return false;
        const QSize size = drawn->second.frame.size().toSize();
        if (widget.hasHeightForWidth())
            return widget.minimumSizeHint().width() <= size.width() && widget.heightForWidth(size.width()) <= size.height();
        const QSize wants = widget.sizeHint();
        return wants.width() <= size.width() && wants.height() <= size.height();
    };
    const auto growsAtOnce = [holds, keepsRoom, &fitsAsDrawn](QWidget& widget) {
        return holds && (!keepsRoom || widget.layout()) && !fitsAsDrawn(widget);
    };
    const double wait = waitsForPicture ? layoutMotionUntilFaded(moving) : 0;
    // A box inside that holds widgets of its own and takes another size follows the same curve.
    std::vector<Box> boxes;
    if (!still || holds)
        for (QWidget* widget : after) {
            // One that plays its own layout changes takes its size on this curve, whatever draws it.
            const bool nested = widget->findChild<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
            if (!kept(widget) || (layoutMotionLeavesTo(*widget) && !nested)) continue;
            const auto* marks = layoutMotionMarksOf(*widget);
            if (!widget->layout() && !(marks && marks->sizeFollows)) continue;
            // Waiting, a box takes what it grows by at once, on each side apart: held at its old
            // size, it would cut off what comes in it, and at its new one what fades where it stood.
            // One that narrows for a scroll bar as it grows taller is no box that shrinks. A control
            // that only follows its words' size holds nothing to cut and keeps to the curve.
            const QSize drawnAt = before.at(widget).frame.size().toSize();
            const QSize from =
                growsAtOnce(*widget) || (waitsForPicture && widget->layout()) ? drawnAt.expandedTo(widget->size()) : drawnAt;
            if (from == widget->size()) continue;
            // Standing still, a control that only narrows to its new words holds nothing that goes:
            // kept at its old size at the place its new size gives it, its far edge would stand
            // past where it ends (a trailing chevron out of place), and its words would step there
            // as the wait ends.
            if (holds && marks && marks->sizeFollows && widget->width() <= from.width() &&
                widget->height() <= from.height())
                continue;
            // The one this change is played for has taken its new room at once.
            if (widget == layoutMotionOpensAtOnce) continue;
            // A plain holder that only grows, by what comes fading into it while nothing goes, is
            // seen by no edge of its own: on the curve its edge would only unroll what comes, which
            // fades whole at its place instead, while what follows it glides.
            if (!leaves && widget->width() >= from.width() && widget->height() >= from.height() &&
                layoutMotionTakesComing(*widget, kept) && layoutMotionPlainHolder(*widget))
                continue;
            boxes.push_back({widget, from, widget->size(), layoutMotionBoundsStop(*widget, from), {}, {}});
            layoutMotionFollowFilling(*widget, from, boxes, [&before](QWidget* part) { return before.count(part) > 0; });
        }
    if (!still || holds)
        for (Box& body : scrolled) {
            if (!body.widget || !body.widget->isVisible()) continue;
            body.to = body.widget->size();
            if (holds || waitsForPicture) body.from = body.from.expandedTo(body.to);
            // A scroll area sized by the box around it keeps its room there meanwhile.
            const bool area = !layoutMotionScrolled(*body.widget);
            if (body.from != body.to && (!area || layoutMotionBoundsStop(*body.widget, body.from))) boxes.push_back(body);
        }
    holdBoxes(std::move(boxes));
    for (const auto& [motion, drawn] : repinned)
        if (motion && motion->pinned_) motion->pin(drawn);
    const bool carriedAround = !pictures.empty() && layoutMotionCarriedAround(container_, [](const QObject& child) {
        const auto* other = qobject_cast<const LayoutMotion*>(&child);
        return other && (other->changing_ || other->running_ || other->playing());
    });
    const QPointF origin = layoutMotionDrawnAt(container_, &container_, container_);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        QLabel* picture = pictures[i].label;
        QWidget& host = *hosts[i];
        const QPointF at = &host == &container_ ? origin : layoutMotionDrawnAt(host, &host, host);
        if (&host != &container_) picture->setParent(&host);
        picture->setGeometry(pictures[i].frame.translated(QPointF(hostsMoved[i]) - at).toRect());
        layoutMotionStackAbove(*picture, host, *pictures[i].holder);
        picture->show();
        // Carried away by a change around, the container takes it along.
        if (carriedAround && !standing[i] && host.isAncestorOf(&container_))
            layoutMotionRiders().push_back({picture, &container_, &host, picture->pos(),
                                            layoutMotionCarriedIn(container_, host)});
    }

    bool moved = false;
    // Standing still, what stays but goes to another line fades out where it was drawn, and fades
    // in at its new place once that has faded, as what goes and what comes do: held there, it would
    // jump across the box. What it holds goes with it.
    std::set<const QWidget*> crossed;
    const auto crossesWhole = [&crossed](const QWidget& widget) {
        for (const QWidget* at = widget.parentWidget(); at; at = at->parentWidget())
            if (crossed.count(at)) return true;
        return false;
    };
    const auto crossFade = [&](QWidget& widget) {
        const Drawn& drawn = before.at(&widget);
        double seen = 1;
        for (const QWidget* at = &widget; at && at != &container_; at = at->parentWidget())
            seen *= motionLookOf(*at).opacity;
        // As its window last showed it: the change has already given it its new words and size.
        QPixmap look = shownArea(*window, drawn.frame.toAlignedRect());
        if (look.isNull()) look = plainPicture(widget);
        if (seen > 0 && !look.isNull() && !drawn.frame.isEmpty()) {
            QPoint hostMoved;
            QWidget& host = layoutMotionPictureHost(placesWere, drawn.frame, carried, hostMoved);
            auto* picture = new QLabel(&host);
            layoutMotionMark(*picture).picture = true;
            picture->setObjectName(QStringLiteral("leavingPicture"));
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            AccessibleActions::on(*picture).hidden();
            picture->setPixmap(look);
            const QPointF hostAt = &host == &container_ ? origin : layoutMotionDrawnAt(host, &host, host);
            picture->setGeometry(drawn.frame.translated(QPointF(hostMoved) - hostAt).toRect());
            layoutMotionStackAbove(*picture, host, *widget.parentWidget());
            picture->show();
            fading_.emplace_back(picture);
            QPointer<QLabel> gone(picture);
            changeLook(*picture, {seen, {}, 1}, {0, {}, 1}, moving, [gone] {
                if (!gone) return;
                gone->hide();
                gone->deleteLater();
            });
        }
        crossed.insert(&widget);
        holdLook(widget, {0, {}});
        waiting_.emplace_back(&widget);
        moved = true;
    };
    // Clear of where it was drawn: faded out there and in at its new place, it is never seen twice
    // over itself.
    const auto leavesItsRoom = [this, &before](const QWidget& widget) {
        const QRectF& was = before.at(const_cast<QWidget*>(&widget)).frame;
        return !QRectF(layoutMotionDrawnAt(widget, nullptr, container_), QSizeF(widget.size()))
                    .toRect()
                    .intersects(was.toAlignedRect().marginsRemoved({1, 1, 1, 1}));
    };
    // Gone up or down past its own line, beside others than it stood beside (a control wrapped to
    // the line below, whichever edge its line is set against): a line that moves whole keeps its
    // neighbours, and a column's row pushed down by a row above has none beside it.
    const auto changesLine = [this, &before, &kept, &after](const QWidget& widget) {
        const auto drawnNow = [this](const QWidget& at) {
            return QRectF(layoutMotionDrawnAt(at, nullptr, container_), QSizeF(at.size()));
        };
        const auto sameLine = [](const QRectF& one, const QRectF& other) {
            return one.top() < other.bottom() - 1 && other.top() < one.bottom() - 1;
        };
        const QRectF was = before.at(const_cast<QWidget*>(&widget)).frame;
        const QRectF now = drawnNow(widget);
        if (sameLine(was, now)) return false;
        return std::any_of(after.begin(), after.end(), [&](QWidget* other) {
            if (other == &widget || other->parentWidget() != widget.parentWidget() || !kept(other)) return false;
            return sameLine(was, before.at(other).frame) != sameLine(now, drawnNow(*other));
        });
    };
    std::map<QWidget*, QPointF> shifts;
    if (frameMover && !frameMover->glidesFollowed(*frame)) frame = nullptr;
    if (frame) shifts.emplace(&container_, frameWas - (frame == &container_ ? origin : layoutMotionDrawnAt(*frame, frame, *frame)));
    for (QWidget* widget : after) {
        QWidget* parent = widget->parentWidget();
        if (layoutMotionLeavesTo(*widget)) {
            // What it holds glides within it, from where it was drawn there.
            if (kept(widget))
                shifts.emplace(widget, before.at(widget).frame.topLeft() - layoutMotionDrawnAt(*widget, nullptr, container_));
            continue;
        }
        if (!kept(widget)) {
            if (parent != &container_ && !kept(parent)) continue; // it comes with its parent
            if (atOnce_) continue;
            // Standing still, what comes waits unseen until what went has faded and the room is its,
            // and so does what comes in it with an entrance of its own.
            const bool waits = holds && !crossing.count(widget);
            if (waits)
                for (QWidget* inner : widget->findChildren<QWidget*>())
                    if (comesIn(*inner)) {
                        holdLook(*inner, {0, motionLookOf(*inner).offset});
                        waiting_.emplace_back(inner);
                        moved = true;
                    }
            // One that comes with an entrance of its own (a kept list's row rising in) keeps it.
            const auto transition = transitionOf(*widget);
            if (transition && motionLookOf(*widget) == MotionLook{}) {
                const MotionLook coming = transition->look(ShiftFade::Phase::willAppear, unshifted);
                if (waits) {
                    setMotionLook(*widget, coming);
                    waiting_.emplace_back(widget);
                } else {
                    changeLook(*widget, coming, {}, moving);
                    keepClearOfNeighbours(*widget);
                }
                moved = true;
            } else if (waits && comesIn(*widget)) {
                holdLook(*widget, {0, motionLookOf(*widget).offset});
                waiting_.emplace_back(widget);
                moved = true;
            }
            continue;
        }
        QPointF shift = before.at(widget).frame.topLeft() - layoutMotionDrawnAt(*widget, nullptr, container_);
        if (holds && crossesWhole(*widget)) {
            shifts.emplace(widget, shift);
            if (motionLookOf(*widget) != MotionLook{}) settleLook(*widget);
            continue;
        }
        // Waiting, one that grows (a button whose words want more room) stands by the edge it keeps
        // where it was drawn: held by the other, it would run past what holds it on that side. One
        // whose new words fade in stands where the old ones were drawn: by its other edge they
        // would be seen moved as they fade.
        const auto inherited = shifts.find(parent);
        const QPointF carried = inherited != shifts.end() ? inherited->second : QPointF();
        if (growsAtOnce(*widget) && !comesIn(*widget) && motionLookOf(*widget).opacity >= 1) {
            const QSizeF grew = QSizeF(widget->size()) - before.at(widget).frame.size();
            // One that goes to another row (across and along) keeps no edge: held by either, grown,
            // it would stand where it never stood, over what stood beside it. It takes its new
            // place at once, what it holds waiting in it as it stood there.
            const auto farther = [](double moved, double grown) { return std::abs(moved) > std::max(0.0, grown) + 0.5; };
            if (!holdsForWithin && (grew.width() > 0 || grew.height() > 0) && farther(shift.x(), grew.width()) &&
                farther(shift.y(), grew.height())) {
                shifts.emplace(widget, shift);
                crossFade(*widget);
                continue;
            }
            // A box whose parts all stay where they stood in it grew past them, at its far edge (a
            // note come under its rows): it keeps its near edge, where they are seen.
            bool partsStay = false, partsStayAcross = true, partsStayAlong = true;
            const QPointF stood = before.at(widget).frame.topLeft();
            for (QObject* object : widget->children()) {
                auto* part = qobject_cast<QWidget*>(object);
                if (!part || part->isWindow() || part->isHidden() || !kept(part)) continue;
                const QPointF was = before.at(part).frame.topLeft() - stood;
                partsStay = true;
                partsStayAcross = partsStayAcross && std::abs(was.x() - part->x()) <= 0.5;
                partsStayAlong = partsStayAlong && std::abs(was.y() - part->y()) <= 0.5;
            }
            if (grew.width() > 0 && !(partsStay && partsStayAcross) &&
                std::abs(shift.x() - grew.width()) < std::abs(shift.x()))
                shift.rx() -= grew.width();
            if (grew.height() > 0 && !(partsStay && partsStayAlong) &&
                std::abs(shift.y() - grew.height()) < std::abs(shift.y()))
                shift.ry() -= grew.height();
        }
        // Waiting, one that narrows by the edge it keeps stands there at once: held by the other,
        // its new words would be seen off where they rest.
        const QSizeF grown = QSizeF(widget->size()) - before.at(widget).frame.size();
        const auto keepsTrailing = [](double moved, double grew) {
            return grew < 0 && std::abs(moved) > 0.5 && std::abs(moved - grew) <= 0.5;
        };
        if (holds && keepsTrailing(shift.x() - carried.x(), grown.width())) shift.rx() = carried.x();
        if (holds && keepsTrailing(shift.y() - carried.y(), grown.height())) shift.ry() = carried.y();
        shifts.emplace(widget, shift);
        const QPointF offset = shift - carried;
        const MotionLook now = motionLookOf(*widget);
        if (holds) {
            // One still waiting to come in waits on unseen, to come in where it ends: faded in
            // where it was drawn, it would be seen cut to a room about to change, then jump.
            if (std::find(waiting_.begin(), waiting_.end(), widget) != waiting_.end()) {
                holdLook(*widget, {now.opacity, {}});
                moved = true;
                continue;
            }
            // One drawn off its place by a change before waits at its place, and so does one
            // that only goes up or down while words fade along their line.
            if (!layoutMotionMoved(offset) || (holdsForWords && std::abs(offset.x()) <= 0.5)) {
                if (layoutMotionMoved(offset)) shifts[widget] = carried;
                if (!now.offset.isNull()) settleLook(*widget);
                continue;
            }
            // Along its line (a row closing up), or nudged over its own room, it waits where it was
            // drawn and takes its new place as that room closes; going across to another line, it
            // would be seen to jump.
            if (!holdsForWithin && leavesItsRoom(*widget) &&
                ((std::abs(offset.x()) > 0.5 && std::abs(offset.y()) > 0.5) || changesLine(*widget))) {
                crossFade(*widget);
                continue;
            }
            moved = true;
            QPointer<QWidget> held(widget);
            changeLook(*widget, {now.opacity, offset}, {1, offset}, moving, [held] {
                if (held) settleLook(*held);
            });
        } else if (comesIn(*widget) && !layoutMotionMoved(offset - now.offset)) {
            // Left where it stands, it rises on by its own entrance.
        } else if (still) {
            if (!now.offset.isNull()) settleLook(*widget);
        } else if (layoutMotionMoved(offset) || !now.offset.isNull()) {
            changeLookAfter(*widget, {now.opacity, offset}, {}, moving, wait);
            moved = true;
        }
    }

    // The picture of what went in a change made inside earlier in this turn, hosted outside what
    // held it (a change that stood still under Reduce Motion, or one whose box cut it off), rides
    // with what held it as this change glides that: left where it stood, it would part from its line.
    if (!still)
        for (auto* inner : container_.findChildren<LayoutMotion*>()) {
            if (inner == this || !inner->turn_ || !container_.isAncestorOf(&inner->container_)) continue;
            for (const auto& picture : inner->fading_) {
                QWidget* host = picture ? picture->parentWidget() : nullptr;
                if (!host || picture->isHidden() || !host->isAncestorOf(&inner->container_)) continue;
                auto& riders = layoutMotionRiders();
                if (std::any_of(riders.begin(), riders.end(), [&](const auto& rider) { return rider.picture == picture; }))
                    continue;
                riders.push_back({picture.data(), &inner->container_, host, picture->pos(),
                                  layoutMotionCarriedIn(inner->container_, *host)});
                moved = true;
            }
        }

    // The curve runs to its end even where no size follows it, so that a change made inside
    // meanwhile joins the glides.
    const bool sizes = follows || !boxes_.empty();
    if (!sizes && !moved && pictures.empty() && waiting_.empty()) {
        if (!encloser) comeWhenClearWithin();
        return;
    }
    running_ = true;
    animation_ = animation;
    const QSize from = followsFrom;
    pinFrom_ = follows ? followsFrom : QSize();
    wait_ = holds ? -1 : wait;
    animate(
        this, moving, wait, 0, 1,
        [this, from, size, holds, follows, sizes, cut](double progress) {
            // A frame on the way is drawn.
            if (progress > 0) endTurn();
            layoutMotionRide();
            if (holds || !sizes) return;
            if (follows) pin(layoutMotionBetween(from, size, progress));
            sizeBoxes(progress);
            // Before the first frame nothing has closed yet: a box around may still stand at the
            // size a later change of this turn holds it at.
            if (progress > 0) layoutMotionCut(container_, cut, follows);
            if (follows && !followQueued_ && outgrown()) {
                followQueued_ = true;
                QMetaObject::invokeMethod(this, [this] { followOutgrown(); }, Qt::QueuedConnection);
            }
        },
        [this] {
            running_ = false;
            endTurn();
            layoutMotionRide();
            // Let go, the window would jump to what its contents need now.
            if (outgrown()) {
                play(animation_, [] {});
                return;
            }
            release();
            comeIn();
        });
    if (!encloser) comeWhenClearWithin();
}

void LayoutMotion::claimPicture(QWidget* gone)
{
    // A change around that follows it too, being made or begun in this turn, would leave a second
    // picture over this one, and the two fading together would be seen more opaque than the curve
    // says.
    for (QWidget* at = container_.isWindow() ? nullptr : container_.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (auto* other : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            if (other->changing_ || other->turn_) other->turnGone_.insert(gone);
}

bool LayoutMotion::outgrown() const
{
    QLayout* layout = container_.layout();
    if (!pinned_ || !container_.isWindow() || !layout || layout->sizeConstraint() != QLayout::SetDefaultConstraint)
        return false;
    // Measured, not laid out: what it holds stays where the change put it. A bound the owner set
    // stays the window's.
    QSize least = layout->totalMinimumSize();
    if (minimum_.width() > 0) least.setWidth(minimum_.width());
    if (minimum_.height() > 0) least.setHeight(minimum_.height());
    least = least.boundedTo(maximum_);
    return least.width() > target_.width() || least.height() > target_.height();
}

void LayoutMotion::followOutgrown()
{
    followQueued_ = false;
    if (running_ && !changing_ && outgrown()) play(animation_, [] {});
}

void LayoutMotion::comeIn()
{
    for (const auto& widget : std::exchange(waiting_, {}))
        if (widget) changeLook(*widget, motionLookOf(*widget), {}, motion(animation_, reducesMotion()));
}

double LayoutMotion::acrossFor(const QWidget& view, bool& atPlace) const
{
    // Held still, nothing glides or grows across it on the way.
    if (!running_ || wait_ < 0) return 0;
    const Animation& moving = motion(animation_, reducesMotion());
    const QEasingCurve curve = easingCurve(moving);
    constexpr int steps = 100;
    const auto at = [&](int step) { return wait_ + moving.duration * step / steps; };
    const QRectF room(drawnAt(view) - motionLookOf(view).offset, QSizeF(view.size()));
    double until = 0;
    // The edge of a box holding it, growing across it: until the box holds it whole.
    const auto edge = [&](const QWidget& box, QSize from, QSize to) {
        if (!box.isAncestorOf(&view)) return;
        const QRect inBox(view.mapTo(&box, QPoint(0, 0)), view.size());
        // Sized as the frames size it, it holds what of it lies within its end size; of one that
        // paints only its parts, what they cover, its blank margins being cut unseen.
        const LayoutMotionMarks* marks = layoutMotionMarksOf(view);
        const QRect shows = marks && marks->drawsOnlyParts && !view.childrenRect().isEmpty()
                                ? view.childrenRect().translated(inBox.topLeft()) & inBox
                                : inBox;
        const QSize needs = QSize(shows.right() + 1, shows.bottom() + 1).boundedTo(to);
        const auto holds = [&](int step) {
            const QSize size = layoutMotionBetween(from, to, curve.valueForProgress(double(step) / steps));
            return (size.width() >= needs.width() || inBox.left() >= to.width()) &&
                   (size.height() >= needs.height() || inBox.top() >= to.height());
        };
        if (holds(0)) return;
        // Shifted past the edge it waits for, it would be cut by that edge as it comes in.
        const QRect shifted = inBox.translated(motionLookOf(view).offset.toPoint());
        if (shifted.right() + 1 > to.width() || shifted.bottom() + 1 > to.height()) atPlace = true;
        for (int step = 1; step <= steps; ++step)
            if (holds(step) || step == steps) {
                until = std::max(until, at(step));
                return;
            }
    };
    for (const Box& box : boxes_)
        if (box.widget) edge(*box.widget, box.from, box.to);
    if (pinned_ && pinFrom_.isValid()) edge(container_, pinFrom_, target_);
    // The fading picture of what went, lying over it.
    for (const auto& picture : fading_) {
        if (!picture || !picture->isVisible() || !container_.isAncestorOf(picture)) continue;
        QRegion over(QRect(drawnAt(*picture).toPoint(), picture->size()));
        if (!picture->mask().isEmpty()) over &= picture->mask().translated(drawnAt(*picture).toPoint());
        if (over.intersects(room.toAlignedRect())) until = std::max(until, layoutMotionUntilFaded(moving));
    }
    // A neighbour gliding through it to a place beside it.
    std::vector<const QWidget*> neighbours;
    layoutMotionGlidingNeighbours(view, nullptr, neighbours);
    for (const QWidget* neighbour : neighbours) {
        if (!container_.isAncestorOf(neighbour)) continue;
        const QPointF offset = motionLookOf(*neighbour).offset;
        const QRectF now(drawnAt(*neighbour), QSizeF(neighbour->size()));
        const auto crosses = [&](int step) {
            const QRectF there = now.translated(-offset * curve.valueForProgress(double(step) / steps));
            const QRectF both = there & room;
            return both.width() > 0.5 && both.height() > 0.5;
        };
        // One gliding away from its room the way it comes in itself makes way for it: it follows.
        const QPointF own = motionLookOf(view).offset;
        if (crosses(steps) || (crosses(0) && QPointF::dotProduct(offset, own) > 0)) continue;
        for (int step = steps - 1; step >= 0; --step)
            if (crosses(step)) {
                until = std::max(until, at(step + 1));
                // Its own shift would carry it over where that one stands at its end.
                const QRectF over = now.translated(-offset) & room.translated(own);
                if (over.width() > 0.5 && over.height() > 0.5) atPlace = true;
                break;
            }
    }
    return until;
}

void LayoutMotion::comeWhenClear(QWidget& view)
{
    // Asked while a container around makes its change, before that change gives it its entrance
    // and its pictures of what goes: the outermost asks again at its end, when both are known.
    if (changingAround(view)) {
        auto& coming = layoutMotionComingWhenClear();
        if (std::find(coming.begin(), coming.end(), &view) == coming.end()) coming.emplace_back(&view);
        return;
    }
    if (!comesIn(view)) return;
    // Under Reduce Motion what comes already waits for what goes in its container, and what holds
    // it may still take its new place on the curve, which would carry it while it fades in later.
    // What goes in another box (a route folded away in a header while the steps below it open)
    // meets it nowhere else: standing still, it waits for that one's picture lying over it.
    if (reducesMotion()) {
        const LayoutMotion* playing = nullptr;
        for (const QWidget* at = view.isWindow() ? nullptr : view.parentWidget(); at && !playing;
             at = at->isWindow() ? nullptr : at->parentWidget())
            for (const auto* motion : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
                if (motion->running_) playing = motion;
        if (playing && !standsStill(playing->animation_, true)) return;
        if (layoutMotionPictureAcross(view)) holdEntranceUntil(view, untilFaded(Animation::reducedMotion()));
        return;
    }
    std::vector<const LayoutMotion*> around;
    for (const QWidget* at = view.isWindow() ? nullptr : view.parentWidget(); at;
         at = at->isWindow() ? nullptr : at->parentWidget())
        for (const auto* motion : at->findChildren<LayoutMotion*>(QString(), Qt::FindDirectChildrenOnly))
            around.push_back(motion);
    auto& coming = layoutMotionComingWhenClear();
    if (std::find(coming.begin(), coming.end(), &view) == coming.end()) coming.emplace_back(&view);
    // Carried by what holds it as it would wait, it would fade in on the way instead of at its place,
    // unless it is a part that moves with its block as a whole.
    const auto* marks = layoutMotionMarksOf(view);
    for (const QWidget* at = view.parentWidget(); at && !at->isWindow() && !(marks && marks->waitsCarried);
         at = at->parentWidget())
        if (!motionLookOf(*at).offset.isNull()) return;
    double until = 0;
    bool atPlace = false;
    for (const auto* motion : around) until = std::max(until, motion->acrossFor(view, atPlace));
    // What is across it for less than a frame is never drawn there.
    if (until >= 0.016) holdEntranceUntil(view, until, atPlace);
}

void LayoutMotion::comeWhenClearWithin()
{
    auto& coming = layoutMotionComingWhenClear();
    if (coming.empty()) return;
    // Asked with no wait, an entrance that has begun is not held: it is asked no more. One whose
    // change around is still being made has yet to be given its entrance.
    std::erase_if(coming, [](const QPointer<QWidget>& view) {
        return !view || (!holdEntranceUntil(*view, 0) && !changingAround(*view));
    });
    std::vector<QPointer<QWidget>> asked;
    for (const auto& view : coming)
        if (container_.isAncestorOf(view) && view->isVisible()) asked.push_back(view);
    for (const auto& view : asked)
        if (view) comeWhenClear(*view);
}

void LayoutMotion::rememberDrawn()
{
    if (turn_ || changing_ || running_ || !container_.isVisible() || justShown_) return;
    LayoutMotionHolders holders;
    for (const auto* inner : container_.findChildren<LayoutMotion*>())
        if (inner->running_) layoutMotionHolding(container_, inner->container_, holders);
    std::vector<QWidget*> shown;
    layoutMotionShown(container_, depth(), shown, holders);
    std::map<QWidget*, Drawn> before;
    for (QWidget* widget : shown)
        before.emplace(widget, Drawn{widget, widget->parentWidget(),
                                     QRectF(layoutMotionDrawnAt(*widget, widget, container_), QSizeF(widget->size())),
                                     transitionOf(*widget)});
    turn_ = true;
    turnBefore_ = std::move(before);
    turnHolders_ = std::move(holders);
    turnSize_ = container_.size();
    turnAt_ = layoutMotionDrawnAt(container_, &container_, container_);
    turnFrame_ = options_.ownFrame ? &container_ : nullptr;
    turnFrameAt_ = turnAt_;
    QMetaObject::invokeMethod(this, [this] { endTurn(); }, Qt::QueuedConnection);
}

void LayoutMotion::endTurn()
{
    turn_ = false;
    turnFrame_ = nullptr;
    turnBefore_.clear();
    turnHolders_.clear();
    turnGone_.clear();
}

namespace {

// A scroll area that a shrinking box stretches to its far edge keeps the room it had there until
// the box has shrunk: the box cuts off what it gives up, so its far edge shows the scrolled page
// all the way instead of a strip of the box's own ground. Its layout, held meanwhile, gives it its
// new size at the end.
template <class Boxes> void layoutMotionKeepScrolledRoom(const Boxes& boxes)
{
    for (const auto& box : boxes) {
        QLayout* layout = box.widget ? box.widget->layout() : nullptr;
        if (!layout) continue;
        const int narrower = box.from.width() - box.to.width();
        const int lower = box.from.height() - box.to.height();
        if (narrower <= 0 && lower <= 0) continue;
        const QMargins margins = layout->contentsMargins();
        for (auto* area : box.widget->template findChildren<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (area->isHidden() || layout->indexOf(area) < 0) continue;
            const bool followed = std::any_of(boxes.begin(), boxes.end(), [area](const auto& other) {
                return other.widget == area;
            });
            if (followed) continue;
            QRect kept = area->geometry();
            if (lower > 0 && kept.bottom() + 1 >= box.to.height() - margins.bottom()) kept.setHeight(kept.height() + lower);
            if (narrower > 0 && kept.right() + 1 >= box.to.width() - margins.right()) kept.setWidth(kept.width() + narrower);
            if (kept != area->geometry()) area->setGeometry(kept);
        }
    }
}

} // namespace

void LayoutMotion::holdBoxes(std::vector<Box> boxes)
{
    boxes_ = std::move(boxes);
    if (boxes_.empty()) return;
    // Nothing lays a box out again on its way: every layout from it up to the container stays as
    // the change left it.
    const auto hold = [this](QWidget& widget) {
        QLayout* layout = widget.layout();
        if (!layout || !layout->isEnabled()) return;
        layout->setEnabled(false);
        if (&widget != &container_) widget.installEventFilter(this);
        held_.emplace_back(&widget);
    };
    for (Box& box : boxes_) {
        for (QWidget* at = box.widget; at && at != &container_; at = at->parentWidget()) hold(*at);
        if (box.bounded && box.widget) {
            box.minimum = box.widget->minimumSize();
            box.maximum = box.widget->maximumSize();
        }
    }
    hold(container_);
    layoutMotionKeepScrolledRoom(boxes_);
    sizeBoxes(0);
}

void LayoutMotion::sizeBoxes(double progress)
{
    for (const Box& box : boxes_) {
        if (!box.widget) continue;
        const QSize size = layoutMotionBetween(box.from, box.to, progress);
        // Its scroll area would take it to its end at once, and its scroll bar with it.
        if (box.bounded) {
            if (box.from.width() != box.to.width()) {
                box.widget->setMinimumWidth(size.width());
                box.widget->setMaximumWidth(size.width());
            }
            if (box.from.height() != box.to.height()) {
                box.widget->setMinimumHeight(size.height());
                box.widget->setMaximumHeight(size.height());
            }
        }
        resizeIfChanged(*box.widget, size);
    }
}

void LayoutMotion::pin(QSize size)
{
    const QSize was = container_.size();
    if (!pinned_) {
        pinned_ = true;
        minimum_ = container_.minimumSize();
        maximum_ = container_.maximumSize();
        // A window's layout sets its minimum on each pass: pinned, it is set by hand, and given
        // back as it was it would hold the window at this change's size, which could then never
        // shrink. Given back as none, it is the layout's again.
        if (QLayout* layout = container_.layout();
            layout && container_.isWindow() && layout->sizeConstraint() == QLayout::SetDefaultConstraint) {
            const QSize laidOut = layout->totalMinimumSize();
            if (minimum_.width() == laidOut.width()) minimum_.setWidth(0);
            if (minimum_.height() == laidOut.height()) minimum_.setHeight(0);
        }
        staticContents_ = container_.testAttribute(Qt::WA_StaticContents);
        // The widgets inside stay where the change put them, whatever size the container has on
        // the way; only what lies around it is laid out again.
        if (QLayout* layout = container_.layout()) layout->setEnabled(false);
        // A still widget is not drawn again as the container grows or shrinks around it.
        container_.setAttribute(Qt::WA_StaticContents);
    } else {
        layoutMotionKeepOwnersBounds(container_, pinnedAt_, axes_, minimum_, maximum_);
    }
    pinnedAt_ = size;
    QSize least = container_.minimumSize();
    QSize most = container_.maximumSize();
    QSize pinned = container_.size();
    if (axes_ & Qt::Horizontal) {
        least.setWidth(size.width());
        most.setWidth(size.width());
        pinned.setWidth(size.width());
    }
    if (axes_ & Qt::Vertical) {
        least.setHeight(size.height());
        most.setHeight(size.height());
        pinned.setHeight(size.height());
    }
    // It takes both sides of its size in one step: bound one side after the other, it would be
    // resized once for each.
    container_.setMinimumSize(least.boundedTo(container_.minimumSize()));
    container_.setMaximumSize(most.expandedTo(container_.maximumSize()));
    resizeIfChanged(container_, pinned);
    container_.setMinimumSize(least);
    container_.setMaximumSize(most);
    QWidget* parent = container_.parentWidget();
    if (!parent || !parent->layout() || !layoutMotionPlaces(*parent->layout(), container_)) {
        resizeIfChanged(container_, size);
    } else {
        layoutMotionPlaceUp(*parent);
        drawUncovered(was);
    }
    emit resized();
}

namespace {

// What of `widget` the boxes above leave in sight, in its own frame: what lies beyond one's edge
// is cut off, whatever covers it.
QRect layoutMotionInSight(const QWidget& widget)
{
    QRect seen = widget.rect();
    QPoint at;
    for (const QWidget* step = &widget; step && !step->isWindow(); step = step->parentWidget()) {
        at += step->pos();
        const QWidget* above = step->parentWidget();
        if (above) seen &= above->rect().translated(-at);
    }
    return seen;
}

} // namespace

// Its bounds take the container to its new size at once, before a box above that is placed by hand
// (a page's columns) gives room to what holds it, which it does in a layout pass after the frame's
// paint: Qt, drawing only the strip a still container uncovers, found the strip outside that box,
// and the box, taking its size later, leaves the container's room to it. The strip stayed undrawn.
void LayoutMotion::drawUncovered(QSize was)
{
    const QRect now = container_.rect();
    if (now.width() > was.width() || now.height() > was.height())
        uncovered_ += QRegion(now) - QRegion(QRect(QPoint(0, 0), was));
    if (uncovered_.isEmpty()) return;
    // The boxes above take their sizes before the frame paints, not in the pass after it, and what
    // they let be seen of the strip is drawn in it; the rest once they do.
    for (QWidget* at = container_.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        QCoreApplication::sendPostedEvents(at, QEvent::LayoutRequest);
    const QRegion shown = uncovered_ & layoutMotionInSight(container_);
    if (shown.isEmpty()) return;
    container_.update(shown);
    uncovered_ -= shown;
}

void LayoutMotion::release()
{
    uncovered_ = {};
    for (const Box& box : std::exchange(boxes_, {})) {
        if (!box.widget) continue;
        if (box.bounded) {
            box.widget->setMinimumSize(box.minimum);
            box.widget->setMaximumSize(box.maximum);
        }
        resizeIfChanged(*box.widget, box.to);
    }
    auto held = std::exchange(held_, {});
    std::erase_if(held, [](const QPointer<QWidget>& widget) { return widget.isNull(); });
    // The deepest first, so that each box is laid out at its size before what holds it.
    std::stable_sort(held.begin(), held.end(), [this](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
        return layoutMotionLevel(*a, container_) > layoutMotionLevel(*b, container_);
    });
    for (const auto& widget : held) {
        if (widget != &container_) widget->removeEventFilter(this);
        if (QLayout* layout = widget->layout()) {
            layout->setEnabled(true);
            layout->invalidate();
            layout->activate();
        }
    }
    if (!pinned_) return;
    const bool sizing = std::exchange(sizing_, true);
    layoutMotionKeepOwnersBounds(container_, pinnedAt_, axes_, minimum_, maximum_);
    pinnedAt_ = {};
    pinned_ = false;
    container_.setAttribute(Qt::WA_StaticContents, staticContents_);
    container_.setMinimumSize(minimum_);
    container_.setMaximumSize(maximum_);
    // The container takes its size before its widgets are laid out in it: a change made in this
    // same turn measures them as they will stand.
    QWidget* parent = container_.parentWidget();
    if (!parent || !parent->layout() || !layoutMotionPlaces(*parent->layout(), container_))
        resizeIfChanged(container_, target_);
    else
        layoutMotionPlaceUp(*parent);
    if (QLayout* layout = container_.layout()) {
        layout->setEnabled(true);
        layout->invalidate();
        layout->activate();
    }
    sizing_ = sizing;
    emit resized();
}

bool LayoutMotion::eventFilter(QObject* watched, QEvent* event)
{
    // A size the container takes at once, outside a change (its owner's layout giving it the size
    // a change made at once or while hidden asks for).
    if (watched == &container_ && event->type() == QEvent::Resize && !pinned_ && !sizing_) emit resized();
    if (watched == &container_ && event->type() == QEvent::Show && !justShown_) {
        justShown_ = true;
        QMetaObject::invokeMethod(this, [this] { justShown_ = false; }, Qt::QueuedConnection);
    }
    // A layout that is off forgets nothing by itself: a widget deleted meanwhile leaves it here.
    if (event->type() == QEvent::ChildRemoved && watched->isWidgetType())
        if (QLayout* layout = static_cast<QWidget*>(watched)->layout(); layout && !layout->isEnabled())
            layoutMotionForget(*layout, static_cast<QChildEvent*>(event)->child());
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
