/*
 * Puts names, counts and times into the sentences about recording a Project's work. recordingLine
 * turns a signal into its line and leaves the case with instants to recordingSince; the other
 * functions each build one sentence from their arguments alone. Singular and plural, and missing
 * names, are settled here, so callers pass plain values.
 */
#include "KestroveKit/Copy/CopyWorkPlace.h"

namespace kestrove::Copy::WorkPlace {

std::optional<std::string> recordingLine(const RecordingSignal& signal, const TimeText& timeText)
{
    switch (signal.kind()) {
    case RecordingSignal::Kind::none:
        return std::nullopt;
    case RecordingSignal::Kind::notRecording:
        return std::string(notRecording);
    case RecordingSignal::Kind::stopped:
        return std::string(stopped);
    case RecordingSignal::Kind::notThisMac:
        return std::string(notThisMac);
    case RecordingSignal::Kind::waitingForPush:
        return std::string(waitingForPush);
    case RecordingSignal::Kind::waitingForDesign:
        return std::string(waitingForDesign);
    case RecordingSignal::Kind::recording:
        // Only this kind leaves the switch. The others have fixed texts, and the push and design
        // instants are not read for them.
        break;
    }
    return recordingSince(signal.lastPush(), signal.lastDesign(), timeText);
}

std::string recordingSince(std::optional<Instant> lastPush, std::optional<Instant> lastDesign,
                           const TimeText& timeText)
{
    // A design is named when it is the only instant or strictly later than the push. timeText is
    // called at most once, and only with an instant that exists.
    if (lastDesign && (!lastPush || *lastDesign > *lastPush))
        return "Recording \u00B7 last design " + timeText(*lastDesign);
    if (lastPush)
        return "Recording \u00B7 last push " + timeText(*lastPush);
    return "Recording";
}

std::string notBeingRecorded(std::string_view projectName)
{
    return std::string(projectName) + "'s work isn't being recorded.";
}

std::string thisMacNotRecording(std::string_view projectName)
{
    return std::string(forThisComputer<"This Mac isn't recording ">) + std::string(projectName);
}

std::string noCodeCount(int count)
{
    // One flag drives noun and verb together: 1 gives '1 Task' with 'has', 3 gives '3 Tasks' with
    // 'have', and 0 reads like 3.
    const bool one = count == 1;
    return std::to_string(count) + (one ? " Task" : " Tasks") + " finished in the last 30 days " +
           (one ? "has" : "have") + " no code on record";
}

std::string leadCanLink(std::optional<std::string_view> leadName)
{
    // An empty name counts as missing; otherwise the sentence would open with its comma.
    if (!leadName || leadName->empty())
        return "The Project lead can link where it's done.";
    return std::string(*leadName) + ", the Project lead, can link where it's done.";
}

std::string firstLanded(bool wasPush)
{
    return wasPush ? "Recording. The first push landed." : "Recording. The first design landed.";
}

std::optional<std::string> seeThemOn(std::optional<std::string_view> name)
{
    if (!name)
        return std::nullopt;
    return "See them on " + std::string(*name);
}

std::string commitsThisWeek(int count)
{
    return "Recording \u00B7 " + std::to_string(count) + (count == 1 ? " commit" : " commits") + " this week";
}

// Takes a time the caller has already formatted. Inside recordingSince this function is hidden by
// the parameter of the same name, which is an instant.
std::string lastPush(std::string_view timeText)
{
    return "Last push " + std::string(timeText);
}

std::string designLast(std::string_view app, std::string_view timeText, std::optional<std::string_view> taskText)
{
    std::string text = "Design \u00B7 " + std::string(app) + " \u00B7 last design " + std::string(timeText);
    // The Task comes last, so without it the line simply ends after the time.
    if (taskText)
        text += ", on " + std::string(*taskText);
    return text;
}

std::string designNothingYet(std::string_view app)
{
    return "Design \u00B7 " + std::string(app) + " \u00B7 nothing yet";
}

std::string whereDoesWorkHappen(std::string_view projectName)
{
    return "Where does " + std::string(projectName) + "'s work happen?";
}

std::string whereDoesCodeLive(std::string_view projectName)
{
    // No blank goes between the two parts, because the second opens with the possessive.
    return "Where does " + std::string(projectName) + std::string(forThisComputer<"\u2019s code live on this Mac?">);
}

} // namespace kestrove::Copy::WorkPlace
