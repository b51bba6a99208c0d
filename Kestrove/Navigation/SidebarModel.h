#pragma once

// The sidebar's decisions apart from drawing: which Projects it lists and under which headers,
// which rows show and which one is highlighted, what each menu offers and what the delete
// confirmation says. Pure functions of the model's and the store's state.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectSummary.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace kestrove {
struct Account;
struct CompanyRef;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

// One Project as the sidebar lists it.
struct SidebarProject {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour route = RouteColour::unknown;
    std::optional<std::int64_t> categoryId;
    std::optional<ProjectRole> role;
    std::optional<bool> addsPeople;
    // Its Tasks in the Review stage.
    std::int64_t inReview = 0;
    std::vector<DeliverableOverview> deliverables;

    friend bool operator==(const SidebarProject&, const SidebarProject&) = default;
};

// The overview's Projects in its order once it is loaded (people-adding from the Project list),
// else the Project list with no counts and no Deliverables. Nothing is left out or sorted.
std::vector<SidebarProject> sidebarProjects(const std::optional<Overview>& overview,
                                            const std::vector<ProjectSummary>& projects);

// Grouped by the store's categories; empty categories kept only for someone who may edit them.
std::vector<ProjectSection<SidebarProject>> sidebarSections(const std::vector<SidebarProject>& projects,
                                                            const std::vector<ProjectCategory>& categories,
                                                            bool keepEmpty);

// Everything the sidebar reads, taken at one moment.
struct SidebarInputs {
    bool hasCompany = false;
    bool isGuest = false;
    bool canEditCategories = false;
    bool canCreateProjects = false;
    Destination destination;
    std::optional<CategoryDraft> categoryDraft;
    std::optional<std::int64_t> renamingProject;
    std::set<std::int64_t> folded;
    std::map<std::int64_t, std::int64_t> deliverableFilters;
    // The sidebar's own: Projects whose Deliverables show.
    std::set<std::int64_t> expanded;
    std::int64_t inboxCount = 0;
    // A review run is open and every one of its stops is decided.
    bool reviewRunFinished = false;
    std::vector<SidebarProject> projects;
    std::vector<ProjectCategory> categories;
};

SidebarInputs sidebarInputs(const AppModel& model, std::set<std::int64_t> expanded);

// "Daily brief", "Dashboard", "Waiting on you".
struct SidebarNavigationRow {
    std::string key;
    std::string symbol;
    std::string title;
    Destination destination;
    bool selected = false;
    std::optional<std::int64_t> badge;
    bool badgeFlips = false;

    friend bool operator==(const SidebarNavigationRow&, const SidebarNavigationRow&) = default;
};

// The count at a row's end and what it means in words.
struct SidebarTrailing {
    std::string text;
    std::string meaning;

    friend bool operator==(const SidebarTrailing&, const SidebarTrailing&) = default;
};
// None below one Task in Review.
std::optional<SidebarTrailing> inReviewTrailing(std::int64_t inReview);

struct SidebarDeliverableLine {
    std::int64_t id = 0;
    std::string letter;
    std::string title;
    bool selected = false;
    std::optional<SidebarTrailing> trailing;

    friend bool operator==(const SidebarDeliverableLine&, const SidebarDeliverableLine&) = default;
};

// A Project's line (its row, or its name field while it is renamed) and its Deliverable lines.
struct SidebarProjectEntry {
    SidebarProject project;
    bool renaming = false;
    bool selected = false;
    bool expanded = false;
    std::optional<SidebarTrailing> trailing;
    bool draggable = false;
    // Only while expanded.
    std::vector<SidebarDeliverableLine> deliverables;

    friend bool operator==(const SidebarProjectEntry&, const SidebarProjectEntry&) = default;
};

// What a category header shows.
struct SidebarSectionHeader {
    std::string title;
    std::vector<RouteColour> routes;
    bool isFolded = false;
    // Only a category folds; Uncategorised does not.
    bool foldable = false;
    // "New Project in <name>", for someone who may edit categories.
    std::optional<std::string> addLabel;
    bool draggable = false;

    friend bool operator==(const SidebarSectionHeader&, const SidebarSectionHeader&) = default;
};

struct SidebarSection {
    // "all", "uncategorised", "category-<id>".
    std::string id;
    ProjectSectionKind::Case kind = ProjectSectionKind::Case::all;
    std::optional<ProjectCategory> category;
    // 0 for the first section.
    double spaceAbove = 0;
    // Drops are taken (never in the plain list of a company without categories).
    bool dropEnabled = false;
    // None for the plain list, and while the category's name field stands in its place.
    std::optional<SidebarSectionHeader> header;
    // The rename draft whose field stands in place of the header.
    std::optional<CategoryDraft> nameField;
    std::vector<SidebarProjectEntry> entries;
    // An unfolded category without Projects.
    bool emptyHint = false;

    friend bool operator==(const SidebarSection&, const SidebarSection&) = default;
};

enum class ProjectsAddControl { none, menu, button };

struct SidebarLayout {
    // A company is current: search, navigation and Projects show.
    bool showsWorkspace = false;
    std::vector<SidebarNavigationRow> navigation;
    ProjectsAddControl add = ProjectsAddControl::none;
    // A category being created is named at the top of the list.
    std::optional<CategoryDraft> newCategoryField;
    std::vector<SidebarSection> sections;

