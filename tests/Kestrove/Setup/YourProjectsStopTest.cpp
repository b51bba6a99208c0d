/*
 * Checks the setup stop that lists a person's Projects, both as plain content computed from the
 * store and as a widget on screen. The content tests fill the store and read titles, rows and
 * counts without building a widget. The widget tests call show(), which makes the stop over the
 * same model, and then answer its held reads so that loads go forward. Tests that change the store
 * after show() check that the shown rows follow it, and those that continue or go back read the
 * result from the model's setup.
 */
#include "Kestrove/Setup/YourProjectsStop.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Setup/SetupPage.h"
#include "Kestrove/Setup/SetupView.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

// The name is derived from the key, so key "P1" gives "Project P1", which the row tests look for.
// An archived Project differs by having a date in archivedAt.
ProjectOverview yourProjectsTestProject(std::int64_t id, std::string key, bool archived = false)
{
    ProjectOverview project;
    project.id = id;
    project.key = key;
    project.name = "Project " + key;
    project.routeColour = RouteColour::green;
    if (archived) project.archivedAt = at("2026-01-01T00:00:00Z");
    return project;
}

// Archived Projects come first, with ids from 100, and the others follow with ids from 1. With
// count 2 and archived 1 the order is 100, 1, 2, so code that simply takes the front of the list
// picks the wrong Project and is noticed.
Overview yourProjectsTestOverview(int count, int archived = 0)
{
    Overview overview;
    for (int index = 0; index < archived; ++index)
        overview.projects.push_back(yourProjectsTestProject(100 + index, "OLD" + std::to_string(index), true));
    for (int index = 0; index < count; ++index)
        overview.projects.push_back(yourProjectsTestProject(index + 1, "P" + std::to_string(index + 1)));
    return overview;
}

// Sets just the owner and the stage category, the two things the count of a person's Tasks is
// tested against.
TaskSummary yourProjectsTestTask(std::int64_t owner, StageCategory category)
{
    TaskSummary task;
    task.primaryOwner.id = owner;
    task.primaryOwner.name = "Someone";
    task.stage.category = category;
    return task;
}

class YourProjectsStopTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::YourProjectsStop> stop;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // Has to come before the company is read below, since currentCompany() is dereferenced
        // without a check.
        enterWorkspace(9, 3, CompanyRole::member);
        auto company = *model->store()->currentCompany();
        company.name = "Tovra";
        // The inviter's name feeds the summary sentence, as in "Ada Lovelace invited you."
        company.invitedBy = Person{};
        company.invitedBy->id = 7;
        company.invitedBy->name = "Ada Lovelace";
        model->store()->setCurrentCompany(company);
    }
    void TearDown() override
    {
        // The stop holds a reference to the model, so it goes before the base fixture is torn
        // down. Deletions it put off are delivered right after, while the model is still there.
        stop.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        // Read last, so a Qt message logged during teardown fails the test just as one logged in
        // its body does.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
    // Computed afresh from the store at each call, so a test can change the store and ask again
    // without a widget.
    app::YourProjectsContent content() const { return app::yourProjectsContent(*model->store()); }
    void show()
    {
        stop = std::make_unique<app::YourProjectsStop>(*model);
        stop->resize(1000, 760);
        stop->show();
        run();
    }
    QAbstractButton* button(const QString& text) const
    {
        // Pending events are handled first, so buttons added or hidden by a change just made are
        // seen in their new state.
        QApplication::processEvents();
        // Visibility is asked relative to the stop, and a hidden button with the right text does
        // not count. Null means no such button is shown.
        for (auto* b : stop->findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(stop.get())) return b;
        return nullptr;
    }
    // The Project ids whose detail was asked for, in order.
    std::vector<std::string> projectLoads() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->requests()) {
            const auto path = apiPath(request);
            // "projects/" is 9 characters long, so the search for another slash starts at the id.
            // "projects/1" is kept, while a longer path such as "projects/1/tasks" is left out.
            if (request.method == HTTPMethod::get && path.starts_with("projects/") &&
                path.find('/', 9) == std::string::npos)
                paths.push_back(path);
        }
        return paths;
    }
};

