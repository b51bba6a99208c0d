/*
 * Checks the list of projects an invitation can go to, first as plain functions over project
 * lists, then as a live widget. The ticked ids belong to the owner: the widget reads them through
 * one callback and writes them back through another, so the fixture plays the owner with a plain
 * set. Store changes arrive through the model, and the tests call run() before they look at the
 * result. Ids that are no longer listed stay in the owner's set and are filtered out when the ids
 * to send are asked for.
 */
#include "Kestrove/Company/InviteProjectsChecklist.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Company/InvitationTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QApplication>

#include <QLabel>
#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ProjectIdSet;

std::vector<std::int64_t> checklistIdsOf(const std::vector<ProjectSummary>& projects)
{
    std::vector<std::int64_t> ids;
    for (const auto& project : projects) ids.push_back(project.id);
    return ids;
}

TEST(InviteProjectsChecklistModel, OpenProjectsLeaveOutTheArchivedAndSortByNameAsPeopleRead)
{
    struct Case {
        const char* what;
        std::vector<ProjectSummary> projects;
        std::vector<std::int64_t> listed;
    };
    // In the first case a plain character comparison would put "Project 10" before "project 9", as
    // 'P' sorts before 'p' and '1' before '9'; by value 9 comes first, giving 3, 2, 1. In the
    // second, "Signage" and "signage" count as equal, so 7 stays ahead of 5 because it came first,
    // not because of its id.
    const Case cases[] = {
        {"numbers by value, case ignored",
         {invitableProject(1, "Project 10"), invitableProject(2, "project 9"), invitableProject(3, "Alpha")},
         {3, 2, 1}},
        {"equal names keep the store's order",
         {invitableProject(7, "Signage"), invitableProject(4, "Atlas"), invitableProject(5, "signage")},
         {4, 7, 5}},
        {"archived Projects are never listed",
         {invitableProject(1, "Beacon", true), invitableProject(2, "Comet"), invitableProject(3, "Atlas", true)},
         {2}},
        {"only archived ones", {invitableProject(1, "Beacon", true)}, {}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checklistIdsOf(app::openProjects(c.projects, "en_US")), c.listed);
        const auto model = app::inviteProjectsChecklistModel(c.projects, {}, "en_US");
        EXPECT_EQ(model.rows.size(), c.listed.size());
        // The empty text depends on the rows left after filtering, so a company with nothing but
        // archived projects gets it too.
        if (c.listed.empty())
            EXPECT_EQ(model.emptyText, "The company has no open Projects yet.");
        else
            EXPECT_EQ(model.emptyText, std::nullopt);
    }
}

TEST(InviteProjectsChecklistModel, TicksAndTheIdsSentFollowTheShownProjectsOnly)
{
    const std::vector<ProjectSummary> projects{invitableProject(12, "Comet"), invitableProject(3, "Atlas"),
                                               invitableProject(7, "Beacon", true)};
    // 7 was ticked before it was archived, 99 left the list: both stay in the set, neither is sent.
    const ProjectIdSet selection{12, 7, 99};
    const auto model = app::inviteProjectsChecklistModel(projects, selection, "en_US");
    ASSERT_EQ(model.rows.size(), 2u);
    // The last field is the tick: 3 is not in the selection and 12 is. Atlas leads by name
    // although Comet was given first.
    EXPECT_EQ(model.rows[0], (app::InviteProjectRow{3, "Atlas", "K3", RouteColour::blue, false}));
    EXPECT_EQ(model.rows[1], (app::InviteProjectRow{12, "Comet", "K12", RouteColour::blue, true}));
    EXPECT_EQ(app::chosenOpenProjectIds(projects, selection, "en_US"), (std::vector<std::int64_t>{12}));
    EXPECT_EQ(app::chosenOpenProjectIds(projects, {3, 12}, "en_US"), (std::vector<std::int64_t>{3, 12}))
        << "in list order";
}

// Owner of the selection for the widget tests. Each test also fails if Qt logged a message while
// it ran, which catches warnings that no other check would see.
class InviteProjectsChecklistTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    ProjectIdSet selection;
    int changes = 0;

    std::unique_ptr<app::InviteProjectsChecklist> makeChecklist()
    {
        // The callbacks capture the fixture and not a copy of the set, so the checklist sees later
        // changes to `selection`. The fixture must outlive the checklist, which holds as the tests
        // keep it in a local.
        auto checklist = std::make_unique<app::InviteProjectsChecklist>(
            *model, app::InviteProjectsChecklist::Selection{[this] { return selection; },
                                                            [this](ProjectIdSet next) { selection = std::move(next); }});
        QObject::connect(checklist.get(), &app::InviteProjectsChecklist::selectionChanged, [this] { ++changes; });
        checklist->resize(360, 200);
        checklist->show();
        return checklist;
    }
    void TearDown() override
    {
        // Taken before the base class tears down, so messages from that teardown are not counted
        // here.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }
};

