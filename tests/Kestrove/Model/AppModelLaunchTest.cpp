/*
 * Checks which screen a launch ends on and what it asks the server, depending on the stored token,
 * the cached account and the seams set on the model. The token and the cache are prepared before
 * makeSessionModel(), and seams are set before launch(). A cached account opens the workspace at
 * once, a token alone waits for the server, and no token leads to the sign-in. The last test
 * covers returning to the app later, where the live channel, the place and the open pages decide
 * what is loaded again.
 */
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Store/SnapshotCache.h"

#include <algorithm>

namespace kestrove::test {
namespace {

using app::AppModel;
using app::Destination;
using app::ProjectMode;
using Phase = AppModel::Phase;

class AppModelLaunchTest : public AppSessionTest {
protected:
    // Looks through the paths of the requests sent so far, without regard to whether they were
    // answered.
    bool sent(std::string_view path) const
    {
        const auto paths = sentPaths();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    // The last session's account, as the snapshot cache keeps it.
    void cacheAccount(std::string_view role)
    {
        // Written under the built-in server and stamped with the test's wall clock, so the entry
        // has the age that the model's own clock would give it.
        snapshots.emplace(folder.path() / "snapshots", builtInServer);
        snapshots->save("{\"user\":" + accountJSON({companyJSON(3, role)}) + "}", SnapshotKey::account(), wall->now());
    }
};

TEST_F(AppModelLaunchTest, ACachedSessionOpensTheWorkspaceBeforeTheServerAnswers)
{
    storedToken = "token-1";
    cacheAccount("member");
    makeSessionModel();
    const auto launching = start(model->launch());
    run();
    // The server has not answered yet, as the held request below shows, so everything checked here
    // comes from the cache.
    EXPECT_EQ(model->phase(), Phase::workspace);
    EXPECT_EQ(model->destination(), Destination::brief());
    EXPECT_TRUE(model->store()->wantsLiveUpdates());
    EXPECT_TRUE(model->store()->shownTask());
    // The server's workspace replaces the cached one while the workspace is already shown.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "me"));
    // The launch itself ends later than the workspace appears: it still waits for the server's
    // answer.
    EXPECT_FALSE(launching.done());
    settle();
    ASSERT_TRUE(launching.done());

    // Once the phase has moved on, launching again does nothing.
    const auto requests = transport->requests().size();
    // A place other than the brief, where a launch would end, so that a second launch taking
    // effect would be seen.
    model->setDestination(Destination::decisions());
    start(model->launch());
    run();
    EXPECT_EQ(transport->requests().size(), requests);
    EXPECT_EQ(model->destination(), Destination::decisions());
}

TEST_F(AppModelLaunchTest, WithoutAStoredTokenTheSignInScreenShowsWithItsArrivalWhenItCanPlay)
{
    struct Case {
        const char* name;
        // May be empty, which stands for having no video. Calling an empty std::function throws,
        // so the model has to test it first.
        std::function<bool()> canPlay;
        app::SignInArrival arrival;
    };
    // A missing function and one that returns false give the same result; the arrival plays only
    // on a true answer.
    for (const auto& c : {Case{"no video", nullptr, app::SignInArrival::none},
                          Case{"video held back", [] { return false; }, app::SignInArrival::none},
                          Case{"video plays", [] { return true; }, app::SignInArrival::playing}}) {
        SCOPED_TRACE(c.name);
        makeSessionModel();
        AppModel::LaunchSeams seams;
        seams.arrivalVideoCanPlay = c.canPlay;
        model->setLaunchSeams(seams);
        const auto launching = start(model->launch());
        run();
        ASSERT_TRUE(launching.done());
        EXPECT_EQ(model->phase(), Phase::signedOut);
        EXPECT_EQ(model->signInArrival(), c.arrival);
        EXPECT_FALSE(model->store()->wantsLiveUpdates());
    }
    // Covers all three cases: without a token there is no session to ask the server about.
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(AppModelLaunchTest, AStoredTokenWithoutACachedAccountWaitsForTheServer)
{
    storedToken = "token-1";
    // With no cached account there is nothing to show, so the phase stays at launching until "me"
    // is answered. A failed connection then ends at the sign-in, although a token is stored.
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the account loads" : "no connection");
        makeSessionModel();
        const auto launching = start(model->launch());
        run();
        EXPECT_EQ(model->phase(), Phase::launching);
        if (answered)
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, "{\"user\":" + accountJSON({companyJSON(3)}) + "}"));
        else
            ASSERT_TRUE(transport->fail(HTTPMethod::get, "me", "no route"));
        run();
        settle();
        ASSERT_TRUE(launching.done());
        EXPECT_EQ(model->phase(), answered ? Phase::workspace : Phase::signedOut);
        EXPECT_EQ(model->store()->wantsLiveUpdates(), answered);
        if (answered) {
            EXPECT_EQ(model->destination(), Destination::brief());
        }
    }
}

TEST_F(AppModelLaunchTest, TheScreenshotRunTakesOverTheLaunchAfterTheAppearanceIsApplied)
{
    storedToken = "token-1";
    cacheAccount("member");
    makeSessionModel();
    // This entry in the defaults turns the launch into a screenshot run, and its text is the
    // folder handed to the seam.
    defaults->setText(AppModel::screenshotsKey, "/tmp/kestrove-shots");
    std::vector<std::string> steps;
    AppModel::LaunchSeams seams;
    seams.applyAppearance = [&steps](app::AppearancePreference appearance) {
        steps.push_back("appearance " + std::string(rawValue(appearance)));
    };
    // The seam is a plain function that notes its step when called and then returns a coroutine.
    // The inner lambda captures nothing, because a coroutine does not keep its closure alive and
    // the temporary one is gone once the Task is returned.
    seams.runScreenshots = [&steps](AppModel*, std::filesystem::path folder) -> Task<void> {
        steps.push_back("screenshots " + folder.string());
        return []() -> Task<void> { co_return; }();
    };
    model->setLaunchSeams(seams);
    const auto launching = start(model->launch());
    run();
    ASSERT_TRUE(launching.done());
    EXPECT_EQ(steps, (std::vector<std::string>{"appearance dark", "screenshots /tmp/kestrove-shots"}));
    // The token and the cached account would otherwise open the workspace. Staying at launching,
    // with no request, shows that the normal launch was skipped altogether.
    EXPECT_EQ(model->phase(), Phase::launching);
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(AppModelLaunchTest, BecomingActiveRefreshesOnlyWhatTheLiveChannelDoesNotBringIn)
{
    enum class Expect { nothing, boardChanges, everything };
    struct Case {
        const char* name;
        Phase phase;
        bool sample;
        bool live;
        Destination destination;
        std::optional<ProjectMode> mode;
        std::vector<app::TaskRoute> path;
        Expect expect;
    };
    const auto board = std::optional(ProjectMode::board);
    // While live, just a board on screen needs its changes fetched, and a Task page on top of it
    // removes even that. Without the live channel everything is loaded again.
    const std::vector<Case> cases = {
        {"signed out", Phase::signedOut, false, false, Destination::overview(), {}, {}, Expect::nothing},
        {"launching", Phase::launching, false, false, Destination::overview(), {}, {}, Expect::nothing},
        {"sample data", Phase::workspace, true, false, Destination::overview(), {}, {}, Expect::nothing},
        {"live on a board", Phase::workspace, false, true, Destination::project(5), board, {}, Expect::boardChanges},
        {"live on a board under a Task page", Phase::workspace, false, true, Destination::project(5), board, {{12}},
         Expect::nothing},
        {"live on a Project overview", Phase::workspace, false, true, Destination::project(5), {}, {}, Expect::nothing},
        {"live on the brief", Phase::workspace, false, true, Destination::brief(), {}, {}, Expect::nothing},
        {"not live, a Task page open", Phase::workspace, false, false, Destination::project(5), board, {{4}, {12}},
         Expect::everything},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSessionModel();
        signIn();
        // Counted after the sign-in, so requests made while preparing the case are not taken for
        // those of becameActive().
        const auto before = transport->requests().size();
        model->setPhase(c.phase);
        model->setIsSample(c.sample);
        model->store()->setIsLive(c.live);
        model->setDestination(c.destination);
        // The mode is stored per Project, and 5 is the Project that the table's destinations use.
        // A case without a mode leaves the Project on its overview.
        if (c.mode) model->editProjectModes([&](auto& modes) { modes[5] = *c.mode; });
        model->setPath(c.path);

        model->becameActive();
        run();
        const auto all = sentPaths();
        // The paths added since the count: with 4 before and 5 now, the last one alone is
        // compared.
        const std::vector<std::string> paths(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        switch (c.expect) {
        case Expect::nothing: EXPECT_TRUE(paths.empty()); break;
        case Expect::boardChanges:
            EXPECT_EQ(paths, std::vector<std::string>{"projects/5/board/changes"});
            break;
        case Expect::everything:
            EXPECT_TRUE(sent("me"));
            // The Task on top, once the workspace is in.
            EXPECT_FALSE(sent("tasks/12"));
            settle();
            EXPECT_TRUE(sent("tasks/12"));
            // The path is {4, 12} and its last entry is the page on top, so Task 12 is loaded
            // again and Task 4 underneath is not.
            EXPECT_FALSE(sent("tasks/4"));
            break;
        }
        settle();
    }
}

} // namespace
} // namespace kestrove::test
