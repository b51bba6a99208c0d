/*
 * Restarts an animation by deleting the object the last one ran on and running the new one on a
 * fresh child of `owner`.
 */
#include "Kestrove/ClientPortal/AfreshMotion.h"

#include "Kestrove/Controls/Motion.h"

#include <utility>

namespace kestrove::app {

void animateAfresh(QPointer<QObject>& running, QObject& owner, const Animation& animation, double from, double to,
                   std::function<void(double)> apply)
{
    delete running;
    running = new QObject(&owner);
    animate(running, animation, 0, from, to, std::move(apply));
}

} // namespace kestrove::app
