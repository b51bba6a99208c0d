/*
 * Exercises the inspector's ownership section from the menus of its rows down to the request, the
 * answer and the toast, and watches how its rows look, move, keep the focus and are read aloud. A
 * test puts the Task in the store, builds the section from it and triggers a menu action; run()
 * then lets the change go out, and the transport's answer is played in by hand. A changed Task
 * reaches the section when setInputs is called, while changes to the people or the account arrive
 * from the store after run().
 */
#include "Kestrove/Inspector/InspectorOwnership.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using nlohmann::json;

// Finds a menu item by its exact words, among the menu's own actions and not those of submenus. It
// gives null for a null button as well as for an absent item, so a test that expects null has to
// make sure of the button first if the difference matters.
QAction* ownerAction(app::OwnerMenuButton* button, const QString& label)
{
    if (!button) return nullptr;
    for (auto* action : button->menu()->actions())
        if (action->text() == label) return action;
    return nullptr;
}

// Reads the name through the label's object name, ownerName. There is no null check: a row without
// that label would crash the test rather than fail it.
std::string ownerRowName(app::OwnerRow* row)
{
    return row->findChild<QLabel*>(QStringLiteral("ownerName"))->text().toStdString();
}

// KV-42 with Ada as Primary Owner, Claude for Ada executing, Grace and Lin as co-owners; the
// company's people are Ada, Grace, Lin, Otto and Zoe; the user is person 9 ("Person").
class InspectorOwnershipTest : public TaskSectionsTest {
protected:
    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        // Ada, Grace and Lin already hold a role, which leaves Otto and Zoe as the two people the
        // tests can bring in anew.
        model->store()->setPeople({sectionsPerson(7, "Ada Lovelace", "AL"), sectionsPerson(8, "Grace Hopper", "GH"),
                                   sectionsPerson(9, "Lin Wei", "LW"), sectionsPerson(30, "Otto Berg", "OB"),
                                   sectionsPerson(31, "Zoe Park", "ZP")});
    }
    void TearDown() override
    {
        // deleteLater waits for an event loop that a finished test no longer runs, so the
        // deletions still queued are carried out here, before the base class takes down what the
        // widgets may use.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }

    TaskDetail taskWith(bool assign, bool take)
    {
        return sectionsTask([&](json& t) {
            t["permissions"]["can_assign_execution_owner"] = assign;
            t["permissions"]["can_take_execution"] = take;
        });
    }
    // The server's copy of KV-42 after a change.
    static std::string answered(const std::function<void(json&)>& bend)
    {
        // Starts from the fixture and not from the stored Task, so one case's answer carries
        // nothing over from another, and the permissions in it are the fixture's, not taskWith's.
        // Here bend has to hold a function, since calling an empty one throws.
        json task = taskDetailFixture();
        bend(task);
        return json{{"task", task}}.dump();
    }
};

