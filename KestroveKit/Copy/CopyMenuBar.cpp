/*
 * Words the menu bar item's spoken label from the count alone, treating zero and negative counts
 * as nothing waiting.
 */
#include "KestroveKit/Copy/CopyMenuBar.h"

namespace kestrove::Copy::MenuBar {

std::string accessibilityLabel(std::int64_t count)
{
    if (count < 1) return "Kestrove";
    return "Kestrove, " + std::to_string(count) + (count == 1 ? " decision waiting" : " decisions waiting");
}

} // namespace kestrove::Copy::MenuBar
