#pragma once

// One change of a view played on the virtual clock in 16 ms frames and watched as a user sees it.

#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Shell/MotionWatch.h"

#include "KestroveKit/Async/ManualExecutor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrove::test {

// Makes `change` in `window` (shown and laid out) and plays what it starts to its end; what the
// watch finds, each described.
inline std::vector<std::string> watchChange(QWidget& window, ManualExecutor& executor,
                                            const std::function<void()>& change)
{
    AnimationClock clock(executor);
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();
    MotionWatch watch({&window});
    watch.frame("before");
    change();
    settle();
    watch.frame("change");
    for (int frame = 0; frame < 240 && watch.motionRuns(); ++frame) {
        executor.advance(std::chrono::milliseconds(16));
        clock.advance();
        settle();
        watch.frame("change");
    }
    watch.finish();
    std::vector<std::string> found;
    for (const auto& finding : watch.findings()) found.push_back(describe(finding));
    return found;
}

} // namespace kestrove::test