TEST_F(YourProjectsStopTest, TheHeaderAndAnswerCountOnlyTheProjectsNotArchived)
{
    struct Case {
        int projects;
        std::string summary;
        std::string answer;
    };
    // Numbers up to nine are written as words in the summary and as digits from 10 on, so 9 and 10
    // sit on either side of that change. The answer uses digits throughout, and 1 takes the
    // singular in both.
    const Case cases[] = {
        {0, "Ada Lovelace invited you. Nobody has added you to a Project yet.", "0 Projects"},
        {1, "Ada Lovelace invited you. You are on one Project.", "1 Project"},
        {3, "Ada Lovelace invited you. You are on three Projects.", "3 Projects"},
        {9, "Ada Lovelace invited you. You are on nine Projects.", "9 Projects"},
        {10, "Ada Lovelace invited you. You are on 10 Projects.", "10 Projects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projects);
        // Two archived Projects are added in each case. With 3 Projects the overview holds five,
        // yet the rows, the summary and the answer must all say three.
        model->store()->setOverview(yourProjectsTestOverview(c.projects, 2));
        const auto shown = content();
        EXPECT_EQ(shown.title, "You joined Tovra.");
        EXPECT_EQ(shown.statement, "Here is where you work.");
        EXPECT_EQ(shown.summary, c.summary);
        EXPECT_EQ(shown.answer, c.answer);
        EXPECT_EQ(shown.rows.size(), static_cast<std::size_t>(c.projects));
        EXPECT_EQ(shown.empty.has_value(), c.projects == 0);
    }

    // With neither an overview nor a company, the title falls back to "the company" and the
    // sentence about the inviter is dropped from the summary.
    model->store()->setOverview(std::nullopt);
    model->store()->setCurrentCompany(std::nullopt);
    const auto bare = content();
    EXPECT_EQ(bare.title, "You joined the company.");
    EXPECT_EQ(bare.inviter, std::nullopt);
    EXPECT_EQ(bare.summary, "Nobody has added you to a Project yet.");
    EXPECT_EQ(bare.empty, "When a lead adds you to a Project, it shows here and on your board.");
}

TEST_F(YourProjectsStopTest, ARowShowsTheFirstLeadAndTheOpenTasksThatAreTheirs)
{
    model->store()->setOverview(yourProjectsTestOverview(2));
    auto detail = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
    detail.id = 1;
    // A second lead is added behind the members of the fixture, so the row has two to choose from
    // and must keep to the first.
    Membership second;
    second.user.name = "Grace Hopper";
    second.role = ProjectRole::lead;
    detail.members.push_back(second);
    model->store()->storeProjectDetail(detail);
    IdTable<std::vector<TaskSummary>> lists;
    // Owner 9 is the signed-in account. In the first list one Task counts, as the second is
    // complete and the third belongs to 40. In the second list both count, since backlog and
    // review are still open, which gives 1 and 2.
    lists[1] = {yourProjectsTestTask(9, StageCategory::inProgress), yourProjectsTestTask(9, StageCategory::complete),
                yourProjectsTestTask(40, StageCategory::ready)};
    lists[2] = {yourProjectsTestTask(9, StageCategory::backlog), yourProjectsTestTask(9, StageCategory::review)};
    model->store()->setTaskLists(lists);

    auto rows = content().rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].lead, "Lead Ada Lovelace") << "the first lead in the member list";
    EXPECT_EQ(rows[0].count, "1 Task is yours") << "neither a complete Task nor someone else's";
    EXPECT_TRUE(rows[0].assigned);
    EXPECT_EQ(rows[1].lead, std::nullopt) << "no detail yet";
    EXPECT_EQ(rows[1].count, "2 Tasks are yours");

    // Without an account no owner can match, so the same lists now give no count at all.
    model->store()->setAccount(std::nullopt);
    rows = content().rows;
    EXPECT_EQ(rows[0].count, "Nothing assigned yet");
    EXPECT_FALSE(rows[0].assigned);
}

TEST_F(YourProjectsStopTest, ShowingTheStopLoadsTheProjectsOneAfterTheOther)
{
    model->store()->setOverview(yourProjectsTestOverview(2, 1));
    show();
    // Nothing has been answered yet, so a second path here would mean that two loads run at once.
    EXPECT_EQ(projectLoads(), std::vector<std::string>{"projects/1"}) << "never two at once, no archived one";
    // Each round answers the held reads with a failure, and the next Project must still be asked
    // for. The limit of four rounds makes the test fail instead of hanging if it is not.
    for (int round = 0; round < 4 && projectLoads().size() < 2; ++round) answerHeldReads(503);
    EXPECT_EQ(projectLoads(), (std::vector<std::string>{"projects/1", "projects/2"}));
    ASSERT_NE(stop->findChild<QWidget*>(QStringLiteral("yourProjectsRow")), nullptr);
    EXPECT_EQ(stop->findChildren<QWidget*>(QStringLiteral("yourProjectsRow")).size(), 2);
    // A row is heard as one line: the key its bullet shows, name, lead and count, its parts not again.
    const auto row = accessibleRead(*stop->findChild<QWidget*>(QStringLiteral("yourProjectsRow")));
    EXPECT_EQ(row.children, 0);
    EXPECT_EQ(row.role, QAccessible::StaticText);
    EXPECT_TRUE(row.name.startsWith(QStringLiteral("P1, Project P1, "))) << row;
    // Answers what is still held, so the count of loads below starts from a first showing that has
    // finished.
    for (int round = 0; round < 4; ++round) answerHeldReads(503);

    // Coming back to the stop loads again from the first Project.
    stop.reset();
    show();
    EXPECT_EQ(projectLoads().back(), "projects/1");
    // Two loads from the first showing and one from the second, which again waits for its first
    // answer before it goes on.
    EXPECT_EQ(projectLoads().size(), 3u);
}

