#pragma once

#include "KestroveKit/Design/Tokens.h"
#include "Platform/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove {

// The Daily Brief's counts arriving like a train: a rule is drawn, a line departs along a row
// of stops, each stop lights when reached, riffles and shows its count, then the line's glow
// fades. Times are seconds; "since departure" and "since opening" are the run's two clocks.
struct MorningArrival {
    struct Stop {
        // Never negative.
        std::int64_t count = 0;
        // After departure.
        double reachedAt = 0;
        // Frames shown before the count, oldest first, each as long as the count's decimal text;
        // none for a count of 0.
        std::vector<std::string> riffle;

        bool isLit() const noexcept { return count > 0; }
        // How long each riffle frame shows: the riffle and the count's flips fit the riffle window.
        double riffleStep() const noexcept;
        // When the count replaces the riffle.
        double valueAt() const noexcept;
        // When the count's flips have landed.
        double settledAt() const noexcept;

        friend bool operator==(const Stop&, const Stop&) = default;
    };

    struct Cell {
        enum class Kind { blank, riffle, value };
        Kind kind = Kind::blank;
        // A riffle frame, or the count in decimal.
        std::string text;

        static Cell blank() { return {}; }
        static Cell riffleFrame(std::string text) { return {Kind::riffle, std::move(text)}; }
        static Cell value(std::string text) { return {Kind::value, std::move(text)}; }

        friend bool operator==(const Cell&, const Cell&) = default;
    };

    struct StopFrame {
        std::int64_t count = 0;
        bool dotLit = false;
        Cell cell;
        bool nameLit = false;

        friend bool operator==(const StopFrame&, const StopFrame&) = default;
    };

    // Everything the board shows at one moment.
    struct Frame {
        double rule = 0;
        double line = 0;
        double lit = 0;
        std::vector<StopFrame> stops;

        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // A user input during the arrival.
    struct Input {
        enum class Kind { scroll, key, click };
        Kind kind = Kind::key;
        double dx = 0;
        double dy = 0;

        static Input scroll(double dx, double dy) { return {Kind::scroll, dx, dy}; }
        static Input key() { return {Kind::key, 0, 0}; }
        static Input click() { return {Kind::click, 0, 0}; }

        // Keys and clicks always cut the arrival short; a scroll only when it moves.
        bool interrupts() const noexcept;

        friend bool operator==(const Input&, const Input&) = default;
    };

    static constexpr double ruleDuration = 0.22;
    static constexpr double travel = 0.7;
    static constexpr double fade = 0.28;
    static constexpr Tokens::Motion::Curve lineCurve = Tokens::Motion::easeOutGentle;
    static constexpr double maxRiffleStep = 0.05;
    static constexpr int riffleFrames = 3;
    // A stop counts as reached when the line is this fraction of the route short of it.
    static constexpr double lead = 0.01;
    static constexpr double riffleWindow = 0.4;

    std::vector<Stop> stops;

    // The same counts and seed always give the same stops.
    static std::vector<Stop> makeStops(const std::vector<std::int64_t>& counts, std::uint64_t seed);
    // Three frames for a count's decimal text, drawn from the SplitMix64 state, which advances.
    static std::vector<std::string> riffle(std::string_view digits, std::uint64_t& state);
    // No departure time means the line has not departed.
    static Frame frame(const std::vector<Stop>& stops, std::optional<double> sinceDeparture, double sinceOpening);
    // "YYYY-MM-DD" of the instant's day in the calendar's zone.
    static std::string dayKey(platform::Instant date, const platform::Calendar& zone);
    // FNV-1a over the text's Unicode scalars.
    static std::uint64_t seed(std::string_view text) noexcept;
    static bool shouldPlay(bool enabled, const std::optional<std::string>& storedKey, std::string_view todayKey);

    friend bool operator==(const MorningArrival&, const MorningArrival&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::MorningArrival::Stop> {
    std::size_t operator()(const kestrove::MorningArrival::Stop& stop) const noexcept;
};
template <>
struct std::hash<kestrove::MorningArrival::Cell> {
    std::size_t operator()(const kestrove::MorningArrival::Cell& cell) const noexcept;
};
template <>
struct std::hash<kestrove::MorningArrival::StopFrame> {
    std::size_t operator()(const kestrove::MorningArrival::StopFrame& frame) const noexcept;
};
template <>
struct std::hash<kestrove::MorningArrival::Frame> {
    std::size_t operator()(const kestrove::MorningArrival::Frame& frame) const noexcept;
};
template <>
struct std::hash<kestrove::MorningArrival::Input> {
    std::size_t operator()(const kestrove::MorningArrival::Input& input) const noexcept;
};
template <>
struct std::hash<kestrove::MorningArrival> {
    std::size_t operator()(const kestrove::MorningArrival& arrival) const noexcept;
};
