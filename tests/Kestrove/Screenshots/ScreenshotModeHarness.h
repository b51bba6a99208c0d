#pragma once

// The app itself over the sample workspace in screenshot mode, on the virtual clock: the executor's
// and Qt's animations both, so that a walk photographs every screen at the end of its motion.

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/KestroveApp.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove::test {

inline std::set<std::string> screenshotModeFiles(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// The app itself on the virtual clock, with the screenshot key set before it starts.
class ScreenshotModeTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    app::FakeFramework::Log updates;
    std::unique_ptr<app::KestroveApp> kestrove;
    std::filesystem::path shots = folder.path() / "pictures" / "run";
    // The most Projects the workspace listed during the run.
    std::size_t mostProjects = 0;
    // Qt's animations (the screens' cross-fades) on the executor's clock.
    std::optional<AnimationClock> animations;

    void SetUp() override
    {
        AppModelTest::SetUp();
        animations.emplace(*executor);
    }
    void TearDown() override
    {
        kestrove.reset();
        animations.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    // The files as they appear, in that order, walking the clock in steps; `drawn` runs after each
    // step once the views have laid out, with the name of the last file written, and answers the
    // next step's length.
    using Frames = std::function<Duration(const std::string&)>;
    std::vector<std::string> walk(Duration total, Duration first = std::chrono::milliseconds(50),
                                  const Frames& drawn = {})
    {
        std::vector<std::string> written;
        std::set<std::string> seen;
        for (Duration elapsed{}, step = first; elapsed < total; elapsed += step) {
            executor->advance(step);
            animations->advance();
            executor->runUntil([] { return offMainWorkInFlight() == 0; });
            QApplication::processEvents();
            // What an event loop would delete (the screens faded out).
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            executor->runUntilIdle();
            for (const auto& name : screenshotModeFiles(shots))
                if (seen.insert(name).second) written.push_back(name);
            if (kestrove && kestrove->model().store())
                mostProjects = std::max(mostProjects, kestrove->model().store()->projects().size());
            if (drawn) step = drawn(written.empty() ? std::string("start") : written.back());
        }
        return written;
    }
};

} // namespace kestrove::test
