/*
 * Checks the values the task inspector shows (section order, captions, menus, client lines, times)
 * by calling plain model functions, with no widget on screen. Task data starts as a JSON fixture
 * that a small "bend" function edits before sectionsTask turns it into a TaskDetail; that detail
 * then goes to the model under test, together with facts the task doesn't carry, such as the
 * project, the account or a running stop. Tables of cases put the case name in each failure
 * message, since one loop runs many rows. The ownership tests share a fixture class whose people
 * and account are read on each call, so a test changes them before it builds its model.
 */
#include "Kestrove/Inspector/InspectorClientModel.h"
#include "Kestrove/Inspector/InspectorOwnershipModel.h"
#include "Kestrove/Inspector/TaskInspectorModel.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// A name of this file's own: the batched build puts other tests' aliases beside it.
using ModelSection = app::InspectorSectionKind;

using app::InspectorSectionKind;
using nlohmann::json;

// Reduces the sections to their kinds and keeps their order, so one comparison catches a missing
// section, an extra one and a wrong position alike.
std::vector<InspectorSectionKind> kindsOf(const std::vector<app::InspectorSection>& sections)
{
    std::vector<InspectorSectionKind> kinds;
    for (const auto& section : sections) kinds.push_back(section.kind);
    return kinds;
}

// ---- Frame ---------------------------------------------------------------------------------------

TEST(TaskInspectorFrame, SectionsStandInOrderAndOnlyWhenTheirConditionHolds)
{
    struct Case {
        const char* name;
        // Edits the fixture's JSON before it is parsed, which lets a row drop a key altogether or
        // set it to null. The first row passes an empty function and so takes the fixture as it
        // stands.
        std::function<void(json&)> bend;
        app::InspectorFrameInputs inputs;
        std::vector<InspectorSectionKind> expected;
    };
    // The client section is dropped both when the key is erased (second row) and when it is null
    // (last row). The last row also sets both input flags: with the first one on, agentContext
    // stays away even though the second, which the first row has on too, would otherwise go with
    // it.
    const std::vector<Case> cases{
        {"everything", {}, {false, true},
         {ModelSection::ownership, ModelSection::details, ModelSection::client, ModelSection::maintenance, ModelSection::readiness, ModelSection::code, ModelSection::agentContext}},
        {"no client: Maintenance follows Details", [](json& t) { t.erase("client"); }, {},
         {ModelSection::ownership, ModelSection::details, ModelSection::maintenance, ModelSection::readiness, ModelSection::code, ModelSection::agentContext}},
        {"no maintenance", [](json& t) { t.erase("maintenance"); }, {},
         {ModelSection::ownership, ModelSection::details, ModelSection::client, ModelSection::readiness, ModelSection::code, ModelSection::agentContext}},
        {"a guest: the footer follows Code", [](json& t) { t["client"] = nullptr; }, {true, true},
         {ModelSection::ownership, ModelSection::details, ModelSection::maintenance, ModelSection::readiness, ModelSection::code}},
    };
    for (const auto& c : cases) {
        const auto sections = app::inspectorSections(sectionsTask(c.bend), c.inputs);
        EXPECT_EQ(kindsOf(sections), c.expected) << c.name;
    }
}

TEST(TaskInspectorFrame, OwnershipStandsFirstWithoutHairlineAndTheOthersCarryTheirFrame)
{
    // The second flag is off here, which is why the last section carries no token label. The final
    // check of this test builds the sections again with only that flag turned on.
    const auto sections = app::inspectorSections(sectionsTask(), {false, false});
    // Has to stop the test on a wrong count, because the checks below index up to sections[6].
    ASSERT_EQ(sections.size(), 7U);
    EXPECT_EQ(sections[0].title, "Ownership");
    EXPECT_FALSE(sections[0].hairline);
    EXPECT_EQ(sections[0].spaceAbove, 16);
    // Starts at 1 because Ownership, at index 0, is the exception checked above: no hairline and
    // 16 above it instead of 20.
    for (std::size_t i = 1; i < sections.size(); ++i) {
        EXPECT_TRUE(sections[i].hairline) << sections[i].title;
        EXPECT_EQ(sections[i].spaceAbove, 20) << sections[i].title;
    }
    const auto code = sections[5];
    // Pins the index to its kind before the texts are compared. The bare indices below lean on the
    // same full order: 1 is Details, 4 is Readiness and 6 is the agent context.
    ASSERT_EQ(code.kind, ModelSection::code);
    EXPECT_EQ(code.help, "The coding agent links them here when it opens a pull request. Merging stays with people.");
    EXPECT_EQ(code.contentSpacing, 8);
    EXPECT_EQ(sections[4].contentSpacing, 4) << "Readiness";
    EXPECT_EQ(sections[1].contentSpacing, 0) << "Details";
    EXPECT_FALSE(sections[6].tokenLabel) << "no pack loaded: the title alone";
    EXPECT_TRUE(app::inspectorSections(sectionsTask(), {false, true})[6].tokenLabel);
}

