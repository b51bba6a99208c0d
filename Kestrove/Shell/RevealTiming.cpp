#include "Kestrove/Shell/RevealTiming.h"

#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <algorithm>

namespace kestrove::app {
namespace {

qreal standardCurve(qreal progress)
{
    return Tokens::Motion::easeOutStrong.value(progress);
}

QEasingCurve easing(RevealEase ease)
{
    switch (ease) {
    case RevealEase::standard: {
        QEasingCurve curve;
        curve.setCustomType(&standardCurve);
        return curve;
    }
    case RevealEase::easeOut: return QEasingCurve(QEasingCurve::OutCubic);
    case RevealEase::easeInOut: return QEasingCurve(QEasingCurve::InOutCubic);
    }
    return {};
}

} // namespace

RevealTiming formMotion(bool reduceMotion)
{
    if (reduceMotion) return {0, 0.12, RevealEase::easeInOut};
    return {0, 0.18, RevealEase::standard};
}

bool reducesMotion()
{
    const auto* application = QCoreApplication::instance();
    const auto* setting = application ? application->findChild<ReduceMotion*>(QString(), Qt::FindDirectChildrenOnly)
                                      : nullptr;
    return setting && setting->isOn();
}

void animateReveal(QObject* owner, RevealTiming timing, double from, std::function<void(double)> apply)
{
    auto* group = new QSequentialAnimationGroup(owner);
    if (timing.delay > 0) group->addPause(static_cast<int>(timing.delay * 1000 + 0.5));
    auto* run = new QVariantAnimation(group);
    run->setStartValue(from);
    run->setEndValue(1.0);
    run->setDuration(std::max(1, static_cast<int>(timing.duration * 1000 + 0.5)));
    run->setEasingCurve(easing(timing.ease));
    QObject::connect(run, &QVariantAnimation::valueChanged,
                     [apply = std::move(apply)](const QVariant& value) { apply(value.toDouble()); });
    group->addAnimation(run);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace kestrove::app
