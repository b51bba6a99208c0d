/*
 * Pins the exact JSON bodies and query items that the request types produce. Each body test fills
 * in a request value, calls body() and compares the text from writeJSON, so key names, key order
 * and the choice between leaving a key out and sending null are all fixed. The filter test
 * compares the list of query items instead.
 */
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

// Dereferences the result of make without checking it, so pass only real calendar dates.
CalendarDate day(int year, int month, int dayOfMonth) { return *CalendarDate::make(year, month, dayOfMonth); }

TEST(RequestBodiesTest, TaskChangesSendOnlyWhatIsSet)
{
    struct Case {
        const char* name;
        TaskChanges changes;
        const char* json;
    };
    TaskChanges fields;
    // Set in the order 14, 12 but expected in the body as "12", "14". A cleared field is sent as
    // null under its id rather than dropped.
    fields.fieldValues = {{14, TaskFieldChange::clear()}, {12, TaskFieldChange::number(3.5)}};
    TaskChanges all;
    // An empty title is still a set title and must be sent as "", unlike one that was never
    // assigned.
    all.title = "";
    all.description = "d ";
    all.acceptanceCriteria = "a";
    all.deliverable = Assignment::id(3);
    all.parent = Assignment::none();
    all.primaryOwnerId = 4;
    all.executionOwner = Assignment::none();
    all.labelId = 5;
    // A three-digit year shows the zero padding: 987 is written as "0987-03-07".
    all.startsOn = DateChange::set(day(987, 3, 7));
    all.dueOn = DateChange::clear();
    // Three states must stay apart: an unset member leaves its key out, clear() or none() sends
    // null, and a set value sends that value.
    const Case cases[] = {
        {"nothing", TaskChanges{}, "{}"},
        {"cleared due day", TaskChanges{.dueOn = DateChange::clear()}, R"({"due_on":null})"},
        {"set due day", TaskChanges{.dueOn = DateChange::set(day(2025, 3, 7))}, R"({"due_on":"2025-03-07"})"},
        {"no deliverable", TaskChanges{.deliverable = Assignment::none()}, R"({"deliverable_id":null})"},
        {"fields", fields, R"({"fields":{"12":3.5,"14":null}})"},
        {"everything", all,
         R"({"acceptance_criteria":"a","deliverable_id":3,"description":"d ","due_on":null,)"
         R"("execution_owner_id":null,"label_id":5,"parent_id":null,"primary_owner_id":4,)"
         R"("starts_on":"0987-03-07","title":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeJSON(c.changes.body()), c.json);
    }
}

TEST(RequestBodiesTest, NewTaskNeverSendsNull)
{
    // Only the title appears: for a new task, members left unset are omitted, not sent as null.
    EXPECT_EQ(writeJSON(NewTask{.title = ""}.body()), R"({"title":""})");

    NewTask task{.title = "Ship it"};
    task.parentId = 8;
    task.images = {"sig-1", "sig-2"};
    task.startsOn = day(2026, 1, 2);
    task.fieldValues = {{7, TaskFieldChange::option("Large")}};
    EXPECT_EQ(writeJSON(task.body()),
              R"({"fields":{"7":"Large"},"images":["sig-1","sig-2"],"parent_id":8,"starts_on":"2026-01-02","title":"Ship it"})");
}

TEST(RequestBodiesTest, DeliverableChangesAndDecisionSubjects)
{
    EXPECT_EQ(writeJSON(DeliverableChanges{}.body()), "{}");
    // Position 0 is a real value and must be sent, so presence cannot be judged by whether the
    // number is non-zero.
    EXPECT_EQ(writeJSON(DeliverableChanges{.letter = "B", .primaryOwnerId = 2, .position = 0}.body()),
              R"({"letter":"B","position":0,"primary_owner_id":2})");

    JSONObject object;
    API::DecisionSubject::deliverable(9).addTo(object);
    EXPECT_EQ(writeJSON(JSONValue(object)), R"({"subject_id":9,"subject_type":"deliverable"})");
    // Added to the same object on purpose: both keys must be overwritten, so that 9 and
    // "deliverable" become 4 and "task" with nothing left over.
    API::DecisionSubject::task(4).addTo(object);
    EXPECT_EQ(writeJSON(JSONValue(object)), R"({"subject_id":4,"subject_type":"task"})");
}

TEST(RequestBodiesTest, ProjectChangesSendTheTwoAnswersDifferently)
{
    // The same case name is treated differently by the two answers: notAsked is left out for
    // work_answer but sent as "not_asked" for client_answer. An empty app map is sent as {}, since
    // it is set.
    ProjectChanges notAsked;
    notAsked.workAnswer = WorkAnswer::notAsked;
    notAsked.clientAnswer = ClientAnswer::notAsked;
    notAsked.agentApps = std::map<std::string, bool>{};
    EXPECT_EQ(writeJSON(notAsked.body()), R"({"agent_apps":{},"client_answer":"not_asked"})");

    ProjectChanges some;
    some.routeColour = RouteColour::unknown;
    some.newTaskPlacement = NewTaskPlacement::bottom;
    some.category = Assignment::none();
    some.workAnswer = WorkAnswer::nothingToRecord;
    // An unknown client answer is left out, while the unknown route colour above is sent as
    // "unknown".
    some.clientAnswer = ClientAnswer::unknown;
    some.agentApps = std::map<std::string, bool>{{"claude", true}};
    some.stalenessDays = 0;
    EXPECT_EQ(writeJSON(some.body()),
              R"({"agent_apps":{"claude":true},"category_id":null,"new_task_placement":"bottom",)"
              R"("route_colour":"unknown","staleness_days":0,"work_answer":"nothing_to_record"})");
    EXPECT_EQ(writeJSON(ProjectChanges{}.body()), "{}");
}

TEST(RequestBodiesTest, TaskFilterQueryItemsInOrder)
{
    EXPECT_TRUE(TaskFilter{}.queryItems().empty());
    // Vector equality depends on order, and top_level comes before stage_id here, so the items are
    // not sorted by name.
    const std::vector<QueryItem> expected{{"deliverable_id", "5"}, {"top_level", "true"}, {"stage_id", "9"}};
    EXPECT_EQ((TaskFilter{.deliverableId = 5, .topLevelOnly = true, .stageId = 9}.queryItems()), expected);
    const std::vector<QueryItem> standalone{{"standalone", "true"}};
    EXPECT_EQ(TaskFilter{.standaloneOnly = true}.queryItems(), standalone);
}

} // namespace
} // namespace kestrove
