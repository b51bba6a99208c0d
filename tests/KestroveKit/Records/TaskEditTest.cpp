/*
 * Checks what a TaskEdit does to the short row and to the full detail of a task before the server
 * answers. Most tests decode a fixture, run one edit or a list through applying, and compare the
 * result with a copy changed by hand. A shared table serves both records, which differ mainly in
 * the checklist count: the row works from the flags inside the edit, while the detail can recount
 * its own steps. Further tests cover the lower-level applyingFieldChange and replacing, and the
 * equality and hash of edits.
 */
#include "KestroveKit/Records/TaskEdit.h"

#include "tests/support/kit/TaskFixtures.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// Decodes the fixture anew on each call, so a test may change the record it gets without affecting
// another.
TaskSummary serverRow() { return *decoded<TaskSummary>(taskSummaryFixture()); }
TaskDetail serverDetail() { return *decoded<TaskDetail>(taskDetailFixture()); }

// The fixture's people: Ada is the primary owner, Grace and Lin the co-owners, Claude the
// execution owner.
const Person ada{7, "Ada Lovelace", "AL", ActorKind::human};
// Co-owners are matched by id alone. Adding id 8 with another name, initials and kind leaves this
// entry as it is, and making Grace the primary owner does not take her out of the co-owners.
const Person grace{8, "Grace Hopper", "GH", ActorKind::human};
const Person lin{9, "Lin Wei", "LW", ActorKind::human};
// Not among the fixture's co-owners, so adding him appends an entry.
const Person otto{20, "Otto Brandt", "OB", ActorKind::human};

// The category decides the completion time: a move to a complete stage sets completedAt to the
// time of the move, and a move to the review or in-progress stage below empties it.
const Stage doneStage{504, "Done", StageCategory::complete, 1};
const Stage reviewStage{503, "Review", StageCategory::review, 0};
const Stage doingStage{502, "Doing", StageCategory::inProgress, 0};
const TaskLabel bugLabel{11, "Bug", RouteColour::red, 0, true, false};

// The fixture's fields 3 (Estimate, number) and 4 (Client contact, text), and two it lacks.
const TaskField estimate{3, "Estimate", TaskFieldKind::number, {}, 0};
// A value set through this field takes its name and kind from here, so the expected value says
// "Contact" whatever name the server's value carried.
const TaskField contact{4, "Contact", TaskFieldKind::text, {}, 1};
const TaskField launch{6, "Launch", TaskFieldKind::date, {}, 2};
// The option list does not limit an edit: "XXL" is stored although it is not offered, and the
// number 2.5 is stored under the select kind.
const TaskField size{7, "Size", TaskFieldKind::select, {"S", "M", "L"}, 3};

// An empty optional of the day's own type. Passed as a change it means "remove the day", which
// differs from giving no change.
const std::optional<CalendarDate> noDay;
// Default-constructed, so it carries no change and the server's day stays.
const OptionalChange<CalendarDate> keepDay;
const OptionalChange<CalendarDate> removeDay{noDay};
// Wraps the day twice: the inner optional says there is a day, the OptionalChange says that a
// change was given.
OptionalChange<CalendarDate> day(int y, int m, int d) { return std::optional(CalendarDate{y, m, d}); }

// Taking a JSONValue lets the cases pass a string or a number directly, and the stored JSON type
// follows from that argument.
TaskFieldValue fieldValue(std::int64_t id, std::string name, TaskFieldKind kind, JSONValue value)
{
    return {id, std::move(name), kind, std::move(value)};
}

template <class Record>
void expectSame(const Record& actual, const Record& expected)
{
    // The JSON forms and operator== must both agree, so a difference that one of them overlooks
    // still fails through the other.
    EXPECT_EQ(encodedAsJSON(actual), encodedAsJSON(expected));
    EXPECT_TRUE(actual == expected);
}

// What an edit does to each record, as changes to the server's copy; none leaves it as it was.
struct Expected {
    // An empty function means that this record must come out unchanged. The table tests then skip
    // the call and compare with the plain server copy, so {} as a whole stands for an edit without
    // effect on either record.
    std::function<void(TaskSummary&)> row;
    std::function<void(TaskDetail&)> detail;
};

