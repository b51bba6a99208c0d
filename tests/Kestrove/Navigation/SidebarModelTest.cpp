/*
 * Checks what the sidebar shows and offers for a given state of the model. Tests change the role,
 * the store or the model and then take a new layout, whose sections, rows and menus are compared
 * as plain values. Small helpers reduce these to lists of strings, so that order and absence are
 * checked along with content. The keyboard tests go one step further: sidebarStops flattens a
 * layout into rows, and sidebarKeyStep answers a key with a move, fold or unfold by index into
 * them.
 */
#include "Kestrove/Navigation/SidebarModel.h"

#include "Kestrove/Model/ReviewRunSession.h"
#include "tests/Kestrove/Navigation/SidebarTestSupport.h"

namespace kestrove::test {
namespace {

using app::Destination;
using app::SidebarCommand;
using app::SidebarMenuEntry;
using MenuKind = SidebarMenuEntry::Kind;

std::vector<std::string> sectionIds(const app::SidebarLayout& layout)
{
    std::vector<std::string> ids;
    for (const auto& section : layout.sections) ids.push_back(section.id);
    return ids;
}

std::vector<std::string> entryNames(const app::SidebarSection& section)
{
    std::vector<std::string> names;
    for (const auto& entry : section.entries) names.push_back(entry.project.name);
    return names;
}

// Returns a reference into the layout passed in, so the layout must be kept in a variable for as
// long as the section is used; a temporary would leave the reference dangling. A missing id
// throws, which fails the test with that id as the message.
const app::SidebarSection& section(const app::SidebarLayout& layout, const std::string& id)
{
    for (const auto& each : layout.sections)
        if (each.id == id) return each;
    throw std::out_of_range(id);
}

// "Title" for actions, "-" for dividers, "[Title]" for text, "Title>" for submenus; "(off)" marks a
// disabled action and "✓" a checked toggle.
std::vector<std::string> menuShape(const std::vector<SidebarMenuEntry>& entries)
{
    std::vector<std::string> shape;
    // A submenu shows only its own title. Its inner entries are not descended into, so tests that
    // care about them pass the entries in separately.
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case MenuKind::divider: shape.push_back("-"); break;
        case MenuKind::text: shape.push_back("[" + entry.title + "]"); break;
        case MenuKind::submenu: shape.push_back(entry.title + ">"); break;
        case MenuKind::action:
            // An action without a toggle state and one that is unchecked look the same here, as an
            // unset value counts as false. The marks can combine, with "(off)" first.
            shape.push_back(entry.title + (entry.enabled ? "" : " (off)") + (entry.checked.value_or(false) ? " ✓" : ""));
            break;
        }
    }
    return shape;
}

TEST_F(SidebarModelTest, TheOverviewListsTheProjectsElseTheProjectList)
{
    // Before the overview: the list, with its own people-adding and no counts or Deliverables.
    auto listed = app::sidebarProjects(std::nullopt, model->store()->projects());
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].name, "Atlas");
    // The field is optional, and comparing with true fails for an unset value as well as for
    // false.
    EXPECT_EQ(listed[0].addsPeople, true);
    EXPECT_EQ(listed[0].inReview, 0);
    EXPECT_TRUE(listed[0].deliverables.empty());

    // Once loaded: the overview's order, counts and Deliverables; people-adding from the list by
    // id; a Project the list lacks (archived, say) is listed all the same.
    const auto overview = sidebarOverview({sidebarOverviewProject(6, "Beacon", 2, 3, {sidebarDeliverable(60, "A", "Site")}),
                                           sidebarOverviewProject(5, "Atlas", 1),
                                           sidebarOverviewProject(11, "Archived", std::nullopt)});
    listed = app::sidebarProjects(overview, model->store()->projects());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "Beacon");
    EXPECT_EQ(listed[0].inReview, 3);
    EXPECT_EQ(listed[0].deliverables.size(), 1u);
    // Unset is not the same as false: it says that the list gave no answer. Archived below ends up
    // unset because the list has no Project 11 to take a value from.
    EXPECT_EQ(listed[0].addsPeople, std::nullopt);
    EXPECT_EQ(listed[1].addsPeople, true);
    EXPECT_EQ(listed[2].name, "Archived");
    EXPECT_EQ(listed[2].addsPeople, std::nullopt);
}

