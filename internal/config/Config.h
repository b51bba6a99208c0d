#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The tool's configuration file, "config.json" in its configuration folder.
namespace kestrove::config {

// Environment lookup: the value of a variable, empty when unset.
using Getenv = std::function<std::string(std::string_view name)>;

// The configuration folder or file could not be found, read, parsed or written. The text names
// the file.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A company the signed-in user belongs to, as last seen.
struct Company {
    std::int64_t ID = 0;
    std::string Name;
    std::string Role;

    bool operator==(const Company&) const = default;
};

// The session stored for one server.
struct Account {
    std::string Token;
    std::int64_t UserID = 0;
    std::string EmailAddress;
    // The chosen company's id; 0 when none is chosen.
    std::int64_t CompanyID = 0;
    std::vector<Company> Companies;

    bool operator==(const Account&) const = default;
};

class Config {
public:
    // The server chosen with "auth login --server" or similar; may be empty.
    std::string Server;
    // Keyed by the server's normalised address.
    std::map<std::string, Account> Accounts;
    // Where Save writes; set by Load.
    std::filesystem::path Path;

    // The account of the server (normalised first), or nullptr.
    const Account* AccountFor(std::string_view server) const;
    Account* AccountFor(std::string_view server);
    // Stores the account under the server's normalised address, replacing any.
    void SetAccount(std::string_view server, Account account);
    // False when there was none.
    bool RemoveAccount(std::string_view server);

    // Writes the file atomically, 0600 in a 0700 folder. Keys this version does not know that
    // the loaded file had are written back. Throws Error.
    void Save() const;

    // The loaded file's text, for keeping unknown keys; empty for a new file.
    std::string Original;
};

// The configuration folder: KESTROVE_CONFIG_DIR, else "kestrove" under XDG_CONFIG_HOME, else
// ".config/kestrove" in the home folder; made absolute. Creates nothing. Throws Error
// ("couldn't find your home folder: ...") when HOME is needed and unset.
std::filesystem::path Dir(const Getenv& getenv);
// Dir(getenv) / "config.json".
std::filesystem::path FilePath(const Getenv& getenv);

// Reads FilePath(getenv). A missing file gives an empty configuration; a file that cannot be
// read or parsed throws Error naming it, and nothing is changed.
Config Load(const Getenv& getenv);
Config LoadFile(const std::filesystem::path& path);

// Trims blanks; an address with "://" loses its trailing slashes; any other gets "http://" for
// localhost, 127.0.0.1 and [::1] (with or without a port) or "https://", and loses its trailing
// slashes. Empty stays empty.
std::string NormalizeServer(std::string_view server);

// The build's default server address.
std::string DefaultServer();

// The server of a run: the first non-empty of the --server flag, KESTROVE_SERVER and the file's
// server, normalised; else the default server.
std::string ChooseServer(std::string_view flagServer, const Getenv& getenv, const Config& config);

} // namespace kestrove::config