// The same change to the fields both records share.
template <class Change>
Expected onBoth(Change change)
{
    // The change is copied into two functions with different parameter types, so it must be
    // callable with either record. That is why the cases pass lambdas taking auto&.
    return {change, change};
}

// For fields that the row does not show, such as the description or the co-owners; the null row
// function makes the row test demand an unchanged row.
Expected detailOnly(std::function<void(TaskDetail&)> change) { return {nullptr, std::move(change)}; }

struct EditCase {
    std::string name;
    TaskEdit edit;
    Expected expected;
};

const std::vector<EditCase>& editCases()
{
    // Built on the first call and then shared by the row test and the detail test, so a case added
    // here is checked against both records.
    static const std::vector<EditCase> cases{
        {"title untrimmed", TaskEdit::title("  Lobby board \n"),
         onBoth([](auto& t) { t.title = "  Lobby board \n"; })},
        {"title empty", TaskEdit::title(""), onBoth([](auto& t) { t.title = ""; })},

        {"description", TaskEdit::description("Flaps only."),
         detailOnly([](TaskDetail& t) { t.description = "Flaps only."; })},
        {"description removed", TaskEdit::description(std::nullopt),
         detailOnly([](TaskDetail& t) { t.description.reset(); })},
        {"acceptance criteria", TaskEdit::acceptanceCriteria("It turns."),
         detailOnly([](TaskDetail& t) { t.acceptanceCriteria = "It turns."; })},
        {"acceptance criteria removed", TaskEdit::acceptanceCriteria(std::nullopt),
         detailOnly([](TaskDetail& t) { t.acceptanceCriteria.reset(); })},

        {"stage complete", TaskEdit::stage(doneStage, at("2026-03-05T08:00:00Z")), onBoth([](auto& t) {
             // The one time given with the edit fills both stageChangedAt and completedAt.
             t.stage = doneStage;
             t.stageChangedAt = at("2026-03-05T08:00:00Z");
             t.completedAt = at("2026-03-05T08:00:00Z");
         })},
        {"stage in progress empties completion", TaskEdit::stage(doingStage, at("2026-03-05T08:00:00Z")),
         onBoth([](auto& t) {
             // completedAt is emptied because of the target's category; the stage the task came
             // from plays no part in the expectation.
             t.stage = doingStage;
             t.stageChangedAt = at("2026-03-05T08:00:00Z");
             t.completedAt.reset();
         })},

        {"label", TaskEdit::label(bugLabel), onBoth([](auto& t) { t.label = bugLabel; })},

        {"dates: due removed, start kept", TaskEdit::dates(keepDay, removeDay),
         onBoth([](auto& t) { t.dueOn.reset(); })},
        {"dates: start set, due kept", TaskEdit::dates(day(2026, 3, 2), keepDay),
         onBoth([](auto& t) { t.startsOn = CalendarDate{2026, 3, 2}; })},
        {"dates: start removed, due set", TaskEdit::dates(removeDay, day(2026, 4, 1)), onBoth([](auto& t) {
             // The two days are independent: one edit can remove the start and set the due day.
             // Only a side that carries a change is written.
             t.startsOn.reset();
             t.dueOn = CalendarDate{2026, 4, 1};
         })},
        {"dates: both kept", TaskEdit::dates(keepDay, keepDay), {}},

        {"field text replaces in place, name from the field", TaskEdit::field(contact, TaskFieldChange::text("Ola")),
         onBoth([](auto& t) { (*t.fields)[1] = fieldValue(4, "Contact", TaskFieldKind::text, "Ola"); })},
        {"field number appended", TaskEdit::field(size, TaskFieldChange::number(2.5)),
         onBoth([](auto& t) { t.fields->push_back(fieldValue(7, "Size", TaskFieldKind::select, 2.5)); })},
        {"field date as text", TaskEdit::field(launch, TaskFieldChange::date("2026-3-9")),
         onBoth([](auto& t) { t.fields->push_back(fieldValue(6, "Launch", TaskFieldKind::date, "2026-3-9")); })},
        {"field option not offered", TaskEdit::field(size, TaskFieldChange::option("XXL")),
         onBoth([](auto& t) { t.fields->push_back(fieldValue(7, "Size", TaskFieldKind::select, "XXL")); })},
        {"field text on a number field", TaskEdit::field(estimate, TaskFieldChange::text("lots")),
         onBoth([](auto& t) { (*t.fields)[0].value = "lots"; })},
        {"field cleared", TaskEdit::field(estimate, TaskFieldChange::clear()),
         onBoth([](auto& t) { t.fields->erase(t.fields->begin()); })},
        {"field cleared that has no value", TaskEdit::field(launch, TaskFieldChange::clear()), {}},

        {"primary owner who is a co-owner", TaskEdit::primaryOwner(grace),
         onBoth([](auto& t) { t.primaryOwner = grace; })},
        {"execution owner", TaskEdit::executionOwner(lin), onBoth([](auto& t) { t.executionOwner = lin; })},
        {"execution owner removed, agent kept", TaskEdit::executionOwner(std::nullopt),
         onBoth([](auto& t) { t.executionOwner.reset(); })},

        {"co-owner added", TaskEdit::addCoOwner(otto), detailOnly([](TaskDetail& t) { t.coOwners.push_back(otto); })},
        {"primary owner added as co-owner", TaskEdit::addCoOwner(ada),
         detailOnly([](TaskDetail& t) { t.coOwners.push_back(ada); })},
        {"co-owner already there under another name", TaskEdit::addCoOwner({8, "G. Hopper", "G", ActorKind::agent}),
         {}},
        {"co-owner removed", TaskEdit::removeCoOwner(8),
         detailOnly([](TaskDetail& t) { t.coOwners.erase(t.coOwners.begin()); })},
        {"co-owner removed who is not there", TaskEdit::removeCoOwner(7), {}},

        // The detail's steps are 1 (done) and 2 (not done) while the server's count says 2 of 3:
        // adding adjusts that count, ticking and removing recount the steps.
        {"done step added, lower position, last",
         TaskEdit::addStep({30, "Test", -1, true, at("2026-03-05T08:00:00Z"), lin}),
         {[](TaskSummary& t) { t.checklist = {3, 4}; },
          [](TaskDetail& t) {
              // The step goes to the end although its position of -1 is the lowest, as adding does
              // not sort. A done step raises both numbers of the server's count, 2 of 3 to 3 of 4;
              // a recount of the detail's steps would have given 2 of 3.
              t.checklistSteps.push_back({30, "Test", -1, true, at("2026-03-05T08:00:00Z"), lin});
              t.checklist = {3, 4};
          }}},
        {"new step added", TaskEdit::addStep(newChecklistStep(31, "Ship", 5)),
         {[](TaskSummary& t) { t.checklist = {2, 4}; },
          [](TaskDetail& t) {
              // newChecklistStep gives an open step without time or person, so only the total
              // rises, from 2 of 3 to 2 of 4.
              t.checklistSteps.push_back({31, "Ship", 5, false, std::nullopt, std::nullopt});
              t.checklist = {2, 4};
          }}},
        {"step ticked", TaskEdit::setStep(2, true, false, ada, at("2026-03-05T08:00:00Z")),
         {[](TaskSummary& t) { t.checklist = {3, 3}; },
          [](TaskDetail& t) {
              // The row goes from 2 to 3 done because the edit says the step is now done and was
              // not before. The detail recounts its two steps, both done by now, and gets 2 of 2.
              t.checklistSteps[1].done = true;
              t.checklistSteps[1].completedAt = at("2026-03-05T08:00:00Z");
              t.checklistSteps[1].completedBy = ada;
              t.checklist = {2, 2};
          }}},
        {"step ticked by nobody", TaskEdit::setStep(2, true, false, std::nullopt, at("2026-03-05T08:00:00Z")),
         {[](TaskSummary& t) { t.checklist = {3, 3}; },
          [](TaskDetail& t) {
              // A tick without a person still marks the step done and records the time.
              t.checklistSteps[1].done = true;
              t.checklistSteps[1].completedAt = at("2026-03-05T08:00:00Z");
              t.checklist = {2, 2};
          }}},
        {"step unticked", TaskEdit::setStep(1, false, true, ada, at("2026-03-05T08:00:00Z")),
         {[](TaskSummary& t) { t.checklist = {1, 3}; },
          [](TaskDetail& t) {
              // Unticking drops the time and the person, even though the edit carries both. The
              // row falls to 1 of 3, and the detail recounts to 0 of 2.
              t.checklistSteps[0].done = false;
              t.checklistSteps[0].completedAt.reset();
              t.checklistSteps[0].completedBy.reset();
              t.checklist = {0, 2};
          }}},
        {"done step ticked again", TaskEdit::setStep(1, true, true, lin, at("2026-03-05T08:00:00Z")),
         {nullptr,
          [](TaskDetail& t) {
              // Done before and after, so the row's count does not move and its function is null.
              // The detail still takes the new time and person, and its recount turns 2 of 3 into
              // 1 of 2 although no step changed state.
              t.checklistSteps[0].completedAt = at("2026-03-05T08:00:00Z");
              t.checklistSteps[0].completedBy = lin;
              t.checklist = {1, 2};
          }}},
        {"unknown step ticked", TaskEdit::setStep(99, true, false, ada, at("2026-03-05T08:00:00Z")),
         {[](TaskSummary& t) { t.checklist = {3, 3}; }, [](TaskDetail& t) { t.checklist = {1, 2}; }}},
        {"done step removed", TaskEdit::removeStep(1, true),
         {[](TaskSummary& t) { t.checklist = {1, 2}; },
          [](TaskDetail& t) {
              // The row subtracts from both numbers, 2 of 3 to 1 of 2, because the edit says the
              // step was done. The detail recounts the one open step left as 0 of 1.
              t.checklistSteps.erase(t.checklistSteps.begin());
              t.checklist = {0, 1};
          }}},
        {"open step removed", TaskEdit::removeStep(2, false),
         {[](TaskSummary& t) { t.checklist = {2, 2}; },
          [](TaskDetail& t) {
              // An open step lowers only the total on the row, 2 of 3 to 2 of 2. The detail is
              // left with the done step and gets 1 of 1.
              t.checklistSteps.pop_back();
              t.checklist = {1, 1};
          }}},
        {"unknown step removed", TaskEdit::removeStep(99, true),
         {[](TaskSummary& t) { t.checklist = {1, 2}; }, [](TaskDetail& t) { t.checklist = {1, 2}; }}},
    };
    return cases;
}

