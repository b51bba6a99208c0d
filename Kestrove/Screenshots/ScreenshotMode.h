#pragma once

// The app photographing its own screens: with the user default "KestroveScreenshots" naming a
// folder, the launch walks a fixed sequence of staged screens once in the dark and once in the
// light appearance, writes each as "<stem><appearance>.png" into that folder, and quits.

#include "Kestrove/Model/ScreenshotFolder.h"
#include "KestroveKit/Async/Task.h"

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace kestrove::app {

class AppModel;

// The whole run: both passes, then the application is asked to quit. Awaited by the launch.
Task<void> runScreenshots(AppModel& model, std::filesystem::path folder);

// What one pass shares with the staging of its scenes.
struct ScreenshotPass {
    AppModel& model;
    QWidget& mainWindow;
    std::string appearance; // "dark" or "light"
    std::filesystem::path folder;
};

} // namespace kestrove::app
