/*
 * Checks how a task filter is saved, restored, edited and applied to tasks. Stored JSON text is
 * decoded into sets of stages and label names plus an owner switch, and the status, owner and
 * label conditions are then tested apart from one another. An empty set, or a switch that is off,
 * puts no limit on tasks. The helpers build tasks and project labels so that a case varies just
 * the field it looks at.
 */
#include "KestroveKit/Records/TaskViewFilter.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

const TaskViewFilter defaultFilter{};

// Starts from the shared fixture, so the owners and the capturing person stay the fixture's own;
// the owner test depends on that. The fixture must decode, as the result is dereferenced at once.
// The label is cleared first, so that no name means no label.
TaskSummary task(StageCategory category, std::optional<std::string> labelName = std::nullopt)
{
    TaskSummary summary = *test::decoded<TaskSummary>(test::taskSummaryFixture());
    summary.stage.category = category;
    summary.label = std::nullopt;
    if (labelName)
        summary.label = TaskLabel{1, *labelName, RouteColour::red, 0, false, false};
    return summary;
}

// Ids count from 1, so labels in one list never share an id, even when names repeat.
std::vector<TaskLabel> labelsNamed(const std::vector<std::string>& names)
{
    std::vector<TaskLabel> labels;
    for (std::size_t i = 0; i < names.size(); ++i)
        labels.push_back(TaskLabel{static_cast<std::int64_t>(i + 1), names[i], RouteColour::blue,
                                   static_cast<std::int64_t>(i), false, false});
    return labels;
}

TEST(TaskViewFilter, StoredFormRoundTrips)
{
    const TaskViewFilter filter{{StageCategory::review, StageCategory::inProgress}, true, {"client", "bug"}};
    const std::string stored = filter.storedData();
    EXPECT_EQ(TaskViewFilter::fromStoredData(stored), filter);
    const JSONValue tree = readJSON(stored);
    ASSERT_TRUE(tree.isObject());
    // Exactly three keys, so a field added to the stored form has to be counted here as well.
    EXPECT_EQ(tree.asObject()->size(), 3u);
    EXPECT_EQ(*tree.member("onlyMine"), JSONValue(true)) << "keys as written, not snake_case";
    EXPECT_EQ(defaultFilter.storedData(), R"({"labels":[],"onlyMine":false,"statuses":[]})") << "every key, always";
}

