#include "Kestrove/ProjectPages/RiseInTurn.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace {

constexpr int frameInterval = 16;

Duration riseInTurnSeconds(double value)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

} // namespace

RiseInTurn::Entrance RiseInTurn::entrance(int index, bool reduceMotion)
{
    if (reduceMotion) return {Animation::reducedMotion(), 0};
    return {Animation::measured(), std::min(longestDelay, turnDelay * std::max(0, index))};
}

MotionLook RiseInTurn::look(const Entrance& entrance, bool reduceMotion, double elapsed)
{
    const double duration = entrance.animation.duration;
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

RiseInTurn::~RiseInTurn()
{
    settles_.cancel();
}

MotionLook RiseInTurn::lookNow() const
{
    if (shown_) return {};
    if (!started_) return look(entrance(index_, reduceMotion_), reduceMotion_, 0);
    return look(entrance_, reduceMotion_, secondsBetween(start_, clock_->now()));
}

bool RiseInTurn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &block_ && event->type() == QEvent::Show && !started_) start();
    return QObject::eventFilter(watched, event);
}

void RiseInTurn::start()
{
    started_ = true;
    reduceMotion_ = reducesMotion();
    entrance_ = entrance(index_, reduceMotion_);
    clock_ = motionExecutor(block_);
    start_ = clock_->now();
    setMotionLook(block_, lookNow());
    settles_ = clock_->postAfter(riseInTurnSeconds(entrance_.delay + entrance_.animation.duration),
                                 [self = QPointer<RiseInTurn>(this)] {
                                     if (self) self->finish();
                                 });
    frames_ = new QTimer(this);
    frames_->setInterval(frameInterval);
    connect(frames_, &QTimer::timeout, this, [this] { step(); });
    frames_->start();
}

void RiseInTurn::step()
{
    if (shown_) return;
    setMotionLook(block_, lookNow());
}

void RiseInTurn::settle()
{
    started_ = true;
    settles_.cancel();
    finish();
}

void RiseInTurn::finish()
{
    shown_ = true;
    if (frames_) frames_->stop();
    setMotionLook(block_, {});
}

} // namespace kestrove::app
