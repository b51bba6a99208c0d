/*
 * Lets agent tests run without real tools or lasting files. A test gives FakeToolRunner a script,
 * hands the runner to the code being tested, drives the resulting task with runToEnd and then
 * reads back the recorded calls. TempFolder supplies real files and scripts for code that touches
 * the disk, and its lifetime bounds theirs.
 */
#pragma once

#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Async/RunLoop.h"
#include "Platform/Files.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace kestrove::test {

// Blocks the caller until the task ends, on a loop made for this one call, so no queued work
// passes from one call to the next.
template <class T> T runToEnd(Task<T> task)
{
    RunLoop loop;
    return loop.runUntilComplete(std::move(task));
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrove-agents-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer, so the string must be writable and
        // holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        // Symbolic links resolved, so that paths compare with what programs report.
        path_ = std::filesystem::canonical(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Removal needs the owner's rights on the folder, which a test may have taken away. Errors
        // go into a code because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the first object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file, making its folders.
    std::filesystem::path write(const std::string& relative, const std::string& contents) const
    {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is closed at the end of this statement and the contents
        // are written out before the path is returned. An existing file is replaced.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    // A /bin/sh script, executable.
    std::filesystem::path script(const std::string& relative, const std::string& body) const
    {
        const auto file = write(relative, "#!/bin/sh\n" + body);
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }

private:
    std::filesystem::path path_;
};

// Stands in for processes: answers each command with what the script gives and records it.
class FakeToolRunner final : public ToolRunning {
public:
    struct Call {
        ToolCommand command;
        std::chrono::milliseconds timeout;
    };
    // A ToolOutput, or an exception to throw (ToolRunError for a time-out).
    using Script = std::function<ToolOutput(const ToolCommand&, std::chrono::milliseconds)>;

    explicit FakeToolRunner(Script script) : state_(std::make_shared<State>()) { state_->script = std::move(script); }

    Task<ToolOutput> run(ToolCommand command, std::chrono::milliseconds timeout) const override
    {
        return answer(state_, std::move(command), timeout);
    }

    std::vector<Call> calls() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }
    std::vector<std::vector<std::string>> arguments() const
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : calls())
            out.push_back(call.command.arguments);
        return out;
    }

private:
    struct State {
        std::mutex mutex;
        Script script;
        std::vector<Call> calls;
    };

    // Static, with the state passed by value, so the coroutine's frame keeps the state alive even
    // when the runner is destroyed before the task ends.
    static Task<ToolOutput> answer(std::shared_ptr<State> state, ToolCommand command, std::chrono::milliseconds timeout)
    {
        {
            // The lock covers just the recording and is released before the script runs, so a
            // script may itself call calls() without a deadlock. Recording comes first, so a call
            // whose script throws is still counted.
            std::lock_guard lock(state->mutex);
            state->calls.push_back(Call{command, timeout});
        }
        co_return state->script(command, timeout);
    }

    // Shared and reached by pointer, which also lets the const run() add to the record.
    std::shared_ptr<State> state_;
};

inline ToolOutput exited(int status, std::string output = {})
{
    return ToolOutput{status, std::move(output)};
}

} // namespace kestrove::test
