#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceError.h"

namespace kestrove::test {
namespace {

using app::AppModel;
using app::Destination;
using Result = std::optional<std::string>;

constexpr const char* otherServer = "https://other.example.test:8443";

std::string errorBody(std::string_view code, std::string_view message, std::string_view details = "{}")
{
    return "{\"error\":{\"code\":\"" + std::string(code) + "\",\"message\":\"" + std::string(message) +
           "\",\"details\":" + std::string(details) + "}}";
}

class AppModelSignInTest : public AppSessionTest {
protected:
    // Starts a sign-in screen request and lets it reach the server.
    template <class T>
    TaskHandle<T> request(Task<T> task)
    {
        auto handle = start(std::move(task));
        run();
        return handle;
    }

    // Grants the session held at `path` and answers the loads that follow.
    void grant(HTTPMethod method, std::string_view path, std::string_view role = "member")
    {
        ASSERT_TRUE(transport->respond(method, path, 200, grantJSON({companyJSON(3, role)})));
        run();
        settle();
    }

    void markBriefShownToday()
    {
        defaults->setText(*model->scopedDefaultsKey("briefShownOn"), "2026-03-05");
    }
};

TEST_F(AppModelSignInTest, AServerOtherThanTheShownOneGetsItsOwnStoreBeforeTheRequestIsSent)
{
    struct Case {
        const char* name;
        bool sample;
        const char* server;
        bool newStore;
    };
    for (const auto& c : {Case{"the saved server", false, builtInServer, false},
                          Case{"another server", false, otherServer, true},
                          Case{"the saved server over sample data", true, builtInServer, true}}) {
        SCOPED_TRACE(c.name);
        makeSessionModel();
        if (c.sample) {
            start(model->enterSampleData(false));
            run();
        }
        const auto before = model->store();
        before->startLiveUpdates();
        const auto made = storesMade.size();

        const auto signingIn = request(model->signIn("ada@example.com", "secret", c.server));
        const auto sent = transport->heldRequest(HTTPMethod::post, "session");
        ASSERT_TRUE(sent);
        EXPECT_TRUE(sent->url.starts_with(c.server));
        EXPECT_EQ(model->store() != before, c.newStore);
        EXPECT_EQ(storesMade.size(), made + (c.newStore ? 1 : 0));
        EXPECT_EQ(before->wantsLiveUpdates(), !c.newStore);
        EXPECT_FALSE(model->isSample());
        EXPECT_EQ(model->serverURL(), c.server);
        EXPECT_EQ(defaults->text("serverURL"), c.newStore ? std::optional<std::string>(c.server) : std::nullopt);
        settle();
        ASSERT_TRUE(signingIn.done());
        defaults->remove("serverURL");
    }
}

TEST_F(AppModelSignInTest, SigningInOpensTheWorkspaceAndSendsTheTimeZone)
{
    model->setPath({{4}, {5}});
    const auto signingIn = request(model->signIn("ada@example.com", "secret", builtInServer));
    EXPECT_EQ(model->phase(), AppModel::Phase::launching);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 200, grantJSON({companyJSON(3)})));
    run();
    settle();

    ASSERT_TRUE(signingIn.done());
    EXPECT_EQ(signingIn.result(), Result());
    EXPECT_EQ(model->phase(), AppModel::Phase::workspace);
    EXPECT_EQ(model->destination(), Destination::brief());
    EXPECT_TRUE(model->path().empty());
    EXPECT_TRUE(model->store()->wantsLiveUpdates());
    // The store asks the model for the Task page on top.
    model->setPath({{4}, {5}});
    ASSERT_TRUE(model->store()->shownTask());
    EXPECT_EQ(model->store()->shownTask()(), std::optional<std::int64_t>(5));
    EXPECT_FALSE(transport->requests(HTTPMethod::get, "brief/settings").empty());
}

TEST_F(AppModelSignInTest, TheWorkspaceOpensOnTheBriefOnceADayForMembersAndOnTheOverviewForGuests)
{
    struct Case {
        const char* name;
        CompanyRole role;
        bool briefShown;
        Destination landing;
    };
    for (const auto& c : {Case{"member", CompanyRole::member, false, Destination::brief()},
                          Case{"member, brief already shown", CompanyRole::admin, true, Destination::overview()},
                          Case{"guest", CompanyRole::guest, false, Destination::overview()}}) {
        SCOPED_TRACE(c.name);
        makeSessionModel();
        signIn(9, 3, c.role);
        if (c.briefShown) markBriefShownToday();
        model->setDestination(Destination::project(7));
        model->enterWorkspace();
        EXPECT_EQ(model->destination(), c.landing);
        EXPECT_EQ(model->phase(), AppModel::Phase::workspace);
    }
}

