#pragma once

#include "KestroveKit/Design/Character.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace kestrove {

// The flips of step tiles changing to a new word: every tile that is to show a letter first
// flips to a riffle letter, then lands on its own, the tiles starting one after another.
struct StepRiffle {
    struct Flip {
        // On the clock of the start time given.
        double at = 0;
        std::size_t index = 0;
        Character character;
        // True for the flip that shows the tile's final character.
        bool lands = false;

        friend bool operator==(const Flip&, const Flip&) = default;
    };

    struct ClosedRange {
        double lowerBound = 0;
        double upperBound = 0;
    };

    // Given what a tile shows and what it is to show, the riffle character.
    using Pick = std::function<Character(const Character& shown, const Character& next)>;
    // Given a number of candidates k, an index from 0 to k - 1.
    using Draw = std::function<std::size_t(std::size_t count)>;

    static constexpr double flipDuration = 0.08;
    static constexpr double largestStagger = 0.02;
    // The whole riffle, start delay included, is meant to fit this.
    static constexpr double window = 0.4;
    // The range the caller draws the start delay from.
    static constexpr ClosedRange startJitter{0, 0.12};

    // One character per tile of the new word.
    std::vector<Character> begins;
    // By time, then by tile.
    std::vector<Flip> flips;

    StepRiffle() = default;
    StepRiffle(const std::vector<Character>& shown, const std::vector<Character>& word, const Pick& pick,
               double start);

    // "ABCDEFGHJKLMNOPRSTUVWY": A to Z without I, Q, X and Z.
    static const std::vector<Character>& alphabet();
    // A letter of the alphabet that is neither argument, uniformly from the system's random
    // source; "A" when none is left.
    static Character pick(const Character& shown, const Character& next);
    static Character pick(const Character& shown, const Character& next, const Draw& draw);
    static double stagger(std::size_t count) noexcept;

    // 0 without flips, else the last flip's start plus one flip.
    double duration() const noexcept;

    friend bool operator==(const StepRiffle&, const StepRiffle&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::StepRiffle::Flip> {
    std::size_t operator()(const kestrove::StepRiffle::Flip& flip) const noexcept;
};

template <>
struct std::hash<kestrove::StepRiffle> {
    std::size_t operator()(const kestrove::StepRiffle& riffle) const noexcept;
};
