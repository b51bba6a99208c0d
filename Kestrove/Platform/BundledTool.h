#pragma once

#include <filesystem>
#include <optional>
#include <utility>

namespace kestrove::app {

// Where the app runs from and the command-line tool that ships with it.
class BundledTool {
public:
    virtual ~BundledTool() = default;
    // The running app's executable.
    virtual std::filesystem::path appExecutable() const = 0;
    // The tool, when an executable file of it is where the app looks.
    virtual std::optional<std::filesystem::path> toolExecutable() const = 0;
};

// The "kestrove" beside the app's executable (or in the installation's libexec folder).
class InstalledBundledTool final : public BundledTool {
public:
    std::filesystem::path appExecutable() const override;
    std::optional<std::filesystem::path> toolExecutable() const override;
};

class FixedBundledTool final : public BundledTool {
public:
    FixedBundledTool(std::filesystem::path app, std::optional<std::filesystem::path> tool)
        : app_(std::move(app)), tool_(std::move(tool)) {}
    std::filesystem::path appExecutable() const override { return app_; }
    std::optional<std::filesystem::path> toolExecutable() const override { return tool_; }

private:
    std::filesystem::path app_;
    std::optional<std::filesystem::path> tool_;
};

} // namespace kestrove::app