TEST_F(SidebarModelTest, SectionsByRole)
{
    struct Case {
        const char* who;
        CompanyRole role;
        bool sample;
        std::vector<std::string> sections;
        app::ProjectsAddControl add;
    };
    // The sample admin row separates role from editing: the role is the same as in the first row,
    // yet the empty category-3 disappears and the menu shrinks to a button, as for a member.
    const std::vector<Case> cases = {
        // An admin sees the empty category too, with its hint; Uncategorised comes last.
        {"admin", CompanyRole::admin, false, {"category-1", "category-2", "category-3", "uncategorised"},
         app::ProjectsAddControl::menu},
        {"member", CompanyRole::member, false, {"category-1", "category-2", "uncategorised"},
         app::ProjectsAddControl::button},
        {"guest", CompanyRole::guest, false, {"category-1", "category-2", "uncategorised"},
         app::ProjectsAddControl::none},
        {"sample admin", CompanyRole::admin, true, {"category-1", "category-2", "uncategorised"},
         app::ProjectsAddControl::button},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        signIn(9, 3, c.role);
        // Set in every round, also to false, so that no case depends on what an earlier one left
        // behind.
        model->setIsSample(c.sample);
        const auto layout = layoutNow();
        EXPECT_EQ(sectionIds(layout), c.sections);
        EXPECT_EQ(layout.add, c.add);
        EXPECT_EQ(entryNames(section(layout, "category-1")), (std::vector<std::string>{"Atlas", "Delta"}));
        // The add menu stands for the right to edit categories, which in this table only the admin
        // with real data has. Drop zones, draggable headers and rows, and the header's add label
        // must all follow that one right.
        const bool edits = c.add == app::ProjectsAddControl::menu;
        const auto& clients = section(layout, "category-1");
        EXPECT_EQ(clients.dropEnabled, edits);
        EXPECT_EQ(clients.header->draggable, edits);
        EXPECT_EQ(clients.header->addLabel.has_value(), edits);
        EXPECT_EQ(clients.entries[0].draggable, edits);
        // The first section sits flush with the top; later ones get a space of 12.
        EXPECT_EQ(clients.spaceAbove, 0);
        EXPECT_EQ(section(layout, "uncategorised").spaceAbove, 12);
        EXPECT_FALSE(section(layout, "uncategorised").header->foldable);
        if (edits) {
            // Looked up only for the editing case, because category-3 is absent from the other
            // layouts and section() would throw.
            EXPECT_TRUE(section(layout, "category-3").emptyHint);
        }
    }
}

TEST_F(SidebarModelTest, AProjectOfADeletedCategoryIsUncategorisedAndAnEmptyUncategorisedIsAbsent)
{
    // Category 99 is not in the store, so Beacon points at nothing. It must still be listed, under
    // Uncategorised, and not vanish from the sidebar.
    model->store()->setProjects({sidebarSummary(5, "Atlas", 1), sidebarSummary(6, "Beacon", 99)});
    auto layout = layoutNow();
    EXPECT_EQ(entryNames(section(layout, "uncategorised")), std::vector<std::string>{"Beacon"});

    model->store()->setProjects({sidebarSummary(5, "Atlas", 1)});
    layout = layoutNow();
    // Uncategorised disappears once nothing is in it, while categories 2 and 3 stay although they
    // are now empty too.
    EXPECT_EQ(sectionIds(layout), (std::vector<std::string>{"category-1", "category-2", "category-3"}));
    EXPECT_EQ(section(layout, "category-2").spaceAbove, 12);

    // No categories at all: one plain list, no header, no drop zone, nothing to drag.
    model->store()->setCategories({});
    // Beacon still names category 2, which no longer exists. With no categories left, that makes
    // no difference: it stands beside Atlas in the same list.
    model->store()->setProjects({sidebarSummary(5, "Atlas", std::nullopt), sidebarSummary(6, "Beacon", 2)});
    layout = layoutNow();
    ASSERT_EQ(sectionIds(layout), std::vector<std::string>{"all"});
    EXPECT_FALSE(layout.sections[0].header);
    EXPECT_FALSE(layout.sections[0].dropEnabled);
    EXPECT_EQ(entryNames(layout.sections[0]), (std::vector<std::string>{"Atlas", "Beacon"}));
    EXPECT_FALSE(layout.sections[0].entries[0].draggable);
}