// A Project's lead and count arrive with its load and join the row that shows it: the lead fades in
// under the name, which glides up for it as the rows below glide down, the count's words cross-fade, and the buttons under the
// keyboard stay. Under Reduce Motion the lead only fades.
TEST_F(YourProjectsStopTest, ALoadedProjectsLeadAndCountJoinItsRowInPlace)
{
    // Both settings run through the same steps, and the checks inside the loop that depend on the
    // setting are the ones under reduce.
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        // The store outlives the loop's first round. Without this the second round would begin
        // with the lead and the count already there, and nothing would join the row.
        model->store()->setProjectDetails({});
        model->store()->setTaskLists({});
        model->store()->setOverview(yourProjectsTestOverview(2));
        show();
        // The loads are made to fail, so the rows start without a lead and the test itself decides
        // when the detail arrives.
        for (int round = 0; round < 4; ++round) answerHeldReads(503);
        // A QPointer turns null when its widget is deleted. If the change rebuilt the row or the
        // buttons instead of updating them, the check after it would catch that.
        QPointer<QWidget> row = stop->findChild<QWidget*>(QStringLiteral("yourProjectsRow"));
        QPointer<QAbstractButton> next = button("Continue");
        ASSERT_TRUE(row && next);
        next->setFocus(Qt::TabFocusReason);
        QLabel* name = nullptr;
        for (auto* label : row->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Project P1")) name = label;
        ASSERT_NE(name, nullptr);
        const auto rows = stop->findChildren<QWidget*>(QStringLiteral("yourProjectsRow"));
        ASSERT_EQ(rows.size(), 2);
        // The search does not promise which row comes first in the list, so the other one is
        // picked by comparing with the row already found.
        QWidget* below = rows[0] == row ? rows[1] : rows[0];
        // Taken before the change, as the start of the paths checked at the end. A jump at the
        // moment of the change then shows up between this value and the first frame.
        const double nameWas = app::LayoutMotion::drawnAt(*name).y();
        const double belowWas = app::LayoutMotion::drawnAt(*below).y();

        auto detail = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
        detail.id = 1;
        model->store()->storeProjectDetail(detail);
        IdTable<std::vector<TaskSummary>> lists;
        lists[1] = {yourProjectsTestTask(9, StageCategory::inProgress)};
        model->store()->setTaskLists(lists);
        // Lets the stop act on the store's changes, then delivers its deferred deletions, so a
        // replaced widget is really gone when the pointers are checked.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_TRUE(row && next) << "the row and the buttons are the ones shown";
        EXPECT_EQ(stop->findChild<QWidget*>(QStringLiteral("yourProjectsRow")), row.data());
        EXPECT_TRUE(next->hasFocus());
        auto* lead = row->findChild<QWidget*>(QStringLiteral("yourProjectsLead"));
        ASSERT_TRUE(lead && lead->isVisible());
        EXPECT_FALSE(fadingWordsOpacities(*row).empty()) << "the count's words cross-fade";
        std::vector<double> nameTops{nameWas};
        std::vector<double> belowTops{belowWas};
        // The lead does not exist before the change, so its lists have no earlier value to start
        // with, unlike those of the name and the row below.
        std::vector<double> leadTops;
        std::vector<double> leadOpacities;
        // Thirteen steps from 0 to 1, both included: frame 6 is 0.5 and frame 12 is the finished
        // motion.
        for (int frame = 0; frame <= 12; ++frame) {
            stepMotions(*stop, frame / 12.0);
            nameTops.push_back(app::LayoutMotion::drawnAt(*name).y());
            belowTops.push_back(app::LayoutMotion::drawnAt(*below).y());
            leadTops.push_back(app::LayoutMotion::drawnAt(*lead).y());
            leadOpacities.push_back(drawnOpacity(*lead));
            if (reduce) EXPECT_EQ(app::motionLookOf(*lead).offset, QPointF()) << "frame " << frame;
        }
        // Under Reduce Motion the name and the lead take their places as the change is made and
        // stand there, while the count's old words fade.
        if (reduce) {
            // Skips the first entry, which is the place from before the lead came. The set of the
            // rest has one element when the name stood still in every frame.
            EXPECT_EQ(std::set<double>(nameTops.begin() + 1, nameTops.end()).size(), 1u) << ::testing::PrintToString(nameTops);
            EXPECT_EQ(std::set<double>(leadTops.begin(), leadTops.end()).size(), 1u) << ::testing::PrintToString(leadTops);
        }
        // Checked under both settings, since the fade stays when the movement is taken away.
        EXPECT_LT(leadOpacities.front(), 0.5);
        EXPECT_EQ(leadOpacities.back(), 1);
        if (!reduce) {
            EXPECT_TRUE(glidesAlong(nameTops)) << ::testing::PrintToString(nameTops);
            EXPECT_TRUE(glidesAlong(belowTops)) << ::testing::PrintToString(belowTops);
        }
        // The stop goes before the loop's ReduceMotion override does, and the reads it left are
        // answered so that none reach into the next round.
        stop.reset();
        for (int round = 0; round < 4; ++round) answerHeldReads(503);
    }
}

