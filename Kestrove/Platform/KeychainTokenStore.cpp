/*
 * Keeps one token in a secret store under a service and an account; a store that throws reads as
 * no token on load and becomes a KeychainError on save. Objects built without a store of their own
 * share one for the process, chosen on first use, and a notice from that choice is logged and kept
 * under a mutex for fileNotice().
 */
#include "Kestrove/Platform/KeychainTokenStore.h"

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "Platform/Keyring.h"
#include "Platform/Paths.h"
#include "Platform/Text.h"

#include <QtDebug>

#include <mutex>

namespace kestrove::app {

// The cause goes inside the brackets: off the Mac, "locked" gives "The session could not be saved
// to the keyring (locked)."
KeychainError::KeychainError(const std::string& cause)
    : std::runtime_error(std::string(Copy::thisComputer == Copy::Computer::mac
                                         ? "The session could not be saved to the Keychain ("
                                         : "The session could not be saved to the keyring (") +
                         cause + ").")
{
}

KeychainTokenStore::KeychainTokenStore(std::string service, std::string account)
    : KeychainTokenStore(std::move(service), std::move(account), processSecrets())
{
}

KeychainTokenStore::KeychainTokenStore(std::string service, std::string account,
                                       std::shared_ptr<platform::SecretStore> secrets)
    : service_(std::move(service)), account_(std::move(account)), secrets_(std::move(secrets))
{
}

namespace {

// Written once, while the process's secrets are chosen; read by the app's notice.
std::mutex processSecretsNoticeLock;
std::optional<std::string> processSecretsNotice;

} // namespace

std::shared_ptr<platform::SecretStore> KeychainTokenStore::processSecrets()
{
    // A static local is initialised once even if threads arrive together, so later calls share
    // this store. The callback locks because fileNotice() may read the notice from another thread
    // meanwhile.
    static const std::shared_ptr<platform::SecretStore> secrets =
        platform::makeDefaultSecretStore(fallbackFolder(), [](const std::string& notice) {
            qWarning().noquote() << QString::fromStdString(notice);
            const std::lock_guard lock(processSecretsNoticeLock);
            processSecretsNotice = notice;
        });
    return secrets;
}

std::optional<std::string> KeychainTokenStore::fileNotice()
{
    const std::lock_guard lock(processSecretsNoticeLock);
    return processSecretsNotice;
}

std::filesystem::path KeychainTokenStore::fallbackFolder()
{
    return platform::dataFolder() / "Kestrove" / "Keyring";
}

std::optional<std::string> KeychainTokenStore::load() const
{
    try {
        auto secret = secrets_->read(service_, account_);
        if (!secret || !platform::isValidUTF8(*secret)) return std::nullopt;
        return secret;
    } catch (const std::exception&) {
        return std::nullopt; // an unreadable store leaves the user signed out
    }
}

void KeychainTokenStore::save(std::string token)
{
    // A failure in here is swallowed, so the write is tried either way and its own exception is
    // what the caller hears of.
    remove();
    try {
        secrets_->write(service_, account_, token);
    } catch (const std::exception& error) {
        throw KeychainError(error.what());
    }
}

void KeychainTokenStore::remove() noexcept
{
    try {
        secrets_->remove(service_, account_);
    } catch (...) {
        // The next save removes again before it writes.
    }
}

} // namespace kestrove::app
