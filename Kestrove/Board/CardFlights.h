#pragma once

// Card flights: when a Task changes stage while its board is on screen, a copy of its card lifts
// at the old place, waits a frame for the new column to lay the card out, then glides there while
// the real card stays transparent. This remembers where cards are laid out and which are in the
// air. One per board, unobserved: writing it redraws nothing; the board redraws the flight layer
// by advancing a counter of its own.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QRectF>

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kestrove::app {

class CardFlights {
public:
    struct Flight {
        // As it was when the flight began: already in its new stage.
        TaskSummary task;
        // The card's frame at its old place.
        QRectF from;
        // Its frame at the new place; none while the flight waits to land.
        std::optional<QRectF> to;

        friend bool operator==(const Flight&, const Flight&) = default;
    };

    // On every rebuild of the board, with its Tasks and its shown stages: starts the flights of
    // the Tasks that changed stage since the last call, then remembers where each Task is. A card
    // already in the air flies on from where its copy is drawn now (`drawn`, by Task id).
    void update(const std::vector<TaskSummary>& tasks, const std::vector<Stage>& stages, bool animates,
                const std::map<std::int64_t, QRectF>& drawn = {});
    // The landing flights whose card the layout has put elsewhere since they took off for it: each
    // starts again from where its copy is drawn (`drawn`) and waits to land on the card's place
    // now. Their ids.
    std::vector<std::int64_t> follow(const std::map<std::int64_t, QRectF>& drawn);
    // The Tasks whose flights a move ended in the air since the last call: their copies leave from
    // where they are drawn, as no real card takes over there.
    std::set<std::int64_t> takeEnded();
    // A card's frame in the board's coordinates, under its Task and the stage it is drawn in.
    void record(const QRectF& frame, std::int64_t task, std::int64_t stage);
    // The card left that place.
    void forget(std::int64_t task, std::int64_t stage);

    // Waiting or landing; its card in the column stays transparent meanwhile.
    bool isFlying(std::int64_t task) const;
    std::vector<std::int64_t> waitingIds() const;
    // Gives each flight of `ids` its frame at its new place when one is recorded; the ids that
    // could land, in the order given.
    std::vector<std::int64_t> land(const std::vector<std::int64_t>& ids);
    void drop(const std::set<std::int64_t>& ids);

    // By ascending Task id: a later flight is drawn above an earlier one.
    std::vector<Flight> flights() const;
    std::optional<QRectF> frame(std::int64_t task, std::int64_t stage) const;

    // What the board starts when its Tasks' stages changed while flights wait: a frame later, lands
    // those it can and drops the rest; `advance(true)` redraws with the glide, and once the glide
    // has run its course the landed flights end and `advance(false)` redraws at once.
    static Task<void> landing(std::shared_ptr<CardFlights> flights, std::vector<std::int64_t> waiting,
                              std::function<void(bool animated)> advance);

private:
    struct Place {
        std::int64_t task = 0;
        std::int64_t stage = 0;
        friend auto operator<=>(const Place&, const Place&) = default;
    };

    // The ids of those of `given` that are still in the air as given.
    std::vector<std::int64_t> unchanged(const std::vector<Flight>& given) const;

    std::map<Place, QRectF> frames_;
    // Task id to stage id at the last update; none before the first.
    std::optional<std::map<std::int64_t, std::int64_t>> columns_;
    std::map<std::int64_t, Flight> flights_;
    std::set<std::int64_t> ended_;
};

} // namespace kestrove::app
