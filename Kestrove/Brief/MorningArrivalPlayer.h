#pragma once

// Times one playing of the Daily brief's morning arrival: opens it while the brief loads, lets it
// depart with the brief's counts, ends it on its deadline, and lets any click, key press or
// scroll cut it short. It draws nothing; the page reads `run`, `arrival` and `cuts`.

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Design/MorningArrivalRun.h"
#include "Platform/Time.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QEvent;

namespace kestrove::app {

// The arrival's clock on the executor's time, as the run's instants.
platform::Instant arrivalInstant(TimePoint time);

// Watches the whole application's input while it lives, as a filter on the QApplication that
// never consumes an event: what was clicked, typed or scrolled still acts as usual.
class EventWatch final : public QObject {
public:
    using Handler = std::function<void(const MorningArrival::Input&)>;

    explicit EventWatch(Handler handler);
    ~EventWatch() override;

    // False when there was no application to watch.
    bool installed() const noexcept { return installed_; }

    // The arrival input an event stands for: mouse presses are clicks, key presses (not of a
    // modifier alone) keys, wheel turns scrolls; none for any other event.
    static std::optional<MorningArrival::Input> inputFor(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler handler_;
    bool installed_ = false;
};

class MorningArrivalPlayer final : public QObject {
    Q_OBJECT

public:
    // The opened arrival waits this long for the brief's counts.
    static constexpr Duration countsDeadline = std::chrono::milliseconds(1220);

    explicit MorningArrivalPlayer(std::shared_ptr<Executor> executor, QObject* parent = nullptr);
    ~MorningArrivalPlayer() override;

    const MorningArrivalRun& run() const noexcept { return run_; }
    const MorningArrival& arrival() const noexcept { return arrival_; }
    int cuts() const noexcept { return cuts_; }
    bool isWatching() const noexcept { return monitor_ != nullptr; }
    bool hasDeadline() const noexcept { return static_cast<bool>(timer_); }
    // Now on the executor's clock.
    platform::Instant now() const;

    // Opens a playing with `stops` blank stops, watches input and sets the deadline; once only.
    void begin(int stops);
    // While playing: the real stops depart (seeded by the day), or, without counts, the playing
    // ends.
    void arrive(std::optional<std::vector<std::int64_t>> counts, std::string_view dayKey);
    // Ends a playing; `cut` when input ended it.
    void end(bool cut);
    // What the input watch hands over.
    void input(const MorningArrival::Input& input);

signals:
    void runChanged();
    void arrivalChanged();
    void cutsChanged();

private:
    void setArrival(std::vector<MorningArrival::Stop> stops);
    void scheduleDeadline(Duration after);
    void cancelDeadline();

    std::shared_ptr<Executor> executor_;
    MorningArrivalRun run_;
    MorningArrival arrival_;
    int cuts_ = 0;
    std::unique_ptr<EventWatch> monitor_;
    TaskHandle<void> timer_;
};

} // namespace kestrove::app
