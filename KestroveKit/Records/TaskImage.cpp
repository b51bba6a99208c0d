/*
 * Decides from a file name alone, without opening the file, whether it counts as an image.
 */
#include "KestroveKit/Records/TaskImage.h"

#include "Platform/Text.h"

#include <algorithm>

namespace kestrove {

bool TaskImage::isImageFile(std::string_view fileName)
{
    // Trailing slashes go first, otherwise "photos/a.png/" would leave an empty last component and
    // no extension.
    while (fileName.ends_with('/'))
        fileName.remove_suffix(1);
    if (const std::size_t slash = fileName.rfind('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string extension = platform::lowercased(fileName.substr(dot + 1));
    return std::find(fileExtensions.begin(), fileExtensions.end(), extension) != fileExtensions.end();
}

} // namespace kestrove
