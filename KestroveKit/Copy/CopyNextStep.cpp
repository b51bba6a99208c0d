/*
 * Builds the next-step sentences that carry a name, a reason, an age or identifiers. Each result
 * depends on the arguments alone, with no state kept between calls. Lists go through joined and
 * ages through namedRelativeAge, while the completion line reuses reviewState and deployState so
 * that it words those states as the rest of the catalogue does.
 */
#include "KestroveKit/Copy/CopyNextStep.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Records/TaskReadiness.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <chrono>

namespace kestrove::Copy::NextStep {

std::string waitingForApprovalFrom(std::string_view ownerName)
{
    return "Waiting for Readiness Approval from " + std::string(ownerName);
}

std::string inProgressBy(std::string_view ownerName) { return "In progress \u00B7 " + std::string(ownerName); }

std::string waitingForReviewBy(std::string_view ownerName) { return "Waiting for review by " + std::string(ownerName); }

std::string reassessDetail(std::string_view reason)
{
    // The full stop is added here, so the reason must come without one; requirementsChanged is
    // written that way.
    return std::string(reason) + ". Forward moves wait until readiness is approved again.";
}

std::string blockedDetail(std::string_view description, std::string_view raisedBy, std::string_view age)
{
    // An abbreviated age ("last wk.") already ends the sentence.
    const bool stopped = !age.empty() && age.back() == '.';
    // The description has to end its own sentence, since only a space follows it. An age of "just
    // now" gets a full stop, while "last wk." keeps the one it has instead of ending in two.
    return std::string(description) + " Raised by " + std::string(raisedBy) + ", " + std::string(age) + (stopped ? "" : ".");
}

std::string waitingOnDetail(const std::vector<std::string>& identifiers)
{
    return "Readiness approved. Waiting on " + joined(identifiers) + " before work can start.";
}

std::string approvedByDetail(std::string_view approverName)
{
    return "Readiness approved by " + std::string(approverName) + ". No work has started.";
}

std::string agentDoesTheWork(std::string_view ownerLine, std::string_view agentName)
{
    return std::string(ownerLine) + " does the work. It moves to review when " + std::string(agentName) +
           " hands it off.";
}

std::string reportedDetail(std::string_view message)
{
    // The message brings its own closing punctuation; nothing is put between it and the next
    // sentence but a space.
    return std::string(message) + " Move it to review when it is ready to check.";
}

std::string completeDetail(const DeliveryFacts& facts)
{
    // The deploy text is lowercased because it continues the sentence after the semicolon: "Not
    // requested for Acceptance; not deployed."
    return "Delivery Stage is Complete. " + reviewState(facts) + " for Acceptance; " +
           platform::lowercased(deployState(facts)) + ".";
}

std::string blockerAge(platform::Instant raisedAt, platform::Instant now, std::string_view locale)
{
    return namedRelativeAge(raisedAt, now, locale);
}

std::string moveTo(std::string_view stageName) { return "Move to " + std::string(stageName); }
std::string movedTo(std::string_view stageName) { return "Moved to " + std::string(stageName) + "."; }
std::string sentBackTo(std::string_view stageName) { return "Sent back to " + std::string(stageName) + "."; }
std::string waitingOn(const std::vector<std::string>& identifiers) { return "Waiting on " + joined(identifiers); }

std::string recordThat(std::string_view identifier)
{
    return "Record that " + std::string(identifier) +
           " is defined well enough to be worked on. This does not start or delegate work.";
}

} // namespace kestrove::Copy::NextStep
