#include "Kestrove/Board/Shake.h"

#include "Kestrove/Controls/Motion.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace kestrove::app {

double Shake::offset(double amount) { return reach * std::sin(4 * std::numbers::pi * amount); }

Shake::Shake(QWidget& card, double from)
    : QObject(&card), card_(card), amount_(from), rest_(card.pos()), placed_(card.pos())
{
    card.installEventFilter(this);
}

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
    applied_ = offset(amount);
    place();
}

void Shake::place()
{
    placed_ = rest_ + QPoint(static_cast<int>(std::lround(applied_)), 0);
    if (card_.pos() == placed_) return;
    placing_ = true;
    card_.move(placed_);
    placing_ = false;
}

bool Shake::eventFilter(QObject* watched, QEvent* event)
{
    // Laid out anew (a notice came under it): where the layout put it is where it rests now.
    if (watched == &card_ && event->type() == QEvent::Move && !placing_ && card_.pos() != placed_) {
        rest_ = card_.pos();
        place();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
