/*
 * Reads one user default as text and makes it a path, taking an unset value and an empty one alike
 * for none.
 */
#include "Kestrove/Model/ScreenshotFolder.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"

namespace kestrove::app {

std::optional<std::filesystem::path> screenshotFolder(const QSettingsUserDefaults& defaults)
{
    const auto folder = defaults.text(AppModel::screenshotsKey);
    if (!folder || folder->empty()) return std::nullopt;
    return std::filesystem::path(*folder);
}

} // namespace kestrove::app
