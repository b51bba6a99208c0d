/*
 * Holds the fixed wording of the knowledge page and the record sheet as compile-time constants,
 * and declares the functions that build sentences around a name, a date or a count. The constants
 * are views of string literals, so they stay valid for the whole run and can be kept without
 * copying. The functions that build text return strings that own it. Two namespaces keep repeated
 * short names such as cancel apart. Some constants also feed a function or addSheetModes, so
 * rewording one can change several texts.
 */
#pragma once

#include "Platform/Time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts of the Project's Knowledge page, the knowledge rail, source rows, the add-source sheet
// and knowledge items. Counts are written in plain digits.
namespace kestrove::Copy::Knowledge {

inline constexpr std::string_view agreed = "Agreed";
inline constexpr std::string_view stillOpen = "Still open";
inline constexpr std::string_view sources = "Sources";
inline constexpr std::string_view replacedRejectedAnswered = "Replaced, rejected and answered";
inline constexpr std::string_view agreedNote = "Binding until a project lead replaces it";
inline constexpr std::string_view stillOpenNote = "Agents ask before acting on these";
inline constexpr std::string_view pastNote = "Kept so the reasoning is never lost. Agents don't treat these as current.";
inline constexpr std::string_view pageIntro =
    "Agents read this before they start a Task. Every entry points back to the source it came from.";
// addButton returns this text for a single new source and also when both counts are 0, so
// rewording it changes that button too.
inline constexpr std::string_view addSource = "Add source";
inline constexpr std::string_view record = "Record";
// The answer parameter of answeredBy hides this constant inside that function.
inline constexpr std::string_view answer = "Answer";
// nothingAgreedYet names the same "Waiting on you" place in a literal of its own, so a new name
// has to be written in both.
inline constexpr std::string_view reviewInWaitingOnYou = "Review in Waiting on you";
inline constexpr std::string_view dropFilesHere = "Drop files here";
inline constexpr std::string_view sourceExamples = "Call transcripts, PDFs, specs, designs";
inline constexpr std::string_view dropToAdd = "Drop to add to this Project";
inline constexpr std::string_view agentAccessNote =
    "Agents read sources with your access and never see ones excluded from AI.";
inline constexpr std::string_view searchPlaceholder = "Search what the Project knows";
// What a screen reader hears of the search field's spinner while a search waits or runs.
inline constexpr std::string_view searching = "Searching";
// The escape is the Command key sign. The shortcut is only text here and binds nothing, so it has
// to be kept in step with the real key.
inline constexpr std::string_view searchHelp = "Search what the Project knows (\u2318F)";
inline constexpr std::string_view closeSearch = "Close search";
// The escapes show as the Shift and Command signs before R. As with searchHelp, the text has to
// follow the key binding.
inline constexpr std::string_view recordHelp =
    "Record a decision, requirement, constraint, assumption or open question (\u21E7\u2318R)";
// What a search result without a source is announced as.
inline constexpr std::string_view resultWithoutSource = "Source";
inline constexpr std::string_view noPassagesMatch = "No passages match.";
inline constexpr std::string_view emptyTitle = "Start with what you already have.";
// The two literals join into one string; the space that ends the first keeps "them" and "and"
// apart.
inline constexpr std::string_view emptyBody = "Add a call transcript, the spec or your brand rules. Kestrove reads them "
                                              "and suggests what was agreed. You decide what stays.";
inline constexpr std::string_view dropAnywhere = "Drop files anywhere on this page";
// Wording only: this list does not decide which files are accepted, so it has to match the code
// that does.
inline constexpr std::string_view acceptedFormats = "PDF, Word, Markdown, text, or a .vtt / .srt transcript";
inline constexpr std::string_view chooseFiles = "Choose files";
// Also the middle entry of addSheetModes, so a new wording shows up as that mode's name too.
inline constexpr std::string_view pasteText = "Paste text";
inline constexpr std::string_view addLink = "Add a link";
inline constexpr std::string_view goodFirstSources = "Good first sources";
inline constexpr std::string_view alreadyKnowDecision = "Already know a decision?";
inline constexpr std::string_view recordItYourself = "Record it yourself";
inline constexpr std::string_view nothingAgreedYet =
    "Nothing agreed yet. Proposals from your sources wait in Waiting on you.";
inline constexpr std::string_view addSheetNote =
    "We read each source and suggest what was agreed. Nothing is added to the record until you accept it.";
inline constexpr std::string_view modeFiles = "Files";
inline constexpr std::string_view modeLink = "Link";
inline constexpr std::string_view dropMore = "Drop more, or choose files";
inline constexpr std::string_view dropOrChoose = "Drop files here, or choose";
inline constexpr std::string_view agentsCanRead = "Agents can read these";
// The title parameters of appliesToTask and appliesToDeliverable hide this constant inside those
// functions.
inline constexpr std::string_view title = "Title";
inline constexpr std::string_view pasteHint =
    "Paste a transcript, spec or document. Speaker turns and Markdown headings become passages.";
inline constexpr std::string_view address = "Address";
inline constexpr std::string_view whatItSays = "What it says";
inline constexpr std::string_view linkTextHint = "Paste the text or a summary, so agents can read it";
inline constexpr std::string_view unreadableFile = "Kestrove can't read the text in this file.";
// addedCount names Claude as well, in text of its own, so a change of that name has to reach both.
inline constexpr std::string_view claudeIsReading = "Claude is reading it";
inline constexpr std::string_view answerPrompt = "The answer";
inline constexpr std::string_view noteOptional = "Note (optional)";
inline constexpr std::string_view notePrompt = "Why";
inline constexpr std::string_view saving = "Saving";
inline constexpr std::string_view recordAnswer = "Record answer";
inline constexpr std::string_view replaced = "Replaced";
// Who decided an item the record does not name.
inline constexpr std::string_view aProjectLead = "a project lead";
// A source agents never read, inside a line.
inline constexpr std::string_view excludedFromAi = "excluded from AI";
inline constexpr std::string_view adding = "Adding";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view sourcePicker = "Source";
inline constexpr std::string_view kindPicker = "Kind";
// The counterpart is aiNeverReads. Inside sourceLine the bool parameter of the same name hides
// this text.
inline constexpr std::string_view aiMayRead = "Agents and AI providers may read these with a person's access.";
inline constexpr std::string_view aiNeverReads = "Agents and AI providers never see these. People still can.";
inline constexpr std::string_view kindMenuHelp = "What kind of source this is";
inline constexpr std::string_view pasteTitlePrompt = "For example, Kick-off call with the client";
inline constexpr std::string_view linkTitlePrompt = "For example, Pricing page";
inline constexpr std::string_view addressPrompt = "https://";

// A suggestion made of a title and a line that explains it. Both members are views and own
// nothing, so they must point to text that outlives the object, as the literals below do.
struct SourceExample {
    std::string_view title;
    std::string_view line;
};
// The size is part of the type, so a fourth example means raising the 3 as well. Too many entries
// fail to compile, while too few leave empty views at the end.
inline constexpr std::array<SourceExample, 3> goodFirstSourceExamples{{
    {"A call transcript", "Decisions, and who made them."},
    {"The spec or brief", "What must be true, and what limits the work."},
    {"Brand rules and designs", "How the work should look and sound."},
}};

// The add-source sheet's modes, in order.
inline constexpr std::array<std::string_view, 3> addSheetModes{modeFiles, pasteText, modeLink};

std::string addTo(std::string_view projectName);
// The wording depends on both counts. Nothing or one source gives "Add source", one version alone
// gives "Add new version", and several sources alone are counted as sources. Other mixes are added
// up as files: 2 sources and 1 version give "Add 3 files".
std::string addButton(int newSources, int newVersions);
// Singular for exactly 1; an empty record reads "0 things agreed."
std::string agreedCount(int count);
// Returns std::nullopt for 0, so the caller must check before using the text. A count of 1 needs
// no special case: "1 still open."
std::optional<std::string> openCount(int count);
// The verb changes with the noun: "1 proposal waits", but "3 proposals wait".
std::string proposalsWaiting(int count);
// Joins the kind, the date when there is one, and the reading state with middle dots. "Spec", "14
// Mar" and 3 citations give "Spec · 14 Mar · cited by 3"; without a date it is "Spec · cited by
// 3". When aiMayRead is false, the last part is excludedFromAi.
std::string sourceLine(std::string_view kindWord, std::optional<std::string_view> dateText, int citations,
                       bool aiMayRead);
// Finding nothing takes the plural form: "0 possible decisions found".
std::string readFound(int count);
std::string reviewProposals(int count);
// The prefix is joined straight to the name, so it must end with its own space, as "Accepted by "
// does. When further is present it follows a middle dot; an empty but present value still brings
// the dot.
std::string byLine(std::string_view prefix, std::string_view name, std::optional<std::string_view> further);
// This and the next two only fix the prefix and leave the rest to byLine. With the default for
// further, the text ends after the name.
std::string acceptedBy(std::string_view name, std::optional<std::string_view> further = std::nullopt);
std::string raisedBy(std::string_view name, std::optional<std::string_view> further = std::nullopt);
std::string rejectedBy(std::string_view name, std::optional<std::string_view> further = std::nullopt);
// "Answered by <name>: " and the answer, when there is one.
std::string answeredBy(std::string_view name, std::optional<std::string_view> answer);
// "<n> waiting": the proposals drawn from a source.
std::string waitingCount(int count);
// "Answer <reference>".
std::string answerTitle(std::string_view reference);
// "Source: <label>".
std::string citedSourceName(std::string_view label);
// The day and the abbreviated month in the locale's order ("14 Mar", "Mar 14"), in `zoneId`.
std::string shortKnowledgeDate(platform::Instant instant, std::string_view locale, std::string_view zoneId);
// Starts in lower case, so it reads as part of a line and not as a sentence of its own.
std::string newVersionOf(std::string_view sourceTitle);
// Exactly 1 gives "Added." without a number; other counts, 0 included, are written out, as in "3
// sources added."
std::string addedCount(int count);
// The note of a new version sent from a file: "Added from <file name>".
std::string addedFrom(std::string_view fileName);
std::string removeFile(std::string_view fileName);
// The file chooser failed: "Those files could not be opened. " and what the system said.
std::string filesNotOpened(std::string_view description);
// "Applies to <identifier> · <title>" for a Task, "Applies to Deliverable <letter> · <title>".
std::string appliesToTask(std::string_view identifier, std::string_view title);
// The word Deliverable is already in the text, so the caller passes the letter alone: "B" gives
// "Applies to Deliverable B".
std::string appliesToDeliverable(std::string_view letter, std::string_view title);
// "Context copied · ~12,345 tokens": the estimate grouped as the locale groups digits.
std::string contextCopied(std::int64_t estimatedTokens, std::string_view locale);

} // namespace kestrove::Copy::Knowledge

