/*
 * Picks one of two fixed timings by the caller's flag alone.
 */
#include "Kestrove/Shell/RevealTiming.h"

namespace kestrove::app {

RevealTiming formMotion(bool reduceMotion)
{
    if (reduceMotion) return {0, 0.12, RevealEase::easeInOut};
    return {0, 0.18, RevealEase::standard};
}

} // namespace kestrove::app
