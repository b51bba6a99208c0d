#pragma once

// A change of a level that a later change takes over from the value shown, rather than running
// alongside it.

#include <QPointer>

#include <functional>

namespace kestrove::app {

struct Animation;

// `animate` on a child of `owner` kept in `running`; a later call with the same `running` ends
// the change still under way first.
void animateAfresh(QPointer<QObject>& running, QObject& owner, const Animation& animation, double from, double to,
                   std::function<void(double)> apply);

} // namespace kestrove::app
