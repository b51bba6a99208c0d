/*
 * Words the settings of a Project: the title, symbol and summary of each section, and the notes
 * around people, invitations, the linked folder and the last push. `sectionSummary` is the centre;
 * it fills in the Project's name and hands the client section to `clientSummary`, which reads the
 * state of the client's access. Names are inserted as passed, and nothing is stored between calls.
 */
#include "KestroveKit/Copy/CopyProjectSettings.h"

#include "KestroveKit/Copy/CopyDayText.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

namespace kestrove::Copy::ProjectSettings {

namespace {

// The text with its first character mapped by `map` (upper- or lower-casing).
template <class Map>
std::string withFirst(std::string_view text, Map map)
{
    // An empty text has no first character to decode, so it leaves here.
    if (text.empty())
        return {};
    // The length of the whole first character in bytes, so a multi-byte letter such as "é" is
    // mapped in one piece. The mapped part may differ in length, since the result is put together
    // anew.
    const std::size_t length = platform::decodeCharacter(text, 0).second;
    return map(text.substr(0, length)) + std::string(text.substr(length));
}

std::string upperFirst(std::string_view text)
{
    return withFirst(text, [](std::string_view c) { return platform::uppercased(c); });
}

std::string lowerFirst(std::string_view text)
{
    return withFirst(text, [](std::string_view c) { return platform::lowercased(c); });
}

// The order of the tests ranks the states: no record gives an empty text, then a switched-off
// `concourseOn` outranks `open`, and the client's name decides between the last two sentences only
// when the Project is not open.
std::string clientSummary(std::string_view projectName, const std::optional<ProjectConcourse>& concourse)
{
    if (!concourse)
        return {};
    if (!concourse->concourseOn)
        return std::string(projectName) + " can't be opened to a client yet.";
    if (concourse->open) {
        const std::size_t seeing = concourse->clientPeople.size();
        // Zero gets its own sentence, 1 gives "1 person can see it." and 4 gives "4 people can see
        // it."
        const std::string who = seeing == 0 ? std::string("No one can see it yet.")
                                            : std::to_string(seeing) + (seeing == 1 ? " person" : " people") +
                                                  " can see it.";
        return "Open to " + concourse->clientCompanyName.value_or("") + ". " + who;
    }
    // Trimmed so that a name of blanks asks for the client, as a missing one does.
    const std::string client = platform::trimmed(concourse->clientCompanyName.value_or(""));
    if (client.empty())
        return "Say who the client is, then open it.";
    return "Ready to open to " + client + ".";
}

} // namespace

// `ai` leaves the switch and takes the final return, which also gives a value outside the
// enumerators a title. `sectionSymbol` and `sectionSummary` are built the same way, so a new
// section needs a case in all three.
std::string_view sectionTitle(Section section)
{
    switch (section) {
    case Section::people:
        return "People";
    case Section::brief:
        return "Brief";
    case Section::client:
        return "Client";
    case Section::board:
        return "Board";
    case Section::code:
        return "Code";
    case Section::ai:
        break;
    }
    return "AI and agents";
}

// These are symbol names for looking up an image, not words to show, so their spelling must stay
// exact.
std::string_view sectionSymbol(Section section)
{
    switch (section) {
    case Section::people:
        return "person.2";
    case Section::brief:
        return "text.alignleft";
    case Section::client:
        return "display";
    case Section::board:
        return "rectangle.split.3x1";
    case Section::code:
        return "chevron.left.forwardslash.chevron.right";
    case Section::ai:
        break;
    }
    return "sparkle";
}

std::string sectionSummary(Section section, std::string_view projectName, std::int64_t people,
                           const std::optional<ProjectConcourse>& concourse)
{
    const std::string name(projectName);
    switch (section) {
    case Section::people: {
        // One person is written out because the verb changes too: "One person works" against
        // "people work". Other counts come from `Setup::countWord`, capitalised as they open the
        // sentence.
        const std::string leadIn =
            people == 1 ? std::string("One person works") : upperFirst(Setup::countWord(people)) + " people work";
        return leadIn + " on " + name + ". Guests see its Timeline and board.";
    }
    case Section::brief:
        return "Why " + name + " exists, what done means and what it hands over.";
    case Section::client:
        return clientSummary(projectName, concourse);
    case Section::board:
        return "Where new Tasks land, and what every Task carries.";
    case Section::code:
        return "Where " + name + "\u2019s code lives, so the work pushed there reaches its Tasks.";
    case Section::ai:
        break;
    }
    return "What agents on the server may do, and where they record work.";
}

std::string removeNote(std::string_view projectName)
{
    return "They lose access to " + std::string(projectName) + ". Their Tasks and history stay.";
}

std::string whoAddsPeopleChoice(bool onlyLeads)
{
    return onlyLeads ? "Project leads and admins" : "Anyone on the Project";
}

std::string invitationsWaiting(std::int64_t count)
{
    // Only 1 is singular; 0 gives "0 invitations waiting".
    if (count == 1)
        return "1 invitation waiting";
    return std::to_string(count) + " invitations waiting";
}

std::string markerAdded(std::string_view folderName)
{
    return "Added .kestrove.json to " + std::string(folderName) + ". Commit it with your next change.";
}

std::string folderNote(std::string_view projectName)
{
    return "Your copy of the code. Linking it writes .kestrove.json there, so agents working in it know their work "
           "belongs to " +
           std::string(projectName) + ". Each person links their own.";
}

std::string lastPush(const ProjectLastPush& push, platform::Instant now, const platform::Calendar& calendar,
                     std::string_view locale)
{
    // Day and clock are taken from the same instant with the same calendar and locale, so the two
    // halves of the text agree.
    const std::string day = dayText(push.at, now, calendar, locale);
    const std::string clock = platform::formatDatePattern(push.at, "HH:mm", locale, calendar.identifier());
    const std::string when = upperFirst(day) + " at " + clock;
    // An absent `estimated` counts as exact, so "About" appears only when the push says outright
    // that its time is an estimate.
    if (push.estimated.value_or(false))
        return "About " + lowerFirst(when);
    return when;
}

} // namespace kestrove::Copy::ProjectSettings
