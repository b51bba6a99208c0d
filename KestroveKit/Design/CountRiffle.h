#pragma once

#include "KestroveKit/Design/Character.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A row of counts on split-flap tiles arriving with a riffle: each digit tile runs through three
// letters before it lands, tiles and counts starting one after another. The letters follow from
// the positions alone, so a row always riffles the same way.
namespace kestrove::CountRiffle {

struct Count {
    // On its own tile in front of the digits.
    std::optional<Character> sign;
    // Negative values show as 0.
    std::int64_t value = 0;

    friend bool operator==(const Count&, const Count&) = default;
};

struct Flip {
    double at = 0;
    std::size_t count = 0;
    // The sign tile, when there is one, is tile 0.
    std::size_t tile = 0;
    Character character;
    bool lands = false;

    friend bool operator==(const Flip&, const Flip&) = default;
};

struct TileSize {
    double width = 0;
    double gap = 0;
    // Extra space between two digit groups of one count.
    double groupGap = 0;

    friend bool operator==(const TileSize&, const TileSize&) = default;
};

inline constexpr int turns = 3;
inline constexpr double turnInterval = 0.1;
inline constexpr double countStagger = 0.08;
// One flip of a digit tile, and the tail after the last flip.
inline constexpr double flipDuration = 0.24;
inline constexpr double tileStagger = 0.024;
inline constexpr double signFlipDuration = 0.08;
// Least time between the starts of two neighbouring cards' riffles.
inline constexpr double startSpacing = 0.12;
// Largest first.
inline constexpr std::array<TileSize, 3> tileSizes{{{32, 3, 6}, {22, 2.5, 4}, {15, 2, 3}}};
inline constexpr double countSpacing = 28;

// Decimal digits in groups of three from the right, the leading group first.
std::vector<std::vector<Character>> groups(std::int64_t value);
// The sign when there is one, then every digit.
std::vector<Character> tiles(const Count& count);
// By time, then count, then tile.
std::vector<Flip> flips(const std::vector<Count>& counts, double start);
double duration(const std::vector<Count>& counts, double start);
// What each count's tiles show `time` seconds after the riffle started; none once it is over.
std::optional<std::vector<std::vector<Character>>> frame(const std::vector<Count>& counts, double time);
double width(const std::vector<Count>& counts, double tileWidth, double gap, double groupGap);
// The first size whose row fits; the last when none does (0 for no sizes).
std::size_t tileSize(const std::vector<Count>& counts, const std::vector<TileSize>& sizes, double available);

} // namespace kestrove::CountRiffle

template <>
struct std::hash<kestrove::CountRiffle::Count> {
    std::size_t operator()(const kestrove::CountRiffle::Count& count) const noexcept;
};

template <>
struct std::hash<kestrove::CountRiffle::Flip> {
    std::size_t operator()(const kestrove::CountRiffle::Flip& flip) const noexcept;
};

template <>
struct std::hash<kestrove::CountRiffle::TileSize> {
    std::size_t operator()(const kestrove::CountRiffle::TileSize& size) const noexcept;
};
