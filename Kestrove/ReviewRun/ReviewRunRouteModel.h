#pragma once

// The route column of a review run: a header that says where the run stands and one row per stop.

#include "KestroveKit/Records/ReviewRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct ReviewRunSession;

enum class RouteMarker {
    // Open, not current: a hollow ring in the key-cap outline colour.
    open,
    // The current stop: a hollow ring in the amber signal colour.
    current,
    // Decided, skipped stops aside: filled in the secondary ink.
    decided,
};

struct RouteStopRow {
    std::string key;
    std::string title;
    std::string stateLine;
    RouteMarker marker = RouteMarker::open;
    bool current = false;
    // The line down to the next row, unless this is the last; strong once the stop has a verdict.
    bool hasLine = true;
    bool strongLine = false;
    // The line coming down from the row before, unless this is the first.
    bool lineAbove = false;
    bool strongLineAbove = false;
    std::string accessibleLabel;
    std::string accessibleValue;

    friend bool operator==(const RouteStopRow&, const RouteStopRow&) = default;
};

struct ReviewRunRouteContent {
    // "2 of 5": the stop count twice once nothing is open.
    std::string place;
    std::string title;
    std::string note;
    std::vector<RouteStopRow> rows;
    std::optional<std::string> currentKey;

    friend bool operator==(const ReviewRunRouteContent&, const ReviewRunRouteContent&) = default;
};

ReviewRunRouteContent reviewRunRouteContent(const ReviewRunSession& session);

} // namespace kestrove::app
