#include "Kestrove/Board/CardFlights.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/KeyedTask.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrove::app {

void CardFlights::update(const std::vector<TaskSummary>& tasks, const std::vector<Stage>& stages, bool animates)
{
    std::map<std::int64_t, std::int64_t> columns;
    for (const auto& task : tasks) columns.emplace(task.id, task.stage.id);
    if (!animates || !columns_ || columns == *columns_) {
        columns_ = std::move(columns);
        return;
    }
    std::set<std::int64_t> shownStages;
    std::set<std::int64_t> completeStages;
    for (const auto& stage : stages) {
        shownStages.insert(stage.id);
        if (stage.category == StageCategory::complete) completeStages.insert(stage.id);
    }
    for (const auto& task : tasks) {
        const auto old = columns_->find(task.id);
        if (old == columns_->end() || old->second == task.stage.id) continue;
        const auto frame = frames_.find(Place{task.id, old->second});
        // Completing a Task, or taking it back, is not a glide between columns; a card no column
        // shows has nowhere to land, and one never laid out nothing to lift.
        const bool flies = !completeStages.contains(old->second) && !completeStages.contains(task.stage.id) &&
                           shownStages.contains(task.stage.id) && frame != frames_.end();
        // Such a move ends a flight still in the air: its copy would land where the card no longer is.
        if (!flies) {
            flights_.erase(task.id);
            continue;
        }
        flights_.insert_or_assign(task.id, Flight{task, frame->second, std::nullopt});
    }
    columns_ = std::move(columns);
}

void CardFlights::record(const QRectF& frame, std::int64_t task, std::int64_t stage)
{
    frames_.insert_or_assign(Place{task, stage}, frame);
}

void CardFlights::forget(std::int64_t task, std::int64_t stage)
{
    frames_.erase(Place{task, stage});
}

bool CardFlights::isFlying(std::int64_t task) const
{
    return flights_.contains(task);
}

std::vector<std::int64_t> CardFlights::waitingIds() const
{
    std::vector<std::int64_t> ids;
    for (const auto& [id, flight] : flights_)
        if (!flight.to) ids.push_back(id);
    return ids;
}

std::vector<std::int64_t> CardFlights::land(const std::vector<std::int64_t>& ids)
{
    std::vector<std::int64_t> landing;
    for (const auto id : ids) {
        const auto flight = flights_.find(id);
        if (flight == flights_.end()) continue;
        const auto frame = frames_.find(Place{id, flight->second.task.stage.id});
        if (frame == frames_.end()) continue;
        flight->second.to = frame->second;
        landing.push_back(id);
    }
    return landing;
}

void CardFlights::drop(const std::set<std::int64_t>& ids)
{
    for (const auto id : ids) flights_.erase(id);
}

std::vector<CardFlights::Flight> CardFlights::flights() const
{
    std::vector<Flight> listed;
    listed.reserve(flights_.size());
    for (const auto& [id, flight] : flights_) listed.push_back(flight);
    return listed;
}

std::optional<QRectF> CardFlights::frame(std::int64_t task, std::int64_t stage) const
{
    const auto found = frames_.find(Place{task, stage});
    if (found == frames_.end()) return std::nullopt;
    return found->second;
}

Task<void> CardFlights::landing(std::shared_ptr<CardFlights> flights, std::vector<std::int64_t> waiting,
                                std::function<void(bool animated)> advance)
{
    // One frame, for the new columns to lay out their still transparent cards.
    co_await sleepIgnoringCancellation(std::chrono::milliseconds(16));
    const auto landing = flights->land(waiting);
    const std::set<std::int64_t> landed(landing.begin(), landing.end());
    std::set<std::int64_t> stranded;
    for (const auto id : waiting)
        if (!landed.contains(id)) stranded.insert(id);
    // A card whose new place has no frame (its column has not built it, say) simply shows there.
    flights->drop(stranded);
    advance(true);
    const auto glide = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(Animation::travel().duration));
    co_await sleepIgnoringCancellation(glide);
    flights->drop(landed);
    advance(false);
}

} // namespace kestrove::app
