/*
 * Checks the list form of a Task, from its JSON to the readings that views take from it. The first
 * tests bend a full fixture document key by key to see which changes are tolerated and which fail
 * the decode. The middle part settles when two Tasks are equal and hash alike. The last part
 * builds Tasks by hand, sets the few members a reading needs, and checks the cover image, field
 * values, origin, blockers and column order.
 */
#include "KestroveKit/Records/TaskSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Every key of the list form and of the small records inside it.
const std::vector<PresenceRule> summaryPresenceRules{
    {"/id", Presence::required},
    {"/identifier", Presence::required},
    {"/project_id", Presence::required},
    {"/deliverable_id", Presence::optional},
    {"/parent_id", Presence::optional},
    {"/number", Presence::required},
    {"/title", Presence::required},
    {"/stage", Presence::required},
    {"/stage_changed_at", Presence::optional},
    {"/starts_on", Presence::optional},
    {"/due_on", Presence::optional},
    {"/completed_at", Presence::optional},
    {"/label", Presence::optional},
    {"/images", Presence::optional},
    {"/design_preview", Presence::optional},
    {"/fields", Presence::optional},
    {"/primary_owner", Presence::required},
    {"/execution_owner", Presence::optional},
    {"/execution_agent", Presence::optional},
    {"/captured_by", Presence::optional},
    {"/readiness_status", Presence::required},
    {"/open_blocker_count", Presence::required},
    {"/checklist", Presence::required},
    {"/origin", Presence::optional},
    {"/maintenance", Presence::optional},
    {"/code", Presence::optional},
    {"/confidence", Presence::required},
    {"/processing", Presence::optional},
    {"/agent_step", Presence::optional},
    {"/position", Presence::required},
    {"/updated_at", Presence::required},

    {"/stage/id", Presence::required},
    {"/stage/name", Presence::required},
    {"/stage/category", Presence::required},
    {"/stage/position", Presence::required},
    {"/primary_owner/kind", Presence::required},
    {"/images/1/id", Presence::required},
    {"/execution_agent/name", Presence::required},
    {"/checklist/done", Presence::required},
    {"/checklist/total", Presence::required},
    {"/maintenance/small_changes", Presence::required},
    {"/maintenance/capacity", Presence::required},
    {"/code/branch_name", Presence::optional},
    {"/code/pull_request_url", Presence::optional},
    {"/code/pull_request", Presence::optional},
    {"/code/pull_request/number", Presence::required},
    {"/code/pull_request/url", Presence::required},
    {"/code/pull_request/title", Presence::required},
    {"/code/pull_request/state", Presence::required},
    {"/code/pull_request/draft", Presence::required},
    {"/code/pull_request/review", Presence::required},
    {"/code/pull_request/checks", Presence::required},
    {"/code/pull_request/opened_at", Presence::optional},
    {"/code/pull_request/merged_at", Presence::optional},
    {"/code/pull_request/closed_at", Presence::optional},
    {"/confidence/level", Presence::required},
    {"/confidence/code", Presence::required},
    {"/confidence/message", Presence::optional},
    {"/confidence/last_confirmed_at", Presence::optional},
    {"/agent_step/word", Presence::required},
    {"/agent_step/fact", Presence::required},
    {"/agent_step/at", Presence::required},
};

// Pointers to the texts that are read into enumerations. An enumeration added to the list form
// needs its pointer here, or its handling of unfamiliar texts goes untested.
const std::vector<std::string> summaryEnumPointers{
    "/readiness_status",        "/origin",
    "/stage/category",          "/label/colour",
    "/primary_owner/kind",      "/confidence/level",
    "/agent_step/word",         "/code/pull_request/state",
    "/code/pull_request/review", "/code/pull_request/checks",
};

// Throws when the document does not decode, so it suits documents that are meant to be readable.
// Tests that expect a failure use decoded and look for an empty optional.
TaskSummary summaryOf(const json& document) { return decodeJSON<TaskSummary>(document.dump()); }

