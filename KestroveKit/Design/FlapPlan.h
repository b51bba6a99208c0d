#pragma once

#include "KestroveKit/Design/Character.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrove {

// The standard split-flap timing and the rule that lays a text out in cells.
namespace FlapSequence {

inline constexpr double flipDuration = 0.288;
// Neighbouring cells never start further apart than this.
inline constexpr double largestStagger = 0.024;
// A whole standard sequence lasts at most this long (up to rounding in the last place).
inline constexpr double window = 0.448;

// "ABCDEFGHJKLMNPRSTUVWXYZ0123456789": the capitals without I, O and Q, then the digits.
const std::vector<Character>& alphabet();

// The text upper-cased and laid out in cells. Without a length, one cell per character. A longer
// text is cut; a shorter one is padded with blanks after it, or, with zeroPadding and a text of
// numbers only, with "0" in front of it.
std::vector<Character> cells(std::string_view text, std::optional<std::size_t> length = std::nullopt,
                             bool zeroPadding = false);
// Delay between the starts of two neighbouring cells when `count` cells turn.
double stagger(std::size_t count) noexcept;
// From the first cell's start to the last cell's landing.
double duration(std::size_t count) noexcept;

} // namespace FlapSequence

// The timing of a plan's flips; the standard sequence by default.
struct FlapTiming {
    double flipDuration = FlapSequence::flipDuration;
    double largestStagger = FlapSequence::largestStagger;
    double window = FlapSequence::window;
};

// The change of a row of cells from one text to another: which cells turn, and when.
struct FlapPlan {
    struct Step {
        std::size_t index = 0;
        Character from;
        Character to;
        // From the start of the plan.
        double delay = 0;

        friend bool operator==(const Step&, const Step&) = default;
    };

    using Timing = FlapTiming;

    // What the row shows once every flip has landed.
    std::vector<Character> cells;
    // One per changed cell, left to right.
    std::vector<Step> steps;
    double flipDuration = 0;

    FlapPlan() = default;
    // Without a length, as many cells as the longer text has characters (before upper-casing).
    // The stagger runs along the changed cells only.
    FlapPlan(std::string_view shown, std::string_view next, std::optional<std::size_t> length = std::nullopt,
             bool zeroPadding = false, Timing timing = {});

    // 0 without steps, else the last step's delay plus the flip.
    double duration() const noexcept;
    // None for a cell that does not change.
    std::optional<double> delay(std::size_t index) const noexcept;

    friend bool operator==(const FlapPlan&, const FlapPlan&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::FlapPlan::Step> {
    std::size_t operator()(const kestrove::FlapPlan::Step& step) const noexcept;
};

template <>
struct std::hash<kestrove::FlapPlan> {
    std::size_t operator()(const kestrove::FlapPlan& plan) const noexcept;
};
