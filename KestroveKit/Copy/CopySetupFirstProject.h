/*
 * Holds the texts for starting a first Project, linking its code folder and showing a new member
 * their Projects. Many constants are pieces of a sentence that wraps a file name, a folder name or
 * a link, so their spaces and punctuation belong to the joins. The functions declared below them
 * fill in names, keys and counts.
 */
#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::Copy::Setup::FirstProject {

inline constexpr std::string_view heading = "Start your first Project.";
inline constexpr std::string_view subheading = "Tasks and agents gather on it.";
inline constexpr std::string_view projectName = "Project name";
inline constexpr std::string_view namePlaceholder = "For example, Website relaunch";
inline constexpr std::string_view key = "Key";
inline constexpr std::string_view routeColour = "Route colour";
inline constexpr std::string_view createProject = "Create Project";
inline constexpr std::string_view creatingProject = "Creating Project";
inline constexpr std::string_view chooseFolder = "Choose folder\u2026";
inline constexpr std::string_view chooseAnother = "Choose another\u2026";
inline constexpr std::string_view change = "Change\u2026";
inline constexpr std::string_view link = "Link";
inline constexpr std::string_view chooseClonedFolder = "Choose the folder you cloned. Any folder inside it works too.";
// The marker file's name goes between this and linkNoteEnd: "adds a small .kestrove.json file
// there". Each half brings the space on its side of the name.
inline constexpr std::string_view linkNoteStart =
    "Kestrove links the Project to the folder\u2019s GitHub repository and adds a small ";
inline constexpr std::string_view linkNoteEnd = " file there, so Claude Code files its work under this Project.";
// Starts with a space because the folder's name comes before it; folderLabel gives "This folder"
// when there is no name.
inline constexpr std::string_view notAGitRepository = " isn\u2019t a git repository.";
inline constexpr std::string_view chooseCodeFolder = "Choose the folder you cloned, the one that holds your code.";
inline constexpr std::string_view addFileYourself = "Or add the file yourself";
// First of three pieces: the file name follows this one, inTopFolder comes next, then the name of
// a neighbouring entry, and andCommit closes the sentence.
inline constexpr std::string_view saveAs = "Save as ";
inline constexpr std::string_view inTopFolder = " in the top folder of your repository, next to ";
inline constexpr std::string_view andCommit = ", and commit it.";
// The name is also written out in projectFileNotAdded and in replaceProjectDetail, so a change
// here has to be made in both of those too.
inline constexpr std::string_view projectFileName = ".kestrove.json";
inline constexpr std::string_view willLand = "Pull requests and pushes to this repository will land on its board.";
// The text is a template argument of forThisComputer, so it has to be a literal known at compile
// time.
inline constexpr std::string_view noGitHubRepository =
    forThisComputer<"No GitHub repository found for this folder. Claude Code on this Mac still works; pull requests "
                    "link once it is on GitHub.">;
inline constexpr std::string_view projectFileNotAdded =
    "Couldn\u2019t add .kestrove.json to this folder. Add it yourself below.";
inline constexpr std::string_view replaceProjectQuestion = "Replace the Project this repository names?";
inline constexpr std::string_view replace = "Replace";
// createAddsEnd continues this after the file name and starts with a space of its own.
inline constexpr std::string_view createAddsStart = "Create Project adds ";
inline constexpr std::string_view createAddsEnd =
    " to this folder. Commit it with your next change so your team\u2019s agents find the Project too.";
// addedEnd starts with the full stop, so the file name must follow this directly and bring no
// punctuation.
inline constexpr std::string_view added = "Added ";
inline constexpr std::string_view addedEnd =
    ". Commit it with your next change so your team\u2019s agents find the Project too.";

std::string whereDoesCodeLive(std::string_view projectName);
// namedKey is the key the file holds now and projectKey the one to write; swapping them reverses
// the question.
std::string replaceProjectDetail(std::string_view namedKey, std::string_view projectKey);
std::string folderLabel(std::string_view folderName);
// An empty key gives the rule for choosing one; anything else gives an example of Task numbers
// made with it.
std::string keyHint(std::string_view typedKey);
std::string noTasksYet(std::string_view leadName);
std::string onTheBoard(std::string_view projectName);
// The marker file's one line: { "project": "KV" }.
std::string projectFileContent(std::string_view projectKey);

} // namespace kestrove::Copy::Setup::FirstProject

namespace kestrove::Copy::Setup::YourProjects {

inline constexpr std::string_view heading = "Here is where you work.";
inline constexpr std::string_view whenLeadAdds = "When a lead adds you to a Project, it shows here and on your board.";
inline constexpr std::string_view nothingAssigned = "Nothing assigned yet";

// The caller passes "the company" when the user has none.
std::string youJoined(std::string_view companyName);
// Without invitedBy the line starts at the Project count. A count below 1 says that nobody has
// added the user yet.
std::string membershipLine(const std::optional<std::string>& invitedBy, std::int64_t projects);
std::string lead(std::string_view leadName);
// Zero takes the plural: "0 Tasks are yours".
std::string tasksAreYours(std::int64_t count);
std::string projectCount(std::int64_t count);

} // namespace kestrove::Copy::Setup::YourProjects
