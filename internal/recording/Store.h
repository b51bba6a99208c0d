#pragma once

#include "internal/recording/Report.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Push recording's files: settings, keys, folder records, skips and the queue, in the folder
// "recording" of the tool's configuration folder. Processes share nothing else; every file is
// replaced whole and atomically.
namespace kestrove::recording {

// Every recording key the server issues begins with this.
inline constexpr std::string_view KeyPrefix = "kvr_";
inline constexpr std::string_view KeychainService = "Kestrove recording key";

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Settings {
    std::string Server;
    std::optional<Instant> RefusedAt;
};

// One recorded repository folder.
struct Folder {
    std::string Path;
    std::string Project;
    std::string RemoteName;
    std::string Remote;  // normalised
    std::map<std::string, std::string> Seen;
    std::map<std::string, bool> Landed;
    std::optional<Instant> LastSync;
    std::optional<Instant> SkipUntil;
    bool operator==(const Folder&) const = default;
};

// One queued push or report.
struct Entry {
    std::string Name;  // the unclaimed file name; empty for an entry made in memory
    std::string Kind;  // "push" or "report"
    std::string Server;
    std::string Dir;
    std::optional<Instant> CreatedAt;
    std::int64_t Attempts = 0;
    std::optional<recording::PendingPush> Push;
    std::optional<recording::Report> Report;
};

nlohmann::ordered_json toJSON(const Folder& folder);
nlohmann::ordered_json toJSON(const Entry& entry);

class Store {
public:
    std::filesystem::path Dir;

    recording::Settings Settings() const;
    void SaveSettings(const std::string& server, const std::optional<Instant>& refusedAt) const;

    std::optional<recording::Folder> Folder(const std::string& path) const;
    void SaveFolder(const recording::Folder& folder) const;
    std::vector<recording::Folder> Folders() const;
    void RemoveFolder(const std::string& path) const;

    void SkipRemote(const std::string& path, const std::string& remote, Instant until) const;
    bool RemoteSkipped(const std::string& path, const std::string& remote, Instant now) const;

    // The queue. Without `durable` the new entry is not synced to disk (see writeFile): the hook's
    // own entry, written while git waits for the hook.
    void Enqueue(const Entry& entry, bool durable = true) const;
    std::vector<Entry> Claim() const;
    // The newest waiting entry, read and left in place; none when nothing waits or it can't be read.
    std::optional<Entry> Newest() const;
    void Finish(const Entry& entry) const;
    void Release(const Entry& entry) const;
    int Waiting() const;
    // Sets the modification time of this process's claims to now, so they never look abandoned
    // while this process still works on them.
    void KeepClaimsFresh() const;

    std::filesystem::path queueDir() const { return Dir / "queue"; }
    std::filesystem::path folderFile(const std::string& path) const;
    std::filesystem::path keysFile() const { return Dir / "keys.json"; }
};

// The store in the configuration folder that `getenv` leads to.
Store OpenStore(const std::function<std::string(std::string_view)>& getenv);

// The first 16 hexadecimal digits of SHA-256 of the bytes.
std::string shortDigest(std::string_view bytes);
// The normalised address, else the trimmed address.
std::string remoteKey(std::string_view address);

// The atomic write of every store file: 0600, folders 0700; synced to disk unless not `durable`.
void writeFile(const std::filesystem::path& path, std::string_view bytes, bool durable = true);
// Two-space JSON with a final newline.
std::string encode(const nlohmann::ordered_json& value);

// The system keychain as recording keys use it.
class Keychain {
public:
    virtual ~Keychain() = default;
    // Throws when there is no secret or the keychain cannot answer.
    virtual std::string get(const std::string& service, const std::string& account) = 0;
    virtual void set(const std::string& service, const std::string& account, const std::string& secret) = 0;
};
// The keychain in use: the Secret Service, bounded in time and never asking the person.
std::shared_ptr<Keychain> systemKeychain();
void setSystemKeychain(std::shared_ptr<Keychain> keychain);

// KESTROVE_RECORDING_KEY when set and not empty, else the stored key (may be empty).
std::string KeyFor(const Store& store, const std::string& server,
                   const std::function<std::string(std::string_view)>& getenv);
// The key and where it was found: "keychain", "file", or empty.
std::pair<std::string, std::string> StoredKey(const Store& store, const std::string& server);
// Where the key was kept: "keychain" or "file".
std::string SaveKey(const Store& store, const std::string& server, const std::string& key);

} // namespace kestrove::recording