TEST_F(InviteProjectsChecklistTest, ClickingARowTicksItsProjectInTheOwnersSetAndAgainUnticksIt)
{
    signIn();
    model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(3, "Atlas")});
    auto checklist = makeChecklist();
    ASSERT_NE(checklist->check(3), nullptr);
    ASSERT_NE(checklist->check(12), nullptr);
    EXPECT_EQ(checklist->emptyLabel(), nullptr);

    // A click anywhere on the row, its name included, toggles the box.
    QTest::mouseClick(checklist->check(3), Qt::LeftButton, {}, QPoint(checklist->check(3)->width() - 4, 6));
    // This click lands at the left end, two pixels in, while the one before landed four pixels
    // short of the right edge.
    QTest::mouseClick(checklist->check(12), Qt::LeftButton, {}, QPoint(2, 6));
    EXPECT_EQ(selection, (ProjectIdSet{3, 12}));
    EXPECT_EQ(changes, 2);

    // Project 3 goes off and on again, 12 goes off once: {3, 12} becomes {12}, {3, 12}, then {3}.
    checklist->check(3)->click();
    checklist->check(3)->click();
    checklist->check(12)->click();
    EXPECT_EQ(selection, (ProjectIdSet{3}));
    EXPECT_TRUE(checklist->check(3)->isChecked());
    EXPECT_FALSE(checklist->check(12)->isChecked());

    // The owner's own change shows after a refresh.
    selection = {12};
    // The set is a plain value that signals nothing when the owner changes it, so refresh() is
    // what makes the boxes read it again.
    checklist->refresh();
    EXPECT_FALSE(checklist->check(3)->isChecked());
    EXPECT_TRUE(checklist->check(12)->isChecked());
}

TEST_F(InviteProjectsChecklistTest, ProjectsArchivedOrAddedWhileShownComeAndGoButTheSetKeepsItsIds)
{
    signIn();
    model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(3, "Atlas")});
    auto checklist = makeChecklist();
    checklist->check(12)->click();
    // The QPointer turns null if the box is deleted, so a rebuilt box for the same project could
    // not pass the comparison below.
    const QPointer<QCheckBox> atlas = checklist->check(3);

    model->store()->setProjects({invitableProject(12, "Comet", true), invitableProject(3, "Atlas"),
                                 invitableProject(5, "Beacon")});
    run();
    EXPECT_EQ(checklist->check(12), nullptr);
    ASSERT_NE(checklist->check(5), nullptr);
    EXPECT_EQ(checklist->check(3), atlas.data()) << "the box of a Project that stays is the same box";
    EXPECT_EQ(checklist->shown().rows.front().name, "Atlas");
    // Losing its row does not untick a project: the list never writes to the owner's set on its
    // own account here, so 12 remains.
    EXPECT_EQ(selection, (ProjectIdSet{12}));

    model->store()->setProjects({invitableProject(3, "Atlas", true)});
    run();
    EXPECT_EQ(checklist->check(3), nullptr);
    ASSERT_NE(checklist->emptyLabel(), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(checklist->emptyLabel())->text().toStdString(),
              "The company has no open Projects yet.");
}

// A Project renamed while the list shows keeps its box, ticked and with the keyboard on it, as it
// takes its new place in the order: its name crosses over and is what the box is heard by.
TEST_F(InviteProjectsChecklistTest, ARenamedProjectKeepsItsBoxAndTheKeyboardOnIt)
{
    signIn();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // The store outlives a round, so the second one would start with "Zephyr"; the name and
        // the tick are put back first.
        model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(3, "Atlas")});
        selection = {3};
        QWidget window;
        // The window owns this checklist and deletes it at the end of the round.
        auto* checklist = new app::InviteProjectsChecklist(
            *model, app::InviteProjectsChecklist::Selection{[this] { return selection; },
                                                            [this](ProjectIdSet next) { selection = std::move(next); }},
            &window);
        checklist->setGeometry(0, 0, 360, 200);
        window.resize(360, 200);
        window.show();
        // Qt reports a focus widget only within the active window, so the focus checks need this
        // window active first.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QPointer<QCheckBox> atlas = checklist->check(3);
        ASSERT_TRUE(atlas);
        atlas->setFocus();
        // watchChange() runs the change and hands back what it found amiss while watching; an
        // empty list passes. The `{}` stands where a per-frame callback could go.
        EXPECT_EQ(watchChange(window, *executor, [&] {
            // The id stays 3 while the name moves the row from first to last: Atlas, Comet becomes
            // Comet, Zephyr.
            model->store()->setProjects({invitableProject(12, "Comet"), invitableProject(3, "Zephyr")});
            run();
        }, {}, reduced), std::vector<std::string>{});
        EXPECT_EQ(checklist->check(3), atlas.data()) << "the renamed Project keeps its box";
        EXPECT_EQ(QApplication::focusWidget(), atlas.data());
        EXPECT_TRUE(atlas->isChecked());
        EXPECT_EQ(accessibleRead(*atlas).name, QStringLiteral("Zephyr K3"));
        EXPECT_EQ(checklist->shown().rows.back().name, "Zephyr");
        EXPECT_EQ(selection, (ProjectIdSet{3}));
    }
}

} // namespace
} // namespace kestrove::test
