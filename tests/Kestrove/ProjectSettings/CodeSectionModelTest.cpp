#include "Kestrove/ProjectSettings/CodeSectionModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/ProjectSettings/ProjectSettingsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace PS = Copy::ProjectSettings;
using app::RemoteMenuItem;

TEST(CodeSectionModelTest, TypedRemotesSendTheirGitHubRepositoryAndNoCredentials)
{
    struct Case {
        std::string typed;
        std::string github;
        std::string remote;
    };
    const std::vector<Case> cases{
        {"git@github.com:tovra/kv.git", "tovra/kv", "git@github.com:tovra/kv.git"},
        {"git@gitlab.com:tovra/kv.git", "", "git@gitlab.com:tovra/kv.git"},
        // No scheme: looked at as https only for the GitHub check, saved as typed.
        {"github.com/tovra/kv", "tovra/kv", "github.com/tovra/kv"},
        {"ada:ghp_secret@github.com/tovra/kv", "tovra/kv", "github.com/tovra/kv"},
        {"ghp_secret@github.com/tovra/kv", "tovra/kv", "github.com/tovra/kv"},
        // git's short ssh form names its user as part of the address.
        {"deploy@gitlab.example:tovra/kv.git", "", "deploy@gitlab.example:tovra/kv.git"},
        {"https://ada:ghp_secret@github.com/tovra/kv.git", "tovra/kv", "https://github.com/tovra/kv.git"},
        {"https://deploy@gitlab.example/tovra/kv.git", "", "https://gitlab.example/tovra/kv.git"},
        // Unlinking.
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto changes = app::typedRemoteChanges(c.typed);
        EXPECT_EQ(changes.githubRepository, c.github) << c.typed;
        EXPECT_EQ(changes.repositoryRemote, c.remote) << c.typed;
        ProjectChanges only;
        only.githubRepository = changes.githubRepository;
        only.repositoryRemote = changes.repositoryRemote;
        EXPECT_EQ(changes, only) << "nothing else is sent";
    }
}

TEST(CodeSectionModelTest, LeadsGetTheMenuAndTheNothingToRecordRowOthersReadWhoChangesIt)
{
    const app::ProjectSettingsState state;
    auto lead = settingsTestProject(ProjectRole::lead);
    lead.work = ProjectWork{};
    auto face = app::codeSectionFace(lead, state, "/home/ada");
    EXPECT_EQ(face.repositoryFootnote, PS::chooseFolderNote);
    EXPECT_EQ(face.remoteRow, app::RemoteRowLook::notLinked);
    EXPECT_EQ(face.menuLabel, PS::chooseFolder);
    EXPECT_EQ(face.menu, (std::vector<RemoteMenuItem>{RemoteMenuItem::chooseFolder, RemoteMenuItem::typeRemote}));
    EXPECT_TRUE(face.nothingToRecordRow);
    EXPECT_FALSE(face.nothingToRecordOn);

    lead.githubRepository = "tovra/kv";
    face = app::codeSectionFace(lead, state, "/home/ada");
    EXPECT_EQ(face.remoteText, "github.com/tovra/kv");
    EXPECT_EQ(face.repositoryFootnote, PS::repositoryNote);
    EXPECT_EQ(face.menuLabel, PS::changeEllipsis);
    EXPECT_EQ(face.menu.back(), RemoteMenuItem::unlink);
    EXPECT_FALSE(face.nothingToRecordRow) << "a linked Project has something to record";
    EXPECT_EQ(app::remoteMenuItemTitle(RemoteMenuItem::chooseFolder, true), PS::chooseAnotherFolder);

    auto member = lead;
    member.role = ProjectRole::member;
    member.githubRepository.reset();
    face = app::codeSectionFace(member, state, "/home/ada");
    EXPECT_EQ(face.repositoryFootnote, std::string(PS::chooseFolderNote) + " " + std::string(PS::leadsChangeIt));
    EXPECT_TRUE(face.menuLabel.empty());
    EXPECT_TRUE(face.menu.empty());
    EXPECT_FALSE(face.nothingToRecordRow);
    EXPECT_EQ(face.folderButton, PS::chooseFolder) << "everyone links their own copy";
}

TEST(CodeSectionModelTest, TheFieldAndTheFolderFollowTheSheetsState)
{
    app::ProjectSettingsState state;
    state.typedRemote = "git@host:o/n.git";
    state.linkedFolder = "/home/ada/code/kv";
    auto lead = settingsTestProject(ProjectRole::admin);
    auto face = app::codeSectionFace(lead, state, "/home/ada");
    EXPECT_EQ(face.remoteRow, app::RemoteRowLook::field);
    EXPECT_EQ(face.remoteText, "git@host:o/n.git");
    EXPECT_TRUE(face.menu.empty()) << "the field stands in for the menu";
    EXPECT_EQ(face.folderPath, "~/code/kv");
    EXPECT_EQ(face.folderButton, PS::changeEllipsis);
    EXPECT_EQ(face.folderFootnote, PS::folderNote("KV"));

    auto member = settingsTestProject(ProjectRole::member);
    EXPECT_NE(app::codeSectionFace(member, state, "/home/ada").remoteRow, app::RemoteRowLook::field)
        << "only a lead or admin types a remote";
}

} // namespace
} // namespace kestrove::test
