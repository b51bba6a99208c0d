/*
 * Checks how a project summary is decoded from JSON and how rows are grouped into sections by
 * category. The decoding tests start from one complete fixture and damage a key at a time, so a
 * failure points at that key. The grouping tests use a small local row type and compare plain ids
 * and names in place of whole sections. The last test checks that section kinds compare and hash
 * by value.
 */
#include "KestroveKit/Records/ProjectSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove::test {
namespace {

json projectSummaryFixture()
{
    // Every key the record reads has a non-null value here, because the presence checks work by
    // taking one away. A fresh document is returned on each call, so a change made by one check
    // can't reach another.
    return json::parse(R"({
      "id": 17, "name": "Kestrel Vista", "key": "KV", "route_colour": "blue", "ongoing": false,
      "target_date": "2026-06-30", "archived_at": "2026-07-01T08:00:00Z", "category_id": 4,
      "repository_remote": "git@github.com:tovra/kestrel-vista.git", "role": "lead", "adds_people": true
    })");
}

TEST(ProjectSummaryDecoding, FixtureFillsEveryField)
{
    const auto summary = decodeJSON<ProjectSummary>(projectSummaryFixture().dump());
    EXPECT_EQ(emptyOptionals(summary), std::vector<std::string>{});
    EXPECT_EQ(summary.routeColour, RouteColour::blue);
    EXPECT_EQ(summary.targetDate, "2026-06-30");
    EXPECT_EQ(summary.categoryId, 4);
    EXPECT_EQ(summary.role, ProjectRole::lead);
    EXPECT_EQ(summary.addsPeople, true);
}

TEST(ProjectSummaryDecoding, EachKeyFollowsItsPresenceRule)
{
    // The first five keys are required and the others may be left out. The list is written by
    // hand, so a key added to the record needs its own row here to be covered.
    checkPresenceRules<ProjectSummary>(projectSummaryFixture(), {
                                                                    {"/id", Presence::required},
                                                                    {"/name", Presence::required},
                                                                    {"/key", Presence::required},
                                                                    {"/route_colour", Presence::required},
                                                                    {"/ongoing", Presence::required},
                                                                    {"/target_date", Presence::optional},
                                                                    {"/archived_at", Presence::optional},
                                                                    {"/category_id", Presence::optional},
                                                                    {"/repository_remote", Presence::optional},
                                                                    {"/role", Presence::optional},
                                                                    {"/adds_people", Presence::optional},
                                                                });
    checkUnknownEnumTexts<ProjectSummary>(projectSummaryFixture(), {"/route_colour", "/role"});
    // One bad element fails the whole list: the first project is complete, the second lacks its
    // colour, and decoding throws instead of returning the first alone.
    const json list = json::array({projectSummaryFixture(), bent(projectSummaryFixture(), "/route_colour", Bend::drop)});
    EXPECT_THROW(decodeJSON<std::vector<ProjectSummary>>(list.dump()), JSONDecodingError);
}

struct Row {
    std::string name;
    std::optional<std::int64_t> categoryId;
};

// Grouping reads the category through this function, so it works on a row type it knows nothing
// about.
std::optional<std::int64_t> rowCategory(const Row& row) { return row.categoryId; }

// Each section as its id and the names of its rows.
std::vector<std::pair<std::string, std::vector<std::string>>> shape(const std::vector<ProjectSection<Row>>& sections)
{
    // Nested vectors keep the order of sections and rows, so the comparison fails on a wrong order
    // as well as on wrong contents. An empty section stays visible as an id with an empty list.
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& section : sections) {
        std::vector<std::string> names;
        for (const Row& row : section.items)
            names.push_back(row.name);
        out.emplace_back(section.id(), names);
    }
    return out;
}

TEST(ProjectSectionGrouping, SectionsByCategory)
{
    using Shape = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const std::vector<ProjectCategory> ab{{1, "A", 0}, {2, "B", 1}};
    // The three rows cover a known category, no category, and an id (7) that is missing from the
    // category list.
    const std::vector<Row> mixed{{"p", 2}, {"q", std::nullopt}, {"r", 7}};
    const std::vector<Row> allInA{{"s", 1}, {"t", 1}};
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<ProjectCategory> categories;
        bool keepEmpty;
        Shape sections;
    };
    // Without categories there is one "all" section, even for no rows. With them, sections follow
    // the category list, and rows with no category or an unlisted one share "uncategorised" at the
    // end: q has none and r has 7, giving {"q", "r"}. keepEmpty keeps empty categories but doesn't
    // add an empty "uncategorised", as the "all in A, keep empty" row shows. Categories with no
    // rows and keepEmpty off give no sections at all.
    const Case cases[] = {
        {"nothing at all", {}, {}, false, {{"all", {}}}},
        {"no categories keeps order", mixed, {}, true, {{"all", {"p", "q", "r"}}}},
        {"mixed", mixed, ab, false, {{"category-2", {"p"}}, {"uncategorised", {"q", "r"}}}},
        {"mixed, keep empty", mixed, ab, true,
         {{"category-1", {}}, {"category-2", {"p"}}, {"uncategorised", {"q", "r"}}}},
        {"all in A", allInA, ab, false, {{"category-1", {"s", "t"}}}},
        {"all in A, keep empty", allInA, ab, true, {{"category-1", {"s", "t"}}, {"category-2", {}}}},
        {"categories but no Projects", {}, ab, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(ProjectSection<Row>::grouped(c.rows, rowCategory, c.categories, c.keepEmpty)), c.sections)
            << c.name;
}

TEST(ProjectSectionKind, EqualityAndHash)
{
    const auto a = ProjectSectionKind::category({1, "A", 0});
    const auto renamed = ProjectSectionKind::category({1, "Renamed", 0});
    EXPECT_EQ(a, ProjectSectionKind::category({1, "A", 0}));
    EXPECT_NE(a, renamed);
    // Two categories with the same id still differ when only the last value does, so equality
    // covers the whole category and not just its id.
    EXPECT_NE(a, ProjectSectionKind::category({1, "A", 3}));
    EXPECT_NE(ProjectSectionKind::all(), ProjectSectionKind::uncategorised());
    EXPECT_EQ(ProjectSectionKind::all(), ProjectSectionKind::all());
    const std::hash<ProjectSectionKind> hash;
    EXPECT_EQ(hash(a), hash(ProjectSectionKind::category({1, "A", 0})));
    // The set holds hash values, not kinds, so a size of four means that no two of these hashes
    // collide. The renamed category must therefore hash apart from the one with the same id.
    const std::unordered_set<std::size_t> distinct{hash(ProjectSectionKind::all()), hash(a), hash(renamed),
                                                   hash(ProjectSectionKind::uncategorised())};
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_EQ(ProjectSectionKind::category({12, "A", 0}).sectionId(), "category-12");
}

} // namespace
} // namespace kestrove::test
