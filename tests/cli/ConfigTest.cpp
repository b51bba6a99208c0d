/*
 * Checks where the configuration file is looked for, how it is loaded and saved, how server
 * addresses are put in one form and which server is chosen. The file tests work in a temporary
 * folder that the fixture creates and removes, and reach it through a fixed environment lookup, so
 * the user's own configuration stays out of it. The round-trip tests go through Load, a change and
 * Save, then load again or read the raw JSON. Accounts are keyed by the normalised server, which
 * ties NormalizeServer to the account methods.
 */
#include "internal/config/Config.h"
#include "tests/cli/CliTestSupport.h"

#include <kestrove/BuildConfig.h>

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace config = kestrove::config;
namespace fs = std::filesystem;

namespace {

using kestrove::test::environment;
using kestrove::test::modeOf;

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so a
// Load after it sees the full text. The folder must exist already.
void write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a writable string of its own,
        // and root is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "kestrove-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Owner rights are added back first, since remove_all can't empty a folder it may not
        // write to. Errors are ignored here so that clean-up can't fail a test.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    // The lookup knows just this one name, so HOME and XDG_CONFIG_HOME read as unset.
    config::Getenv inFolder(const fs::path& folder) const
    {
        return environment({{"KESTROVE_CONFIG_DIR", folder.string()}});
    }

    fs::path root;
};

TEST(ConfigDir, Choice)
{
    // KESTROVE_CONFIG_DIR wins and is used as it is; XDG_CONFIG_HOME gets kestrove added, and
    // HOME, tried last, gets .config/kestrove.
    EXPECT_EQ(config::Dir(environment({{"KESTROVE_CONFIG_DIR", "/etc/k"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})),
              fs::path("/etc/k"));
    EXPECT_EQ(config::Dir(environment({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})), fs::path("/x/kestrove"));
    EXPECT_EQ(config::Dir(environment({{"HOME", "/h"}})), fs::path("/h/.config/kestrove"));
    EXPECT_EQ(config::FilePath(environment({{"HOME", "/h"}})), fs::path("/h/.config/kestrove/config.json"));
}

TEST(ConfigDir, RelativeFoldersAreMadeAbsolute)
{
    EXPECT_EQ(config::Dir(environment({{"KESTROVE_CONFIG_DIR", "rel/k"}})), fs::current_path() / "rel/k");
    EXPECT_EQ(config::Dir(environment({{"XDG_CONFIG_HOME", "cfg"}})), fs::current_path() / "cfg/kestrove");
}

TEST(ConfigDir, NoHomeFolderIsAnError)
{
    try {
        config::Dir(environment({}));
        FAIL() << "expected an error";
    } catch (const config::Error& error) {
        EXPECT_STREQ(error.what(), "couldn't find your home folder: $HOME is not defined");
    }
}

TEST_F(ConfigFiles, MissingFileIsAnEmptyConfigurationAndCreatesNothing)
{
    fs::path folder = root / "absent";
    config::Config loaded = config::Load(inFolder(folder));
    EXPECT_EQ(loaded.Server, "");
    EXPECT_TRUE(loaded.Accounts.empty());
    EXPECT_EQ(loaded.Path, folder / "config.json");
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ConfigFiles, SaveAndLoadRoundTripPrivately)
{
    fs::path folder = root / "new" / "kestrove";
    config::Config saved = config::Load(inFolder(folder));
    saved.Server = "https://kestrove.example";
    config::Account account;
    account.Token = "tok-123";
    account.UserID = 7;
    account.EmailAddress = "ada@example.com";
    account.CompanyID = 42;
    account.Companies = {{42, "Acme", "owner"}, {43, "Beta \"B\"", "member"}};
    // The key is stored with https added and the slash dropped, which is why the differently
    // written lookups below and the key in the raw document all lead to this account.
    saved.SetAccount("kestrove.example/", account);
    saved.SetAccount("http://localhost:3000", config::Account{"local", 1, "", 0, {}});
    saved.Save();

    // The file holds tokens, so the folder Save makes and the file itself are open to the owner
    // alone.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "config.json"), 0600u);

    config::Config loaded = config::Load(inFolder(folder));
    EXPECT_EQ(loaded.Server, saved.Server);
    EXPECT_EQ(loaded.Accounts, saved.Accounts);
    ASSERT_NE(loaded.AccountFor("https://kestrove.example"), nullptr);
    EXPECT_EQ(*loaded.AccountFor(" kestrove.example "), account);

    // The raw document is checked too, as a round trip alone would pass even if Save and Load both
    // changed a key's name.
    auto document = nlohmann::json::parse(contents(folder / "config.json"));
    EXPECT_EQ(document["server"], "https://kestrove.example");
    const auto& stored = document["accounts"]["https://kestrove.example"];
    EXPECT_EQ(stored["token"], "tok-123");
    EXPECT_EQ(stored["user_id"], 7);
    EXPECT_EQ(stored["email_address"], "ada@example.com");
    EXPECT_EQ(stored["company_id"], 42);
    EXPECT_EQ(stored["companies"][1], (nlohmann::json{{"id", 43}, {"name", "Beta \"B\""}, {"role", "member"}}));
}

TEST_F(ConfigFiles, AnExistingFolderKeepsItsMode)
{
    fs::create_directories(root / "open");
    fs::permissions(root / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    config::Config saved = config::Load(inFolder(root / "open"));
    saved.Server = "https://a.example";
    saved.Save();
    // Save gives a folder it creates 0700 but leaves the 0750 of an existing one; the file still
    // gets 0600.
    EXPECT_EQ(modeOf(root / "open"), 0750u);
    EXPECT_EQ(modeOf(root / "open" / "config.json"), 0600u);
}

TEST_F(ConfigFiles, UnknownKeysSurviveARoundTrip)
{
    write(root / "config.json", R"({
  "theme": "dark",
  "server": "https://old.example",
  "accounts": {
    "https://a.example": {"token": "t1", "user_id": 3, "note": {"kept": true}, "companies": []},
    "https://gone.example": {"token": "t2"}
  }
})");
    config::Config loaded = config::Load(inFolder(root));
    ASSERT_NE(loaded.AccountFor("https://a.example"), nullptr);
    // The token is changed through the pointer, in place, so the account keeps the note that it
    // was loaded with.
    loaded.AccountFor("https://a.example")->Token = "t3";
    EXPECT_TRUE(loaded.RemoveAccount("gone.example"));
    EXPECT_FALSE(loaded.RemoveAccount("never.example"));
    loaded.Server = "https://new.example";
    loaded.Save();

    auto document = nlohmann::json::parse(contents(root / "config.json"));
    EXPECT_EQ(document["theme"], "dark");
    EXPECT_EQ(document["server"], "https://new.example");
    // Keeping unknown data must not bring back the removed account: 2 were loaded, 1 is left.
    EXPECT_EQ(document["accounts"].size(), 1u);
    EXPECT_EQ(document["accounts"]["https://a.example"]["token"], "t3");
    EXPECT_EQ(document["accounts"]["https://a.example"]["note"], (nlohmann::json{{"kept", true}}));
}

TEST_F(ConfigFiles, LenientAboutTypesItCanRead)
{
    write(root / "config.json",
          R"({"server": 5, "accounts": {"https://a.example": {"token": "t", "user_id": "12", "company_id": "34",
              "companies": [{"id": "34", "name": "Acme"}, "junk"]}, "https://b.example": []}})");
    // A value of the wrong type reads as empty, digits in quotes count as an id, the entry junk is
    // skipped and a missing role is empty. None of it makes Load throw.
    config::Config loaded = config::Load(inFolder(root));
    EXPECT_EQ(loaded.Server, "");
    const config::Account* account = loaded.AccountFor("https://a.example");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->UserID, 12);
    EXPECT_EQ(account->CompanyID, 34);
    EXPECT_EQ(account->Companies, (std::vector<config::Company>{{34, "Acme", ""}}));
}

