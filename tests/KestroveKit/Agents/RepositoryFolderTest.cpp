#include "AgentTestSupport.h"

#include "KestroveKit/Agents/RepositoryFolder.h"
#include "Platform/Files.h"
#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrove {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

void git(const fs::path& folder, std::vector<std::string> arguments)
{
    platform::ProcessOptions options;
    options.argv = {"git", "-C", folder.string()};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.environment.set = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "/dev/null"}};
    options.timeLimit = std::chrono::seconds(30);
    const auto result = platform::runProcess(options);
    ASSERT_TRUE(result.succeeded()) << result.standardError;
}

std::string contentsOf(const fs::path& file)
{
    return platform::readFile(file).value_or("(missing)");
}

RepositoryFolder readOk(const fs::path& picked)
{
    auto read = RepositoryFolder::read(picked);
    if (auto* problem = std::get_if<RepositoryFolder::Problem>(&read)) {
        ADD_FAILURE() << "not a repository: " << problem->folderName;
        return {};
    }
    return std::get<RepositoryFolder>(read);
}

TEST(RepositoryFolderTest, ReadsRootRemoteAndMarkerFromAnySubfolder)
{
    TempFolder temp;
    const auto repo = temp / "app";
    fs::create_directories(repo / "src/deep");
    git(repo, {"init", "-q"});
    git(repo, {"remote", "add", "origin", "https://ann:s3cret@github.com/acme/app.git"});
    git(repo, {"remote", "add", "upstream", "git@github.com:other/fork.git"});
    temp.write("app/.kestrove.json", R"({"project": "web"})");

    const auto folder = readOk(repo / "src/deep/../deep/.");
    EXPECT_EQ(folder.root, repo);
    EXPECT_EQ(folder.remote, "https://github.com/acme/app.git");
    EXPECT_EQ(folder.githubRepository, "acme/app");
    EXPECT_EQ(folder.linkedKey, "WEB");
    EXPECT_EQ(folder.displayPath(temp.path().string()), "~/app");
}

TEST(RepositoryFolderTest, AFolderOutsideAnyRepositoryIsAProblem)
{
    TempFolder temp;
    fs::create_directories(temp / "plain folder");
    auto read = RepositoryFolder::read(temp / "plain folder");
    ASSERT_TRUE(std::holds_alternative<RepositoryFolder::Problem>(read));
    EXPECT_EQ(std::get<RepositoryFolder::Problem>(read).folderName, "plain folder");
}

TEST(RepositoryFolderTest, ALinkedWorktreeReadsTheMainRepositorysConfiguration)
{
    TempFolder temp;
    const auto main = temp / "main";
    fs::create_directories(main);
    git(main, {"init", "-q"});
    git(main, {"-c", "user.name=A", "-c", "user.email=a@example.com", "commit", "-q", "--allow-empty", "-m", "first"});
    git(main, {"remote", "add", "origin", "git@github.com:acme/app.git"});
    git(main, {"worktree", "add", "-q", "../feature"});
    // git writes absolute paths; a relative "gitdir:" and "commondir" must work as well.
    temp.write("feature/.git", "gitdir: ../main/.git/worktrees/feature\n");

    const auto folder = readOk(temp / "feature");
    EXPECT_EQ(folder.root, temp / "feature");
    EXPECT_EQ(folder.remote, "git@github.com:acme/app.git");
    EXPECT_EQ(folder.githubRepository, "acme/app");
    EXPECT_EQ(gitCommonDirectory(temp / "feature/.git"), main / ".git");
    EXPECT_EQ(gitCommonDirectory(main / ".git"), main / ".git");
    EXPECT_EQ(gitCommonDirectory(temp / "nothing/.git"), std::nullopt);
}

