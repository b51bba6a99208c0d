#include "Kestrove/Platform/KeychainTokenStore.h"

#include "Platform/Files.h"
#include "Platform/Keyring.h"
#include "Platform/Uuid.h"
#include "tests/support/DesktopKeyring.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <sys/stat.h>

using kestrove::app::KeychainError;
using kestrove::app::KeychainTokenStore;
namespace fs = std::filesystem;
namespace platform = kestrove::platform;
using namespace std::chrono_literals;

namespace {

const std::string service(KeychainTokenStore::apiTokenService);

unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class KeychainTokenStoreTest : public ::testing::Test {
protected:
    fs::path folder() const { return fs::path(root_.path().toStdString()) / "Kestrove" / "Keyring"; }
    KeychainTokenStore storeFor(const std::string& account) const
    {
        return KeychainTokenStore(service, account, std::make_shared<platform::FileSecretStore>(folder()));
    }

    QTemporaryDir root_;
};

TEST_F(KeychainTokenStoreTest, KeepsOneTokenPerServerInAPrivateFile)
{
    auto first = storeFor("https://kestrove.example");
    auto second = storeFor("https://kestrove.example:8443");
    EXPECT_EQ(first.load(), std::nullopt);
    first.remove(); // nothing stored: silent

    first.save("tøken-1 ✓");
    EXPECT_EQ(first.load(), "tøken-1 ✓");
    first.save("token-2");
    second.save("other server");
    EXPECT_EQ(storeFor("https://kestrove.example").load(), "token-2"); // a copy addresses the same secret
    EXPECT_EQ(second.load(), "other server");
    EXPECT_EQ(modeOf(folder() / "secrets"), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);

    first.remove();
    EXPECT_EQ(first.load(), std::nullopt);
    EXPECT_EQ(second.load(), "other server");
}

TEST_F(KeychainTokenStoreTest, AnUnreadableSecretLoadsAsNoToken)
{
    platform::FileSecretStore(folder()).write(service, "https://kestrove.example", "\xff\xfe token");
    EXPECT_EQ(storeFor("https://kestrove.example").load(), std::nullopt);

    // A damaged line costs only itself: the session is saved and read again.
    platform::writeFileAtomically(folder() / "secrets", "a line with one field\n");
    auto store = storeFor("https://kestrove.example");
    EXPECT_EQ(store.load(), std::nullopt);
    store.save("secret-token");
    EXPECT_EQ(store.load(), "secret-token");

    // A secrets file that cannot be written (a folder stands in its place) fails the save.
    fs::remove(folder() / "secrets");
    fs::create_directories(folder() / "secrets" / "in-the-way");
    try {
        store.save("secret-token");
        FAIL() << "saved where no file can be written";
    } catch (const KeychainError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("The session could not be saved to the keyring (", 0), 0u) << message;
        EXPECT_TRUE(message.ends_with(").")) << message;
        EXPECT_EQ(message.find("secret-token"), std::string::npos) << message;
    }
}

// Keeps secrets in memory; refuses writes when told to.
class RefusingSecretStore final : public platform::SecretStore {
public:
    bool refuse = false;
    std::optional<std::string> read(const std::string& s, const std::string& a) override
    {
        auto found = secrets_.find({s, a});
        return found == secrets_.end() ? std::nullopt : std::optional(found->second);
    }
    void write(const std::string& s, const std::string& a, const std::string& secret) override
    {
        if (refuse) throw platform::KeyringError("the keyring refused");
        secrets_[{s, a}] = secret;
    }
    void remove(const std::string& s, const std::string& a) override { secrets_.erase({s, a}); }

private:
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

TEST(KeychainTokenStore, ARefusedSaveLeavesNoTokenBehind)
{
    auto secrets = std::make_shared<RefusingSecretStore>();
    KeychainTokenStore store(service, "https://kestrove.example", secrets);
    store.save("old");
    secrets->refuse = true;
    EXPECT_THROW(
        {
            try {
                store.save("new");
            } catch (const KeychainError& error) {
                EXPECT_STREQ(error.what(), "The session could not be saved to the keyring (the keyring refused).");
                throw;
            }
        },
        KeychainError);
    EXPECT_EQ(store.load(), std::nullopt); // the old token went first, so the next launch is signed out
}

TEST(DesktopKeyring, KeepsTheSessionTokenForTheNextLaunch)
{
    KESTROVE_NEEDS_DESKTOP_KEYRING();
    ASSERT_TRUE(platform::SecretServiceStore(3s, 1s).isUnlocked());
    const std::string account = "https://test-" + platform::makeUuid() + ".example";
    // The process's own store, as the app makes it: the keyring, not the file.
    const auto secrets = KeychainTokenStore::processSecrets();
    ASSERT_NE(dynamic_cast<platform::SecretServiceStore*>(secrets.get()), nullptr);
    KeychainTokenStore(service, account, secrets).save("keyring token ✓");
    // A store of its own, as the next launch would read it.
    KeychainTokenStore later(service, account, std::make_shared<platform::SecretServiceStore>(3s, 1s));
    EXPECT_EQ(later.load(), "keyring token ✓");
    later.remove();
    EXPECT_EQ(KeychainTokenStore(service, account, secrets).load(), std::nullopt);
}

} // namespace
