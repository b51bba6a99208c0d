#include "Kestrove/Board/FlightLayer.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QGraphicsDropShadowEffect>
#include <QPointer>

#include <cmath>
#include <set>
#include <utility>

namespace kestrove::app {

namespace {

FlightLayer::Look flightLookBetween(const FlightLayer::Look& from, const FlightLayer::Look& to, double progress)
{
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return {QPointF(mix(from.offset.x(), to.offset.x()), mix(from.offset.y(), to.offset.y())),
            mix(from.shadowOpacity, to.shadowOpacity), mix(from.shadowRadius, to.shadowRadius),
            QPointF(mix(from.shadowOffset.x(), to.shadowOffset.x()), mix(from.shadowOffset.y(), to.shadowOffset.y()))};
}

} // namespace

FlightLayer::Look FlightLayer::look(const CardFlights::Flight& flight)
{
    if (!flight.to) return {flight.from.topLeft(), 0.18, 12, QPointF(0, 5)};
    return {flight.to->topLeft(), 0, 1, QPointF(0, 1)};
}

FlightLayer::FlightLayer(CardMaker card, CardRefresher refresh, QWidget* parent)
    : QWidget(parent), cardMaker_(std::move(card)), refresh_(std::move(refresh))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The board's real cards keep focus, selection and every action; the copies in flight are not read.
    AccessibleActions::on(*this).hidden();
}

QWidget* FlightLayer::card(std::int64_t taskId) const
{
    const auto found = shown_.find(taskId);
    return found == shown_.end() ? nullptr : found->second.card;
}

void FlightLayer::place(QWidget& card, const Look& look, double width)
{
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(&card);
        card.setGraphicsEffect(shadow);
    }
    shadow->setColor(QColor(0, 0, 0, static_cast<int>(std::lround(look.shadowOpacity * 255))));
    shadow->setBlurRadius(look.shadowRadius);
    shadow->setOffset(look.shadowOffset);
    const int cardWidth = static_cast<int>(std::lround(width));
    const int height = card.hasHeightForWidth() ? card.heightForWidth(cardWidth) : card.sizeHint().height();
    card.setGeometry(static_cast<int>(std::lround(look.offset.x())), static_cast<int>(std::lround(look.offset.y())),
                     cardWidth, height);
}

std::map<std::int64_t, QRectF> FlightLayer::drawnFrames() const
{
    std::map<std::int64_t, QRectF> drawn;
    for (const auto& [id, shown] : shown_) drawn.emplace(id, QRectF(shown.card->pos(), shown.flight.from.size()));
    return drawn;
}

void FlightLayer::apply(std::vector<CardFlights::Flight> flights, std::int64_t clock, bool animated,
                        const std::set<std::int64_t>& ended)
{
    clock_ = clock;
    std::set<std::int64_t> present;
    for (auto& flight : flights) {
        const std::int64_t id = flight.task.id;
        present.insert(id);
        auto found = shown_.find(id);
        if (found == shown_.end()) {
            QWidget* made = cardMaker_ ? cardMaker_(flight.task, this) : nullptr;
            if (!made) continue;
            made->setAttribute(Qt::WA_TransparentForMouseEvents);
            AccessibleActions::on(*made).hidden();
            place(*made, look(flight), flight.from.width());
            made->show();
            shown_.emplace(id, Shown{flight, made, nullptr});
            continue;
        }
        Shown& shown = found->second;
        // A tick that leaves a flight as it was leaves its glide alone.
        if (shown.flight == flight) continue;
        // A flight started again (a second move in the air) takes off from where its copy is
        // drawn: the same copy goes on from there, any glide it was on ending where it stands.
        const bool startsAgain = shown.flight.from != flight.from || shown.flight.task != flight.task;
        if (shown.flight.task != flight.task && refresh_) refresh_(*shown.card, flight.task);
        delete shown.glide.data();
        const Look before = look(shown.flight);
        const Look after = look(flight);
        const bool lands = !startsAgain && !shown.flight.to && flight.to;
        shown.flight = std::move(flight);
        if (!lands || !animated) {
            place(*shown.card, after, shown.flight.from.width());
            continue;
        }
        QPointer<QWidget> card(shown.card);
        const double width = shown.flight.from.width();
        shown.glide = new QObject(shown.card);
        animate(shown.glide, Animation::travel(), 0, 0, 1, [this, card, before, after, width](double progress) {
            if (card) place(*card, flightLookBetween(before, after, progress), width);
        });
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // A copy that found no place to land, or whose flight a move ended in the air, leaves
        // where it stands, as a card leaves its column; one that landed goes at once as the real
        // card takes over.
        if (!it->second.flight.to || ended.contains(it->first))
            fadeOutWhereItStood(*it->second.card, QSizeF(0, 6), Animation::gentle(), this);
        delete it->second.card;
        it = shown_.erase(it);
    }
    // Later flights draw above earlier ones.
    for (auto& [id, shown] : shown_) shown.card->raise();
}

} // namespace kestrove::app
