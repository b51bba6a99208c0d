/*
 * Holds the wording for setting up a computer to record git pushes: labels, notes and failure
 * messages as constants, and functions for sentences that need a Project, folder or server name.
 * Constants that mention the Mac go through forThisComputer, and the others are plain literals.
 * The functions return strings the caller owns, so their arguments need not outlive the call.
 */
#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Recording {

// The sheet's Projects, as a screen reader hears them.
inline constexpr std::string_view thisMacProjects = "Projects";

// A new text that mentions the Mac belongs in this wrapper too, since a plain literal reads the
// same on every computer.
inline constexpr std::string_view finishSettingUp = forThisComputer<"Finish setting up this Mac">;
inline constexpr std::string_view setUp = "Set up";
inline constexpr std::string_view stoppedRecording = forThisComputer<"Kestrove stopped recording this Mac">;
// The two literals are joined before the template receives them, so the split is only layout and
// the space after "record" has to stay.
inline constexpr std::string_view keyTurnedOff =
    forThisComputer<"This Mac's recording key was turned off, so its pushes aren't sent. Set it up again to record "
                    "them.">;
inline constexpr std::string_view setUpAgain = "Set up again";
inline constexpr std::string_view sheetTitle = forThisComputer<"Record work from this Mac">;
// Promises what leaves the computer: messages, file names and line counts, but no code. The text
// does not follow the push step by itself, so a change to what is sent has to be made here as
// well.
inline constexpr std::string_view sheetIntro =
    "Kestrove adds a small step to git push in each folder. It sends only what you push: commit messages, "
    "file names and line counts, never your code. It works while Kestrove is closed.";
inline constexpr std::string_view recording = "Recording";
inline constexpr std::string_view notOnThisMac =
    forThisComputer<"Not on this Mac yet. Choose its folder, or skip if you don't work on it here.">;
inline constexpr std::string_view choose = "Choose\u2026";
inline constexpr std::string_view skip = "Skip";
inline constexpr std::string_view skippedOnThisMac = forThisComputer<"Skipped on this Mac">;
// Quotes the label held in done; the two have to change together.
inline constexpr std::string_view recordsOnDone = "Records when you press Done";
inline constexpr std::string_view addOneLine = "Add one line";
// The marker's file name is written out here, in markerNotWritten and in folderNamesOther, so
// renaming the file means editing each of them.
inline constexpr std::string_view alsoRecordClones =
    "Also record repositories I clone later. It stays quiet in any repository without a .kestrove.json.";
inline constexpr std::string_view clonesSetupFailed =
    "Kestrove couldn't set up recording for repositories you clone later.";
inline constexpr std::string_view catchUpNote =
    forThisComputer<"Then Kestrove catches up on what was pushed while this Mac wasn't set up.">;
inline constexpr std::string_view done = "Done";
inline constexpr std::string_view cancel = "Cancel";
// Points to the settings sheet by the same words as ProjectSettings::title, but as its own
// literal.
inline constexpr std::string_view noRepositoryYet =
    forThisComputer<"None of your Projects names a repository yet. Once a Project lead links one in Project settings, "
                    "set this Mac up.">;
inline constexpr std::string_view moveHereQuestion = forThisComputer<"Record this Mac's pushes here instead?">;
inline constexpr std::string_view moveHere = "Move here";
inline constexpr std::string_view folderSetupFailed =
    "Kestrove couldn't set up this folder. Choose it again to try once more.";
inline constexpr std::string_view cannotRecordFromHere =
    forThisComputer<"Kestrove can't record from where it's running now. Move it to your Applications folder, open it "
                    "from there and set this Mac up again.">;
inline constexpr std::string_view markerNotWritten =
    "Couldn't add .kestrove.json to this folder. Choose a folder you can write to.";
inline constexpr std::string_view menuCommand = forThisComputer<"Record Work from This Mac\u2026">;

// The finish-setting-up detail; `names` are the Projects still needing a folder on this Mac.
std::string needsFolders(const std::vector<std::string>& names, bool recordsSomeFolder);
// Returns folderLine unchanged when the flag is false; otherwise "acme" becomes "acme · kept your
// existing hooks".
std::string keptHooks(std::string_view folderLine, bool keptExistingHooks);
// `currentServer` receives this Mac's pushes now; `thisServer` is the app's.
std::string moveDetail(std::string_view currentServer, std::string_view thisServer);
std::string folderNamesOther(std::string_view named);
// An empty folderName reads as "This folder", here and in notAGitRepository.
std::string notARepository(std::string_view folderName);
// The Project settings' shorter note: "<folder> isn’t a git repository.".
std::string notAGitRepository(std::string_view folderName);
// "Acme and Birch need their folders. Pushes from this Mac aren't recorded yet."
std::string finishLineDetail(const std::vector<std::string>& projectNames, bool recordsSomeFolder);

} // namespace kestrove::Copy::Recording