TEST(TaskSummaryDecoding, FixtureFillsEveryField)
{
    const TaskSummary task = summaryOf(taskSummaryFixture());
    // No optional may be empty in the fixture. A newly added optional that the fixture does not
    // fill shows up here, before the presence rules try to take away a key that was never there.
    EXPECT_EQ(emptyOptionals(task), std::vector<std::string>{});
    EXPECT_EQ(task.id, 4201);
    EXPECT_EQ(task.identifier, "KV-42");
    EXPECT_EQ(task.stage.category, StageCategory::review);
    EXPECT_EQ(task.startsOn, CalendarDate::make(2026, 2, 23));
    EXPECT_EQ(task.readinessStatus, ReadinessStatus::approved);
    EXPECT_EQ(task.origin, TaskOrigin::planned);
    EXPECT_EQ(task.confidence.level, ConfidenceLevel::humanReported);
    EXPECT_EQ(task.agentStep->word, AgentStepWord::pullRequestOpen);
    EXPECT_EQ(task.code->observed->review, ObservedPullRequest::Review::approved);
    EXPECT_EQ(task.code->observed->checks, ObservedPullRequest::Checks::pending);
    EXPECT_EQ(task.executionOwner->kind, ActorKind::agent);
    // The value is an optional boolean, so this checks that false was read and kept, which is not
    // the same as having no value.
    EXPECT_EQ(task.processing, false);
    EXPECT_EQ(task.position, 3);
    // The fraction of a second has to survive being read and written again.
    EXPECT_EQ(jsonTimestamp(*task.completedAt), "2026-03-04T16:40:12.250Z");
}

TEST(TaskSummaryDecoding, EachKeyFollowsItsPresenceRule)
{
    // A required key below an optional one binds only when the parent is there: a Task may come
    // without "code", but a pull request inside it must have its number, state and the other
    // required keys. The image rule points at index 1, so the fixture needs at least two images.
    checkPresenceRules<TaskSummary>(taskSummaryFixture(), summaryPresenceRules);
}

TEST(TaskSummaryDecoding, UnknownEnumerationTextsReadAsUnknown)
{
    checkUnknownEnumTexts<TaskSummary>(taskSummaryFixture(), summaryEnumPointers);
}

TEST(TaskSummaryDecoding, ValuesOfTheRightTypeThatCannotBeUsedFail)
{
    // Each value has a plausible JSON type but no usable meaning: 1.5 is not whole, 9.3e18 is
    // above the largest 64-bit signed integer (about 9.22e18), and 30 February does not exist. An
    // instant needs a time of day, and a calendar date must not have one. Several of these keys
    // are optional, yet a bad value is an error and is not treated as missing.
    const std::vector<std::pair<std::string, json>> unusable{
        {"/position", 1.5},
        {"/id", 9.3e18},
        {"/updated_at", "yesterday"},
        {"/stage_changed_at", "2026-03-02"},
        {"/starts_on", "2026-02-30"},
        {"/due_on", "2026-03-06T00:00:00Z"},
        {"/images", json::array({1})},
        {"/fields/0", "Estimate"},
    };
    for (const auto& [pointer, value] : unusable) {
        SCOPED_TRACE(pointer + " = " + value.dump());
        EXPECT_FALSE(decoded<TaskSummary>(replaced(taskSummaryFixture(), pointer, value)).has_value());
    }
}

TEST(TaskSummaryDecoding, AListAnswerWithOneUndecodableTaskFailsWhole)
{
    json good = taskSummaryFixture();
    json bad = bent(good, "/position", Bend::drop);
    // Two readable Tasks first, to show that the list form itself decodes and that the failure
    // below comes from the damaged Task.
    EXPECT_NO_THROW(decodeJSON<std::vector<TaskSummary>>(json::array({good, good}).dump()));
    // The damaged Task is not skipped. One missing required key costs the whole list, so callers
    // never get a list that is silently shorter than the answer.
    EXPECT_THROW(decodeJSON<std::vector<TaskSummary>>(json::array({good, bad}).dump()), JSONDecodingError);
}