// Runs one pass per choice: trigger, count the request, check that no toast came early, answer,
// and compare the toasts. The cases share a model, so what one leaves behind is reset or measured
// at the top of the next.
TEST_F(InspectorOwnershipTest, EachChoiceSendsItsChangeAndConfirmsIt)
{
    struct Case {
        const char* name;
        int row; // -1: the header's menu
        QString item;
        HTTPMethod method;
        std::string path;
        // Without a value the body goes unchecked, as for the delete.
        std::optional<json> body;
        std::function<void(json&)> answer;
        std::vector<std::string> toasts;
    };
    // Row 0 is the Primary Owner, 1 the Execution Owner, and co-owners start at 2, so Grace
    // Hopper, id 8, is removed from row 2. Clearing has to send the key with an explicit null; a
    // body that left the key out would not compare equal.
    const std::vector<Case> cases{
        {"Primary Owner", 0, "Otto Berg", HTTPMethod::patch, "tasks/4201",
         json::parse(R"({"task":{"primary_owner_id":30}})"),
         [](json& t) { t["primary_owner"] = personJSON(30, "Otto Berg", "OB"); }, {"Primary Owner changed."}},
        {"Execution Owner", 1, "Zoe Park", HTTPMethod::patch, "tasks/4201",
         json::parse(R"({"task":{"execution_owner_id":31}})"),
         [](json& t) { t["execution_owner"] = personJSON(31, "Zoe Park", "ZP"); }, {"Execution Owner set to Zoe Park."}},
        {"Take it myself", 1, "Take it myself", HTTPMethod::patch, "tasks/4201",
         json::parse(R"({"task":{"execution_owner_id":9}})"),
         [](json& t) { t["execution_owner"] = personJSON(9, "Person", "P"); }, {"Execution Owner set to Person."}},
        {"Clear", 1, "Clear Execution Owner", HTTPMethod::patch, "tasks/4201",
         json::parse(R"({"task":{"execution_owner_id":null}})"), [](json& t) { t.erase("execution_owner"); },
         {"Execution Owner cleared."}},
        {"Add a co-owner", -1, "Otto Berg", HTTPMethod::post, "tasks/4201/co_owners",
         json::parse(R"({"user_id":30})"),
         [](json& t) { t["co_owners"].push_back(personJSON(30, "Otto Berg", "OB")); }, {"Co-owner added."}},
        {"Remove a co-owner: no toast", 2, "Remove Grace Hopper", HTTPMethod::delete_, "tasks/4201/co_owners/8",
         std::nullopt, [](json& t) { t["co_owners"].erase(0); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts of the case before would otherwise be counted in this one, and showTask puts
        // KV-42 back after that case's answer changed it.
        model->setToasts({});
        showTask(taskWith(true, true));
        QWidget host;
        auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
        host.show();
        auto* menu = c.row < 0 ? section->addCoOwnerButton() : section->rows().at(c.row)->menuButton();
        auto* action = ownerAction(menu, c.item);
        ASSERT_NE(action, nullptr);
        // The transport keeps requests from earlier cases. Four of the six patch the same path, so
        // by Clear there are already 3 and the choice has to make it 4.
        const auto before = transport->requests(c.method, c.path).size();
        action->trigger();
        run();
        const auto sent = transport->requests(c.method, c.path);
        ASSERT_EQ(sent.size(), before + 1);
        if (c.body) {
            EXPECT_EQ(json::parse(*sent.back().body), *c.body);
        }
        EXPECT_TRUE(toastMessages().empty()) << "nothing said before the answer";
        transport->respond(c.method, c.path, 200, answered(c.answer));
        run();
        EXPECT_EQ(toastMessages(), c.toasts);
    }
}

TEST_F(InspectorOwnershipTest, ARefusedRemovalBringsTheRowBackAndOffersNoRetry)
{
    showTask(taskWith(true, false));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    ASSERT_EQ(section->rows().size(), 4U);
    ownerAction(section->rows()[2]->menuButton(), "Remove Grace Hopper")->trigger();
    run();
    // The store has already dropped Grace, before an answer came, but the rows follow when they
    // are given its copy.
    section->setInputs(storedTask(), std::nullopt);
    ASSERT_EQ(section->rows().size(), 3U) << "gone at once";
    EXPECT_EQ(ownerRowName(section->rows()[2]), "Lin Wei");

    transport->respond(HTTPMethod::delete_, "tasks/4201/co_owners/8", 422,
                       R"({"error":{"code":"forbidden","message":"Only a project lead may do that."}})");
    run();
    section->setInputs(storedTask(), std::nullopt);
    ASSERT_EQ(section->rows().size(), 4U);
    EXPECT_EQ(ownerRowName(section->rows()[2]), "Grace Hopper") << "back in its place";
    ASSERT_EQ(model->toasts().size(), 1U);
    // Compare the 503 in the server failure test, whose toast does carry an action.
    EXPECT_FALSE(model->toasts()[0].action.has_value());
}

// The co-owner list plays its rows whatever the Reduce Motion setting: one that comes rises 6 points
// over 0.26 s, one that goes fades out over the same curve.
TEST_F(InspectorOwnershipTest, UnderReduceMotionCoOwnersStillRiseInAndFadeOutOnTheListsCurve)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showTask(taskWith(true, false));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    QApplication::sendPostedEvents();
    ASSERT_EQ(section->rows().size(), 4U);
    // Kept from before the change: once Grace is removed, rows() no longer lists her, but her
    // widget lives on while it fades and is still read below.
    QWidget* grace = section->rows()[2];
    auto changed = storedTask();
    // Grace goes and Otto comes in one change, so the count stays at 4: the two owners, Lin, then
    // Otto at index 3.
    changed.coOwners.erase(changed.coOwners.begin());
    changed.coOwners.push_back(sectionsPerson(30, "Otto Berg", "OB"));
    section->setInputs(changed, std::nullopt);
    ASSERT_EQ(section->rows().size(), 4U);
    QWidget* otto = section->rows()[3];
    ASSERT_EQ(ownerRowName(section->rows()[3]), "Otto Berg");
    EXPECT_EQ(lookChangeDurations(*otto), std::vector<int>{260});
    EXPECT_EQ(lookChangeDurations(*grace), std::vector<int>{260});
    stepLookChanges(*otto, 0);
    EXPECT_EQ(app::motionLookOf(*otto), (app::MotionLook{0, QPointF(0, 6)})) << "from 6 points below";
    stepLookChanges(*otto, 0.5);
    // Halfway in time need not be halfway in distance on a curve, so the offset is bounded between
    // 0 and 6 instead of being compared with 3.
    EXPECT_GT(app::motionLookOf(*otto).offset.y(), 0);
    EXPECT_LT(app::motionLookOf(*otto).offset.y(), 6);
    stepLookChanges(*otto, 1);
    EXPECT_EQ(app::motionLookOf(*otto), app::MotionLook{});
}

// What stands below the section makes room for a co-owner that comes, and takes back the room of
// one that goes, along the list's curve rather than in one step.
TEST_F(InspectorOwnershipTest, WhatIsBelowGlidesAsACoOwnerComesAndGoes)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    showTask(taskWith(true, false));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    column->addWidget(section);
    auto* below = new QWidget(&host);
    below->setFixedHeight(20);
    column->addWidget(below);
    column->addStretch();
    host.resize(320, 500);
    host.show();
    QApplication::sendPostedEvents();
    // A copy made once and never stored. The store keeps the Task without Otto, so passing
    // storedTask() in the second turn is what takes him away.
    const auto withOtto = [this] {
        auto task = storedTask();
        task.coOwners.push_back(sectionsPerson(30, "Otto Berg", "OB"));
        return task;
    }();
    int room = 0;
    for (const bool comes : {true, false}) {
        SCOPED_TRACE(comes ? "comes" : "goes");
        // The height has to be read while the row is in rows(): before the change when it goes,
        // after the frames when it comes. A row 32 points high would move the widget below by 32 +
        // 14 = 46.
        if (!comes) room = section->rows().back()->height() + 14;
        section->setInputs(comes ? withOtto : storedTask(), std::nullopt);
        std::vector<double> tops{double(drawnPart(*below).drawn.top())};
        // One that goes past the last row keeps its room until it has faded, then gives it back.
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, 16ms);
            // Layout requests are posted events; without sending them the widget below could keep
            // its old place when it is sampled.
            QApplication::sendPostedEvents();
            tops.push_back(drawnPart(*below).drawn.top());
        }
        if (comes) room = section->rows().back()->height() + 14;
        EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
        EXPECT_EQ(tops.back() - tops.front(), comes ? room : -room) << ::testing::PrintToString(tops);
    }
}