// ---- Maintenance -------------------------------------------------------------------------------

TEST(TaskInspectorMaintenance, CountsCompleteSubtasksAndShowsNoProgressWithoutThem)
{
    // Builds a subtask from the summary fixture and replaces its id and stage. The stage id is
    // derived from the subtask's, so subtask 2 stands in stage 502, and the stage's name is the
    // same throughout: only the category tells a complete subtask from an open one.
    const auto subtask = [](std::int64_t id, const char* category) {
        json s = taskSummaryFixture();
        s["id"] = id;
        s["stage"] = stageJSON(500 + id, "Stage", category, 0);
        return s;
    };
    struct Case {
        const char* name;
        json subtasks;
        // Holds done and total, in that order. An empty value means that no progress is expected
        // at all, which differs from 0 of 0; the line is then not compared.
        std::optional<std::pair<std::int64_t, std::int64_t>> progress;
        std::string line;
    };
    // Only the category "complete" counts as done. In the second row "review" and "in_progress"
    // raise the total but not the count, which gives 1 of 3.
    const std::vector<Case> cases{
        {"none", json::array(), std::nullopt, ""},
        {"one of three complete",
         json::array({subtask(1, "complete"), subtask(2, "review"), subtask(3, "in_progress")}),
         std::pair<std::int64_t, std::int64_t>{1, 3}, "1 of 3 complete"},
        {"all complete", json::array({subtask(1, "complete"), subtask(2, "complete")}),
         std::pair<std::int64_t, std::int64_t>{2, 2}, "2 of 2 complete"},
    };
    for (const auto& c : cases) {
        const auto facts = app::MaintenanceFacts::of(sectionsTask([&](json& t) { t["subtasks"] = c.subtasks; }));
        ASSERT_TRUE(facts) << c.name;
        // The small changes and the capacity come from the task's maintenance entry and not from
        // its subtasks: they stay 3 and 8 in the rows with no subtasks, with three and with two.
        EXPECT_EQ(facts->maintenance.smallChanges, 3) << c.name;
        EXPECT_EQ(facts->maintenance.capacity, 8) << c.name;
        EXPECT_EQ(facts->explanation,
                  "Small changes a coding agent made: no new behaviour, no product decision. This Task completes once "
                  "all of them are complete.");
        // Both sides must agree on whether there is progress before either is dereferenced. The
        // row without subtasks ends at the next line.
        ASSERT_EQ(facts->progress.has_value(), c.progress.has_value()) << c.name;
        if (!c.progress) continue;
        EXPECT_EQ(facts->progress->done, c.progress->first) << c.name;
        EXPECT_EQ(facts->progress->total, c.progress->second) << c.name;
        EXPECT_EQ(facts->progress->completeLine, c.line) << c.name;
    }
    // A task without a maintenance entry yields no facts at all, not facts filled with zeros.
    EXPECT_FALSE(app::MaintenanceFacts::of(sectionsTask([](json& t) { t.erase("maintenance"); })));
}