TEST(TaskSummaryEquality, CoversEveryFieldAndFollowsTheEnumerationAndTextRules)
{
    const json full = taskSummaryFixture();
    const TaskSummary task = summaryOf(full);

    TaskSummary moved = task;
    // The fixture has position 3, so this is a change in one field.
    moved.position = 4;
    EXPECT_NE(moved, task);

    // Two different unfamiliar texts both become unknown and the original text is not kept, so the
    // two Tasks are equal.
    const TaskSummary unknownA = summaryOf(replaced(full, "/readiness_status", "parked"));
    const TaskSummary unknownB = summaryOf(replaced(full, "/readiness_status", "waiting_on_legal"));
    EXPECT_EQ(unknownA, unknownB);
    // Equal values must have equal hashes, or unordered containers would hold the same Task twice.
    EXPECT_EQ(std::hash<TaskSummary>{}(unknownA), std::hash<TaskSummary>{}(unknownB));

    // The same word in two Unicode spellings: one code point for the accented letter, or a plain e
    // followed by a combining accent. The bytes differ, but the Tasks must be equal.
    const TaskSummary composed = summaryOf(replaced(full, "/title", "Caf\u00e9 board"));
    const TaskSummary decomposed = summaryOf(replaced(full, "/title", "Cafe\u0301 board"));
    EXPECT_EQ(composed, decomposed);
    // Hashing the raw bytes would break this, so the hash has to treat both spellings alike, as
    // the comparison does.
    EXPECT_EQ(std::hash<TaskSummary>{}(composed), std::hash<TaskSummary>{}(decomposed));

    // A missing list and an empty one are different values of the record, but the readings treat
    // them alike: both give an empty image list and no first image.
    const TaskSummary noImages = summaryOf(bent(full, "/images", Bend::drop));
    const TaskSummary emptyImages = summaryOf(replaced(full, "/images", json::array()));
    EXPECT_NE(noImages, emptyImages);
    EXPECT_EQ(noImages.imageList(), emptyImages.imageList());
    EXPECT_EQ(noImages.firstImage(), emptyImages.firstImage());
    EXPECT_FALSE(noImages.firstImage().has_value());

    // Null and missing both leave the optional empty, so no trace remains of which one was sent.
    const TaskSummary processingNull = summaryOf(bent(full, "/processing", Bend::null));
    const TaskSummary processingMissing = summaryOf(bent(full, "/processing", Bend::drop));
    EXPECT_EQ(processingNull, processingMissing);
    EXPECT_FALSE(processingNull.processing.has_value());
}

// The design flag has three states, true, false and absent, and the cover rules depend on telling
// true from the other two. The remaining members are fixed because no rule here looks at them.
TaskImage image(std::int64_t id, std::optional<bool> design)
{
    return TaskImage{.id = id, .filename = "i.png", .contentType = "image/png", .byteSize = 1, .design = design};
}