// Another owner comes into a row in a cross-fade, whatever the Reduce Motion setting: the avatar,
// or the dashed circle of nobody, and the words fade from the ones before instead of being swapped in
// one frame.
TEST_F(InspectorOwnershipTest, AnotherOwnerCrossFadesIntoItsRow)
{
    const struct {
        const char* name;
        std::size_t row;
        std::function<void(TaskDetail&)> edit;
        std::string shown;
    } changes[] = {
        {"another Primary Owner", 0, [](TaskDetail& t) { t.primaryOwner = sectionsPerson(30, "Otto Berg", "OB"); },
         "Otto Berg"},
        {"another Execution Owner", 1, [](TaskDetail& t) { t.executionOwner = sectionsPerson(31, "Zoe Park", "ZP"); },
         "Zoe Park"},
        {"the Execution Owner cleared", 1, [](TaskDetail& t) { t.executionOwner.reset(); }, "Not assigned"},
    };
    for (const auto& change : changes)
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (reduced ? ", under Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            showTask(taskWith(true, false));
            QWidget host;
            auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
            (new QVBoxLayout(&host))->addWidget(section);
            host.resize(320, 500);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            auto changed = storedTask();
            change.edit(changed);
            app::OwnerRow* row = section->rows().at(change.row);
            auto* name = row->findChild<QLabel*>(QStringLiteral("ownerName"));
            // Latched, since the fade may have come and gone by the time watchChange returns: one
            // sighting is enough.
            bool wordsFaded = false;
            const auto found = watchChange(
                host, *executor, [&] { section->setInputs(changed, std::nullopt); },
                [&] { wordsFaded = wordsFaded || app::fadingTextOf(*name) != nullptr; }, reduced);
            EXPECT_EQ(found, std::vector<std::string>());
            EXPECT_TRUE(wordsFaded);
            // The row must be the same object, not a new one in its place. name and row were both
            // taken before the change and would otherwise point at a widget on its way out.
            ASSERT_EQ(section->rows().at(change.row), row);
            EXPECT_EQ(ownerRowName(row), change.shown);
        }
}

