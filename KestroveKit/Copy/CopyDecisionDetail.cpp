/*
 * Builds the decision texts that contain a caller's value. Each function copies its views into a
 * new string, so the result stays valid after the caller's text is gone.
 */
#include "KestroveKit/Copy/CopyDecisionDetail.h"

namespace kestrove::Copy::DecisionDetail {

std::string executionOwnerNow(std::string_view stageName)
{
    return "Execution Owner now \u00B7 " + std::string(stageName);
}

std::string appliesTo(std::string_view title) { return "Applies to " + std::string(title); }

std::string openTaskHelp(std::string_view identifier, std::string_view title)
{
    return "Open " + std::string(identifier) + " \u00B7 " + std::string(title);
}

std::string knowledgeAnswered(std::string_view reference) { return std::string(reference) + " answered."; }

} // namespace kestrove::Copy::DecisionDetail