TEST(TaskEditTest, EachEditChangesItsFieldsOfTheRowAndNothingElse)
{
    // One const copy serves the whole loop, so applying has to return a new record and cases
    // cannot influence each other. The row holds no steps to look up, so an unknown id counts like
    // a known one: ticking step 99 gives 3 of 3, removing it as done gives 1 of 2.
    const TaskSummary server = serverRow();
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.name);
        TaskSummary expected = server;
        if (c.expected.row)
            c.expected.row(expected);
        expectSame(applying(server, c.edit), expected);
    }
}

TEST(TaskEditTest, EachEditChangesItsFieldsOfTheDetailAndNothingElse)
{
    // The detail recounts even when the step id is not found: ticking or removing step 99 leaves
    // both steps alone but changes the count from 2 of 3 to 1 of 2.
    const TaskDetail server = serverDetail();
    for (const EditCase& c : editCases()) {
        SCOPED_TRACE(c.name);
        // Starts from the full server copy, so a field that the case does not mention is checked
        // to be unchanged as well.
        TaskDetail expected = server;
        if (c.expected.detail)
            c.expected.detail(expected);
        expectSame(applying(server, c.edit), expected);
    }
}

TEST(TaskEditTest, EditsApplyInListOrder)
{
    // Several edits touch the same thing twice, so a wrong order shows in the result: the later
    // title and stage must win, step 31 must exist before it can be ticked, and Grace must be
    // removed before she is added again.
    const std::vector<TaskEdit> edits{
        TaskEdit::title("First"),
        TaskEdit::stage(doneStage, at("2026-03-05T08:00:00Z")),
        TaskEdit::field(contact, TaskFieldChange::text("Ola")),
        TaskEdit::title("Second"),
        TaskEdit::stage(reviewStage, at("2026-03-06T09:30:00Z")),
        TaskEdit::executionOwner(std::nullopt),
        TaskEdit::executionOwner(lin),
        TaskEdit::field(contact, TaskFieldChange::clear()),
        TaskEdit::addStep(newChecklistStep(31, "Ship", 5)),
        TaskEdit::setStep(31, true, false, ada, at("2026-03-06T10:00:00Z")),
        TaskEdit::removeCoOwner(8),
        TaskEdit::addCoOwner(grace),
    };
    // Holds the end state of the fields found on both records; the checklist and the co-owners are
    // set apart below because they differ.
    const auto shared = [](auto& t) {
        t.title = "Second";
        t.stage = reviewStage;
        t.stageChangedAt = at("2026-03-06T09:30:00Z");
        // The first move set the completion time, and the later move to review must empty it
        // again.
        t.completedAt.reset();
        t.executionOwner = lin;
        // The contact value is the last in the fixture's list. It is replaced in place by "Ola"
        // and then cleared, so the list ends one shorter.
        t.fields->pop_back();
    };

    const TaskSummary row = serverRow();
    TaskSummary expectedRow = row;
    shared(expectedRow);
    // From 2 of 3, the new open step gives 2 of 4, and its tick gives 3 of 4.
    expectedRow.checklist = {3, 4};
    expectSame(applying(row, edits), expectedRow);

    const TaskDetail detail = serverDetail();
    TaskDetail expectedDetail = detail;
    shared(expectedDetail);
    // Removing and adding again moves Grace from the front to the end, since an added co-owner is
    // appended.
    expectedDetail.coOwners = {lin, grace};
    expectedDetail.checklistSteps.push_back({31, "Ship", 5, true, at("2026-03-06T10:00:00Z"), ada});
    // Adding gives 2 of 4 first, but the tick then recounts the three steps present, of which 1
    // and 31 are done. The last edit that recounts decides the detail's number.
    expectedDetail.checklist = {2, 3};
    expectSame(applying(detail, edits), expectedDetail);
}

