/*
 * Connects an update framework to the app through Qt signals. start() starts the framework before
 * it subscribes, so with PackageManagerUpdates the first handler call already carries true and
 * canCheckForUpdatesChanged is emitted within start(). An announced update arrives separately and
 * waits in pending_ until installNow() runs it.
 */
#include "Kestrove/Navigation/AppUpdater.h"

#include <utility>

namespace kestrove::app {

PackageManagerUpdates::PackageManagerUpdates(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}

void PackageManagerUpdates::startUpdater()
{
    started_ = true;
    if (canCheck_) canCheck_(true);
}

void PackageManagerUpdates::observeCanCheck(std::function<void(bool)> handler)
{
    canCheck_ = std::move(handler);
    canCheck_(started_);
}

void PackageManagerUpdates::checkForUpdates()
{
    if (tell_) tell_(message());
}

const std::string& PackageManagerUpdates::message()
{
    static const std::string text = "Kestrove is updated through your system's package manager.";
    return text;
}

AppUpdater::AppUpdater(std::unique_ptr<UpdateFramework> controller,
                       std::function<std::optional<std::filesystem::path>()> screenshotFolder, QObject* parent)
    : QObject(parent), controller_(std::move(controller)), screenshotFolder_(std::move(screenshotFolder))
{
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::start()
{
    if (screenshotFolder_ && screenshotFolder_()) return;
    controller_->startUpdater();
    // The handler captures only a weak reference, so it does not keep the token going itself. Once
    // the updater is destroyed lock() gives null, and the handler returns before it touches
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    controller_->observeCanCheck([this, alive](bool canCheck) {
        const auto live = alive.lock();
        if (!live || canCheckForUpdates_ == canCheck) return;
        canCheckForUpdates_ = canCheck;
        emit canCheckForUpdatesChanged();
    });
}

bool AppUpdater::updateWillInstallOnQuit(std::string version, std::function<void()> installNow)
{
    pending_ = Pending{std::move(version), std::move(installNow)};
    emit pendingChanged();
    return true;
}

void AppUpdater::installNow() const
{
    if (pending_ && pending_->install) pending_->install();
}

} // namespace kestrove::app
