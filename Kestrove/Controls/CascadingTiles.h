#pragma once

// A row of split-flap tiles that can cascade in (each position riffles through a few letters
// before it lands) and riffle again from time to time; and the status word built on it.

#include "Kestrove/Controls/FlapTile.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Character.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestrove::app {

// A uniform draw from [low, high); the system's random source unless a test gives one.
using UniformDraw = std::function<double(double low, double high)>;
double uniformDraw(double low, double high);

namespace Cascade {

struct Flip {
    // Seconds after the run's start.
    double at = 0;
    std::size_t index = 0;
    Character character;

    friend bool operator==(const Flip&, const Flip&) = default;
};

// Given k candidates, an index below k.
using Draw = std::function<std::size_t(std::size_t count)>;
std::size_t drawIndex(std::size_t count);

inline constexpr double positionStep = 0.05;
inline constexpr double letterStep = 0.09;
inline constexpr double flipDuration = 0.09;

// Intermediate letters per position: 3, 4, 5, 6, 3, ... when cascading in, 2 when refreshing.
std::size_t letters(std::size_t index, bool refresh);
// The flips from `shown` to `text`, by time (ties by position, then sequence). A shown row
// shorter than the text reads as blanks past its end.
std::vector<Flip> plan(const std::vector<Character>& text, const std::vector<Character>& shown, bool refresh,
                       const Draw& draw = drawIndex);

} // namespace Cascade

class CascadingTiles final : public QWidget {
    Q_OBJECT

public:
    struct Timing {
        static constexpr double startJitter = 0.3;
        static constexpr double refreshLow = 25;
        static constexpr double refreshHigh = 40;
    };

    CascadingTiles(std::string text, bool cascadesIn, TileSize size, bool refreshes,
                   std::function<void()> onLanded = {}, QWidget* parent = nullptr);
    ~CascadingTiles() override;

    // For tests: the random waits and letters.
    void setRandom(UniformDraw uniform, Cascade::Draw draw);

    const std::vector<Character>& shown() const noexcept { return shown_; }
    const std::vector<FlapTile*>& tiles() const noexcept { return tiles_; }
    // Reduce Motion or no split-flap motion.
    bool still() const;
    // A timed run is under way or waiting.
    bool running() const noexcept { return !timers_.empty(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void cancel();
    void runPlan(bool refresh);
    void waitForRefresh();
    void setShown(std::size_t index, Character character);
    void layOut();
    TimerHandle after(double seconds, std::function<void()> fn);

    std::vector<Character> text_;
    bool cascadesIn_;
    TileSize size_;
    bool refreshes_;
    std::function<void()> onLanded_;
    std::vector<Character> shown_;
    std::vector<FlapTile*> tiles_;
    std::vector<TimerHandle> timers_;
    std::optional<bool> lastStill_;
    UniformDraw uniform_ = uniformDraw;
    Cascade::Draw draw_ = Cascade::drawIndex;
};

// A status word in small tiles, cascading in when asked; one accessibility element named by the
// word as given.
class DepartureBoardStatus final : public QWidget {
    Q_OBJECT

public:
    DepartureBoardStatus(bool cascadesIn, const std::string& label, QWidget* parent = nullptr);

    CascadingTiles& tiles() const noexcept { return *tiles_; }

private:
    CascadingTiles* tiles_ = nullptr;
};

} // namespace kestrove::app
