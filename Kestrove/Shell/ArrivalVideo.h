#pragma once

// The arrival video of the sign-in screen: a short clip from the app's resources that plays once,
// muted, and ends on its own end, on a failure, on a key in its window or after its time limit.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Shell/ArrivalPlayer.h"
#include "KestroveKit/Async/Executor.h"

#include <QColor>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace kestrove::app {

// ---- The video's resource and rules ----------------------------------------------------------------

namespace ArrivalVideo {

inline constexpr const char* resourceName = "SignInArrival.mp4";

// The resource in the first of `folders` that holds it.
std::optional<std::filesystem::path> resourceIn(const std::vector<std::filesystem::path>& folders);
// The app's own: beside the program, or in its installed data folder; looked up once and kept.
const std::optional<std::filesystem::path>& resourceURL();
// The video may play: `resource` exists, and neither Reduce Motion nor a screen reader is on now.
bool canPlay(const std::optional<std::filesystem::path>& resource, bool screenReader);
// On the app's own resource, a screen reader on as the desktop or Qt's bridge tells it.
bool canPlay();
// The sign-in screen's reveal when the video ends: the standard curve over 0.9 s.
const Animation& reveal();
// The dark panel the video shows until its first frame, the same in both appearances.
QColor backdrop(double opacity = 1);

} // namespace ArrivalVideo

// ---- The view ----------------------------------------------------------------------------------------

// Plays its clip from its first window on; `onEnd` runs at most once, and only when the video
// ends by itself, fails, is skipped with a key or runs out of time. Losing its window or being
// destroyed ends it silently. An ended view never starts again.
class ArrivalVideoView final : public QWidget {
    Q_OBJECT

public:
    // Time for a first frame; then the rest of the run.
    static constexpr auto firstFrameLimit = std::chrono::seconds(2);
    static constexpr auto playLimit = std::chrono::seconds(8);

    // `clock` keeps the time limits.
    ArrivalVideoView(const std::filesystem::path& url, std::shared_ptr<Executor> clock, QWidget* parent = nullptr);
    ArrivalVideoView(std::unique_ptr<ArrivalPlayer> player, std::shared_ptr<Executor> clock, QWidget* parent = nullptr);
    ~ArrivalVideoView() override;

    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

    ArrivalPlayer& player() const noexcept { return *player_; }
    bool started() const noexcept { return started_; }
    bool ended() const noexcept { return ended_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void finish();
    void endSilently();
    void teardown();
    // True when the key is swallowed.
    bool handleKey(QObject* receiver, const QKeyEvent& key);
    bool inOwnWindow(QObject* receiver) const;

    std::function<void()> onEnd_;
    std::unique_ptr<ArrivalPlayer> player_;
    std::shared_ptr<Executor> clock_;
    std::vector<QMetaObject::Connection> observers_;
    bool keyMonitor_ = false;
    TimerHandle watchdog_;
    bool started_ = false;
    bool ended_ = false;
};

} // namespace kestrove::app
