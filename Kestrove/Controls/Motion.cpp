#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/LeavingPicture.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"

#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/QtExecutor.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QRegion>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <cmath>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

namespace TM = Tokens::Motion;

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000));
}

qreal standardCurve(qreal progress)
{
    return TM::easeOutStrong.value(progress);
}

QEasingCurve revealEasing(RevealEase ease)
{
    switch (ease) {
    case RevealEase::standard: {
        QEasingCurve curve;
        curve.setCustomType(&standardCurve);
        return curve;
    }
    // The system's own ease-out and ease-in-out, as every other change of the kit takes them.
    case RevealEase::easeOut: return easingCurve(TM::easeOutSystem);
    case RevealEase::easeInOut: return easingCurve(TM::easeInOutSystem);
    }
    return {};
}

// A motion's delay, stepped by the animation driver as the motion is. Qt waits out a pause on a
// timer of its own, the driver stopped, whenever only pauses run (the rows of a staggered entrance
// waiting their turn), and then moves every motion on by the time that took at once.
class MotionDelay final : public QAbstractAnimation {
public:
    explicit MotionDelay(int milliseconds) : milliseconds_(milliseconds) {}
    int duration() const override { return milliseconds_; }

protected:
    void updateCurrentTime(int) override {}

private:
    int milliseconds_;
};

// What `stopAnimations` stops of its owner's animations.
constexpr const char* motionChange = "kestroveMotionChange";

void addDelay(QSequentialAnimationGroup& group, int milliseconds)
{
    if (milliseconds > 0) group.addAnimation(new MotionDelay(milliseconds));
}

void run(QObject* owner, int delay, int duration, const QEasingCurve& curve, double from, double to,
         std::function<void(double)> apply, std::function<void()> done = {})
{
    auto* group = new QSequentialAnimationGroup(owner);
    group->setProperty(motionChange, true);
    addDelay(*group, delay);
    auto* change = new QVariantAnimation(group);
    change->setStartValue(from);
    change->setEndValue(to);
    change->setDuration(std::max(1, duration));
    change->setEasingCurve(curve);
    QObject::connect(change, &QVariantAnimation::valueChanged,
                     [apply](const QVariant& value) { apply(value.toDouble()); });
    group->addAnimation(change);
    if (done) QObject::connect(group, &QAbstractAnimation::finished, std::move(done));
    group->start(QAbstractAnimation::DeleteWhenStopped);
    // Qt tells of no value as it starts (it holds the start value already), and its first frame
    // comes a frame later: a caller that set its end state would show that meanwhile.
    if (delay <= 0) apply(from);
}

// The environment values a widget subtree (or the application) is given.
class MotionEnvironment final : public QObject {
public:
    explicit MotionEnvironment(QObject& scope) : QObject(&scope) { setObjectName(name()); }
    static QString name() { return QStringLiteral("kestroveMotionEnvironment"); }

    static MotionEnvironment& on(QObject& scope)
    {
        if (auto* found = direct(scope)) return *found;
        return *new MotionEnvironment(scope);
    }
    static MotionEnvironment* direct(const QObject& scope)
    {
        return scope.findChild<MotionEnvironment*>(name(), Qt::FindDirectChildrenOnly);
    }

    std::optional<bool> flapMotion;
    std::shared_ptr<Executor> executor;
};

// Tells one widget that the motion reaching it may have changed.
class MotionWatcher final : public QObject {
public:
    MotionWatcher(QWidget& receiver, std::function<void()> changed) : QObject(&receiver), changed_(std::move(changed))
    {
        setObjectName(name());
    }
    static QString name() { return QStringLiteral("kestroveMotionWatcher"); }
    void notify() const { changed_(); }

private:
    std::function<void()> changed_;
};

void notifyWatchers(QObject& scope)
{
    std::vector<QPointer<MotionWatcher>> watchers;
    const auto collect = [&watchers](const QObject& root) {
        for (auto* watcher : root.findChildren<MotionWatcher*>(MotionWatcher::name())) watchers.emplace_back(watcher);
    };
    if (&scope == QCoreApplication::instance()) {
        for (auto* window : QApplication::topLevelWidgets()) collect(*window);
    } else {
        collect(scope);
    }
    for (const auto& watcher : watchers)
        if (watcher) watcher->notify();
}

// The first environment value found from `widget` up, then on the application.
template <class Read> auto lookUp(const QWidget& widget, Read read) -> decltype(read(std::declval<MotionEnvironment&>()))
{
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget())
        if (auto* environment = MotionEnvironment::direct(*at))
            if (auto value = read(*environment)) return value;
    if (auto* application = QCoreApplication::instance())
        if (auto* environment = MotionEnvironment::direct(*application)) return read(*environment);
    return {};
}

constexpr const char* motionLookChange = "kestroveMotionLookChange";
// On a change of look that fades its view in to rest.
constexpr const char* motionLookComesIn = "kestroveMotionLookComesIn";
// Set on a look change that fades its view out.
constexpr const char* motionLookGoes = "kestroveMotionLookGoes";
// How many such changes run: while none does, a view fading in looks for nothing over it.
int motionLooksGoing = 0;
// On an entrance held back until its room was clear: it comes in at its place.
constexpr const char* motionLookAtPlace = "kestroveMotionLookAtPlace";

// Qt paints no background under a widget it takes for opaque (one that fills its own room), and
// takes the opaque widgets inside a view drawn through an effect for such too: a faded or shifted
// picture of the view would be drawn over what the last frame left there, its earlier looks showing
// through. A widget with an effect is see-through to Qt, and one whose effect is off is drawn as it
// is, so the opaque widgets of a view drawn with a look wear one of these meanwhile.
class SeeThrough final : public QGraphicsEffect {
public:
    explicit SeeThrough(QWidget& widget) : QGraphicsEffect(&widget) { setEnabled(false); }

    static bool on(const QWidget& widget) { return dynamic_cast<const SeeThrough*>(widget.graphicsEffect()); }

protected:
    void draw(QPainter* painter) override { drawSource(painter); }
};

// What Qt takes for opaque, but for a window and painting on the screen.
bool fillsItsRoom(const QWidget& widget)
{
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent)) return true;
    if (!widget.autoFillBackground()) return false;
    const QBrush& fill = widget.palette().brush(widget.backgroundRole());
    return fill.style() != Qt::NoBrush && fill.isOpaque();
}

