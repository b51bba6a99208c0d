#pragma once

// The app's software updates: starts the update framework at launch, mirrors whether a check is
// possible, and keeps an update that would install on quit as `pending`, so the app offers the
// restart in its own words.

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestrove::app {

// What the app relies on of an update framework; nothing more.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    // Background checks begin on the framework's own schedule.
    virtual void startUpdater() = 0;
    // Calls `handler` at once with the current value, then on every change, on the main thread.
    virtual void observeCanCheck(std::function<void(bool)> handler) = 0;
    // A check the user asked for; whatever it shows is the framework's.
    virtual void checkForUpdates() = 0;
};

// Linux has no update framework of the app's own: packages bring new versions. A check says so
// through `tell`.
class PackageManagerUpdates final : public UpdateFramework {
public:
    explicit PackageManagerUpdates(std::function<void(const std::string&)> tell);
    void startUpdater() override;
    void observeCanCheck(std::function<void(bool)> handler) override;
    void checkForUpdates() override;

    // "Kestrove is updated through your system's package manager."
    static const std::string& message();

private:
    std::function<void(const std::string&)> tell_;
    bool started_ = false;
    std::function<void(bool)> canCheck_;
};

class AppUpdater final : public QObject {
    Q_OBJECT

public:
    struct Pending {
        std::string version;
        std::function<void()> install;
    };

    // `screenshotFolder` tells whether the app runs in screenshot mode. Creates nothing that runs.
    AppUpdater(std::unique_ptr<UpdateFramework> controller,
               std::function<std::optional<std::filesystem::path>()> screenshotFolder, QObject* parent = nullptr);
    ~AppUpdater() override;

    // Starts the framework and follows its can-check flag; nothing in screenshot mode.
    void start();

    const std::optional<Pending>& pending() const noexcept { return pending_; }
    bool canCheckForUpdates() const noexcept { return canCheckForUpdates_; }
    // Exists from creation on, started or not.
    UpdateFramework& controller() const noexcept { return *controller_; }

    // The framework's announcement of an update that installs on quit. A later one replaces the
    // earlier. Answers true: the app tells the user itself.
    bool updateWillInstallOnQuit(std::string version, std::function<void()> installNow);
    // The restart controls: the newest pending update at the moment of the click, if any.
    void installNow() const;

signals:
    void pendingChanged();
    void canCheckForUpdatesChanged();

private:
    std::unique_ptr<UpdateFramework> controller_;
    std::function<std::optional<std::filesystem::path>()> screenshotFolder_;
    std::optional<Pending> pending_;
    bool canCheckForUpdates_ = false;
    // The observation outlives no updater: its handler checks this token.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kestrove::app
