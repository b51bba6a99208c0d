/*
 * Turns the project's detail and the sheet's state into plain values: the look of the remote row,
 * its menu, the folder's texts and the switch's answer, and the changes a typed remote amounts to.
 * No widget is touched and no state is kept, so a caller can compare two faces to learn whether
 * anything has to be redrawn.
 */
#include "Kestrove/ProjectSettings/CodeSectionModel.h"

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"


namespace kestrove::app {

namespace PS = Copy::ProjectSettings;

ProjectChanges typedRemoteChanges(std::string_view text)
{
    // Only the GitHub check reads a bare "host/owner/name" as an https address.
    const bool addressed = text.find("://") != std::string_view::npos || text.starts_with("git@");
    const std::string address = addressed ? std::string(text) : "https://" + std::string(text);
    ProjectChanges changes;
    // When no GitHub repository is recognised the field is still set, to the empty string.
    changes.githubRepository = RepositoryFolder::githubRepositoryFromRemote(RepositoryFolder::withoutCredentials(address))
                                   .value_or("");
    changes.repositoryRemote = remoteAsSaved(text);
    return changes;
}

CodeSectionFace codeSectionFace(const ProjectDetail& detail, const ProjectSettingsState& state,
                                std::string_view homePath)
{
    CodeSectionFace face;
    const bool leads = detail.isLeadOrAdmin();
    const auto remote = shownRemote(detail);
    face.repositoryFootnote = std::string(remote ? PS::repositoryNote : PS::chooseFolderNote);
    if (!leads) face.repositoryFootnote += " " + std::string(PS::leadsChangeIt);
    // Typed text counts only for someone who leads the project. Empty text still counts as typed,
    // so clearing the field does not close it.
    if (state.typedRemote && leads) {
        face.remoteRow = RemoteRowLook::field;
        face.remoteText = *state.typedRemote;
    } else if (remote) {
        face.remoteRow = RemoteRowLook::remote;
        face.remoteText = *remote;
    } else {
        face.remoteRow = RemoteRowLook::notLinked;
        face.remoteText = std::string(PS::notLinked);
    }
    if (leads && face.remoteRow != RemoteRowLook::field) {
        face.menuLabel = std::string(remote ? PS::changeEllipsis : PS::chooseFolder);
        face.menu = {RemoteMenuItem::chooseFolder, RemoteMenuItem::typeRemote};
        if (remote) face.menu.push_back(RemoteMenuItem::unlink);
    }
    face.lastPush = detail.lastPush.has_value();
    // Linking a remote takes this row away, even if the stored answer is still that there is
    // nothing to record.
    face.nothingToRecordRow = leads && !remote && detail.work.has_value();
    face.nothingToRecordOn = detail.work && detail.work->answer == WorkAnswer::nothingToRecord;
    if (state.linkedFolder) {
        RepositoryFolder shown;
        shown.root = *state.linkedFolder;
        face.folderPath = shown.displayPath(homePath);
    }
    face.folderButton = std::string(state.linkedFolder ? PS::changeEllipsis : PS::chooseFolder);
    face.folderFootnote = PS::folderNote(detail.key);
    return face;
}

std::string remoteMenuItemTitle(RemoteMenuItem item, bool hasRemote)
{
    switch (item) {
    case RemoteMenuItem::chooseFolder:
        return std::string(hasRemote ? PS::chooseAnotherFolder : PS::chooseFolder);
    case RemoteMenuItem::typeRemote:
        return std::string(PS::typeTheRemote);
    case RemoteMenuItem::unlink:
        // Unlink leaves the switch for the final return, which gives the function a value on every
        // path.
        break;
    }
    return std::string(PS::unlink);
}

} // namespace kestrove::app
