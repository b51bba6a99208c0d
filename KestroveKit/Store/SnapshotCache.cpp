/*
 * Keeps a server's answers on disk as one JSON record per key, in a folder tagged with the
 * server's full address. A save first claims the folder, clearing out what another address left
 * there, then puts the key's record in place. A load checks the address, notes the file's version
 * if asked, parses the record by a quick path or by the general reader, and tests the company
 * before it decodes the payload. The methods change nothing in the cache object: scoping returns
 * altered copies, and the folder on disk is the state that copies share.
 */
#include "KestroveKit/Store/SnapshotCache.h"

#include "KestroveKit/Wire/Hasher.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Files.h"
#include "Platform/Text.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace kestrove {
namespace fs = std::filesystem;

namespace {

// Holds the full server address the folder belongs to. No key's file name lacks ".json".
constexpr const char* addressFileName = "server-address";

// Goes by whole user-perceived characters, so a letter with a combining accent is kept or replaced
// as one, judged by its first code point. "a.b-c" becomes "a_b-c" with keepHyphen and "a_b_c"
// without. Different texts can give the same result, so it does not identify its input.
std::string safeText(std::string_view text, bool keepHyphen)
{
    std::string safe;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string character = platform::prefixCharacters(rest, 1);
        // An empty prefix would take nothing off `rest`, and the loop would never end.
        if (character.empty()) break;
        const char32_t first = platform::decodeCharacter(character, 0).first;
        const bool kept = platform::isLetterOrNumber(first) || (keepHyphen && character == "-");
        safe += kept ? character : std::string("_");
        rest.remove_prefix(character.size());
    }
    return safe;
}

// The names ending in "-" are the ones that wait for an id, so this list and carriesId have to
// agree. Changing a name leaves the files already saved under the old one unread.
std::string_view kindName(SnapshotKey::Kind kind)
{
    using Kind = SnapshotKey::Kind;
    switch (kind) {
    case Kind::project: return "project-";
    case Kind::tasks: return "tasks-";
    case Kind::task: return "task-";
    case Kind::knowledgeSources: return "knowledge-sources-";
    case Kind::knowledgeItems: return "knowledge-items-";
    case Kind::context: return "context-";
    case Kind::account: return "account";
    case Kind::overview: return "overview";
    case Kind::inbox: return "inbox";
    case Kind::brief: return "brief";
    case Kind::projects: return "projects";
    case Kind::projectCategories: return "project-categories";
    }
    return "unknown";
}

// A kind that has ids but is left out here would put all its ids in one file, each save replacing
// the last.
bool carriesId(SnapshotKey::Kind kind)
{
    using Kind = SnapshotKey::Kind;
    return kind == Kind::project || kind == Kind::tasks || kind == Kind::task || kind == Kind::knowledgeSources
           || kind == Kind::knowledgeItems || kind == Kind::context;
}

// The snapshot record's members when it is an object of plain strings without escapes, as this
// cache writes it; none sends the reader down the general path. The payload's Base64 runs to
// hundreds of kilobytes, which the general reader takes several times longer to scan.
std::optional<std::vector<std::pair<std::string, std::string_view>>> plainStringMembers(std::string_view text)
{
    std::vector<std::pair<std::string, std::string_view>> members;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    };
    // Moves `at` past the closing quote only on success. The first quote found might be an escaped
    // one, so a backslash anywhere before it refuses the string. Control characters and non-ASCII
    // bytes are refused too, which leaves judging them to the general reader.
    const auto plainString = [&]() -> std::optional<std::string_view> {
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        const auto close = text.find('"', at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const auto content = text.substr(at + 1, close - at - 1);
        if (content.find('\\') != std::string_view::npos) return std::nullopt;
        for (unsigned char c : content)
            if (c < 0x20 || c >= 0x80) return std::nullopt;
        at = close + 1;
        return content;
    };
    skipBlanks();
    if (at >= text.size() || text[at++] != '{') return std::nullopt;
    skipBlanks();
    if (at < text.size() && text[at] == '}') {
        ++at;
    } else {
        while (true) {
            skipBlanks();
            const auto key = plainString();
            skipBlanks();
            if (!key || at >= text.size() || text[at++] != ':') return std::nullopt;
            skipBlanks();
            const auto value = plainString();
            if (!value) return std::nullopt;
            // The value stays a view into `text`, so the caller's bytes must outlive the members.
            members.emplace_back(convertKey(*key), *value);
            skipBlanks();
            if (at >= text.size()) return std::nullopt;
            // After a comma the loop insists on another key, so {"a":"b",} is refused here.
            if (text[at] == ',') {
                ++at;
                continue;
            }
            if (text[at++] != '}') return std::nullopt;
            break;
        }
    }
    skipBlanks();
    if (at != text.size()) return std::nullopt;
    return members;
}

