#pragma once

// The clients pane of a Project as pure decisions: which of its four faces shows, and what the
// notice for a company whose Concourse is off says and offers.

#include "KestroveKit/Records/CompanyRef.h"

#include <optional>
#include <string>

namespace kestrove {
struct ProjectConcourse;
}

namespace kestrove::app {

enum class ClientPaneFace { nothing, notLoaded, concourseOff, form };

// `record`: the store's settings of the Project, null when it holds none; `read`: the host's load
// has ended.
ClientPaneFace clientPaneFace(const ProjectConcourse* record, bool read);

struct ConcourseOffNoticeFace {
    std::string title;
    // "Open Settings…" only for an admin of the current company.
    bool opensSettings = false;

    friend bool operator==(const ConcourseOffNoticeFace&, const ConcourseOffNoticeFace&) = default;
};
ConcourseOffNoticeFace concourseOffNoticeFace(const std::optional<CompanyRef>& company);

} // namespace kestrove::app
