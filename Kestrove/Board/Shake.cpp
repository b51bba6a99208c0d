#include "Kestrove/Board/Shake.h"

#include "Kestrove/Controls/Motion.h"

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace kestrove::app {

double Shake::offset(double amount) { return reach * std::sin(4 * std::numbers::pi * amount); }

Shake::Shake(QWidget& card, double from) : QObject(&card), card_(card), amount_(from) {}

Shake* Shake::play(QWidget& card, double from)
{
    // A shake already playing hands the card back to rest before the new one starts.
    for (auto* playing : card.findChildren<Shake*>(QString(), Qt::FindDirectChildrenOnly)) {
        playing->apply(std::round(playing->amount_));
        playing->deleteLater();
    }
    auto* shake = new Shake(card, from);
    QPointer<Shake> guarded(shake);
    const Animation linear{Tokens::Motion::Curve{0, 0, 1, 1}, duration};
    const double to = from + 1;
    animate(shake, linear, 0, from, to, [guarded, to](double amount) {
        if (!guarded) return;
        guarded->apply(amount);
        if (amount >= to) guarded->deleteLater();
    });
    return shake;
}

void Shake::apply(double amount)
{
    amount_ = amount;
    const double next = offset(amount);
    const int dx = static_cast<int>(std::lround(next)) - static_cast<int>(std::lround(applied_));
    applied_ = next;
    if (dx != 0) card_.move(card_.x() + dx, card_.y());
}

} // namespace kestrove::app
