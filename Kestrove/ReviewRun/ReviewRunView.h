#pragma once

// The page the Decisions view shows while a review run is active: the route on the left, the
// current stop (or the end page) on the right with the key bar under it. It alone drives the run
// from the keyboard: while shown it watches the key presses and clicks of its own window.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <string>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class ReviewRunEnd;
class ReviewRunKeys;
class ReviewRunRoute;
class StoreWatch;
template <class K> class KeyedTask;
struct RunKeyPress;
struct RunKeyScene;

class ReviewRunView final : public QWidget {
public:
    explicit ReviewRunView(AppModel& model, QWidget* parent = nullptr);
    ~ReviewRunView() override;

    ReviewRunRoute* route() const noexcept { return route_; }
    // The stop page, the Decisions inbox's detail of another kind, or the end page.
    QWidget* stop() const noexcept { return stop_; }
    ReviewRunEnd* end() const noexcept;
    // Null while no stop is current.
    ReviewRunKeys* keys() const noexcept;
    // The key's outcome, as the window's key handling decided it.
    bool handleKey(const RunKeyPress& press);
    // Whether the window's events are being watched.
    bool watching() const noexcept { return watching_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RunKeyScene scene() const;
    void refresh();
    void showStop(const std::optional<std::string>& key);
    void showKeys(bool shown);
    void inboxChanged();

    AppModel& model_;
    StoreWatch* watch_;
    ReviewRunRoute* route_;
    QWidget* stopArea_;
    QVBoxLayout* stopLayout_;
    QWidget* stop_ = nullptr;
    // The key of the stop shown; none for the end page.
    std::optional<std::optional<std::string>> shownKey_;
    ReviewRunKeys* keys_;
    // Plays the key bar's coming and going, the stop's area taking or giving back its room.
    LayoutMotion* keysMotion_ = nullptr;
    // Whether the key bar shows, or is coming in; none before the first refresh.
    std::optional<bool> keysShown_;
    std::optional<std::set<std::string>> inboxKeys_;
    KeyedTask<std::optional<std::string>>* prefetch_ = nullptr;
    bool watching_ = false;
};

// Plugs the entry and the run's page into the Decisions view.
void installReviewRunScreens();

} // namespace kestrove::app
