#pragma once

#include "KestroveKit/Store/TokenStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrove::platform { class SecretStore; }

namespace kestrove::app {

// A token the secret store refused to keep. The message names the cause, never the token.
class KeychainError : public std::runtime_error {
public:
    explicit KeychainError(const std::string& cause);
};

// The session token of one server, kept as the secret of a service and an account: in the
// desktop's keyring, or in a file only the user can read when no unlocked keyring is there.
// Copies address the same secret.
class KeychainTokenStore final : public TokenStore {
public:
    static constexpr std::string_view apiTokenService = "inc.tovra.kestrove.api-token";

    // In the process's secret store (processSecrets()).
    KeychainTokenStore(std::string service, std::string account);
    KeychainTokenStore(std::string service, std::string account, std::shared_ptr<platform::SecretStore> secrets);

    // Chosen once per process: the keyring, or else the file "secrets" in fallbackFolder() with a
    // one-line notice on the log and in fileNotice().
    static std::shared_ptr<platform::SecretStore> processSecrets();
    // The notice of the file chosen in place of a keyring; none before processSecrets() chose
    // one, or when it chose the keyring.
    static std::optional<std::string> fileNotice();
    // "Kestrove/Keyring" in the user's data folder.
    static std::filesystem::path fallbackFolder();

    const std::string& service() const { return service_; }
    const std::string& account() const { return account_; }

    // None when nothing is stored, the secret is not UTF-8 or the store cannot be read.
    std::optional<std::string> load() const override;
    // Removes any earlier token first, so a refused write leaves none.
    void save(std::string token) override;
    void remove() noexcept override;

private:
    std::string service_;
    std::string account_;
    std::shared_ptr<platform::SecretStore> secrets_;
};

} // namespace kestrove::app
