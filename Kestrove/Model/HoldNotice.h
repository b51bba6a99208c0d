#pragma once

// Hold notices: why a move left a Task short of its stage and the one step that settles it. The
// record lives with the model's types (other screens hand notices to the board through the model);
// its builders are defined in HoldNotice.cpp.

#include "Kestrove/Model/AppModelTypes.h"
