// A seeded random walk through the store's life: sign-in, loads, live changes, company switches,
// sign-out and restarts, with answers in any order and failures of every kind. After each step the
// store must hold only the chosen company's data, count exactly the requests it waits for, keep its
// session and live job in line with each other, and let no operation end with a stray error.

#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/LiveTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/API/WorkspaceChange.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Every id names its company: Projects are company * 100 + n, their Tasks Project * 10 + n, and
// categories and people company * 100 + 50 and + 90.
const std::vector<std::int64_t> allCompanies{7, 8, 9};

// Integer division undoes the numbering: Task 7012 gives company 7 by 7012 / 1000, and its Project
// 701 gives 7 by 701 / 100. Category 750 and person 790 divide by 100 in the same way.
std::int64_t companyOfProject(std::int64_t projectId) { return projectId / 100; }
std::int64_t companyOfTask(std::int64_t taskId) { return taskId / 1000; }
std::vector<std::int64_t> projectsOf(std::int64_t company) { return {company * 100 + 1, company * 100 + 2}; }
std::vector<std::int64_t> tasksOf(std::int64_t projectId)
{
    return {projectId * 10 + 1, projectId * 10 + 2, projectId * 10 + 3};
}

// A company's overview and inbox carry its id: the overview as its decision count, the inbox as
// the seconds of its time.
std::string companyInstant(std::int64_t company)
{
    // Company 7 becomes "2026-03-01T09:00:07Z". An id has to stay below 60 to be a valid second,
    // and strayRecords finds an inbox's company by comparing its time with this text for each
    // known company.
    char text[32];
    std::snprintf(text, sizeof text, "2026-03-01T09:00:%02dZ", static_cast<int>(company));
    return text;
}

json randomAccountJSON(const std::vector<std::int64_t>& companies)
{
    json list = json::array();
    for (auto id : companies) list.push_back({{"id", id}, {"name", "Company " + std::to_string(id)}, {"role", "admin"}});
    return {{"id", 1},
            {"name", "Ada"},
            {"initials", "A"},
            {"kind", "human"},
            {"email_address", "ada@example.com"},
            {"companies", list}};
}

json projectSummaryJSON(std::int64_t projectId)
{
    return {{"id", projectId}, {"name", "Project " + std::to_string(projectId)}, {"key", "P" + std::to_string(projectId)},
            {"route_colour", "blue"}, {"ongoing", false}};
}

// Moves the fixture to the given Project by rewriting its id, its key and the Project of its first
// deliverable. The category goes, since the fixture's own id has no tie to the numbering used
// here.
json projectDetailJSON(std::int64_t projectId)
{
    auto project = projectDetailFixture();
    project["id"] = projectId;
    project["key"] = "P" + std::to_string(projectId);
    project.erase("category_id");
    project["deliverables"][0]["project_id"] = projectId;
    return project;
}

// The last digit is the Task's n within its Project, so Task 7012 of Project 701 gets number 2 and
// the identifier "P701-2".
json taskRowJSON(std::int64_t taskId, std::int64_t projectId)
{
    auto task = taskSummaryFixture();
    task["id"] = taskId;
    task["project_id"] = projectId;
    task["identifier"] = "P" + std::to_string(projectId) + "-" + std::to_string(taskId % 10);
    task["number"] = taskId % 10;
    task.erase("parent_id");
    return task;
}

// Takes the identifying members from the row, so that the list and the detail of one Task agree.
// Parent and subtasks are cleared because they would name Tasks outside the numbering.
json taskDetailJSON(std::int64_t taskId, std::int64_t projectId)
{
    auto task = taskDetailFixture();
    const auto row = taskRowJSON(taskId, projectId);
    for (const auto& key : {"id", "project_id", "identifier", "number"}) task[key] = row[key];
    task.erase("parent_id");
    task.erase("parent");
    task["project"]["id"] = projectId;
    task["project"]["key"] = "P" + std::to_string(projectId);
    task["subtasks"] = json::array();
    return task;
}

// A null body leaves the response without one, which is how the 204 for a sign-out and the plain
// 503 are made.
HTTPResponse answerWith(int status, const json& body = nullptr)
{
    HTTPResponse response;
    response.status = status;
    if (!body.is_null()) response.body = body.dump();
    return response;
}

HTTPResponse refusedAnswer(int status, const std::string& code)
{
    return answerWith(status, {{"error", {{"code", code}, {"message", code}}}});
}

