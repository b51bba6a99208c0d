#pragma once

// The model's storage, for the AppModel<Area>.cpp files.

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "KestroveKit/Agents/SingleRun.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ArrivalMemory.h"
#include "KestroveKit/Records/HiddenColumns.h"
#include "KestroveKit/Records/MacRecording.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove::app {

// The user setting that holds the server address typed at sign-in.
inline constexpr std::string_view serverURLKey = "serverURL";

// An operation that has nothing to do: what an action returns when it sends nothing.
Task<void> nothingToDo();
// The operation run for its effect alone, whether or not it did anything.
Task<void> finished(Task<bool> operation);

struct AppModel::State {
    AppModelEnvironment environment;
    std::shared_ptr<AgentPluginModel> agentPlugins;
    std::shared_ptr<SingleRun> recordingRun = SingleRun::make();

#define KESTROVE_APP_STORE(name, Name, Rule, ...) __VA_ARGS__ name{};
    KESTROVE_APP_OBSERVED(KESTROVE_APP_STORE)
    KESTROVE_APP_PREFERENCES(KESTROVE_APP_STORE)
#undef KESTROVE_APP_STORE
#define KESTROVE_APP_STORE_PLAIN(name, ...) __VA_ARGS__ name{};
    KESTROVE_APP_PLAIN(KESTROVE_APP_STORE_PLAIN)
#undef KESTROVE_APP_STORE_PLAIN

    bool readsSnapshotsOffMain = false;
    // A move to a place is being made: the Task pages it closes go on the quick motion.
    bool navigating = false;
    // The workspace is being reset for another company: nothing it changes moves.
    bool changingCompany = false;

    // Session: what the launch asks of the app shell.
    LaunchSeams launchSeams;
    SampleStaging sampleStaging;
};

template <class T>
void AppModel::write(AppProperty property, T& stored, T value, bool always)
{
    const bool announced = always || !(stored == value);
    stored = std::move(value);
    if (announced) announce(property);
    afterWrite(property);
}

template <class T>
void AppModel::edit(AppProperty property, T& stored, const std::function<void(T&)>& edit)
{
    edit(stored);
    announce(property);
    afterWrite(property);
}

} // namespace kestrove::app