TEST(TaskInspectorFooter, WritesBothTimesInTheUsersTimeReference)
{
    const auto task = sectionsTask();
    // Tokyo is passed here too, yet the expected text is formatted with UTC: under the zulu
    // reference the given zone must have no effect.
    const auto zulu = app::InspectorFooter::of(task, TimeReference::zulu, "en_GB", "Asia/Tokyo");
    EXPECT_EQ(zulu.created, "Created " + app::formatDayAndTime(task.createdAt, TimeReference::zulu, "en_GB", "UTC"));
    EXPECT_EQ(zulu.updated, "Updated Wed, 4 Mar, 16:41Z");
    const auto local = app::InspectorFooter::of(task, TimeReference::local, "en_GB", "Asia/Tokyo");
    // 16:41Z plus Tokyo's nine hours is 01:41 on the next day, so the weekday and the date have to
    // move along with the hour. The local form carries no Z.
    EXPECT_EQ(local.updated, "Updated Thu, 5 Mar, 01:41") << "the Tokyo day, not the UTC one";
}

// ---- Ownership ---------------------------------------------------------------------------------

Person ownershipPerson(std::int64_t id, std::string name)
{
    return sectionsPerson(id, std::move(name), "X");
}

// The role is that of the signed-in user in the project and is independent of the member list, so
// the client tests can pass an empty list and vary the role alone.
ProjectDetail teamProject(const std::vector<std::pair<Person, ProjectRole>>& members,
                          std::optional<ProjectRole> myRole = ProjectRole::member)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Kestrel Vista";
    project.role = myRole;
    // Membership ids count up from 1, taken from the list's size before each insertion. They are
    // separate from the person ids: person 30 in first place gets membership 1.
    for (const auto& [person, role] : members)
        project.members.push_back(Membership{static_cast<std::int64_t>(project.members.size() + 1), person, role});
    return project;
}

// Writes a divider as "---" so that a comparison also covers where the dividers stand, not just
// the labels.
std::vector<std::string> labelsOf(const app::OwnerMenu& menu)
{
    std::vector<std::string> labels;
    for (const auto& item : menu.items) labels.push_back(item.divider() ? "---" : item.label);
    return labels;
}

// Ada (7) is the Primary Owner, Claude for Ada (12) the Execution Owner through Claude Code,
// Grace (8) and Lin (9) co-owners.
class InspectorOwnershipModelTest : public ::testing::Test {
protected:
    // The order is neither by name nor by id, so a menu that sorted this list would fail the tests
    // that expect it unchanged. Lin Wei is left out although he is a co-owner and the signed-in
    // account.
    std::vector<Person> people{ownershipPerson(20, "Zed"), ownershipPerson(7, "Ada Lovelace"),
                               ownershipPerson(8, "Grace Hopper"), ownershipPerson(21, "Bo")};
    std::optional<Account> account = [] {
        Account a;
        a.id = 9;
        a.name = "Lin Wei";
        a.initials = "LW";
        a.kind = ActorKind::human;
        return a;
    }();

    // The permissions are written first and the case's own edit runs after them, so a bend can
    // still override what the two flags set.
    TaskDetail taskWith(bool assign, bool take, const std::function<void(json&)>& bend = {})
    {
        return sectionsTask([&](json& t) {
            t["permissions"]["can_assign_execution_owner"] = assign;
            t["permissions"]["can_take_execution"] = take;
            if (bend) bend(t);
        });
    }
    // Reads people and account as they are at the moment of the call. A null project, the default,
    // means that the project is not loaded and that the menus draw on the people list.
    app::OwnershipModel of(const TaskDetail& task, const ProjectDetail* project = nullptr)
    {
        return app::OwnershipModel::of(task, {project, people, account});
    }
};

TEST_F(InspectorOwnershipModelTest, RowsNameTheOwnersTheirRolesAndTheAgent)
{
    const auto model = of(taskWith(true, false));
    // One Primary Owner, one Execution Owner and two co-owners, in that order. The other ownership
    // tests rely on it when they take rows[0], rows[1] and rows[2] by index.
    ASSERT_EQ(model.rows.size(), 4U);
    const auto& primary = model.rows[0];
    EXPECT_EQ(primary.name, "Ada Lovelace");
    EXPECT_EQ(primary.caption, "Primary Owner");
    EXPECT_EQ(primary.avatarRole, app::AvatarRole::accountable);
    EXPECT_EQ(primary.help, "Primary Owner: accountable for the Task. Ada Lovelace");
    EXPECT_FALSE(primary.agentMark);
    const auto& execution = model.rows[1];
    EXPECT_EQ(execution.caption, "Execution Owner \u00B7 Claude Code");
    EXPECT_EQ(execution.help, "Execution Owner: does the work. Claude for Ada via Claude Code");
    EXPECT_EQ(execution.avatarRole, app::AvatarRole::executing);
    EXPECT_TRUE(execution.agentMark);
    EXPECT_EQ(model.rows[2].name, "Grace Hopper");
    EXPECT_EQ(model.rows[2].caption, "Co-owner");
    EXPECT_EQ(model.rows[2].help, "Co-owner: shares the Task. Grace Hopper");
    EXPECT_EQ(model.rows[3].name, "Lin Wei");
}

