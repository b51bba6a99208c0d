/*
 * Lets tests exercise recording without running a process. The bridge's overrides turn their
 * arguments into a Run, append it to `runs` and hand it to a replaceable function that supplies
 * the answer. The run is noted at the moment of the call, the answer is worked out after the
 * delay, so a test can look at a request that is still pending. A helper puts such a bridge,
 * together with fixed tool paths, into an app environment.
 */
#pragma once

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/RecordingBridge.h"
#include "Kestrove/Platform/BundledTool.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/Task.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::test {

// Stands in for the bundled tool: notes every run and answers it after `takes` of virtual time.
class FakeRecordingTool final : public app::RecordingBridge {
public:
    struct Run {
        std::string command; // "setup", "template" or "sync"
        std::string server;
        std::string folder;
        std::string key;
        std::optional<std::string> remote;
        bool withTemplate = false;
        std::chrono::milliseconds timeLimit{};
    };

    // Mutable because the bridge's methods are const yet have to add to it. Runs stay in call
    // order, including those whose answer throws.
    mutable std::vector<Run> runs;
    Duration takes{};
    // Each may throw, as the tool's bridge does.
    std::function<SetupAnswer(const Run&)> answerSetUp;
    // Has a default, while answerSetUp starts empty: a test that reaches setUp or setUpTemplate
    // assigns that one first, or the call throws std::bad_function_call.
    std::function<SyncAnswer(const Run&)> answerSync = [](const Run&) { return SyncAnswer{}; };

    Task<SetupAnswer> setUp(RecordingCLI cli, std::filesystem::path folder, std::string key, std::optional<std::string> remote,
                            bool withTemplate, std::chrono::milliseconds timeLimit) const override
    {
        return answer<SetupAnswer>({"setup", cli.server, folder.string(), key, remote, withTemplate, timeLimit},
                                   answerSetUp);
    }
    Task<SetupAnswer> setUpTemplate(RecordingCLI cli, std::string key, std::chrono::milliseconds timeLimit) const override
    {
        // Shares answerSetUp with setUp; an answerer tells the two apart by `command`.
        return answer<SetupAnswer>({"template", cli.server, {}, key, {}, true, timeLimit}, answerSetUp);
    }
    Task<SyncAnswer> sync(RecordingCLI cli, std::chrono::milliseconds timeLimit) const override
    {
        return answer<SyncAnswer>({"sync", cli.server, {}, {}, {}, false, timeLimit}, answerSync);
    }

    std::size_t count(std::string_view command) const
    {
        return static_cast<std::size_t>(
            std::count_if(runs.begin(), runs.end(), [&](const Run& run) { return run.command == command; }));
    }

private:
    // Static with by-value parameters, so the suspended coroutine owns all it needs and does not
    // refer back to the fake.
    template <class Answer>
    static Task<Answer> later(Duration takes, std::function<Answer()> answer)
    {
        if (takes > Duration::zero()) co_await sleepFor(takes);
        co_return answer();
    }

    template <class Answer>
    Task<Answer> answer(Run run, std::function<Answer(const Run&)> answerer) const
    {
        // A plain function, not a coroutine, so this happens even if the task is never awaited. It
        // copies because the lambda below moves `run` away.
        runs.push_back(run);
        return later<Answer>(takes, [answerer = std::move(answerer), run = std::move(run)] { return answerer(run); });
    }
};

// The app with its command-line tool inside, where the package puts it, run by `tool`.
inline void bundleRecordingTool(app::AppModelEnvironment& seams,
                                std::shared_ptr<FakeRecordingTool> tool = std::make_shared<FakeRecordingTool>())
{
    seams.bundledTool = std::make_shared<app::FixedBundledTool>("/opt/kestrove/bin/Kestrove",
                                                                std::filesystem::path("/opt/kestrove/bin/kestrove"));
    seams.recordingBridge = std::move(tool);
}

} // namespace kestrove::test
