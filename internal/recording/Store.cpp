/*
 * Keeps the recording state on disk as small JSON files below one directory: settings, a file for
 * each folder, skips that run out, a queue of entries, and keys. Enqueue adds an entry under a
 * name that starts with the time; Claim takes entries by renaming them to a name with this
 * process's number, and the same process must then call Finish to drop each one or Release to put
 * it back. Those renames are all that keeps two processes from taking the same entry. A claim left
 * untouched for 20 minutes goes back to the queue, which KeepClaimsFresh prevents while work goes
 * on. Keys go to the system keychain first and to a file when that fails.
 */
#include "internal/recording/Store.h"
#include "internal/ui/Text.h"

#include "internal/config/Config.h"
#include "internal/ui/Format.h"

#include "Platform/Files.h"
#include "Platform/Keyring.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace kestrove::recording {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// The callers put the path in their own message, so the system's bare reason is preferred; the
// full text serves only when there is no error code.
std::string causeOf(const platform::FileError& error)
{
    return error.code() ? error.code().message() : error.what();
}

// The file decoded; nullopt when it does not exist; Error when it cannot be read (the read error's
// own text, which already names the file) or decoded.
std::optional<nlohmann::json> readJSON(const fs::path& path)
{
    std::optional<std::string> text;
    try {
        text = platform::readFile(path);
    } catch (const platform::FileError& error) {
        throw Error(error.what());
    }
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) {
        throw Error(ui::Sprintf("%s is not valid JSON: %s", path.string(), error.what()));
    }
}

// A missing key, a value that is not text and the year 1 text all come out as no time.
std::optional<Instant> storedTime(const nlohmann::json& value, const char* key)
{
    if (!value.is_object() || !value.contains(key) || !value[key].is_string()) return std::nullopt;
    return ParseTime(value[key].get<std::string>());
}

std::string textOf(const nlohmann::json& value, const char* key)
{
    if (!value.is_object() || !value.contains(key) || !value[key].is_string()) return {};
    return value[key].get<std::string>();
}

// Only a value that is not an object is refused. A member that is missing or has the wrong type
// keeps its default, so one bad field doesn't cost the rest of the folder's record.
recording::Folder folderFromJSON(const nlohmann::json& value)
{
    if (!value.is_object()) throw Error("not an object");
    recording::Folder folder;
    folder.Path = textOf(value, "path");
    folder.Project = textOf(value, "project");
    folder.RemoteName = textOf(value, "remote_name");
    folder.Remote = textOf(value, "remote");
    if (value.contains("seen") && value["seen"].is_object())
        for (const auto& [name, sha] : value["seen"].items())
            if (sha.is_string()) folder.Seen[name] = sha.get<std::string>();
    if (value.contains("landed") && value["landed"].is_object())
        for (const auto& [name, landed] : value["landed"].items())
            if (landed.is_boolean()) folder.Landed[name] = landed.get<bool>();
    folder.LastSync = storedTime(value, "last_sync");
    folder.SkipUntil = storedTime(value, "skip_until");
    return folder;
}

// Leaves Entry::Name unset, as the name is the file's and not part of the JSON; Newest and Claim
// fill it in. A push or report that is there but can't be converted throws, and both callers catch
// that.
Entry entryFromJSON(const nlohmann::json& value)
{
    if (!value.is_object()) throw Error("not an object");
    Entry entry;
    entry.Kind = textOf(value, "kind");
    entry.Server = textOf(value, "server");
    entry.Dir = textOf(value, "dir");
    entry.CreatedAt = storedTime(value, "created_at");
    if (value.contains("attempts") && value["attempts"].is_number_integer())
        entry.Attempts = value["attempts"].get<std::int64_t>();
    if (value.contains("push") && value["push"].is_object()) entry.Push = pendingPushFromJSON(value["push"]);
    if (value.contains("report") && value["report"].is_object()) entry.Report = reportFromJSON(value["report"]);
    return entry;
}

