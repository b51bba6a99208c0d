/*
 * Holds the wording for a Project's guests, for creating a Project and adding people, and for
 * grouping Projects into categories. Each area has its own namespace, so short names such as title
 * can repeat without clashing. The constants are ready to show, while the functions return new
 * strings with the caller's names or counts set into them. Names go in exactly as given, with no
 * check for empty text.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Guests of a Project, the new-Project and add-people sheets, and the sidebar's categories.
namespace kestrove::Copy::Guests {

// The ellipsis stands in the source as a character, not an escape, so the file has to be read in
// the encoding it was saved in. The same goes for the shortcut symbols in emptyDashboard.
inline constexpr std::string_view guestsMenu = "Guests…";
inline constexpr std::string_view title = "Guests";
inline constexpr std::string_view capturedBy = "Captured by";
inline constexpr std::string_view inviteAGuest = "Invite a guest";
inline constexpr std::string_view inviteGuest = "Invite guest";
inline constexpr std::string_view inviting = "Inviting";
inline constexpr std::string_view noGuestsYet = "No guests yet.";
// NewProject has its own constant with the same words. A change to one leaves the other as it was.
inline constexpr std::string_view invitedNotJoined = "Invited, not joined yet";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view youAreAGuest = "You're a guest here. Follow the work and add Tasks to the Backlog.";
inline constexpr std::string_view whatAGuestSees =
    "You see the Projects you were invited to: their boards and Work History. You add Tasks to their Backlogs.";

std::string guestsOn(std::string_view project);
std::string explanation(std::string_view company);
std::string inviteDetail(std::string_view project);
// The stage is the Project's Backlog.
std::string yourTaskGoesTo(std::string_view stage);
// Both parameters have the same type, so swapped arguments still compile and give a sentence with
// the person and the Project reversed. The same holds for removeFrom.
std::string noLongerHasAccess(std::string_view name, std::string_view project);
std::string removeDetail(std::string_view project);
std::string removeFrom(std::string_view name, std::string_view project);

} // namespace kestrove::Copy::Guests

namespace kestrove::Copy::NewProject {

// A using-directive for both this namespace and Guests would make a bare title ambiguous, so
// qualify the name where both are in use.
inline constexpr std::string_view title = "New Project";
// createdToast repeats who can see a new Project, so the two texts need to change together.
inline constexpr std::string_view privacyNote =
    "A new Project is private to you and the company's admins until you add people. You lead it.";
// States the key's rule for the reader and checks nothing. By this wording "AB2" fits, while "2AB"
// starts with a digit and "A" is too short.
inline constexpr std::string_view keyRule =
    "2 to 6 letters or digits, starting with a letter. Task identifiers start with it.";
inline constexpr std::string_view briefDetail = "The agreed goals, scope and constraints. You can write it later.";
inline constexpr std::string_view create = "Create Project";
inline constexpr std::string_view creating = "Creating Project";
// The shortcut is spelled out in the sentence and doesn't follow a change to the menu's key
// binding.
inline constexpr std::string_view emptyDashboard =
    "Projects you start or are added to appear here. Start one with New Project (⇧⌘N).";
inline constexpr std::string_view colourDetail = "Identifies the Project on boards and maps. It never means a status.";
inline constexpr std::string_view addPeopleDetail =
    "People from the company who are not on this Project yet. They join as members.";
inline constexpr std::string_view addPeopleTitle = "Add people";
inline constexpr std::string_view addPeople = "Add people…";
inline constexpr std::string_view inviteSomeoneNew = "Invite someone new";
inline constexpr std::string_view invitedNotJoined = "Invited, not joined yet";
inline constexpr std::string_view couldntReadWho = "Couldn't read who can be added.";
inline constexpr std::string_view people = "People";
inline constexpr std::string_view whoAddsPeople = "Project leads and the company's admins add people.";

std::string createdToast(std::string_view project);
// The added names arrive already joined as one text.
std::string canNowSee(std::string_view people, std::string_view project);
// The company comes first, then the Project, matching their order in the sentence.
std::string codeJoinsProject(std::string_view company, std::string_view project);
std::string needsInvitation(std::string_view company);
std::string everyoneAlreadyOn(std::string_view company);

} // namespace kestrove::Copy::NewProject

namespace kestrove::Copy::Categories {

inline constexpr std::string_view projects = "Projects";
// deleteMessage writes this word into its own sentences, so renaming the group here means editing
// those too.
inline constexpr std::string_view uncategorised = "Uncategorised";
inline constexpr std::string_view newCategory = "New category";
inline constexpr std::string_view moveToCategory = "Move to category";
inline constexpr std::string_view rename = "Rename";
inline constexpr std::string_view moveUp = "Move Up";
inline constexpr std::string_view moveDown = "Move Down";
inline constexpr std::string_view deleteMenu = "Delete…";
inline constexpr std::string_view deleteCategory = "Delete category";
inline constexpr std::string_view dragProjectHere = "Drag a Project here";
inline constexpr std::string_view categoryName = "Category name";
inline constexpr std::string_view renameProject = "Rename Project";
inline constexpr std::string_view projectName = "Project name";

std::string newProjectIn(std::string_view category);
std::string deleteTitle(std::string_view category);
// What becomes of the category's Projects, named while there are at most two.
std::string deleteMessage(const std::vector<std::string>& projectNames);
// The name, count and state are separated by commas in one text, and only a count of 1 uses the
// singular "Project".
std::string foldedLabel(std::string_view category, std::int64_t projectCount);

} // namespace kestrove::Copy::Categories
