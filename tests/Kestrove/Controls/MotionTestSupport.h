#pragma once

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>

#include <vector>

namespace kestrove::test {

// Puts every running animation under `root` at `fraction` of its length; 1 ends it.
inline void stepMotions(QObject& root, double fraction)
{
    std::vector<QPointer<QAbstractAnimation>> running;
    for (auto* animation : root.findChildren<QAbstractAnimation*>())
        if (!animation->group() && animation->state() == QAbstractAnimation::Running) running.emplace_back(animation);
    for (const auto& animation : running)
        if (animation) animation->setCurrentTime(static_cast<int>(animation->totalDuration() * fraction));
}

// The lengths in milliseconds of the animations running under `root`, outermost ones only.
inline std::vector<int> runningDurations(QObject& root)
{
    std::vector<int> lengths;
    for (auto* animation : root.findChildren<QAbstractAnimation*>())
        if (!animation->group() && animation->state() == QAbstractAnimation::Running)
            lengths.push_back(animation->totalDuration());
    return lengths;
}

} // namespace kestrove::test
