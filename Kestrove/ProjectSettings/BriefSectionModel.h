#pragma once

// The Brief section's decisions as plain functions: what each of its three groups shows to whom.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

struct BriefTextFace {
    // "Edit" or "Write"; empty for a viewer who cannot change it.
    std::string button;
    // Shown in place of the text when it is empty.
    std::string emptyNote;
    std::vector<std::string> paragraphs;
    // The criteria as numbered items, when they are a list.
    std::optional<std::vector<std::string>> items;
    friend bool operator==(const BriefTextFace&, const BriefTextFace&) = default;
};

struct BriefSectionFace {
    BriefTextFace why;
    BriefTextFace criteria;
    bool addDeliverable = false;
    std::string deliverablesNote;
    friend bool operator==(const BriefSectionFace&, const BriefSectionFace&) = default;
};

// `manages`: AppModel.canManageProject of the Project; `taskCount`: its listed Tasks and the
// complete ones not listed.
BriefSectionFace briefSectionFace(const ProjectDetail& detail, bool manages, std::int64_t taskCount);
// "01", "02" ... for the items of the criteria list.
std::string criteriaNumber(std::size_t index);

} // namespace kestrove::app
