/*
 * Asks the platform layer on each call and keeps nothing.
 */
#include "Kestrove/Platform/ComputerName.h"

#include "Platform/Paths.h"

namespace kestrove::app {

std::string HostComputerName::name() const
{
    return platform::computerName();
}

} // namespace kestrove::app
