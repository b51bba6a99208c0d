#pragma once

#include "Kestrove/Model/AgentPluginModel.h"

#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "Platform/Time.h"
#include "tests/KestroveKit/Agents/AgentTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {

// Answers each run after a pause on the executor's virtual clock, so a test can look at the
// plugin model while a tool runs.
class PausingToolRunner final : public ToolRunning {
public:
    using Script = std::function<ToolOutput(const ToolCommand&)>;
    struct Shared {
        Script script = [](const ToolCommand&) { return ToolOutput{0, {}}; };
        std::vector<ToolCommand> calls;
    };

    explicit PausingToolRunner(Duration pause) : pause_(pause), shared_(std::make_shared<Shared>()) {}

    Task<ToolOutput> run(ToolCommand command, std::chrono::milliseconds) const override
    {
        return answer(shared_, std::move(command), pause_);
    }
    const std::shared_ptr<Shared>& shared() const { return shared_; }

private:
    static Task<ToolOutput> answer(std::shared_ptr<Shared> shared, ToolCommand command, Duration pause)
    {
        shared->calls.push_back(command);
        co_await sleepFor(pause);
        co_return shared->script(command);
    }

    Duration pause_;
    std::shared_ptr<Shared> shared_;
};

// A plugin model over a temporary home whose ~/.local/bin holds claude and codex, each run
// pausing one virtual second.
struct PluginModelRig {
    TempFolder home;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(*platform::parseISO8601("2026-03-05T10:00:00Z"));
    std::shared_ptr<PausingToolRunner> runner = std::make_shared<PausingToolRunner>(std::chrono::seconds(1));
    std::shared_ptr<app::AgentPluginModel> plugins;
    std::vector<TaskHandle<void>> handles;

    PluginModelRig()
    {
        const std::string bin = (home.path() / ".local/bin/").string();
        ToolFinder finder{home.path(), std::nullopt,
                          [bin](const std::string& path) { return path == bin + "claude" || path == bin + "codex"; }};
        plugins = std::make_shared<app::AgentPluginModel>(PluginUpdater{finder, runner, std::chrono::seconds(120)},
                                                          nullptr, wall);
        plugins->setScanHome(home.path());
    }
    std::filesystem::path claude() const { return home.path() / ".local/bin/claude"; }

    // Starts the task; runs the executor until it waits on a tool or is done.
    void start(Task<void> task)
    {
        handles.push_back(spawn(std::static_pointer_cast<Executor>(executor), std::move(task)));
        settle();
    }
    void settle()
    {
        executor->runUntil([] { return offMainWorkInFlight() == 0; });
        executor->runUntilIdle();
    }
    // Moves the virtual clock on a second at a time, settling after each.
    void runFor(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            executor->advance(std::chrono::seconds(1));
            settle();
        }
    }
    // Lets every paused tool answer and every started task finish.
    void finish()
    {
        for (int round = 0; round < 50; ++round) {
            bool done = true;
            for (const auto& handle : handles) done = done && handle.done();
            if (done) return;
            executor->advance(std::chrono::seconds(1));
            settle();
        }
    }
};

} // namespace kestrove::test