TEST(RepositoryFolderTest, GitFilesThatCannotBeFollowedLeaveTheRemoteEmpty)
{
    TempFolder temp;
    struct Case {
        std::string gitFile;
        std::optional<std::string> commondir;
        std::optional<std::string> config;
        std::optional<std::string> remote;
    };
    const Case cases[] = {
        {"nothing useful\n", std::nullopt, std::nullopt, std::nullopt},
        // No commondir: the worktree's own git folder holds the configuration.
        {"gitdir: gd\n", std::nullopt, "[remote \"origin\"]\n\turl = https://h/x.git\n", "https://h/x.git"},
        {"gitdir:   gd  \n", "../missing\n", "[remote \"origin\"]\n\turl = https://h/x.git\n", std::nullopt},
        {"gitdir: gd\n", std::nullopt, "[core]\n", std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gitFile);
        const std::string name = "r" + std::to_string(n++);
        temp.write(name + "/.git", c.gitFile);
        if (c.commondir) temp.write(name + "/gd/commondir", *c.commondir);
        if (c.config) temp.write(name + "/gd/config", *c.config);
        const auto folder = readOk(temp / name);
        EXPECT_EQ(folder.root, temp / name);
        EXPECT_EQ(folder.remote, c.remote);
    }
}

TEST(RepositoryFolderTest, OriginURLFromAConfigurationText)
{
    struct Case {
        std::string text;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"[core]\n\tbare = false\n[remote \"origin\"]\n\turl = https://h/a.git\n\tfetch = x\n", "https://h/a.git"},
        {"url = https://early/\n[remote \"fork\"]\n\turl = https://fork/\n[remote \"origin\"]\r\n  url=ssh://h/b\r\n",
         "ssh://h/b"},
        {"[remote \"origin\"]\n\turls = nope\n\turl =\n\turl = real\n", "real"},
        {"[remote \"Origin\"]\n\turl = x\n", std::nullopt},
        {"[remote \"origin\"]\n[other]\n\turl = x\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RepositoryFolder::originURL(c.text), c.url);
    }
    EXPECT_EQ(RepositoryFolder::withoutCredentials("https://ann:pw@h.com/a"), "https://h.com/a");
    EXPECT_EQ(RepositoryFolder::withoutCredentials("ssh://git@h.com:22/a"), "ssh://h.com:22/a");
    EXPECT_EQ(RepositoryFolder::withoutCredentials("git@h.com:a/b"), "git@h.com:a/b");
    EXPECT_EQ(RepositoryFolder::withoutCredentials("https://h.com/a@b"), "https://h.com/a@b");
}

