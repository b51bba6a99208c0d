#include "Kestrove/Controls/NumericRoll.h"

#include "Kestrove/Controls/Motion.h"

#include <QPointer>
#include <QWidget>

namespace kestrove::app {

void NumericRoll::start(QWidget& owner, std::int64_t from, std::int64_t to, const Animation& animation)
{
    direction_ = to >= from ? 1 : -1;
    progress_ = 0;
    // A roll still running gives way to this one.
    const auto generation = ++generation_;
    QPointer<QWidget> guarded(&owner);
    animate(&owner, animation, 0, 0, 1, [this, guarded, generation](double value) {
        if (!guarded || generation != generation_) return;
        progress_ = value;
        guarded->update();
    });
}

double NumericRoll::travel(double rise) const { return reducesMotion() ? 0 : rise * direction_; }

NumericRoll::Layer NumericRoll::leaving(double rise) const
{
    return {1 - progress_, -travel(rise) * progress_};
}

NumericRoll::Layer NumericRoll::arriving(double rise) const
{
    return {progress_, travel(rise) * (1 - progress_)};
}

} // namespace kestrove::app