// An agent that comes to work for the Execution Owner brings its mark over the avatar's corner: the
// name and caption glide aside for the room the mark takes, and the mark fades in, whatever the
// Reduce Motion setting moves nothing but what stays; where they jumped 11 points in one frame.
TEST_F(InspectorOwnershipTest, AnAgentThatComesGivesItsMarkRoomOnTheRowsCurve)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // The fixture has an agent, so it is taken out for the one set below to be a new arrival.
        showTask(sectionsTask([](json& t) {
            t["permissions"]["can_assign_execution_owner"] = true;
            t.erase("execution_agent");
        }));
        QWidget host;
        auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
        withNeighbourBelow(host, *section, 20);
        host.resize(320, 400);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        ASSERT_FALSE(storedTask().executionAgent);
        auto changed = storedTask();
        changed.executionAgent = ExecutionAgent{"Claude Code"};
        app::OwnerRow* row = section->rows().at(1);
        auto* name = row->findChild<QLabel*>(QStringLiteral("ownerName"));
        std::vector<double> path;
        const auto found = watchChange(
            host, *executor, [&] { section->setInputs(changed, std::nullopt); },
            [&] { path.push_back(app::LayoutMotion::drawnAt(*name).x()); }, reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        // Two samples could not tell a glide from a jump. The distance has to exceed 8 points in
        // both settings, while the smooth path is asked for only with motion on.
        ASSERT_GE(path.size(), 3u);
        EXPECT_GT(path.back() - path.front(), 8) << ::testing::PrintToString(path);
        if (!reduced) EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
    }
}

