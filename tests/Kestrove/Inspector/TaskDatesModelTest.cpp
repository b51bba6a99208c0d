/*
 * Checks the date logic of a task without any widgets: which day counts as today, when a task is
 * past due, what the two date rows show and allow, and what saving one date sends. The look tests
 * build a small task with datedTask, hand it to taskDatesLook with a layout, a fixed today and a
 * zone, and read the rows back, start at index 0 and due at index 1. The saving test works on the
 * fixture's model and transport instead, and needs run() after each start or response before the
 * stored task or the requests are read.
 */
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Inspector/TaskDatesModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::DateRowKind;
using app::TaskDatesLayout;

// The year is fixed at 2026, and the texts and request bodies below that spell out 2026 count on
// it: datesDay(11, 9) has to read "9 Nov 2026".
constexpr CalendarDate datesDay(int month, int day) { return {2026, month, day}; }

// The defaults give an editable, unfinished task, so a case gets its clear button or past due mark
// from its dates alone and has to opt out through canEdit or category.
TaskDetail datedTask(std::optional<CalendarDate> start, std::optional<CalendarDate> due, bool canEdit = true,
                     StageCategory category = StageCategory::inProgress)
{
    TaskDetail task;
    task.id = 4201;
    task.startsOn = start;
    task.dueOn = due;
    task.permissions.canEdit = canEdit;
    task.stage.category = category;
    return task;
}

// The two layouts differ below in where the note goes: the inspector's puts it in each label's
// help with a row spacing of 0, the batch one gives it a line of its own with a spacing of 9.
const TaskDatesLayout inspectorLayout{84, 26, false};
const TaskDatesLayout batchLayout{70, std::nullopt, true};

TEST(TaskDatesToday, TakesTheDayInTheReferencesZone)
{
    // 13:00 UTC on 5 March is already 6 March in Auckland.
    const auto now = sectionsAt("2026-03-05T13:00:00Z");
    // The zulu reference ignores the zone it is given, so the day stays 5 March although Auckland
    // is named.
    EXPECT_EQ(app::datesToday(TimeReference::zulu, now, "Pacific/Auckland"), datesDay(3, 5));
    EXPECT_EQ(app::datesToday(TimeReference::local, now, "Pacific/Auckland"), datesDay(3, 6));
    // Los Angeles is eight hours behind UTC on this date, so 13:00 UTC is 05:00 there, still 5
    // March.
    EXPECT_EQ(app::datesToday(TimeReference::local, now, "America/Los_Angeles"), datesDay(3, 5));
}

