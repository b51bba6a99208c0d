/*
 * Reads the preferences from the user defaults into the model's state, writes them back when they
 * change, and builds the environment and the stores the model works with. The setters for
 * appearance, flap motion, time reference and task filter write the state first and the defaults
 * second, under the same keys readPreferences uses. The default project mode differs: it goes to
 * the workspace store as a project tab. standardEnvironment puts the process's real parts
 * together, and its store maker later turns a server URL into a complete store.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/AppActivity.h"
#include "Kestrove/Platform/InputActivity.h"
#include "Kestrove/Platform/KeychainTokenStore.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/API/URLSessionTransport.h"
#include "KestroveKit/API/WebSocketTransport.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "Platform/Calendar.h"
#include "Platform/Url.h"
#include "kestrove/BuildConfig.h"

namespace kestrove::app {

namespace {

constexpr std::string_view appearanceKey = "appearance";
constexpr std::string_view flapMotionKey = "flapMotion";
constexpr std::string_view timeReferenceKey = "timeReference";
constexpr std::string_view obsoleteKeys[] = {"calendarStyle", "calendarOnlyMine"};
constexpr double requestTimeout = 20;

bool isAbsoluteURL(const std::string& text)
{
    const auto url = platform::UrlComponents::parse(text);
    return url && !url->scheme.empty();
}

} // namespace

void AppModel::readPreferences()
{
    State& s = *state_;
    auto& defaults = *s.environment.defaults;
    const auto server = defaults.text(serverURLKey);
    // Text without a scheme counts as no stored server, so the environment's default is used; the
    // stored text itself stays as it is.
    s.serverURL = server && isAbsoluteURL(*server) ? *server : s.environment.defaultServerURL;
    const auto appearance = defaults.text(appearanceKey);
    s.appearance = appearance ? fromRawValue<AppearancePreference>(*appearance).value_or(AppearancePreference::dark)
                              : AppearancePreference::dark;
    s.flapMotion = defaults.boolean(flapMotionKey).value_or(true);
    // Exactly zulu selects zulu; a missing or different text gives local, since an empty optional
    // does not equal a string.
    s.timeReference = defaults.text(timeReferenceKey) == "zulu" ? TimeReference::zulu : TimeReference::local;
    s.taskViewFilter = TaskViewFilter::fromStoredData(defaults.data(TaskViewFilter::defaultsKey));
    for (const auto key : obsoleteKeys) defaults.remove(key);
}

std::shared_ptr<WorkspaceStore> AppModel::makeStore(const std::string& serverURL) const
{
    auto store = state_->environment.makeStore(serverURL);
    // Hands the model's flag to a store made after readSnapshotsOffMain ran, which itself reaches
    // just the store present at that moment.
    if (store) store->readsSnapshotsOffMain() = state_->readsSnapshotsOffMain;
    return store;
}

void AppModel::readSnapshotsOffMain()
{
    state_->readsSnapshotsOffMain = true;
    if (const auto& current = store()) current->readsSnapshotsOffMain() = true;
}

AppModelEnvironment::StoreMaker AppModel::networkStores(std::shared_ptr<Executor> executor,
                                                        std::shared_ptr<QSettingsUserDefaults> defaults,
                                                        std::shared_ptr<platform::SecretStore> secrets,
                                                        platform::EnvironmentLookup environment)
{
    if (!environment) environment = platform::lookUpEnvironment;
    // The maker owns what it captured and can be called again for another server. So the shared
    // pointers are copied out of it, while the cache, client, live transport and token store are
    // built anew on each call.
    return [executor = std::move(executor), defaults = std::move(defaults), secrets = std::move(secrets),
            environment = std::move(environment)](const std::string& serverURL) {
        auto cache = SnapshotCache::forServer(serverURL, environment);
        cache.removeCalendarFiles();
        APIClient client(serverURL, std::nullopt, std::make_shared<URLSessionTransport>(requestTimeout));
        auto companyMemory = std::make_shared<UserDefaultsCompanyMemory>(defaults, "companyId");
        auto live = std::make_shared<URLSessionWebSocketTransport>();
        // Without a given secret store, the process's own is looked up when a store is made, not
        // when the maker is.
        auto tokens = std::make_shared<KeychainTokenStore>(
            std::string(KeychainTokenStore::apiTokenService), serverURL,
            secrets ? secrets : KeychainTokenStore::processSecrets());
        return WorkspaceStore::make(executor, std::move(client), std::move(tokens), std::move(cache), nullptr,
                                    std::move(companyMemory), std::move(live));
    };
}

AppModelEnvironment AppModel::standardEnvironment(std::shared_ptr<Executor> executor)
{
    auto defaults = std::make_shared<QSettingsUserDefaults>(QSettingsUserDefaults::standardFile());
    AppModelEnvironment environment;
    // Takes copies of both pointers, so it must come before they are moved into the environment.
    // The input watcher further down uses environment.executor because executor itself is empty by
    // then.
    environment.makeStore = networkStores(executor, defaults);
    environment.executor = std::move(executor);
    environment.defaults = std::move(defaults);
    environment.wallClock = std::make_shared<platform::SystemWallClock>();
    // A function rather than a value, so each call asks for the calendar current at that moment.
    environment.calendar = [] { return platform::Calendar::current(); };
    environment.defaultServerURL = build::defaultServer;
    // Both watch the application object, which must exist by now.
    environment.activity = std::make_shared<QtAppActivity>();
    environment.input = std::make_shared<EventFilterInputActivity>(environment.executor);
    return environment;
}

void AppModel::setAppearance(AppearancePreference appearance)
{
    write(AppProperty::appearance, state_->appearance, appearance, false);
    state_->environment.defaults->setText(appearanceKey, rawValue(appearance));
}

void AppModel::setFlapMotion(bool on)
{
    write(AppProperty::flapMotion, state_->flapMotion, on, false);
    state_->environment.defaults->setBoolean(flapMotionKey, on);
}

void AppModel::toggleTimeReference()
{
    const auto next = state_->timeReference == TimeReference::local ? TimeReference::zulu : TimeReference::local;
    write(AppProperty::timeReference, state_->timeReference, next, false);
    state_->environment.defaults->setText(timeReferenceKey, rawValue(next));
}

void AppModel::setTaskViewFilter(TaskViewFilter filter)
{
    write(AppProperty::taskViewFilter, state_->taskViewFilter, std::move(filter), false);
    // The filter was given away in the write above, so the data to store is taken from the state.
    state_->environment.defaults->setData(TaskViewFilter::defaultsKey, state_->taskViewFilter.storedData());
}

Task<void> AppModel::setDefaultProjectMode(ProjectMode mode)
{
    // The two enums are matched through their raw values. A mode with no matching tab, or one that
    // maps to unknown, is stored as the overview tab, so unknown is not sent to the store.
    const auto tab = fromRawValue<ProjectTab>(rawValue(mode));
    return state_->store->setProjectTab(tab && *tab != ProjectTab::unknown ? *tab : ProjectTab::overview);
}

} // namespace kestrove::app
