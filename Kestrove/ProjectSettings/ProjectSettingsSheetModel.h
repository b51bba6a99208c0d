#pragma once

// The Project settings sheet's decisions as plain functions: which sections it lists to whom,
// which one shows, the People count, the remote the Code section shows and what "Done" does with
// a typed remote.

#include "KestroveKit/Copy/CopyProjectSettings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

using ProjectSettingsSection = Copy::ProjectSettings::Section;

// The editing sheet the settings sheet presents over itself.
KESTROVE_STRING_ENUM(BriefEdit, (why, "why"), (criteria, "criteria"), (stages, "stages"),
                     (deliverable, "deliverable"));

// Everything the sheet keeps while it is open; every opening starts from these values.
struct ProjectSettingsState {
    std::optional<ProjectSettingsSection> section;
    bool saving = false;
    bool savingNothingToRecord = false;
    bool switchingAI = false;
    std::optional<std::string> typedRemote;
    std::optional<std::filesystem::path> linkedFolder;
    std::optional<std::string> folderNote;
    bool folderNoteIsProblem = false;
    bool concourseRead = false;
    // Why the last save made here was refused; shown in the footer until the next save.
    std::optional<std::string> refusal;
};

// The sections the column lists: People and Board for a guest or while the detail is missing;
// otherwise every section, without Client while the Project has no client portal and without AI
// and agents when the record names neither. `offered` leaves out sections the app cannot draw.
std::vector<ProjectSettingsSection> shownSections(const ProjectDetail* detail, bool concourseUnavailable,
                                                  const std::function<bool(ProjectSettingsSection)>& offered);
// The picked section, else the asked-for one, when it is listed; People otherwise.
ProjectSettingsSection currentSection(std::optional<ProjectSettingsSection> picked, ProjectSettingsSection asked,
                                      const std::vector<ProjectSettingsSection>& shown);
// The members who are not guests.
std::int64_t projectPeopleCount(const ProjectDetail& detail);

// The remote the Code section shows: the stored remote, else GitHub's host and the repository.
std::optional<std::string> shownRemote(const ProjectDetail& detail);
// Spaces and tabs off both ends; line breaks stay.
std::string trimBlanks(std::string_view text);

// What committing a typed remote comes to.
struct RemoteCommit {
    // Close the field (and let the sheet go) without sending anything.
    bool dropsWithoutSaving = false;
    // Otherwise the text to save: trimmed, without any user name or token.
    std::string remote;
    friend bool operator==(const RemoteCommit&, const RemoteCommit&) = default;
};
// None when nothing is typed.
// A typed remote as it is sent: without the password or token an address may carry.
std::string remoteAsSaved(std::string_view text);
std::optional<RemoteCommit> remoteCommit(const std::optional<std::string>& typed, const ProjectDetail* detail);

} // namespace kestrove::app
