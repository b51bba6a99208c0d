#include "tests/cli/RecordingSupport.h"

#include "internal/cli/App.h"
#include "internal/gitx/Commits.h"
#include "internal/gitx/PushView.h"
#include "internal/recording/Flush.h"
#include "internal/recording/Install.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/DesktopKeyring.h"

#include "Platform/Files.h"
#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <utime.h>

using namespace kestrove;
using kestrove::test::GitWorld;
using kestrove::test::json;
using kestrove::test::MemoryKeychain;
using kestrove::test::readText;
using kestrove::test::TemporaryFolder;
using kestrove::test::writeText;
namespace fs = std::filesystem;

namespace {

using kestrove::test::modeOf;

void age(const fs::path& path, std::chrono::seconds by)
{
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - by);
    struct utimbuf times {when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}


// Record names are SHA-256 digests that earlier versions of the tool wrote: every block boundary
// of the padding gives the standard digests.
TEST(RecordingDigest, ShortDigestIsTheStartOfSha256)
{
    const struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c14"},
        {"abc", "ba7816bf8f01cfea"},
        {std::string(55, 'a'), "9f4390f8d30c2dd9"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6d"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb92"},
    };
    for (const auto& c : cases) EXPECT_EQ(recording::shortDigest(c.bytes), c.digest) << c.bytes.size();
}

TEST(GitxRemote, NormalizeRemoteGivesOneTextPerRepository)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"https://ada:tok@GitHub.com:443/team/App.git/", "github.com/team/App"},
        {"git@github.com:team/App.git", "github.com/team/App"},
        {"ssh://git@github.com/team/App", "github.com/team/App"},
        {"github.com/team/App", "github.com/team/App"},
        {"/srv/git/app.git", ""},
        {"file:///srv/git/app.git", ""},
        {"localhost/team/app", ""},
        {"  ", ""},
    };
    for (const auto& [address, normal] : cases) EXPECT_EQ(gitx::NormalizeRemote(address), normal) << address;
    EXPECT_EQ(gitx::WithoutCredentials("https://ada:tok@github.com/team/app.git"), "https://github.com/team/app.git");
    EXPECT_EQ(gitx::WithoutCredentials("git@github.com:team/app.git"), "git@github.com:team/app.git");
}

TEST(GitxRemote, PlainAddressesMatchedByHandAgreeWithThePatterns)
{
    // Random addresses built from the characters the forms turn on, and a few made by hand.
    std::vector<std::string> addresses{"https://ada@GitHub.com:443/team/App.git",
                                       "HTTPS://x@y@host/p",
                                       "git+ssh://h:/p",
                                       "a:b@host:path",
                                       "@host:path",
                                       "host://x",
                                       "h.x/y z",
                                       ".x/y",
                                       "x./y",
                                       "x.y/",
                                       "s1+-.://u:p@h.io:22//a/",
                                       "git@h:\v/p",
                                       "1http://h/p"};
    const std::string alphabet = "ag1+.-:/@ \t\f\vxH";
    std::mt19937 random(20261218);
    for (int made = 0; made < 20000; ++made) {
        std::string address;
        const int length = static_cast<int>(random() % 14);
        if (random() % 3 == 0) address = random() % 2 ? "https://" : "git@";
        for (int at = 0; at < length; ++at) address += alphabet[random() % alphabet.size()];
        addresses.push_back(std::move(address));
    }
    int remotes = 0, stripped = 0;
    for (const auto& address : addresses) {
        remotes += !gitx::NormalizeRemote(address).empty();
        stripped += gitx::WithoutCredentials(address) != address;
        ASSERT_EQ(gitx::NormalizeRemote(address), gitx::detail::NormalizeRemoteByPattern(address)) << address;
        ASSERT_EQ(gitx::WithoutCredentials(address), gitx::detail::WithoutCredentialsByPattern(address)) << address;
    }
    // The random addresses reach every form, not only the refusals.
    EXPECT_GT(remotes, 500);
    EXPECT_GT(stripped, 100);
    // Beyond ASCII the patterns answer.
    EXPECT_EQ(gitx::NormalizeRemote("https://h\u00e9.com/t\u00e9am/app"), "h\u00e9.com/t\u00e9am/app");
}

class GitRepo : public ::testing::Test {
protected:
    TemporaryFolder folder;
    GitWorld world{folder.path()};
    gitx::Context ctx;
};

TEST_F(GitRepo, OpenOutsideARepositoryCarriesGitsOwnError)
{
    fs::create_directories(folder.path() / "plain");
    try {
        gitx::Open(folder.path() / "plain");
        FAIL() << "opened a plain folder";
    } catch (const gitx::Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("git rev-parse --show-toplevel: fatal: not a git repository", 0), 0u)
            << error.what();
    }
}

TEST_F(GitRepo, RefsAndDefaultBranchWithoutAskingTheRemote)
{
    test::git(world.work, {"push", "-q", "origin", "main:feature/x"}, world.home);
    test::git(world.work, {"fetch", "-q", "origin"}, world.home);
    const gitx::Repo repo = gitx::Open(world.work);
    const auto refs = repo.RemoteRefs(ctx, "origin");
    EXPECT_EQ(refs.size(), 2u);
    EXPECT_TRUE(refs.count("main") && refs.count("feature/x"));
    EXPECT_EQ(repo.DefaultBranch(ctx, "origin"), "main");

    test::git(world.work, {"remote", "set-head", "origin", "-d"}, world.home);
    test::git(world.work, {"update-ref", "refs/remotes/origin/trunk", "HEAD"}, world.home);
    test::git(world.work, {"update-ref", "-d", "refs/remotes/origin/main"}, world.home);
    EXPECT_EQ(repo.DefaultBranch(ctx, "origin"), "trunk");
}

// The hook's one query answers what RemoteRefs and LocalTips answer, whatever is checked out.
TEST_F(GitRepo, RefsAndTipsTogetherAnswerAsEachAlone)
{
    test::git(world.work, {"push", "-q", "origin", "main:feature/x"}, world.home);
    test::git(world.work, {"fetch", "-q", "origin"}, world.home);
    const std::string first = test::git(world.work, {"rev-parse", "HEAD"}, world.home);
    world.commit("b.txt", "b\n", "Second");
    test::git(world.work, {"branch", "same-as-main"}, world.home);
    test::git(world.work, {"branch", "older", first}, world.home);
    const gitx::Repo repo = gitx::Open(world.work);

    struct Checkout {
        const char* state;
        std::vector<std::string> command;
        std::size_t tips;  // main and same-as-main share a commit
    };
    const std::vector<Checkout> checkouts{
        {"on a branch", {"checkout", "-q", "older"}, 2},
        {"detached on a commit of no branch", {"checkout", "-q", "--detach", "main"}, 3},
        {"on an unborn branch", {"checkout", "-q", "--orphan", "fresh"}, 2},
    };
    for (const Checkout& checkout : checkouts) {
        SCOPED_TRACE(checkout.state);
        test::git(world.work, checkout.command, world.home);
        if (checkout.tips == 3) world.commit("c.txt", "c\n", "Detached");
        for (const std::string& remote : std::vector<std::string>{"origin", "nowhere"}) {
            const auto [refs, tips] = repo.RemoteRefsAndLocalTips(ctx, remote);
            EXPECT_EQ(refs, repo.RemoteRefs(ctx, remote)) << remote;
            EXPECT_EQ(tips, repo.LocalTips(ctx)) << remote;
            EXPECT_EQ(tips.size(), checkout.tips) << remote;
            EXPECT_EQ(refs.size(), remote == "origin" ? 2u : 0u);
        }
    }
}