// Draws its widget faded and shifted, without disturbing the layout that placed it. The widget's
// tree is drawn once into a picture that each change of the look fades and shifts, and drawn again
// only when something in it changed: a paint it asked for, a glide or an entrance inside it, a new
// layout.
//
// Qt tells an effect's source of every change below it by dropping the source's picture from the
// pixmap cache (each update, move, show or hide in the tree does; the effect's own update does
// not). The picture kept here shares its data with that entry, so it stands alone once the entry
// goes: then, or when the cache could not take it, the tree is drawn again.
//
// A look changing inside a view drawn from a picture tells that view where, instead of asking Qt
// for a paint, which would drop the whole picture: only that area of the picture is drawn again
// (the workspace fading in at the start while its cards come in drew its whole tree each frame).
class MotionEffect final : public LiftingEffect {
public:
    explicit MotionEffect(QWidget* view) : LiftingEffect(view) {}

    static MotionEffect* of(const QWidget& view) { return dynamic_cast<MotionEffect*>(view.graphicsEffect()); }
    // The nearest view above `widget` drawn from a picture of its own, which would draw a change of
    // `widget` only from a picture drawn again; none when another kind of effect stands between.
    static MotionEffect* above(const QWidget& widget)
    {
        for (QWidget* at = widget.isWindow() ? nullptr : widget.parentWidget(); at;
             at = at->isWindow() ? nullptr : at->parentWidget()) {
            QGraphicsEffect* effect = at->graphicsEffect();
            if (effect && effect->isEnabled()) return dynamic_cast<MotionEffect*>(effect);
        }
        return nullptr;
    }
    static MotionEffect& on(QWidget& view)
    {
        if (auto* effect = of(view)) return *effect;
        auto* effect = new MotionEffect(&view);
        view.setGraphicsEffect(effect);
        return *effect;
    }

    // The look of the change running on the view; a glide added over it (`setGlide`) moves on
    // by itself, the two drawn together.
    void setLook(const MotionLook& look)
    {
        own_ = look;
        drawWith({own_.opacity, own_.offset + glide_, own_.scale});
    }
    void setGlide(QPointF offset)
    {
        glide_ = offset;
        drawWith({own_.opacity, own_.offset + glide_, own_.scale});
    }
    QPointF glide() const { return glide_; }
    void setShownWithin(std::function<QRegion()> within) { within_ = std::move(within); }
    // What the view is drawn with: its own look and the glide over it.
    const MotionLook& look() const { return look_; }

    void drawWith(const MotionLook& look)
    {
        if (look == look_) return;
        const bool leavesRest = look_ == MotionLook{};
        look_ = look;
        if (leavesRest) {
            seeThroughInside();
            watchWindow();
        }
        // The drawn area takes in every place the look has reached: a glide that moves on within it
        // repaints only there, where a changed area would repaint the whole parent each frame.
        const QPointF least(std::min(least_.x(), look.offset.x()), std::min(least_.y(), look.offset.y()));
        const QPointF most(std::max(most_.x(), look.offset.x()), std::max(most_.y(), look.offset.y()));
        const double scale = std::max(scale_, look.scale);
        if (least != least_ || most != most_ || scale != scale_) {
            least_ = least;
            most_ = most;
            scale_ = scale;
            updateBoundingRect();
        }
        showChange(boundingRect().toAlignedRect());
    }

    // `widget`, inside the view, is drawn again where it stands, in the view's picture.
    void drawAgain(const QWidget& widget, const QRect& area)
    {
        auto* view = qobject_cast<QWidget*>(parent());
        const QRect inWidget = area & widget.rect();
        if (view && !inWidget.isEmpty()) lookChangedInside(inWidget.translated(widget.mapTo(view, QPoint(0, 0))));
    }

    // The next paint draws the tree again.
    void refresh()
    {
        dropPicture();
        showChange(boundingRect().toAlignedRect());
    }

    // The view is about to be plain again: the widgets inside that no other look draws are opaque
    // again.
    void release()
    {
        for (const auto& widget : std::exchange(seeThrough_, {})) {
            if (!widget || !SeeThrough::on(*widget)) continue;
            bool drawnWithLook = false;
            for (const QWidget* at = widget->parentWidget(); at && !drawnWithLook; at = at->parentWidget())
                if (const auto* effect = of(*at); effect && effect != this && !(effect->look() == MotionLook{}))
                    drawnWithLook = true;
            if (!drawnWithLook) dropEffect(*widget);
        }
    }

protected:
    // Qt repaints a change inside the view where the widget that changed stands, not where the look
    // draws it: before the window paints, a picture that such a change left behind is drawn again
    // wherever the look has it.
    //
    // A widget marked see-through asks for a paint of its own: marked before the window paints,
    // it is drawn in this paint, where marked in the draw it would cost the window another paint
    // (the first frame of a board's cards waited behind one).
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest) return false;
        if (look_.opacity > 0) layOutWhatWaitsInside();
        markedForPaint_ = look_.opacity > 0 && stale();
        if (markedForPaint_) seeThroughInside();
        const bool drawnAway = !look_.offset.isNull() || look_.scale != 1 || lift() != 0;
        if (drawnAway && cached_ && !picture_.isNull() && stale()) {
            cached_ = false;
            showChange(boundingRect().toAlignedRect());
        }
        return false;
    }
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        const QRectF reach = scaled(rect, scale_);
        return lifted(rect.united(reach.adjusted(least_.x(), least_.y(), most_.x(), most_.y())));
    }
    void draw(QPainter* painter) override
    {
        const QRect frame = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
        // The paint of the window's update that marked them: nothing came inside meanwhile.
        const bool marked = std::exchange(markedForPaint_, false);
        // Unseen as it is about to fade in, it keeps a picture all the same while something fades
        // out: drawn before it in its first frame, that one is mixed with it (mixedWithCrossing).
        const bool unseen = look_.opacity <= 0;
        if (frame.isEmpty() || (unseen && !(motionLooksGoing > 0 && comesInNow()))) return;
        if (stale() || frame != pictureFrame_ || !drawAgainWhereLooksChanged()) {
            // What came inside since is drawn through too, the tree being drawn again anyway.
            if (!marked) seeThroughInside();
            pictureFrame_ = frame;
            // The old picture goes before the new one is drawn, not after.
            dropPicture();
            makeRoomInPixmapCache(frame.size(), painter->device() ? painter->device()->devicePixelRatio() : 1);
            picture_ = sourcePixmap(Qt::LogicalCoordinates, &pictureOrigin_, NoPad);
            cached_ = !picture_.isDetached();
            watchWindow();
        }
        if (unseen) return;
        painter->save();
        // Asked as the frame is drawn, once whatever moves beside the view has taken its step.
        if (within_) painter->setClipRegion(within_(), Qt::IntersectClip);
        painter->setOpacity(painter->opacity() * look_.opacity);
        if (look_.scale != 1) {
            const QPointF centre = QRectF(pictureFrame_).center();
            painter->translate(centre);
            painter->scale(look_.scale, look_.scale);
            painter->translate(-centre);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
        }
        // Qt draws a view cut by a mask from where the cut begins, not from the view's corner.
        QPoint cutAt;
        if (const auto* view = qobject_cast<const QWidget*>(parent()); view && !view->mask().isEmpty())
            cutAt = (view->mask().boundingRect() & view->rect()).topLeft();
        const QPointF at = QPointF(pictureOrigin_ + cutAt) + onWholePixels(look_.offset, *painter);
        // A hover's lift goes on under the look, between pixels as it rises.
        const QPixmap mixed = mixedWithCrossing(at);
        if (!mixed.isNull()) {
            painter->setOpacity(painter->opacity() / look_.opacity);
            drawLifted(*painter, at, mixed);
        } else {
            drawLifted(*painter, at, picture_);
        }
        painter->restore();
    }