TEST(RepositoryFolderTest, GithubRepositoryFromRemote)
{
    struct Case {
        const char* remote;
        std::optional<std::string> repository;
    };
    const Case cases[] = {
        {"git@github.com:acme/app.git", "acme/app"},
        {"https://github.com/acme/app", "acme/app"},
        {" https://github.com/acme/app/ ", "acme/app"},
        {"ssh://git@github.com/acme/app.git", "acme/app"},
        {"https://github.com/acme/app/tree/main", std::nullopt},
        {"ftp://github.com/acme/app", std::nullopt},
        {"https://gitlab.com/acme/app", std::nullopt},
        {"https://GitHub.com/acme/app", std::nullopt},
        {"git@github.com:acme", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        EXPECT_EQ(RepositoryFolder::githubRepositoryFromRemote(c.remote), c.repository);
    }
}

TEST(RepositoryFolderTest, NormalizedRemoteIsOneFormPerRepository)
{
    for (const char* remote : {"https://GITHUB.COM/Acme/App.git", "git@github.com:Acme/App.git",
                               "ssh://git@github.com:22/Acme/App", "github.com/Acme/App/", "  github.com/Acme/App.git/\n"}) {
        EXPECT_EQ(RepositoryFolder::normalizedRemote(remote), "github.com/Acme/App") << remote;
    }
    for (std::optional<std::string> remote :
         std::vector<std::optional<std::string>>{std::nullopt, "   ", "https://github.com/", "https://h.com:x/a",
                                                 "localhost/a", "git@host://x", "just-text"}) {
        EXPECT_EQ(RepositoryFolder::normalizedRemote(remote), std::nullopt) << remote.value_or("(none)");
    }
    EXPECT_EQ(RepositoryFolder::normalizedRemote("https://h.com/.git"), std::nullopt);
}

TEST(RepositoryFolderTest, WritingTheMarker)
{
    TempFolder temp;
    RepositoryFolder folder;
    folder.root = temp.path();
    const auto marker = temp / ".kestrove.json";

    folder.writeProjectFile("WEB");
    EXPECT_EQ(contentsOf(marker), "{ \"project\": \"WEB\" }\n");
    struct stat info {};
    ASSERT_EQ(::stat(marker.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    temp.write(".kestrove.json", R"({"project": "web", "note": "kept as is"})");
    folder.writeProjectFile("WEB");
    EXPECT_EQ(contentsOf(marker), R"({"project": "web", "note": "kept as is"})");

    temp.write(".kestrove.json", R"({"project": "OLD", "company": "Acme", "hooks_dir": "a/b", "n": [1, {"x": true}]})");
    folder.writeProjectFile("NEW");
    EXPECT_EQ(contentsOf(marker), "{\n  \"hooks_dir\" : \"a/b\",\n  \"n\" : [\n    1,\n    {\n      \"x\" : true\n    }\n  ],\n"
                               "  \"project\" : \"NEW\"\n}\n");
    EXPECT_EQ(RepositoryFolder::markerKey(temp.path()), "NEW");

    temp.write(".kestrove.json", "[\"not an object\"]");
    folder.writeProjectFile("K2");
    EXPECT_EQ(contentsOf(marker), "{ \"project\": \"K2\" }\n");
}

TEST(RepositoryFolderTest, AMarkerThatCannotBeWrittenIsAnError)
{
    TempFolder temp;
    // A folder where the file belongs: nothing can replace it, whoever runs the test.
    fs::create_directories(temp / ".kestrove.json/inside");
    RepositoryFolder folder;
    folder.root = temp.path();
    EXPECT_THROW(folder.writeProjectFile("NEW"), platform::FileError);
    EXPECT_TRUE(fs::is_directory(temp / ".kestrove.json/inside"));
    EXPECT_EQ(RepositoryFolder::markerKey(temp.path()), std::nullopt);
}

TEST(LinkedFoldersTest, LinksAreKeptPerProjectAndCheckedOnDisk)
{
    TempFolder temp;
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    const LinkedFolders linked{defaults};
    EXPECT_TRUE(linked.all().empty());
    EXPECT_EQ(linked.folder(7, "WEB"), std::nullopt);

    temp.write("b/.kestrove.json", R"({"project": "web"})");
    temp.write("a/.kestrove.json", R"({"project": "API"})");
    linked.link(temp / "b/", 7);
    linked.link(temp / "x/../a", 9);
    EXPECT_EQ(linked.all(), (std::vector<std::string>{(temp / "a").string(), (temp / "b").string()}));
    EXPECT_EQ(linked.folder(7, "web"), temp / "b");
    EXPECT_EQ(linked.folder(9, "API"), temp / "a");
    EXPECT_EQ(linked.folder(8, "API"), std::nullopt);

    // The marker now names another Project; the folder is gone.
    temp.write("b/.kestrove.json", R"({"project": "OTHER"})");
    EXPECT_EQ(linked.folder(7, "WEB"), std::nullopt);
    fs::remove_all(temp / "a");
    EXPECT_EQ(linked.folder(9, "API"), std::nullopt);
    EXPECT_EQ(linked.all().size(), 2u);

    linked.link(temp / "c", 9);
    EXPECT_EQ(linked.all(), (std::vector<std::string>{(temp / "b").string(), (temp / "c").string()}));

    defaults->setData(LinkedFolders::defaultsKey, R"({"7": 3})");
    EXPECT_TRUE(linked.all().empty());
    linked.link(temp / "b", 7);
    EXPECT_EQ(linked.all(), (std::vector<std::string>{(temp / "b").string()}));
}

TEST(LinkedRepositoriesTest, OneLinePerRepositoryWrittenLast)
{
    const std::string current = "acme/app\tOLD\tAcme\n\n\t\t\nother/repo\tK\t\nACME/App\tDUP\tX\n";
    EXPECT_EQ(LinkedRepositories::updatedText(current, "Acme/app", "web", std::string("Acme\tInc\u200b")),
              "other/repo\tK\t\nAcme/app\tWEB\tAcme Inc \n");
    EXPECT_EQ(LinkedRepositories::updatedText("", "a/b", "K", std::nullopt), "a/b\tK\t\n");

    TempFolder home;
    LinkedRepositories::add("acme/app", "web", std::string("Acme"), home.path());
    LinkedRepositories::add("other/repo", "k2", std::nullopt, home.path());
    LinkedRepositories::add("ACME/APP", "api", std::string("Acme"), home.path());
    EXPECT_EQ(contentsOf(LinkedRepositories::fileURL(home.path())), "other/repo\tK2\t\nACME/APP\tAPI\tAcme\n");
}

} // namespace
} // namespace kestrove
