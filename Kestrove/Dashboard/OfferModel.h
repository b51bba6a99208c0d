#pragma once

// What the two offers of an overview show in their pictures: pure functions, no widgets.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

// The recording offer's Task: the first in progress, in the given order.
std::optional<TaskSummary> recordingWorkingTask(const std::vector<TaskSummary>& tasks);

// The complete Task finished last (completed, else updated); the first listed among equals.
std::optional<TaskSummary> latestFinishedTask(const std::vector<TaskSummary>& tasks);
// The first Task in review, else the first in progress.
std::optional<TaskSummary> onTheWayTask(const std::vector<TaskSummary>& tasks);

// The name and colour of the portal's brand bar in the miniature.
struct BrandLook {
    std::string name;
    RGBA colour;

    friend bool operator==(const BrandLook&, const BrandLook&) = default;
};
inline constexpr RGBA plainBrandColour{"#141414", 1};
// The Project's brand, else the company's; its name trimmed of blanks, else the current
// company's name. A colour that is no "#RRGGBB" gives the plain bar.
BrandLook concourseBrandLook(const std::optional<ConcourseBrand>& projectBrand,
                             const std::optional<ConcourseBrand>& companyBrand,
                             const std::optional<std::string>& currentCompanyName);

} // namespace kestrove::app