private:
    // Of a view fading in and a picture fading out where it comes (what went from its place), the
    // one drawn first and the other over it, each at its opacity, let the ground under them show
    // where both cover it, most at half way (a quarter of it), as neither end does. Where the one
    // over it covers it, the one drawn first is drawn as much more opaque as the other lets it be
    // seen, so that the two add up to one picture cross-fading from the old to the new: none when
    // nothing crosses it so. `at`: where the picture is drawn in the view.
    QPixmap mixedWithCrossing(QPointF at) const
    {
        const double own = look_.opacity;
        if (motionLooksGoing <= 0 || own <= 0 || own >= 1 || look_.scale != 1) return {};
        const auto* view = qobject_cast<const QWidget*>(parent());
        if (!view || !view->window()) return {};
        const bool going = fades(*view, motionLookGoes);
        if (!going && !fades(*view, motionLookComesIn)) return {};
        const QPointF drawnAt = QPointF(view->mapTo(view->window(), QPoint(0, 0))) + at;
        const QRectF drawn(drawnAt, picture_.deviceIndependentSize());
        struct Over {
            const QPixmap* picture;
            QPointF at;
        };
        std::vector<Over> over;
        double opacityOver = 0;
        // Drawn over the view: what its parent and those above it draw after it.
        for (const QWidget* at = view; at && !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
            const QObjectList& siblings = at->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(at)) + 1; i < siblings.size(); ++i) {
                auto* other = qobject_cast<QWidget*>(siblings[i]);
                const MotionEffect* effect = other && other->isVisible() ? of(*other) : nullptr;
                if (!effect || effect->picture_.isNull() || effect->look_.opacity <= 0 || effect->look_.scale != 1 ||
                    !fades(*other, going ? motionLookComesIn : motionLookGoes))
                    continue;
                const QPointF place =
                    QPointF(other->mapTo(other->window(), QPoint(0, 0)) + effect->pictureOrigin_) + effect->look_.offset;
                if (!QRectF(place, effect->picture_.deviceIndependentSize()).intersects(drawn)) continue;
                over.push_back({&effect->picture_, place - drawnAt});
                opacityOver = std::max(opacityOver, effect->look_.opacity);
            }
        }
        if (over.empty()) return {};
        // Under a picture drawn at `opacityOver`, one drawn at `own` is seen as much as one drawn
        // at own / (1 - opacityOver) alone: where that one covers it, it is drawn so, up to whole.
        const double under = opacityOver >= 1 ? 1 : std::min(1.0, own / (1 - opacityOver));
        if (under - own < 0.01) return {};
        const double ratio = picture_.devicePixelRatio();
        QImage covered(picture_.size(), QImage::Format_ARGB32_Premultiplied);
        covered.setDevicePixelRatio(ratio);
        covered.fill(Qt::transparent);
        {
            QPainter cover(&covered);
            for (const Over& each : over) cover.drawPixmap(each.at, *each.picture);
            cover.setCompositionMode(QPainter::CompositionMode_SourceIn);
            cover.drawPixmap(0, 0, picture_);
        }
        QImage mixed(picture_.size(), QImage::Format_ARGB32_Premultiplied);
        mixed.setDevicePixelRatio(ratio);
        mixed.fill(Qt::transparent);
        {
            QPainter mix(&mixed);
            mix.setOpacity(own);
            mix.drawPixmap(0, 0, picture_);
            // Over itself, at the opacity that takes it from `own` to `under`: Plus would clamp before
            // it weighs by opacity, and come short of it.
            mix.setOpacity((under - own) / (1 - own));
            mix.drawImage(0, 0, covered);
        }
        return QPixmap::fromImage(std::move(mixed));
    }

    bool comesInNow() const
    {
        const auto* view = qobject_cast<const QWidget*>(parent());
        return view && fades(*view, motionLookComesIn);
    }

    // Whether a change of `view`'s look marked `how` (coming in, going) runs.
    static bool fades(const QWidget& view, const char* how)
    {
        for (const auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionLookChange),
                                                                                  Qt::FindDirectChildrenOnly))
            if (running->state() == QAbstractAnimation::Running && running->property(how).toBool()) return true;
        return false;
    }

    // Qt keeps the picture in its pixmap cache too, beside the symbols, shadows and card frames every
    // paint draws from. A picture of the whole workspace took half of the cache's room, and each frame
    // of its fade pushed those out, to be drawn again in the next: the cache holds the largest picture
    // twice over besides them.
    static void makeRoomInPixmapCache(QSize size, double ratio)
    {
        static const qint64 standardKb = QPixmapCache::cacheLimit();
        const qint64 pictureKb = static_cast<qint64>(std::ceil(size.width() * ratio)) *
                                 static_cast<qint64>(std::ceil(size.height() * ratio)) * 4 / 1024;
        const qint64 wanted = std::min<qint64>(standardKb + 2 * pictureKb, std::numeric_limits<int>::max());
        if (wanted > QPixmapCache::cacheLimit()) QPixmapCache::setCacheLimit(static_cast<int>(wanted));
    }

    // A layout asked for inside the view before a frame is laid out before the frame draws its
    // picture, not after: a layout pass sets the geometry of each widget it places, moved or not,
    // which drops the picture, and the view's whole tree would be drawn again in the next frame (at
    // the start, the workspace's a frame before its first card). Each pass asks its parent for one in
    // turn: the requests are sent until none is left. A view drawn within another's picture leaves
    // this to that one.
    void layOutWhatWaitsInside()
    {
        auto* view = qobject_cast<QWidget*>(parent());
        if (!view || drawingHost()) return;
        struct Count final : QObject {
            int sent = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::LayoutRequest) ++sent;
                return false;
            }
        } count;
        QCoreApplication::instance()->installEventFilter(&count);
        for (int before = -1; before != count.sent;) {
            before = count.sent;
            // A pass may make or remove widgets inside.
            std::vector<QPointer<QWidget>> inside{view};
            for (QWidget* inner : view->findChildren<QWidget*>()) inside.emplace_back(inner);
            for (const auto& widget : inside)
                if (widget) QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
        }
        QCoreApplication::instance()->removeEventFilter(&count);
    }

    // Whether something inside changed that no look told of: the cache's entry went.
    bool stale() const { return picture_.isNull() || (cacheEntry_.isNull() ? picture_ : cacheEntry_).isDetached(); }

    void dropPicture()
    {
        picture_ = QPixmap();
        cacheEntry_ = QPixmap();
        changed_ = QRegion();
    }

    MotionEffect* drawingHost() const
    {
        const auto* view = qobject_cast<QWidget*>(parent());
        return view ? above(*view) : nullptr;
    }

    // Shows a change of `area` (in the view's coordinates): through the host's picture, else by a
    // paint of the whole view, which keeps this picture.
    void showChange(const QRect& area)
    {
        auto* view = qobject_cast<QWidget*>(parent());
        MotionEffect* host = view && view->isVisible() ? drawingHost() : nullptr;
        if (!host) {
            update();
            return;
        }
        auto* hostView = static_cast<QWidget*>(host->parent());
        host->lookChangedInside(area.translated(view->mapTo(hostView, QPoint(0, 0))));
    }

    void lookChangedInside(const QRect& area)
    {
        changed_ += area;
        // Drawn in place, the area stands where it is in the host too; else all the reach may show it.
        const bool inPlace = least_.isNull() && most_.isNull() && scale_ == 1;
        showChange(inPlace ? area : boundingRect().toAlignedRect());
    }

    // Draws the areas where looks inside changed into the picture again; false when it cannot
    // match a drawing of the whole there (a ratio of device pixels between whole ones).
    bool drawAgainWhereLooksChanged()
    {
        if (changed_.isEmpty()) return true;
        const double ratio = picture_.devicePixelRatio();
        if (ratio != std::round(ratio)) return false;
        const QRegion area = std::exchange(changed_, QRegion()).intersected(pictureFrame_);
        if (area.isEmpty()) return true;
        auto* view = qobject_cast<QWidget*>(parent());
        if (!view) return false;
        // The cache's entry stays to tell of changes no look reports; the picture drawn on is a copy.
        if (cacheEntry_.isNull()) cacheEntry_ = picture_;
        {
            QPainter clear(&picture_);
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect& rect : area.translated(-pictureOrigin_)) clear.fillRect(rect, Qt::transparent);
        }
        view->render(&picture_, area.boundingRect().topLeft() - pictureOrigin_, area, QWidget::DrawChildren);
        return true;
    }

    void seeThroughInside()
    {
        auto* view = qobject_cast<QWidget*>(parent());
        if (view) seeThroughWithin(*view);
    }

    // Walks the objects inside by their flag, where a search for widgets builds a list of them all
    // and casts every object through its class's ancestry (each frame of a fade inside a view).
    void seeThroughWithin(const QObject& holder)
    {
        // A mark gives the widget a child: the list walked is the one it had.
        const QObjectList children = holder.children();
        for (QObject* child : children) {
            if (!child->isWidgetType()) continue;
            auto* inner = static_cast<QWidget*>(child);
            const bool marked = SeeThrough::on(*inner);
            if (!inner->isWindow() && (marked || (!inner->graphicsEffect() && fillsItsRoom(*inner)))) {
                if (!marked) inner->setGraphicsEffect(new SeeThrough(*inner));
                if (std::find(seeThrough_.begin(), seeThrough_.end(), inner) == seeThrough_.end())
                    seeThrough_.emplace_back(inner);
            }
            seeThroughWithin(*inner);
        }
    }

    void watchWindow()
    {
        auto* view = qobject_cast<QWidget*>(parent());
        QWidget* window = view ? view->window() : nullptr;
        if (window == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        if (window) window->installEventFilter(this);
    }

    // A picture drawn between pixels is cut by the edge of the area a paint redraws to a row or a
    // column fewer than a paint of the whole shows: drawn on whole pixels, each paint draws it alike.
    static QPointF onWholePixels(QPointF offset, const QPainter& painter)
    {
        const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
        return {std::round(offset.x() * ratio) / ratio, std::round(offset.y() * ratio) / ratio};
    }

    static QRectF scaled(const QRectF& rect, double scale)
    {
        if (scale == 1) return rect;
        const QSizeF size = rect.size() * scale;
        return {rect.center() - QPointF(size.width(), size.height()) / 2, size};
    }

    MotionLook look_;
    MotionLook own_;
    QPointF glide_;
    // Where the view may be drawn, in its own frame; everywhere when none.
    std::function<QRegion()> within_;
    // The offsets the look has reached (from the least to the most) and its largest scale.
    QPointF least_;
    QPointF most_;
    double scale_ = 1;
    QPixmap picture_;
    // Shares its data with the cache's entry once the picture is drawn on.
    QPixmap cacheEntry_;
    // Where looks inside changed since the picture was drawn, in the view's coordinates.
    QRegion changed_;
    QPoint pictureOrigin_;
    QRect pictureFrame_;
    // The opaque widgets inside, drawn through while the view has a look.
    std::vector<QPointer<QWidget>> seeThrough_;
    // Whether the picture shares its data with the cache's entry, which a change inside drops.
    bool cached_ = false;
    // Marked as the window's update began, for the paint that follows.
    bool markedForPaint_ = false;
    QPointer<QWidget> window_;
};