// The company a record names; a name that is no id names a company no cache is scoped to.
std::optional<std::int64_t> savedFor(std::optional<std::string_view> company)
{
    if (!company) return std::nullopt;
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(company->data(), company->data() + company->size(), id);
    // Keeps a damaged name apart from an absent one, which a scoped cache may accept. "42" gives
    // 42, while "42x" stops early and "" or a number beyond 64 bits is an error; all three of
    // those give the minimum.
    if (error != std::errc() || end != company->data() + company->size()) return std::numeric_limits<std::int64_t>::min();
    return id;
}

fs::path baseFolder(const platform::EnvironmentLookup& environment)
{
    try {
        return platform::dataFolder(environment);
    } catch (const std::exception&) {
        std::error_code error;
        auto temporary = fs::temp_directory_path(error);
        return error ? fs::path("/tmp") : temporary;
    }
}

} // namespace

std::optional<SnapshotKey> SnapshotKey::taskPage(std::int64_t projectId, bool filtered)
{
    // The key has no place for the filter, so a filtered page would replace the full list in the
    // same file.
    if (filtered) return std::nullopt;
    return tasks(projectId);
}

std::optional<SnapshotKey> SnapshotKey::contextPack(std::int64_t taskId, std::optional<std::int64_t> budget)
{
    if (budget) return std::nullopt;
    return context(taskId);
}

std::string SnapshotKey::fileName() const
{
    // An id set on a kind that carries none is ignored here, although equality and the hash still
    // tell such keys apart.
    std::string name(kindName(kind));
    if (carriesId(kind)) name += safeText(id, true);
    return name + ".json";
}

SnapshotCache::SnapshotCache(fs::path directory, std::string serverAddress)
    : directory_(std::move(directory)), serverAddress_(std::move(serverAddress))
{
}

SnapshotCache SnapshotCache::forServer(std::string serverURL, const platform::EnvironmentLookup& environment)
{
    // The folder has to be worked out before the next line moves serverURL away. URLs that differ
    // only in their path share this folder, but not its records, since the whole URL is kept as
    // the address.
    auto directory = baseFolder(environment) / "Kestrove" / "Snapshots" / safeServerKey(serverKey(serverURL));
    return SnapshotCache(std::move(directory), std::move(serverURL));
}

std::string SnapshotCache::serverKey(std::string_view url)
{
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return "server";
    std::string_view authority = url.substr(schemeEnd + 3);
    // The path goes first, so that an "@" or ":" inside it is not taken for part of the authority.
    // From there "me@box:0080" loses "me@", splits into "box" and "0080", and ends as "box-80".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host has colons of its own, so only one right after the "]" starts a port:
    // "[::1]:80" gives "::1-80", which safeServerKey turns into "__1_80".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "server";
        host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (after.starts_with(':')) port = after.substr(1);
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    std::string key = host.empty() ? std::string("server") : std::string(host);
    const bool digits = !port.empty() && port.find_first_not_of("0123456789") == std::string_view::npos;
    if (digits) {
        // The port as a number: "0080" names port 80.
        const auto first = port.find_first_not_of('0');
        // A port of zeros only has no first other digit, so "000" becomes "0".
        key += "-" + std::string(first == std::string_view::npos ? std::string_view("0") : port.substr(first));
    }
    return key;
}

SnapshotCache SnapshotCache::forCompany(std::optional<std::int64_t> company) const
{
    SnapshotCache scoped = *this;
    // Needed beside company_, because an empty company is a scope too: it refuses records that
    // name a company, while an unscoped cache takes them all.
    scoped.scoped_ = true;
    scoped.company_ = company;
    return scoped;
}

SnapshotCache SnapshotCache::doubtingUnnamed() const
{
    SnapshotCache doubting = *this;
    doubting.unnamedDoubted_ = true;
    return doubting;
}

bool SnapshotCache::isForThisCompany(const SnapshotKey& key, std::optional<std::int64_t> company) const
{
    // The account names the companies; it is nobody's.
    if (!scoped_ || key.kind == SnapshotKey::Kind::account) return true;
    // For a cache scoped to 7, a record naming 7 passes and one naming 8 does not. With no company
    // chosen, company_ is empty and equals no named one.
    if (company) return company == company_;
    return !unnamedDoubted_;
}

std::string SnapshotCache::safeServerKey(std::string_view serverKey)
{
    return safeText(serverKey, false);
}

