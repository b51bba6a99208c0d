/*
 * Clears what the model shows and returns it to the sign-in screen; a full sign-out then also ends
 * the session on the store that was in use.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

void AppModel::signOut()
{
    State& s = *state_;
    s.store->stopLiveUpdates();
    if (s.recordingCatchUp) {
        s.recordingCatchUp->cancel();
        s.recordingCatchUp.reset();
    }
    // A real workspace keeps its store: the caller ends that session on it.
    if (s.isSample) {
        setStore(makeStore(s.serverURL));
        setIsSample(false);
    }
    setPath({});
    setSheet(std::nullopt);
    setImageViewing(std::nullopt);
    setShareRequest(std::nullopt);
    setReviewRun(nullptr);
    setProjectSettingsRequest(std::nullopt);
    setSetup(std::nullopt);
    setSetupStop(std::nullopt);
    setSignInMode(SignInMode::signIn);
    setPhase(Phase::signedOut);
}

Task<void> AppModel::signOutAndEndSession(QPointer<AppModel> model)
{
    if (!model) co_return;
    // Taken before signOut, which replaces the store of a sample workspace; the session to end is
    // the one on the store shown until now.
    const auto shown = model->store();
    model->signOut();
    if (shown) co_await shown->signOut();
}

} // namespace kestrove::app