// A view at rest on the identity look is a plain view again.
void plainWhenAtRest(QWidget& view)
{
    auto* effect = MotionEffect::of(view);
    if (!effect || !(effect->look() == MotionLook{})) return;
    effect->release();
    dropEffect(view);
}

// Within half a point of its end a glide is drawn there (on whole points), and so it stands there:
// a box that closes with it takes its end in the same frame.
double motionNearEnd(double at, double end)
{
    return std::abs(at - end) < 0.5 ? end : at;
}

MotionLook between(const MotionLook& a, const MotionLook& b, double progress)
{
    QPointF offset = a.offset + (b.offset - a.offset) * progress;
    // A look that fades as it moves (an entrance rising in) keeps its curve to the end.
    if (a.opacity == b.opacity) offset = {motionNearEnd(offset.x(), b.offset.x()), motionNearEnd(offset.y(), b.offset.y())};
    return {a.opacity + (b.opacity - a.opacity) * progress, offset, a.scale + (b.scale - a.scale) * progress};
}

// Animates `view` from one look to another; a plain view again once it rests on the identity.

// On a glide drawn over the look change of its view.
constexpr const char* motionGlideOver = "kestroveMotionGlideOver";

void stopGlidesOver(QWidget& view)
{
    for (auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionGlideOver),
                                                                        Qt::FindDirectChildrenOnly))
        running->stop();
}

