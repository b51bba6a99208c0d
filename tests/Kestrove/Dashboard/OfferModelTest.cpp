/*
 * Checks, through tables of cases, which Tasks the offers' pictures are drawn from and which name
 * and colour a portal carries. Every case goes through the same function calls in one loop, and
 * its name is printed on failure, so a new rule usually needs only a new row. The picked Tasks are
 * compared by id alone, the brand look as a whole.
 */
#include "Kestrove/Dashboard/OfferModel.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {


// Turns a missing Task into an empty optional, so that "no Task" and "this Task" can be compared
// in one expression without reading through an empty value.
std::optional<std::int64_t> idOf(const std::optional<TaskSummary>& task)
{
    return task ? std::optional<std::int64_t>(task->id) : std::nullopt;
}

TEST(OfferModel, TasksThePicturesShow)
{
    struct Case {
        const char* name;
        std::vector<TaskSummary> tasks;
        std::optional<std::int64_t> working;
        std::optional<std::int64_t> finished;
        std::optional<std::int64_t> onTheWay;
    };
    // An empty pair of braces in the last three places means that no Task is expected. In the
    // second case Task 1 is in review and Tasks 2 and 3 are in progress: working is 2, the first
    // in progress, while on the way is 1, because review goes before in progress.
    const Case cases[] = {
        {"nothing started", {overviewTask(1, StageCategory::backlog), overviewTask(2, StageCategory::ready)}, {}, {}, {}},
        {"review is not working",
         {overviewTask(1, StageCategory::review), overviewTask(2, StageCategory::inProgress), overviewTask(3, StageCategory::inProgress)},
         2, {}, 1},
        {"in progress is on the way when nothing is in review", {overviewTask(4, StageCategory::inProgress)}, 4, {}, 4},
        // Dated by completion, else by the last update.
        {"finished last",
         {overviewTask(1, StageCategory::complete, "2026-03-04T09:00:00Z", "2026-03-01T09:00:00Z"),
          overviewTask(2, StageCategory::complete, "2026-03-03T09:00:00Z"), overviewTask(3, StageCategory::complete, "2026-03-02T09:00:00Z")},
         {}, 2, {}},
        {"first listed among equals",
         {overviewTask(1, StageCategory::ready), overviewTask(5, StageCategory::complete, "2026-03-03T09:00:00Z"),
          overviewTask(6, StageCategory::complete, "2026-03-01T09:00:00Z", "2026-03-03T09:00:00Z")},
         {}, 5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(app::recordingWorkingTask(c.tasks)), c.working) << c.name;
        // In "finished last" Task 1 has the newest update, 4 March, but was completed on 1 March,
        // so Task 2, dated 3 March, wins.
        EXPECT_EQ(idOf(app::latestFinishedTask(c.tasks)), c.finished) << c.name;
        EXPECT_EQ(idOf(app::onTheWayTask(c.tasks)), c.onTheWay) << c.name;
    }
}

ConcourseBrand brand(const char* name, std::optional<const char*> colour)
{
    ConcourseBrand made;
    made.name = name;
    if (colour) made.colour = *colour;
    return made;
}

TEST(OfferModel, BrandLook)
{
    // Expected wherever no colour can be read, as with five digits or a letter beyond F; the
    // brand's name is kept all the same.
    const RGBA plain = app::plainBrandColour;
    struct Case {
        const char* name;
        std::optional<ConcourseBrand> project;
        std::optional<ConcourseBrand> company;
        std::optional<std::string> current;
        app::BrandLook look;
    };
    // Name and colour are chosen separately: a blank Project name gives way to "Acme" while the
    // Project's own colour stays. Names lose the white space around them, and a colour may lack
    // its # or be in lower case.
    const Case cases[] = {
        {"project brand, lower case without #", brand(" Harbour\t", "2d66b8"), brand("Co", "#FF0000"), "Acme",
         {"Harbour", RGBA("#2D66B8", 1)}},
        {"five digits", brand("Harbour", "#2D66B"), std::nullopt, "Acme", {"Harbour", plain}},
        {"not hexadecimal", brand("Harbour", "#2D66BG"), std::nullopt, "Acme", {"Harbour", plain}},
        // A blank Project brand name falls to the current company, not to the company's brand.
        {"blank project name", brand("  ", "#2D66B8"), brand("Company brand", "#FF0000"), "Acme",
         {"Acme", RGBA("#2D66B8", 1)}},
        {"company brand", std::nullopt, brand("Company brand", "#FF0000"), "Acme",
         {"Company brand", RGBA("#FF0000", 1)}},
        {"nothing loaded", std::nullopt, std::nullopt, "Acme", {"Acme", plain}},
        {"no company chosen", std::nullopt, std::nullopt, std::nullopt, {"", plain}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::concourseBrandLook(c.project, c.company, c.current), c.look) << c.name;
}

} // namespace
} // namespace kestrove::test
