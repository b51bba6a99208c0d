#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "Platform/Paths.h"
#include "Platform/Time.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// Names one cached resource; six kinds carry the decimal id of a Project or a Task.
struct SnapshotKey {
    enum class Kind {
        project,
        tasks,
        task,
        knowledgeSources,
        knowledgeItems,
        context,
        account,
        overview,
        inbox,
        brief,
        projects,
        projectCategories,
    };

    Kind kind = Kind::account;
    std::string id; // empty for the kinds without one

    static SnapshotKey project(std::int64_t projectId) { return {Kind::project, std::to_string(projectId)}; }
    static SnapshotKey tasks(std::int64_t projectId) { return {Kind::tasks, std::to_string(projectId)}; }
    static SnapshotKey task(std::int64_t taskId) { return {Kind::task, std::to_string(taskId)}; }
    static SnapshotKey knowledgeSources(std::int64_t projectId)
    {
        return {Kind::knowledgeSources, std::to_string(projectId)};
    }
    static SnapshotKey knowledgeItems(std::int64_t projectId)
    {
        return {Kind::knowledgeItems, std::to_string(projectId)};
    }
    static SnapshotKey context(std::int64_t taskId) { return {Kind::context, std::to_string(taskId)}; }
    static SnapshotKey account() { return {Kind::account, {}}; }
    static SnapshotKey overview() { return {Kind::overview, {}}; }
    static SnapshotKey inbox() { return {Kind::inbox, {}}; }
    static SnapshotKey brief() { return {Kind::brief, {}}; }
    static SnapshotKey projects() { return {Kind::projects, {}}; }
    static SnapshotKey projectCategories() { return {Kind::projectCategories, {}}; }

    // Which snapshot a resource keeps, where that depends on how it was asked for: only the
    // unfiltered Task page of a Project and a context pack asked for without a budget are kept.
    static std::optional<SnapshotKey> taskPage(std::int64_t projectId, bool filtered);
    static std::optional<SnapshotKey> contextPack(std::int64_t taskId, std::optional<std::int64_t> budget);

    // "task-42.json", "project-categories.json"; the id keeps letters, numbers and "-", every
    // other character becomes "_", so a key never names a file outside its folder.
    std::string fileName() const;

    friend bool operator==(const SnapshotKey&, const SnapshotKey&) = default;
};

// One snapshot read back: the decoded answer and when it was received.
template <class T>
struct Snapshot {
    T value;
    platform::Instant syncedAt;
};

// Names one version of a key's file: every write puts a new file in its place, so the same
// version still holds what was read from it.
struct SnapshotVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;
    friend bool operator==(const SnapshotVersion&, const SnapshotVersion&) = default;
};

// The on-disk cache of one server's last answers: one folder per server, one JSON file per
// resource ({"payload": the answer's body in Base64, "syncedAt": when it arrived}), each written
// atomically as a file only the user can read (0600) in folders only the user can enter (0700).
// The folder also records the full server address: names of servers fold into folder names, so
// a folder that records another address counts as no cache (reads find nothing) and the first
// save takes it over, removing the other server's files.
//
// A record may also name the company it was saved for ("company": its decimal id). A cache scoped
// to a company (forCompany) writes that name into every snapshot but the account's and reads
// only the ones saved for its company: a record that names another counts as missing, and so
// does one that names none (as older versions wrote them) once such records are doubted.
//
// A value: copies name the same folder. Everything is synchronous and belongs to the caller's
// thread; the atomic writes keep readers from seeing half a file.
class SnapshotCache {
public:
    // The cache of `serverAddress` in `directory`. Touches nothing on disk.
    SnapshotCache(std::filesystem::path directory, std::string serverAddress);

    // The app's cache for a server URL: "Kestrove/Snapshots/<safe server key>" in the user's data
    // folder (the temporary folder when there is none).
    static SnapshotCache forServer(std::string serverURL,
                                   const platform::EnvironmentLookup& environment = platform::lookUpEnvironment);
    // The URL's host ("server" without one), then "-" and the port when it names one.
    static std::string serverKey(std::string_view serverURL);
    // Every user-perceived character that is not a letter or a number (Unicode) becomes "_".
    static std::string safeServerKey(std::string_view serverKey);

    // This cache as one company's, or as no company's (before one is chosen), which reads no
    // record that names a company.
    SnapshotCache forCompany(std::optional<std::int64_t> company) const;
    // This cache where the records that name no company (as older versions wrote them) may be
    // any company's: a company's cache then reads none of them.
    SnapshotCache doubtingUnnamed() const;

    const std::filesystem::path& directory() const noexcept { return directory_; }
    const std::string& serverAddress() const noexcept { return serverAddress_; }
    std::filesystem::path fileOf(const SnapshotKey& key) const { return directory_ / key.fileName(); }

    // Writes the key's file. Throws platform::FileError or the encoder's error.
    void save(std::string_view payload, const SnapshotKey& key, platform::Instant syncedAt) const;

    // None when the file is missing or not this server's.
    using Version = SnapshotVersion;
    std::optional<Version> versionOf(const SnapshotKey& key) const;

    // The key's snapshot decoded by the endpoint's own decoding step; none when the file is
    // missing, unreadable, of another server, or any step of reading it fails. `version`, when
    // given, receives the version of the file the snapshot was read from.
    template <class T>
    std::optional<Snapshot<T>> load(const SnapshotKey& key, const Endpoint<T>& endpoint,
                                    Version* version = nullptr) const
    {
        return load<T>(key, endpoint.decode, version);
    }
    template <class T>
    std::optional<Snapshot<T>> load(const SnapshotKey& key, const DecodeStep<T>& decode,
                                    Version* version = nullptr) const
    {
        auto stored = loadStored(key, version);
        if (!stored || !decode) return std::nullopt;
        try {
            return Snapshot<T>{decode(stored->payload), stored->syncedAt};
        } catch (...) {
            return std::nullopt;
        }
    }

    struct Stored {
        std::string payload;
        platform::Instant syncedAt;
    };
    // The key's stored record, undecoded; none as for load.
    std::optional<Stored> loadStored(const SnapshotKey& key, Version* version = nullptr) const;

    // Each ignores every failure, a missing file or folder included.
    void remove(const SnapshotKey& key) const;
    void removeFolder() const;
    // Deletes "calendar-*.json", names no key of this cache produces.
    void removeCalendarFiles() const;

private:
    bool recordsThisServer() const;
    void claimFolder() const;
    // Whether a record of `key` that names `company` (or none) is for this cache's company.
    bool isForThisCompany(const SnapshotKey& key, std::optional<std::int64_t> company) const;

    std::filesystem::path directory_;
    std::string serverAddress_;
    bool scoped_ = false;
    std::optional<std::int64_t> company_;
    bool unnamedDoubted_ = false;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::SnapshotKey> {
    std::size_t operator()(const kestrove::SnapshotKey& key) const noexcept;
};
