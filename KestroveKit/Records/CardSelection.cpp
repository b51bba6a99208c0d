/*
 * Keeps the selected cards, the anchor and the last range in step for single and range selection.
 */
#include "KestroveKit/Records/CardSelection.h"

#include <algorithm>

namespace kestrove {

void CardSelection::toggle(std::int64_t id)
{
    // Erase reports whether the card was there, so one lookup decides between removing and adding.
    if (!ids.erase(id))
        ids.insert(id);
    anchor = id;
    run.clear();
}

void CardSelection::extend(std::int64_t id, const std::vector<std::int64_t>& order)
{
    const auto from = anchor ? std::find(order.begin(), order.end(), *anchor) : order.end();
    const auto to = std::find(order.begin(), order.end(), id);
    if (from == order.end() || to == order.end()) {
        ids.insert(id);
        anchor = id;
        run.clear();
        return;
    }
    for (std::int64_t previous : run)
        ids.erase(previous);
    // Puts the ends in board order, so a range can run upwards; last + 1 includes the end card.
    // The anchor stays: in order 1 to 5 with anchor 2, extending to 4 and then to 1 leaves 1 and
    // 2.
    const auto [first, last] = std::minmax(from, to);
    run = std::set<std::int64_t>(first, last + 1);
    ids.insert(run.begin(), run.end());
}

void CardSelection::clear() noexcept
{
    ids.clear();
    anchor.reset();
    run.clear();
}

} // namespace kestrove