TEST_F(AppModelSignInTest, FailureMessagesNameTheUnreachableServer)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* server;
        bool wasUnreachable;
        std::string message;
        bool unreachable;
    };
    const std::string suffix = " could not be reached. Check the address and that the API is running.";
    const auto offline = std::make_exception_ptr(WorkspaceError::offline());
    const std::vector<Case> cases = {
        {"offline, with a host", offline, otherServer, false, "other.example.test" + suffix, true},
        {"offline, without a host", offline, "file:/srv/kestrove", false, "The server" + suffix, true},
        {"refused by the server", std::make_exception_ptr(WorkspaceError::api(APIError(401, "invalid", "Wrong."))),
         otherServer, true, "Wrong.", false},
        {"unreadable answer", std::make_exception_ptr(WorkspaceError::unreadableResponse("bad json")), otherServer,
         true, "The server sent a response Kestrove could not read. Nothing was changed.", false},
        {"not a store error", std::make_exception_ptr(std::runtime_error("disk full")), otherServer, true, "disk full",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setServerUnreachable(c.wasUnreachable);
        EXPECT_EQ(model->signInErrorMessage(c.error, c.server), c.message);
        EXPECT_EQ(model->serverUnreachable(), c.unreachable);
    }

    // Through the sign-in itself: a connection failure, then a refusal that clears the flag.
    auto failed = request(model->signIn("ada@example.com", "secret", otherServer));
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "session", "no route"));
    run();
    EXPECT_EQ(failed.result(), Result("other.example.test" + suffix));
    EXPECT_TRUE(model->serverUnreachable());
    failed = request(model->signIn("ada@example.com", "secret", otherServer));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "session", 401, errorBody("invalid_credentials", "Wrong.")));
    run();
    EXPECT_EQ(failed.result(), Result("Wrong."));
    EXPECT_FALSE(model->serverUnreachable());
    EXPECT_EQ(model->phase(), AppModel::Phase::launching);
}

TEST_F(AppModelSignInTest, ARefusedRegistrationKeepsEveryFieldErrorAndSaysTheRestUnderTheForm)
{
    struct Case {
        const char* name;
        std::string body;
        std::map<std::string, std::string> fields;
        Result message;
    };
    const std::vector<Case> cases = {
        {"field and loose keys",
         errorBody("invalid", "Invalid.",
                   R"({"email_address":["has already been taken"],"terms":"must be accepted","base":["Try later"]})"),
         {{"email_address", "Email address has already been taken."},
          {"terms", "Terms must be accepted."},
          {"base", "Base Try later."}},
         Result("Base Try later. Terms must be accepted.")},
        {"only field keys", errorBody("invalid_invitation", "That code has expired."),
         {{"invitation_code", "That code has expired."}}, Result()},
        {"no details", errorBody("closed", "Sign-ups are closed."), {}, Result("Sign-ups are closed.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setRegistrationFieldErrors({{"name", "Name is stale."}});
        const auto registering = request(model->register_(
            NewRegistration{"Ada", "ada@example.com", "pw", RegistrationChoice::newCompany("Acme")}, builtInServer));
        EXPECT_TRUE(model->registrationFieldErrors().empty());
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "registration", 422, c.body));
        run();
        EXPECT_EQ(registering.result(), c.message);
        EXPECT_EQ(model->registrationFieldErrors(), c.fields);
        EXPECT_EQ(model->phase(), AppModel::Phase::launching);
    }
}

