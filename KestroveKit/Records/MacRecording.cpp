/*
 * Keeps the memory of which folders record pushes, and turns it to and from its stored text.
 * fromStoredData reads the text through the JSONCoding decoders, record and skip change one
 * Project at a time, and absorb reworks the whole memory from a sync answer. storedData only
 * returns the new text, so the caller has to save it after a change. The `refused` flag is tied to
 * having folders, and `lastCatchUp`, which absorb sets, paces shouldCatchUp.
 */
#include "KestroveKit/Records/MacRecording.h"

#include "Platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

namespace kestrove {
namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double referenceDateOffset = 978307200.0;

// A missing role equals neither value, so it gives false.
bool mayRecord(std::optional<ProjectRole> role)
{
    return role == ProjectRole::member || role == ProjectRole::lead;
}

// The whole text must be the number: "42" gives 42, while "42a", "+42", an empty text and a value
// beyond 64 bits give none. A leading minus is accepted.
std::optional<std::int64_t> decimalId(std::string_view text)
{
    std::int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, id);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return id;
}

const JSONValue& required(const JSONObject& object, std::string_view key, const CodingPath& path)
{
    const JSONValue* value = object.find(key);
    if (!value)
        coding::throwKeyNotFound(path, key);
    return *value;
}

// A missing key and an explicit null both read as none.
std::optional<std::string> optionalText(const JSONObject& object, std::string_view key, const CodingPath& path)
{
    const JSONValue* value = object.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    const CodingPath keyPath(path, key);
    return coding::decodeString(*value, keyPath);
}

} // namespace

// One minute past midnight UTC on 2001-01-01 gives 60; earlier times are negative.
double storedSeconds(Instant instant)
{
    const std::chrono::duration<double> sinceEpoch = instant.time_since_epoch();
    return sinceEpoch.count() - referenceDateOffset;
}

Instant decodeStoredSeconds(const JSONValue& value, const CodingPath& path)
{
    const double seconds = coding::decodeDouble(value, path);
    const double sinceEpoch = seconds + referenceDateOffset;
    // Beyond a few hundred thousand years the clock's duration would overflow.
    if (!std::isfinite(sinceEpoch) || std::fabs(sinceEpoch) > 1e13)
        coding::throwDataCorrupted(path, "Stored time out of range");
    return Instant(std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double>(sinceEpoch)));
}

RecordedFolder JSONCoding<RecordedFolder>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    RecordedFolder folder;
    {
        const CodingPath keyPath(path, "path");
        folder.path = coding::decodeString(required(object, "path", path), keyPath);
    }
    {
        const CodingPath keyPath(path, "manual");
        folder.manual = coding::decodeBool(required(object, "manual", path), keyPath);
    }
    folder.hook = optionalText(object, "hook", path);
    folder.message = optionalText(object, "message", path);
    return folder;
}

JSONValue JSONCoding<RecordedFolder>::encode(const RecordedFolder& folder)
{
    std::vector<JSONObject::Member> members{{"path", folder.path}, {"manual", folder.manual}};
    if (folder.hook)
        members.emplace_back("hook", *folder.hook);
    if (folder.message)
        members.emplace_back("message", *folder.message);
    return JSONValue::object(std::move(members));
}

MacRecording JSONCoding<MacRecording>::decode(const JSONValue& value, const CodingPath& path)
{
    const JSONObject& object = coding::decodeObject(value, path);
    MacRecording memory;
    {
        const CodingPath foldersPath(path, "folders");
        for (const auto& [key, folder] : coding::decodeObject(required(object, "folders", path), foldersPath)) {
            const CodingPath folderPath(foldersPath, key);
            const auto id = decimalId(key);
            if (!id)
                coding::throwDataCorrupted(folderPath, "Project id is not a decimal integer");
            // Keys such as "7" and "07" name the same Project, and the later one wins.
            memory.folders[*id] = JSONCoding<RecordedFolder>::decode(folder, folderPath);
        }
    }
    {
        const CodingPath skippedPath(path, "skipped");
        const auto& skipped = coding::decodeArray(required(object, "skipped", path), skippedPath);
        for (std::size_t i = 0; i < skipped.size(); ++i) {
            const CodingPath elementPath(skippedPath, i);
            memory.skipped.insert(coding::decodeValue<std::int64_t>(skipped[i], elementPath));
        }
    }
    {
        const CodingPath keyPath(path, "refused");
        memory.refused = coding::decodeBool(required(object, "refused", path), keyPath);
    }
    // The one key that may be absent. The three above are required, and without one of them
    // fromStoredData gives up the whole memory.
    if (const JSONValue* last = object.find("lastCatchUp"); last && !last->isNull()) {
        const CodingPath keyPath(path, "lastCatchUp");
        memory.lastCatchUp = decodeStoredSeconds(*last, keyPath);
    }
    return memory;
}

