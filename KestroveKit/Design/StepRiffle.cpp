/*
 * Plans a tile animation as plain data. The constructor fits the old characters to the new word's
 * length, spaces the tiles with stagger() and lists timed flips, which duration() then measures.
 * Randomness enters only through the pick passed in, so a fixed pick gives the same plan.
 */
#include "KestroveKit/Design/StepRiffle.h"

#include "KestroveKit/Design/ValueHash.h"

#include <algorithm>
#include <random>

namespace kestrove {

StepRiffle::StepRiffle(const std::vector<Character>& shown, const std::vector<Character>& word, const Pick& pick,
                       double start)
{
    const std::size_t n = word.size();
    begins.assign(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(std::min(shown.size(), n)));
    // Tiles beyond the old text start blank: "AB" before "CAT" begins as "AB ".
    begins.resize(n, Character(" "));

    const double step = stagger(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = start + static_cast<double>(i) * step;
        if (!word[i].isBlank()) {
            flips.push_back({t, i, pick(begins[i], word[i]), false});
            flips.push_back({t + flipDuration, i, word[i], true});
        } else if (!begins[i].isBlank()) {
            // A tile going blank lands at once without a riffle letter; blank to blank adds no
            // flip.
            flips.push_back({t, i, word[i], true});
        }
    }
    // Tiles overlap, so landings mix with later starts: at 0.02 apart, tile 0 lands at 0.08 but
    // tile 3 starts at 0.06.
    std::ranges::stable_sort(flips, [](const Flip& a, const Flip& b) {
        return a.at != b.at ? a.at < b.at : a.index < b.index;
    });
}

const std::vector<Character>& StepRiffle::alphabet()
{
    static const std::vector<Character> letters = characters("ABCDEFGHJKLMNOPRSTUVWY");
    return letters;
}

Character StepRiffle::pick(const Character& shown, const Character& next)
{
    return pick(shown, next, [](std::size_t count) {
        std::random_device source;
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(source);
    });
}

Character StepRiffle::pick(const Character& shown, const Character& next, const Draw& draw)
{
    std::vector<Character> candidates;
    for (const Character& letter : alphabet())
        if (!(letter == shown) && !(letter == next))
            candidates.push_back(letter);
    if (candidates.empty())
        return Character("A");
    // The clamp keeps a draw that returns too large an index inside the list.
    return candidates[std::min(draw(candidates.size()), candidates.size() - 1)];
}

// The window less the longest start delay and two flips leaves 0.12 seconds for all gaps: 13 tiles
// get 0.01 each, up to 7 get the 0.02 cap. Below two tiles, count - 1 would be zero or wrap
// around.
double StepRiffle::stagger(std::size_t count) noexcept
{
    if (count < 2)
        return largestStagger;
    return std::min((window - startJitter.upperBound - 2 * flipDuration) / static_cast<double>(count - 1),
                    largestStagger);
}

double StepRiffle::duration() const noexcept
{
    if (flips.empty())
        return 0;
    double last = flips.front().at;
    for (const Flip& flip : flips)
        last = std::max(last, flip.at);
    return last + flipDuration;
}

} // namespace kestrove

std::size_t std::hash<kestrove::StepRiffle::Flip>::operator()(const kestrove::StepRiffle::Flip& flip) const noexcept
{
    return kestrove::design::hashValues(flip.at, flip.index, flip.character, flip.lands);
}

std::size_t std::hash<kestrove::StepRiffle>::operator()(const kestrove::StepRiffle& riffle) const noexcept
{
    return kestrove::design::hashValues(riffle.begins, riffle.flips);
}
