#pragma once

// The client people group of the client form as pure decisions: its title, accessory, footnote,
// empty row and one row per person, and the weekly switch's setter.

#include "Kestrove/ClientPortal/ClientFormModel.h"
#include "KestroveKit/Records/Person.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct ClientPersonRow {
    std::int64_t id = 0;
    Person avatar;
    std::string name;
    std::string emailAddress;
    std::string status;
    // The weekly column: only for a lead or admin, and only when the person has a weekly value.
    bool weeklyShown = false;
    bool weeklyOn = false;
    bool weeklyEnabled = false;
    std::optional<std::string> stoppedNote;
    // The row menu with its one item "Remove from <Project>…".
    bool menuShown = false;
    bool menuEnabled = false;
    std::string menuText;

    friend bool operator==(const ClientPersonRow&, const ClientPersonRow&) = default;
};

struct ClientPeopleFace {
    std::string title;
    bool inviteShown = false;
    std::optional<std::string> footnote;
    // Instead of the rows when there are no people.
    std::optional<std::string> emptyText;
    std::vector<ClientPersonRow> rows;
    int trailingInset = 10;

    friend bool operator==(const ClientPeopleFace&, const ClientPeopleFace&) = default;
};

// The weekly update is off for every client: the Project's own setting first, then the company's.
bool weeklyOffForAllClients(const ProjectConcourse& concourse, const std::optional<CompanyConcourse>& company);

ClientPeopleFace clientPeopleFace(const ProjectDetail& project, const ProjectConcourse& concourse,
                                  const ClientFormState& state, const std::optional<CompanyConcourse>& company,
                                  platform::Instant now, const platform::Calendar& calendar);

// Records the value asked for (the switch shows it at once); false when the user may not or the
// person's switch is already in flight, so nothing is sent.
bool clientFormBeginSetWeekly(ClientFormState& state, bool editable, std::int64_t personId, bool on);

} // namespace kestrove::app
