#pragma once

// The app's standard animations and the motion pieces built from them. Each piece honours Reduce
// Motion by itself, so screens that use them need no branch of their own.

#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Tokens.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class QEasingCurve;
class QPixmap;
class QWidget;

namespace kestrove::app {

// ---- Standard animations ------------------------------------------------------------------------

// What Reduce Motion leaves of a change.
enum class UnderReduceMotion : std::uint8_t {
    // The short ease-in-out in place of the curve, and nothing moves: a change a user makes.
    eases,
    // The curve, with the room the change opens or closes and what that room carries; what comes
    // and goes only fades: a change that follows a value (a list's rows as its record changes).
    keepsCurve,
    // All of it, shifts included: a change a screen plays whatever the setting.
    keepsAll,
};

// A cubic timing curve over a duration in seconds.
struct Animation {
    Tokens::Motion::Curve curve;
    double duration = 0;
    UnderReduceMotion underReduceMotion = UnderReduceMotion::eases;

    // The same animation, keeping its curve, or all of it, under Reduce Motion.
    Animation keepingCurve() const;
    Animation keepingAll() const;

    static const Animation& quick();
    static const Animation& brisk();
    static const Animation& standard();
    static const Animation& measured();
    static const Animation& gentle();
    static const Animation& travel();
    // The ease-in-out that takes every other one's place under Reduce Motion.
    static const Animation& reducedMotion();

    friend bool operator==(const Animation&, const Animation&) = default;
};

// What a change animates with: `reducedMotion` in place of `animation` under Reduce Motion, unless
// it keeps its curve.
const Animation& motion(const Animation& animation, bool reduceMotion);
// Whether a change on `animation` stands still: Reduce Motion is on and the change does not keep
// its curve.
bool standsStill(const Animation& animation, bool reduceMotion);
// Whether a change on `animation` leaves out the shifts of what comes and goes: Reduce Motion is on
// and the change does not keep all of it.
bool dropsShifts(const Animation& animation, bool reduceMotion);

// The motion modifier: a view keeps one per watched value and asks it at each rendering. A change
// of the value animates with the given animation, or with `reducedMotion` while Reduce Motion is
// on; a rendering with an unchanged value animates nothing, whatever else changed.
template <class Value> class MotionModifier {
public:
    MotionModifier(const Animation& animation, Value value) : animation_(&animation), value_(std::move(value)) {}

    // The animation for a rendering with `value`; none when it equals the last one.
    const Animation* render(const Value& value, bool reduceMotion)
    {
        if (value == value_) return nullptr;
        value_ = value;
        return &motion(*animation_, reduceMotion);
    }
    const Value& value() const noexcept { return value_; }

private:
    const Animation* animation_;
    Value value_;
};

QEasingCurve easingCurve(const Tokens::Motion::Curve& curve);
QEasingCurve easingCurve(const Animation& animation);
// The animation's duration in whole milliseconds, as Qt's animations take it.
int durationMs(const Animation& animation);

// Runs `apply` with values from `from` to `to` after `delay` seconds; the animation belongs to
// `owner` and ends with it. `apply` runs once with `to` when the duration is 0. `done` runs when
// the animation reaches its end (not when it is stopped or its owner goes).
void animate(QObject* owner, const Animation& animation, double delay, double from, double to,
             std::function<void(double)> apply, std::function<void()> done = {});
// Stops the animations `animate` runs for `owner` itself, without their `done`: for a new change
// that takes over from one still running.
void stopAnimations(QObject& owner);

// ---- Reveals of the sign-in screen ---------------------------------------------------------------

enum class RevealEase { standard, easeOut, easeInOut };

// One animated change: wait `delay` seconds, then run `duration` seconds on `ease`.
struct RevealTiming {
    double delay = 0;
    double duration = 0;
    RevealEase ease = RevealEase::standard;

