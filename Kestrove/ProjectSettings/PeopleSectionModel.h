#pragma once

// The People section's decisions as plain functions: whose rows show, which can be removed, and
// the groups, notes and controls a viewer gets.

#include "KestroveKit/Records/Membership.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

// A row's removal control: nothing, an empty square that keeps role labels lined up, or the menu.
enum class MemberRemoval { none, placeholder, menu };

MemberRemoval memberRemoval(const Membership& member, bool leads, std::optional<std::int64_t> myId,
                            bool onlyOneLead);

struct PersonRowFace {
    Membership member;
    std::string roleLabel;
    MemberRemoval removal = MemberRemoval::none;
    friend bool operator==(const PersonRowFace&, const PersonRowFace&) = default;
};

enum class GuestsAccessory { none, manage, invite };

struct PeopleSectionFace {
    std::optional<std::string> membersFootnote;
    bool addPeople = false;
    std::vector<PersonRowFace> members;
    bool whoAddsGroup = false;
    std::string whoAddsFootnote;
    bool whoAddsOnlyLeads = false;
    bool whoAddsEnabled = false;
    bool guestsGroup = false;
    std::string guestsFootnote;
    GuestsAccessory guestsAccessory = GuestsAccessory::none;
    std::vector<PersonRowFace> guests;
    friend bool operator==(const PeopleSectionFace&, const PeopleSectionFace&) = default;
};

struct PeopleSectionInputs {
    // AppModel.canManageProject and canAddPeople of the Project.
    bool manages = false;
    bool adds = false;
    std::optional<std::int64_t> myId;
    std::optional<std::string> companyName;
    bool saving = false;
};

PeopleSectionFace peopleSectionFace(const ProjectDetail& detail, const PeopleSectionInputs& inputs);

} // namespace kestrove::app
