#pragma once

// The entrance of the unfolded on-the-way strip: each block fades in and rises 6 points into place
// when it first comes on screen, one turn after another, so the strip fills from the top down.
// Played on the animation frames.

#include "Kestrove/Controls/Motion.h"

#include <QObject>


namespace kestrove::app {

class MotionFrames;

class RiseInTurn final : public QObject {
    Q_OBJECT

public:
    static constexpr double rise = 6;
    static constexpr double turnDelay = 0.048;
    static constexpr double longestDelay = 0.144;

    struct Entrance {
        Animation animation;
        double delay = 0;

        friend bool operator==(const Entrance&, const Entrance&) = default;
    };
    static Entrance entrance(int index, bool reduceMotion);
    // The look `elapsed` seconds after the block first came on screen.
    static MotionLook look(const Entrance& entrance, bool reduceMotion, double elapsed);

    // Puts the entrance on `block`, which starts hidden; it rises from its first appearance.
    static RiseInTurn& apply(QWidget& block, int index);
    // The entrance on `block`, if it has one.
    static RiseInTurn* of(const QWidget& block);
    ~RiseInTurn() override;

    int index() const noexcept { return index_; }
    // The block has risen; it stays so for its life.
    bool shown() const noexcept { return shown_; }
    // The look the block is drawn with now.
    MotionLook lookNow() const;
    // Shows the block in place at once, as one that rose before.
    void settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RiseInTurn(QWidget& block, int index);
    void start();
    void finish();

    QWidget& block_;
    int index_;
    bool started_ = false;
    bool shown_ = false;
    bool reduceMotion_ = false;
    Entrance entrance_;
    MotionFrames* frames_ = nullptr;
};

} // namespace kestrove::app