TEST_F(InspectorOwnershipModelTest, ExecutionRowWithoutPersonOrWithAnUnnamedAgent)
{
    struct Case {
        const char* name;
        std::function<void(json&)> bend;
        std::string shown;
        bool assigned;
        std::string caption;
        std::string help;
        bool agentMark;
    };
    // The agent mark needs both a person and an agent. Without a person the agent is ignored even
    // though the task still names one; an agent with an empty name keeps the mark but adds nothing
    // to the caption or the help.
    const std::vector<Case> cases{
        {"an agent but nobody", [](json& t) { t.erase("execution_owner"); }, "Not assigned", false,
         "Execution Owner", "Execution Owner: does the work. Not assigned", false},
        {"an agent without a name", [](json& t) { t["execution_agent"]["name"] = ""; }, "Claude for Ada", true,
         "Execution Owner", "Execution Owner: does the work. Claude for Ada", true},
        {"no agent", [](json& t) { t.erase("execution_agent"); }, "Claude for Ada", true, "Execution Owner",
         "Execution Owner: does the work. Claude for Ada", false},
    };
    for (const auto& c : cases) {
        // Copied on purpose: the model is a temporary that ends with this statement, and a
        // reference to its row would dangle in the checks below.
        const auto row = of(taskWith(true, false, c.bend)).rows[1];
        EXPECT_EQ(row.name, c.shown) << c.name;
        EXPECT_EQ(row.assigned, c.assigned) << c.name;
        EXPECT_EQ(row.caption, c.caption) << c.name;
        EXPECT_EQ(row.help, c.help) << c.name;
        EXPECT_EQ(row.agentMark, c.agentMark) << c.name;
    }
}

