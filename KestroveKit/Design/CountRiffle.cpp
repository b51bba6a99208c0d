#include "KestroveKit/Design/CountRiffle.h"

#include "KestroveKit/Design/StepRiffle.h"
#include "KestroveKit/Design/ValueHash.h"

#include <algorithm>
#include <string>

namespace kestrove::CountRiffle {

std::vector<std::vector<Character>> groups(std::int64_t value)
{
    const std::vector<Character> digits = characters(std::to_string(std::max<std::int64_t>(value, 0)));
    std::vector<std::vector<Character>> result;
    std::size_t end = digits.size();
    while (end > 3) {
        result.insert(result.begin(), std::vector<Character>(digits.begin() + static_cast<std::ptrdiff_t>(end - 3),
                                                             digits.begin() + static_cast<std::ptrdiff_t>(end)));
        end -= 3;
    }
    result.insert(result.begin(), std::vector<Character>(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(end)));
    return result;
}

std::vector<Character> tiles(const Count& count)
{
    std::vector<Character> result;
    if (count.sign)
        result.push_back(*count.sign);
    for (const std::vector<Character>& group : groups(count.value))
        result.insert(result.end(), group.begin(), group.end());
    return result;
}

std::vector<Flip> flips(const std::vector<Count>& counts, double start)
{
    const std::vector<Character>& letters = StepRiffle::alphabet();
    const std::size_t size = letters.size();
    std::vector<Flip> result;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const double base = start + static_cast<double>(c) * countStagger;
        const std::vector<Character> row = tiles(counts[c]);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const double t = base + static_cast<double>(i) * tileStagger;
            if (!row[i].isNumber()) {
                result.push_back({t, c, i, row[i], true});
                continue;
            }
            const std::size_t j = 7 * c + 5 * i;
            for (int k = 0; k < turns; ++k)
                result.push_back({t + k * turnInterval, c, i, letters[(j + 3 * static_cast<std::size_t>(k)) % size], false});
            result.push_back({t + turns * turnInterval, c, i, row[i], true});
        }
    }
    std::ranges::stable_sort(result, [](const Flip& a, const Flip& b) {
        if (a.at != b.at)
            return a.at < b.at;
        if (a.count != b.count)
            return a.count < b.count;
        return a.tile < b.tile;
    });
    return result;
}

double duration(const std::vector<Count>& counts, double start)
{
    double last = start;
    for (const Flip& flip : flips(counts, start))
        last = std::max(last, flip.at);
    return last + flipDuration - start;
}

std::optional<std::vector<std::vector<Character>>> frame(const std::vector<Count>& counts, double time)
{
    if (time >= duration(counts, 0))
        return std::nullopt;
    std::vector<std::vector<Character>> shown;
    for (const Count& count : counts)
        shown.emplace_back(tiles(count).size(), Character(" "));
    for (const Flip& flip : flips(counts, 0))
        if (flip.at <= time)
            shown[flip.count][flip.tile] = flip.character;
    return shown;
}

double width(const std::vector<Count>& counts, double tileWidth, double gap, double groupGap)
{
    if (counts.empty())
        return 0;
    double total = 0;
    for (const Count& count : counts) {
        const auto tileCount = static_cast<double>(tiles(count).size());
        const auto groupCount = static_cast<double>(groups(count.value).size());
        total += ((tileCount - 1) * gap + tileCount * tileWidth) + (groupCount - 1) * groupGap;
    }
    return total + countSpacing * static_cast<double>(counts.size() - 1);
}

std::size_t tileSize(const std::vector<Count>& counts, const std::vector<TileSize>& sizes, double available)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (width(counts, sizes[i].width, sizes[i].gap, sizes[i].groupGap) <= available)
            return i;
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace kestrove::CountRiffle

std::size_t std::hash<kestrove::CountRiffle::Count>::operator()(const kestrove::CountRiffle::Count& count) const noexcept
{
    return kestrove::design::hashValues(count.sign, count.value);
}

std::size_t std::hash<kestrove::CountRiffle::Flip>::operator()(const kestrove::CountRiffle::Flip& flip) const noexcept
{
    return kestrove::design::hashValues(flip.at, flip.count, flip.tile, flip.character, flip.lands);
}

std::size_t std::hash<kestrove::CountRiffle::TileSize>::operator()(
    const kestrove::CountRiffle::TileSize& size) const noexcept
{
    return kestrove::design::hashValues(size.width, size.gap, size.groupGap);
}
