/*
 * Builds the changing texts for the portal preview and for the Client pane of a Project's
 * settings. Both sit inside the Concourse namespace, so the helpers in the unnamed namespace can
 * be called from either by their plain names. The Client functions follow a Project from closed to
 * open and back: who the client is, what opening will send, who can see it and what closing hides.
 * They change nothing themselves; the caller passes in the state as it stands.
 */
#include "KestroveKit/Copy/CopyConcoursePreview.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/Text.h"

namespace kestrove::Copy::Concourse {

namespace {

// Lets a name made of nothing but white space count as missing. Where its result is also shown,
// the spaces around the name go too.
std::string trimmedName(std::string_view name) { return platform::trimmed(name, platform::WhiteSpace::unicode); }

// 1 gives "1 person" and other counts take "people".
std::string people(std::int64_t count) { return std::to_string(count) + (count == 1 ? " person" : " people"); }

} // namespace

namespace Preview {

std::string clientAndProject(std::string_view clientName, std::string_view projectName)
{
    return std::string(clientName) + " / " + std::string(projectName);
}

} // namespace Preview

namespace Client {

std::string offFor(std::string_view companyName) { return "Concourse is off for " + std::string(companyName); }

std::string openTo(std::string_view projectName, std::string_view clientName)
{
    std::string client = trimmedName(clientName);
    // Tested after trimming, so a name of spaces gives "Open New website to a client" and not a
    // gap at the end.
    if (client.empty()) {
        client = "a client";
    }
    return "Open " + std::string(projectName) + " to " + client;
}

std::string openState(std::string_view projectName, bool canBeOpened, bool isOpen,
                      const std::optional<std::string>& clientName, std::int64_t peopleCount)
{
    // Comes before the other tests, so a Project that can't be opened reads that way whatever
    // isOpen, the name or the count say.
    if (!canBeOpened) {
        return std::string(projectName) + " can't be opened to a client yet.";
    }
    // From here a missing name and an empty one are the same.
    const std::string client = clientName.value_or("");
    // Not open yet: the name decides between asking for a client and being ready. The people count
    // isn't looked at.
    if (!isOpen) {
        const std::string trimmed = trimmedName(client);
        if (trimmed.empty()) {
            return "Say who the client is, then open it.";
        }
        return "Ready to open to " + trimmed + ".";
    }
    if (peopleCount > 0) {
        return "Open to " + client + ". " + people(peopleCount) + " can see it.";
    }
    return "Open to " + client + ". No one can see it yet.";
}

std::string peopleFrom(std::string_view clientName) { return "People from " + std::string(clientName); }

std::string openingNote(std::int64_t inviteCount, std::string_view clientName)
{
    // With 2 invites this starts "Opening sends 2 invites.", with none it says that opening makes
    // inviting possible. The sentence about what the client sees until then follows in both cases.
    std::string first = inviteCount != 0 ? "Opening sends " + std::to_string(inviteCount) +
                                               (inviteCount == 1 ? " invite." : " invites.")
                                         : std::string("Opening lets you invite people.");
    return first + " Until then, " + std::string(clientName) + " sees nothing.";
}

std::string closingNote(std::string_view projectName, std::string_view clientName)
{
    return "Closing hides " + std::string(projectName) + " from " + std::string(clientName) +
           " at once. People and details are kept.";
}

std::string closeToMenu(std::string_view clientName) { return "Close to " + std::string(clientName) + "…"; }

std::string closeToQuestion(std::string_view clientName) { return "Close to " + std::string(clientName) + "?"; }

std::string closeDetail(std::string_view projectName)
{
    return "They stop seeing " + std::string(projectName) + " in Concourse. Opening it again shows them the same work.";
}

std::string noOneInvited(std::string_view clientName)
{
    return "No one from " + std::string(clientName) + " is invited yet.";
}

std::string lastSeen(const std::optional<platform::Instant>& lastSeenAt, platform::Instant now,
                     const platform::Calendar& calendar)
{
    // Has to come before the optional is dereferenced below.
    if (!lastSeenAt) {
        return "Not signed in yet";
    }
    // Compares calendar days, not hours passed. Someone seen at 23:50 isn't "today" at 00:10,
    // though only 20 minutes have gone by; someone seen at 00:10 still is at 23:00.
    if (calendar.startOfDay(*lastSeenAt) == calendar.startOfDay(now)) {
        return "Last seen today";
    }
    return "Last seen " + Copy::relativeAge(*lastSeenAt, now);
}

// Here the name is what someone is removed from; in removeQuestion it is who or what gets removed.
std::string removeFromMenu(std::string_view name) { return "Remove from " + std::string(name) + "…"; }

std::string removeQuestion(std::string_view name) { return "Remove " + std::string(name) + "?"; }

std::string removeDetail(std::string_view projectName)
{
    return "They stop seeing " + std::string(projectName) + " in Concourse.";
}

std::string theLead(std::string_view name) { return std::string(name) + ", the lead"; }

} // namespace Client

} // namespace kestrove::Copy::Concourse
