/*
 * Chooses the text for each setup stop and phrases the counts and names used on the invitation and
 * first-Task pages. Most choices are switches over a stop or a role, with the last case leaving
 * the switch for a final return, so an unexpected value still gets a label. pageTitle falls back
 * on railLabel, which keeps the rail and the page heading the same for most stops. stopDefault
 * adapts two of its summaries to the role the person gave.
 */
#include "KestroveKit/Copy/CopySetup.h"

#include "KestroveKit/Copy/CopyDayText.h"

namespace kestrove::Copy::Setup {

namespace {

// An unanswered role counts as software, so the coding wording is what people see until they
// choose something else.
bool codes(std::optional<SetupRole> role) { return !role || *role == SetupRole::software; }

} // namespace

std::string railLabel(SetupStop stop)
{
    switch (stop) {
    case SetupStop::aboutYou:
        return "About you";
    case SetupStop::connectAI:
        return "Connect your AI";
    case SetupStop::firstProject:
        return "Your first Project";
    case SetupStop::yourProjects:
        return "Your Projects";
    case SetupStop::invite:
        return "Invite your team";
    case SetupStop::howItWorks:
        return "How Kestrove works";
    // Ends in the return below the switch, which also keeps the function from running off its end
    // for a value outside the enum.
    case SetupStop::firstTask:
        break;
    }
    return "Your first Task";
}

std::string pageTitle(SetupStop stop, std::string_view companyName)
{
    switch (stop) {
    case SetupStop::aboutYou:
        return "Welcome to Kestrove";
    case SetupStop::yourProjects:
        return "Welcome to " + std::string(companyName);
    // Just the two welcome pages have their own titles. Every other stop reuses its rail label, so
    // renaming a stop in railLabel renames its page as well.
    default:
        return railLabel(stop);
    }
}

std::string stopDefault(SetupStop stop, std::optional<SetupRole> role)
{
    switch (stop) {
    case SetupStop::aboutYou:
        return "What you mostly do";
    case SetupStop::connectAI:
        // The design role gets "Agents on the server" here, while software or no role gets the
        // names of coding agents. The firstTask text at the end splits the same way.
        return codes(role) ? "Claude Code, Codex or OpenCode" : "Agents on the server";
    case SetupStop::firstProject:
        return "Name it, link a repository";
    case SetupStop::yourProjects:
        return "Where you are a member";
    case SetupStop::invite:
        return "By email or with a code";
    case SetupStop::howItWorks:
        return "Three things to know";
    case SetupStop::firstTask:
        break;
    }
    return codes(role) ? "Start one with your agent" : "Put one on the board";
}

std::string countWord(std::int64_t count)
{
    static constexpr std::string_view words[] = {"no",   "one",  "two",   "three", "four",
                                                 "five", "six",  "seven", "eight", "nine"};
    // The range check protects the array access and must match its ten entries. 0 gives "no", to
    // stand before a noun, 9 gives "nine", and 10 or -1 come back as digits.
    if (count >= 0 && count <= 9)
        return std::string(words[count]);
    return std::to_string(count);
}

std::string listed(const std::vector<std::string>& texts) { return joinedList(texts, "and"); }

namespace AboutYou {

std::string roleLabel(SetupRole role)
{
    switch (role) {
    case SetupRole::software:
        return "I build software";
    case SetupRole::design:
        return "I design";
    case SetupRole::operations:
        return "I run operations or marketing";
    // Support uses the return after the switch, here and in roleLine, so the two functions have to
    // change together when a role is added.
    case SetupRole::support:
        break;
    }
    return "I support customers";
}

std::string roleLine(SetupRole role)
{
    switch (role) {
    case SetupRole::software:
        return "Your coding agent keeps the board current.";
    case SetupRole::design:
        return "Attach designs and answer questions on Tasks.";
    case SetupRole::operations:
        return "Agents draft. Nothing goes out until you approve.";
    case SetupRole::support:
        break;
    }
    return "Turn what customers report into Tasks.";
}

} // namespace AboutYou

namespace Invite {

std::string alsoAddTo(std::string_view projectName) { return "Also add them to " + std::string(projectName); }

std::string codeJoins(std::string_view companyName)
{
    return "Anyone with this code joins " + std::string(companyName) + " as a member";
}

std::string sendButton(std::int64_t invitations)
{
    // With nothing to send yet the button drops the number, so it does not read "Send 0
    // invitations".
    if (invitations == 0)
        return "Send invitations";
    if (invitations == 1)
        return "Send 1 invitation";
    return "Send " + std::to_string(invitations) + " invitations";
}

std::string invitedCount(std::int64_t people)
{
    // Just 1 takes the singular; 0 gives "0 people invited".
    return people == 1 ? "1 person invited" : std::to_string(people) + " people invited";
}

} // namespace Invite

namespace FirstTask {

std::string giveATask(std::string_view agentName) { return "Give " + std::string(agentName) + " a Task."; }

std::string sayOneOfThese(std::string_view agentName)
{
    return "Say one of these to " + std::string(agentName) + ", in a linked repository";
}

std::string primaryOwner(std::string_view name) { return "Primary Owner " + std::string(name); }

std::string addedBy(std::string_view name) { return "added by " + std::string(name); }

std::string landed(std::string_view identifier) { return std::string(identifier) + " landed"; }

} // namespace FirstTask

} // namespace kestrove::Copy::Setup