    friend bool operator==(const RevealTiming&, const RevealTiming&) = default;
};

// Runs `apply` with values from `from` to 1 on the timing; the animation belongs to `owner` and
// ends with it.
void animateReveal(QObject* owner, RevealTiming timing, double from, std::function<void(double)> apply);

// ---- Split-flap environment ---------------------------------------------------------------------

// Whether split-flap motion is wanted for `widget`: the value set on it or its nearest ancestor,
// else on the application, else true.
bool flapMotionEnabled(const QWidget& widget);
void setFlapMotionEnabled(QObject& scope, bool enabled);
// Split-flap tiles stand still under Reduce Motion or without split-flap motion.
bool flapMotionStill(const QWidget& widget);
// The clock split-flap runs keep time on: the executor set on `widget` or its nearest ancestor,
// else on the application, else one for the process on the Qt event loop.
std::shared_ptr<Executor> motionExecutor(const QWidget& widget);
void setMotionExecutor(QObject& scope, std::shared_ptr<Executor> executor);
// Calls `changed` (with `receiver` alive) whenever Reduce Motion, or the split-flap preference
// set on an ancestor of `receiver` or on the application, changes.
void watchMotion(QWidget& receiver, std::function<void()> changed);
// Seconds between two instants of an executor's clock.
double secondsBetween(TimePoint from, TimePoint to);

// ---- Staggered entrances -------------------------------------------------------------------------

// What a scope shows now; the number 1 and the text "1" are different keys.
using ArrivalKey = std::variant<std::int64_t, std::string>;

// Shared by one scope with its rows; changing it redraws nothing.
struct Arrival {
    std::optional<ArrivalKey> key;
    // None stands for the distant past.
    std::optional<TimePoint> date;

    // Called each time the scope is evaluated: a key other than the last one starts a new arrival
    // now. True when one started.
    bool evaluate(const ArrivalKey& scopeKey, TimePoint now);
    // Less than 0.35 s since the arrival started.
    bool isFresh(TimePoint now) const;
};

// Holds the Arrival of a container; rows find the nearest one above them.
class ArrivalScope final : public QObject {
    Q_OBJECT

public:
    // Made on `container` on first use; goes with it.
    static ArrivalScope& on(QWidget& container);
    // The nearest scope at or above `row`; none without one.
    static const Arrival* arrivalFor(const QWidget& row);

    // Evaluates the scope with its key at the time of its executor.
    bool evaluate(const ArrivalKey& key);
    const Arrival& arrival() const noexcept { return arrival_; }

private:
    explicit ArrivalScope(QWidget& container);
    Arrival arrival_;
};

struct MotionLook {
    double opacity = 1;
    QPointF offset;
    // About the view's centre.
    double scale = 1;

    friend bool operator==(const MotionLook&, const MotionLook&) = default;
};

// Draws `view` faded and shifted by `look` without moving it in its layout; the identity look
// leaves it a plain view again.
void setMotionLook(QWidget& view, const MotionLook& look);
// The look `view` is drawn with now.
MotionLook motionLookOf(const QWidget& view);
// Draws `view` from one look to another on `animation` exactly (Reduce Motion is the caller's
// choice), then runs `done` while `view` lives; a plain view again once it rests on the identity.
void changeLook(QWidget& view, const MotionLook& from, const MotionLook& to, const Animation& animation,
                std::function<void()> done = {});
// The same, drawn with `from` for `delay` seconds first.
void changeLookAfter(QWidget& view, const MotionLook& from, const MotionLook& to, const Animation& animation,
                     double delay, std::function<void()> done = {});
// Stops any change of `view`'s look and leaves it a plain view.
void settleLook(QWidget& view);
// Whether a change of `view`'s look fades it in to rest now (an entrance of its own).
bool comesIn(const QWidget& view);
// Stops any change of `view`'s look and draws it with `look` until told otherwise.
void holdLook(QWidget& view, const MotionLook& look);
// Holds an entrance of `view` that has not drawn a frame yet at its first look until `seconds`
// from now, its curve then played whole (`atPlace`, without its shift); true where one is held so.
bool holdEntranceUntil(QWidget& view, double seconds, bool atPlace = false);
// While its look changes, `view` is drawn only within what `within` answers (in its own frame),
// asked each time it is drawn.
void drawLookWithin(QWidget& view, std::function<QRegion()> within);
// Draws `view` from a picture of itself while `cover` (a fading picture laid over it) shows: each
// frame of the fade draws it again only when something in it changed, not whole. A plain view
// again once `cover` hides or goes; one already drawn through an effect is left as it is.
void drawStillUnder(QWidget& view, QWidget& cover);

namespace StaggeredAppear {

inline constexpr double rise = 6;

// The row waits hidden: not yet shown and within a fresh arrival.
bool hidden(bool shown, const Arrival* arrival, TimePoint now);
MotionLook look(bool hidden, bool reduceMotion);

struct Entrance {
    Animation animation;
    double delay = 0;

