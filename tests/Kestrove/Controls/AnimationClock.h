#pragma once

// Qt's animations on the executor's virtual clock: each advance() moves every running animation on
// by the virtual time since the last one, so a test sees them frame by frame.
//
// Qt keeps its animations' time in its unified timer, which adds the installed driver's elapsed() to
// the time it had when it started the driver, and goes by real time whenever the driver is stopped.
// Three things would take a motion that starts from rest to its end in one frame, or hold it on real
// time, so the clock
// - counts elapsed() from its own start, as a driver's is meant to;
// - moves nothing while stopped: Qt's advance() starts a stopped driver again behind the timer's
//   back, and when the next animation starts the timer takes its time since then (the whole rest)
//   for one frame;
// - keeps one endless animation of its own running while it is installed: with none running the
//   timer rests, and with only pauses running (a motion's delay) it stops the driver and waits on a
//   real timer.

#include "KestroveKit/Async/ManualExecutor.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>

#include <chrono>

namespace kestrove::test {

// Never ends and shows nothing: one kept running keeps Qt's animation timer on the installed
// driver's time, which would otherwise rest, or wait on a real timer, between motions, and take the
// start of the next from a real clock.
class EndlessAnimation final : public QAbstractAnimation {
public:
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {}
};

class AnimationClock final : public QAnimationDriver {
public:
    // Installed for its lifetime.
    explicit AnimationClock(const ManualExecutor& executor) : executor_(executor), origin_(executor.now())
    {
        install();
        running_.start();
    }
    ~AnimationClock() override
    {
        running_.stop();
        uninstall();
    }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    void advance() override
    {
        if (isRunning()) advanceAnimation();
    }
    qint64 elapsed() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(executor_.now() - origin_).count();
    }

protected:
    void start() override
    {
        origin_ = executor_.now();
        QAnimationDriver::start();
    }

private:
    const ManualExecutor& executor_;
    TimePoint origin_;
    EndlessAnimation running_;
};

// One frame `by` long, as an event loop plays it: the animations asked for start where the clock
// stands, then the executor's time and every running animation move on by `by`, and what that
// changed is laid out and painted.
inline void playFrame(ManualExecutor& executor, AnimationClock& clock, Duration by)
{
    for (int pass = 0; pass < 2; ++pass) {
        clock.advance();
        QCoreApplication::processEvents();
    }
    executor.advance(by);
    clock.advance();
    QCoreApplication::processEvents();
}

} // namespace kestrove::test