// Sets a variable of this process (which git's commands inherit) for a test's length.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

std::string processVariable(std::string_view name)
{
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

// Output that a program started by git still writes after git has ended is waited for, within
// the wrapper's bound: here a second and a half, which is well inside it.
TEST_F(GitRepo, OutputWrittenAfterGitEndedIsKept)
{
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    writeText(bin / "git", "#!/bin/sh\n(sleep 1.5; echo late) &\necho early\n");
    fs::permissions(bin / "git", fs::perms::owner_all);
    const std::string path = processVariable("PATH");
    ScopedVariable onPath{"PATH", bin.string() + ":" + path};
    const gitx::RunResult answer = gitx::Repo(world.work).run(ctx, {"status"});
    EXPECT_TRUE(answer.ok) << answer.failure;
    EXPECT_EQ(answer.out, "early\nlate\n");
}


// The hook's view read from git's files, in a world whose git sees only its own configuration.
class PushViewTest : public GitRepo {
protected:
    ScopedVariable home{"HOME", world.home.string()};
    ScopedVariable noSystem{"GIT_CONFIG_NOSYSTEM", "1"};
    ScopedVariable noXdg{"XDG_CONFIG_HOME", ""};

    std::optional<gitx::PushView> view(const fs::path& dir, const std::string& remote = "origin")
    {
        return gitx::ReadPushView(dir, remote, processVariable);
    }
    std::string git(const std::vector<std::string>& args) { return test::git(world.work, args, world.home); }
};

// Whatever the refs' and objects' state, the view read from the files is git's own answer.
TEST_F(PushViewTest, FilesAnswerAsGitDoes)
{
    git({"push", "-q", "origin", "main:feature/x"});
    git({"fetch", "-q", "origin"});
    const std::string first = git({"rev-parse", "HEAD"});
    world.commit("b.txt", "b\n", "Second");
    git({"branch", "same-as-main"});
    git({"branch", "older", first});
    git({"branch", "topic/deep/name", first});

    struct Step {
        const char* state;
        std::vector<std::vector<std::string>> commands;
        bool commit = false;
    };
    const std::vector<Step> steps{
        {"loose refs on a branch", {}},
        {"packed refs", {{"pack-refs", "--all"}}},
        {"a loose ref over a packed one", {{"update-ref", "refs/heads/older", "main"}}},
        {"packed objects", {{"gc", "-q"}}},
        {"a remote branch deleted from the packed refs", {{"update-ref", "-d", "refs/remotes/origin/feature/x"}}},
        {"detached on a commit of no branch", {{"checkout", "-q", "--detach", "main"}}, true},
        {"detached on a branch's commit", {{"checkout", "-q", "--detach", "older"}}},
        {"on an unborn branch", {{"checkout", "-q", "--orphan", "fresh"}}},
    };
    const fs::path top = gitx::Open(world.work).Dir;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        for (const auto& command : step.commands) git(command);
        if (step.commit) world.commit("c.txt", "c\n", "Detached");
        const auto read = view(top);
        ASSERT_TRUE(read);
        const gitx::Repo repo(top);
        EXPECT_EQ(read->Top, gitx::Open(world.work).Dir);
        EXPECT_EQ(read->RemoteURL, repo.Git(ctx, {"remote", "get-url", "origin"}));
        const auto [refs, tips] = repo.RemoteRefsAndLocalTips(ctx, "origin");
        EXPECT_EQ(read->Refs, refs);
        EXPECT_EQ(read->Tips, tips);
        EXPECT_FALSE(read->Refs.empty());
    }
}

// Where git might answer otherwise, or not at all, the view leaves the answer to git.
TEST_F(PushViewTest, UnusualRepositoriesAreLeftToGit)
{
    const fs::path top = gitx::Open(world.work).Dir;
    ASSERT_TRUE(view(top));
    EXPECT_FALSE(view(top, "nowhere")) << "no such remote";
    EXPECT_FALSE(view(top, world.remote.string())) << "an address for a remote";
    fs::create_directories(top / "src");
    EXPECT_FALSE(view(top / "src")) << "a folder below the top";

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const fs::path localConfig = top / ".git" / "config";
    const std::string savedConfig = readText(localConfig);
    auto restoreConfig = [&] { writeText(localConfig, savedConfig); };
    const std::vector<Case> cases{
        {"the address rewritten", [&] { git({"config", "url.ssh://elsewhere/.insteadOf", world.remote.string()}); },
         restoreConfig},
        {"an included configuration",
         [&] { writeText(world.home / ".gitconfig", "[include]\n\tpath = more.config\n"); },
         [&] { fs::remove(world.home / ".gitconfig"); }},
        {"a continued line", [&] { writeText(localConfig, savedConfig + "[alias]\n\tst = status \\\n\t-s\n"); },
         restoreConfig},
        {"a ref to a missing object",
         [&] { writeText(top / ".git" / "refs" / "heads" / "lost", std::string(40, 'e') + "\n"); },
         [&] { fs::remove(top / ".git" / "refs" / "heads" / "lost"); }},
        {"a symbolic branch", [&] { git({"symbolic-ref", "refs/heads/alias", "refs/heads/main"}); },
         [&] { fs::remove(top / ".git" / "refs" / "heads" / "alias"); }},
        {"a variable that adds configuration",
         [&] { ::setenv("GIT_CONFIG_PARAMETERS", "'remote.origin.url'='elsewhere'", 1); },
         [&] { ::unsetenv("GIT_CONFIG_PARAMETERS"); }},
        {"another top folder", [&] { git({"config", "core.worktree", world.root.string()}); }, restoreConfig},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(view(top));
        c.undo();
        EXPECT_TRUE(view(top)) << "undone";
    }

    // A linked worktree keeps its refs in the repository it was made from.
    const fs::path linked = world.root / "linked";
    git({"worktree", "add", "-q", "-b", "side", linked.string()});
    EXPECT_FALSE(view(gitx::Open(linked).Dir));
}

