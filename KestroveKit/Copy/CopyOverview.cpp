#include "KestroveKit/Copy/CopyOverview.h"

namespace kestrove::Copy::Overview {

std::string moreCount(std::int64_t count) { return "+" + std::to_string(count) + " more"; }

} // namespace kestrove::Copy::Overview
