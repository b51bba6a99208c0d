#pragma once

// Draws the cards in flight over the board's columns, in the coordinates the cards record their
// frames in: a waiting card lifted at its old place, a landing one gliding to its new place as its
// shadow settles. It takes no pointer input: the real cards beneath keep every action.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Board/CardFlights.h"
#endif

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace kestrove::app {

class FlightLayer final : public QWidget {
    Q_OBJECT

public:
    // Makes the card drawn for a flight's Task (the card in its drag-preview form).
    using CardMaker = std::function<QWidget*(const TaskSummary& task, QWidget* parent)>;
    // Shows a newer record of the Task on a card the layer made.
    using CardRefresher = std::function<void(QWidget& card, const TaskSummary& task)>;

    // Where a flight's card is drawn and its shadow.
    struct Look {
        QPointF offset;
        double shadowOpacity = 0;
        double shadowRadius = 0;
        QPointF shadowOffset;

        friend bool operator==(const Look&, const Look&) = default;
    };
    static Look look(const CardFlights::Flight& flight);

    explicit FlightLayer(CardMaker card, CardRefresher refresh = {}, QWidget* parent = nullptr);

    // The board's flights by ascending Task id, at a new tick of its flight clock; `animated` when
    // the tick lands flights with the travel glide. The copies of the `ended` Tasks' flights, which
    // a move ended in the air, leave from where they are drawn.
    void apply(std::vector<CardFlights::Flight> flights, std::int64_t clock, bool animated,
               const std::set<std::int64_t>& ended = {});
    // Where each copy is drawn now, as a frame of the size its flight took off with.
    std::map<std::int64_t, QRectF> drawnFrames() const;

    std::int64_t clock() const noexcept { return clock_; }
    // The card drawn for the Task's flight; none without one.
    QWidget* card(std::int64_t taskId) const;

private:
    struct Shown {
        CardFlights::Flight flight;
        QWidget* card = nullptr;
        // Owns the card's glide to its new place while it runs.
        QPointer<QObject> glide;
    };
    void place(QWidget& card, const Look& look, double width);

    CardMaker cardMaker_;
    CardRefresher refresh_;
    std::map<std::int64_t, Shown> shown_;
    std::int64_t clock_ = 0;
};

} // namespace kestrove::app
