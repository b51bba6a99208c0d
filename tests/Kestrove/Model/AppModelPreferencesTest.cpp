/*
 * Checks how the app model reads, writes and tidies up its saved preferences, and how the stores
 * for a server address are put together. A start is imitated by changing the shared defaults and
 * calling makeModel(), since the saved values are read when a model is made. The store cases work
 * in a temporary folder and pass in their own lookup for environment variables, so the real data
 * folder and keyring are left alone.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "Kestrove/Platform/KeychainTokenStore.h"
#include "KestroveKit/API/URLSessionTransport.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "Platform/Files.h"
#include "Platform/Keyring.h"

namespace kestrove::test {
namespace {

using app::AppearancePreference;

TEST_F(AppModelTest, WithoutSavedPreferencesUsesTheDefaults)
{
    // The base fixture has saved nothing, so these are the values that the cases with unusable
    // input below fall back to.
    EXPECT_EQ(model->serverURL(), builtInServer);
    EXPECT_EQ(model->appearance(), AppearancePreference::dark);
    EXPECT_TRUE(model->flapMotion());
    EXPECT_EQ(model->timeReference(), TimeReference::local);
    EXPECT_EQ(model->taskViewFilter(), TaskViewFilter{});
}

TEST_F(AppModelTest, ReadsSavedPreferencesByTheirExactValues)
{
    // save writes the raw value as a settings file could contain it; holds checks the model that
    // starts with it.
    struct Case {
        std::function<void(app::QSettingsUserDefaults&)> save;
        std::function<bool(const app::AppModel&)> holds;
    };
    // Values are matched exactly, and whatever does not match gives the default. "Light" with a
    // capital is not "light", so the appearance stays dark. The text "false" is not a boolean, so
    // flapMotion stays on. A filter that is not valid JSON gives an empty filter.
    const std::vector<Case> cases = {
        {[](auto& d) { d.setText("serverURL", "https://work.example.test:8443"); },
         [](const auto& m) { return m.serverURL() == "https://work.example.test:8443"; }},
        {[](auto& d) { d.setText("serverURL", "not a url"); },
         [](const auto& m) { return m.serverURL() == builtInServer; }},
        {[](auto& d) { d.setText("serverURL", ""); }, [](const auto& m) { return m.serverURL() == builtInServer; }},
        {[](auto& d) { d.setText("appearance", "light"); },
         [](const auto& m) { return m.appearance() == AppearancePreference::light; }},
        {[](auto& d) { d.setText("appearance", "Light"); },
         [](const auto& m) { return m.appearance() == AppearancePreference::dark; }},
        {[](auto& d) { d.setBoolean("flapMotion", false); }, [](const auto& m) { return !m.flapMotion(); }},
        {[](auto& d) { d.setText("flapMotion", "false"); }, [](const auto& m) { return m.flapMotion(); }},
        {[](auto& d) { d.setText("timeReference", "zulu"); },
         [](const auto& m) { return m.timeReference() == TimeReference::zulu; }},
        {[](auto& d) { d.setText("timeReference", "Zulu"); },
         [](const auto& m) { return m.timeReference() == TimeReference::local; }},
        {[](auto& d) { d.setData("taskViewFilter", R"({"statuses":["review"],"onlyMine":true,"labels":["ui"]})"); },
         [](const auto& m) {
             // The order is statuses, onlyMine, labels, as in the saved JSON.
             return m.taskViewFilter() == TaskViewFilter{{StageCategory::review}, true, {"ui"}};
         }},
        {[](auto& d) { d.setData("taskViewFilter", "{not json"); },
         [](const auto& m) { return m.taskViewFilter() == TaskViewFilter{}; }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The defaults are shared by all the cases, so a value left from the one before, such as a
        // saved "light", could make the next one pass or fail wrongly.
        for (const char* key : {"serverURL", "appearance", "flapMotion", "timeReference", "taskViewFilter"})
            defaults->remove(key);
        cases[i].save(*defaults);
        EXPECT_TRUE(cases[i].holds(makeModel())) << "case " << i;
    }
}

TEST_F(AppModelTest, EveryStartDeletesTheObsoleteKeys)
{
    defaults->setText("calendarStyle", "week");
    defaults->setBoolean("calendarOnlyMine", true);
    defaults->setText("appearance", "light");
    // The new model itself is not needed: starting it is what deletes the keys.
    makeModel();
    EXPECT_EQ(defaults->text("calendarStyle"), std::nullopt);
    EXPECT_EQ(defaults->boolean("calendarOnlyMine"), std::nullopt);
    // A preference still in use survives the clean-up.
    EXPECT_EQ(defaults->text("appearance"), "light");
}

TEST_F(AppModelTest, SettersWriteTheirPreferenceForTheNextRun)
{
    AppChangeRecorder changes(*model);
    // Dark is already the value in use, so nothing is announced, but it is written all the same.
    // This turns a default into a saved choice.
    model->setAppearance(AppearancePreference::dark);
    EXPECT_EQ(changes.count(app::AppProperty::appearance), 0u);
    EXPECT_EQ(defaults->text("appearance"), "dark"); // written although unchanged
    model->setAppearance(AppearancePreference::system);
    model->setFlapMotion(false);
    model->toggleTimeReference();
    EXPECT_EQ(defaults->text("timeReference"), "zulu");
    model->toggleTimeReference();
    EXPECT_EQ(model->timeReference(), TimeReference::local);
    EXPECT_EQ(defaults->text("timeReference"), "local");
    const TaskViewFilter filter{{StageCategory::ready, StageCategory::inProgress}, true, {"backend"}};
    model->setTaskViewFilter(filter);
    // One announcement for two calls, since setting dark changed nothing. The time reference went
    // from local to zulu and back, which makes two.
    EXPECT_EQ(changes.count(app::AppProperty::appearance), 1u);
    EXPECT_EQ(changes.count(app::AppProperty::timeReference), 2u);

    // A second model on the same defaults stands for the next run. It can know these values only
    // from what the setters wrote.
    auto& next = makeModel();
    EXPECT_EQ(next.appearance(), AppearancePreference::system);
    EXPECT_FALSE(next.flapMotion());
    EXPECT_EQ(next.taskViewFilter(), filter);
}

TEST_F(AppModelTest, DefaultProjectModeIsSavedAsTheAccountsTab)
{
    signIn();
    // The requests mode is saved as the "overview" tab, while timeline keeps its own name.
    for (const auto& [mode, tab] : {std::pair{app::ProjectMode::timeline, "timeline"},
                                    std::pair{app::ProjectMode::requests, "overview"}}) {
        auto saving = start(model->setDefaultProjectMode(mode));
        run();
        const auto request = transport->heldRequest(HTTPMethod::patch, "me");
        ASSERT_TRUE(request);
        // The whole body is compared, so no other field of the account may be sent along.
        EXPECT_EQ(jsonBody(*request), JSONValue::object({{"projectTab", tab}}));
        // Even a refusal ends the saving. It also takes the request off hold, so the next mode
        // finds its own and not this one.
        transport->respond(HTTPMethod::patch, "me", 422, R"({"error":{"code":"invalid","message":"No."}})");
        run();
        EXPECT_TRUE(saving.done());
    }
}

// The start reads the first screen's snapshots at once; from the moment the shell says so, the
// store and every later one read theirs on a worker.
TEST_F(AppModelTest, SnapshotReadsLeaveTheMainThreadFromTheMomentTheShellSaysSo)
{
    EXPECT_FALSE(model->store()->readsSnapshotsOffMain());
    // A newly made store follows the model's current setting, which is still off at this point.
    EXPECT_FALSE(model->makeStore("https://other.example.test")->readsSnapshotsOffMain());
    model->readSnapshotsOffMain();
    // The store already in use is switched over, not just those made later.
    EXPECT_TRUE(model->store()->readsSnapshotsOffMain());
    // This store is made after the switch and has to start with it, or changing the server would
    // bring the reads back to the main thread.
    model->setStore(model->makeStore("https://other.example.test"));
    EXPECT_TRUE(model->store()->readsSnapshotsOffMain());
}

// The program's stores: one snapshot folder and keyring item per server address, one company
// memory for all.
TEST(NetworkStores, AreNamedAfterTheirServer)
{
    // Declared first and therefore destroyed last, after the objects below that work with paths
    // inside it.
    TemporaryFolder folder;
    auto executor = std::make_shared<ManualExecutor>();
    auto defaults = std::make_shared<app::QSettingsUserDefaults>(folder.path() / "test.settings");
    auto secrets = std::make_shared<platform::FileSecretStore>(folder.path() / "keyring");
    const auto data = folder.path() / "data";
    // The lookup stands in for the environment, so the snapshots land below the temporary folder.
    // It refers to the local path, which has to live as long as makeStore is used.
    auto makeStore = app::AppModel::networkStores(executor, defaults, secrets, [&](const std::string& name) {
        return name == "XDG_DATA_HOME" ? data.string() : std::string();
    });

    struct Case {
        std::string server;
        std::string cacheName;
    };
    std::vector<std::shared_ptr<WorkspaceStore>> stores;
    // The folder name is the host with its dots turned into underscores, followed by the port if
    // there is one; the slash at the end is dropped. An address without a host gets the name
    // "server".
    for (const auto& [server, cacheName] : std::vector<Case>{{"https://work.example.test", "work_example_test"},
                                                             {"https://work.example.test:8443/", "work_example_test_8443"},
                                                             {"file:///srv", "server"}}) {
        auto store = makeStore(server);
        ASSERT_TRUE(store->cache());
        EXPECT_EQ(store->cache()->directory(), data / "Kestrove" / "Snapshots" / cacheName);
        const auto* tokens = dynamic_cast<const app::KeychainTokenStore*>(store->tokenStore().get());
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(tokens->service(), "inc.tovra.kestrove.api-token");
        // The keyring account is the address exactly as given, including a slash at the end,
        // unlike the folder name. A differently written address is therefore a different account.
        EXPECT_EQ(tokens->account(), server);
        const auto& client = store->client();
        EXPECT_EQ(client.baseURL, server);
        // A new store starts without a token and without a company.
        EXPECT_FALSE(client.token || client.companyId);
        const auto* http = dynamic_cast<const URLSessionTransport*>(client.transport().get());
        ASSERT_NE(http, nullptr);
        EXPECT_EQ(http->timeout(), 20.0);
        EXPECT_NE(store->liveTransport(), nullptr);
        stores.push_back(store);
    }
    // Every server's store remembers the company under the one key.
    stores[0]->companyMemory()->write(41);
    // Written through the first store and read through the second, although their servers differ.
    EXPECT_EQ(stores[1]->companyMemory()->read(), 41);
    // A memory built separately on the same defaults finds the value too, which pins down the key
    // it is saved under.
    EXPECT_EQ(UserDefaultsCompanyMemory(defaults, "companyId").read(), 41);
}

TEST(NetworkStores, RemoveTheObsoleteCalendarSnapshots)
{
    TemporaryFolder folder;
    const auto data = folder.path() / "data";
    const auto snapshots = data / "Kestrove" / "Snapshots" / "work_example_test";
    // This is the folder that the store for the address below will use. It is filled beforehand,
    // as if left by an earlier run.
    std::filesystem::create_directories(snapshots);
    for (const char* name : {"calendar-2026-03.json", "overview.json"}) platform::writeFileAtomically(snapshots / name, "{}");
    auto makeStore = app::AppModel::networkStores(
        std::make_shared<ManualExecutor>(), std::make_shared<app::QSettingsUserDefaults>(folder.path() / "s"),
        std::make_shared<platform::FileSecretStore>(folder.path() / "keyring"),
        [&](const std::string& name) { return name == "XDG_DATA_HOME" ? data.string() : std::string(); });
    // Making the store is enough to remove the calendar file, so the returned store is not kept.
    makeStore("https://work.example.test");
    EXPECT_FALSE(std::filesystem::exists(snapshots / "calendar-2026-03.json"));
    // The other snapshot shows that the clean-up picks out the calendar files and does not empty
    // the folder.
    EXPECT_TRUE(std::filesystem::exists(snapshots / "overview.json"));
}

} // namespace
} // namespace kestrove::test