// "projects/701/board/changes" gives four parts, and companyAnswer tells the routes apart by that
// count. An empty path gives none.
std::vector<std::string> pathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');) parts.push_back(part);
    return parts;
}

// Checks the digits before converting, because stoll would throw on "board" and read "12x" as 12.
std::optional<std::int64_t> idIn(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(text);
}

// The server: it answers for the company a request names in its header, and knows only that
// company's Projects and Tasks, as the real one does.
class Server {
public:
    // Both what sign-in and "me" list and the companies the server answers for. The walk changes
    // it behind the store's back through changeAccount.
    std::vector<std::int64_t> accountCompanies{7, 8};

    // The order of the checks sets what each request needs: sign-in needs no token, sign-out, "me"
    // and the agent connections need a token but no company, and the rest need both. Asking for
    // the token first would refuse every sign-in with 401. Only the presence of the token counts
    // here, so a session ends early only when answerOne hands out a 401.
    HTTPResponse answer(const HTTPRequest& request)
    {
        const auto path = apiPath(request);
        const auto method = request.method;
        // Each sign-in grants a new token, so a client still holding an earlier one shows up when
        // checkInvariants compares it with the token store.
        if (method == HTTPMethod::post && path == "session")
            return answerWith(200, {{"token", "granted-" + std::to_string(++grants_)},
                                    {"user", randomAccountJSON(accountCompanies)}});
        if (!request.headers.contains("Authorization")) return refusedAnswer(401, "unauthorized");
        if (method == HTTPMethod::delete_ && path == "session") return answerWith(204);
        if (method != HTTPMethod::get) return refusedAnswer(404, "not_found");
        if (path == "me") return answerWith(200, {{"user", randomAccountJSON(accountCompanies)}});
        if (path == "agent_connections")
            return answerWith(200, {{"agent_connections", json::array()}, {"plugin_version", "2.4.0"}});

        const auto header = request.headers.find("X-Kestrove-Company");
        if (header == request.headers.end()) return refusedAnswer(422, "company_required");
        const auto company = std::stoll(header->second);
        if (std::find(accountCompanies.begin(), accountCompanies.end(), company) == accountCompanies.end())
            return refusedAnswer(403, "forbidden");
        return companyAnswer(company, path);
    }

private:
    // Runs only for a company on the account's list. An id of another company is simply unknown:
    // Project 801 asked for under company 7 is not among 701 and 702, so the answer is 404 and no
    // foreign record can get into the store this way.
    static HTTPResponse companyAnswer(std::int64_t company, const std::string& path)
    {
        if (path == "overview")
            return answerWith(200, {{"generated_at", companyInstant(company)},
                                    {"board",
                                     {{"decisions", company},
                                      {"in_review", 0},
                                      {"blocked", 0},
                                      {"unconfirmed", 0},
                                      {"agents_active", 0}}},
                                    {"projects", json::array()}});
        if (path == "inbox") return answerWith(200, {{"generated_at", companyInstant(company)}, {"items", json::array()}});
        if (path == "projects") {
            json list = json::array();
            for (auto id : projectsOf(company)) list.push_back(projectSummaryJSON(id));
            return answerWith(200, {{"projects", list}});
        }
        if (path == "project_categories") {
            const json category = {{"id", company * 100 + 50}, {"name", "Clients"}, {"position", 0}};
            return answerWith(200, {{"categories", json::array({category})}});
        }
        if (path == "users")
            return answerWith(200, {{"users", json::array({personJSON(company * 100 + 90, "Lin Wei", "LW")})}});

        const auto parts = pathParts(path);
        // The routes of one part were matched above; this also guards the access to the second
        // part.
        if (parts.size() < 2) return refusedAnswer(404, "not_found");
        const auto id = idIn(parts[1]);
        if (parts[0] == "projects" && id) {
            const auto known = projectsOf(company);
            if (std::find(known.begin(), known.end(), *id) == known.end()) return refusedAnswer(404, "not_found");
            if (parts.size() == 2) return answerWith(200, {{"project", projectDetailJSON(*id)}});
            if (parts.size() == 3 && parts[2] == "tasks") {
                json rows = json::array();
                for (auto taskId : tasksOf(*id)) rows.push_back(taskRowJSON(taskId, *id));
                return answerWith(200, {{"tasks", rows}, {"complete_count", 0}});
            }
            if (parts.size() == 4 && parts[2] == "board" && parts[3] == "changes")
                return answerWith(200, {{"generated_at", "2026-03-01T09:00:00Z"},
                                        {"since", "2026-02-28T09:00:00Z"},
                                        {"changes", json::array()}});
        }
        if (parts[0] == "tasks" && id && parts.size() == 2) {
            // Task 7012 leads to Project 701, which has to be one of the company's. Otherwise the
            // request falls through to the 404 at the end.
            const auto projectId = *id / 10;
            const auto known = projectsOf(company);
            if (std::find(known.begin(), known.end(), projectId) != known.end())
                return answerWith(200, {{"task", taskDetailJSON(*id, projectId)}});
        }
        // Hubs, histories and the rest: nothing there.
        return refusedAnswer(404, "not_found");
    }

