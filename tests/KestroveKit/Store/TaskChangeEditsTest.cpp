/*
 * Checks how the store turns a bundle of wanted changes into the edits it can show by itself, and
 * how it finds a person by id. The fixture fills one store with an account, the company's people,
 * Project 17, the full Task 1 and a bare list row for Task 2, so that each source knows somebody
 * the others do not. The tests then call taskEditsForChanges and knownPerson directly and compare
 * what comes back, without starting an operation or answering a request.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include "KestroveKit/Records/TaskEdit.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const Person ada{7, "Ada Lovelace", "AL", ActorKind::human};
const Person grace{8, "Grace Hopper", "GH", ActorKind::human};
const Person lin{9, "Lin Wei", "LW", ActorKind::human};
const Person claude{12, "Claude for Ada", "CA", ActorKind::agent};
const Person ola{13, "Ola Berg", "OB", ActorKind::human};
const Person mara{40, "Mara Quint", "MQ", ActorKind::human};
const TaskLabel client{9, "Client", RouteColour::purple, 2, false, false};
const TaskField size{3, "Size", TaskFieldKind::select, {"S", "M"}, 1};
const TaskField effort{7, "Effort", TaskFieldKind::number, {}, 2};
const CalendarDate march9{2026, 3, 9};

class TaskChangeEditsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Account account;
        account.id = ada.id;
        account.name = ada.name;
        account.initials = ada.initials;
        account.kind = ada.kind;
        store->setAccount(account);
        // The company's people win over the older name on the Task.
        store->setPeople({grace});

        ProjectDetail project;
        project.id = 17;
        project.labels = std::vector<TaskLabel>{client};
        project.fields = std::vector<TaskField>{size, effort};
        // Mara is set up nowhere else, so finding her proves that the lookup went through the
        // Project's members.
        project.members = {Membership{80, mara, ProjectRole::guest}};
        store->storeProjectDetail(project);

        TaskDetail task;
        task.id = 1;
        task.projectId = 17;
        task.primaryOwner = lin;
        task.executionOwner = claude;
        // Id 8 carries another name here than in the company's people, which lets a test tell
        // which copy was picked. Ola is known through this list alone.
        task.coOwners = {Person{8, "Grace (old name)", "G", ActorKind::human}, ola};
        store->storeServerTask(task);

        // Task 2 has a Project but no detail, so its owners stay unknown while its Project can
        // still be found.
        TaskSummary listed;
        listed.id = 2;
        listed.projectId = 17;
        store->storeServerList({listed}, 17);
    }
};

TEST_F(TaskChangeEditsTest, AWholeChangeInItsFixedOrder)
{
    TaskChanges changes;
    // Field 11 is not among the Project's fields, so no edit is expected for it, while fields 3
    // and 7 get theirs.
    changes.fieldValues = {{7, TaskFieldChange::number(5)}, {3, TaskFieldChange::option("M")},
                           {11, TaskFieldChange::text("not a field of the Project")}};
    changes.dueOn = DateChange::set(march9);
    changes.labelId = 9;
    changes.executionOwner = Assignment::id(12);
    changes.primaryOwnerId = 8;
    changes.acceptanceCriteria = "Shows on the lobby screen";
    changes.description = "Board";
    changes.title = "Lobby board";
    // The deliverable and the parent are set as well, yet the expected list holds no edit for
    // either.
    changes.deliverable = Assignment::id(305);
    changes.parent = Assignment::none();

    // The changes above are filled in a different order, so a result that followed the assignments
    // would fail. The start date was never touched, hence the nullopt beside March 9.
    const std::vector<TaskEdit> expected{
        TaskEdit::title("Lobby board"),
        TaskEdit::description("Board"),
        TaskEdit::acceptanceCriteria("Shows on the lobby screen"),
        TaskEdit::primaryOwner(grace),
        TaskEdit::executionOwner(claude),
        TaskEdit::label(client),
        TaskEdit::dates(std::nullopt, march9),
        TaskEdit::field(size, TaskFieldChange::option("M")),
        TaskEdit::field(effort, TaskFieldChange::number(5)),
    };
    EXPECT_EQ(store->taskEditsForChanges(changes, 1), expected);
}

TEST_F(TaskChangeEditsTest, PartsTheStoreCannotShowAreLeftToTheAnswer)
{
    // Ids 99 and 98 and label 4 match nothing in the store. Each such part is skipped alone, and
    // the title still gets its edit.
    TaskChanges unknownPeople;
    unknownPeople.title = "Renamed";
    unknownPeople.primaryOwnerId = 99;
    unknownPeople.executionOwner = Assignment::id(98);
    unknownPeople.labelId = 4;
    EXPECT_EQ(store->taskEditsForChanges(unknownPeople, 1), std::vector<TaskEdit>{TaskEdit::title("Renamed")});

    // Task 5 is loaded nowhere: no Project, so no label or field; clearing people needs nobody.
    TaskChanges unplaced;
    unplaced.executionOwner = Assignment::none();
    unplaced.labelId = 9;
    unplaced.fieldValues = {{3, TaskFieldChange::clear()}};
    unplaced.startsOn = DateChange::clear();
    // The two empty arguments differ: the empty optional date says the start is cleared, the plain
    // nullopt says the due date is left as it was.
    const std::vector<TaskEdit> expected{TaskEdit::executionOwner(std::nullopt),
                                         TaskEdit::dates(std::optional<CalendarDate>{}, std::nullopt)};
    EXPECT_EQ(store->taskEditsForChanges(unplaced, 5), expected);
}

TEST_F(TaskChangeEditsTest, KnownPeopleInTheirOrderOfTrust)
{
    struct Case {
        std::int64_t personId;
        std::int64_t taskId;
        std::optional<Person> expected;
    };
    // Where a person has several sources, the expected value shows which one wins: id 8 on Task 1
    // must give "Grace Hopper", not "Grace (old name)".
    const std::vector<Case> cases{
        {8, 1, grace},          // the company's people before the Task's older copy
        {7, 1, ada},            // the signed-in account
        {40, 1, mara},          // a member of the Task's Project
        {40, 2, mara},          // the Project found through the list row alone
        {9, 1, lin},            // the Task's primary owner
        {12, 1, claude},        // its execution owner
        {13, 1, ola},           // a co-owner
        {9, 2, std::nullopt},   // the people on a Task need its whole record
        {99, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("person " + std::to_string(c.personId) + " on Task " + std::to_string(c.taskId));
        EXPECT_EQ(store->knownPerson(c.personId, c.taskId), c.expected);
    }
}

} // namespace
} // namespace kestrove::test
