#include "KestroveKit/Records/ProjectSummary.h"

namespace kestrove {

std::string ProjectSectionKind::sectionId() const
{
    switch (which_) {
    case Case::all: return "all";
    case Case::uncategorised: return "uncategorised";
    case Case::category: return "category-" + std::to_string(category_->id);
    }
    return {};
}

} // namespace kestrove

std::size_t std::hash<kestrove::ProjectSectionKind>::operator()(const kestrove::ProjectSectionKind& kind) const
{
    std::size_t seed = static_cast<std::size_t>(kind.which());
    if (const auto& category = kind.projectCategory())
        seed ^= std::hash<kestrove::ProjectCategory>{}(*category) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}
