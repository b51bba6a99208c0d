/*
 * Builds the model's state and gives access to it. The constructor fills one heap-allocated State,
 * which every accessor reads, and macros turn the property lists into getters, setters and
 * editors. A setter passes through write, afterWrite holds the side effects that follow it, and
 * announce emits the changed signal. The remaining methods compute answers from the state on each
 * call and keep nothing.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"

namespace kestrove::app {

Task<void> nothingToDo()
{
    // Makes the body a coroutine; without it the function would have to build and return a Task
    // itself.
    co_return;
}

// Adapts a Task<bool> for callers that want Task<void>. The flag is dropped, so they can't tell
// false from true. Taking the operation by value keeps it alive in the coroutine frame while it is
// awaited.
Task<void> finished(Task<bool> operation)
{
    co_await std::move(operation);
}

namespace {

// Values for write's last parameter; a property list's Rule is expanded in this file, where these
// names are in scope.
constexpr bool onChange = false;
constexpr bool always = true;

// Must expand the two lists in the same order as the AppProperty enum, because propertyName uses
// the enum value as the index.
constexpr std::string_view propertyNames[] = {
#define KESTROVE_APP_PROPERTY_NAME(name, Name, Rule, ...) #name,
    KESTROVE_APP_OBSERVED(KESTROVE_APP_PROPERTY_NAME) KESTROVE_APP_PREFERENCES(KESTROVE_APP_PROPERTY_NAME)
#undef KESTROVE_APP_PROPERTY_NAME
};

} // namespace

// No range check: pass only real enumerators. The view points at a string literal, so it never
// dangles.
std::string_view propertyName(AppProperty property) noexcept
{
    return propertyNames[static_cast<std::size_t>(property)];
}

AppModel::AppModel(AppModelEnvironment environment, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>())
{
    State& s = *state_;
    s.environment = std::move(environment);
    // Read from the state, since the parameter has already been moved from.
    const auto& updater = s.environment.pluginUpdater;
    // A given updater is copied into the model; a null one is replaced by one that finds the
    // current user's tools.
    s.agentPlugins = std::make_shared<AgentPluginModel>(
        updater ? *updater
                : PluginUpdater{ToolFinder::forCurrentUser(), std::make_shared<ProcessToolRunner>(),
                                std::chrono::seconds(120)},
        s.environment.defaults, s.environment.wallClock);
    // Assigned directly, not through write, so no change is announced during construction.
    s.isInspectorPresented = true;
    readPreferences();
    // Comes after readPreferences because the store is built for the saved server address.
    s.store = makeStore(s.serverURL);
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
AppModel::~AppModel() = default;

// The type comes last, as __VA_ARGS__, so that one containing commas, such as a map, survives the
// preprocessor.
#define KESTROVE_APP_DEFINE_OBSERVED(name, Name, Rule, ...)                                                   \
    const __VA_ARGS__& AppModel::name() const { return state_->name; }                                        \
    void AppModel::set##Name(__VA_ARGS__ value)                                                               \
    {                                                                                                         \
        write(AppProperty::name, state_->name, std::move(value), Rule);                                       \
    }                                                                                                         \
    void AppModel::edit##Name(const std::function<void(__VA_ARGS__&)>& change)                                \
    {                                                                                                         \
        edit(AppProperty::name, state_->name, change);                                                        \
    }
KESTROVE_APP_OBSERVED(KESTROVE_APP_DEFINE_OBSERVED)
#undef KESTROVE_APP_DEFINE_OBSERVED

#define KESTROVE_APP_DEFINE_PREFERENCE(name, Name, Rule, ...)                                                 \
    const __VA_ARGS__& AppModel::name() const { return state_->name; }
KESTROVE_APP_PREFERENCES(KESTROVE_APP_DEFINE_PREFERENCE)
#undef KESTROVE_APP_DEFINE_PREFERENCE

#define KESTROVE_APP_DEFINE_PLAIN(name, ...)                                                                  \
    __VA_ARGS__& AppModel::name() { return state_->name; }                                                    \
    const __VA_ARGS__& AppModel::name() const { return state_->name; }
KESTROVE_APP_PLAIN(KESTROVE_APP_DEFINE_PLAIN)
#undef KESTROVE_APP_DEFINE_PLAIN

const std::shared_ptr<AgentPluginModel>& AppModel::agentPlugins() const noexcept { return state_->agentPlugins; }
const std::shared_ptr<SingleRun>& AppModel::recordingRun() const noexcept { return state_->recordingRun; }
const std::shared_ptr<Executor>& AppModel::executor() const noexcept { return state_->environment.executor; }
const std::shared_ptr<QSettingsUserDefaults>& AppModel::defaults() const noexcept
{
    return state_->environment.defaults;
}

const std::shared_ptr<const platform::WallClock>& AppModel::wallClock() const noexcept
{
    return state_->environment.wallClock;
}

// Asks the environment anew on each call, so a changed time zone is picked up.
platform::Calendar AppModel::calendar() const
{
    return state_->environment.calendar();
}

const std::string& AppModel::defaultServerURL() const noexcept
{
    return state_->environment.defaultServerURL;
}

void AppModel::announce(AppProperty property)
{
    // Directly connected slots run before this returns.
    emit changed(property);
}

// Clearing the focused key leaves a review run alone. The nested setReviewRun concerns another
// property that matches neither test, so it doesn't recurse further.
void AppModel::afterWrite(AppProperty property)
{
    // Focusing an inbox item ends a review run, even when that item was focused already.
    if (property == AppProperty::focusedInboxKey && state_->focusedInboxKey && state_->reviewRun)
        setReviewRun(nullptr);
    // An app link that arrived while a sheet was open is acted on when the sheet closes.
    if (property == AppProperty::sheet && !state_->sheet && state_->pendingAppLink) handlePendingAppLink();
}

ProjectMode AppModel::defaultProjectMode() const
{
    const auto& account = state_->store->account();
    if (!account || !account->settings || !account->settings->projectTab) return ProjectMode::overview;
    // The saved tab has its own type, so it is converted through its raw value; one that
    // ProjectMode doesn't know falls back to overview, as requests does.
    const auto mode = fromRawValue<ProjectMode>(rawValue(*account->settings->projectTab));
    return mode && *mode != ProjectMode::requests ? *mode : ProjectMode::overview;
}

// False while there is no current company.
bool AppModel::isGuest() const
{
    const auto& company = state_->store->currentCompany();
    return company && company->isGuest();
}

bool AppModel::isShownTaskUnavailable() const
{
    const State& s = *state_;
    // The empty check must precede back(), which is undefined on an empty path. Only the top page
    // counts: with pages 3 then 7 open, an unavailable 3 gives false and an unavailable 7 gives
    // true.
    return s.unavailableTaskId && !s.path.empty() && s.path.back().id == *s.unavailableTaskId;
}

} // namespace kestrove::app