TEST(TaskSummaryReadings, CoverImage)
{
    struct Case {
        const char* name;
        std::optional<TaskImage> preview;
        std::optional<std::vector<TaskImage>> images;
        std::optional<std::int64_t> cover;
    };
    // A preview wins over the images, whatever they hold. Without one, the first image whose flag
    // is not true is taken, so an absent flag qualifies as well as false: of 1 (true), 2 (absent)
    // and 3 (false), the cover is 2. When each image is a design, the first one is used after all.
    // With no preview and no images there is no cover.
    const std::vector<Case> cases{
        {"preview and no images", image(9, true), std::nullopt, 9},
        {"preview and empty images", image(9, true), std::vector<TaskImage>{}, 9},
        {"preview beats plain images", image(9, std::nullopt), std::vector{image(1, false)}, 9},
        {"no images", std::nullopt, std::nullopt, std::nullopt},
        {"empty images", std::nullopt, std::vector<TaskImage>{}, std::nullopt},
        {"first not flagged as design", std::nullopt, std::vector{image(1, true), image(2, std::nullopt), image(3, false)},
         2},
        {"false flag qualifies", std::nullopt, std::vector{image(1, true), image(2, false)}, 2},
        {"all designs", std::nullopt, std::vector{image(1, true), image(2, true)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSummary task;
        task.designPreview = c.preview;
        task.images = c.images;
        const auto cover = task.coverImage();
        // Compares ids through an optional, so a missing cover is an expected value like the
        // others.
        EXPECT_EQ(cover ? std::optional(cover->id) : std::nullopt, c.cover);
    }
}

TEST(TaskSummaryReadings, FieldValueTakesTheFirstMatch)
{
    const auto value = [](std::int64_t fieldId, JSONValue v) {
        return TaskFieldValue{.fieldId = fieldId, .name = "f", .kind = TaskFieldKind::text, .value = std::move(v)};
    };
    TaskSummary task;
    // The fields are absent here, not just empty. Both readings must cope with that and give no
    // value and an empty list.
    EXPECT_FALSE(task.fieldValue(3).has_value());
    EXPECT_TRUE(task.fieldList().empty());

    // Field 3 appears twice, and the lookup returns "first". The list reading still holds three
    // entries, so duplicates are passed over by the lookup but not removed.
    task.fields = std::vector{value(3, "first"), value(4, "other"), value(3, "second")};
    EXPECT_EQ(task.fieldValue(3)->value, JSONValue("first"));
    EXPECT_EQ(task.fieldValue(4)->value, JSONValue("other"));
    EXPECT_FALSE(task.fieldValue(5).has_value());
    EXPECT_EQ(task.fieldList().size(), 3u);
}

TEST(TaskSummaryReadings, DiscoveredAndOpenBlockers)
{
    // An absent origin and an unknown one both count as not discovered, so a Task is never marked
    // on a guess.
    const std::vector<std::pair<std::optional<TaskOrigin>, bool>> origins{
        {std::nullopt, false},
        {TaskOrigin::planned, false},
        {TaskOrigin::unknown, false},
        {TaskOrigin::discovered, true},
    };
    for (const auto& [origin, discovered] : origins) {
        TaskSummary task;
        task.origin = origin;
        EXPECT_EQ(task.isDiscovered(), discovered) << (origin ? rawValue(*origin) : "absent");
    }
    // Runs the same rule from the JSON side: the unfamiliar text "imported" decodes as unknown,
    // which in turn is not discovered.
    const TaskSummary unknownOrigin = summaryOf(replaced(taskSummaryFixture(), "/origin", "imported"));
    EXPECT_EQ(unknownOrigin.origin, TaskOrigin::unknown);
    EXPECT_FALSE(unknownOrigin.isDiscovered());

    // The reading is true from a count of 1 upwards.
    for (const auto& [count, open] : std::vector<std::pair<std::int64_t, bool>>{{0, false}, {1, true}, {4, true}}) {
        TaskSummary task;
        task.openBlockerCount = count;
        EXPECT_EQ(task.hasOpenBlockers(), open) << count;
    }
}

TEST(TaskSummaryReadings, ColumnOrderIsPositionThenNumberAndStable)
{
    const auto task = [](std::int64_t id, std::int64_t position, std::int64_t number) {
        TaskSummary t;
        t.id = id;
        t.position = position;
        t.number = number;
        // The title is derived from the id, which lets the loop below notice a sort that moves
        // some members of a Task and leaves others behind.
        t.title = "Task " + std::to_string(id);
        return t;
    };
    const std::vector<TaskSummary> column{task(1, 2, 10), task(2, 0, 50), task(3, 2, 4), task(4, 0, 50),
                                          task(5, 1, 1)};
    std::vector<std::int64_t> ids;
    for (const TaskSummary& t : TaskSummary::inColumnOrder(column)) {
        ids.push_back(t.id);
        EXPECT_EQ(t.title, "Task " + std::to_string(t.id)) << "each Task moves whole";
    }
    // Tasks 2 and 4 share position 0 and number 50, so they keep their given order. Task 5 follows
    // at position 1. At position 2 the number decides, so Task 3 (number 4) goes before Task 1
    // (number 10).
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 4, 5, 3, 1}));
    // In order already, it stays as it is.
    ids.clear();
    // A sorted list with a tie between 2 and 4. An unstable sort could swap them, and cards would
    // then change places without anyone moving them.
    for (const TaskSummary& t : TaskSummary::inColumnOrder({task(2, 0, 50), task(4, 0, 50), task(5, 1, 1)}))
        ids.push_back(t.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 4, 5}));
}

} // namespace
} // namespace kestrove::test
