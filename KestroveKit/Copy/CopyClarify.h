/*
 * Holds the fixed wording and declares the built sentences for two features: Claude's rewriting of
 * hand-made Tasks, and adding call transcripts to Projects. Fixed texts are inline constexpr views
 * over literals, so including this header in many places still gives one object each, and the
 * views stay valid for the whole run. Sentences that depend on a date, a count or a record are
 * returned as new strings.
 */
#pragma once

#include "KestroveKit/Records/CallTranscript.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The AI clarification of hand-made Tasks.
namespace kestrove::Copy::Clarify {

inline constexpr std::string_view processing = "Processing";
inline constexpr std::string_view readingTask =
    "Claude is reading this Task to make it clear to anyone who picks it up.";
inline constexpr std::string_view adjustedByAI = "Adjusted by AI";
inline constexpr std::string_view showTyped = "Show what was typed";
inline constexpr std::string_view hideTyped = "Hide what was typed";
inline constexpr std::string_view titleAsTyped = "Title as typed";
inline constexpr std::string_view descriptionAsTyped = "Description as typed";
inline constexpr std::string_view noDescriptionTyped = "No description was typed.";
inline constexpr std::string_view putBackTyped = "Put back what was typed";
// The same words as the action above with a full stop: this one is a sentence that reports the
// result, so keep the two in step.
inline constexpr std::string_view putBackDone = "Put back what was typed.";
// Explains why the typed text stays out of reach: putting it back would overwrite the later edit.
inline constexpr std::string_view editedSince = "Edited since, so what was typed can’t be put back over the edit.";
inline constexpr std::string_view settingTitle = "Clarify the Tasks I capture";
// The adjacent literals are joined into one string, so each piece but the last must keep its
// trailing space or two words run together. The text also promises that typed words are kept and
// that a question is asked once, so it has to change if that behaviour does.
inline constexpr std::string_view settingDetail =
    "When you add a Task by hand, Claude checks it reads clearly to anyone on the Project and rewrites the title "
    "and description if it can add missing context. What you typed is kept and can be put back. If it can’t tell "
    "what you meant, it asks you once in Waiting on you.";
inline constexpr std::string_view settingScope = "It works on Projects where your company’s AI is on.";

// The date as day and abbreviated month in the caller's locale and calendar zone.
std::string rewroteNote(platform::Instant instant, const platform::Calendar& calendar, std::string_view locale);
// Puts the curly quotes and the full stop around the title itself, so pass the bare title.
std::string capturedFromCall(std::string_view callTitle);

} // namespace kestrove::Copy::Clarify

// Call transcripts: the add-transcript sheet, the recent list and the Daily Brief's queue.
namespace kestrove::Copy::Transcripts {

// Differs from the next text by the article alone; they are separate constants, so a change of
// wording has to be made in both.
inline constexpr std::string_view addCallTranscript = "Add call transcript";
inline constexpr std::string_view addACallTranscript = "Add a call transcript";
inline constexpr std::string_view sheetIntro =
    "Kestrove works out which Projects the call is about. Each gets its part of the transcript, Tasks in its "
    "Backlog for what the call left to do, and its decisions for the Project’s lead to confirm.";
inline constexpr std::string_view meetingName = "Meeting name";
inline constexpr std::string_view meetingNamePlaceholder = "Kestrove weekly";
inline constexpr std::string_view meetingNameHelp = "The name helps tell which Project the call is about.";
inline constexpr std::string_view transcript = "Transcript";
inline constexpr std::string_view pasteOrChoose = "Paste the transcript, or choose a file";
inline constexpr std::string_view chooseFile = "Choose file…";
inline constexpr std::string_view fileKinds = "WebVTT, SRT, plain text or Markdown";
inline constexpr std::string_view addTranscript = "Add transcript";
inline constexpr std::string_view unreadableFile = "Kestrove couldn’t read that file as text.";
inline constexpr std::string_view recentTranscripts = "Your recent transcripts";
// Ends in a space, as does the text after it, so that a reason can be appended directly; trimming
// it would join the two sentences.
inline constexpr std::string_view fileNotOpened = "That file could not be opened. ";
inline constexpr std::string_view fileNotRead = "That file could not be read. ";
// Also what statusLine returns for a transcript that needs a Project and carries no detail of its
// own.
inline constexpr std::string_view whichProject = "Which Project is this call about?";
inline constexpr std::string_view chooseItsProjects = "Choose its Projects";
inline constexpr std::string_view addToTheseProjects = "Add to these Projects";
// statusLine has its own literal of this wording with a full stop for a dismissed transcript, so
// changing one does not change the other.
inline constexpr std::string_view notAboutAProject = "Not about a Project";
inline constexpr std::string_view wholeTranscriptEach = "Each Project you choose gets the whole transcript.";
inline constexpr std::string_view callTranscript = "Call transcript";
inline constexpr std::string_view adding = "Adding";
// Between the parts of a transcript's line ("Choose its Projects · 2 hr. ago").
inline constexpr std::string_view separator = "·";

// "Transcript added to 1 Project." or "Transcript added to 3 Projects.".
std::string addedToProjects(std::int64_t count);

// The Projects a sorted call went to are joined as the user's locale joins a list.
std::string statusLine(const CallTranscript& transcript);
// The locale affects how the Project names are joined and nothing else in the sentence.
std::string statusLine(const CallTranscript& transcript, std::string_view locale);
// Gives a sentence for every reading, a missing one included, and shows the placement's summary
// once the transcript has been read.
std::string placementLine(const CallTranscript::Placement& placement);
// Nothing for an unknown reading or none.
std::optional<std::string> readingLine(const std::optional<SourceReading>& reading);

} // namespace kestrove::Copy::Transcripts
