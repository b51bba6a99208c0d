/*
 * Keeps one account per server in a JSON file and works out which folder, file and server a run
 * uses. Loading holds on to the file's text beside the parsed fields; saving parses that text
 * again and lays the current fields over it, so unfamiliar keys survive the round trip. Single
 * fields are read leniently, a wrong type giving an empty text or 0, while a file that is not a
 * JSON object raises Error. Account lookups and changes normalise the address first, so callers
 * may pass a server as it was typed.
 */
#include "internal/config/Config.h"

#include "Platform/Files.h"
#include "Platform/Text.h"
#include "internal/ui/Format.h"

#include <kestrove/BuildConfig.h>

#include "Platform/NlohmannJSON.h"

#include <cstdint>
#include <limits>
#include <system_error>

namespace kestrove::config {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

fs::path madeAbsolute(const fs::path& path)
{
    // With an error code, absolute() returns an empty path on failure instead of throwing; the
    // path is then used as given.
    std::error_code ignored;
    fs::path made = fs::absolute(path, ignored);
    return made.empty() ? path : made;
}

std::string env(const Getenv& getenv, std::string_view name)
{
    // Calling an empty std::function would throw, so a missing lookup acts like an environment
    // with nothing set.
    return getenv ? getenv(name) : std::string();
}

// Ids may have been written as numbers or as digit texts; one past the largest id cannot be read,
// like a field of the wrong type (0).
std::int64_t readId(const Json& value)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Unsigned goes first because is_number_integer() is true for unsigned values too, and reading
    // one above the largest id as signed would turn it negative.
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        return id <= static_cast<std::uint64_t>(largest) ? static_cast<std::int64_t>(id) : 0;
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t id = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return 0;
            const int digit = c - '0';
            // Tests before multiplying, so the sum cannot overflow. After 922337203685477580 a
            // digit 7 still fits and gives the largest id; with 8 the limit drops to
            // 922337203685477579 and the result is 0.
            if (id > (largest - digit) / 10) return 0;
            id = id * 10 + digit;
        }
        return id;
    }
    return 0;
}

std::string readText(const Json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::int64_t readIdAt(const Json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() ? readId(*found) : 0;
}

// Anything but an object gives a blank account, and company entries that are not objects are
// skipped, so one odd entry does not lose the rest.
Account readAccount(const Json& object)
{
    Account account;
    if (!object.is_object()) return account;
    account.Token = readText(object, "token");
    account.UserID = readIdAt(object, "user_id");
    account.EmailAddress = readText(object, "email_address");
    account.CompanyID = readIdAt(object, "company_id");
    auto companies = object.find("companies");
    if (companies != object.end() && companies->is_array()) {
        for (const Json& entry : *companies) {
            if (!entry.is_object()) continue;
            account.Companies.push_back({readIdAt(entry, "id"), readText(entry, "name"), readText(entry, "role")});
        }
    }
    return account;
}

// `object` is the account's earlier JSON. Known keys are overwritten and its other keys stay, but
// the companies array is built anew, so extra keys inside a company entry are not carried over.
Json writeAccount(const Account& account, Json object)
{
    if (!object.is_object()) object = Json::object();
    object["token"] = account.Token;
    object["user_id"] = account.UserID;
    object["email_address"] = account.EmailAddress;
    object["company_id"] = account.CompanyID;
    Json companies = Json::array();
    for (const Company& company : account.Companies) {
        companies.push_back(Json{{"id", company.ID}, {"name", company.Name}, {"role", company.Role}});
    }
    object["companies"] = std::move(companies);
    return object;
}

std::string reason(const platform::FileError& error)
{
    return error.code() ? error.code().message() : std::string(error.what());
}

bool isLoopbackHost(std::string_view hostAndRest)
{
    std::string_view host = hostAndRest.substr(0, hostAndRest.find_first_of("/?#"));
    if (host.starts_with("[")) {
        // An IPv6 address has colons of its own, so the host ends at the bracket: "[::1]:8080"
        // gives "[::1]". Without a closing bracket the whole text stays and matches nothing below.
        host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::string lower = platform::lowercased(host);
    return lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]";
}

} // namespace

// The pointer leads into Accounts. It survives adding or removing other servers, but not removing
// this one.
const Account* Config::AccountFor(std::string_view server) const
{
    auto found = Accounts.find(NormalizeServer(server));
    return found == Accounts.end() ? nullptr : &found->second;
}