TEST_F(AppModelSignInTest, ANewAccountStartsTheSetupJourneyOfHowItCameIn)
{
    struct Case {
        const char* name;
        RegistrationChoice choice;
        const char* role;
        std::optional<SetupStart> start;
    };
    for (const auto& c : {Case{"started a company", RegistrationChoice::newCompany("Acme"), "admin",
                               SetupStart::createdCompany},
                          Case{"joined with a code", RegistrationChoice::invitation("AB12"), "member",
                               SetupStart::joinedWithCode},
                          Case{"joined as a guest", RegistrationChoice::invitation("AB12"), "guest", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // Each newcomer on a computer of its own: the same account's saved journey would load.
        defaults = std::make_shared<app::QSettingsUserDefaults>(folder.path() / (std::string(c.name) + ".settings"));
        makeSessionModel();
        const auto registering =
            request(model->register_(NewRegistration{"Ada", "ada@example.com", "pw", c.choice}, builtInServer));
        grant(HTTPMethod::post, "registration", c.role);
        EXPECT_EQ(registering.result(), Result());
        EXPECT_EQ(model->phase(), AppModel::Phase::workspace);
        if (!c.start) {
            EXPECT_FALSE(model->setup());
            EXPECT_FALSE(model->setupStop());
            continue;
        }
        ASSERT_TRUE(model->setup());
        EXPECT_EQ(*model->setup(), SetupProgress(*c.start));
        EXPECT_EQ(model->setupCompanyId(), std::optional<std::int64_t>(3));
        EXPECT_EQ(model->setupStop(), std::optional<SetupStop>(SetupStop::aboutYou));
    }

    // No journey over the sample data.
    makeSessionModel();
    start(model->enterSampleData(false));
    run();
    model->beginSetup(false);
    EXPECT_FALSE(model->setup());
    EXPECT_FALSE(model->setupStop());
}

TEST_F(AppModelSignInTest, APasswordResetSendsTheCodeThenSetsThePasswordAndSignsIn)
{
    model->setSignInMode(app::SignInMode::forgotPassword);
    auto asking = request(model->sendResetCode("  ada@example.com\n", builtInServer));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 422, errorBody("unknown", "No such account.")));
    run();
    EXPECT_EQ(asking.result(), Result("No such account."));
    EXPECT_FALSE(model->resetRequest());
    EXPECT_EQ(model->signInMode(), app::SignInMode::forgotPassword);

    asking = request(model->sendResetCode("  ada@example.com\n", builtInServer));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "password_reset", 204));
    run();
    EXPECT_EQ(asking.result(), Result());
    EXPECT_EQ(model->resetRequest(), (app::ResetRequest{"ada@example.com", wall->now()}));
    EXPECT_EQ(model->signInMode(), app::SignInMode::resetPassword);

    auto resetting = request(model->resetPassword("ada@example.com", "ab-12", "new secret", builtInServer));
    ASSERT_TRUE(
        transport->respond(HTTPMethod::put, "password_reset", 422, errorBody("invalid_reset_code", "Wrong code.")));
    run();
    EXPECT_EQ(resetting.result(), Result());
    EXPECT_EQ(model->resetFieldErrors(), (std::map<std::string, std::string>{{"code", "Wrong code."}}));
    EXPECT_TRUE(model->resetRequest());

    resetting = request(model->resetPassword("ada@example.com", "ab-12", "new secret", builtInServer));
    EXPECT_TRUE(model->resetFieldErrors().empty());
    grant(HTTPMethod::put, "password_reset");
    EXPECT_EQ(resetting.result(), Result());
    EXPECT_FALSE(model->resetRequest());
    EXPECT_EQ(model->phase(), AppModel::Phase::workspace);
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().message, "Your new password is set.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
}

TEST_F(AppModelSignInTest, TheSampleWorkspaceRunsOnAStoreOfItsOwnAndKeepsTheSavedServer)
{
    defaults->setText("serverURL", otherServer);
    storesMade.clear();
    makeSessionModel();
    const auto saved = model->store();
    saved->startLiveUpdates();
    for (const bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "as a guest" : "as a member");
        const auto entering = start(model->enterSampleData(asGuest));
        run();
        ASSERT_TRUE(entering.done());
        const auto& sample = model->store();
        EXPECT_NE(sample, saved);
        EXPECT_FALSE(saved->wantsLiveUpdates());
        EXPECT_TRUE(model->isSample());
        EXPECT_EQ(model->phase(), AppModel::Phase::workspace);
        EXPECT_EQ(model->destination(), Destination::overview());
        ASSERT_TRUE(sample->account());
        EXPECT_EQ(model->isGuest(), asGuest);
        EXPECT_EQ(sample->client().baseURL, AppModel::sampleServerURL);
        const auto* sampleTransport = dynamic_cast<const SampleTransport*>(sample->client().transport().get());
        ASSERT_TRUE(sampleTransport);
        EXPECT_EQ(sampleTransport->asGuest(), asGuest);
        EXPECT_EQ(model->serverURL(), otherServer);
        EXPECT_EQ(defaults->text("serverURL"), std::optional<std::string>(otherServer));
    }
    // Nothing reached the network: no time zone either.
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_EQ(storesMade, std::vector<std::string>{otherServer});
}

TEST_F(AppModelSignInTest, StagingTheSignInScreenSignsOutIntoTheGivenForm)
{
    signIn();
    model->setPhase(AppModel::Phase::workspace);
    model->stageSignInScreen(app::SignInMode::resetPassword);
    EXPECT_EQ(model->phase(), AppModel::Phase::signedOut);
    EXPECT_EQ(model->signInMode(), app::SignInMode::resetPassword);
    EXPECT_EQ(model->resetRequest(), (app::ResetRequest{std::string(AppModel::sampleEmailAddress), wall->now()}));
}

} // namespace
} // namespace kestrove::test
