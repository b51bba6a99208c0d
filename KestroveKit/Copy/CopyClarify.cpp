/*
 * Words the notes about a Task that Claude rewrote and the state of a call transcript. A
 * transcript's status is chosen first, and a sorted one is then described by the Projects in its
 * placements. Each placement, and the call as a whole, also has a line that depends on how far the
 * reading got. Dates and lists of names follow a locale, while the sentences around them stay
 * English.
 */
#include "KestroveKit/Copy/CopyClarify.h"

#include "Platform/DateFormatting.h"

#include <vector>

namespace kestrove::Copy {

namespace Clarify {

std::string rewroteNote(platform::Instant instant, const platform::Calendar& calendar, std::string_view locale)
{
    return "Claude rewrote the title and description on " +
           platform::formatDateSkeleton(instant, "dMMM", locale, calendar.identifier()) +
           " so anyone on the Project can pick this up.";
}

std::string capturedFromCall(std::string_view callTitle)
{
    return "Captured from the call \u201C" + std::string(callTitle) + "\u201D.";
}

} // namespace Clarify

namespace Transcripts {

// Takes the user's locale and leaves the wording to the overload below, which can be given a fixed
// locale.
std::string statusLine(const CallTranscript& transcript) { return statusLine(transcript, platform::userLocale()); }

std::string statusLine(const CallTranscript& transcript, std::string_view locale)
{
    switch (transcript.status) {
    case CallTranscriptStatus::sorting:
        return "Working out which Projects it is about.";
    case CallTranscriptStatus::needsProject:
        // A detail on the transcript replaces the general question; the fallback applies when the
        // detail is absent, not when it is an empty string.
        return transcript.detail.value_or(std::string(whichProject));
    case CallTranscriptStatus::dismissed:
        return "Not about a Project.";
    // An unknown status is handled like a sorted one, so its placements are still listed if it has
    // some.
    case CallTranscriptStatus::sorted:
    case CallTranscriptStatus::unknown:
        break;
    }
    // With no placements there is no name to put after "In", so this case needs a sentence of its
    // own.
    if (transcript.placements.empty()) {
        return "Sorted.";
    }
    std::vector<std::string> names;
    names.reserve(transcript.placements.size());
    for (const auto& placement : transcript.placements) {
        names.push_back(placement.project.name);
    }
    return "In " + platform::joinList(names, locale) + ".";
}

std::string addedToProjects(std::int64_t count)
{
    return "Transcript added to " + std::to_string(count) + (count == 1 ? " Project." : " Projects.");
}

std::string placementLine(const CallTranscript::Placement& placement)
{
    // A missing reading counts as unknown and ends at the plain "Added to Knowledge." below.
    switch (placement.reading.value_or(SourceReading::unknown)) {
    case SourceReading::reading:
        return "Claude is reading it for Tasks and decisions.";
    case SourceReading::read:
        if (!placement.summary) {
            return "Read.";
        }
        // The full stop is added when the summary lacks one, so "Budget agreed" and "Budget
        // agreed." both come out as "Budget agreed."
        return placement.summary->ends_with('.') ? *placement.summary : *placement.summary + ".";
    case SourceReading::notRead:
        return "Added to Knowledge. Claude didn’t read it.";
    case SourceReading::unknown:
        break;
    }
    return "Added to Knowledge.";
}

std::optional<std::string> readingLine(const std::optional<SourceReading>& reading)
{
    // Unlike placementLine, an unknown or missing reading gives no text at all, so the caller can
    // leave the line out.
    switch (reading.value_or(SourceReading::unknown)) {
    case SourceReading::reading:
        return "Claude is reading this call for Tasks and decisions.";
    case SourceReading::read:
        return "Claude read this call for Tasks and decisions.";
    case SourceReading::notRead:
        return "Claude didn’t read this call.";
    case SourceReading::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace Transcripts

} // namespace kestrove::Copy