// A new look is drawn from where it is given: a glide over the last one goes with it.
void stopLookChanges(QWidget& view)
{
    for (auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionLookChange),
                                                                        Qt::FindDirectChildrenOnly))
        running->stop();
    stopGlidesOver(view);
    if (auto* effect = MotionEffect::of(view); effect && !effect->glide().isNull()) effect->setGlide({});
}

bool changesLook(const QWidget& view)
{
    for (const auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionLookChange),
                                                                              Qt::FindDirectChildrenOnly))
        if (running->state() == QAbstractAnimation::Running) return true;
    return false;
}

void animateLook(QWidget& view, const MotionLook& from, const MotionLook& to, const Animation& animation,
                 double delay, std::function<void()> done = {})
{
    // A change still running would go on drawing, and clear the look at its end: the new one takes over.
    stopLookChanges(view);
    auto& effect = MotionEffect::on(view);
    effect.setLook(from);
    QPointer<QWidget> guarded(&view);
    auto* group = new QSequentialAnimationGroup(&view);
    group->setObjectName(QString::fromLatin1(motionLookChange));
    group->setProperty(motionLookComesIn, from.opacity < 1 && to == MotionLook{});
    if (from.opacity > 0 && to.opacity <= 0) {
        group->setProperty(motionLookGoes, true);
        ++motionLooksGoing;
        QObject::connect(group, &QObject::destroyed, [] { --motionLooksGoing; });
    }
    addDelay(*group, milliseconds(delay));
    auto* change = new QVariantAnimation(group);
    change->setStartValue(0.0);
    change->setEndValue(1.0);
    change->setDuration(std::max(1, milliseconds(animation.duration)));
    change->setEasingCurve(easingCurve(animation));
    QObject::connect(change, &QVariantAnimation::valueChanged, &view, [guarded, group, from, to](const QVariant& value) {
        if (!guarded) return;
        MotionLook look = between(from, to, value.toDouble());
        if (group->property(motionLookAtPlace).toBool()) look.offset = {};
        if (auto* effect = MotionEffect::of(*guarded)) effect->setLook(look);
    });
    QObject::connect(group, &QAbstractAnimation::finished, &view, [guarded, to, done = std::move(done)] {
        if (guarded && to == MotionLook{}) {
            plainWhenAtRest(*guarded);
        } else if (guarded) {
            // It rests out of its place or faded: its picture goes until it is drawn again.
            if (auto* effect = MotionEffect::of(*guarded)) effect->refresh();
        }
        if (done) done();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Runs `done` once `animation` has run its length, unless a change of `view`'s look comes first.
void afterLookChange(QWidget& view, const Animation& animation, std::function<void()> done)
{
    stopLookChanges(view);
    if (!done) return;
    auto* group = new QSequentialAnimationGroup(&view);
    group->setObjectName(QString::fromLatin1(motionLookChange));
    addDelay(*group, std::max(1, milliseconds(animation.duration)));
    QObject::connect(group, &QAbstractAnimation::finished, &view, std::move(done));
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Keeps its view drawn from a picture while the cover it watches shows.
class StillUnder final : public QObject {
public:
    StillUnder(QWidget& view, QWidget& cover) : QObject(&cover), view_(&view)
    {
        MotionEffect::on(view);
        cover.installEventFilter(this);
    }
    ~StillUnder() override { release(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) release();
        return false;
    }

private:
    void release()
    {
        const QPointer<QWidget> view = std::exchange(view_, nullptr);
        // A change of its look that runs meanwhile makes it plain at its end.
        if (!view || !view->findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionLookChange),
                                                                      Qt::FindDirectChildrenOnly)
                          .isEmpty())
            return;
        plainWhenAtRest(*view);
    }

    QPointer<QWidget> view_;
};

} // namespace

void drawLookWithin(QWidget& view, std::function<QRegion()> within)
{
    if (auto* effect = MotionEffect::of(view)) effect->setShownWithin(std::move(within));
}

void drawStillUnder(QWidget& view, QWidget& cover)
{
    if (!drawnPlain(view) || !cover.isVisible()) return;
    new StillUnder(view, cover);
}

void updateThroughLooks(QWidget& widget) { updateThroughLooks(widget, widget.rect()); }

void updateThroughLooks(QWidget& widget, const QRect& area)
{
    // A widget drawn through an effect of its own is drawn again by that effect.
    const QGraphicsEffect* own = widget.graphicsEffect();
    MotionEffect* host = (own && own->isEnabled()) || !widget.isVisible() ? nullptr : MotionEffect::above(widget);
    if (!host) {
        widget.update(area);
        return;
    }
    host->drawAgain(widget, area);
}

void setMotionLook(QWidget& view, const MotionLook& look)
{
    if (look == MotionLook{}) {
        if (auto* effect = MotionEffect::of(view)) effect->setLook(look);
        plainWhenAtRest(view);
        return;
    }
    MotionEffect::on(view).setLook(look);
}

MotionLook motionLookOf(const QWidget& view)
{
    const auto* effect = MotionEffect::of(view);
    return effect ? effect->look() : MotionLook{};
}

bool markedSeeThrough(const QWidget& widget) { return SeeThrough::on(widget); }

bool drawnFading(const QWidget& view)
{
    for (const QWidget* at = &view; at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (motionLookOf(*at).opacity < 1) return true;
    return false;
}

void changeLook(QWidget& view, const MotionLook& from, const MotionLook& to, const Animation& animation,
                std::function<void()> done)
{
    animateLook(view, from, to, animation, 0, std::move(done));
}

void changeLookAfter(QWidget& view, const MotionLook& from, const MotionLook& to, const Animation& animation,
                     double delay, std::function<void()> done)
{
    animateLook(view, from, to, animation, delay, std::move(done));
}

void settleLook(QWidget& view)
{
    stopLookChanges(view);
    setMotionLook(view, {});
}

bool comesIn(const QWidget& view)
{
    // A glide drawn over an entrance is part of it, until it has carried the view to its place.
    for (const char* name : {motionLookChange, motionGlideOver})
        for (const auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(name),
                                                                                  Qt::FindDirectChildrenOnly))
            if (running->state() == QAbstractAnimation::Running && running->property(motionLookComesIn).toBool())
                return true;
    return false;
}

bool holdEntranceUntil(QWidget& view, double seconds, bool atPlace)
{
    for (auto* running : view.findChildren<QSequentialAnimationGroup*>(QString::fromLatin1(motionLookChange),
                                                                        Qt::FindDirectChildrenOnly)) {
        if (running->state() != QAbstractAnimation::Running || !running->property(motionLookComesIn).toBool())
            continue;
        if (running->currentTime() > 0) return false;
        int waits = 0;
        for (int i = 0; i < running->animationCount(); ++i) {
            const auto* delay = dynamic_cast<const MotionDelay*>(running->animationAt(i));
            if (!delay) break;
            waits += delay->duration();
        }
        // Put before the delay it has, which has not begun either: the group plays it next.
        if (const int more = milliseconds(seconds) - waits; more > 0) running->insertAnimation(0, new MotionDelay(more));
        if (!atPlace) return true;
        running->setProperty(motionLookAtPlace, true);
        if (MotionLook look = motionLookOf(view); !look.offset.isNull()) {
            look.offset = {};
            setMotionLook(view, look);
        }
        return true;
    }
    return false;
}

void holdLook(QWidget& view, const MotionLook& look)
{
    stopLookChanges(view);
    setMotionLook(view, look);
}

// ---- Standard animations ------------------------------------------------------------------------

const Animation& Animation::quick()
{
    static const Animation animation{TM::easeOutGentle, TM::ms120};
    return animation;
}

const Animation& Animation::brisk()
{
    static const Animation animation{TM::easeOutStrong, TM::ms160};
    return animation;
}

const Animation& Animation::standard()
{
    static const Animation animation{TM::easeOutStrong, TM::ms180};
    return animation;
}

const Animation& Animation::measured()
{
    static const Animation animation{TM::easeOutStrong, TM::ms220};
    return animation;
}

const Animation& Animation::gentle()
{
    static const Animation animation{TM::easeOutStrong, TM::ms260};
    return animation;
}

const Animation& Animation::travel()
{
    static const Animation animation{TM::easeOutGentle, TM::ms320};
    return animation;
}

const Animation& Animation::reducedMotion()
{
    static const Animation animation{TM::easeInOutSystem, TM::ms120};
    return animation;
}

Animation Animation::keepingCurve() const
{
    Animation kept = *this;
    kept.underReduceMotion = UnderReduceMotion::keepsCurve;
    return kept;
}

Animation Animation::keepingAll() const
{
    Animation kept = *this;
    kept.underReduceMotion = UnderReduceMotion::keepsAll;
    return kept;
}

bool standsStill(const Animation& animation, bool reduceMotion)
{
    return reduceMotion && animation.underReduceMotion == UnderReduceMotion::eases;
}

bool dropsShifts(const Animation& animation, bool reduceMotion)
{
    return reduceMotion && animation.underReduceMotion != UnderReduceMotion::keepsAll;
}

const Animation& motion(const Animation& animation, bool reduceMotion)
{
    return standsStill(animation, reduceMotion) ? Animation::reducedMotion() : animation;
}

QEasingCurve easingCurve(const Tokens::Motion::Curve& curve)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment({curve.x1, curve.y1}, {curve.x2, curve.y2}, {1, 1});
    return easing;
}

