#pragma once

// The operations the staged screens of a screenshot run share.

#include "KestroveKit/Async/Task.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace kestrove::app {

enum class SettingsTab;
struct ScreenshotPass;

// The first visible top-level window with a title bar, not a popup or tool window, wider than 500.
QWidget* screenshotWindow();
// Renders `window` (its client area: the window manager draws the title bar on Linux) and writes
// "<name>.png" into `folder`, replacing a file of that name. A failure writes nothing, silently.
void writeScreenshot(QWidget& window, const std::string& name, const std::filesystem::path& folder);
// Called with each window just before it is written under `name`, for a check of what the staged
// screen tells assistive technologies; none by default.
using ScreenshotWitness = std::function<void(QWidget& window, const std::string& name)>;
void setScreenshotWitness(ScreenshotWitness witness);
// Writes `window` under the pass's name for `stem` ("<stem><appearance>").
void writeScreenshot(const ScreenshotPass& pass, QWidget& window, const std::string& stem);
// The scroll areas under `view`, depth first, each subtree before the view itself.
std::vector<QAbstractScrollArea*> collectScrollViews(QWidget& view);
// Scrolls the scroll area of `window` with the tallest content to its bottom or top.
void scrollTallestScrollView(QWidget& window, bool toBottom);
// Waits on the executor's clock; a cancellation ends the wait early without an error.
Task<void> screenshotPause(double seconds);
// The window-modal sheet shown over `mainWindow`, if any.
QWidget* attachedSheet(QWidget& mainWindow);
// Opens the Settings window through the application menu's Ctrl+, item and waits for it (polls
// 20 times, 0.15 s apart); none when there is no such item or no window came.
Task<QWidget*> openSettingsWindow(QWidget& mainWindow);
// One Settings pane's screen: sets the tab (when it differs), opens the window, waits 1.5 s,
// writes it under `stem`, closes it and waits 0.6 s; skipped when no window came.
Task<void> photographSettingsPane(const ScreenshotPass& pass, SettingsTab tab, std::string stem);
// Sends a key with the Ctrl modifier (the platform's Command) to `window`, as a user's press.
void sendCommandKey(QWidget& window, int key, const std::string& text);

} // namespace kestrove::app
