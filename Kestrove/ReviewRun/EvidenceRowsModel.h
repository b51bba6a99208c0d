#pragma once

// What a review stop lists under "Evidence": one row per kind of delivery record, strong when
// something was recorded.

#include <string>
#include <vector>

namespace kestrove {
struct TaskDetail;
}

namespace kestrove::app {

struct EvidenceRow {
    std::string name;
    std::string text;
    bool recorded = false;

    friend bool operator==(const EvidenceRow&, const EvidenceRow&) = default;
};

// The pull request (when one is observed), then execution, verification, acceptance and deployment.
std::vector<EvidenceRow> evidenceRows(const TaskDetail& task);

} // namespace kestrove::app
