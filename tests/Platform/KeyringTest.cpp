/*
 * Checks two ways of keeping secrets, a file and the desktop's secret service, and the function
 * that picks one of them. The file tests write through one store object and read through another
 * on the same folder, so they see what reached the disk. Notices arrive through a callback that
 * the tests collect in a vector, which lets them check both the number and the wording. Each test
 * works in a temporary folder of its own, and the bus test changes environment variables for a
 * scope and then puts them back.
 */
#include "Platform/Keyring.h"

#include "Platform/Files.h"
#include "tests/support/DesktopKeyring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kestrove::platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards the string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "keyring-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    static unsigned modeOf(const fs::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
        // regular file with st_mode 0100600 gives 0600.
        return info.st_mode & 07777;
    }

    fs::path root_;
};

// Sets or unsets environment variables for one scope.
class ScopedEnvironment {
public:
    void set(const char* name, const std::optional<std::string>& value)
    {
        // The old value is copied into a string before the variable changes, because the pointer
        // from getenv may not survive setenv or unsetenv.
        const char* previous = std::getenv(name);
        saved_.push_back({name, previous ? std::optional<std::string>(previous) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // Going backwards matters when a name was set twice: the value saved first, from before
        // the scope, is put back last and wins.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(KeyringTest, FileStoreKeepsSecretsPerServiceAndAccountPrivately)
{
    // Neither of the two levels exists yet, so the store has to create both, and the mode of each
    // is checked below.
    const fs::path folder = root_ / "state" / "keys";
    FileSecretStore store(folder);
    EXPECT_EQ(store.read("svc", "a"), std::nullopt);
    store.remove("svc", "a");
    EXPECT_FALSE(fs::exists(folder)) << "reading or removing nothing creates nothing";

    store.write("svc", "a", "first");
    store.write("svc", "b", "second");
    store.write("other", "a", "third");
    // The same service and account as the first write: this must replace that secret and leave the
    // three-way mix of the other names alone.
    store.write("svc", "a", "replaced");

    FileSecretStore reopened(folder);
    EXPECT_EQ(reopened.read("svc", "a"), "replaced");
    EXPECT_EQ(reopened.read("svc", "b"), "second");
    EXPECT_EQ(reopened.read("other", "a"), "third");
    EXPECT_EQ(reopened.read("other", "b"), std::nullopt);
    EXPECT_EQ(modeOf(store.file()), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(root_ / "state"), 0700u);

    reopened.remove("svc", "a");
    // Removing an entry that is already gone must pass quietly.
    reopened.remove("svc", "a");
    // The first object must see a removal made through the second, so it cannot answer from what
    // it wrote itself.
    EXPECT_EQ(store.read("svc", "a"), std::nullopt);
    EXPECT_EQ(store.read("svc", "b"), "second");
    EXPECT_EQ(modeOf(store.file()), 0600u);
}

TEST_F(KeyringTest, FileStoreRoundTripsAnyBytes)
{
    FileSecretStore store(root_);
    // The texts hold characters that could be mistaken for the file's own syntax, such as tabs,
    // line ends and percent signs, and bytes that are not valid UTF-8. The string with the NUL
    // needs its length of 10 (3 + 1 + 6), since a plain literal would end at "nul".
    const std::vector<std::string> texts = {
        "",
        "tab\there\nnewline\r\nand more",
        "%41 is not A",
        "#looks like a comment",
        std::string("nul\0inside", 10),
        "Grüße — 鍵 🔑",
        "\x01\x7f\xff\xfe",
        "trailing space ",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        // Every text is used as service, account and secret at once.
        store.write(texts[i], texts[i], texts[i]);
        // A second account under the same service shows that odd names do not run into each other:
        // for i = 3 the account is "#3" and its secret "other 3".
        store.write(texts[i], "#" + std::to_string(i), "other " + std::to_string(i));
    }
    FileSecretStore reopened(root_);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reopened.read(texts[i], texts[i]), texts[i]);
        EXPECT_EQ(reopened.read(texts[i], "#" + std::to_string(i)), "other " + std::to_string(i));
    }
}

TEST_F(KeyringTest, FileStoreLosesNoChangeToConcurrentWriters)
{
    FileSecretStore shared(root_);
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // The loop variable w is captured by value, because it moves on while the thread runs. The
        // four writers store ten accounts each, 40 different ones such as "writer2-7" with
        // "secret7". If saving read the file and wrote it back without excluding other writers,
        // one save would wipe out another's entry.
        writers.emplace_back([&, w] {
            FileSecretStore own(root_);  // separate instances, as separate processes would have
            for (int i = 0; i < 10; ++i)
                own.write("svc", "writer" + std::to_string(w) + "-" + std::to_string(i), "secret" + std::to_string(i));
        });
    }
    for (auto& writer : writers)
        writer.join();
    for (int w = 0; w < 4; ++w) {
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(shared.read("svc", "writer" + std::to_string(w) + "-" + std::to_string(i)), "secret" + std::to_string(i));
    }
}

TEST_F(KeyringTest, FileStoreErrorsNeverShowTheSecret)
{
    const std::string secret = "hunter2-very-secret";
    // A file where the folder should be.
    writeFileAtomically(root_ / "blocked", "");
    // Construction stands outside the try block, so it must succeed even here; the error is
    // expected from the write.
    FileSecretStore blocked(root_ / "blocked");
    try {
        blocked.write("svc", "acct", secret);
        ADD_FAILURE() << "written";
    } catch (const KeyringError& error) {
        // The message must name the path, so that the user can act on it, but must not quote the
        // secret.
        EXPECT_EQ(std::string(error.what()).find(secret), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("blocked"), std::string::npos) << error.what();
    }
}

TEST_F(KeyringTest, FileStoreSkipsDamagedLinesOnceNoticedAndTheNextChangeRewritesThem)
{
    const std::string secret = "hunter2-very-secret";
    // Five lines, of which two are readable: "svc" and "recordings". The other three have no tabs
    // at all, a percent sign without two hex digits after it, and four fields instead of three.
    const std::string damaged = "svc\tacct\t" + secret + "\n" + secret + "\n" + "bad%zz\tacct\tx\n" +
                                "recordings\tkey\tr-1\n" + "a\tb\tc\td\n";
    writeFileAtomically(root_ / "secrets", damaged);
    std::vector<std::string> notices;
    FileSecretStore store(root_, [&](const std::string& text) { notices.push_back(text); });

    // Every readable line is kept, the damaged ones only skipped.
    EXPECT_EQ(store.read("svc", "acct"), secret);
    EXPECT_EQ(store.read("recordings", "key"), "r-1");
    EXPECT_EQ(store.read("a", "b"), std::nullopt);
    // Reading must leave the file as it was, byte for byte; only a change rewrites it.
    EXPECT_EQ(readFile(root_ / "secrets"), damaged);
    // Three reads went over the same damage, but it is reported once.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("3 lines"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find((root_ / "secrets").string()), std::string::npos) << notices[0];
    // One damaged line is the secret itself, so a notice that quoted damaged lines would reveal
    // it.
    EXPECT_EQ(notices[0].find(secret), std::string::npos) << notices[0];
    EXPECT_EQ(notices[0].find('\n'), std::string::npos) << notices[0];

    // A save rewrites the file whole, without the damage; saving what is there already does too.
    store.write("svc", "acct", secret);
    const auto rewritten = readFile(root_ / "secrets");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->find("bad%zz"), std::string::npos) << *rewritten;
    // This is the end of the line with four fields, which must be gone as a whole and not cut down
    // to three.
    EXPECT_EQ(rewritten->find("\td\n"), std::string::npos) << *rewritten;
    store.write("svc", "other", "x");
    EXPECT_EQ(store.read("svc", "acct"), secret);
    EXPECT_EQ(store.read("svc", "other"), "x");
    EXPECT_EQ(store.read("recordings", "key"), "r-1");
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(KeyringTest, ChoosesTheSecretServiceWhenAvailableElseTheFileWithOneNotice)
{
    std::vector<std::string> notices;
    auto record = [&](const std::string& text) { notices.push_back(text); };

    // The third argument answers whether the service is available, so both choices can be checked
    // without a bus.
    auto keyring = makeDefaultSecretStore(root_, record, [] { return true; });
    EXPECT_NE(dynamic_cast<SecretServiceStore*>(keyring.get()), nullptr);
    EXPECT_TRUE(notices.empty());

    auto fallback = makeDefaultSecretStore(root_ / "keys", record, [] { return false; });
    auto* file = dynamic_cast<FileSecretStore*>(fallback.get());
    // The pointer is used below, so a wrong store type has to end the test here.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->file(), root_ / "keys" / "secrets");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].find('\n'), std::string::npos);
    EXPECT_NE(notices[0].find((root_ / "keys" / "secrets").string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("readable only by you"), std::string::npos) << notices[0];
}

TEST_F(KeyringTest, DesktopKeyringIsChosenAndKeepsSecretsApart)
{
    KESTROVE_NEEDS_DESKTOP_KEYRING();
    std::vector<std::string> notices;
    auto store = makeDefaultSecretStore(root_ / "unused", [&](const std::string& text) { notices.push_back(text); });
    ASSERT_NE(dynamic_cast<SecretServiceStore*>(store.get()), nullptr);
    EXPECT_TRUE(notices.empty());
    // The desktop keyring is shared with other processes, so the process id keeps test runs at the
    // same time from touching each other's entries.
    const std::string account = "acct-" + std::to_string(::getpid());
    store->write("kestrove.test.one", account, "first ✓");
    store->write("kestrove.test.two", account, "second");
    store->write("kestrove.test.one", account, "replaced");
    // A second store object has to find the secrets through the service, as another process would.
    SecretServiceStore other;
    EXPECT_EQ(other.read("kestrove.test.one", account), "replaced");
    EXPECT_EQ(other.read("kestrove.test.two", account), "second");
    // The other service has the same account name, and its secret must survive this removal.
    other.remove("kestrove.test.one", account);
    EXPECT_EQ(store->read("kestrove.test.one", account), std::nullopt);
    EXPECT_EQ(store->read("kestrove.test.two", account), "second");
    EXPECT_FALSE(fs::exists(root_ / "unused" / "secrets"));
}

TEST_F(KeyringTest, NoReachableSecretServiceMeansUnavailableWithoutHanging)
{
    // A socket that accepts connections into its backlog and never says a word.
    const fs::path silent = root_ / "silent-bus";
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The length must be strictly smaller than the array, because strcpy also writes the
    // terminating NUL.
    ASSERT_LT(silent.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, silent.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    fs::create_directory(root_ / "empty-runtime");

    struct Case {
        const char* name;
        std::optional<std::string> busAddress;
        std::string runtimeFolder;
    };
    // Without a bus address, the "bus" socket in the runtime folder counts. The empty runtime
    // folder keeps the first case from finding the real desktop's bus.
    const Case cases[] = {
        {"no session bus at all", std::nullopt, (root_ / "empty-runtime").string()},
        {"bus address leads nowhere", "unix:path=" + (root_ / "missing").string(), (root_ / "empty-runtime").string()},
        {"bus never answers", "unix:path=" + silent.string(), (root_ / "empty-runtime").string()},
        {"runtime folder's bus never answers", std::nullopt, root_.string()},
    };
    // The last case finds the silent socket as the runtime folder's "bus".
    fs::create_symlink(silent, root_ / "bus");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the variables are restored before the next case sets its
        // own.
        ScopedEnvironment environment;
        environment.set("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        environment.set("XDG_RUNTIME_DIR", c.runtimeFolder);
        EXPECT_FALSE(SecretServiceStore(1s, 300ms).isAvailable());
        EXPECT_FALSE(SecretServiceStore(1s, 300ms).isUnlocked());
    }

    ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    environment.set("XDG_RUNTIME_DIR", (root_ / "empty-runtime").string());
    std::vector<std::string> notices;
    // No availability answer is passed here, so the built-in check runs against the environment
    // without a bus and has to choose the file.
    auto store = makeDefaultSecretStore(root_ / "fallback", [&](const std::string& text) { notices.push_back(text); });
    EXPECT_NE(dynamic_cast<FileSecretStore*>(store.get()), nullptr);
    EXPECT_EQ(notices.size(), 1u);
    ::close(listener);
}

} // namespace
