#pragma once

// The Daily brief's movement line: one stop per stage category along a track, each with its
// split-flap count, its dot, its name and what moved into it. The morning arrival redraws it at
// display rate, so a new set of inputs only touches what changed.

#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/DailyBrief.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

class FlapDisplay;
class ThemedLabel;

enum class Tone;

// How a stage category shows on the line and on the moved list's rows.
struct BriefStageLook {
    // The stop's name; categories off the line (`unknown`) have none.
    std::string_view stopName;
    std::string_view symbol;
    Tone tone;
};
BriefStageLook briefStageLook(StageCategory category);

// The line's stops, left to right.
inline constexpr std::array<StageCategory, 5> movementStops{StageCategory::backlog, StageCategory::ready,
                                                            StageCategory::inProgress, StageCategory::review,
                                                            StageCategory::complete};

struct MovementLineInputs {
    std::optional<BriefMovement> moved;
    bool loading = false;
    std::optional<MorningArrival::Frame> frame;

    friend bool operator==(const MovementLineInputs&, const MovementLineInputs&) = default;
};

// A stop's count: split-flap tiles, or an empty area that keeps the row's height.
struct MovementCountCell {
    enum class Kind { empty, flap };
    Kind kind = Kind::empty;
    std::string text;
    std::size_t length = 1;
    bool dimmed = false;
    bool loading = false;
    // A blank arrival cell keeps its place but draws nothing.
    bool visible = true;
    std::string label;
    std::optional<std::string> spoken;

    friend bool operator==(const MovementCountCell&, const MovementCountCell&) = default;
};

struct MovementStopLook {
    StageCategory category = StageCategory::unknown;
    std::string name;
    MovementCountCell count;
    bool dotLit = false;
    bool nameLit = false;
    // Only with a movement.
    std::optional<std::string> detail;
    // The detail of a stop nothing moved into is faint.
    bool detailFaint = false;

    friend bool operator==(const MovementStopLook&, const MovementStopLook&) = default;
};

struct MovementLineLook {
    std::array<MovementStopLook, 5> stops;
    // The lit stretch of the track during the arrival: its share of the track and its opacity.
    std::optional<double> litLine;
    double litOpacity = 0;
    // Dots fade between lit and unlit only while the arrival plays.
    bool animatesDots = false;

    friend bool operator==(const MovementLineLook&, const MovementLineLook&) = default;
};

MovementLineLook movementLineLook(const MovementLineInputs& inputs);

// The track: a 3-point capsule through the middle of the dots, from the first dot to the last
// (the last column is at most `lastColumn` wide).
struct MovementTrack {
    static constexpr double height = 3;
    static constexpr double leading = 6;
    static constexpr double trailing = 164;
    static constexpr double top = 48.5;
    static constexpr double lastColumn = 170;
};

class MovementDot;

class MovementLine final : public QWidget {
public:
    using Inputs = MovementLineInputs;

    explicit MovementLine(QWidget* parent = nullptr);

    // Equal inputs change nothing; others update the stops in place.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }
    const MovementLineLook& look() const noexcept { return look_; }

    // The parts of stop `index`, in the fixed order.
    FlapDisplay& countDisplay(std::size_t index) const;
    QWidget& countArea(std::size_t index) const;
    const MovementDot& dot(std::size_t index) const;
    ThemedLabel& nameLabel(std::size_t index) const;
    ThemedLabel& detailLabel(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Stop {
        QWidget* column = nullptr;
        // Holds the display and the empty area; only one shows.
        QWidget* cell = nullptr;
        FlapDisplay* display = nullptr;
        QWidget* empty = nullptr;
        MovementDot* dot = nullptr;
        ThemedLabel* name = nullptr;
        ThemedLabel* detail = nullptr;
    };

    void apply(const MovementLineLook& look, bool first);

    Inputs inputs_;
    MovementLineLook look_;
    // Until the line is first shown, counts are set without a flip: the page opens on them.
    bool everShown_ = false;
    std::array<Stop, 5> stops_;
};

// A stop's dot: a ring in ink when lit, else in the grey of the line, over the page's colour.
class MovementDot final : public QWidget {
public:
    explicit MovementDot(QWidget* parent = nullptr);

    // `animated` fades the ring's colour over the quick animation.
    void setLit(bool lit, bool animated);
    bool lit() const noexcept { return lit_; }
    // 0 unlit, 1 lit; between while it fades.
    double litness() const noexcept { return litness_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
    double litness_ = 0;
    // Each fade's number; an older one's steps stop counting.
    int fade_ = 0;
};

} // namespace kestrove::app
