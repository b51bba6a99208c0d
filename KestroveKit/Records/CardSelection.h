#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace kestrove {

// The board's selection of several cards: Command-click toggles a card, Shift-click selects the
// range from the last card added singly. View state only; never sent.
struct CardSelection {
    std::set<std::int64_t> ids;
    // Where a range starts: the last card added or removed singly.
    std::optional<std::int64_t> anchor;
    // What the last range added; a new range replaces it. Always within `ids`.
    std::set<std::int64_t> run;

    bool isEmpty() const noexcept { return ids.empty(); }
    void toggle(std::int64_t id);
    // The range from the anchor to `id` in `order`; a single addition when either is not in it.
    void extend(std::int64_t id, const std::vector<std::int64_t>& order);
    void clear() noexcept;

    friend bool operator==(const CardSelection&, const CardSelection&) = default;
};

} // namespace kestrove