TEST_F(InspectorOwnershipModelTest, MenusFollowThePermissions)
{
    struct Case {
        const char* name;
        bool assign;
        bool take;
        bool signedIn;
        bool primaryMenu;
        // Three outcomes are told apart: an empty optional for no menu at all, an empty list for a
        // menu without items, and a filled list for the exact labels.
        std::optional<std::vector<std::string>> executionItems;
        bool coOwnerMenus;
        bool addMenu;
    };
    // The Primary Owner is offered here as well, since the same person may also do the work. The
    // order is that of the people list, followed by a divider and the item that clears the owner.
    const std::vector<std::string> all{"Zed", "Ada Lovelace", "Grace Hopper", "Bo", "---", "Clear Execution Owner"};
    std::vector<std::string> takeAndAll{"Take it myself", "---"};
    takeAndAll.insert(takeAndAll.end(), all.begin(), all.end());
    const std::vector<Case> cases{
        {"assign", true, false, true, true, all, true, true},
        {"assign and take", true, true, true, true, takeAndAll, true, true},
        {"take only", false, true, true, false, std::vector<std::string>{"Take it myself", "---"}, false, false},
        {"take only, nobody signed in", false, true, false, false, std::vector<std::string>{}, false, false},
        {"neither", false, false, true, false, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        // Taking the work oneself needs an account to name. With none, the permission to take
        // still gives a menu, but the "Take it myself" item and its divider are gone.
        if (!c.signedIn) account.reset();
        const auto model = of(taskWith(c.assign, c.take));
        EXPECT_EQ(model.rows[0].menu.has_value(), c.primaryMenu) << c.name;
        ASSERT_EQ(model.rows[1].menu.has_value(), c.executionItems.has_value()) << c.name;
        if (c.executionItems) {
            EXPECT_EQ(labelsOf(*model.rows[1].menu), *c.executionItems) << c.name;
            EXPECT_EQ(model.rows[1].menu->title, "Change the Execution Owner") << c.name;
        }
        EXPECT_EQ(model.rows[2].menu.has_value(), c.coOwnerMenus) << c.name;
        EXPECT_EQ(model.addCoOwner.has_value(), c.addMenu) << c.name;
        // Signs someone in again for the next row. A blank account is enough there, because that
        // row has neither permission and expects no execution menu.
        if (!c.signedIn) account = Account{};
    }
}

TEST_F(InspectorOwnershipModelTest, MenusOfferTheRightPeople)
{
    const auto model = of(taskWith(true, true));
    const auto& primary = *model.rows[0].menu;
    EXPECT_EQ(primary.title, "Change the Primary Owner");
    // Of Zed, Ada, Grace and Bo only Ada, the present Primary Owner, is left out. A co-owner may
    // become Primary Owner, so Grace stays.
    EXPECT_EQ(labelsOf(primary), (std::vector<std::string>{"Zed", "Grace Hopper", "Bo"}))
        << "without the Primary Owner; co-owners stay";
    ASSERT_TRUE(model.addCoOwner);
    EXPECT_EQ(model.addCoOwner->title, "Add a Co-owner");
    EXPECT_EQ(model.addCoOwner->symbol, "plus");
    // Leaves out the co-owners as well as the Primary Owner, so Grace goes too and only Zed and Bo
    // remain.
    EXPECT_EQ(labelsOf(*model.addCoOwner), (std::vector<std::string>{"Zed", "Bo"}));
    const auto& coOwner = *model.rows[2].menu;
    EXPECT_EQ(coOwner.title, "Change Grace Hopper as Co-owner");
    ASSERT_EQ(coOwner.items.size(), 1U);
    EXPECT_EQ(coOwner.items[0].label, "Remove Grace Hopper");
    ASSERT_TRUE(coOwner.items[0].choice && coOwner.items[0].choice->person);
    EXPECT_EQ(coOwner.items[0].choice->kind, app::OwnerChoiceKind::removeCoOwner);
    EXPECT_EQ(coOwner.items[0].choice->person->id, 8);
    const auto& take = model.rows[1].menu->items[0];
    ASSERT_TRUE(take.choice);
    EXPECT_EQ(take.choice->kind, app::OwnerChoiceKind::takeItMyself);
    // Lin is not in the people list, so this person can only have been made from the account's id,
    // name, initials and kind.
    EXPECT_EQ(take.choice->person, (Person{9, "Lin Wei", "LW", ActorKind::human})) << "the signed-in account";

    // With nobody set, the title speaks of assigning rather than changing, and the divider goes
    // together with the clear item.
    const auto unassigned = of(taskWith(true, false, [](json& t) { t.erase("execution_owner"); }));
    EXPECT_EQ(unassigned.rows[1].menu->title, "Assign an Execution Owner");
    EXPECT_EQ(labelsOf(*unassigned.rows[1].menu), (std::vector<std::string>{"Zed", "Ada Lovelace", "Grace Hopper", "Bo"}))
        << "no clear item while nobody is set";
}

TEST_F(InspectorOwnershipModelTest, TheLoadedProjectOffersItsTeamSortedByName)
{
    // Each member tests one rule: Ben is dropped as a guest, Ada as the Primary Owner, and Yara
    // comes after Carl by name although her id is lower and she was added first. Zed and Bo from
    // the people list must not appear, because the loaded project's team replaces that list.
    const auto project = teamProject({{ownershipPerson(30, "Yara"), ProjectRole::member},
                                      {ownershipPerson(31, "Ben"), ProjectRole::guest},
                                      {ownershipPerson(7, "Ada Lovelace"), ProjectRole::lead},
                                      {ownershipPerson(32, "Carl"), ProjectRole::admin}});
    const auto withProject = of(taskWith(true, false), &project);
    EXPECT_EQ(labelsOf(*withProject.rows[0].menu), (std::vector<std::string>{"Carl", "Yara"}));
    EXPECT_EQ(labelsOf(*withProject.addCoOwner), (std::vector<std::string>{"Carl", "Yara"}));
    EXPECT_EQ(app::offeredPeople(nullptr, people), people) << "the store's order while the Project is not loaded";
}

TEST_F(InspectorOwnershipModelTest, AddMenuGoesWhenEveryoneIsOwnerAlready)
{
    // Everyone here already owns the task in some role, so the add menu has nobody to offer and is
    // absent rather than empty. Grace and Lin still remain as candidates for Primary Owner.
    people = {ownershipPerson(7, "Ada Lovelace"), ownershipPerson(8, "Grace Hopper"), ownershipPerson(9, "Lin Wei")};
    const auto model = of(taskWith(true, false));
    EXPECT_FALSE(model.addCoOwner);
    EXPECT_TRUE(model.rows[0].menu) << "the Primary Owner menu stays";
}

TEST(InspectorOwnerChoice, SuccessTexts)
{
    using app::OwnerChoiceKind;
    const Person lin{9, "Lin Wei", "LW", ActorKind::human};
    // Taking the work oneself reads the same as being assigned it, name included. Clearing carries
    // no person, and removing a co-owner has no success text at all, which is an empty optional
    // and not an empty string.
    const std::vector<std::pair<app::OwnerChoice, std::optional<std::string>>> cases{
        {{OwnerChoiceKind::primaryOwner, lin}, "Primary Owner changed."},
        {{OwnerChoiceKind::executionOwner, lin}, "Execution Owner set to Lin Wei."},
        {{OwnerChoiceKind::takeItMyself, lin}, "Execution Owner set to Lin Wei."},
        {{OwnerChoiceKind::clearExecutionOwner, std::nullopt}, "Execution Owner cleared."},
        {{OwnerChoiceKind::addCoOwner, lin}, "Co-owner added."},
        {{OwnerChoiceKind::removeCoOwner, lin}, std::nullopt},
    };
    for (const auto& [choice, text] : cases) EXPECT_EQ(app::ownerChoiceSuccess(choice), text);
}

// ---- Client ------------------------------------------------------------------------------------

json clientRequest(std::int64_t id, std::int64_t person, const char* name)
{
    // The state is fixed at "accepted", so the requests made here differ only in their id and in
    // who asked.
    return {{"id", id}, {"title", "Request"}, {"state", "accepted"}, {"asked_by", personJSON(person, name, "X")}};
}

// KV-42's client is open, shows it as "Lobby board", marked, with one request from Mara.
TEST(InspectorClientFacts, ElementsFollowTheClientTheStageAndTheRole)
{
    const auto member = teamProject({}, ProjectRole::member);
    const auto lead = teamProject({}, ProjectRole::lead);
    const auto guest = teamProject({}, ProjectRole::guest);
    // The starting point for the link that offers to show the task: not shown yet, no requests, no
    // maintenance and a stage still in progress. The rows that expect no link each change one
    // condition from here, be it the role, the project or an entry in the task.
    const auto notShown = [](json& t) {
        t["client"]["shown"] = false;
        t["client"]["requests"] = json::array();
        t.erase("maintenance");
        t["stage"] = stageJSON(502, "Doing", "in_progress", 0);
    };
    struct Case {
        const char* name;
        std::function<void(json&)> bend;
        // Null stands for a project that is not loaded, which must give the same result as a
        // guest's role. The others point at the locals above, which outlive the loop.
        const ProjectDetail* project;
        bool stopping;
        app::InspectorClientFacts expected;
    };
    // What a member sees of the unedited fixture. The variants below copy it and change just the
    // fields their case affects, so each one shows what a condition controls.
    app::InspectorClientFacts shownAll;
    shownAll.askedLine = "Mara Quint asked for this";
    shownAll.firstRequest = 5;
    shownAll.seesItLine = "Harbour Hotels sees it on On the way as";
    shownAll.clientTitle = "Lobby board";
    shownAll.showsBecauseAsked = true;
    shownAll.editRow = true;
    shownAll.stopEnabled = true;
    // While a stop is running its control is disabled, but the edit row stays.
    auto stopping = shownAll;
    stopping.stopEnabled = false;
    stopping.stopping = true;
    // Serves three rows: a task not marked, a guest, and a project not loaded. Each takes away the
    // edit row and the stop but leaves the lines that tell what the client sees.
    auto unmarked = shownAll;
    unmarked.editRow = false;
    unmarked.stopEnabled = false;
    auto untitled = shownAll;
    untitled.clientTitle.reset();
    // The asked line, the request it opens and the "because asked" note go together, while the
    // task is still shown under its title and can still be edited and stopped.
    auto noRequests = shownAll;
    noRequests.askedLine.reset();
    noRequests.firstRequest.reset();
    noRequests.showsBecauseAsked = false;
    app::InspectorClientFacts showIt;
    showIt.showItLink = "Show it to Harbour Hotels on On the way\u2026";
    const app::InspectorClientFacts nothing;

    const std::vector<Case> cases{
        {"shown to a member", {}, &member, false, shownAll},
        {"a stop running", {}, &lead, true, stopping},
        {"not marked", [](json& t) { t["client"]["marked"] = false; }, &member, false, unmarked},
        {"shown to a guest", {}, &guest, false, unmarked},
        {"shown while the Project is not loaded", {}, nullptr, false, unmarked},
        {"shown without a title", [](json& t) { t["client"].erase("title"); }, &member, false, untitled},
        {"shown without requests", [](json& t) { t["client"]["requests"] = json::array(); }, &member, false,
         noRequests},
        {"offered to a member", notShown, &member, false, showIt},
        {"not offered to a guest", notShown, &guest, false, nothing},
        {"not offered while the Project is not loaded", notShown, nullptr, false, nothing},
        {"not offered while the client is closed",
         [&](json& t) {
             notShown(t);
             t["client"]["open"] = false;
         },
         &member, false, nothing},
        {"not offered once complete",
         [&](json& t) {
             // Must run before the stage is set: notShown writes an in_progress stage of its own
             // and would overwrite the complete one, and the link would be offered after all.
             notShown(t);
             t["stage"] = stageJSON(509, "Done", "complete", 0);
         },
         &member, false, nothing},
        {"not offered for maintenance",
         [&](json& t) {
             // Comes first for the same reason, since notShown erases the maintenance entry that
             // the next line puts in.
             notShown(t);
             t["maintenance"] = json{{"small_changes", 1}, {"capacity", 4}};
         },
         &member, false, nothing},
    };
    for (const auto& c : cases) {
        const auto facts = app::InspectorClientFacts::of(sectionsTask(c.bend), c.project, c.stopping);
        ASSERT_TRUE(facts) << c.name;
        // Compares the whole set of facts, so an element that should be absent fails the row just
        // as a missing one does.
        EXPECT_EQ(*facts, c.expected) << c.name;
    }
    // A client with nothing to show gives facts that are present but empty, whereas a task without
    // a client, checked next, gives no facts at all.
    EXPECT_TRUE(nothing.empty());
    EXPECT_FALSE(app::InspectorClientFacts::of(sectionsTask([](json& t) { t.erase("client"); }), &member, false));
}

TEST(InspectorClientFacts, RequestersAreNamedOncePerRequestNeverMerged)
{
    const auto member = teamProject({}, ProjectRole::member);
    struct Case {
        json requests;
        std::string line;
    };
    // Two requests name both people. From three on, the first name is followed by the number of
    // remaining requests, 3 - 1 = 2 "others", even though Mara made all three: requests are
    // counted, not distinct people.
    const std::vector<Case> cases{
        {json::array({clientRequest(1, 40, "Mara Quint"), clientRequest(2, 41, "Otto Berg")}),
         "Mara Quint and Otto Berg asked for this"},
        {json::array({clientRequest(3, 40, "Mara Quint"), clientRequest(4, 40, "Mara Quint"),
                      clientRequest(5, 40, "Mara Quint")}),
         "Mara Quint and 2 others asked for this"},
    };
    for (const auto& c : cases) {
        const auto facts = app::InspectorClientFacts::of(
            sectionsTask([&](json& t) { t["client"]["requests"] = c.requests; }), &member, false);
        EXPECT_EQ(facts->askedLine, c.line);
        // The expected id is read from the first entry of the case's own list, so it is 1 in the
        // first row and 3 in the second.
        EXPECT_EQ(facts->firstRequest, c.requests[0]["id"].get<std::int64_t>()) << "the first request opens";
    }
}

} // namespace
} // namespace kestrove::test
