/*
 * Sorts stages with a single three-key comparison; the list is taken by value, so one passed as an
 * lvalue keeps its own order.
 */
#include "KestroveKit/Records/Stage.h"

#include <algorithm>
#include <tuple>

namespace kestrove {

bool boardOrderBefore(const Stage& a, const Stage& b) noexcept
{
    return std::make_tuple(boardRank(a.category), a.position, a.id)
        < std::make_tuple(boardRank(b.category), b.position, b.id);
}

std::vector<Stage> inBoardOrder(std::vector<Stage> stages)
{
    std::stable_sort(stages.begin(), stages.end(), boardOrderBefore);
    return stages;
}

} // namespace kestrove
