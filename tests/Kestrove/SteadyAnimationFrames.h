#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QTimerEvent>

namespace kestrove::test {

// Qt moves a running animation on by the wall-clock time since its last frame, so on a loaded
// machine one late frame can carry a motion that a test stepped to its middle past its end. The
// tests' frames come every 16 ms of wall-clock time as Qt's do, but each moves animations by 16 ms
// exactly, however late it comes.
class SteadyAnimationFrames final : public QAnimationDriver {
public:
    static constexpr int frame = 16;

    // The frames the test program installed, which a test that drives animations on a clock of its
    // own takes out for its run.
    static SteadyAnimationFrames*& installed()
    {
        static SteadyAnimationFrames* frames = nullptr;
        return frames;
    }

    void advance() override
    {
        elapsed_ += frame;
        advanceAnimation();
    }
    qint64 elapsed() const override { return elapsed_; }

protected:
    // Qt adds the frames' time to the moment they started, as it does the time its own frames
    // measure from their start.
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
        timer_.start(frame, Qt::PreciseTimer, this);
    }
    void stop() override
    {
        timer_.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == timer_.timerId()) advance();
    }

private:
    QBasicTimer timer_;
    qint64 elapsed_ = 0;
};

} // namespace kestrove::test
