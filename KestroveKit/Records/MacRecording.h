#pragma once

#include "KestroveKit/Records/SetupAnswer.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// The folder that records one Project's pushes on this Mac.
struct RecordedFolder {
    std::string path;
    std::optional<std::string> hook;
    // The hook is left for the person to add.
    bool manual = false;
    std::optional<std::string> message;

    friend bool operator==(const RecordedFolder&, const RecordedFolder&) = default;
};

// What still keeps recording on this Mac from being complete. `Project` is the Project list's
// summary record.
template <class Project>
struct FinishLine {
    enum class Kind { needFolders, stopped };
    Kind kind = Kind::stopped;
    // Projects that should get a folder here (needFolders only).
    std::vector<Project> projects;
};

// What this Mac remembers about recording pushes for one server, user and company.
// The Project-list operations take any Project record with `id`, `key`, `role`, `archivedAt`
// and `repositoryRemote` as the Project list's summary has them.
struct MacRecording {
    std::map<std::int64_t, RecordedFolder> folders;
    std::set<std::int64_t> skipped;
    // The server refused this Mac's recording key while folders were recorded.
    bool refused = false;
    std::optional<Instant> lastCatchUp;

    static constexpr std::chrono::seconds catchUpInterval{1800};

    // Only `recording` and `manual` lines are remembered.
    void record(const SetupAnswerLine& line, std::int64_t projectId);
    void skip(std::int64_t projectId);

    static bool needsFolder(std::optional<ProjectRole> role, bool archived, bool namesRepository, bool hasFolder,
                            bool isSkipped);
    bool needsFolder(std::int64_t projectId, std::optional<ProjectRole> role, bool archived,
                     const std::optional<std::string>& repositoryRemote) const
    {
        return needsFolder(role, archived, repositoryRemote.has_value(), folders.contains(projectId),
                           skipped.contains(projectId));
    }

    template <class Project>
    std::vector<Project> projectsNeedingFolders(const std::vector<Project>& projects) const
    {
        std::vector<Project> needing;
        for (const Project& project : projects)
            if (needsFolder(project.id, project.role, project.archivedAt.has_value(), project.repositoryRemote))
                needing.push_back(project);
        return needing;
    }

    template <class Project>
    std::optional<FinishLine<Project>> finishLine(const std::vector<Project>& projects) const
    {
        using Line = FinishLine<Project>;
        if (refused)
            return Line{Line::Kind::stopped, {}};
        auto needing = projectsNeedingFolders(projects);
        if (needing.empty())
            return std::nullopt;
        return Line{Line::Kind::needFolders, std::move(needing)};
    }

    // The Project a sync line may be adopted for, as the Project list knows it.
    struct AdoptionCandidate {
        std::int64_t id = 0;
        std::string key;
        std::optional<ProjectRole> role;
        bool archived = false;
    };
    using MarkerReader = std::function<std::optional<std::string>(const std::string& path)>;

    // After a sync answer that belongs to this server. `markerProject` reads the Project key
    // named by a folder's repository marker.
    void absorb(const SyncAnswer& answer, Instant now, const std::vector<AdoptionCandidate>& projects,
                const MarkerReader& markerProject);
    template <class Project>
    void absorb(const SyncAnswer& answer, Instant now, const std::vector<Project>& projects,
                const MarkerReader& markerProject)
    {
        std::vector<AdoptionCandidate> candidates;
        candidates.reserve(projects.size());
        for (const Project& project : projects)
            candidates.push_back({project.id, project.key, project.role, project.archivedAt.has_value()});
        absorb(answer, now, candidates, markerProject);
    }

    bool shouldCatchUp(Instant now, bool evenWhenIdle) const;

    // The stored form (default coding). Data that does not decode reads as a new memory.
    static MacRecording fromStoredData(const std::optional<std::string>& data);
    // nullopt when the memory cannot be encoded; the stored data is then left as it was.
    std::optional<std::string> storedData() const;

    friend bool operator==(const MacRecording&, const MacRecording&) = default;
};

// Where the memory lives in the user defaults.
struct MacRecordingMemory {
    // "macRecording.<server URL>.<user id>.<company id>"; the URL's text as given.
    static std::string key(std::string_view serverURL, std::int64_t userId, std::int64_t companyId);
};

// Seconds since 2001-01-01 00:00:00 UTC, as the app's own stored records keep times.
double storedSeconds(Instant instant);
// Throws JSONDecodingError for a value that is no finite number.
Instant decodeStoredSeconds(const JSONValue& value, const CodingPath& path);

// Stored forms: keys as the member names, absent optionals left out.
template <>
struct JSONCoding<RecordedFolder> {
    static RecordedFolder decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const RecordedFolder& folder);
};

template <>
struct JSONCoding<MacRecording> {
    static MacRecording decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const MacRecording& memory);
};

} // namespace kestrove