// Gives two digits for each byte, the high half first, so 3 bytes make 6 digits. getentropy
// refuses more than 256 bytes in one call, which would end in the Error here.
std::string randomHex(int bytes)
{
    // The system's own source: OpenSSL's would first load its configuration and providers, which
    // costs the hook more than all its git commands.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    if (::getentropy(buffer.data(), buffer.size()) != 0) throw Error("couldn't draw random bytes");
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : buffer) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The process number makes claims recognisable as this process's own. Finish, Release and
// KeepClaimsFresh rebuild the same prefix, so they find only claims made by the process that calls
// them.
std::string claimPrefix()
{
    return ".claimed-" + std::to_string(::getpid()) + "-";
}

// Claimed files start with a dot and so are passed over. The length check turns away a bare
// ".json" and keeps the subtraction from going below zero.
bool isUnclaimed(const std::string& name)
{
    return name.size() > 5 && name.front() != '.' && name.compare(name.size() - 5, 5, ".json") == 0;
}

// Sorting by name puts the oldest first, because Enqueue starts names with the nanoseconds since
// 1970, which have the same number of digits until the year 2286. A queue folder that doesn't
// exist gives an empty list, and a failure midway ends the list early without an error.
std::vector<std::string> unclaimed(const fs::path& queue)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(queue, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isUnclaimed(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A null time sets both the access and the modification time to now; Claim judges the age of a
// claim by the latter.
void touch(const fs::path& path)
{
    if (::utime(path.c_str(), nullptr) != 0) throw Error("couldn't touch " + path.string());
}

} // namespace

std::string encode(const ojson& value)
{
    return value.dump(2) + "\n";
}

// Creates the folder first, so that callers needn't care whether the store exists yet. The file is
// replaced atomically, so a reader sees the old content or the new, not a half-written file. Both
// kinds of failure leave as Error with the path in the text.
void writeFile(const fs::path& path, std::string_view bytes, bool durable)
{
    const fs::path folder = path.parent_path();
    try {
        platform::ensurePrivateFolder(folder);
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't create %s: %s", folder.string(), causeOf(error)));
    }
    try {
        platform::writeFileAtomically(path, bytes, platform::privateFileMode, durable);
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't write %s: %s", path.string(), causeOf(error)));
    }
}

namespace {

// SHA-256 of its own: OpenSSL's would bring its set-up, which asks the processor about itself (a
// trap to the hypervisor on a virtual machine) before every command, for one digest of a path.
std::array<unsigned char, 32> storeSha256(std::string_view bytes)
{
    static constexpr std::uint32_t rounds[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    auto rotate = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    // Mixes one block of 64 bytes into `state`. The sums are meant to wrap at 32 bits, which
    // unsigned arithmetic guarantees.
    auto block = [&](const unsigned char* data) {
        std::uint32_t w[64];
        // The bytes are joined with the highest first, whatever the byte order of the machine.
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
                   std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotate(w[i - 15], 7) ^ rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotate(w[i - 2], 17) ^ rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5],
                      g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (rotate(e, 6) ^ rotate(e, 11) ^ rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                                     rounds[i] + w[i];
            const std::uint32_t t2 = (rotate(a, 2) ^ rotate(a, 13) ^ rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // Takes the whole blocks straight from the input; what is left, 0 to 63 bytes, goes through
    // `tail`.
    for (; left >= 64; left -= 64, data += 64) block(data);
    unsigned char tail[128] = {};
    std::copy(data, data + left, tail);
    tail[left] = 0x80;
    // The mark byte and the 8 length bytes must fit behind the rest, so up to 55 bytes need one
    // block and 56 or more need two. An input of 60 bytes uses 128 bytes of tail, and its length
    // of 480 bits ends up as 0x01 and 0xe0 in the last two.
    const std::size_t tailSize = left < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    block(tail);
    if (tailSize == 128) block(tail + 64);
    std::array<unsigned char, 32> digest{};
    for (int i = 0; i < 32; ++i) digest[i] = static_cast<unsigned char>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

} // namespace

// Keeps the first 8 of the 32 bytes as 16 hex digits: "abc" gives "ba7816bf8f01cfea". The names of
// the folder and skip files are built from this, so another length or hash would no longer find
// the files already written.
std::string shortDigest(std::string_view bytes)
{
    const auto digest = storeSha256(bytes);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < 8; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

// An address that has no normal form is used as it is, without the white space around it, so that
// it still has a key of its own.
std::string remoteKey(std::string_view address)
{
    std::string normal = gitx::NormalizeRemote(address);
    return normal.empty() ? ui::TrimASCIISpace(address) : normal;
}

// Empty maps are left out and read back as empty. The two times are always written, with the year
// 1 text standing for none.
ojson toJSON(const recording::Folder& folder)
{
    ojson value;
    value["path"] = folder.Path;
    value["project"] = folder.Project;
    value["remote_name"] = folder.RemoteName;
    value["remote"] = folder.Remote;
    if (!folder.Seen.empty()) {
        value["seen"] = ojson::object();
        for (const auto& [name, sha] : folder.Seen) value["seen"][name] = sha;
    }
    if (!folder.Landed.empty()) {
        value["landed"] = ojson::object();
        for (const auto& [name, landed] : folder.Landed) value["landed"][name] = landed;
    }
    value["last_sync"] = FormatTime(folder.LastSync);
    value["skip_until"] = FormatTime(folder.SkipUntil);
    return value;
}

ojson toJSON(const Entry& entry)
{
    ojson value;
    value["kind"] = entry.Kind;
    value["server"] = entry.Server;
    value["dir"] = entry.Dir;
    value["created_at"] = FormatTime(entry.CreatedAt);
    value["attempts"] = entry.Attempts;
    if (entry.Push) value["push"] = toJSON(*entry.Push);
    if (entry.Report) value["report"] = toJSON(*entry.Report);
    return value;
}

// Only works out where the store lies; the folder is created by the first write.
Store OpenStore(const std::function<std::string(std::string_view)>& getenv)
{
    Store store;
    store.Dir = config::Dir(getenv) / "recording";
    return store;
}

recording::Settings Store::Settings() const
{
    // The qualified name is needed because plain Settings means the member function here. A
    // missing file is not an error and gives these defaults.
    recording::Settings settings;
    const auto value = readJSON(Dir / "settings.json");
    if (!value) return settings;
    settings.Server = textOf(*value, "server");
    settings.RefusedAt = storedTime(*value, "refused_at");
    return settings;
}

// Replaces the whole file, so saving without a refusal time also clears one saved earlier.
void Store::SaveSettings(const std::string& server, const std::optional<Instant>& refusedAt) const
{
    ojson value;
    value["server"] = server;
    if (refusedAt) value["refused_at"] = FormatTime(refusedAt);
    writeFile(Dir / "settings.json", encode(value));
}

// The digest is taken of the path exactly as given. Two spellings of one folder, with and without
// a trailing slash for instance, therefore lead to two files.
fs::path Store::folderFile(const std::string& path) const
{
    return Dir / "folders" / (shortDigest(path) + ".json");
}

// nullopt means that nothing was saved for this path. A file that is there but can't be read or
// decoded throws, unlike in Folders, which passes over it.
std::optional<recording::Folder> Store::Folder(const std::string& path) const
{
    const fs::path file = folderFile(path);
    const auto value = readJSON(file);
    if (!value) return std::nullopt;
    try {
        return folderFromJSON(*value);
    } catch (const std::exception& error) {
        throw Error(ui::Sprintf("%s is not valid JSON: %s", file.string(), error.what()));
    }
}

void Store::SaveFolder(const recording::Folder& folder) const
{
    writeFile(folderFile(folder.Path), encode(toJSON(folder)));
}

// The folders come in the order of their file names, which are digests, so the order says nothing
// about the paths. A missing directory is an empty list, but any other failure to open it throws.
std::vector<recording::Folder> Store::Folders() const
{
    const fs::path folder = Dir / "folders";
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return {};
        throw Error(ui::Sprintf("couldn't read %s: %s", folder.string(), error.message()));
    }
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 5 && name.front() != '.' && name.compare(name.size() - 5, 5, ".json") == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<recording::Folder> folders;
    for (const auto& name : names) {
        // One damaged file must not hide the other folders, so it is left out of the list and
        // stays on disk.
        try {
            if (auto value = readJSON(folder / name)) folders.push_back(folderFromJSON(*value));
        } catch (const std::exception&) {
        }
    }
    return folders;
}

// Removing a folder that was not saved is no error: remove reports a missing file by its result
// and not as a failure.
void Store::RemoveFolder(const std::string& path) const
{
    std::error_code error;
    fs::remove(folderFile(path), error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw Error(ui::Sprintf("couldn't remove %s: %s", folderFile(path).string(), error.message()));
}

// The file name covers both the path and the remote's key, so the same remote can be skipped in
// one folder and not in another. The zero byte can't occur in a path and marks where it ends;
// without it "/a/b" with "c" would give the same digest as "/a/" with "bc". A second call for the
// same pair overwrites the earlier time.
void Store::SkipRemote(const std::string& path, const std::string& remote, Instant until) const
{
    const std::string key = remoteKey(remote);
    ojson value;
    value["path"] = path;
    value["remote"] = key;
    value["until"] = FormatTime(until);
    writeFile(Dir / "skips" / (shortDigest(path + std::string(1, '\0') + key) + ".json"), encode(value));
}

bool Store::RemoteSkipped(const std::string& path, const std::string& remote, Instant now) const
{
    const fs::path file = Dir / "skips" / (shortDigest(path + std::string(1, '\0') + remoteKey(remote)) + ".json");
    try {
        const auto value = readJSON(file);
        if (!value) return false;
        const auto until = storedTime(*value, "until");
        // The skip has run out as soon as `now` reaches it. The file is then deleted below, as is
        // one without a readable time, and a failure to delete it doesn't change the answer.
        if (until && *until > now) return true;
    } catch (const std::exception&) {
        return false;
    }
    std::error_code ignored;
    fs::remove(file, ignored);
    return false;
}

// Writes the entry first and trims the queue afterwards, so the new entry counts towards the
// limit.
void Store::Enqueue(const Entry& entry, bool durable) const
{
    // The random part keeps two processes that read the same clock value from writing the same
    // file.
    const std::string suffix = randomHex(3);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::string name = ui::Sprintf("%d-%s.json", static_cast<std::int64_t>(nanos), suffix);
    writeFile(queueDir() / name, encode(toJSON(entry)), durable);
    std::vector<std::string> names = unclaimed(queueDir());
    // Drops from the front, where the oldest are, until 200 remain: with 203 names the loop runs
    // for i = 0, 1 and 2. Claimed entries are not in the list, so they are neither counted nor
    // removed.
    for (std::size_t i = 0; names.size() - i > 200; ++i) {
        std::error_code ignored;
        fs::remove(queueDir() / names[i], ignored);
    }
}

// Looks without claiming, so another process may take the entry at any moment; a file gone by the
// time it is read gives nullopt. If the newest can't be decoded the answer is nullopt too, and
// older ones are not tried.
std::optional<Entry> Store::Newest() const
{
    const std::vector<std::string> names = unclaimed(queueDir());
    if (names.empty()) return std::nullopt;
    try {
        const auto value = readJSON(queueDir() / names.back());
        if (!value) return std::nullopt;
        Entry entry = entryFromJSON(*value);
        entry.Name = names.back();
        return entry;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Works in two passes. The first gives abandoned claims their old names back, and the second lists
// the queue anew, so that it takes those up as well, oldest first. Entries that can't be claimed
// are passed over; only a queue that exists but can't be opened throws.
std::vector<Entry> Store::Claim() const
{
    const fs::path queue = queueDir();
    std::error_code error;
    fs::directory_iterator it(queue, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return {};
        throw Error(ui::Sprintf("couldn't read %s: %s", queue.string(), error.message()));
    }
    // File times have a clock of their own, which needn't count from the same start as
    // system_clock. The ages of claims are measured with this one and the ages of entries with
    // system_clock further down.
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(".claimed-", 0) != 0) continue;
        std::error_code timeError;
        const auto modified = fs::last_write_time(it->path(), timeError);
        // A younger claim may still be in use by the process that made it.
        if (timeError || now - modified < std::chrono::minutes(20)) continue;
        const std::string rest = name.substr(std::string(".claimed-").size());
        // The first dash ends the process number; the entry's own name holds another.
        // ".claimed-812-1700000000000000000-a1b2c3.json" goes back to
        // "1700000000000000000-a1b2c3.json" and so to its old place in the order.
        const auto dash = rest.find('-');
        if (dash == std::string::npos) continue;
        std::error_code ignored;
        fs::rename(it->path(), queue / rest.substr(dash + 1), ignored);
    }

    std::vector<Entry> claimed;
    const auto expiry = std::chrono::system_clock::now() - std::chrono::hours(24 * 7);
    for (const auto& name : unclaimed(queue)) {
        const fs::path file = queue / name;
        Entry entry;
        try {
            const auto value = readJSON(file);
            if (!value) continue;  // another flusher took it
            entry = entryFromJSON(*value);
        } catch (const std::exception&) {
            std::error_code ignored;
            // An entry that can't be decoded is deleted, or each later Claim would come upon it
            // again.
            fs::remove(file, ignored);
            continue;
        }
        // Only reports expire, after seven days. Entries of another kind, and reports without a
        // creation time, stay however old they are.
        if (entry.Kind == "report" && entry.CreatedAt && *entry.CreatedAt < expiry) {
            std::error_code ignored;
            fs::remove(file, ignored);
            continue;
        }
        // Must come before the rename, which keeps the file's time. An entry that had waited over
        // 20 minutes would otherwise look like an abandoned claim at once, and another process
        // could take it back.
        if (::utime(file.c_str(), nullptr) != 0) continue;
        std::error_code renameError;
        // The rename decides between processes: it moves the file for one of them, and for the
        // other the old name is gone, so the call fails and the entry is passed over.
        fs::rename(file, queue / (claimPrefix() + name), renameError);
        if (renameError) continue;
        // Keeps the name without the claim prefix, which Finish and Release add again.
        entry.Name = name;
        claimed.push_back(std::move(entry));
    }
    return claimed;
}

// Ends a claim for good. Should the file be gone already, the aim is met and nothing is thrown.
void Store::Finish(const Entry& entry) const
{
    const fs::path file = queueDir() / (claimPrefix() + entry.Name);
    std::error_code error;
    fs::remove(file, error);
    if (error && error != std::errc::no_such_file_or_directory)
        throw Error(ui::Sprintf("couldn't remove %s: %s", file.string(), error.message()));
}

// Saves the entry as the caller now has it, with a changed Attempts for example, while it is still
// under the claimed name, and only then moves it back. Others therefore can't take it up with the
// old content, and its unchanged name keeps its place in the queue.
void Store::Release(const Entry& entry) const
{
    const fs::path claimed = queueDir() / (claimPrefix() + entry.Name);
    writeFile(claimed, encode(toJSON(entry)));
    std::error_code error;
    fs::rename(claimed, queueDir() / entry.Name, error);
    if (error) throw Error(ui::Sprintf("couldn't write %s: %s", (queueDir() / entry.Name).string(), error.message()));
}

// Counts what is free to be claimed; entries that a process has claimed are not included.
int Store::Waiting() const
{
    return static_cast<int>(unclaimed(queueDir()).size());
}

// To be called at intervals well below the 20 minutes of Claim while claimed entries are being
// worked on. Failures are ignored because a claim can be finished between the listing and the
// touch.
void Store::KeepClaimsFresh() const
{
    const std::string prefix = claimPrefix();
    std::error_code error;
    for (fs::directory_iterator it(queueDir(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        try {
            touch(it->path());
        } catch (const std::exception&) {
        }
    }
}

// Keys.

namespace {

// Reaches the desktop's keyring through the Secret Service. A missing service and a missing key
// both surface as KeyringError, which StoredKey and SaveKey catch in order to go on to the key
// file.
class SecretServiceKeychain final : public Keychain {
public:
    std::string get(const std::string& service, const std::string& account) override
    {
        platform::SecretServiceStore& store = ready();
        auto secret = store.read(service, account);
        if (!secret) throw platform::KeyringError("no key kept for " + account);
        return *secret;
    }
    void set(const std::string& service, const std::string& account, const std::string& secret) override
    {
        ready().write(service, account, secret);
    }

private:
    // Short limits: a keyring that would ask the person to unlock it answers in time or not at all.
    platform::SecretServiceStore& ready()
    {
        // The service is asked once and the answer holds for the life of this object, so a keyring
        // that starts later is not noticed. Should the check itself throw, the flag stays unset
        // and the next call asks again.
        std::call_once(once_, [this] { available_ = store_.isAvailable(); });
        if (!available_) throw platform::KeyringError("no keyring service runs here");
        return store_;
    }

    platform::SecretServiceStore store_{std::chrono::seconds(3), std::chrono::seconds(1)};
    std::once_flag once_;
    bool available_ = false;
};

// Guards the slot below, both when it is first filled and when it is replaced. Callers get a
// shared pointer, so a keychain in use outlives its replacement.
std::mutex keychainLock;
std::shared_ptr<Keychain>& keychainSlot()
{
    static std::shared_ptr<Keychain> slot;
    return slot;
}

// A file that is missing or can't be read gives an empty map, so looking for a key doesn't fail
// because of it. Values that are not text are dropped.
std::map<std::string, std::string> readKeys(const Store& store)
{
    std::map<std::string, std::string> keys;
    try {
        const auto value = readJSON(store.keysFile());
        if (!value || !value->is_object()) return keys;
        for (const auto& [server, key] : value->items())
            if (key.is_string()) keys[server] = key.get<std::string>();
    } catch (const std::exception&) {
    }
    return keys;
}

void writeKeys(const Store& store, const std::map<std::string, std::string>& keys)
{
    ojson value = ojson::object();
    for (const auto& [server, key] : keys) value[server] = key;
    writeFile(store.keysFile(), encode(value));
}

} // namespace

std::shared_ptr<Keychain> systemKeychain()
{
    std::lock_guard guard(keychainLock);
    auto& slot = keychainSlot();
    // Created at the first request. After setSystemKeychain with a null pointer the next request
    // therefore makes the system's own keychain again.
    if (!slot) slot = std::make_shared<SecretServiceKeychain>();
    return slot;
}

void setSystemKeychain(std::shared_ptr<Keychain> keychain)
{
    std::lock_guard guard(keychainLock);
    keychainSlot() = std::move(keychain);
}

// A key in the environment wins over the stored ones, whichever server is asked for. An empty
// `getenv` function is allowed and skips that step.
std::string KeyFor(const Store& store, const std::string& server,
                   const std::function<std::string(std::string_view)>& getenv)
{
    if (getenv) {
        std::string key = getenv("KESTROVE_RECORDING_KEY");
        if (!key.empty()) return key;
    }
    return StoredKey(store, server).first;
}

// Answers the key and where it came from, "keychain" or "file", or two empty texts when there is
// none. An empty secret counts as missing in both places, so an empty one in the keychain still
// lets the file answer.
std::pair<std::string, std::string> StoredKey(const Store& store, const std::string& server)
{
    try {
        std::string secret = systemKeychain()->get(std::string(KeychainService), server);
        if (!secret.empty()) return {secret, "keychain"};
    } catch (const std::exception&) {
    }
    const auto keys = readKeys(store);
    if (auto found = keys.find(server); found != keys.end() && !found->second.empty()) return {found->second, "file"};
    return {};
}

// Answers where the key went, in the same words as StoredKey. The prefix is checked before
// anything is stored, so a wrong text leaves an earlier key as it was.
std::string SaveKey(const Store& store, const std::string& server, const std::string& key)
{
    if (key.rfind(std::string(KeyPrefix), 0) != 0)
        throw Error("that isn't a recording key: it starts " + std::string(KeyPrefix));
    bool inKeychain = false;
    try {
        systemKeychain()->set(std::string(KeychainService), server, key);
        inKeychain = true;
    } catch (const std::exception&) {
    }
    auto keys = readKeys(store);
    if (inKeychain) {
        // Once the keychain has the key, an older copy in the file must go, or StoredKey would
        // hand it out whenever the keychain doesn't answer. The file is rewritten only if it held
        // this server; the keys of other servers stay.
        if (keys.erase(server)) writeKeys(store, keys);
        return "keychain";
    }
    keys[server] = key;
    try {
        writeKeys(store, keys);
    } catch (const std::exception& error) {
        throw Error(std::string("couldn't keep the key: ") + error.what());
    }
    return "file";
}

} // namespace kestrove::recording
