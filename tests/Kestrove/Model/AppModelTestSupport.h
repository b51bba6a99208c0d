#pragma once

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/Async/OffMain.h"
#include "Platform/Calendar.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {

// Every change the model announced, in order.
class AppChangeRecorder {
public:
    explicit AppChangeRecorder(app::AppModel& model)
    {
        connection_ = QObject::connect(&model, &app::AppModel::changed,
                                       [this](app::AppProperty property) { changes_.push_back(property); });
    }
    ~AppChangeRecorder() { QObject::disconnect(connection_); }
    AppChangeRecorder(const AppChangeRecorder&) = delete;
    AppChangeRecorder& operator=(const AppChangeRecorder&) = delete;

    std::size_t count(app::AppProperty property) const
    {
        return static_cast<std::size_t>(std::count(changes_.begin(), changes_.end(), property));
    }
    const std::vector<app::AppProperty>& changes() const { return changes_; }
    void clear() { changes_.clear(); }

private:
    QMetaObject::Connection connection_;
    std::vector<app::AppProperty> changes_;
};

// An app model on virtual time whose stores talk to a held transport; its user defaults are a
// settings file of the test's own. The wall clock reads 2026-03-05 10:00 UTC, days in UTC.
class AppModelTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(at("2026-03-05T10:00:00Z"));
    TemporaryFolder folder;
    std::shared_ptr<app::QSettingsUserDefaults> defaults =
        std::make_shared<app::QSettingsUserDefaults>(folder.path() / "test.settings");
    // The server of every store the model built, in order.
    std::vector<std::string> storesMade;
    std::unique_ptr<app::AppModel> model;

    static constexpr const char* builtInServer = "https://app.example.test";

    app::AppModelEnvironment environment()
    {
        app::AppModelEnvironment environment;
        environment.executor = executor;
        environment.defaults = defaults;
        environment.makeStore = [this](const std::string& serverURL) {
            storesMade.push_back(serverURL);
            APIClient client(serverURL, "token-1", transport);
            return WorkspaceStore::make(executor, std::move(client), std::make_shared<InMemoryTokenStore>("token-1"),
                                        std::nullopt, [wall = wall] { return wall->now(); },
                                        std::make_shared<InMemoryCompanyMemory>(), nullptr);
        };
        environment.wallClock = wall;
        environment.calendar = [] { return platform::Calendar::utc(); };
        environment.defaultServerURL = builtInServer;
        environment.pluginUpdater = std::make_shared<PluginUpdater>();
        return environment;
    }

    // A new model over the current user defaults (what the next run of the app would see).
    app::AppModel& makeModel()
    {
        model = std::make_unique<app::AppModel>(environment());
        return *model;
    }

    void SetUp() override { makeModel(); }

    void TearDown() override
    {
        // Work still queued (a load a navigation started) may be about to send its request, and a
        // task still waiting on blocking work (a decode, a file write) resumes once it is back and
        // may send another: answer until nothing is left, so no task stays suspended holding the store.
        for (int round = 0; round < 20; ++round) {
            run();
            executor->runUntil([] { return offMainWorkInFlight() == 0; });
            run();
            if (transport->heldCount() == 0 && offMainWorkInFlight() == 0) break;
            answerEveryHeldRequest(*transport, *executor);
        }
        model.reset();
    }

    // The store shows this account in this company.
    void signIn(std::int64_t accountId = 9, std::int64_t companyId = 3, CompanyRole role = CompanyRole::member)
    {
        CompanyRef company;
        company.id = companyId;
        company.name = "Company";
        company.role = role;
        Account account;
        account.id = accountId;
        account.name = "Person";
        account.companies = {company};
        model->store()->setAccount(account);
        model->store()->setCurrentCompany(company);
    }

    template <class T>
    TaskHandle<T> start(Task<T> task)
    {
        return spawn<T>(executor, std::move(task));
    }
    void run() { executor->runUntilIdle(); }
    void advance(Duration by)
    {
        executor->advance(by);
        run();
    }

    // ---- Navigation, links and sidebar ----
    // Signed in and showing the workspace.
    void enterWorkspace(std::int64_t accountId = 9, std::int64_t companyId = 3, CompanyRole role = CompanyRole::member)
    {
        signIn(accountId, companyId, role);
        model->setPhase(app::AppPhase::workspace);
    }
    std::size_t sent(HTTPMethod method, std::string_view path) const
    {
        return transport->requests(method, path).size();
    }
    // The messages of the toasts shown, oldest first.
    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
    // Answers every held read with `status`: a write that reloads afterwards then ends.
    void answerHeldReads(int status = 503)
    {
        for (const auto& request : transport->held())
            if (request.method == HTTPMethod::get) transport->respond(HTTPMethod::get, apiPath(request), status);
        run();
    }
};

// ---- Session: sign-in, launch and companies ----------------------------------------------------

// Account records as the server sends them, for "me" and the session grants.
inline std::string companyJSON(std::int64_t id, std::string_view role = "member")
{
    return "{\"id\":" + std::to_string(id) + ",\"name\":\"Company " + std::to_string(id) + "\",\"role\":\"" +
           std::string(role) + "\"}";
}

inline std::string accountJSON(const std::vector<std::string>& companies)
{
    std::string listed;
    for (const auto& company : companies) listed += (listed.empty() ? "" : ",") + company;
    return "{\"id\":9,\"name\":\"Ada\",\"initials\":\"A\",\"kind\":\"human\","
           "\"email_address\":\"ada@example.com\",\"companies\":[" + listed + "]}";
}

inline std::string grantJSON(const std::vector<std::string>& companies)
{
    return "{\"token\":\"granted\",\"user\":" + accountJSON(companies) + "}";
}

// A model whose stores start from a stored token (or none) and, when given, a snapshot cache; the
// stores share one company memory.
class AppSessionTest : public AppModelTest {
protected:
    std::optional<std::string> storedToken;
    std::optional<SnapshotCache> snapshots;
    std::shared_ptr<InMemoryCompanyMemory> companyMemory = std::make_shared<InMemoryCompanyMemory>();

    void SetUp() override { makeSessionModel(); }

    app::AppModel& makeSessionModel()
    {
        auto made = environment();
        made.makeStore = [this](const std::string& serverURL) {
            storesMade.push_back(serverURL);
            APIClient client(serverURL, std::nullopt, transport);
            return WorkspaceStore::make(executor, std::move(client), std::make_shared<InMemoryTokenStore>(storedToken),
                                        snapshots, [wall = wall] { return wall->now(); }, companyMemory, nullptr);
        };
        model = std::make_unique<app::AppModel>(std::move(made));
        return *model;
    }

    // Lets started tasks send, then answers everything held with 503 until nothing is, so that
    // awaited loads end.
    void settle()
    {
        run();
        answerEveryHeldRequest(*transport, *executor);
    }
    void TearDown() override
    {
        settle();
        AppModelTest::TearDown();
    }

    std::vector<std::string> sentPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->requests()) paths.push_back(apiPath(request));
        return paths;
    }
};

// ---- Navigation, links and sidebar ----
inline std::shared_ptr<app::ReviewRunSession> someReviewRun()
{
    return std::make_shared<app::ReviewRunSession>();
}

} // namespace kestrove::test
