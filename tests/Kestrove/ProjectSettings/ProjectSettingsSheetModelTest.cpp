#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/ProjectSettings/ProjectSettingsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ProjectSettingsSection;

TEST(ProjectSettingsSheetModelTest, TheColumnListsSectionsByRoleAndRecord)
{
    const auto everything = [](ProjectSettingsSection) { return true; };
    auto member = settingsTestProject(ProjectRole::member);
    auto withAI = member;
    withAI.agentApps = std::vector<ProjectAgentApp>{};
    const auto guest = settingsTestProject(ProjectRole::guest);
    const auto noRole = settingsTestProject(std::nullopt);

    struct Case {
        const char* name;
        const ProjectDetail* detail;
        bool concourseUnavailable;
        std::vector<ProjectSettingsSection> shown;
    };
    const std::vector<Case> cases{
        {"missing detail", nullptr, false, {ProjectSettingsSection::people, ProjectSettingsSection::board}},
        {"guest", &guest, false, {ProjectSettingsSection::people, ProjectSettingsSection::board}},
        {"member without ai or agent apps", &member, false, {ProjectSettingsSection::people, ProjectSettingsSection::brief, ProjectSettingsSection::client, ProjectSettingsSection::board, ProjectSettingsSection::code}},
        {"agent apps alone offer the AI row", &withAI, false,
         {ProjectSettingsSection::people, ProjectSettingsSection::brief, ProjectSettingsSection::client, ProjectSettingsSection::board, ProjectSettingsSection::code, ProjectSettingsSection::ai}},
        {"no client portal", &member, true, {ProjectSettingsSection::people, ProjectSettingsSection::brief, ProjectSettingsSection::board, ProjectSettingsSection::code}},
        {"a missing role is no guest", &noRole, false, {ProjectSettingsSection::people, ProjectSettingsSection::brief, ProjectSettingsSection::client, ProjectSettingsSection::board, ProjectSettingsSection::code}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::shownSections(c.detail, c.concourseUnavailable, everything), c.shown) << c.name;

    // A section the app has no body for is never listed.
    EXPECT_EQ(app::shownSections(&withAI, false, [](ProjectSettingsSection section) { return section != ProjectSettingsSection::ai; }),
              (std::vector<ProjectSettingsSection>{ProjectSettingsSection::people, ProjectSettingsSection::brief, ProjectSettingsSection::client, ProjectSettingsSection::board, ProjectSettingsSection::code}));
}

TEST(ProjectSettingsSheetModelTest, TheShownSectionFallsBackToPeople)
{
    const std::vector<ProjectSettingsSection> guestList{ProjectSettingsSection::people, ProjectSettingsSection::board};
    EXPECT_EQ(app::currentSection(std::nullopt, ProjectSettingsSection::client, guestList), ProjectSettingsSection::people);
    EXPECT_EQ(app::currentSection(std::nullopt, ProjectSettingsSection::board, guestList), ProjectSettingsSection::board);
    EXPECT_EQ(app::currentSection(ProjectSettingsSection::board, ProjectSettingsSection::people, guestList), ProjectSettingsSection::board) << "the pick wins over the ask";
    EXPECT_EQ(app::currentSection(ProjectSettingsSection::code, ProjectSettingsSection::board, guestList), ProjectSettingsSection::people);
}

TEST(ProjectSettingsSheetModelTest, PeopleCountLeavesOutGuests)
{
    auto project = settingsTestProject(ProjectRole::lead);
    project.members = {settingsTestMember(1, ProjectRole::lead), settingsTestMember(2, ProjectRole::guest),
                       settingsTestMember(3, ProjectRole::member), settingsTestMember(4, ProjectRole::unknown)};
    EXPECT_EQ(app::projectPeopleCount(project), 3);
}

TEST(ProjectSettingsSheetModelTest, TheShownRemotePrefersTheStoredRemoteOverGitHub)
{
    auto project = settingsTestProject(ProjectRole::lead);
    EXPECT_EQ(app::shownRemote(project), std::nullopt);
    project.githubRepository = "tovra/kv";
    EXPECT_EQ(app::shownRemote(project), "github.com/tovra/kv");
    project.repositoryRemote = "";
    EXPECT_EQ(app::shownRemote(project), "github.com/tovra/kv") << "an empty remote counts as none";
    project.repositoryRemote = "git@gitlab.com:tovra/kv.git";
    EXPECT_EQ(app::shownRemote(project), "git@gitlab.com:tovra/kv.git");
}

TEST(ProjectSettingsSheetModelTest, ATypedRemoteIsComparedTrimmedAndWithoutCredentials)
{
    auto project = settingsTestProject(ProjectRole::lead);
    project.repositoryRemote = "https://github.com/tovra/kv.git";
    using C = app::RemoteCommit;
    struct Case {
        std::optional<std::string> typed;
        const ProjectDetail* detail;
        std::optional<C> commit;
    };
    const std::vector<Case> cases{
        {std::nullopt, &project, std::nullopt},
        {"  https://github.com/tovra/kv.git\t", &project, C{true, {}}},
        {"https://ada:token@github.com/tovra/kv.git", &project, C{true, {}}},
        {" git@github.com:tovra/kv.git ", &project, C{false, "git@github.com:tovra/kv.git"}},
        {"https://ada:token@gitlab.com/tovra/kv.git", &project, C{false, "https://gitlab.com/tovra/kv.git"}},
        {"ada:token@gitlab.com/tovra/kv.git", &project, C{false, "gitlab.com/tovra/kv.git"}},
        {"anything", nullptr, C{true, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::remoteCommit(c.typed, c.detail), c.commit) << c.typed.value_or("none");
    EXPECT_EQ(app::trimBlanks(" \ta\nb \t"), "a\nb") << "line breaks stay";
}

} // namespace
} // namespace kestrove::test
