#pragma once

// The app's two windows over the sample workspace in screenshot mode, for staged screenshot
// scenes played on the virtual clock. The pictures go to the test's own folder; with
// KESTROVE_SCREENSHOTS_DIR set they are also copied there, to be looked at.

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Decisions/QuestionComposer.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/ReviewRun/ReviewRunView.h"
#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "Kestrove/Settings/SettingsView.h"
#include "Kestrove/Shell/RootView.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace kestrove::test {

class ScreenshotSceneTest : public AppGalleryTest {
protected:
    std::unique_ptr<QMainWindow> mainWindow;
    std::unique_ptr<QWidget> settingsWindow;
    std::filesystem::path shots = folder.path() / "shots";
    // The application's palette before a pass changed it, for the tests after this one.
    QPalette paletteBefore = QApplication::palette();

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The screens the app installs into the views at its start.
        app::installQuestionComposer();
        app::installQuestionFiles();
        app::installSourceReader();
        app::installReviewRunScreens();
        // Screenshot mode: views show their arrivals at once.
        defaults->setText(app::AppModel::screenshotsKey, shots.string());
        // As the run leaves it: split-flap displays show their values without flapping.
        model->setFlapMotion(false);
        std::filesystem::create_directories(shots);
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());

        // As the app builds them: the root view in the main window, whose first menu opens the
        // Settings window with Ctrl+,.
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->setCentralWidget(new app::RootView(*model, mainWindow.get()));
        settingsWindow = std::make_unique<QWidget>();
        settingsWindow->setWindowTitle(QStringLiteral("Settings"));
        app::AccessibleActions::on(*settingsWindow).readAs(QAccessible::Window);
        auto* settingsColumn = new QVBoxLayout(settingsWindow.get());
        settingsColumn->setContentsMargins(0, 0, 0, 0);
        settingsColumn->setSizeConstraint(QLayout::SetFixedSize);
        settingsColumn->addWidget(new app::SettingsView(*model, settingsWindow.get()));
        QMenu* appMenu = mainWindow->menuBar()->addMenu(QStringLiteral("&Kestrove"));
        auto* settings = appMenu->addAction(QStringLiteral("Settings\u2026"));
        settings->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
        QObject::connect(settings, &QAction::triggered, [window = settingsWindow.get()] { window->show(); });
        mainWindow->resize(1380, 860);
        mainWindow->show();
        settleGallery(*executor, 50);
    }

    void TearDown() override
    {
        const QString gallery = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");
        if (!gallery.isEmpty())
            for (const auto& name : written())
                std::filesystem::copy_file(shots / name, std::filesystem::path(gallery.toStdString()) / name,
                                           std::filesystem::copy_options::overwrite_existing);
        settingsWindow.reset();
        mainWindow.reset();
        QApplication::setPalette(paletteBefore);
        AppGalleryTest::TearDown();
    }

    // One pass's values, the application in that appearance as the run sets it.
    app::ScreenshotPass pass(Appearance appearance)
    {
        const auto preference =
            appearance == Appearance::dark ? app::AppearancePreference::dark : app::AppearancePreference::light;
        model->setAppearance(preference);
        app::applyAppearance(preference);
        return {*model, *mainWindow, std::string(kestrove::rawValue(appearance)), shots};
    }

    // Plays staged scenes to their end on the virtual clock, letting the views lay out and paint
    // between its steps.
    void play(Task<void> scenes) { finish(start(std::move(scenes))); }
    void finish(const TaskHandle<void>& playing)
    {
        for (int steps = 0; steps < 4000 && !playing.done(); ++steps) step(std::chrono::milliseconds(50));
        ASSERT_TRUE(playing.done());
        EXPECT_NO_THROW(playing.result());
    }
    // Moves the virtual clock on by `by`, in steps of at most 50 ms with the views drawn between.
    void step(Duration by)
    {
        while (by > Duration::zero()) {
            const Duration next = std::min<Duration>(by, std::chrono::milliseconds(50));
            run();
            finishQtAnimations();
            QApplication::processEvents();
            // Outside a running event loop nothing deletes what views replaced and let go.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            advance(next);
            by -= next;
        }
        run();
    }

    // Qt's own animations (the root view's cross-fade, a sheet's) run on real time, which hardly
    // passes here: each is taken to its end, as the virtual clock's motions are by then.
    void finishQtAnimations()
    {
        for (QWidget* window : {static_cast<QWidget*>(mainWindow.get()), settingsWindow.get()})
            for (QAbstractAnimation* animation : window->findChildren<QAbstractAnimation*>())
                if (!animation->group() && animation->state() == QAbstractAnimation::Running &&
                    animation->totalDuration() >= 0)
                    animation->setCurrentTime(animation->totalDuration());
    }

    // The pictures written so far, by name.
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace kestrove::test