// With no edit there is no recount either: the detail keeps the server's 2 of 3 although its own
// two steps would give 1 of 2.
TEST(TaskEditTest, NoEditsLeaveTheServerCopies)
{
    expectSame(applying(serverRow(), std::vector<TaskEdit>{}), serverRow());
    expectSame(applying(serverDetail(), std::vector<TaskEdit>{}), serverDetail());
}

// The row trusts the edits' flags: its count is never recounted, done may pass total, and
// neither goes below 0.
TEST(TaskEditTest, RowChecklistCountFollowsTheEditsFlags)
{
    struct Case {
        ChecklistCount before;
        TaskEdit edit;
        ChecklistCount after;
    };
    const Instant now = at("2026-03-05T08:00:00Z");
    // The flags alone move the count. A tick with wasDone false takes 3 of 3 to 4 of 3, and an
    // untick with wasDone true from 0 done stays at 0 instead of reaching -1. The lower limit also
    // applies where the edit adds nothing: {1, -1} becomes {1, 0} on a repeated tick, and {-2, -3}
    // plus one open step becomes {0, 0}.
    const std::vector<Case> cases{
        {{2, 3}, TaskEdit::addStep({30, "Test", 0, true, now, ada}), {3, 4}},
        {{2, 3}, TaskEdit::addStep(newChecklistStep(30, "Test", 0)), {2, 4}},
        {{-2, -3}, TaskEdit::addStep(newChecklistStep(30, "Test", 0)), {0, 0}},
        {{3, 3}, TaskEdit::setStep(1, true, true, ada, now), {3, 3}},
        {{3, 3}, TaskEdit::setStep(1, true, false, ada, now), {4, 3}},
        {{0, 2}, TaskEdit::setStep(1, false, true, ada, now), {0, 2}},
        {{1, 2}, TaskEdit::setStep(1, false, false, ada, now), {1, 2}},
        {{1, -1}, TaskEdit::setStep(1, true, true, ada, now), {1, 0}},
        {{1, 1}, TaskEdit::removeStep(1, true), {0, 0}},
        {{0, 0}, TaskEdit::removeStep(1, true), {0, 0}},
        {{1, 3}, TaskEdit::removeStep(1, false), {1, 2}},
    };
    for (const Case& c : cases) {
        // These cases have no names, so a failure is identified by the index of the edit's kind
        // and the count it started from.
        SCOPED_TRACE("case " + std::to_string(c.edit.value.index()) + " from " + std::to_string(c.before.done) +
                     "/" + std::to_string(c.before.total));
        TaskSummary row = serverRow();
        row.checklist = c.before;
        // Copied after the starting count is set, so the checklist is the only field that may
        // differ from the input.
        TaskSummary expected = row;
        expected.checklist = c.after;
        expectSame(applying(row, c.edit), expected);
    }
}

