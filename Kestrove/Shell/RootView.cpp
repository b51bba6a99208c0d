#include "Kestrove/Shell/RootView.h"

#include "KestroveKit/Records/SetupProgress.h"

namespace kestrove::app {

RootScreen rootScreen(AppPhase phase, const std::optional<SetupStop>& setupStop)
{
    switch (phase) {
    case AppPhase::launching: return RootScreen::launch;
    case AppPhase::signedOut: return RootScreen::signIn;
    case AppPhase::workspace: return setupStop ? RootScreen::setup : RootScreen::workspace;
    }
    return RootScreen::launch;
}

RootView::RootView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
}

RootView::~RootView() = default;

} // namespace kestrove::app
