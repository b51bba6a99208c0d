/*
 * Supplies the wording of one settings sheet. Fixed texts are compile-time constants, while texts
 * that need a section, a name, a count or a push time come from the functions declared with them.
 * The Section enum is the key to the sheet: sections() lists its values, and the title, symbol and
 * summary functions each take one of them. Wording that differs by computer is settled at compile
 * time, so the constants can be read in any order.
 */
#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Wire/StringEnum.h"
#include "Platform/Calendar.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Texts of the Project settings sheet: its heading, its six sections and the texts of the
// people, brief, board, code and agents sections.
namespace kestrove::Copy::ProjectSettings {

// The shown section, as a screen reader hears it.
inline constexpr std::string_view section = "Section";

// The sheet's tabs in the order it lists them; built from a raw value by fromRawValue<Section>,
// which knows no other spelling.
KESTROVE_STRING_ENUM(Section, (people, "people"), (brief, "brief"), (client, "client"), (board, "board"),
                     (code, "code"), (ai, "ai"));

// Returns a view, not a string, so the text behind it has to outlive the call. A view of a string
// built inside the function would dangle as soon as it returned.
std::string_view sectionTitle(Section section);
// The name of the section's system symbol image.
std::string_view sectionSymbol(Section section);
constexpr std::array<Section, 6> sections()
{
    // Repeats the enum's values by hand. A seventh section added only to the enum still compiles,
    // but a loop over this array would pass it by, so the list and the size 6 have to grow with
    // it.
    return {Section::people, Section::brief, Section::client, Section::board, Section::code, Section::ai};
}

// With inline, each constant is one object shared by all sources that include the header;
// constexpr alone would give each source its own.
inline constexpr std::string_view title = "Project settings";
inline constexpr std::string_view savesAsYouGo = "Changes save as you make them.";
inline constexpr std::string_view members = "Members";
// The escape is a single ellipsis character, so a comparison with three full stops fails. In UTF-8
// it takes three bytes, which size() counts.
inline constexpr std::string_view removeFromProject = "Remove from Project\u2026";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view whoAddsPeople = "Who adds people";
// The compiler joins the two literals without adding anything, so the space after "their" is what
// keeps it apart from "sidebar".
inline constexpr std::string_view peopleAddedNote = "People added join as members and see the Project in their "
                                                    "sidebar. Guests are always invited by a lead.";
inline constexpr std::string_view leadsAddPeopleNote = "On this Project, its leads and the company's admins add people.";
inline constexpr std::string_view guests = "Guests";
inline constexpr std::string_view inviteGuest = "Invite guest\u2026";
inline constexpr std::string_view manage = "Manage\u2026";
inline constexpr std::string_view noGuests = "No guests yet";
inline constexpr std::string_view purposeNote = "Its first paragraph shows at the top of the Project\u2019s Overview.";
inline constexpr std::string_view stages = "Stages";
inline constexpr std::string_view rename = "Rename";
inline constexpr std::string_view priorityNote =
    "Higher in a column is picked up sooner. Members choose for the Tasks they add.";
inline constexpr std::string_view labels = "Labels";
inline constexpr std::string_view addLabel = "Add label";
inline constexpr std::string_view fields = "Fields";
inline constexpr std::string_view addField = "Add field";
inline constexpr std::string_view noFields = "No fields yet";
inline constexpr std::string_view labelsFieldsNote = "For people and agents to read. Labels and fields never change a "
                                                     "Task\u2019s priority, stage or readiness.";
inline constexpr std::string_view defaultForNewTasks = "Default for new Tasks";
inline constexpr std::string_view defaultForAgents = "Default for agents";
inline constexpr std::string_view timelineTells = "The Timeline tells";
inline constexpr std::string_view taggedUntilCompleted = "Tagged until it is completed";
// Quotes the stage names as plain text, so it does not follow when those names change elsewhere.
inline constexpr std::string_view reviewSwitchedOffNote =
    "Switched off, work in Review is listed under Being built instead.";
inline constexpr std::string_view leadsChangeThese = "Project leads change these.";
inline constexpr std::string_view repository = "Repository";
inline constexpr std::string_view forEveryone = "For everyone on the Project";
inline constexpr std::string_view remote = "Remote";
inline constexpr std::string_view notLinked = "Not linked";
inline constexpr std::string_view changeEllipsis = "Change\u2026";
inline constexpr std::string_view chooseFolder = "Choose folder\u2026";
inline constexpr std::string_view chooseAnotherFolder = "Choose Another Folder\u2026";
inline constexpr std::string_view typeTheRemote = "Type the Remote\u2026";
inline constexpr std::string_view unlink = "Unlink";
inline constexpr std::string_view unlinkQuestion = "Unlink the repository?";
inline constexpr std::string_view unlinkNote =
    "Pushes to it will no longer be recorded on this Project, for anyone. You can link it again later.";
inline constexpr std::string_view remotePlaceholder = "git@host:owner/name.git";
// What the remote field's Return and Escape do, told as its actions.
inline constexpr std::string_view saveRemote = "Save";
inline constexpr std::string_view cancelRemote = "Cancel";
inline constexpr std::string_view lastPushRecorded = "Last push recorded";
// The matching rule and "Any git host works" are written out again in chooseFolderNote, so a
// change to how pushes are matched has to be made in both texts.
inline constexpr std::string_view repositoryNote =
    "Every push to this repository is recorded on its Task, matched by the branch name or a Task named in the "
    "commit. Any git host works. Nothing pushed moves a Task on its own.";
inline constexpr std::string_view chooseFolderNote =
    "Choose the folder that holds the code and Kestrove reads its remote. Then every push to it is recorded on its "
    "Task, matched by the branch name or a Task named in the commit. Any git host works.";
inline constexpr std::string_view leadsChangeIt = "Project leads change it.";
// The text is a template argument, so it must be known at compile time; a string built at run time
// cannot pass through forThisComputer.
inline constexpr std::string_view onThisMac = forThisComputer<"On this Mac">;
inline constexpr std::string_view onlyYou = "Only you";
inline constexpr std::string_view folder = "Folder";
// Both names are spelled out here. A Mac gets "Show in Finder" and any other value of thisComputer
// gets "Show in File Manager"; as the condition is constant, nothing is tested at run time.
inline constexpr std::string_view showInFinder =
    thisComputer == Computer::mac ? "Show in Finder" : "Show in File Manager";
inline constexpr std::string_view agentsRecordDesignIn = "Agents record design work in";
inline constexpr std::string_view designNote =
    "Design goes on a design Subtask, credited to whoever asked, and waits in Review there. The card stays with its "
    "developer. An app appears here the first time an agent works in it.";

// `people`: the Project's people who are not guests.
std::string sectionSummary(Section section, std::string_view projectName, std::int64_t people,
                           const std::optional<ProjectConcourse>& concourse);
std::string removeNote(std::string_view projectName);
// A bool leaves room for two choices; a third way of adding people would need another parameter
// type.
std::string whoAddsPeopleChoice(bool onlyLeads);
std::string invitationsWaiting(std::int64_t count);
std::string markerAdded(std::string_view folderName);
std::string folderNote(std::string_view projectName);
// 'Today at 09:05', 'About yesterday at 14:30'; the day in `locale`, the clock in the calendar's
// zone.
std::string lastPush(const ProjectLastPush& push, platform::Instant now, const platform::Calendar& calendar,
                     std::string_view locale);

} // namespace kestrove::Copy::ProjectSettings
