#include "Kestrove/Dashboard/FinishSettingUpLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Setup/ConnectStop.h"
#include "Kestrove/Setup/FirstTaskStop.h"
#include "Kestrove/Setup/SetupRail.h"
#include "Kestrove/Setup/SetupView.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Setup/SetupGallerySupport.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class SetupJourneyGallery : public SampleGalleryTest {
protected:
    void shoot(const QString& name, const std::function<void(app::SetupView&)>& prepare = {},
               const std::function<void()>& arrange = {})
    {
        shootSetupStop(*model, *executor, QStringLiteral("setup-"), name, prepare, arrange);
    }
};

TEST_F(SetupJourneyGallery, EachStopBesideTheRail)
{
    // The sample workspace never shows the journey: the pictures take its data as a real one.
    model->setIsSample(false);
    ASSERT_TRUE(model->canOpenSetup());
    model->openSetup(SetupStop::aboutYou);
    ASSERT_EQ(model->setupStop(), SetupStop::aboutYou);
    shoot(QStringLiteral("about-you"));

    // The first answer given on the shown screen: the rail's row cross-fades to its note while the
    // page moves on to the next stop, as the app moves it, and the rail keeps its rows.
    const SetupProgress fresh = *model->setup();
    shoot(
        QStringLiteral("connect"),
        [this](app::SetupView& view) {
            const auto rows = view.rail()->rows();
            model->answerSetupStop("I build software", true);
            ASSERT_EQ(model->setupStop(), SetupStop::connectAI);
            view.setStop(SetupStop::connectAI);
            settle();
            EXPECT_EQ(view.rail()->rows(), rows);
            if (auto* stop = dynamic_cast<app::ConnectStop*>(view.page())) stop->openPanel(SetupAgent::claudeCode);
        },
        [this, &fresh] {
            model->setSetup(fresh);
            model->openSetup(SetupStop::aboutYou);
        });

    auto progress = *model->setup();
    progress.chooseRole(SetupRole::design);
    model->setSetup(progress);
    shoot(QStringLiteral("connect-server-agents"));

    model->skipSetupStop();
    shoot(QStringLiteral("first-project"));

    model->openSetup(SetupStop::howItWorks);
    shoot(QStringLiteral("how-it-works"));

    model->answerSetupStop("Three places seen", true);
    ASSERT_EQ(model->setupStop(), SetupStop::firstTask);
    shoot(QStringLiteral("first-task"));

    // Coming back after a Task landed shows it on the board.
    const auto& lists = model->store()->taskLists();
    const auto board = lists.find(1);
    ASSERT_TRUE(board != lists.end() && !board->second.empty());
    progress = *model->setup();
    progress.projectId = 1;
    progress.taskId = board->second.front().id;
    model->setSetup(progress);
    shoot(QStringLiteral("first-task-landed"), [this](app::SetupView& view) {
        // The landed key flips in a moment after the Task is found, and who added it joins the card
        // while it flips.
        advance(std::chrono::seconds(1));
        const auto* stop = dynamic_cast<app::FirstTaskStop*>(view.page());
        ASSERT_TRUE(stop);
        EXPECT_TRUE(stop->addedByName());
    });
}

// A person who joined with a code sees the Projects they are on; the leads and counts come in as
// each Project's load lands, on the rows that show them.
TEST_F(SetupJourneyGallery, TheProjectsOfAPersonWhoJoined)
{
    model->setIsSample(false);
    ASSERT_TRUE(model->store()->overview());
    const auto details = model->store()->projectDetails();
    const auto lists = model->store()->taskLists();
    ASSERT_FALSE(details.empty());
    model->setSetup(SetupProgress(SetupStart::joinedWithCode));
    model->openSetup(SetupStop::yourProjects);
    ASSERT_EQ(model->setupStop(), SetupStop::yourProjects);
    shoot(
        QStringLiteral("your-projects"),
        [this, &details, &lists](app::SetupView&) {
            model->store()->setProjectDetails(details);
            model->store()->setTaskLists(lists);
        },
        [this] {
            model->store()->setProjectDetails({});
            model->store()->setTaskLists({});
        });
}

// The dashboard's line that asks for this computer's folders, in both its forms, at the width of
// the dashboard's column.
TEST_F(SetupJourneyGallery, TheFinishSettingUpLineInBothForms)
{
    using Line = FinishLine<ProjectSummary>;
    // The sample workspace has one Project: the line names it beside two more.
    ASSERT_FALSE(model->store()->projects().empty());
    std::vector<ProjectSummary> projects(3, model->store()->projects().front());
    projects[1].name = "Harbour Signals";
    projects[2].name = "Tern Booking";
    const struct {
        const char* name;
        Line line;
    } forms[] = {{"need-folders", Line{Line::Kind::needFolders, projects}},
                 {"stopped", Line{Line::Kind::stopped, {}}}};
    for (const auto& form : forms)
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(48, 24, 48, 24);
            column->addWidget(new app::FinishSettingUpLine(*model, form.line, &frame));
            frame.resize(900, frame.heightForWidth(900));
            frame.show();
            settleGallery(*executor);
            saveGalleryShot(frame.grab().toImage(), QStringLiteral("setup-finish-line-"), QString::fromLatin1(form.name),
                            appearance);
        }
}

} // namespace
} // namespace kestrove::test
