#include "KestroveKit/Copy/CopyAgentContext.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyNames.h"

namespace kestrove::Copy::AgentContext {

std::string contextFor(std::string_view identifier)
{
    return "Context for " + std::string(identifier);
}

std::string connectExplanation()
{
    return std::string(fetchThemselves) + std::string(agentAccessNote);
}

std::string tokensValue(std::int64_t used, std::int64_t budget)
{
    return std::to_string(used) + " of " + std::to_string(budget) + " tokens";
}

std::string sizeAndAge(std::int64_t estimatedTokens, std::int64_t budgetTokens, platform::Instant assembledAt,
                       platform::Instant now, std::string_view locale)
{
    return tokensOf(estimatedTokens, budgetTokens, locale) + " \u00B7 assembled " +
           namedRelativeAge(assembledAt, now, locale);
}

} // namespace kestrove::Copy::AgentContext
