#pragma once

// The timing of the sign-in form's own changes.

#include "Kestrove/Controls/Motion.h"

namespace kestrove::app {

// The form's own changes: the standard curve over 0.18 s, or 0.12 s ease-in-out when `reduceMotion`.
RevealTiming formMotion(bool reduceMotion);

} // namespace kestrove::app
