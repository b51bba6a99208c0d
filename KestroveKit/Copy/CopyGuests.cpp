/*
 * Assembles the sentences for guests, new Projects and sidebar categories. The functions pass
 * their fixed pieces and the caller's values in reading order to joined, which appends them into a
 * new string. Only deleteMessage and foldedLabel choose between wordings, by the number of
 * Projects.
 */
#include "KestroveKit/Copy/CopyGuests.h"

#include <initializer_list>

namespace kestrove::Copy {

namespace {

// Adds no separators, so the callers' literals carry the spaces and punctuation around each value.
// The pieces are views, and the text they refer to must last until this returns.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

} // namespace

namespace Guests {

std::string guestsOn(std::string_view project) { return joined({"Guests on ", project}); }

std::string explanation(std::string_view company)
{
    return joined({"Guests are people outside ", company,
                   ". A guest sees this Project's Timeline and board and adds Tasks to its Backlog. They move "
                   "nothing, and see no other Project."});
}

std::string inviteDetail(std::string_view project)
{
    return joined({"They get a code by email. Using it lets them in to ", project, " as a guest."});
}

std::string yourTaskGoesTo(std::string_view stage)
{
    return joined({"Your Task goes to ", stage,
                   " for the team to pick up. You can change it while it is still there."});
}

std::string noLongerHasAccess(std::string_view name, std::string_view project)
{
    return joined({name, " no longer has access to ", project, "."});
}

std::string removeDetail(std::string_view project)
{
    return joined({"They lose access to ", project, ". The Tasks they added stay."});
}

std::string removeFrom(std::string_view name, std::string_view project)
{
    return joined({"Remove ", name, " from ", project, "?"});
}

} // namespace Guests

namespace NewProject {

std::string createdToast(std::string_view project)
{
    return joined({project, " created. Only you and the company's admins can see it until you add people."});
}

std::string canNowSee(std::string_view people, std::string_view project)
{
    return joined({people, " can now see ", project, "."});
}

std::string codeJoinsProject(std::string_view company, std::string_view project)
{
    return joined({"They join ", company, " as a member, and ", project, " with it, when they use the code."});
}

std::string needsInvitation(std::string_view company)
{
    return joined({"Someone who isn't in ", company, " yet needs an invitation from one of its admins."});
}

std::string everyoneAlreadyOn(std::string_view company)
{
    return joined({"Everyone in ", company, " is already on this Project."});
}

} // namespace NewProject

namespace Categories {

std::string newProjectIn(std::string_view category) { return joined({"New Project in ", category}); }

// The curly quotes are written as escapes, so they don't depend on how the compiler reads the
// source file's encoding.
std::string deleteTitle(std::string_view category) { return joined({"Delete \u201C", category, "\u201D?"}); }

std::string deleteMessage(const std::vector<std::string>& projectNames)
{
    // Shared by all the cases, so each message ends with the same assurance, and an empty category
    // gets this sentence alone.
    constexpr std::string_view closing = "No Project, Task or Evidence is deleted.";
    switch (projectNames.size()) {
    case 0:
        return std::string(closing);
    case 1:
        // The verb follows the count: one Project "moves", two or more "move".
        return joined({projectNames[0], " moves to Uncategorised. ", closing});
    case 2:
        return joined({projectNames[0], " and ", projectNames[1], " move to Uncategorised. ", closing});
    default:
        // The temporary from to_string lives until the whole expression ends, after joined has
        // copied it. Five names give "5 Projects move to Uncategorised." and the closing sentence.
        return joined({std::to_string(projectNames.size()), " Projects move to Uncategorised. ", closing});
    }
}

std::string foldedLabel(std::string_view category, std::int64_t projectCount)
{
    // One Project in Research gives "Research, 1 Project, folded"; a count of 0 takes the plural.
    return joined({category, ", ", std::to_string(projectCount), projectCount == 1 ? " Project" : " Projects",
                   ", folded"});
}

} // namespace Categories

} // namespace kestrove::Copy