TEST_F(SidebarModelTest, AFoldedCategoryShowsItsRoutesAndNoRows)
{
    model->setFoldedCategories({1});
    const auto layout = layoutNow();
    const auto& clients = section(layout, "category-1");
    EXPECT_TRUE(clients.header->isFolded);
    // One route for each hidden Project, Atlas and Delta, so the folded header still hints at what
    // is inside.
    EXPECT_EQ(clients.header->routes.size(), 2u);
    EXPECT_TRUE(clients.entries.empty());
    // The rows are missing because of the fold and not because the category is empty, so the hint
    // for an empty category must stay away.
    EXPECT_FALSE(clients.emptyHint);
    EXPECT_FALSE(section(layout, "category-2").header->isFolded);
}

TEST_F(SidebarModelTest, NavigationRowsByRoleWithTheWaitingBadge)
{
    model->setDestination(Destination::decisions());
    auto layout = layoutNow();
    ASSERT_EQ(layout.navigation.size(), 3u);
    EXPECT_EQ(layout.navigation[0].title, "Daily brief");
    EXPECT_EQ(layout.navigation[0].symbol, "sunrise");
    EXPECT_EQ(layout.navigation[1].title, "Dashboard");
    // Refers into layout, so it must not be used after layout is assigned again further down.
    const auto& waiting = layout.navigation[2];
    EXPECT_EQ(waiting.title, "Waiting on you");
    EXPECT_TRUE(waiting.selected);
    // This badge is present at zero, unlike the counts on Project rows, which are left out below
    // one.
    EXPECT_EQ(waiting.badge, 0) << "given also at 0";
    EXPECT_FALSE(waiting.badgeFlips);

    // It flips only while an open review run has no undecided stop left.
    auto run = std::make_shared<app::ReviewRunSession>();
    run->run.stops = {{"a", InboxKind::review, std::nullopt, false}};
    // The model shares this session object. Setting the verdict through run two lines down is
    // therefore seen by the next layout without handing the run over again.
    model->setReviewRun(run);
    EXPECT_FALSE(layoutNow().navigation[2].badgeFlips);
    run->run.stops[0].verdict = ReviewRunVerdict::approved;
    EXPECT_TRUE(layoutNow().navigation[2].badgeFlips);

    signIn(9, 3, CompanyRole::guest);
    layout = layoutNow();
    ASSERT_EQ(layout.navigation.size(), 1u);
    EXPECT_EQ(layout.navigation[0].key, "overview");

    // No company: only the wordmark, the company slot and the footer.
    model->store()->setCurrentCompany(std::nullopt);
    layout = layoutNow();
    EXPECT_FALSE(layout.showsWorkspace);
    EXPECT_TRUE(layout.navigation.empty());
    EXPECT_TRUE(layout.sections.empty());
}

