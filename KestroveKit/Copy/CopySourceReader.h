#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts of the source reader: its states, its passages and versions, its side column of settings
// and the popover that adds a version. Counts are written in plain digits.
namespace kestrove::Copy::SourceReader {

// The reader's two columns, as a screen reader hears them.
inline constexpr std::string_view passages = "Passages";
inline constexpr std::string_view details = "Details";

inline constexpr std::string_view done = "Done";
// What the sheet is called while the source is on its way.
inline constexpr std::string_view loading = "Loading the source";
inline constexpr std::string_view unavailableTitle = "This source is not available";
inline constexpr std::string_view unavailableSample = "The sample data includes one source in full.";
inline constexpr std::string_view unavailableMessage =
    "It may have been archived, or it is not in the last synced view.";
inline constexpr std::string_view archived = "Archived";
inline constexpr std::string_view noText = "This version has no text.";

// What a screen reader hears after the current version's badge, which says so by its colours alone.
inline constexpr std::string_view currentVersion = "current";

// Passages.
inline constexpr std::string_view copyPassageWithReference = "Copy passage with reference";

// The side column's sections.
inline constexpr std::string_view authority = "Authority";
inline constexpr std::string_view whoMayRead = "Who may read it";
inline constexpr std::string_view about = "About";
inline constexpr std::string_view versions = "Versions";
inline constexpr std::string_view aiMayReadThis = "AI may read this";
inline constexpr std::string_view clientShareable = "Client-shareable";
inline constexpr std::string_view aiReads = "Agents and AI providers may read it, with a person's access.";
inline constexpr std::string_view aiNeverReads =
    "Agents and AI providers never see it. Its passages are left out of every context.";
inline constexpr std::string_view addedBy = "Added by";
inline constexpr std::string_view added = "Added";
inline constexpr std::string_view origin = "Origin";
inline constexpr std::string_view openTheOriginal = "Open the original";
inline constexpr std::string_view addVersionEllipsis = "Add version\u2026";
inline constexpr std::string_view archiveSource = "Archive source";
inline constexpr std::string_view restoreSource = "Restore source";

// What each authority means, under the menu.
inline constexpr std::string_view authoritativeMeans = "The final word. Agents are told it outranks other sources.";
inline constexpr std::string_view supportingMeans = "Useful context that agrees with, but does not set, the record.";
inline constexpr std::string_view referenceMeans = "Background. Read when relevant, never binding.";
inline constexpr std::string_view supersededMeans = "Kept for people. Never given to an AI provider or agent.";
inline constexpr std::string_view unratedMeans = "Set how much weight this source carries.";

// Origins the server names.
inline constexpr std::string_view pasted = "Pasted";
inline constexpr std::string_view uploadedFile = "Uploaded file";
inline constexpr std::string_view link = "Link";
inline constexpr std::string_view integration = "Integration";
inline constexpr std::string_view imported = "Imported";

// The popover that adds a version.
inline constexpr std::string_view addVersion = "Add version";
inline constexpr std::string_view adding = "Adding";
inline constexpr std::string_view reviseExplanation =
    "The new text is split into passages again. Earlier versions stay, so existing citations keep pointing "
    "at what was read.";
inline constexpr std::string_view pasteNewText = "Paste the new text";
inline constexpr std::string_view whatChanged = "What changed (optional)";
inline constexpr std::string_view whatChangedPrompt = "For example, revised after the client call";
inline constexpr std::string_view versionAdded = "Version added. Earlier citations still point at what was read.";

// "The cited passage is in an earlier version. This is v3, the current text."
std::string earlierVersionNote(std::int64_t currentNumber);
// "Copy reference S-3 v2 paragraph 1" for "S-3 v2 ¶1": the reference as it is spoken.
std::string copyReference(std::string_view reference);
// A passage's reference as a screen reader should say it: "S-3 v2 paragraph 1" for "S-3 v2 ¶1",
// the mark read as its word rather than its character's name.
std::string spokenReference(std::string_view reference);
// "Passage S-3 v2 paragraph 1" (the reference spoken), then ", 00:01:35" when there is a locator.
std::string passageAccessibleName(std::string_view reference, std::string_view locator);
// "3 passages · notes.md": "passage" only for exactly 1.
std::string versionFacts(std::int64_t passageCount, std::string_view fileOrFormat);
// "Add version 4".
std::string addVersionNumbered(std::int64_t number);

// The confirmations of the side column, naming the source by its reference.
std::string authoritySet(std::string_view reference, std::string_view authorityLabel);
std::string aiAccessSet(std::string_view reference, bool aiMayRead);
std::string sharingSet(std::string_view reference, bool shareable);
std::string archiveSet(std::string_view reference, bool archived);

} // namespace kestrove::Copy::SourceReader
