#pragma once

// The Code section's decisions as plain functions: what a typed remote sends, what the rows show
// to whom, and what a picked folder comes to.

#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct ProjectChanges;
struct ProjectDetail;
} // namespace kestrove

namespace kestrove::app {

// The change a typed remote sends: the remote as typed but without any user name or token, and
// its GitHub repository (empty off GitHub). An empty text unlinks: both fields empty.
ProjectChanges typedRemoteChanges(std::string_view text);

enum class RemoteRowLook { field, remote, notLinked };
enum class RemoteMenuItem { chooseFolder, typeRemote, unlink };

struct CodeSectionFace {
    std::string repositoryFootnote;
    RemoteRowLook remoteRow = RemoteRowLook::notLinked;
    std::string remoteText;
    // The menu button's label, empty when the user has no menu.
    std::string menuLabel;
    std::vector<RemoteMenuItem> menu;
    bool lastPush = false;
    bool nothingToRecordRow = false;
    bool nothingToRecordOn = false;
    // The folder with "~" for the home folder; empty when none is linked.
    std::string folderPath;
    std::string folderButton;
    std::string folderFootnote;
    friend bool operator==(const CodeSectionFace&, const CodeSectionFace&) = default;
};

CodeSectionFace codeSectionFace(const ProjectDetail& detail, const ProjectSettingsState& state,
                                std::string_view homePath);
std::string remoteMenuItemTitle(RemoteMenuItem item, bool hasRemote);

} // namespace kestrove::app
