/*
 * Builds the setup texts that depend on a Project, folder, key or count, and the content of the
 * marker file that ties a repository to a Project. Each function depends on its arguments alone;
 * some replace an empty name with a general phrase or choose between singular and plural.
 */
#include "KestroveKit/Copy/CopySetupFirstProject.h"

#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopyThisComputer.h"

namespace kestrove::Copy::Setup::FirstProject {

std::string whereDoesCodeLive(std::string_view projectName)
{
    // The second literal starts with the possessive ending, so it must follow the name directly:
    // "Atlas" gives "Where does Atlas’s code live".
    return "Where does " + std::string(projectName.empty() ? std::string_view("this Project") : projectName) +
           std::string(forThisComputer<"\u2019s code live on this Mac?">);
}

std::string replaceProjectDetail(std::string_view namedKey, std::string_view projectKey)
{
    return "Its .kestrove.json names " + std::string(namedKey) + ". Replace it with " + std::string(projectKey) + "?";
}

std::string folderLabel(std::string_view folderName)
{
    return std::string(folderName.empty() ? std::string_view("This folder") : folderName);
}

std::string keyHint(std::string_view typedKey)
{
    if (typedKey.empty())
        return "Two to six letters or digits. Tasks are numbered with it.";
    const std::string key(typedKey);
    // The key appears as typed, unchecked: "KV" gives "Tasks are numbered KV-1, KV-2 and on."
    return "Tasks are numbered " + key + "-1, " + key + "-2 and on.";
}

std::string noTasksYet(std::string_view leadName) { return "No Tasks yet \u00B7 Lead " + std::string(leadName); }

std::string onTheBoard(std::string_view projectName) { return std::string(projectName) + " is on the board."; }

// The key goes between the JSON quotes without escaping, so it must hold no quote or backslash;
// letters and digits fit.
std::string projectFileContent(std::string_view projectKey)
{
    return "{ \"project\": \"" + std::string(projectKey) + "\" }";
}

} // namespace kestrove::Copy::Setup::FirstProject

namespace kestrove::Copy::Setup::YourProjects {

std::string youJoined(std::string_view companyName) { return "You joined " + std::string(companyName) + "."; }

std::string membershipLine(const std::optional<std::string>& invitedBy, std::int64_t projects)
{
    // The invitation sentence carries its own trailing space, so the text stays well formed with
    // or without it.
    std::string text = invitedBy ? *invitedBy + " invited you. " : std::string();
    // Zero and negative counts end here, so countWord gets only values from 1 up.
    if (projects < 1)
        return text + "Nobody has added you to a Project yet.";
    return text + "You are on " + countWord(projects) + " Project" + (projects == 1 ? "" : "s") + ".";
}

std::string lead(std::string_view leadName) { return "Lead " + std::string(leadName); }

std::string tasksAreYours(std::int64_t count)
{
    return count == 1 ? "1 Task is yours" : std::to_string(count) + " Tasks are yours";
}

std::string projectCount(std::int64_t count)
{
    return count == 1 ? "1 Project" : std::to_string(count) + " Projects";
}

} // namespace kestrove::Copy::Setup::YourProjects