    friend bool operator==(const Entrance&, const Entrance&) = default;
};
// How a row that is not yet shown comes on screen: animated within a fresh arrival, else at once
// (none).
std::optional<Entrance> entrance(int index, const Arrival* arrival, TimePoint now, bool reduceMotion);

// Applies the entrance to `row` as it comes on screen, under the nearest ArrivalScope.
void apply(QWidget& row, int index);

} // namespace StaggeredAppear

// ---- Shifts, fades and glides --------------------------------------------------------------------

// An offset that Reduce Motion leaves out.
QPointF motionShift(QSizeF shift, bool reduceMotion);

struct ShiftFade {
    enum class Phase { willAppear, identity, didDisappear };

    // Not QSizeF's default, which is (-1, -1) and would shift by a point.
    QSizeF from{0, 0};
    QSizeF to{0, 0};

    MotionLook look(Phase phase, bool reduceMotion) const;

    // `view` fades in from `from`; fades out to `to` and runs `done` (then hidden).
    void insert(QWidget& view, const Animation& animation) const;
    void remove(QWidget& view, const Animation& animation, std::function<void()> done) const;
};

// Leaves a picture of `view` fading out where it stands now, moving by `to` (which Reduce Motion
// leaves out), over `host` (an ancestor; its parent when none), so that the view itself may hide or go at once.
// None when `view` is not on screen.
QWidget* fadeOutWhereItStood(QWidget& view, QSizeF to, const Animation& animation, QWidget* host = nullptr);

// What `view` and its children draw, without the look it is drawn with now.
QPixmap plainPicture(QWidget& view);

// A still picture of `view` without the look it is drawn with now, at `frame` of `host` (an
// ancestor), that no layout motion follows: the caller fades it and lets it go.
QWidget* standInPicture(QWidget& view, QWidget& host, const QRect& frame);

// Fades `view` in from `from` to its place after `delay` seconds; under Reduce Motion without the
// offset or the delay, on the reduced animation.
void arriveFrom(QWidget& view, QSizeF from, const Animation& animation, double delay);

// A view the layout just moved slides there from `offset` (its old place less its new one), from
// where it is drawn: over an entrance still rising or a slide still on its way (`glideOver`).
// Reduce Motion leaves the slide out.
void slideFrom(QWidget& view, QPointF offset, const Animation& animation);
// Draws `view` `offset` further off its place than it is drawn now, gliding back on `animation`
// exactly over the look change it may be on: an entrance still rising rises on, on its own curve,
// carried to the view's new place; a glide still on its way goes on from where it is drawn. A new
// look given to the view (a change of its own) drops the glide.
void glideOver(QWidget& view, QPointF offset, const Animation& animation);

// Views under one namespace glide into one another's frame when they share an identity.
class GlideScope final : public QObject {
    Q_OBJECT

public:
    explicit GlideScope(QObject* parent = nullptr) : QObject(parent) {}

    // Notes `view`'s frame under `id`; when another view held that id, `view` glides from there.
    void glide(QWidget& view, const ArrivalKey& id);
    // Notes `view`'s frame under `id` without moving it, for a glide drawn elsewhere.
    void note(const QWidget& view, const ArrivalKey& id);
    // The last frame noted under `id`, in global coordinates.
    std::optional<QRectF> noted(const ArrivalKey& id) const;

private:
    std::map<ArrivalKey, QRectF> frames_;
};

// Whether a Glide moves its view: only inside a namespace and without Reduce Motion.
bool glides(bool hasNamespace, bool reduceMotion);
// The Glide view modifier: without a namespace, or under Reduce Motion, the view just jumps.
void glide(QWidget& view, const ArrivalKey& id, GlideScope* space);

} // namespace kestrove::app
