#pragma once

// The main window's content: which screen fills it, from the app model's state alone.

#include "Kestrove/Model/AppModelTypes.h"

#include <QWidget>

#include <optional>

namespace kestrove {
enum class SetupStop;
}

namespace kestrove::app {

class AppModel;

enum class RootScreen { launch, signIn, setup, workspace };

// The phase always wins: a pending setup stop shows only in the workspace phase.
RootScreen rootScreen(AppPhase phase, const std::optional<SetupStop>& setupStop);

// Fills the main window with the screen of the model's state and presents its sheets. Starts
// the model's launch the first time it is shown.
class RootView final : public QWidget {
    Q_OBJECT

public:
    explicit RootView(AppModel& model, QWidget* parent = nullptr);
    ~RootView() override;

    RootScreen screen() const noexcept { return screen_; }

private:
    AppModel& model_;
    RootScreen screen_ = RootScreen::launch;
};

} // namespace kestrove::app
