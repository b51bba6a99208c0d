#pragma once

// Keyed rows of a plan section in one vertical layout: rows for new keys enter with a ShiftFade,
// rows whose keys went fade out in place and then go, and the rest follow the keys' order.

#include "Kestrove/Controls/Motion.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace kestrove::app {

class PlanRowList {
public:
    using Make = std::function<QWidget*(std::int64_t key)>;

    // The rows go into `layout` from `offset` on (the items before them stay where they are).
    PlanRowList(QVBoxLayout& layout, int offset, ShiftFade fade);

    // `make` builds the row of a new key (parented by the caller); known rows are left to the
    // caller to update. `animated` false puts the first rows in place without motion.
    void sync(const std::vector<std::int64_t>& keys, const Make& make, bool animated);
    // The row shown for a key; none once it began to leave.
    QWidget* row(std::int64_t key) const;
    std::vector<std::int64_t> keys() const;
    // Rows still fading out.
    std::size_t leaving() const;
    // Runs each time a row that left has gone.
    std::function<void()> left;

private:
    QVBoxLayout& layout_;
    int offset_;
    ShiftFade fade_;
    std::vector<std::pair<std::int64_t, QPointer<QWidget>>> rows_;
    std::vector<QPointer<QWidget>> leaving_;
};

} // namespace kestrove::app
