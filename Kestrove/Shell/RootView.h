#pragma once

// The main window's content: which screen fills it, from the app model's state alone.

#include "Kestrove/Model/AppModelTypes.h"

#include <optional>

namespace kestrove {
enum class SetupStop;
}

namespace kestrove::app {

enum class RootScreen { launch, signIn, setup, workspace };

// The phase always wins: a pending setup stop shows only in the workspace phase.
RootScreen rootScreen(AppPhase phase, const std::optional<SetupStop>& setupStop);

} // namespace kestrove::app