    int grants_ = 0;
};

// An operation the walk started and checks once it has ended.
struct Started {
    // More than a label for messages: signingIn looks for the name "signIn".
    std::string name;
    TaskHandle<void> handle;
    // Fails only with a WorkspaceError; the others never fail.
    bool mayFail = false;
};

// One generator, seeded with the test parameter, makes all the choices, so a seed repeats its walk
// on the same standard library. Adding, dropping or reordering a draw changes the walks of every
// seed. Each round takes one step, runs the executor until it is idle, and then checks the store's
// state and the operations that have ended.
class StoreRandomizedTest : public StoreTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    std::mt19937 random{GetParam()};
    Server server;
    std::shared_ptr<InMemoryWebSocketTransport> sockets = InMemoryWebSocketTransport::make();
    std::vector<Started> started;
    std::deque<std::string> recentSteps;

    // With a chance of 0.3 the walk begins without a stored token, and so signed out. The token
    // has to go before the store's start reads it.
    void SetUp() override
    {
        if (chance(0.3)) tokens->remove();
        store = freshStore();
    }

    // Also runs when the walk gave up early with requests still held. Live updates stop first, so
    // that their jobs don't keep asking while the rest is being failed.
    void TearDown() override
    {
        if (store) store->stopLiveUpdates();
        answerAllWithFailure();
    }

    // The app's store for this server: no token in the client until the store reads its token store.
    std::shared_ptr<WorkspaceStore> freshStore()
    {
        APIClient client(serverAddress, std::nullopt, transport);
        auto clock = [wall = wall] { return wall->now(); };
        // Token store, cache, company memory and sockets belong to the fixture and outlive the
        // store, which is how a restarted store finds what the last one left.
        return WorkspaceStore::make(executor, std::move(client), tokens, cache, clock, companyMemory, sockets);
    }

    // --- choices ---

    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    // n must be at least 1: for 0 the upper bound would wrap round to the largest size. That is
    // why answerOne runs only while something is held, and why pick needs a list that isn't empty.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }
    template <class T>
    T pick(const std::vector<T>& values)
    {
        return values[below(values.size())];
    }

    // Mostly a Project of the chosen company, sometimes one of another.
    std::int64_t someProject()
    {
        const auto& company = store->currentCompany();
        // The remaining fifth draws from all three companies, the chosen one included, so about 87
        // percent of the picks are its own. With no company chosen, the chance isn't drawn at all.
        const auto owner = company && chance(0.8) ? company->id : pick(allCompanies);
        return pick(projectsOf(owner));
    }

    // Keeps the handle, since an error that ended the operation is seen only when
    // checkEndedOperations asks for its result.
    void launch(std::string name, Task<void> operation, bool mayFail = false)
    {
        started.push_back({std::move(name), spawn(executor, std::move(operation)), mayFail});
    }

    // Keeps step from starting a second sign-in beside a running one. Ended operations stay in the
    // list until the next check, hence the look at done.
    bool signingIn() const
    {
        return std::any_of(started.begin(), started.end(),
                           [](const Started& op) { return op.name == "signIn" && !op.handle.done(); });
    }

    // Null before the first socket and once the last one has closed. channelEvent uses the result
    // unchecked, because step gives it no weight in that case.
    std::shared_ptr<InMemoryWebSocket> openSocket() const
    {
        const auto socket = sockets->lastSocket();
        return socket && !socket->isClosed() ? socket : nullptr;
    }

    // --- steps; each says what it did ---

    std::string answerOne()
    {
        // This is a copy, so request stays valid after the transport has let go of the original.
        // Choosing any index, not just the first, is what makes answers arrive out of order.
        const auto held = transport->held();
        const auto index = below(held.size());
        const auto& request = held[index];
        const auto name = std::string(wireText(request.method)) + " " + apiPath(request);
        enum Outcome { served, status500, status503, status404, status401, timedOut, offline };
        // The weights follow the order of the enum, so a new outcome needs its weight at the same
        // place. They add up to 17.4: about 69 percent of the requests go to the server, and about
        // 2 percent end the session with 401.
        std::discrete_distribution<int> outcomes({12, 1, 1, 1, 0.4, 1, 1});
        switch (outcomes(random)) {
        case served: transport->respondAt(index, server.answer(request)); return "answer " + name;
        case status500: transport->respondAt(index, refusedAnswer(500, "internal")); return "500 for " + name;
        case status503: transport->respondAt(index, answerWith(503)); return "503 for " + name;
        case status404: transport->respondAt(index, refusedAnswer(404, "not_found")); return "404 for " + name;
        case status401: transport->respondAt(index, refusedAnswer(401, "session_ended")); return "401 for " + name;
        case timedOut:
            transport->failAt(index, std::make_exception_ptr(TransportError("The request timed out.")));
            return "time-out of " + name;
        default:
            transport->failAt(index, std::make_exception_ptr(TransportError("The network is unreachable.")));
            return "no network for " + name;
        }
    }

    // Front and index 0 are the same request, and each answer takes it away. The count is read
    // anew each time, so the loop ends only when nothing is held.
    std::string answerEverythingHeld()
    {
        while (transport->heldCount() > 0) transport->respondAt(0, server.answer(transport->held().front()));
        return "answer everything held";
    }

    std::string advance()
    {
        static const std::vector<Duration> steps{100ms, 250ms, 1s, 2s, 5s, 11s, 20s, 30s};
        const auto by = pick(steps);
        executor->advance(by);
        return "advance " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(by).count()) + " ms";
    }

    // below(11) gives 0 to 10: the shared body of 7 and 8 gets two chances in eleven, and 10 falls
    // to pollRefresh. The Project and Task drawn here may belong to another company, and such a
    // load must leave no record behind.
    std::string startLoad()
    {
        const auto project = someProject();
        const auto task = pick(tasksOf(project));
        const auto on = [](const char* name, std::int64_t id) { return std::string(name) + " " + std::to_string(id); };
        switch (below(11)) {
        case 0: launch("loadWorkspace", store->loadWorkspace()); return "loadWorkspace";
        case 1: launch("loadCompanyData", store->loadCompanyData()); return "loadCompanyData";
        case 2: launch("loadCompanyLists", store->loadCompanyLists()); return "loadCompanyLists";
        case 3: launch("loadProjects", store->loadProjects()); return "loadProjects";
        case 4: launch("loadProject", store->loadProject(project)); return on("loadProject", project);
        case 5: launch("loadTasks", store->loadTasks(project)); return on("loadTasks", project);
        case 6: launch("loadTask", store->loadTask(task)); return on("loadTask", task);
        case 7:
        case 8: {
            // Both remember a 404 for the company that gave it, so they ask only about its own.
            const auto& company = store->currentCompany();
            if (!company) return "no company to ask about";
            // strayRecords also checks the ids remembered as missing. Asking for another company's
            // Project here would put a stray id among them through the test's own doing.
            const auto own = pick(projectsOf(company->id));
            if (chance(0.5)) {
                launch("loadBoardChanges", store->loadBoardChanges(own));
                return on("loadBoardChanges", own);
            }
            launch("loadHub", store->loadHub(own));
            return on("loadHub", own);
        }
        case 9: launch("catchUpProject", store->catchUpProject(project)); return on("catchUpProject", project);
        default: launch("pollRefresh", store->pollRefresh()); return "pollRefresh";
        }
    }

    // Draws from all three companies whatever the account lists, so the store is also told to
    // choose one the account lacks. checkInvariants then insists that the chosen company is a
    // listed one.
    std::string chooseCompany()
    {
        const auto company = pick(allCompanies);
        launch("chooseCompany", store->chooseCompany(company));
        return "chooseCompany " + std::to_string(company);
    }

    // The only operation allowed to fail: a sign-in that gets a refusal or no answer may end with
    // a WorkspaceError, and expectNoStrayError accepts that because of the last argument.
    std::string signIn()
    {
        launch("signIn", store->signIn("ada@example.com", "secret"), true);
        return "signIn";
    }

    std::string signOut()
    {
        launch("signOut", store->signOut());
        return "signOut";
    }

    std::string switchLiveUpdates()
    {
        if (chance(0.75)) {
            store->startLiveUpdates();
            return "startLiveUpdates";
        }
        store->stopLiveUpdates();
        return "stopLiveUpdates";
    }

    std::string channelEvent()
    {
        const auto socket = openSocket();
        // A socket can be open while no live job names a company; the fallback keeps the frames
        // well formed in that case.
        const auto company = store->liveCompanyId().value_or(7);
        // The weights follow the case numbers and add up to 13.7. Confirmations and changes make
        // up about two thirds, while a refusal, a final disconnect or an unreadable frame comes
        // about once in twenty events.
        switch (std::discrete_distribution<int>({4, 5, 2, 1, 1, 0.3, 0.2, 0.2})(random)) {
        case 0:
            socket->pushText(liveWelcome);
            socket->pushText(liveFrame("confirm_subscription", company));
            return "channel confirms " + std::to_string(company);
        case 1: {
            // Each member is drawn on its own, so a change may name a Project, a Task, both or
            // neither, down to an empty object. All ids belong to the company the frame is sent
            // for, so the test never announces a stray record for it.
            json change = json::object();
            const auto project = pick(projectsOf(company));
            if (chance(0.8)) change["project_id"] = project;
            if (chance(0.6)) change["task_id"] = pick(tasksOf(project));
            if (chance(0.3)) change["request_id"] = "elsewhere-" + std::to_string(below(1000));
            socket->pushText(liveChange(change.dump(), company));
            return "channel announces " + change.dump();
        }
        case 2: socket->pushText(R"({"type":"ping","message":1})"); return "channel pings";
        case 3: socket->disconnect("connection reset"); return "socket drops";
        case 4: socket->pushText(R"({"type":"disconnect","reconnect":true})"); return "server closes the channel";
        case 5: socket->pushText(liveFrame("reject_subscription", company)); return "channel refuses";
        case 6: socket->pushText(R"({"type":"disconnect","reconnect":false})"); return "server ends the channel";
        default: socket->pushUnreadable(); return "unreadable frame";
        }
    }

    // Only arms the failure. It strikes when a live job next opens a socket, which may be many
    // steps later.
    std::string failNextOpen()
    {
        sockets->failNextOpen("no route to host");
        return "next socket open fails";
    }

    // Touches only the server. The store learns of it from its next answer to "me" or a sign-in,
    // and until then it may ask for a company that now gets 403. The empty list leaves the account
    // with no company to choose.
    std::string changeAccount()
    {
        static const std::vector<std::vector<std::int64_t>> lists{{7, 8}, {8}, {7, 8, 9}, {9, 7}, {}};
        server.accountCompanies = pick(lists);
        std::string text = "account lists";
        for (auto id : server.accountCompanies) text += " " + std::to_string(id);
        return text;
    }

    // The app quits once everything has ended and starts again on the same disk, keyring and
    // remembered company.
    std::string restart()
    {
        // Read before the stop, which switches the wish off; the new store has to be told again.
        const bool wanted = store->wantsLiveUpdates();
        store->stopLiveUpdates();
        // The old store has to be drained before it is replaced. Both use the same transport, and
        // checkInvariants compares the new store's count with everything held there, so a request
        // left by the old one would look like a miscount.
        answerAllWithFailure();
        EXPECT_EQ(store->activeRequests(), 0) << "the store quit with requests counted";
        store = freshStore();
        launch("start", store->start());
        if (wanted) store->startLiveUpdates();
        return "restart";
    }

    // Picks and runs one step, weighted by what the store's state allows.
    std::string step()
    {
        struct Choice {
            double weight;
            std::function<std::string()> run;
        };
        // Some steps have preconditions: answerOne needs a held request and channelEvent an open
        // socket. A weight of 0 rules a choice out, so these conditions guard the calls below.
        // Several choices carry a fixed weight, so the sum is never 0.
        const bool held = transport->heldCount() > 0;
        const bool signedOut = !store->client().token;
        // Only the proportions count. With a request held, an open socket and a token present, the
        // weights add up to 79.2, so about 38 percent of the steps answer one request and about 3
        // percent restart the app.
        const std::vector<Choice> choices{
            {held ? 30.0 : 0.0, [this] { return answerOne(); }},
            {held ? 2.0 : 0.0, [this] { return answerEverythingHeld(); }},
            {12, [this] { return advance(); }},
            {12, [this] { return startLoad(); }},
            {3, [this] { return chooseCompany(); }},
            {signedOut && !signingIn() ? 6.0 : 0.0, [this] { return signIn(); }},
            {0.7, [this] { return signOut(); }},
            {1.5, [this] { return switchLiveUpdates(); }},
            {openSocket() ? 14.0 : 0.0, [this] { return channelEvent(); }},
            {0.5, [this] { return failNextOpen(); }},
            {1, [this] { return changeAccount(); }},
            {2.5, [this] { return restart(); }},
        };
        std::vector<double> weights;
        for (const auto& choice : choices) weights.push_back(choice.weight);
        std::discrete_distribution<std::size_t> which(weights.begin(), weights.end());
        return choices[which(random)].run();
    }

    // --- checks ---

    // Every record that belongs to a company other than the chosen one (every record at all
    // when none is chosen).
    std::vector<std::string> strayRecords() const
    {
        const auto& company = store->currentCompany();
        const std::optional<std::int64_t> chosen = company ? std::optional<std::int64_t>(company->id) : std::nullopt;
        std::vector<std::string> stray;
        // Compares a plain id with an optional. An empty optional equals no id, so without a
        // chosen company every record is noted.
        const auto note = [&](const char* what, std::int64_t id, std::int64_t owner) {
            if (owner != chosen) stray.push_back(std::string(what) + " " + std::to_string(id));
        };
        for (const auto& project : store->projects()) note("Project in the list", project.id, companyOfProject(project.id));
        for (const auto& category : store->categories()) note("category", category.id, category.id / 100);
        for (const auto& person : store->people()) note("person", person.id, person.id / 100);
        // Key and record are checked apart: a detail of company 8 filed under the id of a Project
        // of company 7 would pass a check of the key alone.
        for (const auto& [id, detail] : store->projectDetails()) {
            note("Project detail", id, companyOfProject(id));
            note("Project detail's record", detail.id, companyOfProject(detail.id));
        }
        for (const auto& [id, rows] : store->taskLists()) {
            note("Task list", id, companyOfProject(id));
            for (const auto& row : rows) note("Task row", row.id, companyOfTask(row.id));
        }
        for (const auto& [id, count] : store->completeCounts()) note("complete count", id, companyOfProject(id));
        for (const auto& [id, changes] : store->boardChanges()) note("board changes", id, companyOfProject(id));
        for (const auto& [id, hub] : store->projectHubs()) note("hub", id, companyOfProject(id));
        for (const auto id : store->projectsWithoutHub()) note("hub known missing", id, companyOfProject(id));
        for (const auto id : store->boardsWithoutChanges()) note("board changes known missing", id, companyOfProject(id));
        for (const auto& [id, task] : store->taskDetails()) {
            note("Task", id, companyOfTask(id));
            note("Task's Project", task.projectId, companyOfProject(task.projectId));
        }
        if (const auto& overview = store->overview()) note("overview", overview->board.decisions, overview->board.decisions);
        if (const auto& inbox = store->receivedInbox()) {
            // The time is turned back into a company by trying each one. A time that fits none of
            // them would slip through without this flag.
            bool known = false;
            for (auto id : allCompanies) {
                if (inbox->generatedAt != at(companyInstant(id).c_str())) continue;
                note("inbox", id, id);
                known = true;
            }
            if (!known) stray.push_back("inbox of no company");
        }
        for (const auto& change : store->announcedChanges()) {
            if (change.projectId) note("announced Project", *change.projectId, companyOfProject(*change.projectId));
            if (change.taskId) note("announced Task", *change.taskId, companyOfTask(*change.taskId));
        }
        return stray;
    }

    // Method and path both matter here, since a sign-in posts to the same "session" path and is
    // counted.
    std::int64_t countedRequestsHeld() const
    {
        // Sign-out is the one request sent without counting.
        std::int64_t count = 0;
        for (const auto& request : transport->held())
            if (!(request.method == HTTPMethod::delete_ && apiPath(request) == "session")) ++count;
        return count;
    }

    // Holds only while the executor is idle, because an operation caught halfway could have
    // changed the account but not yet the client. EXPECT lets one call report several broken rules
    // at once.
    void checkInvariants()
    {
        EXPECT_EQ(strayRecords(), std::vector<std::string>{}) << "records of a company not chosen";
        EXPECT_EQ(store->activeRequests(), countedRequestsHeld()) << "activeRequests differs from what waits";

        const auto& company = store->currentCompany();
        const auto companyId = company ? std::optional<std::int64_t>(company->id) : std::nullopt;
        const auto& client = store->client();
        EXPECT_EQ(client.companyId, companyId) << "the client asks for another company than the chosen one";
        // A restarted store knows only the stored token, so the two must not drift apart. Both
        // being absent counts as equal, which covers the signed-out state.
        EXPECT_EQ(client.token, tokens->load()) << "the client's token is not the stored one";
        if (company) {
            // An ASSERT, as the next lines dereference the account. It ends this method, so the
            // checks below are left out for this step.
            ASSERT_TRUE(store->account()) << "a company chosen without an account";
            const auto& listed = store->account()->companies;
            EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const CompanyRef& c) { return c.id == company->id; }))
                << "the chosen company is not the account's";
        }
        if (store->connection().isSignedOut()) {
            EXPECT_FALSE(store->account()) << "signed out with an account";
            EXPECT_FALSE(client.token) << "signed out with a token";
        }

        // The live job follows the session and the company.
        const auto& liveTask = store->liveTask();
        // Two separate rules: a live job that names a company must name the chosen one, and there
        // must be such a job once live updates are wanted and both token and company are there. If
        // one of these is missing, having no job is fine.
        if (store->liveCompanyId()) {
            EXPECT_EQ(store->liveCompanyId(), companyId) << "live job of another company";
        }
        if (store->wantsLiveUpdates() && client.token && company) {
            EXPECT_EQ(store->liveCompanyId(), companyId) << "no live job for the chosen company";
        }
        if (!store->wantsLiveUpdates()) {
            EXPECT_FALSE(liveTask) << "a live job while live updates are off";
            EXPECT_FALSE(store->pollTask()) << "polling while live updates are off";
            EXPECT_FALSE(store->liveUnavailable());
        }
        if (store->isLive()) {
            EXPECT_TRUE(liveTask && !liveTask->handle.done()) << "live without a live job";
        }
        // The transport also lists closed sockets, so only the open ones are counted. A new job
        // that opens its socket before the old one has closed would make two.
        std::size_t open = 0;
        for (const auto& socket : sockets->sockets()) open += socket->isClosed() ? 0 : 1;
        EXPECT_LE(open, 1u) << "sockets of earlier jobs left open";
        if (open > 0) {
            EXPECT_TRUE(liveTask && !liveTask->handle.done()) << "a socket open without a live job";
        }
        // The store starts these jobs itself, so they are not in started and checkEndedOperations
        // would never look at them.
        for (const auto& job : {store->liveTask(), store->pollTask()})
            if (job && job->handle.done()) expectNoStrayError("live or poll job", job->handle, false);
    }

    // Call it only for a handle that is done, since it asks for the result, which throws the error
    // that ended the operation. mayFail excuses a WorkspaceError and nothing else: a cancellation
    // or a bare transport error counts as stray even for a sign-in. The last handler turns any
    // other exception into a failure that names the operation.
    void expectNoStrayError(const std::string& name, const TaskHandle<void>& handle, bool mayFail)
    {
        try {
            handle.result();
        } catch (const WorkspaceError&) {
            if (!mayFail) {
                ADD_FAILURE() << name << " failed with a WorkspaceError";
            }
        } catch (const Cancelled&) {
            ADD_FAILURE() << name << " ended cancelled";
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " let through: " << error.what();
        } catch (...) {
            ADD_FAILURE() << name << " let through an unknown error";
        }
    }

    // Each ended operation is judged once and then dropped, so its failure isn't reported again at
    // the next step. What stays in started is still running, which the end of the walk relies on.
    void checkEndedOperations()
    {
        std::erase_if(started, [this](const Started& op) {
            if (!op.handle.done()) return false;
            expectNoStrayError(op.name, op.handle, op.mayFail);
            return true;
        });
    }

    // Answers what waits with 503 and lets time run until nothing is held any more.
    void answerAllWithFailure()
    {
        // A failed request may leave a timer that later sends another, so the work is done only
        // when nothing is held and no timer is pending. The bound of 120 rounds, one second each,
        // covers two minutes of the executor's time and keeps endless retries from hanging the
        // test; restart and the end of the walk then check what is left.
        for (int round = 0; round < 120; ++round) {
            while (transport->heldCount() > 0) transport->respondAt(0, answerWith(503));
            executor->runUntilIdle();
            if (transport->heldCount() == 0 && !executor->hasPendingTimers()) return;
            executor->advance(1s);
        }
    }

    // Answers everything the healthy server knows, round after round, without letting time run.
    void answerAllServed()
    {
        // Operations just launched first have to get as far as their requests; without this run
        // nothing might be held and the loop would end at once. Fifty rounds are the limit for a
        // store that keeps asking. Retries that wait for a timer stay waiting, as time stands
        // still here.
        executor->runUntilIdle();
        for (int round = 0; round < 50 && transport->heldCount() > 0; ++round) {
            answerEverythingHeld();
            executor->runUntilIdle();
        }
    }

    std::string describeSession() const
    {
        std::string text = "token " + store->client().token.value_or("none") + ", account";
        if (const auto& account = store->account())
            for (const auto& company : account->companies) text += " " + std::to_string(company.id);
        else
            text += " none";
        text += ", " + std::to_string(transport->heldCount()) + " held";
        if (!store->connection().hasSession()) text += ", signed out";
        return text;
    }

    std::string recentTrace() const
    {
        std::string text;
        for (const auto& line : recentSteps) text += "\n  " + line;
        return text;
    }
};

