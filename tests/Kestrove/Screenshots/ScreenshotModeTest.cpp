#include "Kestrove/Screenshots/ScreenshotMode.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Screenshots/ScreenshotModeHarness.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// The screens of one pass over the sample data, in the order they are written; the sample data
// has what every one of them needs.
const std::vector<std::string>& screenshotModeSampleStems()
{
    static const std::vector<std::string> stems = {
        "01-sign-in-", "08-create-account-", "17-forgot-password-", "18-reset-password-",
        "02-overview-", "14-overview-routes-", "03-decisions-",
        "20-setup-1-aboutYou-", "20-setup-2-connectAI-", "20-setup-3-firstProject-", "20-setup-4-invite-",
        "20-setup-5-howItWorks-", "20-setup-6-firstTask-", "21-setup-server-agents-", "22-setup-your-projects-",
        "19-daily-brief-", "31-review-run-", "32-review-run-end-",
        "33-project-overview-", "04-board-refused-move-", "30-board-hidden-columns-", "15-list-by-status-",
        "05-knowledge-", "12-timeline-", "06-task-", "20-task-images-", "21-image-viewer-", "07-command-bar-",
        "09-new-project-", "35-your-week-as-a-sign-", "10-maintenance-task-", "13-decisions-taken-over-",
        "15-waiting-on-you-proposal-", "11-settings-agents-", "20-settings-ai-", "16-settings-general-",
        "23-guests-of-a-project-", "24-guest-overview-", "25-guest-board-", "26-guest-new-task-",
        "27-guest-task-she-added-", "28-guest-task-of-the-team-", "29-guest-company-settings-",
    };
    return stems;
}

// Two passes, dark then light, each writing every screen of the sample data in order; the run
// leaves motion off and the light appearance stored, and gives the user back their filter.
TEST_F(ScreenshotModeTest, WalksBothAppearancesOverTheSampleData)
{
    TaskViewFilter kept;
    kept.onlyMine = true;
    kept.statuses = {StageCategory::backlog};
    defaults->setData(TaskViewFilter::defaultsKey, kept.storedData());
    defaults->setText(app::AppModel::screenshotsKey, shots.string());
    kestrove = std::make_unique<app::KestroveApp>(environment(), std::make_unique<app::FakeFramework>(updates));
    kestrove->openMainWindow();

    const auto written = walk(std::chrono::seconds(400));

    std::vector<std::string> expected;
    for (const char* appearance : {"dark", "light"})
        for (const auto& stem : screenshotModeSampleStems()) expected.push_back(stem + appearance + ".png");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(mostProjects, 1u) << "the run shows the sample data as it is";
    EXPECT_EQ(updates.starts, 0);
    EXPECT_EQ(defaults->text("appearance"), "light");
    EXPECT_EQ(defaults->boolean("flapMotion"), false);
    EXPECT_EQ(kestrove->model().taskViewFilter(), kept);
    EXPECT_EQ(TaskViewFilter::fromStoredData(defaults->data(TaskViewFilter::defaultsKey)), kept);
    // The main window's client area at its fixed size; a sheet alone is smaller.
    EXPECT_EQ(QImage(QString::fromStdString((shots / "02-overview-dark.png").string())).size(), QSize(1380, 860));
    const QSize sheet = QImage(QString::fromStdString((shots / "09-new-project-light.png").string())).size();
    EXPECT_LT(sheet.width(), 1380);
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// The workspace's screens the run moves to through the model, with no key pressed since they came:
// no control on them wears the focus mark, in either pass, and each pass starts as a user who has
// pressed no key.
TEST_F(ScreenshotModeTest, NeitherPassMarksTheFocusWhereNoKeyBroughtIt)
{
    defaults->setText(app::AppModel::screenshotsKey, shots.string());
    kestrove = std::make_unique<app::KestroveApp>(environment(), std::make_unique<app::FakeFramework>(updates));
    kestrove->openMainWindow();
    const std::set<std::string> unkeyed = {"19-daily-brief-",        "33-project-overview-", "04-board-refused-move-",
                                           "30-board-hidden-columns-", "06-task-",             "20-task-images-"};
    std::vector<std::string> marked;
    std::vector<std::string> startedByKey;
    app::setScreenshotWitness([&](QWidget& window, const std::string& name) {
        if (name.starts_with("01-sign-in-") && app::keyboardBroughtFocus()) startedByKey.push_back(name);
        const std::string appearance = name.ends_with("light") ? "light" : "dark";
        if (!unkeyed.contains(name.substr(0, name.size() - appearance.size()))) return;
        for (auto* view : window.findChildren<QWidget*>())
            if (auto* mark = dynamic_cast<app::FocusMarkOver*>(view); mark && mark->isVisible())
                marked.push_back(name + " " + mark->parent()->objectName().toStdString());
        if (QWidget* focused = QApplication::focusWidget(); focused && drawsFocusMark(*focused))
            marked.push_back(name + " " + focused->objectName().toStdString());
    });
    walk(std::chrono::seconds(400));
    app::setScreenshotWitness({});
    EXPECT_EQ(marked, std::vector<std::string>{});
    EXPECT_EQ(startedByKey, std::vector<std::string>{});
}

// With no window to photograph the run makes its folder, turns motion off and ends at once.
TEST_F(ScreenshotModeTest, EndsAtOnceWithoutAWindow)
{
    const auto run = start(app::runScreenshots(*model, shots));
    advance(std::chrono::milliseconds(1500));

    ASSERT_TRUE(run.done());
    EXPECT_TRUE(std::filesystem::is_directory(shots));
    EXPECT_EQ(screenshotModeFiles(shots), std::set<std::string>());
    EXPECT_EQ(defaults->boolean("flapMotion"), false);
    EXPECT_EQ(model->phase(), app::AppPhase::launching);
}

} // namespace
} // namespace kestrove::test
