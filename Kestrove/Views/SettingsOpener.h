#pragma once

// The Settings window from anywhere in the main window, without the views knowing the program:
// the app menu's "Settings…" action carries a name the views look it up by.

class QWidget;

namespace kestrove::app {

inline constexpr const char* settingsActionName = "openSettings";

// What the app menu's "Settings…" item does. False where no such item is within reach (a view
// shown on its own).
bool openSettingsFrom(const QWidget& widget);

} // namespace kestrove::app