JSONValue JSONCoding<MacRecording>::encode(const MacRecording& memory)
{
    std::vector<JSONObject::Member> folders;
    for (const auto& [id, folder] : memory.folders)
        folders.emplace_back(std::to_string(id), JSONCoding<RecordedFolder>::encode(folder));
    // The set and the map are both ordered, so equal memories list their entries in the same
    // order.
    JSONValue::Array skipped(memory.skipped.begin(), memory.skipped.end());
    std::vector<JSONObject::Member> members{{"folders", JSONValue::object(std::move(folders))},
                                            {"skipped", JSONValue(std::move(skipped))},
                                            {"refused", memory.refused}};
    if (memory.lastCatchUp)
        members.emplace_back("lastCatchUp", storedSeconds(*memory.lastCatchUp));
    return JSONValue::object(std::move(members));
}

void MacRecording::record(const SetupAnswerLine& line, std::int64_t projectId)
{
    if (line.state != SetupAnswerState::recording && line.state != SetupAnswerState::manual)
        return;
    // Replaces any folder the Project had; lines in other states returned above and left it alone.
    folders[projectId] = RecordedFolder{line.path, line.hook, line.state == SetupAnswerState::manual, line.message};
    skipped.erase(projectId);
    refused = false;
}

void MacRecording::skip(std::int64_t projectId)
{
    skipped.insert(projectId);
    folders.erase(projectId);
    // A refusal concerns recorded folders. Left set with none, it would keep finishLine reporting
    // `stopped`.
    if (folders.empty())
        refused = false;
}

bool MacRecording::needsFolder(std::optional<ProjectRole> role, bool archived, bool namesRepository, bool hasFolder,
                               bool isSkipped)
{
    return mayRecord(role) && !archived && namesRepository && !hasFolder && !isSkipped;
}

void MacRecording::absorb(const SyncAnswer& answer, Instant now, const std::vector<AdoptionCandidate>& projects,
                          const MarkerReader& markerProject)
{
    // Taken before the erase below, which may empty `folders`. With one folder and a refused
    // answer that has no lines, the folder goes but `refused` still becomes true.
    const bool hadFolders = !folders.empty();
    std::unordered_set<std::string> reported;
    for (const SyncAnswerLine& line : answer.folders)
        if (line.state != SyncAnswerState::gone)
            reported.insert(line.path);
    // Folders the answer leaves out or calls `gone` are forgotten, matched by path. One reported
    // with `error` stays.
    std::erase_if(folders, [&](const auto& entry) { return !reported.contains(entry.second.path); });

    if (answer.refused) {
        refused = hadFolders;
    } else {
        refused = false;
        for (const SyncAnswerLine& line : answer.folders) {
            if (line.state == SyncAnswerState::gone || line.state == SyncAnswerState::error || !line.project ||
                line.project->empty())
                continue;
            const std::string wanted = platform::uppercased(*line.project);
            auto project = std::find_if(projects.begin(), projects.end(), [&](const AdoptionCandidate& candidate) {
                return platform::uppercased(candidate.key) == wanted;
            });
            // A Project that already has a folder keeps it, so of two lines for the same Project
            // the first that passes is adopted.
            if (project == projects.end() || !mayRecord(project->role) || project->archived ||
                folders.contains(project->id))
                continue;
            // The folder's own marker must name the same Project, letter case aside. It is read
            // last, only for lines that passed the other checks.
            const auto marker = markerProject(line.path);
            if (!marker || platform::uppercased(*marker) != wanted)
                continue;
            folders[project->id] = RecordedFolder{line.path, std::nullopt, false, std::nullopt};
        }
    }
    // Set after a refusal too, so a refused answer also starts a new interval.
    lastCatchUp = now;
}

bool MacRecording::shouldCatchUp(Instant now, bool evenWhenIdle) const
{
    if (refused && !evenWhenIdle)
        return false;
    if (folders.empty())
        return evenWhenIdle;
    // A time later than now, as after the clock was set back, counts as due; the subtraction below
    // would otherwise hold catching up off until the clock passed it.
    if (!lastCatchUp || *lastCatchUp > now)
        return true;
    // With 1800 seconds, 29:59 after the last catch-up is too early and 30:00 is due.
    return now - *lastCatchUp >= catchUpInterval;
}

MacRecording MacRecording::fromStoredData(const std::optional<std::string>& data)
{
    if (!data)
        return {};
    try {
        return JSONCoding<MacRecording>::decode(readJSON(*data), CodingPath());
    } catch (const JSONDecodingError&) {
        // Only decoding errors end here; other exceptions reach the caller.
        return {};
    }
}

std::optional<std::string> MacRecording::storedData() const
{
    try {
        return writeJSON(JSONCoding<MacRecording>::encode(*this));
    } catch (const JSONEncodingError&) {
        return std::nullopt;
    }
}

std::string MacRecordingMemory::key(std::string_view serverURL, std::int64_t userId, std::int64_t companyId)
{
    // User 7 in company 3 gives a key ending in ".7.3". A differently written URL gives a
    // different key, and so a separate memory.
    return "macRecording." + std::string(serverURL) + "." + std::to_string(userId) + "." + std::to_string(companyId);
}

} // namespace kestrove