// Two kinds of odd input are told apart. A value of the wrong type is not skipped: in ["review",
// 3] the 3 costs review as well. A string that names no usable stage is skipped: review, archived,
// review, unknown leaves {review}. Null counts as a missing key, unknown keys are ignored, and
// label names keep their case, so Client stays Client.
TEST(TaskViewFilter, StoredDataThatDoesNotDecodeGivesTheDefaultFilter)
{
    const struct {
        std::optional<std::string> data;
        TaskViewFilter expected;
    } cases[] = {
        {std::nullopt, defaultFilter},
        {"", defaultFilter},
        {"not json", defaultFilter},
        {"[]", defaultFilter},
        {R"({"statuses": "review"})", defaultFilter},
        {R"({"statuses": ["review", 3]})", defaultFilter},
        {R"({"onlyMine": "yes"})", defaultFilter},
        {R"({"labels": [true]})", defaultFilter},
        {"{}", defaultFilter},
        {R"({"statuses": null, "onlyMine": null, "labels": null})", defaultFilter},
        {R"({"statuses": ["review", "archived", "review", "unknown"], "labels": ["Client", "bug", "bug"]})",
         TaskViewFilter{{StageCategory::review}, false, {"Client", "bug"}}},
        {R"({"only_mine": true})", defaultFilter},
        {R"({"onlyMine": true, "extra": {"deep": 1}})", TaskViewFilter{{}, true, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskViewFilter::fromStoredData(c.data), c.expected) << c.data.value_or("(none)");
}

TEST(TaskViewFilter, TogglesAddAndRemove)
{
    TaskViewFilter filter{{StageCategory::backlog}, false, {"client"}};
    const TaskViewFilter before = filter;
    filter.toggleStatus(StageCategory::review);
    EXPECT_EQ(filter.statuses, (std::set<StageCategory>{StageCategory::backlog, StageCategory::review}));
    filter.toggleStatus(StageCategory::review);
    EXPECT_EQ(filter, before);

    // The name is lower-cased before the lookup, so CLIENT finds and removes the stored client.
    // With Straße the S changes, while the multi-byte ß must come through intact.
    filter.toggleLabel("CLIENT");
    EXPECT_TRUE(filter.labels.empty());
    filter.toggleLabel("Straße");
    EXPECT_EQ(filter.labels, (std::set<std::string>{"straße"}));
}

TEST(TaskViewFilter, StatusAndCategoryCounts)
{
    const TaskViewFilter review{{StageCategory::review}, false, {}};
    EXPECT_TRUE(review.admitsStatus(task(StageCategory::review)));
    EXPECT_FALSE(review.admitsStatus(task(StageCategory::backlog)));
    // With no stage chosen, even the unknown category passes.
    EXPECT_TRUE(defaultFilter.admitsStatus(task(StageCategory::unknown)));

    const std::vector<TaskSummary> tasks{task(StageCategory::review), task(StageCategory::backlog),
                                         task(StageCategory::review), task(StageCategory::review)};
    // Categories without tasks get no entry, so code that reads the map has to take a missing key
    // as zero.
    EXPECT_EQ(TaskViewFilter::categoryCounts(tasks),
              (std::map<StageCategory, std::int64_t>{{StageCategory::review, 3}, {StageCategory::backlog, 1}}));
    EXPECT_TRUE(TaskViewFilter::categoryCounts({}).empty());
}

// Which field counts depends on the guest flag: a member is matched against either owner, a guest
// against the person who captured the task. So 8 is refused as a member and admitted as a guest,
// and for 7 it is the other way round. Without a known person the condition lets the task through.
TEST(TaskViewFilter, OwnerCondition)
{
    // The fixture's Task: Primary Owner 7, Execution Owner 12, captured by 8.
    const TaskSummary summary = task(StageCategory::review);
    const TaskViewFilter mine{{}, true, {}};
    const struct {
        TaskViewFilter filter;
        std::optional<std::int64_t> person;
        bool guest;
        bool admitted;
    } cases[] = {
        {defaultFilter, 99, false, true},
        {mine, std::nullopt, false, true},
        {mine, 7, false, true},
        {mine, 12, false, true},
        {mine, 8, false, false},
        {mine, 8, true, true},
        {mine, 7, true, false},
        {mine, 99, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter.admitsOwner(summary, c.person, c.guest), c.admitted)
            << c.person.value_or(-1) << (c.guest ? " guest" : "");
    // With both optional fields empty, 8 as guest and 12 as member lose the match they had above:
    // an absent id equals nobody.
    TaskSummary uncaptured = summary;
    uncaptured.capturedBy = std::nullopt;
    uncaptured.executionOwner = std::nullopt;
    EXPECT_FALSE(mine.admitsOwner(uncaptured, 8, true));
    EXPECT_FALSE(mine.admitsOwner(uncaptured, 12, false));
}

// Project names are lower-cased for the comparison and stored names are taken as they are. CLIENT
// becomes client and matches; Urgent becomes urgent, which differs from the stored Urgent;
// elsewhere has no counterpart. One active label is left, so Bug is refused while Client passes.
TEST(TaskViewFilter, LabelConditionCountsOnlyNamesTheProjectHas)
{
    const TaskViewFilter filter{{}, false, {"client", "Urgent", "elsewhere"}};
    const std::vector<TaskLabel> project = labelsNamed({"CLIENT", "Urgent", "Bug"});
    EXPECT_EQ(filter.activeLabels(project), (std::set<std::string>{"client"}))
        << "stored names are not lower-cased again";

    EXPECT_TRUE(filter.admitsLabel(task(StageCategory::review, "Client"), project));
    EXPECT_FALSE(filter.admitsLabel(task(StageCategory::review, "Bug"), project));
    EXPECT_TRUE(filter.admitsLabel(task(StageCategory::review), project)) << "no label is never hidden";

    // None of the chosen names exists in this project, so the label condition falls away instead
    // of hiding its tasks.
    const std::vector<TaskLabel> other = labelsNamed({"Design"});
    EXPECT_TRUE(filter.activeLabels(other).empty());
    EXPECT_TRUE(filter.admitsLabel(task(StageCategory::review, "Design"), other));
}

TEST(TaskViewFilter, EqualFiltersHashAlike)
{
    // The stored text lists statuses and labels in the opposite order. Sets drop that order, so
    // the filters are equal, and unordered containers then need equal hashes.
    const TaskViewFilter a{{StageCategory::review, StageCategory::backlog}, true, {"x", "y"}};
    const TaskViewFilter b = TaskViewFilter::fromStoredData(R"({"statuses":["backlog","review"],"onlyMine":true,
                                                               "labels":["y","x"]})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TaskViewFilter>{}(a), std::hash<TaskViewFilter>{}(b));
}

} // namespace
} // namespace kestrove
