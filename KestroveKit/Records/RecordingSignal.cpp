/*
 * Derives one signal from a Project's details and this Mac's memory through ordered early returns.
 * It first gathers the latest push and design times, then lets the recorded answer, a refusal and
 * a missing folder each end the search before it reports recording or waiting. The hash covers the
 * kind and both times.
 */
#include "KestroveKit/Records/RecordingSignal.h"

#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectDetail.h"

namespace kestrove {

RecordingSignal RecordingSignal::plain(Kind kind)
{
    return RecordingSignal(kind, std::nullopt, std::nullopt);
}

RecordingSignal RecordingSignal::of(const ProjectDetail& project, const MacRecording& memory)
{
    if (project.role == ProjectRole::guest || project.archivedAt || !project.work)
        return plain(Kind::none);

    std::optional<Instant> lastPush;
    if (project.lastPush)
        lastPush = project.lastPush->at;
    std::optional<Instant> lastDesign;
    int enabledApps = 0;
    if (project.agentApps) {
        for (const ProjectAgentApp& app : *project.agentApps) {
            // A disabled app neither counts nor lends its time, even if it recorded something
            // earlier.
            if (!app.enabled)
                continue;
            ++enabledApps;
            if (app.lastRecordedAt && (!lastDesign || *app.lastRecordedAt > *lastDesign))
                lastDesign = app.lastRecordedAt;
        }
    }
    const bool recorded = lastPush || lastDesign;

    // The answer matters only while no time is known; once something is recorded, even notAsked or
    // nothingToRecord is passed over.
    if (!recorded) {
        switch (project.work->answer) {
        case WorkAnswer::notAsked: return plain(Kind::notRecording);
        case WorkAnswer::nothingToRecord: return plain(Kind::none);
        case WorkAnswer::linked: break;
        }
    }
    // A refusal outranks everything the Project says about its own recording.
    if (memory.refused && memory.folders.contains(project.id))
        return plain(Kind::stopped);
    // Earlier pushes from other Macs do not make up for a missing folder on this one.
    if (memory.needsFolder(project.id, project.role, false, project.repositoryRemote))
        return plain(Kind::notThisMac);
    if (recorded)
        return recording(lastPush, lastDesign);
    // Only a linked answer with no recorded time gets here. Without a repository, two enabled apps
    // give waitingForDesign and none gives notRecording.
    if (!project.repositoryRemote)
        return plain(enabledApps > 0 ? Kind::waitingForDesign : Kind::notRecording);
    return plain(Kind::waitingForPush);
}

} // namespace kestrove

std::size_t std::hash<kestrove::RecordingSignal>::operator()(const kestrove::RecordingSignal& signal) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(signal.kind()));
    kestrove::coding::feedValue(hasher, signal.lastPush());
    kestrove::coding::feedValue(hasher, signal.lastDesign());
    return static_cast<std::size_t>(hasher.result());
}
