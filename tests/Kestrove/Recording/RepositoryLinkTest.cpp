#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Recording/RepositoryLink.h"
#include "KestroveKit/Copy/CopySetupFirstProject.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;

json sentChange(const HTTPRequest& request)
{
    return json::parse(request.body.value_or("{}")).value("project", json::object());
}

class RepositoryLinkTest : public RecordingFlowTest {
protected:
    ProjectDetail project()
    {
        ProjectDetail detail;
        detail.id = 17;
        detail.key = "KV";
        detail.name = "Kestrel Vista";
        return detail;
    }
};

TEST_F(RepositoryLinkTest, AFolderWithoutARemoteChangesNothing)
{
    const auto root = gitRepository("local", std::nullopt);
    auto linking = start(app::linkRepositoryFolder(modelPointer(), project(), readFolder(root)));
    run();
    ASSERT_TRUE(linking.done());
    EXPECT_EQ(linking.result(), std::string(Copy::WorkPlace::noRemote));
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_FALSE(fs::exists(root / ".kestrove.json"));
    EXPECT_EQ(linkedFolder(17, "KV"), std::nullopt);

    auto saving = start(app::saveRepositoryLink(modelPointer(), readFolder(root), 17));
    run();
    EXPECT_EQ(saving.result(), std::nullopt);
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(RepositoryLinkTest, LinkingSavesTheRepositoryMarksTheFolderRemembersItAndRecordsIt)
{
    const auto root = gitRepository("app", "https://ada:secret@github.com/tovra/kestrel-vista.git");
    fs::create_directories(root / "src");
    // Any folder inside the clone gives its top folder.
    const auto picked = readFolder(root / "src");
    EXPECT_EQ(picked.root, root);
    auto linking = start(app::linkRepositoryFolder(modelPointer(), project(), picked));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sentChange(*sent), (json{{"github_repository", "tovra/kestrel-vista"},
                                       {"repository_remote", "https://github.com/tovra/kestrel-vista.git"}}));
    EXPECT_FALSE(fs::exists(root / ".kestrove.json"));

    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    ASSERT_TRUE(linking.done());
    EXPECT_EQ(linking.result(), std::nullopt);
    EXPECT_EQ(RepositoryFolder::markerKey(root), "KV");
    EXPECT_EQ(linkedFolder(17, "KV"), root.string());
    EXPECT_NE(fileText(LinkedRepositories::fileURL(home)).find("tovra/kestrel-vista\tKV\tCompany"), std::string::npos);
    ASSERT_EQ(tool->count("setup"), 1u);
    EXPECT_EQ(tool->runs.front().folder, root.string());
}

TEST_F(RepositoryLinkTest, ARefusedSaveWritesNothingOnThisComputer)
{
    const auto root = gitRepository("app", "git@gitlab.com:tovra/app.git");
    auto linking = start(app::linkRepositoryFolder(modelPointer(), project(), readFolder(root)));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sent);
    // Not on GitHub: an earlier GitHub repository is cleared.
    EXPECT_EQ(sentChange(*sent)["github_repository"], "");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                   R"({"error":{"code":"invalid","message":"That remote is taken."}})"));
    run();
    ASSERT_TRUE(linking.done());
    ASSERT_TRUE(linking.result());
    EXPECT_FALSE(fs::exists(root / ".kestrove.json"));
    EXPECT_FALSE(fs::exists(LinkedRepositories::fileURL(home)));
    EXPECT_EQ(linkedFolder(17, "KV"), std::nullopt);
    EXPECT_EQ(tool->count("setup"), 0u);
}

TEST_F(RepositoryLinkTest, AMarkerThatCannotBeWrittenStopsBeforeTheFolderIsRemembered)
{
    const auto root = gitRepository("app", "git@github.com:tovra/kestrel-vista.git");
    auto picked = readFolder(root);
    // A folder in the marker's place: the write fails whoever runs the test.
    fs::create_directories(root / ".kestrove.json");
    auto linking = start(app::linkRepositoryFolder(modelPointer(), project(), picked));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    ASSERT_TRUE(linking.done());
    EXPECT_EQ(linking.result(), std::string(Copy::Setup::FirstProject::projectFileNotAdded));
    EXPECT_TRUE(fs::is_directory(root / ".kestrove.json"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".git", ".kestrove.json"}));
    EXPECT_EQ(LinkedFolders{defaults}.all(), std::vector<std::string>{});
    EXPECT_EQ(tool->count("setup"), 0u);
}

TEST_F(RepositoryLinkTest, SavingARemoteThrowsTheStoresError)
{
    const auto root = gitRepository("app", "git@github.com:tovra/kestrel-vista.git");
    auto saving = start(app::saveRepositoryRemote(modelPointer(), 17,
                                                            readFolder(root), "git@github.com:tovra/other.git"));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::patch, "projects/17");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sentChange(*sent)["repository_remote"], "git@github.com:tovra/other.git");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 500));
    run();
    ASSERT_TRUE(saving.done());
    EXPECT_THROW(saving.result(), std::exception);
}

} // namespace
} // namespace kestrove::test