TEST_F(GitRepo, CommitsCarryNamesCountsCoAuthorsAndPatchIdentities)
{
    const std::string base = test::git(world.work, {"rev-parse", "HEAD"}, world.home);
    world.commit("a.txt", "one\ntwo\n", "Add a\n\nCo-Authored-By: Grace Hopper <grace@example.test>\nco-authored-by:Alan Turing <alan@example.test>\n\n\n");
    test::git(world.work, {"mv", "README.md", "READ.md"}, world.home);
    test::git(world.work, {"commit", "-q", "-m", "Rename"}, world.home);
    writeText(world.work / "bin.dat", std::string("\0\1\2", 3));
    test::git(world.work, {"add", "-A"}, world.home);
    test::git(world.work, {"commit", "-q", "-m", "Binary"}, world.home);
    writeText(world.work / "bin.dat", std::string("\0\1\3", 3));
    test::git(world.work, {"commit", "-q", "-am", "Binary change"}, world.home);

    const gitx::Repo repo = gitx::Open(world.work);
    const auto commits = gitx::Commits(repo, ctx, {"HEAD"}, {base}, 1000, std::nullopt);
    ASSERT_EQ(commits.size(), 4u);
    EXPECT_EQ(commits[0].Message, "Add a\n\nCo-Authored-By: Grace Hopper <grace@example.test>\nco-authored-by:Alan Turing <alan@example.test>");
    EXPECT_EQ(commits[0].CoAuthors,
              (std::vector<gitx::Person>{{"Grace Hopper", "grace@example.test"}, {"Alan Turing", "alan@example.test"}}));
    EXPECT_EQ(commits[0].Files, (std::vector<gitx::File>{{"a.txt", "added", 2, 0}}));
    EXPECT_EQ(commits[0].Parents, 1);
    EXPECT_EQ(commits[0].AuthorName, "Ada Lovelace");
    EXPECT_FALSE(commits[0].PatchID.empty());
    EXPECT_EQ(commits[1].Files, (std::vector<gitx::File>{{"READ.md", "renamed", 0, 0}}));
    EXPECT_EQ(commits[3].Files, (std::vector<gitx::File>{{"bin.dat", "modified", std::nullopt, std::nullopt}}));

    const auto root = gitx::Commits(repo, ctx, {base}, {}, 5, std::nullopt);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].Parents, 0);
    EXPECT_TRUE(gitx::Commits(repo, ctx, {"HEAD"}, {}, 0, std::nullopt).empty());

    // The same change on another base keeps its identity; a merge has none.
    test::git(world.work, {"checkout", "-q", "-b", "other", base}, world.home);
    test::git(world.work, {"cherry-pick", commits[0].SHA}, world.home);
    const auto picked = gitx::Commits(repo, ctx, {"HEAD"}, {base}, 10, std::nullopt);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].PatchID, commits[0].PatchID);
    test::git(world.work, {"merge", "-q", "--no-ff", "-m", "Merge", "main"}, world.home);
    const auto merged = gitx::Commits(repo, ctx, {"HEAD"}, {}, 1, std::nullopt);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].Parents, 2);
    EXPECT_EQ(merged[0].PatchID, "");
    EXPECT_FALSE(gitx::toJSON(merged[0]).contains("patch_id"));
}

// The diffs of a push go from git log straight into patch-id: one pipe joins the two runs, so
// nothing between them holds the diffs.
TEST_F(GitRepo, PatchIdentitiesReadTheLogThroughOnePipe)
{
    const std::string base = test::git(world.work, {"rev-parse", "HEAD"}, world.home);
    for (int i = 0; i < 3; ++i)
        world.commit("f" + std::to_string(i) + ".txt", std::string(100000, 'x') + std::to_string(i) + "\n",
                     "Change " + std::to_string(i));
    const gitx::Repo repo = gitx::Open(world.work);
    const auto real = platform::findExecutable("git", processVariable("PATH"));
    ASSERT_TRUE(real);
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    const fs::path logOutput = folder.path() / "log-output";
    const fs::path patchInput = folder.path() / "patch-id-input";
    writeText(bin / "git", "#!/bin/sh\n"
                           "case \"$1 $2\" in\n"
                           "\"log -p\") out=$(readlink /proc/$$/fd/1); echo \"$out\" > '" + logOutput.string() + "' ;;\n"
                           "patch-id*) in=$(readlink /proc/$$/fd/0); echo \"$in\" > '" + patchInput.string() + "' ;;\n"
                           "esac\n"
                           "exec '" + real->string() + "' \"$@\"\n");
    fs::permissions(bin / "git", fs::perms::owner_all);
    ScopedVariable onPath{"PATH", bin.string() + ":" + processVariable("PATH")};
    const auto commits = gitx::Commits(repo, ctx, {"HEAD"}, {base}, 10, std::nullopt);
    ASSERT_EQ(commits.size(), 3u);
    for (const auto& commit : commits) EXPECT_FALSE(commit.PatchID.empty()) << commit.Message;
    const std::string written = readText(logOutput);
    EXPECT_TRUE(written.starts_with("pipe:")) << written;
    EXPECT_EQ(written, readText(patchInput)) << "the log's output is patch-id's input";
    EXPECT_FALSE(gitx::BranchPatchID(repo, ctx, base, "HEAD").empty());
}

TEST(GitxLog, MalformedRecordsFailTheRead)
{
    EXPECT_THROW(gitx::parseLog("\x1e" + std::string(40, 'a') + "\x1fonly\x1ftwo"), gitx::Error);
    EXPECT_THROW(gitx::parseLog("\x1e" + std::string(40, 'a') + "\x1f\x1f" "a\x1f" "b\x1fyesterday\x1fmsg\x1f"),
                 gitx::Error);
    EXPECT_TRUE(gitx::parseLog("noise before").empty());
}

// The store.

class RecordingStore : public ::testing::Test {
protected:
    RecordingStore()
    {
        keychain = std::make_shared<MemoryKeychain>();
        recording::setSystemKeychain(keychain);
        store.Dir = folder.path() / "config" / "recording";
    }
    ~RecordingStore() override { recording::setSystemKeychain(nullptr); }

    TemporaryFolder folder;
    recording::Store store;
    std::shared_ptr<MemoryKeychain> keychain;
};

TEST_F(RecordingStore, AMissingFolderReadsEmptyAndTheFirstWriteMakesItPrivate)
{
    EXPECT_EQ(store.Settings().Server, "");
    EXPECT_EQ(store.Folder("/x"), std::nullopt);
    EXPECT_TRUE(store.Folders().empty());
    EXPECT_TRUE(store.Claim().empty());
    EXPECT_FALSE(store.RemoteSkipped("/x", "git@h.example:a/b", std::chrono::system_clock::now()));
    EXPECT_EQ(recording::StoredKey(store, "https://k.example").second, "");
    store.SaveSettings("https://k.example", std::nullopt);
    EXPECT_EQ(modeOf(store.Dir), 0700u);
    EXPECT_EQ(modeOf(store.Dir / "settings.json"), 0600u);
    EXPECT_EQ(readText(store.Dir / "settings.json"), "{\n  \"server\": \"https://k.example\"\n}\n");
}

