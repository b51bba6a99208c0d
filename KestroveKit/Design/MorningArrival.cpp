#include "KestroveKit/Design/MorningArrival.h"

#include "KestroveKit/Design/FlapPlan.h"
#include "KestroveKit/Design/ValueHash.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrove {

namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;

// SplitMix64.
std::uint64_t draw(std::uint64_t& state) noexcept
{
    state += golden;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::size_t digitCount(std::int64_t count) { return std::to_string(std::max<std::int64_t>(count, 0)).size(); }

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

} // namespace

double MorningArrival::Stop::riffleStep() const noexcept
{
    const double room = riffleWindow - FlapSequence::duration(digitCount(count));
    if (room < 0)
        return 0;
    return std::min(room / riffleFrames, maxRiffleStep);
}

double MorningArrival::Stop::valueAt() const noexcept
{
    return reachedAt + static_cast<double>(riffle.size()) * riffleStep();
}

double MorningArrival::Stop::settledAt() const noexcept
{
    return valueAt() + FlapSequence::duration(digitCount(count));
}

bool MorningArrival::Input::interrupts() const noexcept
{
    return kind != Kind::scroll || dx != 0 || dy != 0;
}

std::vector<MorningArrival::Stop> MorningArrival::makeStops(const std::vector<std::int64_t>& counts,
                                                           std::uint64_t seed)
{
    std::uint64_t state = seed + golden;
    const std::size_t n = counts.size();
    const double last = static_cast<double>(std::max<std::size_t>(n, 2) - 1);
    std::vector<Stop> result;
    result.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Stop stop;
        const double p = static_cast<double>(i) / last - lead;
        if (i == 0 || !(p > 0))
            stop.reachedAt = 0;
        else if (p >= 1)
            stop.reachedAt = travel;
        else
            stop.reachedAt = travel * lineCurve.time(p);
        stop.count = std::max<std::int64_t>(counts[i], 0);
        if (stop.count > 0)
            stop.riffle = riffle(std::to_string(stop.count), state);
        result.push_back(std::move(stop));
    }
    return result;
}

std::vector<std::string> MorningArrival::riffle(std::string_view digits, std::uint64_t& state)
{
    const std::vector<Character>& alphabet = FlapSequence::alphabet();
    std::vector<std::string> frames;
    std::string previous;
    for (int round = 0; round < riffleFrames; ++round) {
        std::string row;
        for (std::size_t j = 0; j < digits.size(); ++j) {
            std::string excluded;
            if (round > 0) {
                excluded += previous[j];
                if (previous[j] >= '0' && previous[j] <= '8')
                    excluded += static_cast<char>(previous[j] + 1);
            }
            // The final digit and every smaller one, so the riffle never seems to land early.
            if (isDigit(digits[j]))
                for (char d = '0'; d <= digits[j]; ++d)
                    excluded += d;
            if (round == 2)
                excluded += digits[j];
            std::vector<char> candidates;
            for (const Character& letter : alphabet)
                if (excluded.find(letter.text.front()) == std::string::npos)
                    candidates.push_back(letter.text.front());
            row += candidates[draw(state) % candidates.size()];
        }
        frames.push_back(row);
        previous = std::move(row);
    }
    return frames;
}

MorningArrival::Frame MorningArrival::frame(const std::vector<Stop>& stops, std::optional<double> sinceDeparture,
                                            double sinceOpening)
{
    Frame result;
    result.rule = Tokens::Motion::easeOutStrong.value(sinceOpening / ruleDuration);
    result.stops.reserve(stops.size());

    if (!sinceDeparture || *sinceDeparture < 0) {
        for (const Stop& stop : stops)
            result.stops.push_back({stop.count, false, Cell::blank(), false});
        return result;
    }

    const double t = *sinceDeparture;
    if (t >= travel + fade) {
        result.rule = 1;
        result.line = 1;
        result.lit = 0;
        for (const Stop& stop : stops) {
            if (stop.count > 0)
                result.stops.push_back({stop.count, true, Cell::value(std::to_string(stop.count)), true});
            else
                result.stops.push_back({stop.count, false, Cell::blank(), false});
        }
        return result;
    }

    result.line = lineCurve.value(t / travel);
    result.lit = t < travel ? 1 : 1 - lineCurve.value((t - travel) / fade);
    for (const Stop& stop : stops) {
        const double reached = stop.reachedAt;
        if (t < reached) {
            result.stops.push_back({stop.count, false, Cell::blank(), false});
        } else if (stop.count <= 0) {
            result.stops.push_back({stop.count, t < travel, Cell::blank(), false});
        } else {
            const double step = stop.riffleStep();
            const double riffleEnds = reached + static_cast<double>(stop.riffle.size()) * step;
            if (t < riffleEnds) {
                const double at = std::floor((t - reached) / step + 0.000001);
                const auto index = static_cast<std::size_t>(
                    std::clamp(at, 0.0, static_cast<double>(stop.riffle.size() - 1)));
                result.stops.push_back({stop.count, true, Cell::riffleFrame(stop.riffle[index]), false});
            } else {
                result.stops.push_back({stop.count, true, Cell::value(std::to_string(stop.count)), true});
            }
        }
    }
    return result;
}

std::string MorningArrival::dayKey(platform::Instant date, const platform::Calendar& zone)
{
    const platform::LocalDateTime local = zone.local(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.year, local.month, local.day);
    return text;
}

std::uint64_t MorningArrival::seed(std::string_view text) noexcept
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char32_t scalar : platform::toCodePoints(text)) {
        hash ^= static_cast<std::uint64_t>(scalar);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

bool MorningArrival::shouldPlay(bool enabled, const std::optional<std::string>& storedKey, std::string_view todayKey)
{
    return enabled && (!storedKey || *storedKey != todayKey);
}

} // namespace kestrove

using kestrove::MorningArrival;
using kestrove::design::hashValues;

std::size_t std::hash<MorningArrival::Stop>::operator()(const MorningArrival::Stop& stop) const noexcept
{
    return hashValues(stop.count, stop.reachedAt, stop.riffle);
}

std::size_t std::hash<MorningArrival::Cell>::operator()(const MorningArrival::Cell& cell) const noexcept
{
    return hashValues(cell.kind, cell.text);
}

std::size_t std::hash<MorningArrival::StopFrame>::operator()(const MorningArrival::StopFrame& frame) const noexcept
{
    return hashValues(frame.count, frame.dotLit, frame.cell, frame.nameLit);
}

std::size_t std::hash<MorningArrival::Frame>::operator()(const MorningArrival::Frame& frame) const noexcept
{
    return hashValues(frame.rule, frame.line, frame.lit, frame.stops);
}

std::size_t std::hash<MorningArrival::Input>::operator()(const MorningArrival::Input& input) const noexcept
{
    return hashValues(input.kind, input.dx, input.dy);
}

std::size_t std::hash<MorningArrival>::operator()(const MorningArrival& arrival) const noexcept
{
    return hashValues(arrival.stops);
}
