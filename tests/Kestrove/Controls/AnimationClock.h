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

// Qt's animation time held still whenever no clock of a test's own is installed (the test main
// holds one for the whole run): a test that steps a motion by hand would otherwise see it played on
// real time at every turn of the event loop, on a loaded machine to its end before the test steps
// it to its middle. It keeps no animation of its own running: Qt's timer then rests between the
// motions as it does under a test's own clock, where the galleries' watch expects it, and only a
// delay with nothing else running is still timed by Qt's real pause timer.
class StillAnimationTime final : public QAnimationDriver {
public:
    StillAnimationTime()
    {
        held_ = this;
        if (standIns_ == 0) install();
    }
    ~StillAnimationTime() override
    {
        if (standIns_ == 0) uninstall();
        held_ = nullptr;
    }
    StillAnimationTime(const StillAnimationTime&) = delete;
    StillAnimationTime& operator=(const StillAnimationTime&) = delete;

    void advance() override {}
    qint64 elapsed() const override { return 0; }

    // A driver of a test's own holds one of these before it installs itself and lets it go after it
    // uninstalls: Qt takes one driver at a time, and the still time comes back once the last goes.
    class StandIn {
    public:
        StandIn()
        {
            if (standIns_++ == 0 && held_) held_->uninstall();
        }
        ~StandIn()
        {
            if (--standIns_ == 0 && held_) held_->install();
        }
        StandIn(const StandIn&) = delete;
        StandIn& operator=(const StandIn&) = delete;
    };

private:
    static inline StillAnimationTime* held_ = nullptr;
    static inline int standIns_ = 0;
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
    StillAnimationTime::StandIn standIn_;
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
