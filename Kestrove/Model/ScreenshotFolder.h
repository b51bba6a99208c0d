#pragma once

// Whether this launch photographs its screens: the user default "KestroveScreenshots" names the
// folder the run writes into. Views that hold still for the pictures ask it too.

#include <filesystem>
#include <optional>

namespace kestrove::app {

class QSettingsUserDefaults;

// None turns the mode off. Any non-empty value turns it on.
std::optional<std::filesystem::path> screenshotFolder(const QSettingsUserDefaults& defaults);

} // namespace kestrove::app
