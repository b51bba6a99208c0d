/*
 * Takes the app from launching to the workspace or the sign-in page, and brings it up to date
 * later. launch prefers a cached workspace, shown before the server is asked, and otherwise waits
 * for the store to start. Destination is set before phase, and held links are retried only after
 * it, because they are judged by the phase. Refreshing and catching up run as spawned tasks
 * guarded by a QPointer.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Model/ScreenshotFolder.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>

namespace kestrove::app {

namespace {

// The job may capture a bare model pointer, so the model is checked right before the job is
// called.
Task<void> whileAlive(QPointer<AppModel> model, std::function<Task<void>()> job)
{
    if (!model) co_return;
    co_await job();
}

Task<void> refreshModel(QPointer<AppModel> model)
{
    if (!model) co_return;
    const auto store = model->store();
    co_await store->loadWorkspace();
    // The page on top once the workspace is in.
    if (!model || model->path().empty()) co_return;
    // The path is read after the first load, so a page opened or closed meanwhile is respected.
    co_await store->loadTask(model->path().back().id);
}

} // namespace

void AppModel::setLaunchSeams(LaunchSeams seams)
{
    state_->launchSeams = std::move(seams);
}

// The brief is the landing page only for a member who is not a guest, outside the sample, and who
// has not been shown it today.
Destination AppModel::landingDestination() const
{
    const bool overview = state_->isSample || isGuest() || briefShownToday();
    return overview ? Destination::overview() : Destination::brief();
}

Task<void> AppModel::launch()
{
    const QPointer<AppModel> alive(this);
    if (state_->phase != Phase::launching) co_return;
    const auto& seams = state_->launchSeams;
    if (seams.applyAppearance) seams.applyAppearance(state_->appearance);
    const auto folder = screenshotFolder(*defaults());
    if (folder && seams.runScreenshots) {
        // A screenshot run replaces the normal launch: no store is started and no phase is set
        // here.
        auto screenshots = seams.runScreenshots(this, std::filesystem::path(*folder));
        co_await std::move(screenshots);
        co_return;
    }

    const auto store = state_->store;
    if (store->restoreFromCache()) {
        setDestination(landingDestination());
        setPhase(Phase::workspace);
        beginWorkspace();
        retryHeldLinks();
        co_await store->loadWorkspace();
        co_return;
    }

    co_await store->start();
    // Starting may take long enough for the model to be destroyed; nothing below may touch it
    // then.
    if (!alive) co_return;
    const bool signedIn = store->account().has_value();
    if (signedIn)
        setDestination(landingDestination());
    else if (seams.arrivalVideoCanPlay && seams.arrivalVideoCanPlay())
        setSignInArrival(SignInArrival::playing);
    setPhase(signedIn ? Phase::workspace : Phase::signedOut);
    if (signedIn) beginWorkspace();
    retryHeldLinks();
}

void AppModel::beginWorkspace()
{
    // Lets the store ask at any time which task page is on top; an empty path or a destroyed model
    // gives none.
    state_->store->shownTask() = [model = QPointer<AppModel>(this)]() -> std::optional<std::int64_t> {
        if (!model || model->path().empty()) return std::nullopt;
        return model->path().back().id;
    };
    state_->store->startLiveUpdates();
    restartRecording();
}

Task<void> AppModel::refresh()
{
    return refreshModel(QPointer<AppModel>(this));
}

void AppModel::askForCatchUp(bool atLaunch)
{
    // The bare `this` is acceptable only because whileAlive checks the model first.
    spawn<void>(executor(), whileAlive(QPointer<AppModel>(this),
                                       [this, atLaunch] { return catchUpRecording(false, atLaunch); }));
}

void AppModel::becameActive()
{
    const State& s = *state_;
    if (s.phase != Phase::workspace || s.isSample) return;
    askForCatchUp(false);
    // Without the live channel everything may be out of date, so the whole workspace is reloaded
    // and the board is not handled separately.
    if (!s.store->isLive()) {
        spawn<void>(executor(), refresh());
        return;
    }
    // Live: the channel keeps everything else current; only the board in view catches up.
    const auto projectId = s.destination.projectId();
    if (!projectId || !s.path.empty()) return;
    const auto mode = s.projectModes.find(*projectId);
    if ((mode != s.projectModes.end() ? mode->second : defaultProjectMode()) == ProjectMode::board)
        spawn<void>(executor(), s.store->loadBoardChanges(*projectId));
}

} // namespace kestrove::app
