#include "internal/cli/Status.h"

#include "internal/ui/Format.h"

namespace kestrove::cli {

std::string stageLine(const std::map<std::string, std::int64_t>& counts)
{
    std::string line;
    for (const auto& category : stageCategories) {
        auto found = counts.find(std::string(category.kind));
        if (found == counts.end() || found->second <= 0) continue;
        if (!line.empty()) line += " · ";
        line += ui::Sprintf("%s %d", category.label, found->second);
    }
    return line.empty() ? "No Tasks" : line;
}

} // namespace kestrove::cli