QEasingCurve easingCurve(const Animation& animation)
{
    return easingCurve(animation.curve);
}

int durationMs(const Animation& animation)
{
    return milliseconds(animation.duration);
}

void animate(QObject* owner, const Animation& animation, double delay, double from, double to,
             std::function<void(double)> apply, std::function<void()> done)
{
    if (animation.duration <= 0 && delay <= 0) {
        apply(to);
        if (done) done();
        return;
    }
    run(owner, milliseconds(delay), milliseconds(animation.duration), easingCurve(animation), from, to, std::move(apply),
        std::move(done));
}

void stopAnimations(QObject& owner)
{
    // The owner's own animations (a spinner, a look change) run on through the new change.
    for (auto* running : owner.findChildren<QSequentialAnimationGroup*>(Qt::FindDirectChildrenOnly))
        if (running->property(motionChange).toBool()) running->stop();
}

void animateReveal(QObject* owner, RevealTiming timing, double from, std::function<void(double)> apply)
{
    run(owner, milliseconds(timing.delay), milliseconds(timing.duration), revealEasing(timing.ease), from, 1.0,
        std::move(apply));
}

// ---- Split-flap environment ---------------------------------------------------------------------

bool flapMotionEnabled(const QWidget& widget)
{
    return lookUp(widget, [](MotionEnvironment& environment) { return environment.flapMotion; }).value_or(true);
}

