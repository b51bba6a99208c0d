#pragma once

// One change of a view played on the virtual clock in 16 ms frames and watched as a user sees it.

#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Shell/MotionWatch.h"

#include "KestroveKit/Async/ManualExecutor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrove::test {

// Lays `view` out at the top of `window`'s column with a blank neighbour `height` tall below it,
// which shows whether the room `view` takes moves what follows; the neighbour.
inline QWidget* withNeighbourBelow(QWidget& window, QWidget& view, int height, const char* name = "below")
{
    auto* column = qobject_cast<QBoxLayout*>(window.layout());
    if (!column) column = new QVBoxLayout(&window);
    column->addWidget(&view);
    auto* below = new QWidget(&window);
    below->setObjectName(QLatin1String(name));
    below->setFixedHeight(height);
    column->addWidget(below);
    column->addStretch(1);
    return below;
}

// Makes `change` in `window` (shown and laid out) and plays what it starts to its end; what the
// watch finds, each described. `seen` runs after each frame is recorded, the one before the change
// first. `reduceMotion`: judged as a change under Reduce Motion (which the caller turns on).
inline std::vector<std::string> watchChange(QWidget& window, ManualExecutor& executor,
                                            const std::function<void()>& change,
                                            const std::function<void()>& seen = {}, bool reduceMotion = false)
{
    AnimationClock clock(executor);
    // A looping motion that ran on the real clock until now (a spinner) left Qt's last frame some
    // real time behind: a frame now has the first frame of the change last 16 ms, not more.
    clock.advance();
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();
    MotionWatch watch({&window}, {}, reduceMotion);
    const auto record = [&watch, &seen](const char* scene) {
        watch.frame(scene);
        if (seen) seen();
    };
    record("before");
    change();
    settle();
    record("change");
    for (int frame = 0; frame < 240 && watch.motionRuns(); ++frame) {
        playFrame(executor, clock, std::chrono::milliseconds(16));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        record("change");
    }
    watch.finish();
    std::vector<std::string> found;
    for (const auto& finding : watch.findings()) found.push_back(describe(finding));
    return found;
}

} // namespace kestrove::test