Account* Config::AccountFor(std::string_view server)
{
    auto found = Accounts.find(NormalizeServer(server));
    return found == Accounts.end() ? nullptr : &found->second;
}

void Config::SetAccount(std::string_view server, Account account)
{
    Accounts[NormalizeServer(server)] = std::move(account);
}

bool Config::RemoveAccount(std::string_view server)
{
    return Accounts.erase(NormalizeServer(server)) > 0;
}

// Path must be set. Accounts are rebuilt from the map, so a server removed from it also leaves the
// file.
void Config::Save() const
{
    if (Path.empty()) throw Error("the configuration file has no path");
    Json document = Json::object();
    if (!Original.empty()) {
        // Load accepted it, so it parses; keys this version does not know are kept.
        Json original = Json::parse(Original, nullptr, false);
        if (original.is_object()) document = std::move(original);
    }
    document["server"] = Server;
    // Copied before "accounts" is replaced below, because each account is merged with its earlier
    // JSON.
    Json previous = document.contains("accounts") ? document["accounts"] : Json::object();
    Json accounts = Json::object();
    for (const auto& [server, account] : Accounts) {
        Json earlier = previous.is_object() && previous.contains(server) ? previous[server] : Json::object();
        accounts[server] = writeAccount(account, std::move(earlier));
    }
    document["accounts"] = std::move(accounts);
    try {
        platform::writeFileAtomically(Path, document.dump(2) + "\n");
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't save your configuration in %s: %s", Path, reason(error)));
    }
}

fs::path Dir(const Getenv& getenv)
{
    std::string own = env(getenv, "KESTROVE_CONFIG_DIR");
    // A variable that is set but empty counts as unset. HOME matters only when both variables
    // before it are empty.
    if (!own.empty()) return madeAbsolute(own);
    std::string xdg = env(getenv, "XDG_CONFIG_HOME");
    if (!xdg.empty()) return madeAbsolute(fs::path(xdg) / "kestrove");
    std::string home = env(getenv, "HOME");
    if (home.empty()) throw Error("couldn't find your home folder: $HOME is not defined");
    return madeAbsolute(fs::path(home) / ".config" / "kestrove");
}

fs::path FilePath(const Getenv& getenv)
{
    return Dir(getenv) / "config.json";
}

Config Load(const Getenv& getenv)
{
    return LoadFile(FilePath(getenv));
}

Config LoadFile(const fs::path& path)
{
    Config config;
    // Set before any return, so that a configuration from a missing file can still be saved.
    config.Path = path;
    std::optional<std::string> text;
    try {
        text = platform::readFile(path);
    } catch (const platform::FileError& error) {
        throw Error(ui::Sprintf("couldn't read your configuration %s: %s", path, reason(error)));
    }
    // A missing or blank file is a new configuration, not an error; Original stays empty and Save
    // starts from an empty object.
    if (!text || platform::trimmed(*text).empty()) return config;
    Json document;
    try {
        document = Json::parse(*text);
    } catch (const Json::exception& error) {
        throw Error(ui::Sprintf("your configuration %s is not valid JSON (%s); fix or remove it", path, error.what()));
    }
    if (!document.is_object()) {
        throw Error(ui::Sprintf("your configuration %s is not a JSON object; fix or remove it", path));
    }
    // Kept only once the text has proved to be a JSON object, which Save relies on when it parses
    // it again.
    config.Original = *text;
    config.Server = readText(document, "server");
    auto accounts = document.find("accounts");
    if (accounts != document.end() && accounts->is_object()) {
        for (const auto& [server, account] : accounts->items()) config.Accounts[server] = readAccount(account);
    }
    return config;
}

std::string NormalizeServer(std::string_view server)
{
    std::string text = platform::trimmed(server);
    if (text.find("://") == std::string::npos && !text.empty()) {
        text = (isLoopbackHost(text) ? "http://" : "https://") + text;
    }
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

std::string DefaultServer()
{
    return NormalizeServer(build::defaultServer);
}

std::string ChooseServer(std::string_view flagServer, const Getenv& getenv, const Config& config)
{
    for (const std::string& candidate : {std::string(flagServer), env(getenv, "KESTROVE_SERVER"), config.Server}) {
        // Normalised before the test, so a flag of blanks alone falls through to the next
        // candidate.
        std::string normal = NormalizeServer(candidate);
        if (!normal.empty()) return normal;
    }
    return DefaultServer();
}

} // namespace kestrove::config
