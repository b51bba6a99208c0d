/*
 * Works out what the settings sheet shows and what it saves as the remote, from the arguments
 * alone and without widgets or the store. The section functions chain: the list from shownSections
 * is what currentSection checks the wanted section against. remoteCommit ties the remote functions
 * together, comparing the cleaned text with what shownRemote gives.
 */
#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"

#include "KestroveKit/Agents/RepositoryFolder.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>

namespace kestrove::app {

std::vector<ProjectSettingsSection> shownSections(const ProjectDetail* detail, bool concourseUnavailable,
                                                  const std::function<bool(ProjectSettingsSection)>& offered)
{
    std::vector<ProjectSettingsSection> shown;
    const auto add = [&](ProjectSettingsSection section) {
        if (!offered || offered(section)) shown.push_back(section);
    };
    // A missing record is treated like a guest's: People and Board at most, both still subject to
    // `offered`.
    if (!detail || detail->isGuest()) {
        add(ProjectSettingsSection::people);
        add(ProjectSettingsSection::board);
        return shown;
    }
    for (const auto section : Copy::ProjectSettings::sections()) {
        if (section == ProjectSettingsSection::client && concourseUnavailable) continue;
        // Either one is enough: with `ai` unset and `agentApps` set, the section stays.
        if (section == ProjectSettingsSection::ai && !detail->ai && !detail->agentApps) continue;
        add(section);
    }
    return shown;
}

ProjectSettingsSection currentSection(std::optional<ProjectSettingsSection> picked, ProjectSettingsSection asked,
                                      const std::vector<ProjectSettingsSection>& shown)
{
    const auto wanted = picked.value_or(asked);
    if (std::ranges::find(shown, wanted) != shown.end()) return wanted;
    // Returned even if the list lacks it, so an empty list still gives an answer.
    return ProjectSettingsSection::people;
}

// Guests are left out: three members of whom one is a guest count as 2.
std::int64_t projectPeopleCount(const ProjectDetail& detail)
{
    return static_cast<std::int64_t>(std::ranges::count_if(
        detail.members, [](const Membership& member) { return member.role != ProjectRole::guest; }));
}

std::optional<std::string> shownRemote(const ProjectDetail& detail)
{
    // An empty string counts as no remote, so the GitHub repository gets its turn.
    if (detail.repositoryRemote && !detail.repositoryRemote->empty()) return detail.repositoryRemote;
    if (detail.githubRepository && !detail.githubRepository->empty())
        return std::string(RepositoryFolder::githubHost) + "/" + *detail.githubRepository;
    return std::nullopt;
}

std::string trimBlanks(std::string_view text)
{
    // Only spaces and tabs at the ends go; text made of nothing else becomes empty.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

namespace {

// git's "user@host:path", whose user is part of the address rather than a secret.
bool isShortSshForm(std::string_view text)
{
    const auto at = text.find('@');
    if (at == std::string_view::npos || text.substr(0, at).find(':') != std::string_view::npos) return false;
    const auto rest = text.substr(at + 1);
    const auto colon = rest.find(':');
    // In "git@host:team/app" the colon of the rest is at 4 and the slash at 9, so it matches.
    // Without a slash, find gives npos, the largest value, and any colon will do.
    return colon != std::string_view::npos && colon < rest.find('/');
}

} // namespace

std::string remoteAsSaved(std::string_view text)
{
    // Without a scheme it reads as an https address, whose user part is a password or a token.
    const bool addressed = text.find("://") != std::string_view::npos || text.starts_with("git@");
    if (addressed || isShortSshForm(text)) return RepositoryFolder::withoutCredentials(text);
    constexpr std::string_view scheme = "https://";
    // The scheme is lent for the cleaning and its 8 characters are cut off again, so
    // withoutCredentials has to leave it in front.
    return RepositoryFolder::withoutCredentials(std::string(scheme) + std::string(text)).substr(scheme.size());
}

std::optional<RemoteCommit> remoteCommit(const std::optional<std::string>& typed, const ProjectDetail* detail)
{
    if (!typed) return std::nullopt;
    // Compared as it would be saved, so retyping the stored remote with a token sends nothing.
    auto trimmed = remoteAsSaved(trimBlanks(*typed));
    // A blank field with no stored remote compares equal and is dropped; over a stored remote it
    // goes on as an empty text to save.
    if (!detail || trimmed == shownRemote(*detail).value_or("")) return RemoteCommit{true, {}};
    return RemoteCommit{false, std::move(trimmed)};
}

} // namespace kestrove::app
