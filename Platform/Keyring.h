#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace kestrove::platform {

// A secret store that failed. Messages name the service, the account and the cause, never a secret.
class KeyringError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Secrets kept under a service and an account, one secret per pair.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // nullopt when there is no secret for the pair.
    virtual std::optional<std::string> read(const std::string& service, const std::string& account) = 0;
    // Replaces any secret already kept for the pair.
    virtual void write(const std::string& service, const std::string& account, const std::string& secret) = 0;
    // Removing a secret that is not there is not an error.
    virtual void remove(const std::string& service, const std::string& account) = 0;
};

// The desktop's keyring through the Secret Service (GNOME Keyring, KWallet), items carrying the
// string attributes "service" and "account". Every call gives up after `callTimeout`
// (a locked keyring may ask the user to unlock it, hence not very short).
class SecretServiceStore final : public SecretStore {
public:
    explicit SecretServiceStore(std::chrono::milliseconds callTimeout = std::chrono::seconds(10),
                                std::chrono::milliseconds probeTimeout = std::chrono::seconds(2));

    // Whether a Secret Service runs on (or can be started by) the session bus. Returns false at
    // once when there is no session bus, and within `probeTimeout` when the bus does not answer.
    bool isAvailable() const;
    // Whether the default collection exists and is unlocked, so that reading and writing ask
    // nobody to unlock or create a keyring. False when no Secret Service is available.
    bool isUnlocked() const;

    std::optional<std::string> read(const std::string& service, const std::string& account) override;
    void write(const std::string& service, const std::string& account, const std::string& secret) override;
    void remove(const std::string& service, const std::string& account) override;

private:
    std::chrono::milliseconds callTimeout_;
    std::chrono::milliseconds probeTimeout_;
};

using SecretStoreNotice = std::function<void(const std::string& text)>;

// Secrets in one file, "secrets", inside `folder`: the file 0600, the folder 0700 when this store
// creates it, every change written atomically. Writers in several threads or processes take
// turns through a lock file beside it, so no change is lost.
class FileSecretStore final : public SecretStore {
public:
    // A line of the file that cannot be read is left out, and `notice` told so once (never what it
    // holds); the next change rewrites the file without it.
    explicit FileSecretStore(std::filesystem::path folder, SecretStoreNotice notice = {});

    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> read(const std::string& service, const std::string& account) override;
    void write(const std::string& service, const std::string& account, const std::string& secret) override;
    void remove(const std::string& service, const std::string& account) override;

private:
    void noticeSkipped(std::size_t skipped);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    SecretStoreNotice notice_;
    std::atomic<bool> noticed_{false};
};

// The Secret Service when one is available with its default collection unlocked (so nothing
// prompts), else a FileSecretStore in `fallbackFolder`, in which case `notice` is called once
// with a one-line notice saying where the secrets are kept, and is the file store's notice.
std::unique_ptr<SecretStore> makeDefaultSecretStore(const std::filesystem::path& fallbackFolder,
                                                    const SecretStoreNotice& notice);

// The same choice with the Secret Service's availability decided by `secretServiceAvailable`.
std::unique_ptr<SecretStore> makeDefaultSecretStore(const std::filesystem::path& fallbackFolder,
                                                    const SecretStoreNotice& notice,
                                                    const std::function<bool()>& secretServiceAvailable);

} // namespace kestrove::platform