TEST_F(RecordingStore, ABrokenFolderRecordFailsAloneAndIsSkippedInTheList)
{
    recording::Folder good;
    good.Path = "/work/good";
    good.Seen = {{"main", "abc"}};
    store.SaveFolder(good);
    writeText(store.folderFile("/work/bad"), "{");
    try {
        store.Folder("/work/bad");
        FAIL();
    } catch (const recording::Error& error) {
        EXPECT_NE(std::string(error.what()).find(store.folderFile("/work/bad").string() + " is not valid JSON: "),
                  std::string::npos);
    }
    const auto all = store.Folders();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], good);
    EXPECT_NE(readText(store.folderFile("/work/good")).find("\"last_sync\": \"0001-01-01T00:00:00Z\""), std::string::npos);
}

// A record that cannot be read fails with the read error itself, which names the file already.
TEST_F(RecordingStore, AnUnreadableRecordFailsWithTheReadErrorUnchanged)
{
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"settings.json", [&] { store.Settings(); }},
        {"folders/dae668e4084f07b6.json", [&] { store.Folder("/srv/app"); }},
    };
    for (const auto& [file, read] : reads) {
        SCOPED_TRACE(file);
        // A folder where the record belongs opens but cannot be read.
        const fs::path path = store.Dir / file;
        fs::create_directories(path);
        std::string readError;
        try {
            platform::readFile(path);
        } catch (const platform::FileError& error) {
            readError = error.what();
        }
        ASSERT_FALSE(readError.empty());
        try {
            read();
            FAIL() << "an unreadable record was read";
        } catch (const recording::Error& error) {
            EXPECT_EQ(std::string(error.what()), readError);
        }
    }
    EXPECT_TRUE(store.Folders().empty()) << "the unreadable record is skipped";
}

// Other versions of the tool find the same records: the names are SHA-256 digests, cut short.
TEST_F(RecordingStore, RecordsAreNamedByTheDigestOfTheirKey)
{
    EXPECT_EQ(store.folderFile("/srv/app"), store.Dir / "folders" / "dae668e4084f07b6.json");
    EXPECT_EQ(store.folderFile("/home/ada/work/app \u00e9"), store.Dir / "folders" / "6144d9500559bee8.json");
    store.SkipRemote("/w", "https://github.com/team/app.git", std::chrono::system_clock::now());
    EXPECT_TRUE(fs::exists(store.Dir / "skips" / "a43ccdb2fb805e1e.json"));
}

TEST_F(RecordingStore, SkipsAreKeyedByTheNormalisedRemoteAndEndByThemselves)
{
    const auto now = std::chrono::system_clock::now();
    store.SkipRemote("/w", "https://github.com/team/app.git", now + std::chrono::hours(1));
    EXPECT_TRUE(store.RemoteSkipped("/w", "git@github.com:team/app", now));
    EXPECT_FALSE(store.RemoteSkipped("/w", "git@github.com:team/other", now));
    store.SkipRemote("/w", "git@github.com:team/other", now - std::chrono::seconds(1));
    EXPECT_EQ(std::distance(fs::directory_iterator(store.Dir / "skips"), fs::directory_iterator()), 2);
    EXPECT_FALSE(store.RemoteSkipped("/w", "git@github.com:team/other", now));
    EXPECT_EQ(std::distance(fs::directory_iterator(store.Dir / "skips"), fs::directory_iterator()), 1);
}

// The tool's own keychain, not a stand-in: recording keys kept through libsecret, read back by a
// later run, and never written to the file.
TEST(DesktopKeyring, RecordingKeysGoToTheSystemKeyring)
{
    KESTROVE_NEEDS_DESKTOP_KEYRING();
    TemporaryFolder folder;
    recording::Store store;
    store.Dir = folder.path() / "config" / "recording";
    const std::string server = "https://keyring-" + std::to_string(std::random_device()()) + ".example";
    EXPECT_EQ(recording::SaveKey(store, server, "kvr_keyring"), "keychain");
    EXPECT_EQ(recording::StoredKey(store, server), std::make_pair(std::string("kvr_keyring"), std::string("keychain")));
    EXPECT_EQ(recording::KeyFor(store, server, [](std::string_view) { return std::string(); }), "kvr_keyring");
    EXPECT_EQ(recording::systemKeychain()->get(std::string(recording::KeychainService), server), "kvr_keyring");
    EXPECT_FALSE(fs::exists(store.keysFile()));
}

TEST_F(RecordingStore, KeysGoToTheKeychainElseToAPrivateFile)
{
    const std::string server = "https://k.example";
    EXPECT_THROW(recording::SaveKey(store, server, "abcd-key"), recording::Error);
    EXPECT_FALSE(fs::exists(store.keysFile()));

    keychain->setWorks(false);
    EXPECT_EQ(recording::SaveKey(store, server, "kvr_one"), "file");
    EXPECT_EQ(modeOf(store.keysFile()), 0600u);
    EXPECT_EQ(recording::StoredKey(store, server), std::make_pair(std::string("kvr_one"), std::string("file")));

    keychain->setWorks(true);
    EXPECT_EQ(recording::SaveKey(store, server, "kvr_two"), "keychain");
    EXPECT_EQ(readText(store.keysFile()), "{}\n");
    EXPECT_EQ(recording::StoredKey(store, server), std::make_pair(std::string("kvr_two"), std::string("keychain")));

    auto env = [](const std::string& value) {
        return [value](std::string_view name) { return name == "KESTROVE_RECORDING_KEY" ? value : std::string(); };
    };
    EXPECT_EQ(recording::KeyFor(store, server, env("kvr_env")), "kvr_env");
    EXPECT_EQ(recording::KeyFor(store, server, env("")), "kvr_two");
}

recording::Entry reportEntry(const std::string& server, std::optional<recording::Instant> created = std::nullopt)
{
    recording::Entry entry;
    entry.Kind = "report";
    entry.Server = server;
    entry.Dir = "/w";
    entry.CreatedAt = created ? created : std::optional(std::chrono::system_clock::now());
    entry.Report = recording::Report{"git@h.example:a/b", "hook", "main", {}, {}};
    return entry;
}

