#pragma once

// The desktop app: the one app model and updater of the process, and its three windows (the
// main window, the tray item with its panel, Settings) with the menu bar. Closing the main window
// leaves the app running in the tray.

#include <QObject>
#include <QString>

#include <memory>

class QMainWindow;
class QWidget;

namespace kestrove::app {

class AppModel;
class AppUpdater;
class DesktopSettings;
class KestroveCommands;
class MenuBarExtra;
class ReduceMotion;
class RootView;
class UpdateFramework;
struct AppModelEnvironment;

// What the app sets on the application before its first view: its style and font, tooltips shown
// as written, and its screens (below). Views made before it look and lay out otherwise.
void prepareApplication();
// The screens some views take from modules they do not include: a Task discussion's question
// composer and files, a citation's source reader, the Review run's.
void installAppScreens();

// The app menu's first item.
inline constexpr const char* aboutActionName = "aboutKestrove";

class KestroveApp final : public QObject {
    Q_OBJECT

public:
    // Registers the fonts, builds the model over `environment` and starts the updater (the
    // package manager's when none is given). Opens no window yet.
    explicit KestroveApp(AppModelEnvironment environment);
    KestroveApp(AppModelEnvironment environment, std::unique_ptr<UpdateFramework> updates);
    ~KestroveApp() override;

    AppModel& model() const noexcept { return *model_; }
    AppUpdater& updater() const noexcept { return *updater_; }
    QMainWindow& mainWindow() const noexcept { return *mainWindow_; }
    RootView& rootView() const noexcept { return *rootView_; }
    KestroveCommands& commands() const noexcept { return *commands_; }
    MenuBarExtra& menuBarExtra() const noexcept { return *menuBarExtra_; }
    QWidget& settingsWindow() const noexcept { return *settingsWindow_; }

    // Opens the main window and brings the app forward.
    void openMainWindow();
    void openSettings();
    // The About sheet over the main window: name, version, copyright and licence.
    void showAbout();
    // A link of a later launch (or of this one): handed to the model; an empty one only brings
    // the main window forward.
    void openURL(const QString& url);

private:
    std::unique_ptr<AppModel> model_;
    // Installed on the application, where the views look it up.
    std::unique_ptr<DesktopSettings> desktop_;
    std::unique_ptr<ReduceMotion> reduceMotion_;
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<QMainWindow> mainWindow_;
    RootView* rootView_ = nullptr;
    KestroveCommands* commands_ = nullptr;
    std::unique_ptr<QWidget> settingsWindow_;
    std::unique_ptr<MenuBarExtra> menuBarExtra_;
};

} // namespace kestrove::app