void setFlapMotionEnabled(QObject& scope, bool enabled)
{
    auto& environment = MotionEnvironment::on(scope);
    if (environment.flapMotion == enabled) return;
    environment.flapMotion = enabled;
    notifyWatchers(scope);
}

bool flapMotionStill(const QWidget& widget)
{
    return reducesMotion() || !flapMotionEnabled(widget);
}

void watchMotion(QWidget& receiver, std::function<void()> changed)
{
    auto* watcher = new MotionWatcher(receiver, std::move(changed));
    if (auto* application = QCoreApplication::instance())
        if (auto* setting = application->findChild<ReduceMotion*>(QString(), Qt::FindDirectChildrenOnly))
            QObject::connect(setting, &ReduceMotion::changed, watcher, [watcher] { watcher->notify(); });
}

std::shared_ptr<Executor> motionExecutor(const QWidget& widget)
{
    if (auto executor = lookUp(widget, [](MotionEnvironment& environment) { return environment.executor; }))
        return executor;
    auto* application = QCoreApplication::instance();
    if (!application) return nullptr;
    auto& environment = MotionEnvironment::on(*application);
    if (!environment.executor) environment.executor = std::make_shared<QtExecutor>();
    return environment.executor;
}

void setMotionExecutor(QObject& scope, std::shared_ptr<Executor> executor)
{
    MotionEnvironment::on(scope).executor = std::move(executor);
}

double secondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

// ---- Staggered entrances -------------------------------------------------------------------------

bool Arrival::evaluate(const ArrivalKey& scopeKey, TimePoint now)
{
    if (key == scopeKey) return false;
    key = scopeKey;
    date = now;
    return true;
}

bool Arrival::isFresh(TimePoint now) const
{
    return date && secondsBetween(*date, now) < TM::appearWindow;
}

ArrivalScope::ArrivalScope(QWidget& container) : QObject(&container)
{
    setObjectName(QStringLiteral("kestroveArrivalScope"));
}

ArrivalScope& ArrivalScope::on(QWidget& container)
{
    if (auto* found = container.findChild<ArrivalScope*>(QString(), Qt::FindDirectChildrenOnly)) return *found;
    return *new ArrivalScope(container);
}

const Arrival* ArrivalScope::arrivalFor(const QWidget& row)
{
    for (const QWidget* at = &row; at != nullptr; at = at->parentWidget())
        if (auto* scope = at->findChild<ArrivalScope*>(QString(), Qt::FindDirectChildrenOnly)) return &scope->arrival_;
    return nullptr;
}

bool ArrivalScope::evaluate(const ArrivalKey& key)
{
    const auto executor = motionExecutor(*static_cast<QWidget*>(parent()));
    return arrival_.evaluate(key, executor->now());
}

namespace StaggeredAppear {

bool hidden(bool shown, const Arrival* arrival, TimePoint now)
{
    return !shown && arrival && arrival->isFresh(now);
}

MotionLook look(bool hidden, bool reduceMotion)
{
    if (!hidden) return {};
    return {0, reduceMotion ? QPointF() : QPointF(0, rise)};
}

std::optional<Entrance> entrance(int index, const Arrival* arrival, TimePoint now, bool reduceMotion)
{
    if (!arrival || !arrival->isFresh(now)) return std::nullopt;
    if (reduceMotion) return Entrance{Animation::reducedMotion(), 0};
    return Entrance{Animation::measured(), std::min(TM::appearStagger * std::max(0, index), TM::appearStaggerLimit)};
}

void apply(QWidget& row, int index)
{
    const auto executor = motionExecutor(row);
    const auto* arrival = ArrivalScope::arrivalFor(row);
    const bool reduce = reducesMotion();
    const auto entering = entrance(index, arrival, executor->now(), reduce);
    if (!entering) return;
    animateLook(row, look(true, reduce), look(false, reduce), entering->animation, entering->delay);
}

} // namespace StaggeredAppear

// ---- Shifts, fades and glides --------------------------------------------------------------------

QPointF motionShift(QSizeF shift, bool reduceMotion)
{
    return reduceMotion ? QPointF() : QPointF(shift.width(), shift.height());
}

MotionLook ShiftFade::look(Phase phase, bool reduceMotion) const
{
    switch (phase) {
    case Phase::willAppear: return {0, motionShift(from, reduceMotion)};
    case Phase::identity: return {};
    case Phase::didDisappear: return {0, motionShift(to, reduceMotion)};
    }
    return {};
}

void ShiftFade::insert(QWidget& view, const Animation& animation) const
{
    // In a container that plays its layout changes the room opens as the view fades in.
    if (LayoutMotion* room = LayoutMotion::roomOf(view); room && view.isHidden()) {
        settleLook(view);
        LayoutMotion::setTransition(view, *this);
        room->play(animation, [&view] { view.show(); });
        return;
    }
    const bool reduce = reducesMotion();
    const bool unshifted = dropsShifts(animation, reduce);
    view.show();
    animateLook(view, look(Phase::willAppear, unshifted), look(Phase::identity, unshifted), motion(animation, reduce), 0);
}

void ShiftFade::remove(QWidget& view, const Animation& animation, std::function<void()> done) const
{
    const bool reduce = reducesMotion();
    // There it goes at once, its picture fading where it stood as its room closes; `done` still
    // waits for the fade's end.
    if (LayoutMotion* room = LayoutMotion::roomOf(view); room && !view.isHidden()) {
        LayoutMotion::setTransition(view, *this);
        room->play(animation, [&view] { view.hide(); });
        afterLookChange(view, motion(animation, reduce), std::move(done));
        return;
    }
    QPointer<QWidget> guarded(&view);
    const bool unshifted = dropsShifts(animation, reduce);
    animateLook(view, look(Phase::identity, unshifted), look(Phase::didDisappear, unshifted), motion(animation, reduce), 0,
                [guarded, done = std::move(done)] {
                    if (guarded) guarded->hide();
                    if (done) done();
                });
}