TEST_F(RecordingStore, TheQueueClaimsByRenamingAndTakesBackAbandonedClaims)
{
    const auto now = std::chrono::system_clock::now();
    store.Enqueue(reportEntry("s"));
    store.Enqueue(reportEntry("s", now - std::chrono::hours(24 * 8)));
    auto oldPush = reportEntry("s", now - std::chrono::hours(24 * 8));
    oldPush.Kind = "push";
    store.Enqueue(oldPush);
    writeText(store.queueDir() / "0-zzzzzz.json", "not json");
    EXPECT_EQ(store.Waiting(), 4);

    auto claimed = store.Claim();
    ASSERT_EQ(claimed.size(), 2u);
    EXPECT_EQ(claimed[0].Kind, "report");
    EXPECT_EQ(claimed[1].Kind, "push");
    EXPECT_EQ(store.Waiting(), 0);
    EXPECT_FALSE(fs::exists(store.queueDir() / "0-zzzzzz.json"));
    EXPECT_TRUE(store.Claim().empty()) << "a fresh claim is not taken again";

    claimed[0].Attempts = 3;
    store.Release(claimed[0]);
    store.Finish(claimed[1]);
    store.Finish(claimed[1]);
    EXPECT_EQ(nlohmann::json::parse(readText(store.queueDir() / claimed[0].Name))["attempts"], 3);

    // Claims of a process that went away come back after twenty minutes, not before.
    auto again = store.Claim();
    ASSERT_EQ(again.size(), 1u);
    const fs::path claimFile = store.queueDir() / (".claimed-" + std::to_string(::getpid()) + "-" + again[0].Name);
    const fs::path foreign = store.queueDir() / (".claimed-999999-" + again[0].Name);
    fs::rename(claimFile, foreign);
    age(foreign, std::chrono::minutes(19));
    EXPECT_TRUE(store.Claim().empty());
    age(foreign, std::chrono::minutes(21));
    ASSERT_EQ(store.Claim().size(), 1u);
    EXPECT_FALSE(fs::exists(foreign));
}

TEST_F(RecordingStore, AClaimKeptFreshIsNotTakenBack)
{
    store.Enqueue(reportEntry("s"));
    auto claimed = store.Claim();
    ASSERT_EQ(claimed.size(), 1u);
    const fs::path claimFile = store.queueDir() / (".claimed-" + std::to_string(::getpid()) + "-" + claimed[0].Name);
    age(claimFile, std::chrono::minutes(25));
    store.KeepClaimsFresh();
    EXPECT_TRUE(store.Claim().empty());
    EXPECT_TRUE(fs::exists(claimFile));
}

TEST_F(RecordingStore, TheQueueKeepsTheNewestTwoHundred)
{
    for (int i = 0; i < 201; ++i) store.Enqueue(reportEntry(std::to_string(i)));
    EXPECT_EQ(store.Waiting(), 200);
    const auto claimed = store.Claim();
    EXPECT_EQ(claimed.front().Server, "1");
    EXPECT_EQ(claimed.back().Server, "200");
}

// Reports.

recording::Push pushOf(const std::string& branch, int commits)
{
    recording::Push push;
    push.Branch = branch;
    push.After = "f";
    for (int i = 0; i < commits; ++i) push.Commits.push_back(gitx::Commit{std::to_string(i), "m", "a", "e", {}, "t", 1, "", {}});
    return push;
}

TEST(RecordingReport, SplitAndHalveKeepEveryCommit)
{
    recording::Report many{"r", "catch_up", "main", {}, {{"b", "h", std::nullopt, false, std::nullopt}}};
    many.Pushes.push_back(pushOf("main", 10));
    for (int i = 0; i < 119; ++i) many.Pushes.push_back(pushOf("b" + std::to_string(i), 10));
    const auto parts = many.Split();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].Pushes.size(), 50u);
    EXPECT_EQ(parts[1].Pushes.size(), 50u);
    EXPECT_EQ(parts[2].Pushes.size(), 20u);
    EXPECT_EQ(parts[2].Pushes.back().Branch, "main");
    EXPECT_EQ(parts[1].Branches, many.Branches);

    recording::Report big{"r", "catch_up", "main", {pushOf("main", 2500)}, {}};
    const auto pieces = big.Split();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].commitCount(), 1000u);
    EXPECT_EQ(pieces[2].commitCount(), 500u);
    EXPECT_EQ(pieces[2].Pushes[0].Commits.front().SHA, "2000");

    recording::Report five{"r", "hook", "main", {}, {}};
    for (int i = 0; i < 5; ++i) five.Pushes.push_back(pushOf("b", 1));
    auto halves = five.Halve();
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->first.Pushes.size(), 3u);
    EXPECT_EQ(halves->second.Pushes.size(), 2u);
    halves = recording::Report{"r", "hook", "main", {pushOf("b", 3)}, {}}.Halve();
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->first.commitCount(), 2u);
    EXPECT_EQ(halves->second.commitCount(), 1u);
    EXPECT_FALSE((recording::Report{"r", "hook", "main", {pushOf("b", 1)}, {}}.Halve()));
    EXPECT_FALSE((recording::Report{"r", "hook", "main", {}, {}}.Halve()));
}

TEST(RecordingReport, EachAnswerHasItsOutcome)
{
    test::FakeServer server;
    api::Client client;
    client.Server = server.baseUrl();
    const std::vector<std::pair<int, recording::Outcome>> cases{
        {201, recording::Outcome::Sent},     {401, recording::Outcome::KeyRefused},
        {403, recording::Outcome::NotRecorded}, {404, recording::Outcome::NotRecorded},
        {408, recording::Outcome::Retry},    {413, recording::Outcome::TooLarge},
        {422, recording::Outcome::Rejected}, {429, recording::Outcome::Retry},
        {503, recording::Outcome::Retry},
    };
    for (const auto& [status, outcome] : cases) {
        server.on("POST", "/api/v1/code_events", json(status, "{}"));
        EXPECT_EQ(recording::Send(nullptr, client, recording::Report{"r", "hook", "main", {}, {}}).first, outcome)
            << status;
    }
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body)["pushes"], nlohmann::json::array());
    server.stop();
    EXPECT_EQ(recording::Send(nullptr, client, recording::Report{}).first, recording::Outcome::Retry);
}

TEST(RecordingReport, AQueuedPushNamesGitsProcessOnlyByAWholeNumber)
{
    const std::vector<std::pair<std::string, std::int64_t>> cases{
        {R"({"git_pid":4321})", 4321},
        {R"({"remote_name":"origin"})", 0},
        {R"({"git_pid":4321.0})", 0},
        {R"({"git_pid":)" + std::string(120, '2') + "}", 0},
    };
    for (const auto& [text, pid] : cases)
        EXPECT_EQ(recording::pendingPushFromJSON(nlohmann::json::parse(text)).GitPID, pid) << text;
}

// Recording and the commands must agree on whether a folder is linked, whatever the file holds.
TEST(RecordingReport, TheLinkFileNamesTheSameProjectForRecordingAsForTheCommands)
{
    const TemporaryFolder folder;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{\"project\": \"KV\", \"compan\xC8\": \"Alme\"}\n", "KV"},
        {"{\"project\":\"K\xFFV\"}", "K\xEF\xBF\xBDV"},
        {"{\"project\":\"A\",\"project\":\"B\"}", "B"},
        {"{\"project\":12}", ""},
        {"[\"project\"]", ""},
        {"{oops", ""},
    };
    for (const auto& [text, project] : cases) {
        writeText(folder.path() / ".kestrove.json", text);
        EXPECT_EQ(recording::LinkedProject(folder.path()), project) << text;
        const auto link = cli::readRepoLink(folder.path());
        EXPECT_EQ(link ? link->project : std::string(), project) << text;
    }
}

// Hook blocks.

