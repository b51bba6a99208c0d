#pragma once

// Which work-place banner a Project page shows and its texts, as plain functions.

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ArrivalMemory.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// The banner, or none; the question only where the page `asks`.
std::optional<WorkBanner> shownWorkBanner(const ProjectDetail& project, const MacRecording& memory,
                                          const ArrivalMemory& arrivals, bool asks);

struct WorkPlaceBannerFace {
    bool question = false;
    // The count of finished Tasks without code, in the user's locale; none below 1.
    std::optional<std::string> count;
    std::string countLabel;
    std::string title;
    ThemedColor titleColour;
    std::optional<std::string> detail;
    // "Nothing to record" and "Link where it happens…" (question), or the two this-computer buttons.
    bool buttons = false;

    friend bool operator==(const WorkPlaceBannerFace&, const WorkPlaceBannerFace&) = default;
};

WorkPlaceBannerFace workPlaceBannerFace(const WorkBanner& banner, std::string_view projectName);

} // namespace kestrove::app
