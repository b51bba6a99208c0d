/*
 * Splits a changed file's path into the parts a code summary row shows, and counts files beyond
 * the listed rows.
 */
#include "KestroveKit/Records/TimelineCode.h"

#include <string_view>

namespace kestrove {

std::string TimelineCodeRow::folder() const
{
    if (!path)
        return {};
    const std::size_t slash = path->rfind('/');
    if (slash == std::string::npos)
        return {};
    return path->substr(0, slash + 1);
}

std::string TimelineCodeRow::displayName() const
{
    if (!path)
        return area;
    const std::string_view whole(*path);
    std::string_view last;
    // "src/app/" yields "src", "app" and an empty piece, which is skipped, so `last` stays "app".
    // "/" has no piece and gives back the whole path.
    for (std::size_t start = 0; start <= whole.size();) {
        std::size_t end = whole.find('/', start);
        if (end == std::string_view::npos)
            end = whole.size();
        if (end > start)
            last = whole.substr(start, end - start);
        start = end + 1;
    }
    return last.empty() ? *path : std::string(last);
}

std::int64_t TimelineCode::moreFileCount() const
{
    const std::int64_t shown = static_cast<std::int64_t>(top.size());
    return files > shown ? files - shown : 0;
}

} // namespace kestrove