TEST_F(SidebarModelTest, TheHighlightFollowsTheDeliverableFilterOnlyWhenItsLineIsShown)
{
    model->store()->setOverview(sidebarOverview(
        {sidebarOverviewProject(5, "Atlas", 1, 3, {sidebarDeliverable(50, "A", "Site", 2), sidebarDeliverable(51, "B", "App")}),
         sidebarOverviewProject(6, "Beacon", 2)}));
    model->setDestination(Destination::project(5));
    struct Case {
        const char* what;
        std::optional<std::int64_t> filter;
        std::set<std::int64_t> expanded;
        bool projectSelected;
        std::optional<std::int64_t> lineSelected;
    };
    // With Deliverables 50 and 51 listed, filter 51 moves the highlight from the Project to its
    // line only when Project 5 is expanded. Collapsed, the line is not there to carry it, and 77
    // has no line at all, so in both cases the Project keeps the highlight and the sidebar never
    // loses it.
    const std::vector<Case> cases = {
        {"no filter, collapsed", std::nullopt, {}, true, std::nullopt},
        {"no filter, expanded", std::nullopt, {5}, true, std::nullopt},
        {"a listed filter, collapsed", 51, {}, true, std::nullopt},
        {"a listed filter, expanded", 51, {5}, false, 51},
        {"a filter not listed", 77, {5}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->setDeliverableFilter(c.filter, 5);
        const auto layout = layoutNow(c.expanded);
        const auto& atlas = section(layout, "category-1").entries[0];
        EXPECT_EQ(atlas.selected, c.projectSelected);
        EXPECT_EQ(atlas.deliverables.size(), c.expanded.empty() ? 0u : 2u);
        // Where no line is expected, lineSelected is nullopt, which equals no id, so every line
        // must then be unselected.
        for (const auto& line : atlas.deliverables) EXPECT_EQ(line.selected, c.lineSelected == line.id) << line.title;
    }
    // Counts in Review: the Project's and each Deliverable's, none below one.
    const auto layout = layoutNow({5, 6});
    const auto& atlas = section(layout, "category-1").entries[0];
    EXPECT_EQ(atlas.trailing, (app::SidebarTrailing{"3", "3 in Review"}));
    EXPECT_EQ(atlas.deliverables[0].trailing, (app::SidebarTrailing{"2", "2 in Review"}));
    EXPECT_EQ(atlas.deliverables[1].trailing, std::nullopt);
    EXPECT_EQ(section(layout, "category-2").entries[0].trailing, std::nullopt);
}

TEST_F(SidebarModelTest, NameFieldsStandInForWhatIsRenamed)
{
    model->setRenamingProject(6);
    // A Project rename and a category draft can be open together. The category's field takes the
    // place of its header, so the header has to be gone while the field is there.
    model->startCategoryDraft(app::CategoryDraft{app::CategoryDraft::Rename{1}});
    auto layout = layoutNow();
    EXPECT_TRUE(section(layout, "category-2").entries[0].renaming);
    EXPECT_FALSE(section(layout, "category-1").header);
    EXPECT_EQ(section(layout, "category-1").nameField, (app::CategoryDraft{app::CategoryDraft::Rename{1}}));
    EXPECT_FALSE(layout.newCategoryField);

    // There is one category draft at a time: starting a new category ends the rename, and the
    // header of category 1 comes back. The 5 is the Project the draft was started for, and it
    // stays with the draft.
    model->startNewCategory(5);
    layout = layoutNow();
    EXPECT_EQ(layout.newCategoryField, (app::CategoryDraft{app::CategoryDraft::New{5}}));
    EXPECT_TRUE(section(layout, "category-1").header);
}

TEST_F(SidebarModelTest, CategoryMenusOfferOnlyWhatCanApply)
{
    struct Case {
        std::int64_t category;
        bool up;
        bool down;
    };
    for (const auto& c : std::vector<Case>{{1, false, true}, {2, true, true}, {3, true, false}}) {
        // Turns an id into an index, which works because the fixture's categories have the ids 1
        // to 3 in order.
        const auto& category = categories[static_cast<std::size_t>(c.category - 1)];
        // A move that cannot apply is disabled and not removed, so the entries keep their places
        // in the menu from one category to the next.
        EXPECT_EQ(menuShape(app::categoryMenu(category, categories, true)),
                  (std::vector<std::string>{"New category", "-", "Rename", std::string("Move Up") + (c.up ? "" : " (off)"),
                                            std::string("Move Down") + (c.down ? "" : " (off)"), "-", "Delete…"}));
    }
    // Alone in the list, a category is first and last at once, so both moves are off. Dividers
    // count in the indexes: Move Up is 3, Move Down 4 and Delete 6.
    const auto single = app::categoryMenu(categories[1], {categories[1]}, true);
    EXPECT_FALSE(single[3].enabled);
    EXPECT_FALSE(single[4].enabled);
    EXPECT_TRUE(single[6].destructive);
    // Carries the whole category and not just its id, whereas moving names the id and a direction,
    // -1 for up.
    EXPECT_EQ(single[6].command, (SidebarCommand{SidebarCommand::DeleteCategory{categories[1]}}));
    EXPECT_EQ(single[3].command, (SidebarCommand{SidebarCommand::MoveCategory{2, -1}}));

    EXPECT_TRUE(app::categoryMenu(categories[0], categories, false).empty());
    EXPECT_EQ(menuShape(app::uncategorisedMenu(true)), std::vector<std::string>{"New category"});
    EXPECT_TRUE(app::uncategorisedMenu(false).empty());
    EXPECT_EQ(menuShape(app::projectsAddMenu()),
              (std::vector<std::string>{"New Project…", "New category", "-", "Add call transcript…"}));
}

TEST_F(SidebarModelTest, TheProjectMenuByPermission)
{
    app::SidebarProject atlas{5, "Atlas", "K5", RouteColour::blue, 1, ProjectRole::lead, std::nullopt, 0, {}};
    struct Case {
        bool manages;
        bool addsPeople;
        bool editsCategories;
        std::vector<std::string> shape;
    };
    // Dividers stand only between groups that are present. With managing alone, one divider
    // separates Rename from Guests; with a single entry there is none, and without any permission
    // the menu is empty.
    const std::vector<Case> cases = {
        {true, true, true, {"Rename Project…", "-", "Add people…", "Guests…", "-", "Move to category>"}},
        {false, true, false, {"Add people…"}},
        {true, false, false, {"Rename Project…", "-", "Guests…"}},
        {false, false, true, {"Move to category>"}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(menuShape(app::projectMenu(atlas, categories, c.manages, c.addsPeople, c.editsCategories)), c.shape);

    // Sample data offers nothing, whatever the role.
    model->setIsSample(true);
    // This overload takes its permissions from the model and not from flags, so it is the one that
    // can see the sample setting.
    EXPECT_TRUE(app::projectMenu(atlas, *model).empty());
}

TEST_F(SidebarModelTest, MoveToCategoryChecksWhereTheProjectIs)
{
    const auto submenu = [&](std::optional<std::int64_t> categoryId) {
        app::SidebarProject project{5, "Atlas", "K5", RouteColour::blue, categoryId, std::nullopt, std::nullopt, 0, {}};
        // Moving is the last entry of the menu, hence back(). The flag for editing categories must
        // stay true, since without it the menu would be empty here and back() would have nothing
        // to return. The entries are copied out, as the menu itself is a temporary.
        return app::projectMenu(project, categories, false, false, true).back().entries;
    };
    EXPECT_EQ(menuShape(submenu(2)),
              (std::vector<std::string>{"Clients", "Internal ✓", "Later", "-", "Uncategorised", "-", "New category…"}));
    // Three categories and a divider come first, which puts Uncategorised at 4 and New category at
    // 6.
    EXPECT_EQ(menuShape(submenu(std::nullopt))[4], "Uncategorised ✓");
    // A category no longer listed counts as none.
    EXPECT_EQ(menuShape(submenu(99))[4], "Uncategorised ✓");
    const auto entries = submenu(2);
    EXPECT_EQ(entries[1].command, (SidebarCommand{SidebarCommand::MoveProject{5, 2}}));
    EXPECT_EQ(entries[4].command, (SidebarCommand{SidebarCommand::MoveProject{5, std::nullopt}}));
    // Passes the Project along, so that the new category is started for Project 5, just as in the
    // name field's draft.
    EXPECT_EQ(entries[6].command, (SidebarCommand{SidebarCommand::NewCategory{5}}));

    // Without categories: no divider before Uncategorised.
    app::SidebarProject loose{5, "Atlas", "K5", RouteColour::blue, std::nullopt, std::nullopt, std::nullopt, 0, {}};
    EXPECT_EQ(menuShape(app::projectMenu(loose, {}, false, false, true).back().entries),
              (std::vector<std::string>{"Uncategorised ✓", "-", "New category…"}));
}

TEST_F(SidebarModelTest, TheDeleteConfirmationNamesWhatMoves)
{
    const ProjectCategory clients{1, "Clients", 0};
    // Makes count Projects in category 1 and always adds one in category 2. That extra one must
    // never be named or counted: for a count of 0 the message is the closing sentence alone. The
    // list of names has three entries, so count may not go above 3.
    const auto projectsIn = [](int count) {
        std::vector<app::SidebarProject> projects;
        const std::vector<std::string> names{"Atlas", "Beacon", "Comet"};
        for (int i = 0; i < count; ++i)
            projects.push_back({i + 1, names[static_cast<std::size_t>(i)], "", RouteColour::red, 1, {}, {}, 0, {}});
        projects.push_back({9, "Elsewhere", "", RouteColour::red, 2, {}, {}, 0, {}});
        return projects;
    };
    const std::string closing = "No Project, Task or Evidence is deleted.";
    // Indexed by the number of Projects that move. One is named with a singular verb, two are both
    // named, and from three on the text gives only the number.
    const std::vector<std::string> messages = {
        closing,
        "Atlas moves to Uncategorised. " + closing,
        "Atlas and Beacon move to Uncategorised. " + closing,
        "3 Projects move to Uncategorised. " + closing,
    };
    for (int count = 0; count <= 3; ++count) {
        const auto confirmation = app::deleteConfirmation(clients, projectsIn(count));
        EXPECT_EQ(confirmation.title, "Delete \u201CClients\u201D?");
        EXPECT_EQ(confirmation.message, messages[static_cast<std::size_t>(count)]);
    }
}

// The keyboard's rows are the list's rows in order, with the headers that fold; a Project stands
// under its category, a Deliverable under its Project; a Project being renamed is its field.
class SidebarKeysTest : public SidebarModelTest {
protected:
    std::vector<app::SidebarStop> stops;

    void SetUp() override
    {
        // The base fixture has to be set up first, because the lines after it already use its
        // model.
        SidebarModelTest::SetUp();
        model->store()->setOverview(sidebarOverview(
            {sidebarOverviewProject(5, "Atlas", 1, 0, {sidebarDeliverable(50, "A", "Site", 0)}),
             sidebarOverviewProject(8, "Delta", 1), sidebarOverviewProject(6, "Beacon", 2),
             sidebarOverviewProject(7, "Comet", std::nullopt)}));
        model->setFoldedCategories({2});
        model->setDestination(Destination::project(5));
        // A snapshot taken with Project 5 expanded and category 2 folded. Later changes to the
        // model do not reach it, so a test that changes something must build its stops again.
        stops = app::sidebarStops(layoutNow({5}));
    }
};

TEST_F(SidebarKeysTest, TheListsRowsAndFoldingHeadersAreTheStopsInOrder)
{
    using Kind = app::SidebarStop::Kind;
    // The last value is the index, in this same list, of the row that a row stands under: Projects
    // 5 and 8 point to 3, the header of category 1, and the Deliverable points to 4, its Project.
    // A Deliverable's stop holds the Project's id, 5, and its own id appears only in the key.
    // Beacon has no stop, as category 2 is folded.
    const std::vector<app::SidebarStop> expected = {
        {"row-brief", Kind::destination, 0, false, false, {}},
        {"row-overview", Kind::destination, 0, false, false, {}},
        {"row-decisions", Kind::destination, 0, false, false, {}},
        {"header-category-1", Kind::category, 1, true, false, {}},
        {"row-project-5", Kind::project, 5, true, true, 3},
        {"row-deliverable-5-50", Kind::deliverable, 5, false, false, 4},
        {"row-project-8", Kind::project, 8, false, false, 3},
        {"header-category-2", Kind::category, 2, false, false, {}},
        {"header-category-3", Kind::category, 3, true, false, {}},
        // Uncategorised does not fold: its header is no stop, and its Projects stand under nothing.
        {"row-project-7", Kind::project, 7, false, false, {}},
    };
    EXPECT_EQ(stops, expected);

    // The row being renamed is a text field, which needs the arrow keys for itself, so it is left
    // out of the stops.
    model->setRenamingProject(8);
    const auto renaming = app::sidebarStops(layoutNow({5}));
    EXPECT_TRUE(std::none_of(renaming.begin(), renaming.end(),
                             [](const app::SidebarStop& stop) { return stop.key == "row-project-8"; }));
}

TEST_F(SidebarKeysTest, ArrowsMoveAlongTheListAndLeftAndRightFoldWhatIsThere)
{
    using Key = app::SidebarKey;
    using Step = app::SidebarKeyStep;
    using K = Step::Kind;
    // Each row names a key, the index of the current stop in the list above, and the expected
    // step. A move gives the index to go to, while a fold or unfold gives the current row's own
    // index. An empty step means that the key does nothing: Up at 0 and Down at 9 stop at the ends
    // and do not wrap round.
    const struct {
        Key key;
        std::size_t at;
        Step step;
    } cases[] = {
        {Key::up, 0, {}},
        {Key::down, 0, {K::move, 1}},
        {Key::up, 4, {K::move, 3}},
        {Key::down, 9, {}},
        {Key::home, 6, {K::move, 0}},
        {Key::end, 1, {K::move, 9}},
        {Key::end, 9, {}},
        // A destination neither folds nor stands under anything.
        {Key::left, 1, {}},
        {Key::right, 1, {}},
        // An unfolded category folds, and Right goes to its first Project.
        {Key::left, 3, {K::fold, 3}},
        {Key::right, 3, {K::move, 4}},
        // A folded one unfolds; Left has nowhere to go.
        {Key::right, 7, {K::unfold, 7}},
        {Key::left, 7, {}},
        // An empty category is open with nothing inside.
        {Key::right, 8, {}},
        // A Project with its Deliverables shown hides them, and Right goes to the first.
        {Key::left, 4, {K::fold, 4}},
        {Key::right, 4, {K::move, 5}},
        // A Project whose Deliverables are hidden shows them; Left goes up to its category.
        {Key::right, 6, {K::unfold, 6}},
        {Key::left, 6, {K::move, 3}},
        // A Deliverable goes up to its Project.
        {Key::left, 5, {K::move, 4}},
        {Key::right, 5, {}},
        // Uncategorised's Project has no header to go up to.
        {Key::left, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stops[c.at].key + " key " + std::to_string(static_cast<int>(c.key)));
        EXPECT_EQ(app::sidebarKeyStep(c.key, stops, c.at), c.step);
    }
    // An index just past the end, and an empty list, must give an empty step and not a read
    // outside the list.
    EXPECT_EQ(app::sidebarKeyStep(Key::down, stops, stops.size()), Step{});
    EXPECT_EQ(app::sidebarKeyStep(Key::down, {}, 0), Step{});
}

} // namespace
} // namespace kestrove::test