    friend bool operator==(const SidebarLayout&, const SidebarLayout&) = default;
};

SidebarLayout sidebarLayout(const SidebarInputs& inputs);
// Whether two layouts differ in nothing but which row is selected: every row stands where it did.
bool differsOnlyInSelection(const SidebarLayout& a, const SidebarLayout& b);

// ---- Keyboard ------------------------------------------------------------------------------------

// A row the keyboard moves to in the sidebar's list, in the order the list shows them: the
// destinations, the headers of the categories that fold, the Projects and their Deliverable lines.
struct SidebarStop {
    enum class Kind { destination, category, project, deliverable };

    // The key of the view shown for it: "row-overview", "header-category-2", "row-project-5".
    std::string key;
    Kind kind = Kind::destination;
    // The category's or the Project's id.
    std::int64_t id = 0;
    // A category unfolded, a Project whose Deliverables show.
    bool open = false;
    bool selected = false;
    // The stop it stands under: a Project's category, a Deliverable's Project.
    std::optional<std::size_t> parent;

    friend bool operator==(const SidebarStop&, const SidebarStop&) = default;
};
std::vector<SidebarStop> sidebarStops(const SidebarLayout& layout);

enum class SidebarKey { up, down, home, end, left, right };

// What a key does on the stop `at`: go to another stop, or fold or unfold the category or Project
// there. Left folds and, on what is folded already, goes to what it stands under; Right unfolds and,
// on what is open, goes to the first row inside it.
struct SidebarKeyStep {
    enum class Kind { none, move, fold, unfold };
    Kind kind = Kind::none;
    std::size_t stop = 0;

    friend bool operator==(SidebarKeyStep, SidebarKeyStep) = default;
};
SidebarKeyStep sidebarKeyStep(SidebarKey key, const std::vector<SidebarStop>& stops, std::size_t at);

// ---- Menus ---------------------------------------------------------------------------------------

// What choosing a menu entry does.
struct SidebarCommand {
    struct None {
        friend bool operator==(None, None) = default;
    };
    struct ShowSheet {
        WorkspaceSheet sheet;
        friend bool operator==(const ShowSheet&, const ShowSheet&) = default;
    };
    struct NewCategory {
        std::optional<std::int64_t> movingProject;
        friend bool operator==(const NewCategory&, const NewCategory&) = default;
    };
    struct RenameCategory {
        std::int64_t categoryId = 0;
        friend bool operator==(RenameCategory, RenameCategory) = default;
    };
    struct MoveCategory {
        std::int64_t categoryId = 0;
        std::int64_t offset = 0;
        friend bool operator==(MoveCategory, MoveCategory) = default;
    };
    struct DeleteCategory {
        ProjectCategory category;
        friend bool operator==(const DeleteCategory&, const DeleteCategory&) = default;
    };
    struct RenameProject {
        std::int64_t projectId = 0;
        friend bool operator==(RenameProject, RenameProject) = default;
    };
    struct MoveProject {
        std::int64_t projectId = 0;
        std::optional<std::int64_t> categoryId;
        friend bool operator==(const MoveProject&, const MoveProject&) = default;
    };
    struct OpenSettings {
        friend bool operator==(OpenSettings, OpenSettings) = default;
    };
    struct SignOut {
        friend bool operator==(SignOut, SignOut) = default;
    };

    std::variant<None, ShowSheet, NewCategory, RenameCategory, MoveCategory, DeleteCategory, RenameProject,
                 MoveProject, OpenSettings, SignOut>
        value;

    friend bool operator==(const SidebarCommand&, const SidebarCommand&) = default;
};

struct SidebarMenuEntry {
    enum class Kind { action, divider, text, submenu };

    Kind kind = Kind::action;
    std::string title;
    bool enabled = true;
    // A toggle entry: whether it shows its checkmark.
    std::optional<bool> checked;
    bool destructive = false;
    SidebarCommand command;
    std::vector<SidebarMenuEntry> entries;

    friend bool operator==(const SidebarMenuEntry&, const SidebarMenuEntry&) = default;
};

SidebarMenuEntry menuAction(std::string title, SidebarCommand command, bool enabled = true);
SidebarMenuEntry menuDivider();
SidebarMenuEntry menuText(std::string title);

// The Projects header's "+" menu.
std::vector<SidebarMenuEntry> projectsAddMenu();
// Empty for someone who may not edit categories.
std::vector<SidebarMenuEntry> categoryMenu(const ProjectCategory& category,
                                           const std::vector<ProjectCategory>& categories, bool canEditCategories);
std::vector<SidebarMenuEntry> uncategorisedMenu(bool canEditCategories);
std::vector<SidebarMenuEntry> projectMenu(const SidebarProject& project, const std::vector<ProjectCategory>& categories,
                                          bool canManageProject, bool canAddPeople, bool canEditCategories);
// The project menu with the model's permissions for that Project.
std::vector<SidebarMenuEntry> projectMenu(const SidebarProject& project, const AppModel& model);

struct DeleteConfirmation {
    std::string title;
    std::string message;

    friend bool operator==(const DeleteConfirmation&, const DeleteConfirmation&) = default;
};
// Names the sidebar's Projects of that category, in list order.
DeleteConfirmation deleteConfirmation(const ProjectCategory& category, const std::vector<SidebarProject>& projects);

} // namespace kestrove::app
