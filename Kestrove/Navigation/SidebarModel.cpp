#include "Kestrove/Navigation/SidebarModel.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <algorithm>

namespace kestrove::app {

namespace {

SidebarProjectEntry projectEntry(const SidebarProject& project, const SidebarInputs& in, bool categoriesExist)
{
    SidebarProjectEntry entry;
    entry.project = project;
    entry.renaming = in.renamingProject == project.id;
    entry.expanded = in.expanded.contains(project.id);
    entry.trailing = inReviewTrailing(project.inReview);
    entry.draggable = in.canEditCategories && categoriesExist;
    const bool shown = in.destination == Destination::project(project.id);
    // The filter moves the highlight to its Deliverable's line, when that line is there to carry it.
    std::optional<std::int64_t> filtered;
    if (const auto filter = in.deliverableFilters.find(project.id); filter != in.deliverableFilters.end())
        filtered = filter->second;
    const bool filterListed =
        filtered && std::any_of(project.deliverables.begin(), project.deliverables.end(),
                                [&](const DeliverableOverview& deliverable) { return deliverable.id == *filtered; });
    entry.selected = shown && !(entry.expanded && filterListed);
    if (entry.expanded) {
        for (const auto& deliverable : project.deliverables) {
            SidebarDeliverableLine line;
            line.id = deliverable.id;
            line.letter = deliverable.letter;
            line.title = deliverable.title;
            line.selected = shown && filtered == deliverable.id;
            line.trailing = inReviewTrailing(deliverable.stageCounts.review);
            entry.deliverables.push_back(std::move(line));
        }
    }
    return entry;
}

bool sameCategoryDraftTarget(const std::optional<CategoryDraft>& draft, std::int64_t categoryId)
{
    if (!draft) return false;
    const auto* rename = std::get_if<CategoryDraft::Rename>(&draft->value);
    return rename && rename->categoryId == categoryId;
}

} // namespace

std::vector<SidebarProject> sidebarProjects(const std::optional<Overview>& overview,
                                            const std::vector<ProjectSummary>& projects)
{
    std::vector<SidebarProject> listed;
    if (overview) {
        listed.reserve(overview->projects.size());
        for (const auto& project : overview->projects) {
            const auto summary = std::find_if(projects.begin(), projects.end(),
                                              [&](const ProjectSummary& each) { return each.id == project.id; });
            listed.push_back({project.id, project.name, project.key, project.routeColour, project.categoryId,
                              project.role, summary != projects.end() ? summary->addsPeople : std::nullopt,
                              project.totals.stageCounts.review, project.deliverables});
        }
        return listed;
    }
    listed.reserve(projects.size());
    for (const auto& project : projects)
        listed.push_back({project.id, project.name, project.key, project.routeColour, project.categoryId, project.role,
                          project.addsPeople, 0, {}});
    return listed;
}

std::vector<ProjectSection<SidebarProject>> sidebarSections(const std::vector<SidebarProject>& projects,
                                                            const std::vector<ProjectCategory>& categories,
                                                            bool keepEmpty)
{
    return ProjectSection<SidebarProject>::grouped(
        projects, [](const SidebarProject& project) { return project.categoryId; }, categories, keepEmpty);
}

SidebarInputs sidebarInputs(const AppModel& model, std::set<std::int64_t> expanded)
{
    SidebarInputs in;
    const auto& store = model.store();
    in.hasCompany = store && store->currentCompany().has_value();
    in.isGuest = model.isGuest();
    in.canEditCategories = model.canEditCategories();
    in.canCreateProjects = model.canCreateProjects();
    in.destination = model.destination();
    in.categoryDraft = model.categoryDraft();
    in.renamingProject = model.renamingProject();
    in.folded = model.foldedCategories();
    in.deliverableFilters = model.deliverableFilters();
    in.expanded = std::move(expanded);
    const auto& run = model.reviewRun();
    in.reviewRunFinished = run && run->run.isFinished();
    if (store) {
        in.inboxCount = store->inboxCount();
        in.projects = sidebarProjects(store->overview(), store->projects());
        in.categories = store->categories();
    }
    return in;
}

std::optional<SidebarTrailing> inReviewTrailing(std::int64_t inReview)
{
    const auto meaning = Copy::Sidebar::inReview(inReview);
    if (!meaning) return std::nullopt;
    return SidebarTrailing{std::to_string(inReview), *meaning};
}

namespace {

SidebarLayout unselectedSidebarLayout(SidebarLayout layout)
{
    for (auto& row : layout.navigation) row.selected = false;
    for (auto& section : layout.sections)
        for (auto& entry : section.entries) {
            entry.selected = false;
            for (auto& line : entry.deliverables) line.selected = false;
        }
    return layout;
}

} // namespace

bool differsOnlyInSelection(const SidebarLayout& a, const SidebarLayout& b)
{
    return unselectedSidebarLayout(a) == unselectedSidebarLayout(b);
}

SidebarLayout sidebarLayout(const SidebarInputs& in)
{
    SidebarLayout layout;
    layout.showsWorkspace = in.hasCompany;
    if (!in.hasCompany) return layout;

    const auto row = [&](std::string key, std::string symbol, std::string_view title, Destination destination) {
        return SidebarNavigationRow{std::move(key), std::move(symbol), std::string(title), destination,
                                    in.destination == destination, std::nullopt, false};
    };
    if (!in.isGuest) layout.navigation.push_back(row("brief", "sunrise", Copy::Brief::dailyBrief, Destination::brief()));
    layout.navigation.push_back(row("overview", "square.grid.2x2", Copy::dashboard, Destination::overview()));
    if (!in.isGuest) {
        auto waiting = row("decisions", "tray", Copy::waitingOnYou, Destination::decisions());
        waiting.badge = in.inboxCount;
        waiting.badgeFlips = in.reviewRunFinished;
        layout.navigation.push_back(std::move(waiting));
    }

    layout.add = in.canEditCategories   ? ProjectsAddControl::menu
                 : in.canCreateProjects ? ProjectsAddControl::button
                                        : ProjectsAddControl::none;
    if (in.categoryDraft && std::holds_alternative<CategoryDraft::New>(in.categoryDraft->value))
        layout.newCategoryField = in.categoryDraft;

    const bool categoriesExist = !in.categories.empty();
    const auto sections = sidebarSections(in.projects, in.categories, in.canEditCategories);
    for (const auto& section : sections) {
        SidebarSection block;
        block.id = section.id();
        block.kind = section.kind.which();
        const bool first = block.id == sections.front().id();
        for (const auto& project : section.items) block.entries.push_back(projectEntry(project, in, categoriesExist));
        switch (block.kind) {
        case ProjectSectionKind::Case::all: break;
        case ProjectSectionKind::Case::uncategorised:
            block.spaceAbove = first ? 0 : 12;
            block.dropEnabled = in.canEditCategories;
            block.header = SidebarSectionHeader{std::string(Copy::Categories::uncategorised), {}, false, false,
                                                std::nullopt, false};
            break;
        case ProjectSectionKind::Case::category: {
            const auto& category = *section.kind.projectCategory();
            block.category = category;
            block.spaceAbove = first ? 0 : 12;
            block.dropEnabled = in.canEditCategories;
            const bool folded = in.folded.contains(category.id);
            if (sameCategoryDraftTarget(in.categoryDraft, category.id)) {
                block.nameField = in.categoryDraft;
            } else {
                SidebarSectionHeader header;
                header.title = category.name;
                for (const auto& project : section.items) header.routes.push_back(project.route);
                header.isFolded = folded;
                header.foldable = true;
                if (in.canEditCategories) header.addLabel = Copy::Categories::newProjectIn(category.name);
                header.draggable = in.canEditCategories;
                block.header = std::move(header);
            }
            if (folded) {
                block.entries.clear();
            } else {
                block.emptyHint = section.items.empty();
            }
            break;
        }
        }
        layout.sections.push_back(std::move(block));
    }
    return layout;
}

// ---- Keyboard ------------------------------------------------------------------------------------

std::vector<SidebarStop> sidebarStops(const SidebarLayout& layout)
{
    using Kind = SidebarStop::Kind;
    std::vector<SidebarStop> stops;
    for (const auto& row : layout.navigation) stops.push_back({"row-" + row.key, Kind::destination, 0, false, row.selected, {}});
    for (const auto& section : layout.sections) {
        std::optional<std::size_t> category;
        if (section.header && section.header->foldable && section.category) {
            category = stops.size();
            stops.push_back({"header-" + section.id, Kind::category, section.category->id, !section.header->isFolded,
                             false, {}});
        }
        for (const auto& entry : section.entries) {
            std::optional<std::size_t> project;
            if (!entry.renaming) {
                project = stops.size();
                stops.push_back({"row-project-" + std::to_string(entry.project.id), Kind::project, entry.project.id,
                                 entry.expanded, entry.selected, category});
            }
            for (const auto& line : entry.deliverables)
                stops.push_back({"row-deliverable-" + std::to_string(entry.project.id) + "-" + std::to_string(line.id),
                                 Kind::deliverable, entry.project.id, false, line.selected, project});
        }
    }
    return stops;
}

SidebarKeyStep sidebarKeyStep(SidebarKey key, const std::vector<SidebarStop>& stops, std::size_t at)
{
    using Step = SidebarKeyStep::Kind;
    if (at >= stops.size()) return {};
    const auto moveTo = [at](std::size_t stop) { return stop == at ? SidebarKeyStep{} : SidebarKeyStep{Step::move, stop}; };
    const auto& stop = stops[at];
    const bool folds = stop.kind == SidebarStop::Kind::category || stop.kind == SidebarStop::Kind::project;
    switch (key) {
    case SidebarKey::up: return at > 0 ? moveTo(at - 1) : SidebarKeyStep{};
    case SidebarKey::down: return moveTo(std::min(at + 1, stops.size() - 1));
    case SidebarKey::home: return moveTo(0);
    case SidebarKey::end: return moveTo(stops.size() - 1);
    case SidebarKey::left:
        if (folds && stop.open) return {Step::fold, at};
        return stop.parent ? moveTo(*stop.parent) : SidebarKeyStep{};
    case SidebarKey::right:
        if (folds && !stop.open) return {Step::unfold, at};
        if (folds && at + 1 < stops.size() && stops[at + 1].parent == at) return moveTo(at + 1);
        return {};
    }
    return {};
}

// ---- Menus ---------------------------------------------------------------------------------------

SidebarMenuEntry menuAction(std::string title, SidebarCommand command, bool enabled)
{
    SidebarMenuEntry entry;
    entry.title = std::move(title);
    entry.command = std::move(command);
    entry.enabled = enabled;
    return entry;
}

SidebarMenuEntry menuDivider()
{
    SidebarMenuEntry entry;
    entry.kind = SidebarMenuEntry::Kind::divider;
    return entry;
}

SidebarMenuEntry menuText(std::string title)
{
    SidebarMenuEntry entry;
    entry.kind = SidebarMenuEntry::Kind::text;
    entry.title = std::move(title);
    entry.enabled = false;
    return entry;
}

std::vector<SidebarMenuEntry> projectsAddMenu()
{
    using C = SidebarCommand;
    return {
        menuAction(std::string(Copy::Sidebar::newProjectMenu), {C::ShowSheet{{WorkspaceSheet::NewProject{}}}}),
        menuAction(std::string(Copy::Categories::newCategory), {C::NewCategory{}}),
        menuDivider(),
        menuAction(std::string(Copy::Sidebar::addCallTranscriptMenu), {C::ShowSheet{{WorkspaceSheet::AddTranscript{}}}}),
    };
}

std::vector<SidebarMenuEntry> categoryMenu(const ProjectCategory& category,
                                           const std::vector<ProjectCategory>& categories, bool canEditCategories)
{
    if (!canEditCategories) return {};
    using C = SidebarCommand;
    const bool first = !categories.empty() && categories.front().id == category.id;
    const bool last = !categories.empty() && categories.back().id == category.id;
    auto deletion = menuAction(std::string(Copy::Categories::deleteMenu), {C::DeleteCategory{category}});
    deletion.destructive = true;
    return {
        menuAction(std::string(Copy::Categories::newCategory), {C::NewCategory{}}),
        menuDivider(),
        menuAction(std::string(Copy::Categories::rename), {C::RenameCategory{category.id}}),
        menuAction(std::string(Copy::Categories::moveUp), {C::MoveCategory{category.id, -1}}, !first),
        menuAction(std::string(Copy::Categories::moveDown), {C::MoveCategory{category.id, +1}}, !last),
        menuDivider(),
        std::move(deletion),
    };
}

std::vector<SidebarMenuEntry> uncategorisedMenu(bool canEditCategories)
{
    if (!canEditCategories) return {};
    return {menuAction(std::string(Copy::Categories::newCategory), {SidebarCommand::NewCategory{}})};
}

std::vector<SidebarMenuEntry> projectMenu(const SidebarProject& project, const std::vector<ProjectCategory>& categories,
                                          bool canManageProject, bool canAddPeople, bool canEditCategories)
{
    using C = SidebarCommand;
    std::vector<SidebarMenuEntry> entries;
    if (canManageProject) {
        entries.push_back(menuAction(std::string(Copy::Categories::renameProject) + "\u2026",
                                     {C::RenameProject{project.id}}));
        entries.push_back(menuDivider());
    }
    if (canAddPeople)
        entries.push_back(menuAction(std::string(Copy::NewProject::addPeople),
                                     {C::ShowSheet{{WorkspaceSheet::AddPeople{project.id}}}}));
    if (canManageProject)
        entries.push_back(menuAction(std::string(Copy::Guests::guestsMenu),
                                     {C::ShowSheet{{WorkspaceSheet::Guests{project.id}}}}));
    if (canAddPeople && canEditCategories) entries.push_back(menuDivider());
    if (canEditCategories) {
        SidebarMenuEntry move;
        move.kind = SidebarMenuEntry::Kind::submenu;
        move.title = std::string(Copy::Categories::moveToCategory);
        bool filed = false;
        for (const auto& category : categories) {
            auto entry = menuAction(category.name, {C::MoveProject{project.id, category.id}});
            entry.checked = project.categoryId == category.id;
            filed = filed || *entry.checked;
            move.entries.push_back(std::move(entry));
        }
        if (!categories.empty()) move.entries.push_back(menuDivider());
        auto loose = menuAction(std::string(Copy::Categories::uncategorised), {C::MoveProject{project.id, std::nullopt}});
        loose.checked = !filed;
        move.entries.push_back(std::move(loose));
        move.entries.push_back(menuDivider());
        move.entries.push_back(menuAction(std::string(Copy::Sidebar::newCategoryMenu), {C::NewCategory{project.id}}));
        entries.push_back(std::move(move));
    }
    return entries;
}

std::vector<SidebarMenuEntry> projectMenu(const SidebarProject& project, const AppModel& model)
{
    const auto& store = model.store();
    return projectMenu(project, store ? store->categories() : std::vector<ProjectCategory>{},
                       model.canManageProject(project.role), model.canAddPeople(project.role, project.addsPeople),
                       model.canEditCategories());
}

DeleteConfirmation deleteConfirmation(const ProjectCategory& category, const std::vector<SidebarProject>& projects)
{
    std::vector<std::string> names;
    for (const auto& project : projects)
        if (project.categoryId == category.id) names.push_back(project.name);
    return {Copy::Categories::deleteTitle(category.name), Copy::Categories::deleteMessage(names)};
}

} // namespace kestrove::app
