#include "Kestrove/ProjectSettings/ProjectSettingsSheetModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ProjectSettingsSection;
using S = ProjectSettingsSection;

Membership sheetModelMember(std::int64_t id, ProjectRole role)
{
    Membership member;
    member.id = id;
    member.user.id = id * 10;
    member.user.name = "Person " + std::to_string(id);
    member.role = role;
    return member;
}

ProjectDetail sheetModelProject(std::optional<ProjectRole> role)
{
    ProjectDetail project;
    project.id = 17;
    project.key = "KV";
    project.name = "Kestrel Vista";
    project.role = role;
    return project;
}

TEST(ProjectSettingsSheetModelTest, TheColumnListsSectionsByRoleAndRecord)
{
    const auto everything = [](S) { return true; };
    auto member = sheetModelProject(ProjectRole::member);
    auto withAI = member;
    withAI.agentApps = std::vector<ProjectAgentApp>{};
    const auto guest = sheetModelProject(ProjectRole::guest);
    const auto noRole = sheetModelProject(std::nullopt);

    struct Case {
        const char* name;
        const ProjectDetail* detail;
        bool concourseUnavailable;
        std::vector<S> shown;
    };
    const std::vector<Case> cases{
        {"missing detail", nullptr, false, {S::people, S::board}},
        {"guest", &guest, false, {S::people, S::board}},
        {"member without ai or agent apps", &member, false, {S::people, S::brief, S::client, S::board, S::code}},
        {"agent apps alone offer the AI row", &withAI, false,
         {S::people, S::brief, S::client, S::board, S::code, S::ai}},
        {"no client portal", &member, true, {S::people, S::brief, S::board, S::code}},
        {"a missing role is no guest", &noRole, false, {S::people, S::brief, S::client, S::board, S::code}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::shownSections(c.detail, c.concourseUnavailable, everything), c.shown) << c.name;

    // A section the app has no body for is never listed.
    EXPECT_EQ(app::shownSections(&withAI, false, [](S section) { return section != S::ai; }),
              (std::vector<S>{S::people, S::brief, S::client, S::board, S::code}));
}

TEST(ProjectSettingsSheetModelTest, TheShownSectionFallsBackToPeople)
{
    const std::vector<S> guestList{S::people, S::board};
    EXPECT_EQ(app::currentSection(std::nullopt, S::client, guestList), S::people);
    EXPECT_EQ(app::currentSection(std::nullopt, S::board, guestList), S::board);
    EXPECT_EQ(app::currentSection(S::board, S::people, guestList), S::board) << "the pick wins over the ask";
    EXPECT_EQ(app::currentSection(S::code, S::board, guestList), S::people);
}

TEST(ProjectSettingsSheetModelTest, PeopleCountLeavesOutGuests)
{
    auto project = sheetModelProject(ProjectRole::lead);
    project.members = {sheetModelMember(1, ProjectRole::lead), sheetModelMember(2, ProjectRole::guest),
                       sheetModelMember(3, ProjectRole::member), sheetModelMember(4, ProjectRole::unknown)};
    EXPECT_EQ(app::projectPeopleCount(project), 3);
}

TEST(ProjectSettingsSheetModelTest, TheShownRemotePrefersTheStoredRemoteOverGitHub)
{
    auto project = sheetModelProject(ProjectRole::lead);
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
    auto project = sheetModelProject(ProjectRole::lead);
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
        {"anything", nullptr, C{true, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::remoteCommit(c.typed, c.detail), c.commit) << c.typed.value_or("none");
    EXPECT_EQ(app::trimBlanks(" \ta\nb \t"), "a\nb") << "line breaks stay";
}

} // namespace
} // namespace kestrove::test