TEST(TaskEditTest, StageMovesOutOfCompleteEmptyTheCompletionTime)
{
    const std::vector<TaskEdit> edits{TaskEdit::stage(doneStage, at("2026-03-05T08:00:00Z")),
                                      TaskEdit::stage(reviewStage, at("2026-03-06T09:30:00Z"))};
    const TaskSummary row = applying(serverRow(), edits);
    EXPECT_EQ(row.stage, reviewStage);
    EXPECT_EQ(row.stageChangedAt, at("2026-03-06T09:30:00Z"));
    EXPECT_FALSE(row.completedAt.has_value());
    // A stage move leaves these three fields at the server's values; the edit does not work out a
    // new position, readiness or update time.
    EXPECT_EQ(row.position, serverRow().position);
    EXPECT_EQ(row.readinessStatus, serverRow().readinessStatus);
    EXPECT_EQ(row.updatedAt, serverRow().updatedAt);

    // Only the first move is applied here, which shows that the completion time really was set
    // before the second move emptied it above.
    const TaskDetail detail = applying(serverDetail(), std::vector<TaskEdit>{edits[0]});
    EXPECT_EQ(detail.completedAt, at("2026-03-05T08:00:00Z"));
    EXPECT_EQ(detail.stageChangedAt, at("2026-03-05T08:00:00Z"));
}

