/*
 * Builds the sentences about recording pushes that depend on names, counts or a flag. Two
 * functions word the missing-folder notice by the number of Projects, and the others put a folder,
 * server or Project name into a fixed sentence. Each returns a new string and keeps nothing
 * between calls.
 */
#include "KestroveKit/Copy/CopyRecording.h"

namespace kestrove::Copy::Recording {

std::string needsFolders(const std::vector<std::string>& names, bool recordsSomeFolder)
{
    std::string text;
    switch (names.size()) {
    case 0:
        text = "Your Projects";
        break;
    case 1:
        text = names[0];
        break;
    case 2:
        text = names[0] + " and " + names[1];
        break;
    default:
        // Names two Projects and counts the rest: five names end in "and 3 more". The size is at
        // least 3 here, so the unsigned subtraction cannot wrap.
        text = names[0] + ", " + names[1] + " and " + std::to_string(names.size() - 2) + " more";
        break;
    }
    // Zero takes the plural too, because its text is "Your Projects".
    text += names.size() == 1 ? " needs its folder." : " need their folders.";
    text += recordsSomeFolder ? forThisComputer<" Their pushes from this Mac aren't recorded yet.">
                              : forThisComputer<" Pushes from this Mac aren't recorded yet.">;
    return text;
}

std::string keptHooks(std::string_view folderLine, bool keptExistingHooks)
{
    std::string text(folderLine);
    if (keptExistingHooks)
        text += " \u00B7 kept your existing hooks";
    return text;
}

std::string moveDetail(std::string_view currentServer, std::string_view thisServer)
{
    std::string text(forThisComputer<"Pushes from this Mac are recorded on ">);
    text.append(currentServer);
    text += " now. Setting up here moves every folder to ";
    text.append(thisServer);
    text += ", and ";
    text.append(currentServer);
    text += " stops getting them.";
    return text;
}

std::string folderNamesOther(std::string_view named)
{
    return "This folder's .kestrove.json names " + std::string(named) + " now. Choose another folder for this Project.";
}

std::string notARepository(std::string_view folderName)
{
    // An empty name would leave the sentence without a subject. The explicit string_view gives
    // both branches of the conditional the same type.
    return std::string(folderName.empty() ? std::string_view("This folder") : folderName) +
           " isn't a git repository. Choose the folder you cloned.";
}

std::string notAGitRepository(std::string_view folderName)
{
    // Uses the typographic apostrophe where notARepository has a straight one, so the shared words
    // differ byte for byte.
    return std::string(folderName.empty() ? std::string_view("This folder") : folderName) +
           " isn\u2019t a git repository.";
}

std::string finishLineDetail(const std::vector<std::string>& projectNames, bool recordsSomeFolder)
{
    // Gives the same text as needsFolders for the same arguments, so a change of wording in one
    // has to be repeated in the other.
    std::string names;
    const auto count = projectNames.size();
    if (count == 0) names = "Your Projects";
    else if (count == 1) names = projectNames[0];
    else if (count == 2) names = projectNames[0] + " and " + projectNames[1];
    else names = projectNames[0] + ", " + projectNames[1] + " and " + std::to_string(count - 2) + " more";
    names += count == 1 ? " needs its folder." : " need their folders.";
    names += ' ';
    names += recordsSomeFolder ? forThisComputer<"Their pushes from this Mac aren't recorded yet.">
                               : forThisComputer<"Pushes from this Mac aren't recorded yet.">;
    return names;
}

} // namespace kestrove::Copy::Recording
