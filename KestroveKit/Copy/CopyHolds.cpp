/*
 * Builds the texts of a notice about a Task that was not moved. Most functions set a stage, an
 * owner or an identifier into a fixed sentence, with "Decide" and "Ask" wordings for the same
 * hold. The finished heading, title and detail can then go through spoken, which makes one text of
 * them.
 */
#include "KestroveKit/Copy/CopyHolds.h"

namespace kestrove::Copy {

namespace {

// "this is" for exactly one prerequisite, "these are" for none or several.
std::string_view holdsThese(std::size_t nameCount)
{
    return nameCount == 1 ? "this is" : "these are";
}

// A part that ends its own sentence is not given a second stop: a title such as "Offline. Nothing
// moved." would otherwise be read with "..".
bool endsSentence(std::string_view part)
{
    // The ellipsis takes several bytes in UTF-8, so the test on the last byte below could not find
    // it.
    if (part.ends_with("\u2026")) return true;
    return !part.empty() && std::string_view(".!?:;,").find(part.back()) != std::string_view::npos;
}

} // namespace

std::string Holds::heading(std::string_view stage)
{
    return "Not moved to " + std::string(stage);
}

std::string Holds::open(std::string_view name)
{
    return "Open " + std::string(name);
}

std::string Holds::readinessAsk(std::string_view owner, std::string_view stage)
{
    return std::string(owner) + " or a project lead approves readiness before it can move to " + std::string(stage) +
           ".";
}

// Adds only a space after the message, which must therefore end its own sentence.
std::string Holds::reassessDecide(std::string_view message)
{
    return std::string(message) + " Review what changed, then approve again.";
}

std::string Holds::reassessAsk(std::string_view message, std::string_view owner)
{
    return std::string(message) + " " + std::string(owner) + " or a project lead approves it again.";
}

// Pass the size of the same list to the dependencies texts, so that "this is" or "these are"
// agrees with it.
std::string Holds::waitingOn(const std::vector<std::string>& names)
{
    if (names.empty()) return "Waiting on prerequisites";
    std::string out = "Waiting on ";
    for (std::size_t index = 0; index < names.size(); ++index) out += (index ? ", " : "") + names[index];
    return out;
}

std::string Holds::dependenciesDecide(std::size_t nameCount)
{
    return "It can move once " + std::string(holdsThese(nameCount)) +
           " complete, or after you record an override with a reason.";
}

std::string Holds::dependenciesAsk(std::size_t nameCount, std::string_view owner)
{
    return "It can move once " + std::string(holdsThese(nameCount)) + " complete. " + std::string(owner) +
           " or a project lead can record an override.";
}

std::string Holds::blockedDetail(std::string_view identifier)
{
    return "Completion is confirmed once every Blocker on " + std::string(identifier) + " is resolved.";
}

std::string Holds::confirmCompletionTitle(std::string_view owner)
{
    return "Waiting for " + std::string(owner) + " to confirm completion";
}

std::string Holds::approvedDetail(std::string_view identifier, std::string_view stage)
{
    return std::string(identifier) + " can now move to " + std::string(stage) + " when work begins.";
}

std::string Holds::moveTo(std::string_view stage)
{
    return "Move to " + std::string(stage);
}

// Tests the text joined so far, not the single part, and skips empty parts. "Not moved to Review"
// and "Offline. Nothing moved." give "Not moved to Review. Offline. Nothing moved."
std::string Holds::spoken(std::string_view heading, std::string_view title, std::string_view detail)
{
    std::string joined(heading);
    for (const std::string_view part : {title, detail}) {
        if (part.empty()) continue;
        joined += endsSentence(joined) ? " " : ". ";
        joined += part;
    }
    return joined;
}

} // namespace kestrove::Copy
