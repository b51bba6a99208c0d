/*
 * Turns a Project and this computer's recording memory into plain values for the pill and its
 * popover, touching no widget. recordingPopoverContent gathers the facts once; the title and the
 * rows are then worded from that content, with times put into words by the function the caller
 * passes in. The colours and the mark depend on the signal's kind alone.
 */
#include "Kestrove/Recording/RecordingSignalPillModel.h"

#include "Kestrove/Recording/RecordingLook.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/DateFormatting.h"

namespace kestrove::app {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;
using SignalKind = RecordingSignal::Kind;

RecordingPopoverContent recordingPopoverContent(const ProjectDetail& project, const MacRecording& memory)
{
    RecordingPopoverContent content;
    for (const auto& app : project.agentApps.value_or(std::vector<ProjectAgentApp>{})) {
        // An app that is switched off gives no row, even when it has recorded work before.
        if (!app.enabled) continue;
        std::optional<std::string> task;
        if (app.lastTask) task = app.lastTask->identifier;
        content.designs.push_back({app.key, app.name, app.lastRecordedAt, task});
    }
    // No work figures count as 0, which makes the title fall back to the recording line.
    content.commits = project.work ? project.work->pushesThisWeek : 0;
    content.remote = project.repositoryRemote;
    if (const auto found = memory.folders.find(project.id); found != memory.folders.end())
        content.folder = found->second.path;
    if (project.lastPush) content.lastPush = project.lastPush->at;
    return content;
}

std::string agoText(Instant instant, Instant now)
{
    return Copy::namedRelativeAge(instant, now, platform::userLocale());
}

std::string recordingPopoverTitle(const RecordingSignal& signal, const RecordingPopoverContent& content,
                                  const WP::TimeText& timeText)
{
    // A recording signal with 3 commits is titled by the week's count; with 0 commits, or with
    // another kind, the title is the signal's own line, or empty when it has none.
    if (signal.kind() == SignalKind::recording && content.commits > 0)
        return WP::commitsThisWeek(static_cast<int>(content.commits));
    return WP::recordingLine(signal, timeText).value_or("");
}

std::vector<RecordingPopoverLine> recordingPopoverLines(const RecordingPopoverContent& content,
                                                        const WP::TimeText& timeText)
{
    std::vector<RecordingPopoverLine> lines;
    // The folder and the last push hang below the remote, so without a remote neither is shown
    // even when content holds them.
    if (content.remote) {
        RecordingPopoverLine code{"chevron.left.forwardslash.chevron.right", *content.remote, true, {}};
        if (content.folder) code.lines.push_back(*content.folder);
        if (content.lastPush) code.lines.push_back(WP::lastPush(timeText(*content.lastPush)));
        lines.push_back(std::move(code));
    }
    for (const auto& design : content.designs) {
        // A view into design.task, which lives in content for the whole call.
        std::optional<std::string_view> task;
        if (design.task) task = *design.task;
        lines.push_back({"square.on.square",
                         design.lastDesign ? WP::designLast(design.app, timeText(*design.lastDesign), task)
                                           : WP::designNothingYet(design.app),
                         false,
                         {}});
    }
    return lines;
}

RecordingPillLook recordingPillLook(SignalKind kind)
{
    // One tone colours the text, the fill and the border; the border is drawn at 0.45 opacity.
    const auto toned = [](RecordingMarkShape mark, ThemedColor markColour, Tone tone) {
        return RecordingPillLook{mark, markColour, toneColor(tone), toneFill(tone), toneColor(tone), 0.45, false};
    };
    switch (kind) {
    case SignalKind::recording: return toned(RecordingMarkShape::dot, RCol::green, Tone::positive);
    case SignalKind::stopped: return toned(RecordingMarkShape::square, RCol::orange, Tone::attention);
    case SignalKind::notThisMac: return toned(RecordingMarkShape::ring, RCol::orange, Tone::attention);
    case SignalKind::waitingForPush:
    case SignalKind::waitingForDesign:
        return {RecordingMarkShape::ring, RCol::green, RCol::secondary, std::nullopt, RCol::rule, 1, false};
    // Both kinds take the muted ring below; only notRecording gets the dashed border.
    case SignalKind::none:
    case SignalKind::notRecording: break;
    }
    return {RecordingMarkShape::ring, RCol::muted, RCol::secondary, std::nullopt, RCol::rule, 1, kind == SignalKind::notRecording};
}

} // namespace kestrove::app