TEST(RecordingHookBlock, PlacedAfterTheInterpreterLineAndReplacedInPlace)
{
    const std::string block = recording::HookBlock("/opt/k\"$`\\/kestrove");
    EXPECT_NE(block.find("\"/opt/k\\\"\\$\\`\\\\/kestrove\" hook pre-push"), std::string::npos) << block;
    const std::string tenLines = "#!/usr/bin/env bash\nline1\nline2\n";
    EXPECT_EQ(recording::placeBlock(tenLines, block), "#!/usr/bin/env bash\n" + block + "line1\nline2\n");
    EXPECT_EQ(recording::placeBlock("echo hi\n", block), block + "echo hi\n");
    EXPECT_EQ(recording::placeBlock("#!/bin/sh", block), "#!/bin/sh\n" + block);
    const std::string crlf = recording::placeBlock("#!/bin/sh\r\necho\r\n", block);
    EXPECT_NE(crlf.find(std::string(recording::StartMarker) + "\r\n"), std::string::npos);
    const std::string moved = recording::placeBlock(recording::placeBlock(tenLines, block), recording::HookBlock("/new/kestrove"));
    EXPECT_EQ(moved, "#!/usr/bin/env bash\n" + recording::HookBlock("/new/kestrove") + "line1\nline2\n");
    EXPECT_EQ(recording::removeBlock(moved), tenLines);
    EXPECT_NE(recording::LefthookCommand("/o'k/kestrove").find("run: '\"/o''k/kestrove\" hook pre-push {1} {2}"),
              std::string::npos);

    EXPECT_TRUE(recording::shellScript("#!/bin/zsh\n"));
    EXPECT_TRUE(recording::shellScript("echo plain\n"));
    EXPECT_FALSE(recording::shellScript("#!/usr/bin/env -S node --flag\n"));
    EXPECT_FALSE(recording::shellScript("#!/usr/bin/env python3\n"));
    EXPECT_FALSE(recording::shellScript(std::string("bin\0ary", 7)));
}

TEST(RecordingHookBlock, FallsBackToThePathThenToTheAppsToolWhereThisSystemInstallsIt)
{
    const std::string app(recording::AppToolPath);
    EXPECT_TRUE(fs::path(app).is_absolute()) << app;
    EXPECT_EQ(fs::path(app).filename(), "kestrove");
#if !defined(__APPLE__)
    EXPECT_EQ(app.find("/Applications/"), std::string::npos) << app;
#endif
    const std::string run = " hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; ";
    const std::string pathBranch = "command -v kestrove >/dev/null 2>&1; then kestrove" + run;
    const std::string appBranch = "[ -x \"" + app + "\" ]; then \"" + app + "\"" + run;
    EXPECT_EQ(recording::HookLine("/opt/kestrove/bin/kestrove"),
              "if [ -x \"/opt/kestrove/bin/kestrove\" ]; then \"/opt/kestrove/bin/kestrove\"" + run + "elif " +
                  pathBranch + "elif " + appBranch + "fi");
    EXPECT_EQ(recording::SharedHookLine(), "if " + pathBranch + "elif " + appBranch + "fi");
}

class HookInstall : public GitRepo {
protected:
    gitx::Repo repo() { return gitx::Open(world.work); }
    const std::string tool = "/opt/kestrove/bin/kestrove";
};

TEST_F(HookInstall, EveryPlaceAHookCanLive)
{
    // Plain hooks folder: a new file with the block, 0755; removing deletes it.
    auto place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "hooks");
    EXPECT_EQ(place.Path, (world.work / ".git" / "hooks" / "pre-push").string());
    EXPECT_EQ(readText(place.Path), "#!/bin/sh\n" + recording::HookBlock(tool));
    EXPECT_EQ(modeOf(place.Path), 0755u);
    recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(readText(place.Path), "#!/bin/sh\n" + recording::HookBlock(tool));
    EXPECT_TRUE(recording::RemoveHook(ctx, repo(), nullptr).empty());
    EXPECT_FALSE(fs::exists(place.Path));

    // core.hooksPath, relative.
    test::git(world.work, {"config", "core.hooksPath", "hooks"}, world.home);
    place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "hooks_path");
    EXPECT_EQ(place.Path, (world.work / "hooks" / "pre-push").string());

    // husky: tracked, with the shared block.
    test::git(world.work, {"config", "core.hooksPath", ".husky/_"}, world.home);
    place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "husky");
    EXPECT_TRUE(place.Tracked);
    EXPECT_EQ(readText(world.work / ".husky" / "pre-push").find(tool), std::string::npos);

    // A link is left to the person.
    test::git(world.work, {"config", "--unset", "core.hooksPath"}, world.home);
    fs::create_symlink(world.work / "README.md", world.work / ".git" / "hooks" / "pre-push");
    place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "manual");
    EXPECT_EQ(place.Why, "link");
    EXPECT_TRUE(recording::LeftToPerson(ctx, repo()).second);
    fs::remove(world.work / ".git" / "hooks" / "pre-push");

    // lefthook: the personal file, kept out of git.
    writeText(world.work / ".git" / "hooks" / "pre-push", "#!/bin/sh\nlefthook run pre-push\n");
    place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "lefthook");
    EXPECT_NE(readText(world.work / "lefthook-local.yml").find("pre-push:\n  commands:\n    kestrove:\n"), std::string::npos);
    EXPECT_NE(readText(world.work / ".git" / "info" / "exclude").find("lefthook-local.yml\n"), std::string::npos);
    writeText(world.work / "lefthook-local.yml", "pre-push:\n  commands:\n    lint: {}\n");
    EXPECT_EQ(recording::InstallHook(ctx, repo(), tool).Why, "lefthook");
}

// A block an earlier version wrote, with the Mac app's path, as it sits in a hook file.
const std::string earlierBlock =
    std::string(recording::StartMarker) +
    "\nif [ -x \"/old/kestrove\" ]; then \"/old/kestrove\" hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; "
    "elif command -v kestrove >/dev/null 2>&1; then kestrove hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; "
    "elif [ -x \"/Applications/Kestrove.app/Contents/Helpers/kestrove\" ]; then "
    "\"/Applications/Kestrove.app/Contents/Helpers/kestrove\" hook pre-push \"$@\" </dev/null >/dev/null 2>&1 || true; fi\n" +
    std::string(recording::EndMarker) + "\n";

TEST_F(HookInstall, AnEarlierVersionsBlockIsReplacedInPlaceOrRemoved)
{
    const fs::path hook = world.work / ".git" / "hooks" / "pre-push";
    const std::string around = "#!/bin/sh\necho before\n";
    writeText(hook, around + earlierBlock + "echo after\n");
    const auto place = recording::InstallHook(ctx, repo(), tool);
    EXPECT_EQ(place.Kind, "hooks");
    EXPECT_EQ(readText(hook), around + recording::HookBlock(tool) + "echo after\n");

    writeText(hook, around + earlierBlock + "echo after\n");
    EXPECT_TRUE(recording::RemoveHook(ctx, repo(), nullptr).empty());
    EXPECT_EQ(readText(hook), around + "echo after\n");
}