// A choice made from a row's menu changes the row in place: the menu button the keyboard chose it
// with stays, with the focus on it, and shows the new owner's menu.
TEST_F(InspectorOwnershipTest, ARowWhoseOwnerChangesKeepsItsMenuButtonAndFocus)
{
    showTask(taskWith(true, true));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    column->addWidget(section);
    host.show();
    // hasFocus is true only in the active window, so the host is made active before focus is
    // given.
    QApplication::setActiveWindow(&host);
    // The turns build on each other through showTask at the end: once Otto is Primary Owner in
    // turn 0, Ada holds no role, and turn -1 can add her as a co-owner.
    for (const int at : {0, 1, -1}) {
        SCOPED_TRACE(at);
        app::OwnerMenuButton* menu = at < 0 ? section->addCoOwnerButton() : section->rows()[at]->menuButton();
        ASSERT_NE(menu, nullptr);
        // A QPointer turns null when its object is deleted, so a replaced button is noticed
        // instead of leaving a dangling pointer.
        const QPointer<QAbstractButton> button = menu->button();
        const QPointer<app::OwnerRow> row = at < 0 ? nullptr : section->rows()[at];
        button->setFocus();
        auto changed = storedTask();
        if (at == 0) changed.primaryOwner = sectionsPerson(30, "Otto Berg", "OB");
        if (at == 1) changed.executionOwner = sectionsPerson(31, "Zoe Park", "ZP");
        if (at < 0) changed.coOwners.push_back(sectionsPerson(7, "Ada Lovelace", "AL"));
        section->setInputs(changed, std::nullopt);
        // A button or row discarded with deleteLater would still look alive here; this carries out
        // the deletion before the pointers are asked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(button.isNull()) << "the focused button stays";
        EXPECT_TRUE(button->hasFocus());
        if (at >= 0) {
            ASSERT_FALSE(row.isNull());
            EXPECT_EQ(section->rows()[at], row.data());
            EXPECT_EQ(ownerRowName(row), at == 0 ? "Otto Berg" : "Zoe Park");
        }
        // The menu follows the new owner: the person in the role is not offered, the one replaced
        // is.
        if (at == 0) {
            EXPECT_NE(ownerAction(section->rows()[0]->menuButton(), "Ada Lovelace"), nullptr) << "Ada is offered now";
            EXPECT_EQ(ownerAction(section->rows()[0]->menuButton(), "Otto Berg"), nullptr);
        }
        if (at < 0) {
            EXPECT_EQ(ownerAction(section->addCoOwnerButton(), "Ada Lovelace"), nullptr) << "Ada is one already";
        }
        showTask(changed);
    }
}

// The last person left, added from the keyboard, takes the header's menu away with the choice: the
// keyboard goes to the new co-owner's row, where Qt threw it on to the next owner's menu.
TEST_F(InspectorOwnershipTest, AddingTheLastPersonLeftPutsTheKeyboardOnTheirNewRow)
{
    // Zoe is left out, so Otto is the one person without a role and adding him empties the
    // header's menu.
    model->store()->setPeople({sectionsPerson(7, "Ada Lovelace", "AL"), sectionsPerson(8, "Grace Hopper", "GH"),
                               sectionsPerson(9, "Lin Wei", "LW"), sectionsPerson(30, "Otto Berg", "OB")});
    showTask(taskWith(true, false));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    // Where the inspector puts it: in the section's header, above the rows.
    column->addWidget(section->headerAccessory());
    column->addWidget(section);
    ASSERT_NE(section->addCoOwnerButton(), nullptr);
    QMenu* menu = section->addCoOwnerButton()->menu();
    ASSERT_TRUE(pressWithKeyboard(*section->addCoOwnerButton()->button()));
    ASSERT_TRUE(menu->isVisible());
    // Down moves to the first item, which is Otto, and Return triggers it, so the choice is made
    // without the mouse.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    run();
    // The transport has given no answer: the store already has Otto by now, and this copy is what
    // removes the header's button and adds his row.
    section->setInputs(storedTask(), std::nullopt);
    // Deleting the focused button makes Qt pass the focus on, so the focus is read after the
    // deletion has really happened.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(section->addCoOwnerButton(), nullptr) << "nobody is left to add";
    app::OwnerRow* otto = section->rows().back();
    ASSERT_EQ(ownerRowName(otto), "Otto Berg");
    ASSERT_NE(otto->menuButton(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), otto->menuButton()->button());
}

