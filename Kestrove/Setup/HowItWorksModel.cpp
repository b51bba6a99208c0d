/*
 * Chooses the words for the sample cards from setup progress, projects and company, falling back
 * to fixed sample copy where one of them gives nothing; the functions keep no state and return new
 * strings.
 */
#include "Kestrove/Setup/HowItWorksModel.h"

#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/ProjectSummary.h"

#include <algorithm>

namespace kestrove::app {

namespace H = Copy::Setup::HowItWorks;

std::string howItWorksSampleKey(const std::optional<SetupProgress>& setup, const std::vector<ProjectSummary>& projects)
{
    if (setup && setup->projectId) {
        // A chosen Project that is no longer in the list falls through to the first listed one.
        const auto found = std::find_if(projects.begin(), projects.end(),
                                        [&](const ProjectSummary& p) { return p.id == *setup->projectId; });
        if (found != projects.end()) return found->key;
    }
    if (!projects.empty()) return projects.front().key;
    return std::string(H::sampleKey);
}

std::string inviterFirstName(const std::optional<CompanyRef>& company)
{
    if (company && company->invitedBy) {
        // Split at spaces only, empty pieces dropped.
        const std::string& name = company->invitedBy->name;
        const auto start = name.find_first_not_of(' ');
        // With no later space, find gives npos and substr stops at the end of the name. " Ana
        // Maria" has start 1 and the next space at 4, so three characters, "Ana", are taken.
        if (start != std::string::npos) return name.substr(start, name.find(' ', start) - start);
    }
    return std::string(H::sampleFirstName);
}

ReviewLine reviewLine(std::optional<SetupRole> role, const std::string& key)
{
    // No role counts as software, which leaves the switch for the return below it.
    switch (role.value_or(SetupRole::software)) {
    case SetupRole::design: return {"Questions on " + key + "-4", "Answer", "questionmark"};
    case SetupRole::operations: return {"Invoice draft for " + std::string(H::sampleClient), "Approve", "doc.text"};
    case SetupRole::support: return {key + "-9 is fixed", "Review", "eye"};
    case SetupRole::software: break;
    }
    return {"Review " + key + "-7", "Review", "eye"};
}

std::string questionLine(const std::string& firstName, const std::string& key)
{
    return firstName + " asked on " + key + "-12";
}

std::string briefLine(const std::string& key)
{
    return key + "-3 merged \u00B7 " + key + "-9 in review";
}

} // namespace kestrove::app
