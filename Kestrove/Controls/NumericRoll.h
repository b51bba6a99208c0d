#pragma once

// A number that rolls to its new value: the old figure leaves as the new one comes in, moving up
// when the number grows and down when it falls. Under Reduce Motion the two only cross-fade. The
// owner keeps the old text and draws both layers while a roll runs.

#include <cstdint>

class QWidget;

namespace kestrove::app {

struct Animation;

class NumericRoll {
public:
    struct Layer {
        double opacity = 1;
        double shift = 0;
    };

    // Rolls from `from` to `to` on `animation`, repainting `owner` at each step; the animation
    // belongs to `owner` and ends with it, so the roll must live as long as `owner`.
    void start(QWidget& owner, std::int64_t from, std::int64_t to, const Animation& animation);

    // Ends a running roll where it stands: the new figure alone.
    void stop() noexcept
    {
        ++generation_;
        progress_ = 1;
    }

    // How far the roll is, 1 at rest.
    double progress() const noexcept { return progress_; }
    bool rolling() const noexcept { return progress_ < 1; }
    // The leaving and the arriving figure, each travelling `rise` points.
    Layer leaving(double rise) const;
    Layer arriving(double rise) const;

private:
    double travel(double rise) const;

    double progress_ = 1;
    double direction_ = 1;
    std::uint64_t generation_ = 0;
};

} // namespace kestrove::app
