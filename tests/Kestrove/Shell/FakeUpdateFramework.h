#pragma once

#include "Kestrove/Navigation/AppUpdater.h"

#include <functional>

namespace kestrove::app {

// An update framework whose every use is counted in a log the test keeps.
struct FakeFramework final : UpdateFramework {
    struct Log {
        int starts = 0;
        int checks = 0;
        bool canCheck = false;
        std::function<void(bool)> handler;
    };
    explicit FakeFramework(Log& log) : log(log) {}
    void startUpdater() override { ++log.starts; }
    void observeCanCheck(std::function<void(bool)> handler) override
    {
        log.handler = std::move(handler);
        log.handler(log.canCheck);
    }
    void checkForUpdates() override { ++log.checks; }
    Log& log;
};

} // namespace kestrove::app
