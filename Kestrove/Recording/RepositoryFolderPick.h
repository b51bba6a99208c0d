#pragma once

// The app's one way of choosing a Project's repository folder: the folder panel, read as a
// repository. And the choice a link section shows.

#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Async/Task.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class QWidget;

namespace kestrove::app {

using FolderPickResult = std::variant<RepositoryFolder, RepositoryFolder::Problem>;
// Shows the panel over `parent`; none when it was cancelled.
using FolderPicker = std::function<Task<std::optional<FolderPickResult>>(QWidget* parent, std::string projectName)>;
// A stand-in that also learns the folder the panel starts in.
using StartingFolderPicker = std::function<Task<std::optional<FolderPickResult>>(
    QWidget* parent, std::string projectName, std::optional<std::filesystem::path> startFolder)>;

// The system folder panel ("Link"; "Where does <name>’s code live on this Mac?"), starting in
// `startFolder` when one is given.
Task<std::optional<FolderPickResult>> pickRepositoryFolder(QWidget* parent, std::string projectName,
                                                           std::optional<std::filesystem::path> startFolder = {});

// What every view calls: pickRepositoryFolder unless a stand-in was set (nullptr restores it).
Task<std::optional<FolderPickResult>> pickFolder(QWidget* parent, std::string projectName,
                                                 std::optional<std::filesystem::path> startFolder = {});
void setFolderPicker(FolderPicker picker);
void setFolderPicker(StartingFolderPicker picker);
void setFolderPicker(std::nullptr_t);

// The picked repository's marker names another Project than `key` (never with an empty key).
bool asksToReplace(const RepositoryFolder& folder, std::string_view key);

// The choice of a Project's repository folder.
struct RepositoryPick {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct NotARepository {
        std::string folderName;
        friend bool operator==(const NotARepository&, const NotARepository&) = default;
    };

    std::variant<None, RepositoryFolder, NotARepository> value;

    const RepositoryFolder* folder() const { return std::get_if<RepositoryFolder>(&value); }
    friend bool operator==(const RepositoryPick&, const RepositoryPick&) = default;
};

} // namespace kestrove::app
