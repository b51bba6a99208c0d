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

} // namespace kestrove::test