TEST_F(InspectorOwnershipTest, AServerFailureOffersTryAgainWhichSendsTheSameChange)
{
    showTask(taskWith(true, false));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    ownerAction(section->rows()[0]->menuButton(), "Zoe Park")->trigger();
    run();
    transport->respond(HTTPMethod::patch, "tasks/4201", 503);
    run();
    EXPECT_EQ(storedTask().primaryOwner.id, 7) << "rolled back";
    ASSERT_EQ(model->toasts().size(), 1U);
    ASSERT_TRUE(model->toasts()[0].action.has_value());
    start(model->toasts()[0].action->run());
    run();
    const auto again = transport->requests(HTTPMethod::patch, "tasks/4201");
    // The first request stays in the transport's record, so the second try is index 1.
    ASSERT_EQ(again.size(), 2U);
    EXPECT_EQ(json::parse(*again[1].body), json::parse(R"({"task":{"primary_owner_id":31}})"));
}

TEST_F(InspectorOwnershipTest, MenusFollowThePermissionsAndTheStore)
{
    // May take the work but not assign it: the Execution Owner's row has a menu, the Primary
    // Owner's row and the header have none.
    showTask(taskWith(false, true));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    EXPECT_EQ(section->rows()[0]->menuButton(), nullptr);
    EXPECT_EQ(section->addCoOwnerButton(), nullptr);
    ASSERT_NE(section->rows()[1]->menuButton(), nullptr);
    EXPECT_EQ(section->rows()[1]->menuButton()->button()->toolTip(), QStringLiteral("Change the Execution Owner"));
    EXPECT_NE(ownerAction(section->rows()[1]->menuButton(), "Take it myself"), nullptr);

    // No setInputs follows: the section hears of the store's change by itself. The row keeps its
    // menu button and loses just this item.
    model->store()->setAccount(std::nullopt);
    run();
    ASSERT_NE(section->rows()[1]->menuButton(), nullptr);
    EXPECT_EQ(ownerAction(section->rows()[1]->menuButton(), "Take it myself"), nullptr)
        << "nobody to take it without an account";

    // The header's menu appears with the permission and follows the company's people.
    section->setInputs(taskWith(true, false), std::nullopt);
    // The Task given to setInputs is not stored; the section goes by its input for permissions and
    // by the store for people.
    ASSERT_NE(section->addCoOwnerButton(), nullptr);
    EXPECT_TRUE(section->addCoOwnerButton()->isVisibleTo(&host));
    // With Ada and Grace left, both owners already, there is nobody to add, and the header's
    // button goes.
    model->store()->setPeople({sectionsPerson(7, "Ada Lovelace", "AL"), sectionsPerson(8, "Grace Hopper", "GH")});
    run();
    EXPECT_EQ(section->addCoOwnerButton(), nullptr) << "everyone is an owner already";
}

