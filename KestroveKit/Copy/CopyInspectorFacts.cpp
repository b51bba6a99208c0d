/*
 * Builds the inspector's sentences around a name, an identifier or an address, each returned as a
 * new string that owns its text.
 */
#include "KestroveKit/Copy/CopyInspectorFacts.h"

#include "KestroveKit/Copy/CopyLabels.h"

namespace kestrove::Copy::InspectorFacts {

std::string revokeTitle(std::string_view identifier)
{
    return "Revoke readiness for " + std::string(identifier) + "?";
}

std::string approvedByHelp(std::string_view approverName) { return "By " + std::string(approverName); }

std::string quotedScope(std::string_view scope) { return "\u201C" + std::string(scope) + "\u201D"; }

std::string copiedBranch(std::string_view branchName) { return "Copied " + std::string(branchName) + "."; }

std::string openInBrowser(std::string_view address)
{
    return "Open " + std::string(address) + " in your browser";
}

std::string labelMenuAccessible(std::string_view labelName)
{
    // labelNamed supplies the "Label Bug" part, so a change to its wording also changes what is
    // read out here.
    return Labels::labelNamed(labelName) + ". " + std::string(changeTheLabel);
}

} // namespace kestrove::Copy::InspectorFacts