bool SnapshotCache::recordsThisServer() const
{
    try {
        // The comparison is byte for byte, so even an added trailing slash makes it another
        // server. A missing address file counts the same way, and the next save then clears the
        // folder.
        const auto recorded = platform::readFile(directory_ / addressFileName);
        return recorded && *recorded == serverAddress_;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

std::optional<SnapshotCache::Version> snapshotFileVersion(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    const auto nanoseconds = [](const timespec& at) {
        return static_cast<std::int64_t>(at.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(at.tv_nsec);
    };
    // An inode number can be used again once its file is gone, so size and both times help tell a
    // new file from an old one.
    return SnapshotCache::Version{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                                  static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
                                  nanoseconds(info.st_ctim)};
}

} // namespace

std::optional<SnapshotCache::Version> SnapshotCache::versionOf(const SnapshotKey& key) const
{
    // The company is not looked at here, so a file can have a version and still be refused by
    // loadStored.
    if (!recordsThisServer()) return std::nullopt;
    return snapshotFileVersion(fileOf(key));
}

void SnapshotCache::claimFolder() const
{
    platform::ensurePrivateFolder(directory_);
    if (recordsThisServer()) return;
    // Whatever is here belongs to another server, or to nobody we can name.
    std::vector<fs::path> foreign;
    std::error_code error;
    // The paths are gathered before anything is removed, because deleting while a directory is
    // being listed leaves it unspecified what the iterator still returns.
    for (const auto& entry : fs::directory_iterator(directory_, error)) foreign.push_back(entry.path());
    for (const auto& path : foreign) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Written last, so a clean-up cut short leaves the folder unclaimed: reads find nothing, and
    // the next save starts the clean-up again.
    platform::writeFileAtomically(directory_ / addressFileName, serverAddress_);
}

void SnapshotCache::save(std::string_view payload, const SnapshotKey& key, platform::Instant syncedAt) const
{
    // Has to come before the write, since claiming a foreign folder afterwards would delete the
    // new snapshot too.
    claimFolder();
    // Base64 keeps quotes, backslashes and non-ASCII bytes out of the payload's text, which lets
    // plainStringMembers read it back whatever the answer held.
    std::vector<JSONValue::Member> members{
        {"payload", base64Encoded(payload)},
        {"syncedAt", jsonTimestamp(syncedAt)},
    };
    if (company_ && key.kind != SnapshotKey::Kind::account)
        members.emplace_back("company", std::to_string(*company_));
    const auto record = JSONValue::object(std::move(members));
    platform::writeFileAtomically(fileOf(key), writeJSON(record));
}

std::optional<SnapshotCache::Stored> SnapshotCache::loadStored(const SnapshotKey& key, Version* version) const
{
    try {
        if (!recordsThisServer()) return std::nullopt;
        // Taken before the read: a file put in place after it has another version.
        if (version) {
            // `version` may be filled in even when a later step fails, so it means something only
            // if a snapshot is returned.
            const auto found = snapshotFileVersion(fileOf(key));
            if (!found) return std::nullopt;
            *version = *found;
        }
        const auto bytes = platform::readFile(fileOf(key));
        if (!bytes) return std::nullopt;
        if (const auto members = plainStringMembers(*bytes)) {
            // The last of repeated keys wins, as in the general reader.
            std::optional<std::string_view> payloadText;
            std::optional<std::string_view> syncedAtText;
            std::optional<std::string_view> companyText;
            for (const auto& [name, value] : *members) {
                if (name == "payload") payloadText = value;
                if (name == "syncedAt") syncedAtText = value;
                if (name == "company") companyText = value;
            }
            // Once the quick path has understood the record, something missing ends the load; the
            // general reader is not tried.
            if (!payloadText || !syncedAtText) return std::nullopt;
            if (!isForThisCompany(key, savedFor(companyText))) return std::nullopt;
            auto payload = base64Decoded(*payloadText);
            const auto syncedAt = platform::parseISO8601(*syncedAtText);
            if (!payload || !syncedAt) return std::nullopt;
            return Stored{std::move(*payload), *syncedAt};
        }
        // Reached by records with escapes, non-ASCII text or values that are not strings. What the
        // readers throw on malformed input ends in the catch below, so a damaged file is simply a
        // miss.
        const JSONValue record = readJSON(*bytes);
        const auto* payloadText = record.member("payload");
        const auto* syncedAtText = record.member("syncedAt");
        if (!payloadText || !syncedAtText || !payloadText->asString()) return std::nullopt;
        const auto* companyText = record.member("company");
        // A company that is not a JSON string counts as not named, unlike a string that is no id.
        if (!isForThisCompany(key, savedFor(companyText && companyText->asString()
                                                ? std::optional<std::string_view>(*companyText->asString())
                                                : std::nullopt)))
            return std::nullopt;
        auto payload = base64Decoded(*payloadText->asString());
        if (!payload) return std::nullopt;
        const auto syncedAt = decodeTimestamp(*syncedAtText, CodingPath{});
        return Stored{std::move(*payload), syncedAt};
    } catch (...) {
        return std::nullopt;
    }
}

void SnapshotCache::remove(const SnapshotKey& key) const
{
    std::error_code ignored;
    fs::remove(fileOf(key), ignored);
}

void SnapshotCache::removeFolder() const
{
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void SnapshotCache::removeCalendarFiles() const
{
    std::error_code error;
    fs::directory_iterator entries(directory_, error);
    // A folder that cannot be opened, or was never made, has nothing to delete.
    if (error) return;
    for (const auto& entry : entries) {
        const auto name = entry.path().filename().string();
        if (name.starts_with("calendar-") && name.ends_with(".json")) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

} // namespace kestrove

std::size_t std::hash<kestrove::SnapshotKey>::operator()(const kestrove::SnapshotKey& key) const noexcept
{
    // Takes in both fields that equality compares. Feeding it something equality ignores would let
    // equal keys hash apart and break lookups in unordered containers.
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(key.kind));
    hasher.feedBytes(key.id);
    return static_cast<std::size_t>(hasher.result());
}
