/*
 * Builds the records and the fixture that sidebar tests feed to the real layout code. Free
 * functions make project summaries, deliverables and overviews from the few values a test cares
 * about, leaving the other fields at their defaults. The fixture loads categories and projects
 * into the model's store, and its layout helper turns the model's state into sidebar inputs and
 * those into a layout, so tests check the result of the whole path.
 */
#pragma once

#include "Kestrove/Navigation/SidebarModel.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <string>
#include <vector>

namespace kestrove::test {

// The key follows from the id, so id 5 gives "K5" and distinct ids keep keys distinct. Role and
// addsPeople stay unset unless a test passes them.
inline ProjectSummary sidebarSummary(std::int64_t id, std::string name, std::optional<std::int64_t> categoryId,
                                     std::optional<bool> addsPeople = std::nullopt,
                                     std::optional<ProjectRole> role = std::nullopt)
{
    ProjectSummary summary;
    summary.id = id;
    summary.name = std::move(name);
    summary.key = "K" + std::to_string(id);
    summary.routeColour = RouteColour::blue;
    summary.categoryId = categoryId;
    summary.addsPeople = addsPeople;
    summary.role = role;
    return summary;
}

inline DeliverableOverview sidebarDeliverable(std::int64_t id, std::string letter, std::string title,
                                              std::int64_t inReview = 0)
{
    DeliverableOverview deliverable;
    deliverable.id = id;
    deliverable.letter = std::move(letter);
    deliverable.title = std::move(title);
    deliverable.stageCounts.review = inReview;
    return deliverable;
}

// The project's review total is set from inReview and is not summed from the deliverables, so a
// test that needs the two to agree must pass matching numbers. Unlike a summary, the role defaults
// to lead.
inline ProjectOverview sidebarOverviewProject(std::int64_t id, std::string name, std::optional<std::int64_t> categoryId,
                                              std::int64_t inReview = 0,
                                              std::vector<DeliverableOverview> deliverables = {},
                                              std::optional<ProjectRole> role = ProjectRole::lead)
{
    ProjectOverview project;
    project.id = id;
    project.name = std::move(name);
    project.key = "K" + std::to_string(id);
    project.routeColour = RouteColour::green;
    project.categoryId = categoryId;
    project.role = role;
    project.totals.stageCounts.review = inReview;
    project.deliverables = std::move(deliverables);
    return project;
}

inline Overview sidebarOverview(std::vector<ProjectOverview> projects)
{
    Overview overview;
    overview.projects = std::move(projects);
    return overview;
}

// Three categories, Projects in two of them and one of none: the company of most sidebar tests.
class SidebarModelTest : public AppModelTest {
protected:
    // No project in SetUp uses category 3, which leaves one empty category to lay out.
    const std::vector<ProjectCategory> categories{{1, "Clients", 0}, {2, "Internal", 1}, {3, "Later", 2}};

    void SetUp() override
    {
        // The base set-up runs first because the lines below already use the model.
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::admin);
        model->store()->setCategories(categories);
        // Atlas and Delta share category 1 but are not neighbours in this list, so list order
        // alone does not group them.
        model->store()->setProjects({sidebarSummary(5, "Atlas", 1, true), sidebarSummary(6, "Beacon", 2),
                                     sidebarSummary(7, "Comet", std::nullopt), sidebarSummary(8, "Delta", 1)});
    }

    // Computed afresh on each call, so a test can change the store and call again to see the
    // effect.
    app::SidebarLayout layoutNow(std::set<std::int64_t> expanded = {}) const
    {
        return app::sidebarLayout(app::sidebarInputs(*model, std::move(expanded)));
    }
};

} // namespace kestrove::test
