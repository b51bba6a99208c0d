/*
 * Keeps the fixed wordings as compile-time views and declares functions for the sentences that
 * need a name, a count or a time. The views point at literals that last as long as the program, so
 * they can be passed around freely, while the functions return strings the caller owns. Functions
 * that return an optional use the empty one for no line at all.
 */
#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/RecordingSignal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Texts of where a Project's work happens and whether this Mac records it: the recording pill and
// popover, the work-place banner and the sheet that chooses a repository, design apps or nothing.
namespace kestrove::Copy::WorkPlace {

// recordingLine returns this text and the next four for the signal kinds of the same names, so a
// rewording here changes that line too.
inline constexpr std::string_view notRecording = "Not recording";
inline constexpr std::string_view waitingForPush = "Waiting for the first push";
inline constexpr std::string_view waitingForDesign = "Waiting for the first design";
// The sentence is a template argument and the result initialises a constexpr view, so the wording
// must be a literal known at compile time.
inline constexpr std::string_view notThisMac = forThisComputer<"Recording \u00B7 not this Mac">;
inline constexpr std::string_view stopped = "Recording stopped";
inline constexpr std::string_view linkFromToday =
    "Link where it happens and each push lands on its Task, from today on.";
// The 30 days are also written out in noCodeCount's sentence; the two have to change together.
inline constexpr std::string_view noCodeHeading = "NO CODE \u00B7 LAST 30 DAYS";
// Reads the same as nothingToRecordChoice but is a constant of its own, so either can be reworded
// alone. The same goes for codeTile and code, and for designTile and design.
inline constexpr std::string_view nothingToRecordButton = "Nothing to record";
inline constexpr std::string_view linkWhereItHappens = "Link where it happens\u2026";
inline constexpr std::string_view pushesDontReach = forThisComputer<"Pushes from this Mac don't reach Kestrove yet.">;
inline constexpr std::string_view notOnThisMac = forThisComputer<"Not on this Mac">;
inline constexpr std::string_view recordThisMac = forThisComputer<"Record this Mac\u2026">;
inline constexpr std::string_view neverYourCode = "Never your code, never who was online.";
inline constexpr std::string_view change = "Change\u2026";
inline constexpr std::string_view whatIsRecorded =
    "Kestrove records what gets done on its Tasks. Never your code, and never who was online.";
inline constexpr std::string_view codeTile = "Code";
inline constexpr std::string_view ready = "Ready";
// Ends in a blank: the sheet completes the sentence.
inline constexpr std::string_view startRecordingAdds = "Start recording adds ";
inline constexpr std::string_view noRemote =
    "This repository has no remote, so there are no pushes to record. Add one, then choose the folder again.";
// The compiler joins the two literals with nothing between them; the blank at the end of the first
// keeps 'the' and 'Project' apart.
inline constexpr std::string_view differentRepository = "This folder now pushes to a different repository than the "
                                                        "Project records. Choose it again to link that one instead.";
inline constexpr std::string_view designTile = "Design";
inline constexpr std::string_view designNote = "When agents design in Paper or other apps, it lands on the Task.";
inline constexpr std::string_view docsTile = "Docs, spreadsheets and other apps";
inline constexpr std::string_view later = "Later";
inline constexpr std::string_view nothingToRecord = "This Project has nothing to record";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view startRecording = "Start recording";
// Runs whereQuestion and the opening of pickAny together, so a change to either wording needs one
// here.
inline constexpr std::string_view whereQuestionPickAny = "Where does its work happen? Pick any.";
inline constexpr std::string_view whereQuestion = "Where does its work happen?";
inline constexpr std::string_view pickAny = "Pick any. Kestrove records what lands there.";
inline constexpr std::string_view gitRepository = "A git repository";
inline constexpr std::string_view designApps = "Paper and other design apps";
inline constexpr std::string_view plansOpsMarketing = "Plans, ops, marketing";
inline constexpr std::string_view code = "Code";
inline constexpr std::string_view design = "Design";
inline constexpr std::string_view nothingToRecordChoice = "Nothing to record";
inline constexpr std::string_view chooseFolder = "Choose folder\u2026";
inline constexpr std::string_view skipNote = "Skip it and the Project page asks again.";

// The caller formats the instants inside recording lines.
using TimeText = std::function<std::string(Instant)>;

// None for `none`.
std::optional<std::string> recordingLine(const RecordingSignal& signal, const TimeText& timeText);
// Names the later of the two; the push when they are equal.
std::string recordingSince(std::optional<Instant> lastPush, std::optional<Instant> lastDesign,
                           const TimeText& timeText);
std::string notBeingRecorded(std::string_view projectName);
std::string thisMacNotRecording(std::string_view projectName);
std::string noCodeCount(int count);
// An absent name and an empty one both give the sentence that speaks of the Project lead without
// naming anyone.
std::string leadCanLink(std::optional<std::string_view> leadName);
// True speaks of a push, false of a design.
std::string firstLanded(bool wasPush);
// Nothing when there is no name, since the sentence has no general form to fall back on.
std::optional<std::string> seeThemOn(std::optional<std::string_view> name);
// One gives 'Recording · 1 commit this week'; other counts, zero included, take 'commits'.
std::string commitsThisWeek(int count);
// timeText is finished text here and in designLast, not the TimeText function that recordingLine
// calls.
std::string lastPush(std::string_view timeText);
// Gives, for example, 'Design · Paper · last design 09:05, on Home page'; the part from the comma
// on appears only with a taskText.
std::string designLast(std::string_view app, std::string_view timeText, std::optional<std::string_view> taskText);
// The counterpart of designLast for an app that has no design time to show.
std::string designNothingYet(std::string_view app);
std::string whereDoesWorkHappen(std::string_view projectName);
std::string whereDoesCodeLive(std::string_view projectName);

} // namespace kestrove::Copy::WorkPlace