// An id too large for its type is a field that cannot be read, like a text that is no number.
TEST_F(ConfigFiles, AnIdPastTheLargestIdReadsAsNone)
{
    // written is pasted into the file as it stands, so the quoted cases test ids sent as text.
    // 9223372036854775807 is the largest std::int64_t and one more reads as 0, not as a wrapped
    // negative number. The last case is longer than the 19 digits of the largest id but its value
    // is 42, so length alone must not rule it out.
    const struct {
        const char* written;
        std::int64_t read;
    } cases[] = {
        {"9223372036854775807", 9223372036854775807},
        {"\"9223372036854775807\"", 9223372036854775807},
        {"9223372036854775808", 0},
        {"18446744073709551615", 0},
        {"\"9223372036854775808\"", 0},
        {"\"92233720368547758070\"", 0},
        {"\"000000000000000000000000042\"", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        write(root / "config.json", std::string(R"({"accounts": {"https://a.example": {"user_id": )") + c.written +
                                        R"(, "company_id": )" + c.written + R"(, "companies": [{"id": )" + c.written +
                                        "}]}}}");
        const config::Config loaded = config::Load(inFolder(root));
        const config::Account* account = loaded.AccountFor("https://a.example");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->UserID, c.read);
        EXPECT_EQ(account->CompanyID, c.read);
        ASSERT_EQ(account->Companies.size(), 1u);
        EXPECT_EQ(account->Companies[0].ID, c.read);
    }
}

TEST_F(ConfigFiles, AFileThatDoesNotParseIsAnErrorAndStaysAsItIs)
{
    const std::string broken = "{\"server\": \"https://a.example\",";
    // The first text is cut short; the other two are valid JSON but not an object, which is
    // refused as well.
    for (const std::string& text : {broken, std::string("[1, 2]"), std::string("\"text\"")}) {
        write(root / "config.json", text);
        try {
            config::Load(inFolder(root));
            FAIL() << "expected an error for " << text;
        } catch (const config::Error& error) {
            EXPECT_NE(std::string(error.what()).find((root / "config.json").string()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(contents(root / "config.json"), text);
    }
}

TEST_F(ConfigFiles, AnEmptyFileIsAnEmptyConfiguration)
{
    // Blank text is told apart from broken JSON: it counts as no configuration.
    write(root / "config.json", "  \n");
    EXPECT_TRUE(config::Load(inFolder(root)).Accounts.empty());
}

TEST_F(ConfigFiles, AFileThatCannotBeReadIsAnErrorNamingIt)
{
    fs::create_directories(root / "config.json"); // a folder where the file should be
    try {
        config::Load(inFolder(root));
        FAIL() << "expected an error";
    } catch (const config::Error& error) {
        EXPECT_NE(std::string(error.what()).find((root / "config.json").string()), std::string::npos) << error.what();
    }
}

TEST_F(ConfigFiles, SaveFailureIsAnErrorNamingTheFile)
{
    write(root / "blocker", "a file, not a folder");
    // blocker is a file, so no folder can be made beneath it. Load treats the path as missing, and
    // the failure comes only with Save.
    config::Config saved = config::Load(inFolder(root / "blocker" / "kestrove"));
    saved.Server = "https://a.example";
    try {
        saved.Save();
        FAIL() << "expected an error";
    } catch (const config::Error& error) {
        EXPECT_NE(std::string(error.what()).find("config.json"), std::string::npos) << error.what();
    }
    EXPECT_EQ(contents(root / "blocker"), "a file, not a folder");
}

TEST(NormalizeServer, Table)
{
    struct Case {
        const char* input;
        const char* want;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"https://kestrove.example", "https://kestrove.example"},
        {"https://kestrove.example/", "https://kestrove.example"},
        {"https://kestrove.example//", "https://kestrove.example"},
        {"  https://kestrove.example/  ", "https://kestrove.example"},
        {"http://kestrove.example/", "http://kestrove.example"},
        {"https://kestrove.example/base/", "https://kestrove.example/base"},
        {"kestrove.example", "https://kestrove.example"},
        {"kestrove.example/", "https://kestrove.example"},
        {"kestrove.example:8443", "https://kestrove.example:8443"},
        {"localhost", "http://localhost"},
        {"localhost:3000", "http://localhost:3000"},
        {"localhost:3000/", "http://localhost:3000"},
        {"LocalHost:3000", "http://LocalHost:3000"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"127.0.0.1", "http://127.0.0.1"},
        {"[::1]:3000", "http://[::1]:3000"},
        {"[::1]", "http://[::1]"},
        {"localhost.example", "https://localhost.example"},
        {"127.0.0.10", "https://127.0.0.10"},
        {"ws://x", "ws://x"},
    };
    for (const auto& c : cases) EXPECT_EQ(config::NormalizeServer(c.input), c.want) << c.input;
}

TEST(ChooseServer, FlagThenEnvironmentThenFileThenDefault)
{
    config::Config file;
    file.Server = "file.example";
    auto withEnv = environment({{"KESTROVE_SERVER", "env.example/"}});
    auto noEnv = environment({});

    // The sources are tried in order and the chosen one is normalised, so env.example/ gains a
    // scheme and loses its slash.
    EXPECT_EQ(config::ChooseServer("flag.example", withEnv, file), "https://flag.example");
    EXPECT_EQ(config::ChooseServer("", withEnv, file), "https://env.example");
    EXPECT_EQ(config::ChooseServer("", noEnv, file), "https://file.example");
    file.Server = "";
    EXPECT_EQ(config::ChooseServer("", noEnv, file), config::NormalizeServer(kestrove::build::defaultServer));
    // A flag of blanks counts as not given.
    EXPECT_EQ(config::ChooseServer("  ", noEnv, file), config::DefaultServer());
    EXPECT_EQ(config::ChooseServer("localhost:3000", withEnv, file), "http://localhost:3000");
    // An empty lookup function is accepted and supplies nothing.
    EXPECT_EQ(config::ChooseServer("", nullptr, file), config::DefaultServer());
}

TEST(ConfigAccounts, StoredUnderTheNormalisedServer)
{
    config::Config cfg;
    EXPECT_EQ(cfg.AccountFor("https://a.example"), nullptr);
    cfg.SetAccount("a.example/", config::Account{"t", 1, "a@example.com", 0, {}});
    ASSERT_EQ(cfg.Accounts.size(), 1u);
    EXPECT_EQ(cfg.Accounts.begin()->first, "https://a.example");
    ASSERT_NE(cfg.AccountFor("https://a.example/"), nullptr);
    EXPECT_EQ(cfg.AccountFor("https://a.example/")->Token, "t");
    // The scheme is part of the key, so the http form of the same host is a different account.
    EXPECT_EQ(cfg.AccountFor("http://a.example"), nullptr);
    cfg.SetAccount("https://a.example", config::Account{"u", 1, "", 0, {}});
    EXPECT_EQ(cfg.Accounts.size(), 1u);
    EXPECT_EQ(cfg.AccountFor("a.example")->Token, "u");
    EXPECT_TRUE(cfg.RemoveAccount("a.example"));
    EXPECT_TRUE(cfg.Accounts.empty());
}

} // namespace
