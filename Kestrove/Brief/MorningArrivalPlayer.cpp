#include "Kestrove/Brief/MorningArrivalPlayer.h"

#include "Kestrove/Controls/KeyNames.h"
#include "KestroveKit/Async/Sleep.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace kestrove::app {
namespace {

// Holds the player weakly: a player that went away takes its arrival with it.
Task<void> morningArrivalDeadline(QPointer<MorningArrivalPlayer> player, Duration after)
{
    co_await sleepFor(after);
    if (player) player->end(false);
}

} // namespace

platform::Instant arrivalInstant(TimePoint time)
{
    return platform::Instant(std::chrono::duration_cast<platform::Instant::duration>(time.time_since_epoch()));
}

// ---- EventWatch ---------------------------------------------------------------------------------

EventWatch::EventWatch(Handler handler) : handler_(std::move(handler))
{
    if (auto* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
        installed_ = true;
    }
}

EventWatch::~EventWatch()
{
    if (auto* application = QCoreApplication::instance(); application && installed_)
        application->removeEventFilter(this);
}

std::optional<MorningArrival::Input> EventWatch::inputFor(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return MorningArrival::Input::click();
    case QEvent::KeyPress:
        if (isModifierKey(static_cast<const QKeyEvent&>(event).key())) return std::nullopt;
        return MorningArrival::Input::key();
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        const QPointF delta = wheel.pixelDelta().isNull() ? QPointF(wheel.angleDelta()) : QPointF(wheel.pixelDelta());
        return MorningArrival::Input::scroll(delta.x(), delta.y());
    }
    default: return std::nullopt;
    }
}

bool EventWatch::eventFilter(QObject*, QEvent* event)
{
    if (const auto input = inputFor(*event)) {
        // The handler may end the watch itself: nothing here is touched after it.
        const Handler handler = handler_;
        handler(*input);
    }
    return false;
}

// ---- MorningArrivalPlayer -----------------------------------------------------------------------

MorningArrivalPlayer::MorningArrivalPlayer(std::shared_ptr<Executor> executor, QObject* parent)
    : QObject(parent), executor_(std::move(executor))
{
    arrival_.stops = MorningArrival::makeStops({}, 0);
}

MorningArrivalPlayer::~MorningArrivalPlayer()
{
    cancelDeadline();
}

platform::Instant MorningArrivalPlayer::now() const
{
    return arrivalInstant(executor_->now());
}

void MorningArrivalPlayer::begin(int stops)
{
    const auto before = run_;
    run_.open(now());
    if (run_ != before) emit runChanged();
    if (!run_.isPlaying() || monitor_) return;
    setArrival(MorningArrival::makeStops(std::vector<std::int64_t>(static_cast<std::size_t>(std::max(0, stops)), 0), 0));
    monitor_ = std::make_unique<EventWatch>([player = QPointer<MorningArrivalPlayer>(this)](const auto& input) {
        if (player) player->input(input);
    });
    scheduleDeadline(countsDeadline);
}

void MorningArrivalPlayer::arrive(std::optional<std::vector<std::int64_t>> counts, std::string_view dayKey)
{
    if (!run_.isPlaying()) return;
    if (!counts) {
        end(false);
        return;
    }
    setArrival(MorningArrival::makeStops(*counts, MorningArrival::seed(dayKey)));
    const auto at = now();
    const auto before = run_;
    run_.depart(at);
    if (run_ != before) emit runChanged();
    if (const auto ends = run_.endsAt())
        scheduleDeadline(std::max(Duration::zero(), std::chrono::duration_cast<Duration>(*ends - at)));
}

void MorningArrivalPlayer::end(bool cut)
{
    if (!run_.isPlaying()) return;
    run_.finish();
    emit runChanged();
    if (cut) {
        ++cuts_;
        emit cutsChanged();
    }
    cancelDeadline();
    monitor_.reset();
}

void MorningArrivalPlayer::input(const MorningArrival::Input& input)
{
    if (input.interrupts()) end(true);
}

void MorningArrivalPlayer::setArrival(std::vector<MorningArrival::Stop> stops)
{
    if (stops == arrival_.stops) return;
    arrival_.stops = std::move(stops);
    emit arrivalChanged();
}

void MorningArrivalPlayer::scheduleDeadline(Duration after)
{
    cancelDeadline();
    timer_ = spawn<void>(executor_, morningArrivalDeadline(QPointer<MorningArrivalPlayer>(this), after));
}

void MorningArrivalPlayer::cancelDeadline()
{
    timer_.cancel();
    timer_ = {};
}

} // namespace kestrove::app