// A Project listed twice is one row and counted once, and it goes whole when the list drops it.
TEST_F(YourProjectsStopTest, AProjectListedTwiceIsOneRowThatGoesWhole)
{
    Overview overview = yourProjectsTestOverview(2);
    // Puts a copy of the first Project in second place, so the list reads P1, P1, P2 and must come
    // out as two rows.
    overview.projects.insert(overview.projects.begin() + 1, overview.projects.front());
    model->store()->setOverview(overview);
    EXPECT_EQ(content().rows.size(), 2u);
    EXPECT_EQ(content().answer, "2 Projects");
    show();
    const auto shownRows = [this] {
        int shown = 0;
        // Counts rows that are visible within the stop, so a widget that still exists but is
        // hidden is left out.
        for (auto* row : stop->findChildren<QWidget*>(QStringLiteral("yourProjectsRow")))
            if (row->isVisibleTo(stop.get())) ++shown;
        return shown;
    };
    EXPECT_EQ(shownRows(), 2);
    Overview second;
    second.projects.push_back(yourProjectsTestProject(2, "P2"));
    model->store()->setOverview(second);
    QApplication::processEvents();
    // A row may still be on its way out after the events are handled. The motions are taken to
    // their end and the deferred deletions delivered before the rows are counted again.
    stepMotions(*stop, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownRows(), 1);
    stop.reset();
    for (int round = 0; round < 4; ++round) answerHeldReads(503);
}

TEST_F(YourProjectsStopTest, ContinueRemembersTheFirstProjectOnlyWhenNoneIsAndMovesOn)
{
    // The archived Project with id 100 stands first in the list, so remembering 1 below shows that
    // archived ones are passed over.
    model->store()->setOverview(yourProjectsTestOverview(2, 1));
    model->openSetup(SetupStop::yourProjects);
    ASSERT_EQ(model->setupStop(), SetupStop::yourProjects);
    show();
    ASSERT_NE(button("Continue"), nullptr);
    EXPECT_EQ(button("Skip for now"), nullptr) << "this stop cannot be skipped";
    button("Continue")->click();
    run();
    EXPECT_EQ(model->setup()->projectId, 1);
    EXPECT_EQ(model->setup()->answers.at("yourProjects"), "2 Projects");
    EXPECT_EQ(model->setupStop(), SetupStop::howItWorks);

    // Back at the stop with another Project remembered: only the answer is recorded again.
    auto setup = model->setup();
    // Project 2 is not the first in the list, so it would be overwritten by 1 if continuing did
    // not respect what is already remembered.
    setup->projectId = 2;
    model->setSetup(setup);
    model->openSetup(SetupStop::yourProjects);
    stop.reset();
    show();
    button("Back")->click();
    run();
    EXPECT_EQ(model->setupStop(), SetupStop::connectAI);
    // Back has moved the setup on to another stop, so it is set here again before the same widget
    // is asked to continue.
    model->openSetup(SetupStop::yourProjects);
    stop->continueOn();
    EXPECT_EQ(model->setup()->projectId, 2);
    EXPECT_EQ(model->setupStop(), SetupStop::howItWorks);
}

// No overview is set, so the stop shows its empty state. Continuing still records an answer, while
// the remembered Project stays unset instead of getting some default id.
TEST_F(YourProjectsStopTest, WithoutAnOverviewContinueRecordsNoProjects)
{
    model->openSetup(SetupStop::yourProjects);
    show();
    ASSERT_NE(stop->findChild<QWidget*>(QStringLiteral("yourProjectsEmpty")), nullptr);
    stop->continueOn();
    EXPECT_EQ(model->setup()->projectId, std::nullopt);
    EXPECT_EQ(model->setup()->answers.at("yourProjects"), "0 Projects");
}

} // namespace
} // namespace kestrove::test