TEST(TaskEditTest, FieldEditsOnARecordWithoutValuesGiveAPresentList)
{
    TaskSummary row = serverRow();
    // An absent list is a different state from an empty one, and a field edit turns the first into
    // the second or into a list with one value.
    row.fields.reset();
    TaskDetail detail = serverDetail();
    detail.fields.reset();
    const std::vector<TaskFieldValue> one{fieldValue(4, "Contact", TaskFieldKind::text, "Ola")};

    EXPECT_EQ(applying(row, TaskEdit::field(contact, TaskFieldChange::text("Ola"))).fields, one);
    EXPECT_EQ(applying(detail, TaskEdit::field(contact, TaskFieldChange::text("Ola"))).fields, one);
    // The expected value is wrapped in an optional on purpose: clearing a field on a record
    // without values gives a list that is present and empty, not an absent one.
    EXPECT_EQ(applying(row, TaskEdit::field(contact, TaskFieldChange::clear())).fields,
              std::optional(std::vector<TaskFieldValue>{}));
    EXPECT_EQ(applying(detail, TaskEdit::field(contact, TaskFieldChange::clear())).fields,
              std::optional(std::vector<TaskFieldValue>{}));
}

TEST(TaskEditTest, FieldChangesSetReplaceAndClearValues)
{
    // first and second share the contact field's id but have an outdated name and kind. This shows
    // that values are matched by id, and that a replaced value takes name and kind from the field
    // definition.
    const TaskFieldValue first = fieldValue(4, "Old name", TaskFieldKind::unknown, "a");
    const TaskFieldValue other = fieldValue(3, "Estimate", TaskFieldKind::number, 5);
    const TaskFieldValue second = fieldValue(4, "Old name", TaskFieldKind::unknown, "b");
    const TaskFieldValue ola = fieldValue(4, "Contact", TaskFieldKind::text, "Ola");
    struct Case {
        std::string name;
        std::vector<TaskFieldValue> before;
        TaskFieldChange change;
        std::vector<TaskFieldValue> after;
    };
    // Setting and clearing treat duplicates differently: setting replaces only the first value
    // with the id and leaves the second, while clearing removes both. With no match, setting
    // appends and clearing changes nothing.
    const std::vector<Case> cases{
        {"set on none", {}, TaskFieldChange::text("Ola"), {ola}},
        {"set appends after others", {other}, TaskFieldChange::text("Ola"), {other, ola}},
        {"replaces only the first of two", {first, other, second}, TaskFieldChange::text("Ola"), {ola, other, second}},
        {"number stored as a number", {other}, TaskFieldChange::number(-0.5),
         {other, fieldValue(4, "Contact", TaskFieldKind::text, -0.5)}},
        {"clear removes every value of the field", {first, other, second}, TaskFieldChange::clear(), {other}},
        {"clear on none", {}, TaskFieldChange::clear(), {}},
        {"clear keeps other fields", {other}, TaskFieldChange::clear(), {other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate copy of the input, compared again after the call to show that
        // applyingFieldChange leaves its argument as it was.
        const std::vector<TaskFieldValue> before = c.before;
        const std::vector<TaskFieldValue> after = applyingFieldChange(contact, c.change, before);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(before, c.before);
    }
    // The kind of change decides the JSON type, not the kind of the field: on this text field a
    // number stays a JSON number, and a date is kept as a string.
    EXPECT_TRUE(applyingFieldChange(contact, TaskFieldChange::number(3), {})[0].value.isNumber());
    EXPECT_TRUE(applyingFieldChange(contact, TaskFieldChange::date("2026-03-09"), {})[0].value.isString());
}

TEST(TaskEditTest, ReplacingTellsAnEmptiedFieldFromOneNotGiven)
{
    const TaskSummary row = serverRow();
    // With no member given, replacing must return the record as it is.
    expectSame(replacing(row, {}), row);
    TaskSummary emptiedRow = row;
    emptiedRow.stageChangedAt.reset();
    emptiedRow.completedAt.reset();
    emptiedRow.label.reset();
    emptiedRow.startsOn.reset();
    emptiedRow.dueOn.reset();
    emptiedRow.fields.reset();
    emptiedRow.executionOwner.reset();
    // Each member is given an empty optional of its own type, which counts as a change to "no
    // value"; a member left out keeps the server's value. Designated initialisers have to follow
    // the order in which the members are declared.
    expectSame(replacing(row, {.stageChangedAt = std::optional<Instant>{},
                               .completedAt = std::optional<Instant>{},
                               .label = std::optional<TaskLabel>{},
                               .startsOn = noDay,
                               .dueOn = noDay,
                               .fields = std::optional<std::vector<TaskFieldValue>>{},
                               .executionOwner = std::optional<Person>{}}),
               emptiedRow);

    const TaskDetail detail = serverDetail();
    expectSame(replacing(detail, {}), detail);
    TaskDetail emptiedDetail = detail;
    emptiedDetail.description.reset();
    emptiedDetail.acceptanceCriteria.reset();
    emptiedDetail.stageChangedAt.reset();
    emptiedDetail.completedAt.reset();
    emptiedDetail.label.reset();
    emptiedDetail.startsOn.reset();
    emptiedDetail.dueOn.reset();
    emptiedDetail.fields.reset();
    emptiedDetail.executionOwner.reset();
    // The detail takes the same changes as the row and also the two texts that only it has.
    expectSame(replacing(detail, {.description = std::optional<std::string>{},
                                  .acceptanceCriteria = std::optional<std::string>{},
                                  .stageChangedAt = std::optional<Instant>{},
                                  .completedAt = std::optional<Instant>{},
                                  .label = std::optional<TaskLabel>{},
                                  .startsOn = noDay,
                                  .dueOn = noDay,
                                  .fields = std::optional<std::vector<TaskFieldValue>>{},
                                  .executionOwner = std::optional<Person>{}}),
               emptiedDetail);
}

TEST(TaskEditTest, EqualEditsHashAlikeAndEveryPayloadFieldCounts)
{
    const Instant now = at("2026-03-05T08:00:00Z");
    // Same id as Ada but other initials. Edits compare the whole person, unlike the co-owner list,
    // which goes by id.
    const Person adaRenamed{7, "Ada Lovelace", "A", ActorKind::human};
    TaskLabel bugForAgents = bugLabel;
    bugForAgents.defaultForAgents = true;
    const ChecklistStep step{30, "Test", 0, true, now, ada};
    // Differs from step in the completion time alone, by one second, so the pair fails if that
    // field is left out of the comparison or the hash.
    ChecklistStep stepLater = step;
    stepLater.completedAt = at("2026-03-05T08:00:01Z");
    struct Case {
        std::string name;
        TaskEdit a;
        TaskEdit b;
        bool equal;
    };
    // Unequal pairs mostly differ in one point, so that a field dropped from the comparison shows
    // up. The kind of edit counts too: the same "Board" as title and as description, or id 8 as
    // co-owner and as step, are different edits. An é written as one character or as e plus a
    // combining accent makes equal titles, so the hash must agree for both spellings.
    const std::vector<Case> cases{
        {"same title", TaskEdit::title("Board"), TaskEdit::title("Board"), true},
        {"canonically equivalent titles", TaskEdit::title("Caf\u00e9"), TaskEdit::title("Cafe\u0301"), true},
        {"other title", TaskEdit::title("Board"), TaskEdit::title("board"), false},
        {"title and description of one text", TaskEdit::title("Board"), TaskEdit::description("Board"), false},
        {"description none and empty", TaskEdit::description(std::nullopt), TaskEdit::description(""), false},
        {"description and criteria", TaskEdit::description("x"), TaskEdit::acceptanceCriteria("x"), false},
        {"same stage move", TaskEdit::stage(doneStage, now), TaskEdit::stage(doneStage, now), true},
        {"stage move at another time", TaskEdit::stage(doneStage, now),
         TaskEdit::stage(doneStage, now + std::chrono::milliseconds(1)), false},
        {"stage of another position", TaskEdit::stage(doneStage, now),
         TaskEdit::stage({504, "Done", StageCategory::complete, 2}, now), false},
        {"label flags", TaskEdit::label(bugLabel), TaskEdit::label(bugForAgents), false},
        {"dates kept and removed", TaskEdit::dates(keepDay, removeDay), TaskEdit::dates(keepDay, keepDay), false},
        {"dates swapped", TaskEdit::dates(keepDay, removeDay), TaskEdit::dates(removeDay, keepDay), false},
        {"same dates", TaskEdit::dates(day(2026, 3, 2), removeDay), TaskEdit::dates(day(2026, 3, 2), removeDay),
         true},
        {"other day", TaskEdit::dates(day(2026, 3, 2), keepDay), TaskEdit::dates(day(2026, 3, 3), keepDay), false},
        {"same field change", TaskEdit::field(size, TaskFieldChange::option("M")),
         TaskEdit::field(size, TaskFieldChange::option("M")), true},
        {"text and option of one text", TaskEdit::field(size, TaskFieldChange::text("M")),
         TaskEdit::field(size, TaskFieldChange::option("M")), false},
        {"field options differ", TaskEdit::field(size, TaskFieldChange::clear()),
         TaskEdit::field({7, "Size", TaskFieldKind::select, {"S", "M"}, 3}, TaskFieldChange::clear()), false},
        {"person's initials", TaskEdit::primaryOwner(ada), TaskEdit::primaryOwner(adaRenamed), false},
        {"primary and co-owner", TaskEdit::primaryOwner(ada), TaskEdit::addCoOwner(ada), false},
        {"execution owner none", TaskEdit::executionOwner(std::nullopt), TaskEdit::executionOwner(std::nullopt),
         true},
        {"same co-owner removed", TaskEdit::removeCoOwner(8), TaskEdit::removeCoOwner(8), true},
        {"co-owner and step removed", TaskEdit::removeCoOwner(8), TaskEdit::removeStep(8, false), false},
        {"step completion time", TaskEdit::addStep(step), TaskEdit::addStep(stepLater), false},
        {"same tick", TaskEdit::setStep(1, true, false, ada, now), TaskEdit::setStep(1, true, false, ada, now), true},
        {"tick wasDone", TaskEdit::setStep(1, true, false, ada, now), TaskEdit::setStep(1, true, true, ada, now),
         false},
        {"tick by nobody", TaskEdit::setStep(1, true, false, ada, now),
         TaskEdit::setStep(1, true, false, std::nullopt, now), false},
        {"removed step wasDone", TaskEdit::removeStep(1, true), TaskEdit::removeStep(1, false), false},
    };
    const std::hash<TaskEdit> hash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equality is checked in both directions, as it must not depend on which edit stands on
        // the left.
        EXPECT_EQ(c.b == c.a, c.equal);
        // Equal edits must have equal hashes. For the unequal pairs this asks more than a hash has
        // to promise in general, so a changed hash function that makes one of these pairs collide
        // fails here.
        EXPECT_EQ(hash(c.a) == hash(c.b), c.equal);
    }
}

} // namespace
} // namespace kestrove::test
