/*
 * Runs the setup guide from opening to finish. The state holds the progress and the stop on show;
 * openSetup picks that stop, the answer and skip steps record into the progress and then move on,
 * and finishSetup clears the stop. Progress is saved under a key for the company and account, and
 * the sample neither saves nor loads it.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include <algorithm>

namespace kestrove::app {

namespace {

constexpr std::string_view setupName = "setup";

} // namespace

bool AppModel::canOpenSetup() const
{
    const State& s = *state_;
    return s.phase == Phase::workspace && !s.isSample && s.store->currentCompany() && !isGuest();
}

// False while a stop is on show, since the guide is then already open.
bool AppModel::hasUnfinishedSetup() const
{
    const State& s = *state_;
    return s.phase == Phase::workspace && !s.isSample && !s.setupStop && s.setup && s.setup->hasOpenStop();
}

void AppModel::openSetup(std::optional<SetupStop> stop)
{
    if (!canOpenSetup()) return;
    const CompanyRef company = *state_->store->currentCompany();
    if (!state_->setup) {
        setSetup(SetupProgress(company.role == CompanyRole::admin ? SetupStart::createdCompany
                                                                  : SetupStart::joinedWithCode));
        saveSetup();
    }
    const SetupProgress& progress = *state_->setup;
    const auto stops = progress.stops();
    // The first stop is the fallback. A requested stop wins if this progress contains it;
    // otherwise the next open one is shown.
    SetupStop shown = stops.front();
    if (stop && std::find(stops.begin(), stops.end(), *stop) != stops.end())
        shown = *stop;
    else if (const auto open = progress.nextStop())
        shown = *open;
    setIsCommandBarPresented(false);
    setSetupCompanyId(company.id);
    setSetupStop(shown);
}

void AppModel::advanceSetup(SetupDirection direction)
{
    const State& s = *state_;
    if (!s.setupStop || !s.setup) return;
    if (direction == SetupDirection::forward) {
        // Moving forward from the last stop finishes the guide on the overview, while moving back
        // from the first stop changes nothing.
        if (const auto next = s.setup->stopAfter(*s.setupStop))
            setSetupStop(next);
        else
            finishSetup(Destination::overview());
    } else if (const auto previous = s.setup->stopBefore(*s.setupStop)) {
        setSetupStop(previous);
    }
}

void AppModel::skipSetupStop()
{
    const State& s = *state_;
    if (!s.setupStop) return;
    if (s.setup) {
        // The change is made on a copy and put back through setSetup, so the held progress is
        // replaced as a whole before saveSetup encodes it.
        auto progress = *s.setup;
        progress.skip(*s.setupStop);
        setSetup(std::move(progress));
        saveSetup();
    }
    advanceSetup(SetupDirection::forward);
}

void AppModel::answerSetupStop(std::string answer, bool advance)
{
    const State& s = *state_;
    if (!s.setupStop) return;
    if (s.setup) {
        auto progress = *s.setup;
        progress.record(*s.setupStop, std::move(answer));
        setSetup(std::move(progress));
        saveSetup();
    }
    // Without advance the answer is still recorded and saved, and the same stop stays on show.
    if (advance) advanceSetup(SetupDirection::forward);
}

void AppModel::finishSetup(Destination destination)
{
    setSetupStop(std::nullopt);
    navigate(destination);
}

void AppModel::saveSetup()
{
    const State& s = *state_;
    if (s.isSample || !s.setup) return;
    const auto key = scopedDefaultsKey(setupName);
    if (!key) return;
    // If encoding yields nothing, the data saved earlier is left in place.
    if (const auto data = s.setup->encoded()) s.environment.defaults->setData(*key, *data);
}

std::optional<SetupProgress> AppModel::loadSetup() const
{
    if (state_->isSample) return std::nullopt;
    const auto key = scopedDefaultsKey(setupName);
    if (!key) return std::nullopt;
    return SetupProgress::fromData(state_->environment.defaults->data(*key));
}

} // namespace kestrove::app
