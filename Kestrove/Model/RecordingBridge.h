#pragma once

#include "KestroveKit/Agents/RecordingCLI.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrove::app {

// How the app model runs the bundled command-line tool, so tests can stand in for the tool.
// Every run names the tool and the server through `cli`.
class RecordingBridge {
public:
    virtual ~RecordingBridge() = default;
    virtual Task<SetupAnswer> setUp(RecordingCLI cli, std::filesystem::path folder, std::string key,
                                    std::optional<std::string> projectRemote, bool withTemplate,
                                    std::chrono::milliseconds timeLimit) const = 0;
    virtual Task<SetupAnswer> setUpTemplate(RecordingCLI cli, std::string key,
                                            std::chrono::milliseconds timeLimit) const = 0;
    virtual Task<SyncAnswer> sync(RecordingCLI cli, std::chrono::milliseconds timeLimit) const = 0;
};

// Runs the tool as a child process.
class ToolRecordingBridge final : public RecordingBridge {
public:
    Task<SetupAnswer> setUp(RecordingCLI cli, std::filesystem::path folder, std::string key,
                            std::optional<std::string> projectRemote, bool withTemplate,
                            std::chrono::milliseconds timeLimit) const override
    {
        return cli.setUp(std::move(folder), std::move(key), std::move(projectRemote), withTemplate, timeLimit);
    }
    Task<SetupAnswer> setUpTemplate(RecordingCLI cli, std::string key, std::chrono::milliseconds timeLimit) const override
    {
        return cli.setUpTemplate(std::move(key), timeLimit);
    }
    Task<SyncAnswer> sync(RecordingCLI cli, std::chrono::milliseconds timeLimit) const override
    {
        return cli.sync(timeLimit);
    }
};

} // namespace kestrove::app