TEST_F(HookInstall, TheTemplateGoesWhereGitLooksForIt)
{
    recording::Store store;
    store.Dir = folder.path() / "recording";
    const auto place = recording::InstallTemplate(ctx, store, tool, world.home);
    EXPECT_EQ(place.Kind, "template");
    EXPECT_EQ(place.Path, (store.Dir / "git-template" / "hooks" / "pre-push").string());
    EXPECT_EQ(test::git(world.work, {"config", "--global", "--get", "init.templateDir"}, world.home),
              (store.Dir / "git-template").string());
    // A clone made afterwards carries the block.
    test::git(folder.path(), {"clone", "-q", world.remote.string(), (folder.path() / "fresh").string()}, world.home);
    EXPECT_NE(readText(folder.path() / "fresh" / ".git" / "hooks" / "pre-push").find(recording::StartMarker),
              std::string::npos);
}

// The flusher, against a fake server.

class FlusherTest : public GitRepo {
protected:
    FlusherTest()
    {
        keychain = std::make_shared<MemoryKeychain>();
        recording::setSystemKeychain(keychain);
        store.Dir = folder.path() / "recording";
        store.SaveSettings(server.baseUrl(), std::nullopt);
        flusher.store = store;
        flusher.Client = [](const std::string& address) {
            api::Client client;
            client.Server = address;
            client.Token = "kvr_test";
            return client;
        };
        flusher.Poll = std::chrono::milliseconds(1);
        flusher.Alive = [](std::int64_t) { return false; };
    }
    ~FlusherTest() override { recording::setSystemKeychain(nullptr); }

    // Notes a push as the hook does, then pushes.
    void pushNoted(const std::string& branch)
    {
        const gitx::Repo repo = gitx::Open(world.work);
        recording::Entry entry;
        entry.Kind = "push";
        entry.Server = server.baseUrl();
        entry.Dir = repo.Dir.string();
        entry.CreatedAt = std::chrono::system_clock::now();
        entry.Push = recording::Snapshot(ctx, repo, "origin", 4242, std::chrono::system_clock::now());
        store.Enqueue(entry);
        test::git(world.work, {"push", "-q", "origin", branch}, world.home);
    }

    recording::Folder recordFolder()
    {
        recording::Folder record;
        record.Path = gitx::Open(world.work).Dir.string();
        record.Project = "KV";
        record.RemoteName = "origin";
        record.LastSync = std::chrono::system_clock::now();
        store.SaveFolder(record);
        return record;
    }

    test::FakeServer server;
    std::shared_ptr<MemoryKeychain> keychain;
    recording::Store store;
    recording::Flusher flusher;
};

TEST_F(FlusherTest, ANotedPushBecomesAReportOfNamesAndCountsNeverCode)
{
    server.on("POST", "/api/v1/code_events", json(201, "{}"));
    const auto record = recordFolder();
    test::git(world.work, {"checkout", "-q", "-b", "feature"}, world.home);
    const std::string sha = world.commit("src/secret.c", "int secret = 42;\n", "Feature work");
    pushNoted("feature");

    const auto result = flusher.Flush(ctx);
    EXPECT_EQ(result.sent, 1);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.header("Authorization"), "Bearer kvr_test");
    EXPECT_EQ(request.body.find("secret = 42"), std::string::npos);
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["source"], "hook");
    EXPECT_EQ(body["default_branch"], "main");
    ASSERT_EQ(body["pushes"].size(), 1u);
    const auto& push = body["pushes"][0];
    EXPECT_EQ(push["branch"], "feature");
    EXPECT_TRUE(push["before"].is_null());
    EXPECT_EQ(push["forced"], false);
    EXPECT_EQ(push["after"], sha);
    ASSERT_EQ(push["commits"].size(), 1u);
    EXPECT_EQ(push["commits"][0]["author_email"], "ada@example.test");
    EXPECT_EQ(push["commits"][0]["files"], nlohmann::json::parse(R"([{"path":"src/secret.c","status":"added","added":1,"removed":0}])"));
    EXPECT_EQ(store.Folder(record.Path)->Seen.at("feature"), sha);
    EXPECT_EQ(store.Waiting(), 0);
}

TEST_F(FlusherTest, ServerAnswersDecideWhatHappensToTheEntry)
{
    const auto record = recordFolder();
    struct Case {
        int status;
        int sent, waiting, dropped;
        bool refused;
    };
    for (const Case c : {Case{503, 0, 1, 0, false}, Case{429, 0, 1, 0, false}, Case{422, 0, 0, 1, false},
                         Case{413, 0, 0, 1, false}, Case{401, 0, 0, 1, true}}) {
        server.on("POST", "/api/v1/code_events", json(c.status, "{}"));
        auto entry = reportEntry(server.baseUrl());
        entry.Dir = record.Path;
        entry.Report->Pushes = {pushOf("main", 1)};
        store.Enqueue(entry);
        const auto result = flusher.Flush(ctx);
        EXPECT_EQ(result.sent, c.sent) << c.status;
        EXPECT_EQ(result.waiting, c.waiting) << c.status;
        EXPECT_EQ(result.dropped, c.dropped) << c.status;
        EXPECT_EQ(result.refused, c.refused) << c.status;
        for (auto& left : store.Claim()) store.Finish(left);
    }
    EXPECT_TRUE(store.Settings().RefusedAt.has_value());

    server.on("POST", "/api/v1/code_events", json(404, "{}"));
    auto entry = reportEntry(server.baseUrl());
    entry.Dir = record.Path;
    const auto before = server.requests().size();
    EXPECT_EQ(flusher.Deliver(ctx, entry), recording::Outcome::NotRecorded);
    EXPECT_GT(*store.Folder(record.Path)->SkipUntil, std::chrono::system_clock::now() + std::chrono::hours(23));
    EXPECT_EQ(flusher.Deliver(ctx, entry), recording::Outcome::Rejected);
    EXPECT_EQ(server.requests().size(), before + 1) << "a folder left alone sends nothing";
}

