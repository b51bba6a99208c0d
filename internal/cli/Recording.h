#pragma once

// What the recording commands (setup, hook, sync, check) share.
#include "internal/cli/App.h"
#include "internal/recording/Flush.h"
#include "internal/recording/Store.h"

#include "Platform/NlohmannJSON.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::cli {

// One folder of the setup answer.
struct setupFolder {
    std::string path;
    std::optional<std::string> project;
    std::string state;
    std::optional<std::string> hook;
    std::optional<std::string> message;

    template <typename... Args>
    void tell(std::string_view format, const Args&... args)
    {
        const std::string line = ui::Sprintf(format, args...);
        message = message ? *message + "\n" + line : line;
    }
};

// The clone template's line of the setup answer.
struct setupTemplate {
    std::string path;
    std::string hook;
    std::optional<std::string> message;
};

// One folder of the sync answer.
struct syncFolder {
    std::string path;
    std::optional<std::string> project;
    std::string state;
    std::optional<std::string> message;
    std::optional<std::string> skippedUntil;
    bool fetched = false;
    std::optional<std::string> fetchError;
    int commits = 0;
    bool sent = false;
};

nlohmann::ordered_json toJSON(const setupFolder& line);
nlohmann::ordered_json toJSON(const setupTemplate& line);
nlohmann::ordered_json toJSON(const syncFolder& line);

// The bounds of git processes for a command's run.
gitx::Context gitContext(const Context& ctx);

// A client for a server carrying this computer's recording key; throws without a key.
std::function<api::Client(const std::string& server)> recordingClient(App& app, const recording::Store& store);

// Sends what waits, then catches the folders up; the lines and whether the key was refused.
std::pair<std::vector<syncFolder>, bool> catchUp(App& app, const Context& ctx, const recording::Store& store,
                                                 const std::vector<recording::Folder>& folders, bool print);

// The error of a refused recording key (exit code 5).
exitError refusedKeyError();

} // namespace kestrove::cli
