/*
 * Plays a one-time fade and rise on a block, delayed by its place in line. The object is a named
 * child of the block, so it dies with it and can be found again by that name. Its constructor puts
 * the starting look on the block, the first Show event starts the frames, each frame sets the look
 * for the time elapsed, and finish leaves the plain look for good.
 */
#include "Kestrove/ProjectPages/RiseInTurn.h"

#include "Kestrove/Controls/MotionFrames.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

RiseInTurn::Entrance RiseInTurn::entrance(int index, bool reduceMotion)
{
    if (reduceMotion) return {Animation::reducedMotion(), 0};
    // Index 2 waits 0.096 s, index 3 and those after it 0.144 s, and a negative index does not
    // wait.
    return {Animation::measured(), std::min(longestDelay, turnDelay * std::max(0, index))};
}

MotionLook RiseInTurn::look(const Entrance& entrance, bool reduceMotion, double elapsed)
{
    const double duration = entrance.animation.duration;
    // With no duration there is nothing to divide by, so the look jumps from start to end at the
    // delay.
    const double linear = duration > 0 ? std::clamp((elapsed - entrance.delay) / duration, 0.0, 1.0)
                                       : (elapsed >= entrance.delay ? 1.0 : 0.0);
    if (linear >= 1) return {};
    const double progress = easingCurve(entrance.animation).valueForProgress(linear);
    return {progress, reduceMotion ? QPointF() : QPointF(0, rise * (1 - progress))};
}

RiseInTurn& RiseInTurn::apply(QWidget& block, int index)
{
    if (auto* found = of(block)) return *found;
    return *new RiseInTurn(block, index);
}

RiseInTurn* RiseInTurn::of(const QWidget& block)
{
    return block.findChild<RiseInTurn*>(QStringLiteral("kestroveRiseInTurn"), Qt::FindDirectChildrenOnly);
}

RiseInTurn::RiseInTurn(QWidget& block, int index) : QObject(&block), block_(block), index_(index)
{
    setObjectName(QStringLiteral("kestroveRiseInTurn"));
    setMotionLook(block_, {0, QPointF(0, rise)});
    block_.installEventFilter(this);
    if (block_.isVisible()) start();
}

RiseInTurn::~RiseInTurn() = default;

MotionLook RiseInTurn::lookNow() const
{
    if (shown_) return {};
    if (!started_) return look(entrance(index_, reduceMotion_), reduceMotion_, 0);
    return look(entrance_, reduceMotion_, frames_->elapsed());
}

bool RiseInTurn::eventFilter(QObject* watched, QEvent* event)
{
    // Later Show events find started_ set, so a block hidden and shown again does not rise twice.
    if (watched == &block_ && event->type() == QEvent::Show && !started_) start();
    return QObject::eventFilter(watched, event);
}

void RiseInTurn::start()
{
    started_ = true;
    reduceMotion_ = reducesMotion();
    entrance_ = entrance(index_, reduceMotion_);
    frames_ = new MotionFrames(*this, [this] {
        if (!shown_) setMotionLook(block_, lookNow());
    });
    frames_->play(entrance_.delay + entrance_.animation.duration, [this] { finish(); });
}

void RiseInTurn::settle()
{
    started_ = true;
    if (frames_) frames_->halt();
    finish();
}

void RiseInTurn::finish()
{
    shown_ = true;
    if (frames_) frames_->halt();
    setMotionLook(block_, {});
}

} // namespace kestrove::app