TEST_F(InspectorOwnershipTest, RowsShowTheOwnersHelpAndTheDashedCircleForNobody)
{
    // Just the owner is erased. The fixture's agent stays in the data, yet no badge is expected
    // while nobody executes.
    showTask(sectionsTask([](json& t) { t.erase("execution_owner"); }));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    auto* execution = section->rows()[1];
    EXPECT_EQ(ownerRowName(execution), "Not assigned");
    EXPECT_EQ(execution->toolTip(), QStringLiteral("Execution Owner: does the work. Not assigned"));
    // Heard once, after the role it explains: not on the nameless row a screen reader passes over,
    // nor the name the row has just read.
    EXPECT_EQ(accessibleRead(*execution->findChild<QWidget*>(QStringLiteral("ownerCaption"))).description,
              QStringLiteral("Execution Owner: does the work."));
    EXPECT_EQ(accessibleRead(*execution).description, QString());
    EXPECT_NE(execution->findChild<QWidget*>(QStringLiteral("emptyAvatar")), nullptr);
    EXPECT_EQ(execution->findChild<QWidget*>(QStringLiteral("agentBadge")), nullptr);
    section->setInputs(sectionsTask(), std::nullopt);
    execution = section->rows()[1];
    EXPECT_NE(execution->findChild<QWidget*>(QStringLiteral("agentBadge")), nullptr);
    // With an agent, the caption joins the role and the agent with a middle dot, while the
    // explanation read aloud stays that of the role alone.
    EXPECT_EQ(execution->findChild<QLabel*>(QStringLiteral("ownerCaption"))->text(),
              QStringLiteral("Execution Owner \u00B7 Claude Code"));
    // The owner and agent the help names are the row's name and caption, read just before.
    EXPECT_TRUE(execution->toolTip().endsWith(QStringLiteral(" via Claude Code"))) << execution->toolTip().toStdString();
    EXPECT_EQ(accessibleRead(*execution->findChild<QWidget*>(QStringLiteral("ownerCaption"))).description,
              QStringLiteral("Execution Owner: does the work."));
}

TEST_F(InspectorOwnershipTest, EachOwnerIsReadOnceAndTheRowsKeepTheirMenusWithinReach)
{
    showTask(sectionsTask([](json& t) { t.erase("execution_owner"); }));
    QWidget host;
    auto* section = new app::InspectorOwnership(*model, storedTask(), std::nullopt, &host);
    host.show();
    auto* primary = section->rows()[0];
    auto* execution = section->rows()[1];
    auto* coOwner = section->rows()[2];
    // The table below goes through these buttons without a check, so a null one has to stop the
    // test here.
    ASSERT_TRUE(primary->menuButton() && execution->menuButton() && coOwner->menuButton());
    ASSERT_NE(section->addCoOwnerButton(), nullptr);
    // The left side is the widget, the right what is heard, as role and name. An empty name after
    // group means the row adds none of its own, and hidden keeps the pictures out. The Execution
    // Owner's button says Assign because nobody holds the role; with an owner it says Change.
    expectReadings({
        {primary, "group: "},
        {primary->findChild<QWidget*>(QStringLiteral("ownerAvatar")), "hidden"},
        {primary->findChild<QWidget*>(QStringLiteral("ownerName")), "text: Ada Lovelace"},
        {primary->findChild<QWidget*>(QStringLiteral("ownerCaption")), "text: Primary Owner"},
        {primary->menuButton()->button(), "menu button: Change the Primary Owner"},
        {execution->findChild<QWidget*>(QStringLiteral("emptyAvatar")), "hidden"},
        {execution->findChild<QWidget*>(QStringLiteral("ownerName")), "text: Not assigned"},
        {execution->menuButton()->button(), "menu button: Assign an Execution Owner"},
        {coOwner->menuButton()->button(), "menu button: Change Grace Hopper as Co-owner"},
        {section->addCoOwnerButton()->button(), "menu button: Add a Co-owner"},
    });
    // Each is heard as the menu it opens, and a screen reader opens it as a click does.
    for (app::OwnerMenuButton* menu : {primary->menuButton(), execution->menuButton(), coOwner->menuButton(),
                                       section->addCoOwnerButton()})
        expectHeardAsMenuButton(*menu->button(), [menu]() -> QWidget* { return menu->menu(); });
    section->setInputs(sectionsTask(), std::nullopt);
    expectReadings({{section->rows()[1]->findChild<QWidget*>(QStringLiteral("agentBadge")), "hidden"}});
}

} // namespace
} // namespace kestrove::test
