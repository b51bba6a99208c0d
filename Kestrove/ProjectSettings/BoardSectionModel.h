#pragma once

// The Board section's decisions as plain functions: the placement shown and what picking sends,
// the stages in board order, the cards and the Timeline group, and who may change them.

#include "KestroveKit/Records/SharedEnums.h"

#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

struct StageRowFace {
    std::int64_t id = 0;
    std::string name;
    std::string category;
    friend bool operator==(const StageRowFace&, const StageRowFace&) = default;
};

struct BoardSectionFace {
    std::string placementFootnote;
    // The picker shows top only for a stored `top`.
    NewTaskPlacement shownPlacement = NewTaskPlacement::bottom;
    bool placementEnabled = false;
    // A save runs: the controls wait for it, keeping the keyboard that changed one.
    bool placementBusy = false;
    bool rename = false;
    std::vector<StageRowFace> stages;
    bool labelsCard = false;
    bool fieldsCard = false;
    std::string cardsFootnote;
    bool timelineGroup = false;
    std::string timelineFootnote;
    bool inReview = false;
    bool completed = false;
    bool timelineEnabled = false;
    bool timelineBusy = false;
    friend bool operator==(const BoardSectionFace&, const BoardSectionFace&) = default;
};

// The section's groups, in order.
enum class BoardBlock : std::int64_t { placement, stages, cards, timeline };
// What comes and goes in the section: a change of it plays, the groups that stay kept.
bool boardSectionReshaped(const BoardSectionFace& before, const BoardSectionFace& after);

// `manages`: AppModel.canManageProject of the Project.
BoardSectionFace boardSectionFace(const ProjectDetail& detail, bool manages, bool saving);
// The placement a picker of the record shows; also for a missing record.
NewTaskPlacement shownPlacement(const ProjectDetail* detail);
// Whether picking `placement` sends anything.
bool placementPickSaves(const ProjectDetail* detail, NewTaskPlacement placement);

} // namespace kestrove::app
