#pragma once

#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove {

// A Project as the server lists it ({"projects": [...]}), and as a whole Project sums itself up.
struct ProjectSummary {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour routeColour = RouteColour::unknown;
    bool ongoing = false;
    std::optional<std::string> targetDate;
    std::optional<Instant> archivedAt;
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> repositoryRemote;
    std::optional<ProjectRole> role;
    std::optional<bool> addsPeople;
};
KESTROVE_RECORD(ProjectSummary, (id, name, key, routeColour, ongoing, targetDate, archivedAt, categoryId,
                                 repositoryRemote, role, addsPeople));

// What a section of grouped Projects holds: everything (no categories exist), one category's
// Projects, or those of no given category.
class ProjectSectionKind {
public:
    enum class Case { all, category, uncategorised };

    static ProjectSectionKind all() { return ProjectSectionKind(Case::all, std::nullopt); }
    static ProjectSectionKind category(ProjectCategory category)
    {
        return ProjectSectionKind(Case::category, std::move(category));
    }
    static ProjectSectionKind uncategorised() { return ProjectSectionKind(Case::uncategorised, std::nullopt); }

    Case which() const noexcept { return which_; }
    // The category of a `category` kind; none for the other two.
    const std::optional<ProjectCategory>& projectCategory() const noexcept { return category_; }

    // "all", "uncategorised", or "category-" and the category's id.
    std::string sectionId() const;

    friend bool operator==(const ProjectSectionKind&, const ProjectSectionKind&) = default;

private:
    ProjectSectionKind(Case which, std::optional<ProjectCategory> category)
        : which_(which), category_(std::move(category))
    {
    }

    Case which_;
    std::optional<ProjectCategory> category_;
};

// One section of a list of Projects grouped by category. The items are whatever the caller shows
// (the sidebar uses its own rows); they keep the order they were given in.
template <class Item>
struct ProjectSection {
    ProjectSectionKind kind = ProjectSectionKind::all();
    std::vector<Item> items;

    std::string id() const { return kind.sectionId(); }

    // No categories: one `all` section, even with no items. Otherwise one section per category in
    // the given order (an empty one only with keepEmpty), then the items of no given category,
    // when there are any. Every item lands in exactly one section.
    static std::vector<ProjectSection> grouped(const std::vector<Item>& items,
                                               const std::function<std::optional<std::int64_t>(const Item&)>& categoryId,
                                               const std::vector<ProjectCategory>& categories, bool keepEmpty)
    {
        if (categories.empty())
            return {ProjectSection{ProjectSectionKind::all(), items}};
        std::vector<ProjectSection> sections;
        std::vector<bool> placed(items.size(), false);
        for (const ProjectCategory& category : categories) {
            ProjectSection section{ProjectSectionKind::category(category), {}};
            for (std::size_t index = 0; index < items.size(); ++index) {
                if (categoryId(items[index]) == category.id) {
                    section.items.push_back(items[index]);
                    placed[index] = true;
                }
            }
            if (!section.items.empty() || keepEmpty)
                sections.push_back(std::move(section));
        }
        ProjectSection rest{ProjectSectionKind::uncategorised(), {}};
        for (std::size_t index = 0; index < items.size(); ++index)
            if (!placed[index])
                rest.items.push_back(items[index]);
        if (!rest.items.empty())
            sections.push_back(std::move(rest));
        return sections;
    }
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ProjectSectionKind> {
    std::size_t operator()(const kestrove::ProjectSectionKind& kind) const;
};
