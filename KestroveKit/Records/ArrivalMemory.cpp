/*
 * Remembers per server, user and company which Projects were seen waiting and which were
 * celebrated, and picks a Project page's banner with the help of those sets. The memory is loaded
 * from the defaults, changed by note and celebrate, and written back only by save, so the caller
 * has to save after either returns true. WorkBanner::of reads the two sets but changes neither: a
 * first arrival keeps being offered until celebrate has run and the new sets are passed in.
 */
#include "KestroveKit/Records/ArrivalMemory.h"

#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectDetail.h"

namespace kestrove {
namespace {

// A missing key throws instead of giving an empty set, and repeated ids collapse into one.
std::set<std::int64_t> idSet(const JSONObject& object, std::string_view key, const CodingPath& path)
{
    const JSONValue* value = object.find(key);
    if (!value)
        coding::throwKeyNotFound(path, key);
    const CodingPath keyPath(path, key);
    const auto& elements = coding::decodeArray(*value, keyPath);
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CodingPath elementPath(keyPath, i);
        ids.insert(coding::decodeValue<std::int64_t>(elements[i], elementPath));
    }
    return ids;
}

JSONValue idArray(const std::set<std::int64_t>& ids) { return JSONValue::Array(ids.begin(), ids.end()); }

} // namespace

std::string ArrivalMemory::key(std::string_view serverURL, std::int64_t userId, std::int64_t companyId)
{
    // load and save must build the same text, and a changed format would leave earlier memories
    // unfound. User 7 in company 3 gives the ending ".7.3".
    std::string key = "workArrivals.";
    key += serverURL;
    key += '.';
    key += std::to_string(userId);
    key += '.';
    key += std::to_string(companyId);
    return key;
}

ArrivalMemory ArrivalMemory::load(std::string_view serverURL, std::int64_t userId, std::int64_t companyId,
                                  const UserDefaults& defaults)
{
    return fromStoredData(defaults.data(key(serverURL, userId, companyId)));
}

void ArrivalMemory::save(std::string_view serverURL, std::int64_t userId, std::int64_t companyId,
                         UserDefaults& defaults) const
{
    if (auto data = storedData())
        defaults.setData(key(serverURL, userId, companyId), std::move(*data));
}

ArrivalMemory ArrivalMemory::fromStoredData(const std::optional<std::string>& data)
{
    if (!data)
        return {};
    try {
        const JSONValue tree = readJSON(*data);
        const CodingPath root;
        const JSONObject& object = coding::decodeObject(tree, root);
        // Both sets are read into a local memory, so a bad `celebrated` drops a good `waiting` too
        // and nothing half-read is returned.
        ArrivalMemory memory;
        memory.waiting = idSet(object, "waiting", root);
        memory.celebrated = idSet(object, "celebrated", root);
        return memory;
    } catch (const JSONDecodingError&) {
        return {};
    }
}

std::optional<std::string> ArrivalMemory::storedData() const
{
    try {
        return writeJSON(JSONValue::object({{"waiting", idArray(waiting)}, {"celebrated", idArray(celebrated)}}));
    } catch (const JSONEncodingError&) {
        return std::nullopt;
    }
}

bool ArrivalMemory::note(const RecordingSignal& signal, std::int64_t projectId)
{
    const auto kind = signal.kind();
    if (kind != RecordingSignal::Kind::waitingForPush && kind != RecordingSignal::Kind::waitingForDesign)
        return false;
    // Inserting an id already present returns false, so seeing the same Project wait again asks
    // for no saving.
    return waiting.insert(projectId).second;
}

bool ArrivalMemory::celebrate(std::int64_t projectId)
{
    // Two statements, because `||` on the calls themselves would skip the erase whenever the
    // insert succeeded.
    const bool added = celebrated.insert(projectId).second;
    const bool left = waiting.erase(projectId) > 0;
    return added || left;
}

std::optional<WorkBanner> WorkBanner::of(const ProjectDetail& project, const MacRecording& memory,
                                         const std::set<std::int64_t>& waiting,
                                         const std::set<std::int64_t>& celebrated)
{
    if (project.role == ProjectRole::guest || project.archivedAt || !project.work)
        return std::nullopt;
    // Tested before the recording signal is worked out, so a Project whose question is unanswered
    // never shows the other banners.
    if (project.work->answer == WorkAnswer::notAsked) {
        Ask ask{project.work->canAnswer, std::nullopt, project.work->unrecorded.value_or(0)};
        for (const Membership& membership : project.members) {
            if (membership.role == ProjectRole::lead) {
                ask.leadName = membership.user.name;
                break;
            }
        }
        return WorkBanner{ask};
    }
    const RecordingSignal signal = RecordingSignal::of(project, memory);
    if (signal.kind() == RecordingSignal::Kind::notThisMac)
        return WorkBanner{ThisMacIsntRecording{}};
    if (signal.kind() == RecordingSignal::Kind::recording && waiting.contains(project.id)
        && !celebrated.contains(project.id)) {
        FirstArrival arrival;
        // Without a last push the arrival counts as a design: `push` stays false and `task`
        // absent.
        if (project.lastPush) {
            arrival.task = project.lastPush->task;
            arrival.push = true;
        }
        return WorkBanner{arrival};
    }
    return std::nullopt;
}

} // namespace kestrove
