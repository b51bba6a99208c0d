#pragma once

// Names for files made from names that came from outside: the rules the tool shares.

#include "Platform/SafeFileNames.h"

namespace kestrove::app {

using platform::safeFileName;

} // namespace kestrove::app
