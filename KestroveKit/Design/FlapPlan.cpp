#include "KestroveKit/Design/FlapPlan.h"

#include "KestroveKit/Design/ValueHash.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove {

namespace FlapSequence {

const std::vector<Character>& alphabet()
{
    static const std::vector<Character> letters = characters("ABCDEFGHJKLMNPRSTUVWXYZ0123456789");
    return letters;
}

std::vector<Character> cells(std::string_view text, std::optional<std::size_t> length, bool zeroPadding)
{
    std::vector<Character> row = characters(platform::uppercased(text));
    if (!length)
        return row;
    if (row.size() > *length) {
        row.resize(*length);
        return row;
    }
    const std::size_t missing = *length - row.size();
    if (zeroPadding && std::ranges::all_of(row, &Character::isNumber))
        row.insert(row.begin(), missing, Character("0"));
    else
        row.insert(row.end(), missing, Character(" "));
    return row;
}

double stagger(std::size_t count) noexcept
{
    if (count < 2)
        return 0;
    return std::min((window - flipDuration) / static_cast<double>(count - 1), largestStagger);
}

double duration(std::size_t count) noexcept
{
    const double gaps = count > 1 ? static_cast<double>(count - 1) : 0;
    return flipDuration + stagger(count) * gaps;
}

} // namespace FlapSequence

FlapPlan::FlapPlan(std::string_view shown, std::string_view next, std::optional<std::size_t> length,
                   bool zeroPadding, Timing timing)
    : flipDuration(timing.flipDuration)
{
    const std::size_t width =
        length.value_or(std::max(platform::characterCount(shown), platform::characterCount(next)));
    const std::vector<Character> before = FlapSequence::cells(shown, width, zeroPadding);
    cells = FlapSequence::cells(next, width, zeroPadding);

    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < width; ++i)
        if (!(before[i] == cells[i]))
            changed.push_back(i);

    double stagger = 0;
    if (changed.size() > 1)
        stagger = std::min(std::max(timing.window - timing.flipDuration, 0.0) / static_cast<double>(changed.size() - 1),
                           timing.largestStagger);
    for (std::size_t k = 0; k < changed.size(); ++k)
        steps.push_back({changed[k], before[changed[k]], cells[changed[k]], static_cast<double>(k) * stagger});
}

double FlapPlan::duration() const noexcept { return steps.empty() ? 0 : steps.back().delay + flipDuration; }

std::optional<double> FlapPlan::delay(std::size_t index) const noexcept
{
    for (const Step& step : steps)
        if (step.index == index)
            return step.delay;
    return std::nullopt;
}

} // namespace kestrove

std::size_t std::hash<kestrove::FlapPlan::Step>::operator()(const kestrove::FlapPlan::Step& step) const noexcept
{
    return kestrove::design::hashValues(step.index, step.from, step.to, step.delay);
}

std::size_t std::hash<kestrove::FlapPlan>::operator()(const kestrove::FlapPlan& plan) const noexcept
{
    return kestrove::design::hashValues(plan.cells, plan.steps, plan.flipDuration);
}