QPixmap plainPicture(QWidget& view)
{
    MotionEffect* effect = MotionEffect::of(view);
    // One just set on its way from rest (a row that starts to leave) has drawn no picture yet, and
    // drawn through it the view comes out blank: it is left out at rest too.
    if (!effect || !effect->isEnabled()) return partPicture(view);
    effect->setEnabled(false);
    QPixmap picture = partPicture(view);
    effect->setEnabled(true);
    return picture;
}

namespace {

// A picture of what leaves, at `frame` of `host`, not yet shown: it takes no clicks and no one
// reads it.
QLabel* leavingPictureAt(const QPixmap& pixmap, const QRect& frame, QWidget& host)
{
    auto* picture = new QLabel(&host);
    picture->setObjectName(QStringLiteral("leavingPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleActions::on(*picture).hidden();
    picture->setPixmap(pixmap);
    picture->setGeometry(frame);
    return picture;
}

// `pixmap` fades out at `frame` of `host` from `drawn`, the look its view was drawn with, moving
// to `to` from its place (which Reduce Motion leaves out).
QWidget* fadeOutPictureFrom(const QPixmap& pixmap, const QRect& frame, QWidget& host, QSizeF to,
                            const Animation& animation, const MotionLook& drawn)
{
    QLabel* picture = leavingPictureAt(pixmap, frame, host);
    picture->show();
    picture->raise();
    const auto gone = [gone = QPointer<QLabel>(picture)] {
        if (gone) gone->deleteLater();
    };
    if (drawn == MotionLook{}) {
        ShiftFade{QSizeF(0, 0), to}.remove(*picture, animation, gone);
        return picture;
    }
    const bool reduce = reducesMotion();
    animateLook(*picture, drawn, {0, motionShift(to, dropsShifts(animation, reduce)), drawn.scale},
                motion(animation, reduce), 0, gone);
    return picture;
}

} // namespace

QWidget* fadeOutWhereItStood(QWidget& view, QSizeF to, const Animation& animation, QWidget* host)
{
    if (!host) host = view.parentWidget();
    if (!host || !view.isVisible() || view.size().isEmpty()) return nullptr;
    // One on its way (sliding or fading in) turns back from where, and as, it is drawn.
    const MotionLook drawn = motionLookOf(view);
    return fadeOutPictureFrom(plainPicture(view), QRect(view.mapTo(host, QPoint(0, 0)), view.size()), *host, to,
                              animation, drawn);
}

QWidget* standInPicture(QWidget& view, QWidget& host, const QRect& frame)
{
    QLabel* picture = leavingPictureAt(plainPicture(view), frame, host);
    LayoutMotion::setLeavingByItself(*picture, true);
    picture->show();
    return picture;
}

QWidget* fadeOutPicture(const QPixmap& pixmap, const QRect& frame, QWidget& host, QSizeF to, const Animation& animation)
{
    return fadeOutPictureFrom(pixmap, frame, host, to, animation, {});
}

void arriveFrom(QWidget& view, QSizeF from, const Animation& animation, double delay)
{
    const bool reduce = reducesMotion();
    animateLook(view, {0, motionShift(from, reduce)}, {}, motion(animation, reduce), reduce ? 0 : delay);
}

void slideFrom(QWidget& view, QPointF offset, const Animation& animation)
{
    const bool reduce = reducesMotion();
    if (reduce || offset.isNull()) return;
    glideOver(view, offset, motion(animation, reduce));
}

void glideOver(QWidget& view, QPointF offset, const Animation& animation)
{
    if (offset.isNull()) return;
    auto& effect = MotionEffect::on(view);
    // One still gliding goes on from where it is drawn.
    const QPointF from = effect.glide() + offset;
    const bool entering = comesIn(view);
    stopGlidesOver(view);
    effect.setGlide(from);
    QPointer<QWidget> guarded(&view);
    auto* group = new QSequentialAnimationGroup(&view);
    group->setObjectName(QString::fromLatin1(motionGlideOver));
    group->setProperty(motionLookComesIn, entering);
    auto* change = new QVariantAnimation(group);
    change->setStartValue(0.0);
    change->setEndValue(1.0);
    change->setDuration(std::max(1, milliseconds(animation.duration)));
    change->setEasingCurve(easingCurve(animation));
    QObject::connect(change, &QVariantAnimation::valueChanged, &view, [guarded, from](const QVariant& value) {
        if (!guarded) return;
        if (auto* effect = MotionEffect::of(*guarded)) {
            const QPointF left = from * (1 - value.toDouble());
            effect->setGlide({motionNearEnd(left.x(), 0), motionNearEnd(left.y(), 0)});
        }
    });
    QObject::connect(group, &QAbstractAnimation::finished, &view, [guarded] {
        if (!guarded) return;
        if (auto* effect = MotionEffect::of(*guarded)) effect->setGlide({});
        // A look change still running makes it plain at its end.
        if (!changesLook(*guarded)) plainWhenAtRest(*guarded);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool glides(bool hasNamespace, bool reduceMotion)
{
    return hasNamespace && !reduceMotion;
}

void GlideScope::glide(QWidget& view, const ArrivalKey& id)
{
    const QRectF frame(view.mapToGlobal(QPoint(0, 0)), view.size());
    const auto previous = frames_.find(id);
    if (previous != frames_.end() && previous->second != frame) {
        const QPointF from = previous->second.center() - frame.center();
        animateLook(view, {1, from}, {}, Animation::standard(), 0);
    }
    frames_[id] = frame;
}

void GlideScope::note(const QWidget& view, const ArrivalKey& id)
{
    frames_[id] = QRectF(view.mapToGlobal(QPoint(0, 0)), view.size());
}

std::optional<QRectF> GlideScope::noted(const ArrivalKey& id) const
{
    const auto found = frames_.find(id);
    if (found == frames_.end()) return std::nullopt;
    return found->second;
}

void glide(QWidget& view, const ArrivalKey& id, GlideScope* space)
{
    if (!glides(space != nullptr, reducesMotion())) return;
    space->glide(view, id);
}

} // namespace kestrove::app
