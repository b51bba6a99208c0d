#pragma once

// What the how-it-works stop's sample cards show, from the person's own data where it exists.

#include "KestroveKit/Records/SetupProgress.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct CompanyRef;
struct ProjectSummary;
}

namespace kestrove::app {

// The journey's Project's key, else the first listed Project's, else "KV".
std::string howItWorksSampleKey(const std::optional<SetupProgress>& setup, const std::vector<ProjectSummary>& projects);
// The first word of the inviter's name, else the sample first name.
std::string inviterFirstName(const std::optional<CompanyRef>& company);

struct ReviewLine {
    std::string text;
    std::string action;
    std::string symbol;

    friend bool operator==(const ReviewLine&, const ReviewLine&) = default;
};
// The waiting card's first line for the role chosen at the first stop.
ReviewLine reviewLine(std::optional<SetupRole> role, const std::string& key);
// The waiting card's question line: "<name> asked on <key>-12".
std::string questionLine(const std::string& firstName, const std::string& key);
// The brief card's bottom line: "<key>-3 merged · <key>-9 in review".
std::string briefLine(const std::string& key);

} // namespace kestrove::app