// Texts of the sheet that records a knowledge item.
namespace kestrove::Copy::RecordItem {

inline constexpr std::string_view intro =
    "Say it once, plainly. Cite sources from the reader afterwards if it rests on one.";
// The same word as Knowledge::kindPicker but a separate constant, so rewording one leaves the
// other as it was.
inline constexpr std::string_view kind = "Kind";
inline constexpr std::string_view question = "Question";
inline constexpr std::string_view statement = "Statement";
inline constexpr std::string_view whyItMatters = "Why it matters (optional)";
inline constexpr std::string_view rationale = "Rationale (optional)";
inline constexpr std::string_view rationalePrompt = "The reasoning, so it survives the people who were there";
inline constexpr std::string_view appliesTo = "Applies to";
inline constexpr std::string_view wholeProject = "The whole Project";
inline constexpr std::string_view agreedNow = "Record as agreed now";
inline constexpr std::string_view agreedNowNote = "Attributed to you. People and agents treat it as binding.";
inline constexpr std::string_view questionStaysOpen =
    "Open questions stay open until someone who may decide answers them. Agents are told not to assume an answer.";
inline constexpr std::string_view recordedAsAgreedNote = "Recorded as agreed, attributed to you.";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view recording = "Recording";
// raiseQuestion, recordAsAgreed and propose name the actions; questionRaised, recordedAsAgreed and
// proposed are the matching sentences for when they are done. Change them in pairs.
inline constexpr std::string_view raiseQuestion = "Raise question";
// One letter pair away from recordedAsAgreed, which is the past tense with a full stop.
// recordedAsAgreedNote is the longer form that adds the attribution.
inline constexpr std::string_view recordAsAgreed = "Record as agreed";
inline constexpr std::string_view propose = "Propose";
inline constexpr std::string_view questionRaised = "Question raised.";
inline constexpr std::string_view recordedAsAgreed = "Recorded as agreed.";
inline constexpr std::string_view proposed = "Proposed. It waits for a person to accept it.";
// The five prompts from here match the five kinds listed in Knowledge::recordHelp, in the same
// order. A new kind would need a prompt here and a mention there.
inline constexpr std::string_view decisionPrompt = "What was decided";
inline constexpr std::string_view requirementPrompt = "What must be true";
inline constexpr std::string_view constraintPrompt = "What limits the work";
inline constexpr std::string_view assumptionPrompt = "What is being taken as true";
inline constexpr std::string_view openQuestionPrompt = "What still needs an answer";

// "Record for <Project name>".
std::string recordFor(std::string_view projectName);
// A Task of the scope picker: "<identifier> · <title>".
std::string taskChoice(std::string_view identifier, std::string_view title);

} // namespace kestrove::Copy::RecordItem
