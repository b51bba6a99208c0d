#include "Kestrove/Board/CardFlights.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/KeyedTask.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrove::app {

void CardFlights::update(const std::vector<TaskSummary>& tasks, const std::vector<Stage>& stages, bool animates,
                         const std::map<std::int64_t, QRectF>& drawn)
{
    std::map<std::int64_t, std::int64_t> columns;
    for (const auto& task : tasks) columns.emplace(task.id, task.stage.id);
    // A Task that left the board takes its flight with it: no card takes over from the copy.
    for (auto flight = flights_.begin(); flight != flights_.end();) {
        if (columns.contains(flight->first)) {
            ++flight;
            continue;
        }
        ended_.insert(flight->first);
        flight = flights_.erase(flight);
    }
    if (!columns_ || columns == *columns_) {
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
        // A card in the air flies on from where its copy is drawn, not from the column it was
        // given while it flew there.
        const auto copy = drawn.find(task.id);
        const auto frame = frames_.find(Place{task.id, old->second});
        std::optional<QRectF> from;
        if (flights_.contains(task.id) && copy != drawn.end()) from = copy->second;
        else if (frame != frames_.end()) from = frame->second;
        // Completing a Task, or taking it back, is not a glide between columns; a card no column
        // shows has nowhere to land, and one never laid out nothing to lift.
        const bool flies = animates && !completeStages.contains(old->second) &&
                           !completeStages.contains(task.stage.id) && shownStages.contains(task.stage.id) && from;
        // Such a move ends a flight still in the air: its copy would land where the card no longer is.
        if (!flies) {
            if (flights_.erase(task.id) != 0) ended_.insert(task.id);
            continue;
        }
        flights_.insert_or_assign(task.id, Flight{task, *from, std::nullopt});
    }
    columns_ = std::move(columns);
}

std::vector<std::int64_t> CardFlights::follow(const std::map<std::int64_t, QRectF>& drawn)
{
    std::vector<std::int64_t> restarted;
    for (auto& [id, flight] : flights_) {
        if (!flight.to) continue;
        const auto frame = frames_.find(Place{id, flight.task.stage.id});
        const auto copy = drawn.find(id);
        if (frame == frames_.end() || frame->second == *flight.to || copy == drawn.end()) continue;
        flight.from = copy->second;
        flight.to.reset();
        restarted.push_back(id);
    }
    return restarted;
}

std::set<std::int64_t> CardFlights::takeEnded()
{
    return std::exchange(ended_, {});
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
    // Only the flights as they were given are this landing's: one started again since, by another
    // move, is the next landing's.
    std::vector<Flight> given;
    for (const auto id : waiting)
        if (const auto found = flights->flights_.find(id); found != flights->flights_.end() && !found->second.to)
            given.push_back(found->second);
    // One frame, for the new columns to lay out their still transparent cards.
    co_await sleepIgnoringCancellation(std::chrono::milliseconds(16));
    const auto landing = flights->land(flights->unchanged(given));
    // Those still as given found no frame at their new place (a column that has not built the
    // card, say): such a card simply shows there.
    const auto stranded = flights->unchanged(given);
    flights->drop(std::set<std::int64_t>(stranded.begin(), stranded.end()));
    std::vector<Flight> landed;
    for (const auto id : landing) landed.push_back(flights->flights_.at(id));
    advance(true);
    const auto glide = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(Animation::travel().duration));
    co_await sleepIgnoringCancellation(glide);
    const auto ends = flights->unchanged(landed);
    flights->drop(std::set<std::int64_t>(ends.begin(), ends.end()));
    advance(false);
}

std::vector<std::int64_t> CardFlights::unchanged(const std::vector<Flight>& given) const
{
    std::vector<std::int64_t> ids;
    for (const auto& flight : given)
        if (const auto found = flights_.find(flight.task.id); found != flights_.end() && found->second == flight)
            ids.push_back(flight.task.id);
    return ids;
}

} // namespace kestrove::app