TEST_P(StoreRandomizedTest, KeepsItsInvariantsThroughARandomWalk)
{
    // A sanitizer report ends the process before any trace is printed: STORE_WALK_VERBOSE=1
    // prints each step as it runs.
    const bool verbose = std::getenv("STORE_WALK_VERBOSE") != nullptr;
    const int steps = 400;
    launch("start", store->start());
    // Live updates may be switched on before start has had its answers, just as in a restart, so
    // the store has to cope with the wish before it has a company.
    if (chance(0.7)) store->startLiveUpdates();
    executor->runUntilIdle();

    for (int index = 0; index < steps; ++index) {
        const auto what = step();
        recentSteps.push_back(std::to_string(index) + ": " + what);
        if (recentSteps.size() > 12) recentSteps.pop_front();
        if (verbose) std::cerr << "seed " << GetParam() << " step " << index << ": " << what << "\n";
        // Lets the consequences of the step reach the store before anything is judged. Timers that
        // lie ahead stay pending until a step moves the time.
        executor->runUntilIdle();
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", step " + std::to_string(index) + " (" + what + ")");
        checkInvariants();
        checkEndedOperations();
        // Also sees failures from the helpers, whose ASSERT leaves only the helper itself.
        // Stopping at the first broken step keeps the later ones, which would run on a faulty
        // state, from burying the cause.
        if (HasFailure()) {
            ADD_FAILURE() << "the last steps:" << recentTrace();
            return;
        }
    }

    // With a healthy server the store comes back: signed in, online, with the chosen company's
    // lists, whatever the walk left behind.
    SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", recovery");
    // From here the order matters. The account gets its companies back before anything is
    // answered, so that no further request is refused for a missing company.
    server.accountCompanies = {7, 8};
    answerAllServed();
    // The drain above has finished any sign-in that was waiting for its answer, so a missing token
    // now means that none is under way. loadWorkspace comes only after this sign-in is answered,
    // since it needs the token.
    if (!store->client().token) launch("signIn", store->signIn("ada@example.com", "secret"), true);
    answerAllServed();
    launch("loadWorkspace", store->loadWorkspace());
    answerAllServed();
    checkInvariants();
    checkEndedOperations();
    EXPECT_TRUE(store->connection().isOnline()) << describeSession();
    const auto& company = store->currentCompany();
    EXPECT_TRUE(company) << describeSession();
    EXPECT_TRUE(company && store->overview() && store->overview()->board.decisions == company->id)
        << "no overview of the chosen company";
    // The server knows two Projects and one category for each company, so these counts hold
    // whichever one is chosen.
    EXPECT_EQ(store->projects().size(), 2u);
    EXPECT_EQ(store->categories().size(), 1u);

    // Once everything is answered and every job has stopped, nothing is counted or left waiting.
    store->stopLiveUpdates();
    // Runs time forward as well, so retries that the recovery left on a timer get their failure
    // and end before the final counts.
    answerAllWithFailure();
    checkEndedOperations();
    EXPECT_EQ(store->activeRequests(), 0);
    EXPECT_EQ(transport->heldCount(), 0u);
    // The message is built only when the expectation fails, so front is never asked of an empty
    // list.
    EXPECT_TRUE(started.empty()) << started.size() << " operations never ended, the first " << started.front().name;
    EXPECT_FALSE(store->catchingUp());
    EXPECT_TRUE(store->announcedChanges().empty());
    EXPECT_FALSE(executor->hasPendingTimers());
    if (HasFailure()) {
        ADD_FAILURE() << "the last steps:" << recentTrace();
    }
}

// The seeds are fixed, so a failure comes back on the next run. Each becomes a name such as
// "seed42" that a test filter can pick; names have to be unique, so a seed may be listed only
// once.
INSTANTIATE_TEST_SUITE_P(Seeds, StoreRandomizedTest, ::testing::Values(1u, 7u, 42u, 143u, 2026u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace kestrove::test
