#include "Kestrove/Screenshots/ScreenshotMode.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BundledTool.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Screenshots/ScreenshotSceneChoices.h"
#include "Kestrove/Screenshots/ScreenshotScenes.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "Kestrove/Screenshots/ScreenshotWorkspaceScenes.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <array>
#include <cstdio>
#include <system_error>

namespace kestrove::app {

namespace {

// Never `system`: each pass fixes its appearance.
constexpr std::array screenshotAppearances{AppearancePreference::dark, AppearancePreference::light};

// The window's client area: on Linux the window manager draws the title bar.
constexpr QSize screenshotWindowSize(1380, 860);

void placeScreenshotWindow(QWidget& window)
{
    window.resize(screenshotWindowSize);
    const QScreen* screen = window.screen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

// One pass in one appearance; it ends early, after the Review run, without a Project to show.
Task<void> runScreenshotPass(ScreenshotPass pass)
{
    AppModel& model = pass.model;
    co_await stageSignInScreens(pass);
    co_await stageOverviewScreens(pass);
    co_await stageSetupScreens(pass);
    co_await stageDailyBriefScreen(pass);
    co_await stageReviewRunScreens(pass);
    checkCancellation();

    // The guests' Project is the pass's: the overview's first.
    const auto projectId = screenshotGuestProject(model.store()->overview());
    if (!projectId) co_return;
    co_await stageProjectScreens(pass, *projectId);
    co_await stageSettingsPaneScreens(pass);
    co_await stageGuestScreens(pass);
}

// Where the run found what it pictures, on standard error: pictures of an installation that
// lacks its samples, its fonts or its tool still look plausible.
void reportSources()
{
    const auto& samples = SampleData::folder();
    const auto tool = InstalledBundledTool().toolExecutable();
    const auto text = QFontInfo(QFont(appFamily())).family().toStdString();
    const auto mono = QFontInfo(QFont(appFamily(true))).family().toStdString();
    std::fprintf(stderr, "Screenshots: samples %s; fonts %s, %s; tool %s\n", samples ? samples->c_str() : "(none)",
                 text.c_str(), mono.c_str(), tool ? tool->c_str() : "(none)");
}

} // namespace

Task<void> runScreenshots(AppModel& model, std::filesystem::path folder)
{
    // A folder that cannot be made leaves every write to fail quietly; the run goes on.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    reportSources();
    model.setFlapMotion(false);
    co_await screenshotPause(1.5);
    checkCancellation();

    QWidget* window = screenshotWindow();
    if (!window) {
        QCoreApplication::quit();
        co_return;
    }
    placeScreenshotWindow(*window);

    for (const auto appearance : screenshotAppearances) {
        // Each pass starts as a user who has pressed no key: the keys the pass before pressed (its
        // shortcuts) would mark what the keyboard is handed on to.
        focusCameWithScreen();
        model.setAppearance(appearance);
        model.signOut();
        const ScreenshotPass pass{model, *window, std::string(kestrove::rawValue(appearance)), folder};
        co_await runScreenshotPass(pass);
        checkCancellation();
    }
    QCoreApplication::quit();
}

} // namespace kestrove::app