TEST(TaskDatesToday, PastDueIsADueDayBeforeTodayOnAnUnfinishedTask)
{
    const auto today = datesDay(3, 5);
    struct Case {
        const char* name;
        TaskDetail task;
        bool pastDue;
    };
    // The comparison is strict: with today at 5 March, a due day of 5 March is not past due and 4
    // March is. Review still counts as unfinished; complete is the category here that lifts the
    // mark.
    const Case cases[] = {
        {"no due date", datedTask(datesDay(3, 1), std::nullopt), false},
        {"due today", datedTask(std::nullopt, today), false},
        {"due yesterday", datedTask(std::nullopt, datesDay(3, 4)), true},
        {"due yesterday, complete", datedTask(std::nullopt, datesDay(3, 4), true, StageCategory::complete), false},
        {"due yesterday, in review", datedTask(std::nullopt, datesDay(3, 4), true, StageCategory::review), true},
        {"due tomorrow", datedTask(std::nullopt, datesDay(3, 6)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::isPastDue(c.task, today), c.pastDue);
        const auto look = app::taskDatesLook(c.task, inspectorLayout, today, TimeReference::zulu, "UTC", "en_GB");
        // The start row carries no mark even in the first case, whose start of 1 March lies before
        // today.
        EXPECT_FALSE(look.rows[0].pastDue);
        EXPECT_EQ(look.rows[1].pastDue, c.pastDue);
    }
}

// A set date opens on itself. An unset one opens on today, pulled back to the due date or forward
// to the start date when today lies beyond it, so the day a picker opens on is one it allows.
TEST(TaskDatesRows, PickersOpenOnTheDateOrTheSuggestionWithinTheOtherDate)
{
    const auto today = datesDay(3, 5);
    struct Case {
        const char* name;
        TaskDetail task;
        CalendarDate startOpens;
        CalendarDate dueOpens;
        std::optional<CalendarDate> startLatest;
        std::optional<CalendarDate> dueEarliest;
    };
    // Two cases show the pull. With no start and a due day of 1 March, the start picker opens on
    // the earlier of 5 and 1 March, which is 1 March. With no due day and a start of 12 March, the
    // due picker opens on the later of 5 and 12 March, which is 12 March.
    const Case cases[] = {
        {"no dates: today, no bounds", datedTask(std::nullopt, std::nullopt), today, today, std::nullopt,
         std::nullopt},
        {"both set open on themselves", datedTask(datesDay(3, 2), datesDay(3, 20)), datesDay(3, 2), datesDay(3, 20),
         datesDay(3, 20), datesDay(3, 2)},
        {"no start, due already past", datedTask(std::nullopt, datesDay(3, 1)), datesDay(3, 1), datesDay(3, 1),
         datesDay(3, 1), std::nullopt},
        {"no start, due ahead", datedTask(std::nullopt, datesDay(3, 9)), today, datesDay(3, 9), datesDay(3, 9),
         std::nullopt},
        {"no due, start ahead", datedTask(datesDay(3, 12), std::nullopt), datesDay(3, 12), datesDay(3, 12),
         std::nullopt, datesDay(3, 12)},
        {"no due, start passed", datedTask(datesDay(3, 1), std::nullopt), datesDay(3, 1), today, std::nullopt,
         datesDay(3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = app::taskDatesLook(c.task, inspectorLayout, today, TimeReference::zulu, "UTC", "en_GB");
        // Has to stop the test on failure, as the lines below index both rows.
        ASSERT_EQ(look.rows.size(), 2U);
        const auto& start = look.rows[0];
        const auto& due = look.rows[1];
        EXPECT_EQ(start.kind, DateRowKind::start);
        EXPECT_EQ(start.opensOn(), c.startOpens);
        EXPECT_EQ(due.opensOn(), c.dueOpens);
        EXPECT_EQ(start.latest, c.startLatest);
        // Each row is bounded on one side only: the due date limits how late a start may be, the
        // start how early a due date may be.
        EXPECT_EQ(start.earliest, std::nullopt);
        EXPECT_EQ(due.earliest, c.dueEarliest);
        EXPECT_EQ(due.latest, std::nullopt);
    }
}

TEST(TaskDatesRows, TextsHelpsAndClearFollowDatesAndPermission)
{
    const auto today = datesDay(3, 5);
    const auto empty = app::taskDatesLook(datedTask(std::nullopt, std::nullopt), inspectorLayout, today,
                                          TimeReference::zulu, "UTC", "en_GB");
    for (const auto& row : empty.rows) {
        EXPECT_EQ(row.dateText, "Not set");
        EXPECT_FALSE(row.showsClear);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the help begins with this text; anything else gives npos.
        EXPECT_EQ(row.buttonHelp.rfind("Set the ", 0), 0U);
        EXPECT_EQ(row.labelHelp, "Planned dates move nothing. A Task is never held back by them.");
    }
    EXPECT_EQ(empty.rows[0].buttonHelp, "Set the start date");
    EXPECT_EQ(empty.rows[1].accessibleLabel, "Due date: Not set");
    EXPECT_FALSE(empty.showsNoteLine);
    EXPECT_EQ(empty.rowSpacing, 0);

    const auto set = app::taskDatesLook(datedTask(datesDay(3, 2), datesDay(11, 9)), batchLayout, today,
                                        TimeReference::zulu, "UTC", "en_GB");
    // Day 9 and month 11 are both valid as either, so swapping them would show up as 11 Sep
    // instead of passing unnoticed.
    EXPECT_EQ(set.rows[1].dateText, "9 Nov 2026");
    EXPECT_EQ(set.rows[1].buttonHelp, "Change the due date");
    EXPECT_EQ(set.rows[1].clearHelp, "Clear the due date");
    EXPECT_TRUE(set.rows[1].showsClear);
    EXPECT_EQ(set.rows[0].labelHelp, "Start date") << "the note stands as a line instead";
    EXPECT_TRUE(set.showsNoteLine);
    EXPECT_EQ(set.rowSpacing, 9);

    // Same dates and layout as the case before, with only the permission taken away, so each
    // difference comes from canEdit.
    const auto readOnly = app::taskDatesLook(datedTask(datesDay(3, 2), datesDay(11, 9), false), batchLayout, today,
                                             TimeReference::zulu, "UTC", "en_GB");
    for (const auto& row : readOnly.rows) {
        EXPECT_FALSE(row.editable);
        EXPECT_FALSE(row.showsClear);
    }
    EXPECT_FALSE(readOnly.showsNoteLine) << "no note line without edit permission";
}

TEST(TaskDatesRows, ACompletedTaskGainsItsCompletionMoment)
{
    // The category stays in progress throughout: the completed text follows completedAt and not
    // the stage.
    auto task = datedTask(std::nullopt, std::nullopt);
    const auto today = datesDay(3, 5);
    EXPECT_EQ(app::taskDatesLook(task, inspectorLayout, today, TimeReference::zulu, "UTC", "en_GB").completedText,
              std::nullopt);
    task.completedAt = sectionsAt("2026-03-04T16:40:00Z");
    // The argument orders differ: taskDatesLook takes the zone before the locale, formatDayAndTime
    // the locale before the zone. Both are strings, so a mix-up would compile.
    EXPECT_EQ(app::taskDatesLook(task, inspectorLayout, today, TimeReference::zulu, "UTC", "en_GB").completedText,
              app::formatDayAndTime(*task.completedAt, TimeReference::zulu, "en_GB", "UTC"));
}

// An empty result means there is nothing to save. It does not mean that the date is cleared, which
// goes through DateChange::clear() instead.
TEST(TaskDatesRows, ChoosingTheRowsOwnDaySavesNothing)
{
    EXPECT_EQ(app::pickedChange(datesDay(3, 5), datesDay(3, 5)), std::nullopt);
    EXPECT_EQ(app::pickedChange(datesDay(3, 5), datesDay(3, 6)), datesDay(3, 6));
    EXPECT_EQ(app::pickedChange(std::nullopt, datesDay(3, 5)), datesDay(3, 5));
}

class TaskDatesSavingTest : public TaskSectionsTest {};

TEST_F(TaskDatesSavingTest, SavesOneDateAloneAndGoesBackWhenRefused)
{
    showTask(sectionsTask());
    // A copy, so it still holds the old dates once the stored task has changed, and the rollback
    // can be compared with it.
    const auto before = storedTask();
    start(app::saveTaskDate(model.get(), 4201, DateRowKind::due, DateChange::clear()));
    run();
    // No response has been given yet, so this reads the change made ahead of the server's answer.
    EXPECT_EQ(storedTask().dueOn, std::nullopt) << "shown at once";
    EXPECT_EQ(storedTask().startsOn, before.startsOn);
    const auto edits = transport->requests(HTTPMethod::patch, "tasks/4201");
    ASSERT_EQ(edits.size(), 1U);
    // Parsing both sides leaves spacing and key order out of the comparison, while equality still
    // proves that starts_on is not in the body: clearing one date says nothing about the other.
    EXPECT_EQ(nlohmann::json::parse(*edits[0].body), nlohmann::json::parse(R"({"task":{"due_on":null}})"));
    // The refusal has to undo the early change and leave one toast that carries an action.
    transport->respond(HTTPMethod::patch, "tasks/4201", 503);
    run();
    EXPECT_EQ(storedTask().dueOn, before.dueOn);
    ASSERT_EQ(model->toasts().size(), 1U);
    EXPECT_TRUE(model->toasts()[0].action.has_value()) << "Try again";

    start(app::saveTaskDate(model.get(), 4201, DateRowKind::start, DateChange::set({2026, 2, 25})));
    run();
    const auto second = transport->requests(HTTPMethod::patch, "tasks/4201");
    // The transport keeps the earlier request in its list, so the new one is the second, at index
    // 1.
    ASSERT_EQ(second.size(), 2U);
    EXPECT_EQ(nlohmann::json::parse(*second[1].body),
              nlohmann::json::parse(R"({"task":{"starts_on":"2026-02-25"}})"));
    transport->respond(HTTPMethod::patch, "tasks/4201", 200, nlohmann::json{{"task", taskDetailFixture()}}.dump());
    run();
    // The one toast is left over from the refusal above; a count still at 1 means the successful
    // save added none.
    EXPECT_EQ(model->toasts().size(), 1U) << "success shows no toast";
}

} // namespace
} // namespace kestrove::test