TEST_F(FlusherTest, TwoFlushersAtOnceSendEveryWaitingReportOnce)
{
    const auto record = recordFolder();
    server.on("POST", "/api/v1/code_events", json(503, "{}"));
    for (const char* branch : {"one", "two", "three"}) {
        auto entry = reportEntry(server.baseUrl());
        entry.Dir = record.Path;
        entry.Report->Pushes = {pushOf(branch, 1)};
        store.Enqueue(entry);
    }
    EXPECT_EQ(flusher.Flush(ctx).waiting, 3);
    ASSERT_EQ(store.Waiting(), 3);

    auto slow = json(201, "{}");
    slow.delay = std::chrono::milliseconds(50);
    server.on("POST", "/api/v1/code_events", slow);
    const auto before = server.requests().size();
    recording::Flusher other = flusher;
    recording::FlushResult first, second;
    std::thread racing([&] { second = other.Flush(ctx); });
    first = flusher.Flush(ctx);
    racing.join();

    std::map<std::string, int> delivered;
    const auto requests = server.requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        const auto body = nlohmann::json::parse(requests[i].body);
        for (const auto& push : body["pushes"]) ++delivered[push["branch"].get<std::string>()];
    }
    EXPECT_EQ(delivered, (std::map<std::string, int>{{"one", 1}, {"two", 1}, {"three", 1}}));
    EXPECT_EQ(first.sent + second.sent, 3);
    EXPECT_EQ(first.waiting + second.waiting, 0);
    EXPECT_EQ(store.Waiting(), 0);
    EXPECT_TRUE(fs::is_empty(store.queueDir())) << "no claim is left behind";
}

TEST_F(FlusherTest, AReportTooLargeEverywhereStopsAtThirtyTwoSends)
{
    server.on("POST", "/api/v1/code_events", json(413, "{}"));
    auto entry = reportEntry(server.baseUrl());
    entry.Report->Pushes = {pushOf("main", 200)};
    store.Enqueue(entry);
    const auto result = flusher.Flush(ctx);
    EXPECT_EQ(server.requests().size(), 32u);
    EXPECT_EQ(result.waiting, 1);
    EXPECT_GT(store.Waiting(), 0) << "halves not sent wait in the queue";
}

TEST_F(FlusherTest, WithoutAGitProcessThePushIsDoneAfterThreeSteadyPolls)
{
    server.on("POST", "/api/v1/code_events", json(201, "{}"));
    recordFolder();
    world.commit("b.txt", "b\n", "More");
    const gitx::Repo repo = gitx::Open(world.work);
    recording::Entry entry;
    entry.Kind = "push";
    entry.Server = server.baseUrl();
    entry.Dir = repo.Dir.string();
    entry.Push = recording::Snapshot(ctx, repo, "origin", 0, std::chrono::system_clock::now());
    store.Enqueue(entry);
    test::git(world.work, {"push", "-q", "origin", "main"}, world.home);

    auto clock = std::chrono::system_clock::now();
    int polls = 0;
    flusher.Now = [&clock] { return clock; };
    flusher.Sleep = [&](std::chrono::milliseconds step, const gitx::Context&) {
        ++polls;
        clock += step;
        return true;
    };
    flusher.Poll = std::chrono::seconds(1);
    EXPECT_EQ(flusher.Flush(ctx).sent, 1);
    EXPECT_EQ(polls, 2);
}

// A flusher the hook started sends what waited only once git has ended its push.
TEST_F(FlusherTest, WaitingReportsGoOutAfterTheRunningPush)
{
    recordFolder();
    std::atomic<int> polls = 0;
    std::mutex sentLock;
    std::vector<int> sentAt;
    server.on("POST", "/api/v1/code_events", [&](const test::RecordedRequest&) {
        std::lock_guard guard(sentLock);
        sentAt.push_back(polls);
        return json(201, "{}");
    });
    auto waiting = reportEntry(server.baseUrl());
    waiting.Dir = gitx::Open(world.work).Dir.string();
    waiting.Report->Pushes = {pushOf("earlier", 1)};
    store.Enqueue(waiting);
    world.commit("b.txt", "b\n", "More");
    pushNoted("main");

    auto clock = std::chrono::system_clock::now();
    flusher.Now = [&clock] { return clock; };
    flusher.Alive = [&polls](std::int64_t pid) { return pid == 4242 && polls < 3; };
    // While git pushes, nothing of the queue is claimed.
    std::vector<int> waitingAtPolls;
    flusher.Sleep = [&](std::chrono::milliseconds step, const gitx::Context&) {
        waitingAtPolls.push_back(store.Waiting());
        ++polls;
        clock += step;
        return true;
    };
    const auto result = flusher.Flush(ctx);
    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(waitingAtPolls, (std::vector<int>{2, 2, 2}));
    std::lock_guard guard(sentLock);
    EXPECT_EQ(sentAt, (std::vector<int>{3, 3}));
}

TEST_F(FlusherTest, AStillRunningGitPutsThePushBack)
{
    recordFolder();
    pushNoted("main");
    auto clock = std::chrono::system_clock::now();
    flusher.Now = [&clock] { return clock; };
    flusher.Sleep = [&](std::chrono::milliseconds step, const gitx::Context&) {
        clock += step;
        return true;
    };
    flusher.Poll = std::chrono::minutes(1);
    flusher.Alive = [](std::int64_t) { return true; };
    EXPECT_EQ(flusher.Flush(ctx).waiting, 1);
    EXPECT_TRUE(server.requests().empty());
    const auto back = store.Claim();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Attempts, 1);
}

TEST_F(FlusherTest, CatchUpReportsWorkPushedFromElsewhereAndLandedBranches)
{
    server.on("POST", "/api/v1/code_events", json(201, "{}"));
    auto record = recordFolder();
    record.LastSync.reset();
    store.SaveFolder(record);
    // Another clone pushes a branch and merges it.
    const fs::path other = folder.path() / "other";
    test::git(folder.path(), {"clone", "-q", world.remote.string(), other.string()}, world.home);
    test::git(other, {"checkout", "-q", "-b", "topic"}, world.home);
    writeText(other / "t.txt", "t\n");
    test::git(other, {"add", "-A"}, world.home);
    test::git(other, {"commit", "-q", "-m", "Topic"}, world.home);
    test::git(other, {"push", "-q", "origin", "topic"}, world.home);
    test::git(other, {"checkout", "-q", "main"}, world.home);
    test::git(other, {"merge", "-q", "--ff-only", "topic"}, world.home);
    test::git(other, {"push", "-q", "origin", "main"}, world.home);

    const auto result = flusher.CatchUpFolder(ctx, record);
    EXPECT_FALSE(result.Err) << *result.Err;
    EXPECT_TRUE(result.Fetched);
    EXPECT_TRUE(result.Sent);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto body = nlohmann::json::parse(server.requests()[0].body);
    EXPECT_EQ(body["source"], "catch_up");
    ASSERT_EQ(body["branches"].size(), 1u);
    EXPECT_EQ(body["branches"][0]["name"], "topic");
    EXPECT_EQ(body["branches"][0]["landed"], true);
    EXPECT_TRUE(store.Folder(record.Path)->LastSync.has_value());
    EXPECT_EQ(store.Folder(record.Path)->Landed.at("topic"), true);

    // Nothing new: nothing is sent.
    const auto again = flusher.CatchUpFolder(ctx, *store.Folder(record.Path));
    EXPECT_FALSE(again.Sent);
    EXPECT_EQ(server.requests().size(), 1u);

    fs::remove_all(world.work);
    EXPECT_TRUE(flusher.CatchUpFolder(ctx, record).Gone);
    EXPECT_EQ(store.Folder(record.Path), std::nullopt);
}

} // namespace
