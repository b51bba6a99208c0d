/*
 * Tests the full-screen interface through its model, without a terminal. A key, a window size or
 * another message goes to Update, which changes the model and returns a command holding jobs;
 * settle runs those jobs on the test's own thread and feeds their messages back to Update until
 * none are left. The server gives canned answers, and the drawing methods are compared as plain
 * text or as styled runs. Most tests begin with start, for a model that has loaded nothing, or
 * with booted, for one whose first loads are finished.
 */
#include "internal/cli/TUIModel.h"

#include "internal/ui/Text.h"

#include "Platform/Text.h"

#include "tests/cli/CliHarness.h"

#include "Platform/NlohmannJSON.h"

#include <deque>
#include <sstream>

using namespace kestrove;
using cli::tui;
using ui::KeyNamed;

namespace {

using kestrove::test::json;

// The order of the Projects gives the cursor positions used below: KV is 0, AB is 1 and ZZ is 2.
// ZZ has an unknown route colour and empty totals, to cover the fallbacks.
const char* overviewBody = R"({"generated_at":"2026-11-20T09:45:00Z",
 "board":{"decisions":2,"in_review":0,"blocked":1,"unconfirmed":0,"agents_active":3},
 "projects":[
  {"id":1,"key":"KV","name":"Kestrel","route_colour":"lime","totals":{"task_count":3,"stage_counts":{"backlog":1,"in_progress":2},"blocked_count":2}},
  {"id":2,"key":"AB","name":"Abacus","route_colour":"shuttle","totals":{"next_action":{"label":"Approve two"}}},
  {"id":3,"key":"ZZ","name":"Zed","route_colour":"nope","totals":{}}]})";

// Stage ids 10 to 14 stand at columns 0 to 4, so id 12 is column 2, "Doing". Two labels are
// defaults for people, and Feature, id 2, is the later one, which the test for new Tasks relies
// on.
const char* tuiProjectBody = R"({"project":{"id":1,"key":"KV","name":"Kestrel","route_colour":"lime",
 "stages":[{"id":10,"name":"Backlog","category":"backlog","position":0},{"id":11,"name":"Ready","category":"ready","position":1},
  {"id":12,"name":"Doing","category":"in_progress","position":2},{"id":13,"name":"Review","category":"review","position":3},
  {"id":14,"name":"Done","category":"complete","position":4}],
 "labels":[{"id":1,"name":"Bug","default_for_people":true},{"id":3,"name":"Chore"},{"id":2,"name":"Feature","default_for_people":true}]}})";

// KV-1 and KV-2 share the Backlog column, Ready and Review are empty, and just KV-3 has an
// Execution Owner. The board tests count on these places.
const char* tasksBody = R"({"tasks":[
 {"id":100,"identifier":"KV-1","title":"First","stage":{"id":10,"name":"Backlog"}},
 {"id":101,"identifier":"KV-2","title":"Second","stage":{"id":10,"name":"Backlog"},"primary_owner":{"id":7,"name":"Ada"}},
 {"id":102,"identifier":"KV-3","title":"Third","stage":{"id":12,"name":"Doing"},"execution_owner":{"id":8,"name":"Bo"},
  "execution_agent":{"name":"Claude"},"label":{"id":1,"name":"Bug"}},
 {"id":103,"identifier":"KV-4","title":"Fourth","stage":{"id":14,"name":"Done"}}]})";

// The model sorts these entries, so positions in its inbox differ from the order here: 0 is the
// proposal, 1 the question, 2 the unknown kind and 3 the transcript.
const char* tuiInboxBody = R"({"generated_at":"2026-11-20T09:45:00Z","items":[
  {"key":"q-9","kind":"question","title":"Which port?","task":{"identifier":"KV-2"},"question":{"id":9,"answers":[{"body":"8080?","answered_by":{"name":"Bo"}}]},
   "also_waiting_on":[{"name":"Bo"},{"name":"Cy"}]},
  {"key":"p-5","kind":"proposal","title":"Use Postgres","knowledge_item":{"id":5,"reference":"D3"},"project":{"key":"KV","name":"Kestrel"}},
  {"key":"odd","kind":"odd_thing","title":"Mystery"}
 ],"transcripts":[{"id":4,"title":"Monday call"}]})";

// The argument is pasted in as JSON, so it must be a complete array, "[]" for no questions.
std::string tuiTaskBody(const std::string& questions)
{
    return R"({"task":{"id":102,"identifier":"KV-3","title":"Third","stage":{"id":12,"name":"Doing","category":"in_progress"},
      "project":{"id":1,"key":"KV","name":"Kestrel"},"description":"Parse the file.","questions":)" +
           questions + "}}";
}

class TUI : public test::CliTest {
protected:
    // Registers the answers that an ordinary boot and a visit to KV-3 ask for. A test that
    // registers the same method and path again replaces the answer from then on, even in the
    // middle of the test.
    TUI()
    {
        signIn(12);
        terminals = true;
        server.on("GET", "/api/v1/companies", json(R"({"companies":[{"id":12,"name":"Acme","role":"admin"}]})"));
        server.on("GET", "/api/v1/overview", json(overviewBody));
        server.on("GET", "/api/v1/inbox", json(tuiInboxBody));
        server.on("GET", "/api/v1/projects/KV", json(tuiProjectBody));
        server.on("GET", "/api/v1/projects/KV/tasks", json(tasksBody));
        server.on("GET", "/api/v1/tasks/KV-3", json(tuiTaskBody("[]")));
        server.on("GET", "/api/v1/tasks/KV-3/history", json(R"({"entries":[]})"));
    }

    // Builds a model that has loaded nothing yet. The app, the context and the model are kept in
    // the fixture, and a second call replaces all three, so a reference returned by an earlier
    // call must not be used after it.
    tui& start()
    {
        app = makeApp();
        app->IO.Zulu = true;
        app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T10:00:00Z"); };
        ctx = platform::Cancellation::make();
        model = std::make_unique<tui>(*app, app->api(nullptr), ctx);
        return *model;
    }

    // Runs each job at once on this thread and hands its message to Update, as the loop does,
    // leaving the live wait and the reload timer aside. Gives the names of the jobs in order.
    std::vector<std::string> settle(cli::Cmd command)
    {
        std::vector<std::string> seen;
        std::deque<cli::Job> pending(command.jobs.begin(), command.jobs.end());
        if (command.quit) seen.push_back("quit");
        while (!pending.empty()) {
            cli::Job job = std::move(pending.front());
            pending.pop_front();
            // The name is noted before the skip below, so jobs that are not run still appear in
            // the result.
            seen.push_back(job.name);
            // waitLive would wait for a live message that no one sends here, and the timer would
            // wait for real time to pass.
            if (job.name == "waitLive" || job.name == "reloadTimer") continue;
            auto message = job.run();
            // A job may end without a message, and then there is nothing to hand to Update.
            if (!message) continue;
            auto next = model->Update(std::move(*message));
            if (next.quit) seen.push_back("quit");
            // New jobs join the back of the queue. At boot this puts loadBoard behind waitLive,
            // because it is the answer to loadOverview that asks for it.
            for (auto& more : next.jobs) pending.push_back(std::move(more));
        }
        return seen;
    }

    // Settles after each key, so the next key meets a model whose loads are done. Tests that look
    // at the state in between call Update themselves.
    std::vector<std::string> press(const std::vector<std::string>& keys)
    {
        std::vector<std::string> seen;
        for (const auto& name : keys) {
            auto names = settle(model->Update(KeyNamed(name)));
            seen.insert(seen.end(), names.begin(), names.end());
        }
        return seen;
    }

    tui& booted()
    {
        start();
        settle(model->Init());
        return *model;
    }

    // Lists the requests other than GET since the test began, oldest first, as method, target and
    // body. It is never cleared, so a later check sees the earlier writes too.
    std::vector<std::string> writes()
    {
        std::vector<std::string> seen;
        for (const auto& request : server.requests())
            if (request.method != "GET")
                seen.push_back(request.method + " " + request.target + (request.body.empty() ? "" : " " + request.body));
        return seen;
    }

    std::string screenText() { return ui::Plain(model->View()); }

    std::unique_ptr<cli::App> app;
    api::Context ctx;
    std::unique_ptr<tui> model;
};

// ---- Model, boot and loads ----

TEST_F(TUI, BootLoadsTheOverviewInboxAndTheFirstProjectsBoard)
{
    // Without a size message the model assumes 100 by 30, which the tests that never send one draw
    // with.
    tui& m = start();
    EXPECT_EQ(m.width, 100);
    EXPECT_EQ(m.height, 30);
    const auto jobs = settle(m.Init());
    // The board comes last because the Project to show is known only once the overview has
    // arrived.
    EXPECT_EQ(jobs, (std::vector<std::string>{"boot", "loadOverview", "loadInbox", "waitLive", "loadBoard"}));
    ASSERT_TRUE(m.company);
    EXPECT_EQ(m.company->name, "Acme");
    EXPECT_EQ(m.me, 7);
    // The count of running loads must return to zero, or the header would go on saying "Reading".
    EXPECT_EQ(m.busy, 0);
    EXPECT_EQ(m.projectKey, "KV");
    ASSERT_TRUE(m.project);
    EXPECT_EQ(m.tasks.size(), 4u);
    ASSERT_EQ(m.inbox.size(), 4u);
    // Items in kind order, then transcripts.
    EXPECT_EQ(cli::waitingKey(m.inbox[0]), "p-5");
    EXPECT_EQ(cli::waitingKey(m.inbox[3]), "transcript-4");
}

TEST_F(TUI, PreferredProjectComesFromTheRepositoryLinkElseTheEnvironment)
{
    server.on("GET", "/api/v1/projects/AB", json(R"({"project":{"id":2,"key":"AB","name":"Abacus"}})"));
    server.on("GET", "/api/v1/projects/AB/tasks", json(R"({"tasks":[]})"));
    server.on("GET", "/api/v1/projects/ZZ", json(R"({"project":{"id":3,"key":"ZZ","name":"Zed"}})"));
    server.on("GET", "/api/v1/projects/ZZ/tasks", json(R"({"tasks":[]})"));
    // Lower case on purpose: "ab" has to find the Project AB.
    env["KESTROVE_PROJECT"] = "ab";
    tui& fromEnv = booted();
    EXPECT_EQ(fromEnv.projectKey, "AB");
    // The overview's cursor moves to the chosen Project as well, here the second in the list.
    EXPECT_EQ(fromEnv.overviewCursor, 1);

    // The environment still names AB, so getting ZZ proves that the link file in the work folder
    // wins.
    test::writeText(workFolder.path() / ".kestrove.json", R"({"project":"zz"})");
    tui& fromLink = booted();
    EXPECT_EQ(fromLink.projectKey, "ZZ");
    EXPECT_EQ(fromLink.overviewCursor, 2);
}

TEST_F(TUI, OverviewWithoutProjectsChoosesNoBoardUntilOneArrives)
{
    server.on("GET", "/api/v1/overview", json(R"({"projects":[]})"));
    tui& m = booted();
    EXPECT_EQ(m.projectKey, "");
    EXPECT_FALSE(m.project);
    server.on("GET", "/api/v1/overview", json(overviewBody));
    // No Project was chosen at boot, so this later overview picks the first one and loads its
    // board, just as a boot would.
    const auto jobs = settle(m.loadOverview());
    EXPECT_EQ(jobs, (std::vector<std::string>{"loadOverview", "loadBoard"}));
    EXPECT_EQ(m.projectKey, "KV");
}

TEST_F(TUI, BoardAnswerForAProjectNoLongerShownIsDropped)
{
    tui& m = booted();
    // The job is made for KV but not run until the model has moved on to AB, which imitates an
    // answer that arrives late.
    auto stale = m.loadBoard("KV");
    m.projectKey = "AB";
    // Emptied so that a wrongly accepted KV answer would show up as a filled project.
    m.project.reset();
    settle(std::move(stale));
    EXPECT_FALSE(m.project);
    // A dropped answer still counts as finished.
    EXPECT_EQ(m.busy, 0);
}

TEST_F(TUI, InboxReloadKeepsTheCursorOnTheSameEntry)
{
    tui& m = booted();
    m.inboxCursor = 1;  // the question
    ASSERT_EQ(cli::waitingKey(*m.currentWaiting()), "q-9");
    server.on("GET", "/api/v1/inbox", json(R"({"items":[{"key":"new","kind":"review","title":"New"},
        {"key":"q-9","kind":"question","title":"Which port?"}]})"));
    settle(m.loadInbox());
    // The question is followed by its key from position 1 to position 0. It sorts ahead of the
    // review, although the answer lists it second.
    EXPECT_EQ(m.inboxCursor, 0);
    server.on("GET", "/api/v1/inbox", json(R"({"items":[{"key":"x","kind":"review","title":"X"}]})"));
    // The entry under the cursor is gone now, so the cursor falls back into the range of the new
    // list.
    settle(m.loadInbox());
    EXPECT_EQ(m.inboxCursor, 0);
}

TEST_F(TUI, BootFailureAndSignedOutLoadsEndTheRun)
{
    server.on("GET", "/api/v1/companies", json(500, R"({"error":{"code":"boom","message":"Broken."}})"));
    tui& m = start();
    // A failed boot queues no loads, since without a company there is nothing to read.
    EXPECT_EQ(settle(m.Init()), (std::vector<std::string>{"boot", "quit"}));
    EXPECT_TRUE(m.fatal);

    server.on("GET", "/api/v1/companies", json(R"({"companies":[{"id":12,"name":"Acme"}]})"));
    server.on("GET", "/api/v1/inbox", json(401, R"({"error":{"code":"unauthenticated","message":"Sign in."}})"));
    tui& again = start();
    const auto jobs = settle(again.Init());
    // Searches the list instead of comparing it whole, because settle goes on with the jobs
    // already queued after a quit.
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), "quit"), jobs.end());
    ASSERT_TRUE(again.fatal);

    // The same refusal from an action only shows its message.
    again.fatal = nullptr;
    server.on("POST", "/api/v1/tasks/KV-3/blockers", json(401, R"({"error":{"code":"unauthenticated","message":"Sign in."}})"));
    const auto acted = settle(again.act([&](const api::Context& run) {
        again.client.Post(run, "tasks/KV-3/blockers");
        return std::string("done");
    }));
    // No reload follows a refused action; the message alone is the result.
    EXPECT_EQ(acted, (std::vector<std::string>{"act"}));
    EXPECT_FALSE(again.fatal);
    EXPECT_EQ(again.notice, "Sign in.");
    EXPECT_EQ(again.noticeTone, "attention");
}

TEST_F(TUI, SuccessfulActionShowsItsSentenceAndReloadsEverything)
{
    tui& m = booted();
    // The Task screen must be the current one for the reload after the action to include loadTask.
    m.current = cli::taskScreen;
    settle(m.loadTask("KV-3"));
    bool followed = false;
    // act takes the work, which returns the sentence to show, and an optional step that is called
    // with the model once the work has succeeded.
    const auto jobs = settle(m.act([](const api::Context&) { return std::string("Done it."); },
                                   [&followed](tui&) {
                                       followed = true;
                                       return cli::Cmd{};
                                   }));
    EXPECT_EQ(jobs, (std::vector<std::string>{"act", "loadOverview", "loadInbox", "loadBoard", "loadTask"}));
    EXPECT_TRUE(followed);
    EXPECT_EQ(m.notice, "Done it.");
    EXPECT_EQ(m.noticeTone, "positive");
    // The next key on a screen clears it; keys typed into a prompt do not.
    m.ask("Say", false, [](const std::string&) { return cli::Cmd{}; });
    press({"x"});
    EXPECT_EQ(m.notice, "Done it.");
    // Leaving the prompt with esc puts up its own notice about cancelling, and j, now a key on the
    // screen, clears that.
    press({"esc", "j"});
    EXPECT_EQ(m.notice, "");
}

TEST_F(TUI, LiveChangesGatherIntoOneReload)
{
    tui& m = booted();
    // The first value says whether the connection is live, the second whether something changed.
    // Each live message starts waitLive again, or the next one would never be received.
    auto first = m.Update(cli::liveMsg{true, true});
    EXPECT_EQ(first.names(), (std::vector<std::string>{"waitLive", "reloadTimer"}));
    EXPECT_TRUE(m.live);
    // A timer is already running, so further changes start no second one and wait for the same
    // reload.
    EXPECT_EQ(m.Update(cli::liveMsg{true, true}).names(), std::vector<std::string>{"waitLive"});
    EXPECT_EQ(m.Update(cli::liveMsg{true, true}).names(), std::vector<std::string>{"waitLive"});
    EXPECT_EQ(m.Update(cli::reloadMsg{}).names(),
              (std::vector<std::string>{"loadOverview", "loadInbox", "loadBoard"}));
    EXPECT_FALSE(m.reloadPending);
    // Losing the connection changes the live sign but is no reason to reload.
    EXPECT_EQ(m.Update(cli::liveMsg{false, false}).names(), std::vector<std::string>{"waitLive"});
    EXPECT_FALSE(m.live);
}

TEST_F(TUI, LiveChannelHoldsSixteenAndEndsWithTheRun)
{
    auto run = platform::Cancellation::make();
    cli::liveChannel channel(run, 16);
    // Message 0 carries change = true and message 1 false, so the check on the next receive shows
    // that the oldest comes out first.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(channel.send({true, i % 2 == 0}));
    EXPECT_TRUE(channel.receive()->change);
    // The receive freed one of the 16 places; this message takes it and the channel is full again.
    EXPECT_TRUE(channel.send({true, true}));
    // With the channel full, send can't finish until the run is cancelled, and then reports false.
    // Without that the sending thread could never be joined.
    std::thread blocked([&] { EXPECT_FALSE(channel.send({false, false})); });
    run->cancel();
    blocked.join();
    // Messages are still queued, but a cancelled run gets none of them.
    EXPECT_FALSE(channel.receive());
}

TEST_F(TUI, WindowSizeLaysOutTheTaskView)
{
    tui& m = start();
    m.Update(cli::sizeMsg{120, 40});
    EXPECT_EQ(m.taskView.Width, 120);
    // Three of the 40 lines are kept for the rest of the screen. At a height of 5 that would leave
    // 2, so the view is held at its minimum of 3.
    EXPECT_EQ(m.taskView.Height, 37);
    m.Update(cli::sizeMsg{120, 5});
    EXPECT_EQ(m.taskView.Height, 3);
}

TEST_F(TUI, ExplainTurnsErrorsIntoNotices)
{
    tui& m = start();
    // Builds the error as the client would from a 422 answer; details is pasted in as JSON and
    // defaults to an empty object.
    auto refusal = [](std::string code, std::string details = "{}") {
        return std::make_exception_ptr(api::Error::FromResponse(
            422, "x", R"({"error":{"code":")" + code + R"(","message":"No.","details":)" + details + "}}"));
    };
    struct Case {
        std::exception_ptr error;
        std::string notice, tone;
    };
    // Refusals by the server keep its message, may gain a hint chosen by the error code, and have
    // the tone "attention". Failures that are not refusals are shown as "error". The dependency
    // refusal without a list of Tasks gets no half-finished hint.
    const std::vector<Case> cases = {
        {refusal("company_required"), "No. Choose one with: kestrove company use NAME", "attention"},
        {refusal("readiness_required"), "No. Press a to approve readiness.", "attention"},
        {refusal("readiness_reassessment_needed"), "No. Press a to approve readiness.", "attention"},
        {refusal("dependencies_unresolved", R"({"prerequisites":[{"identifier":"KV-1"},{"identifier":"KV-2"}]})"),
         "No. It waits on KV-1 and KV-2.", "attention"},
        {refusal("dependencies_unresolved"), "No.", "attention"},
        {refusal("other"), "No.", "attention"},
        {std::make_exception_ptr(api::UnreachableError("http://x", "down")),
         "Offline. Couldn't reach http://x. Nothing was changed.", "error"},
        {std::make_exception_ptr(api::AnswerTooLargeError("http://x", "big",
                                                          "The answer is larger than 64 MB, so it was not read.")),
         "The answer is larger than 64 MB, so it was not read.", "error"},
        {std::make_exception_ptr(std::runtime_error("bad")), "bad", "error"},
    };
    for (const auto& c : cases) {
        m.explain(c.error);
        EXPECT_EQ(m.notice, c.notice);
        EXPECT_EQ(m.noticeTone, c.tone);
    }
}

// ---- Keys, prompts, menus, palette ----

TEST_F(TUI, GlobalKeysMoveBetweenScreens)
{
    struct Case {
        // from is the screen that the Task page was opened from and returns to.
        cli::screen at, from;
        std::string key;
        cli::screen to;
    };
    // Tab goes round overview, inbox and board, and shift+tab the other way. The Task page is not
    // in that round, so both keys lead from it back to the screen it was opened from.
    const std::vector<Case> cases = {
        {cli::overviewScreen, cli::overviewScreen, "tab", cli::inboxScreen},
        {cli::boardScreen, cli::overviewScreen, "tab", cli::overviewScreen},
        {cli::overviewScreen, cli::overviewScreen, "shift+tab", cli::boardScreen},
        {cli::taskScreen, cli::boardScreen, "tab", cli::boardScreen},
        {cli::taskScreen, cli::inboxScreen, "shift+tab", cli::inboxScreen},
        {cli::taskScreen, cli::inboxScreen, "3", cli::boardScreen},
        {cli::boardScreen, cli::boardScreen, "2", cli::inboxScreen},
        {cli::inboxScreen, cli::inboxScreen, "1", cli::overviewScreen},
    };
    tui& m = start();
    for (const auto& c : cases) {
        m.current = c.at;
        m.from = c.from;
        m.Update(KeyNamed(c.key));
        EXPECT_EQ(m.current, c.to) << c.key;
        EXPECT_EQ(m.from, c.from) << c.key;
    }
}

TEST_F(TUI, OverlaysTakeKeysFirstAndCtrlCAlwaysQuits)
{
    tui& m = start();
    EXPECT_TRUE(m.Update(KeyNamed("q")).quit);
    m.help = true;
    // While the key list is open, q only closes it; ctrl+c is the one key here that quits from
    // under an overlay.
    EXPECT_FALSE(m.Update(KeyNamed("q")).quit);
    EXPECT_FALSE(m.help);
    m.help = true;
    EXPECT_TRUE(m.Update(KeyNamed("ctrl+c")).quit);
    m.help = false;
    m.openPalette();
    EXPECT_FALSE(m.Update(KeyNamed("q")).quit);
    EXPECT_EQ(m.palette->input.Value(), "q");
    // The palette takes this key too, so nothing is read again until it is closed.
    EXPECT_EQ(m.Update(KeyNamed("ctrl+r")).names(), std::vector<std::string>{});
    m.palette.reset();
    auto reread = m.Update(KeyNamed("ctrl+r"));
    // This model was never booted and has no Project, so no board load joins the other two.
    EXPECT_EQ(reread.names(), (std::vector<std::string>{"loadOverview", "loadInbox"}));
    EXPECT_EQ(m.notice, "Reading again.");
}

TEST_F(TUI, PromptsSubmitCancelAndConfirm)
{
    tui& m = start();
    std::vector<std::string> submitted;
    auto record = [&submitted](const std::string& text) {
        submitted.push_back(text);
        return cli::Cmd{};
    };
    struct Case {
        bool confirm;
        bool optional;
        std::vector<std::string> keys;
        std::vector<std::string> submitted;
        std::string notice;
    };
    // Typed text is trimmed, so " hi " submits "hi" and a lone space counts as nothing. Only an
    // optional prompt accepts an empty answer. A confirmation takes "Y" with spaces around it, but
    // not "yep".
    const std::vector<Case> cases = {
        {false, false, {" ", "h", "i", " ", "enter"}, {"hi"}, ""},
        {false, false, {" ", "enter"}, {}, "Nothing typed. Nothing was changed."},
        {false, true, {"enter"}, {""}, ""},
        {false, false, {"a", "esc"}, {}, "Cancelled. Nothing was changed."},
        {true, false, {" ", "Y", " ", "enter"}, {"yes"}, ""},
        {true, false, {"y", "e", "p", "enter"}, {}, "Not confirmed. Nothing was changed."},
        {true, false, {"y", "e", "s", "s", "enter"}, {"yes"}, ""},
    };
    for (const auto& c : cases) {
        submitted.clear();
        m.notice.clear();
        // Records "yes" only if the prompt is already closed when the action runs. That order lets
        // an action open a prompt of its own without having it wiped afterwards.
        if (c.confirm) m.confirm("Delete it?", [&] { return record(m.prompt ? "open" : "yes"); });
        else m.ask("Say", c.optional, record);
        if (c.confirm) { EXPECT_EQ(m.prompt->label, "Delete it? Type y to confirm"); }
        for (const auto& name : c.keys) m.Update(KeyNamed(name));
        EXPECT_FALSE(m.prompt);
        EXPECT_EQ(submitted, c.submitted);
        EXPECT_EQ(m.notice, c.notice);
    }
}

TEST_F(TUI, MenuChoosesByCursorOrNumber)
{
    tui& m = start();
    std::vector<int> chosen;
    auto open = [&] {
        m.menu = cli::menu{"Pick", {"a", "b", "c"}, 0, [&chosen](int i) {
                               chosen.push_back(i);
                               return cli::Cmd{};
                           }};
    };
    open();
    // The numbers run from 1 to the count of options, so 0 and 4 are out of range and leave the
    // menu open, as does an unknown key.
    for (const char* name : {"0", "4", "x"}) m.Update(KeyNamed(name));
    EXPECT_TRUE(m.menu);
    m.Update(KeyNamed("3"));
    EXPECT_FALSE(m.menu);
    open();
    // Four steps down in a list of three stop at the last option instead of wrapping, so enter
    // picks index 2, the same as the number 3 did. The third menu is left with esc and adds
    // nothing.
    for (const char* name : {"j", "j", "j", "down", "enter"}) m.Update(KeyNamed(name));
    open();
    m.Update(KeyNamed("k"));
    m.Update(KeyNamed("esc"));
    EXPECT_FALSE(m.menu);
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
}

TEST_F(TUI, ProjectMenuAfterTheOverviewShrankDoesNothing)
{
    tui& m = booted();
    m.Update(KeyNamed("p"));
    ASSERT_TRUE(m.menu);
    EXPECT_EQ(m.menu->title, "Open a Project's board");
    EXPECT_EQ(m.menu->options, (std::vector<std::string>{"KV  Kestrel", "AB  Abacus", "ZZ  Zed"}));
    EXPECT_EQ(m.menu->cursor, 0);
    // A reload while the menu is open leaves one Project.
    server.on("GET", "/api/v1/overview", json(R"({"projects":[{"id":1,"key":"KV","name":"Kestrel"}]})"));
    settle(m.loadOverview());
    // Option 3 was valid when the menu opened, but the overview now holds one Project. The choice
    // has to be checked against the present list, or it would read past its end.
    EXPECT_EQ(m.Update(KeyNamed("3")).names(), std::vector<std::string>{});
    EXPECT_EQ(m.projectKey, "KV");
    EXPECT_FALSE(m.menu);
    // With fewer than two Projects "p" opens nothing.
    m.Update(KeyNamed("p"));
    EXPECT_FALSE(m.menu);
}

TEST_F(TUI, PaletteMatchesWordsAndTaskReferences)
{
    tui& m = booted();
    // Opens a new palette for each query and closes it again, so no cursor or text carries over
    // between the checks.
    auto labels = [&](const std::string& query) {
        m.openPalette();
        m.palette->input.SetValue(query);
        std::vector<std::string> out;
        for (const auto& entry : m.palette->matches()) out.push_back(entry.label + "|" + entry.hint);
        m.palette.reset();
        return out;
    };
    // No loaded Task has this reference, so the palette offers to open it unseen. kv-3 below is on
    // the board and appears with its title and stage instead.
    EXPECT_EQ(labels("kv-12"), (std::vector<std::string>{"KV-12|open this Task"}));
    EXPECT_EQ(labels("kv-3"), (std::vector<std::string>{"KV-3  Third|Doing"}));
    EXPECT_EQ(labels("wait"), (std::vector<std::string>{"Waiting on you|the inbox"}));
    // "inbox" occurs in an entry's hint but in no label, and hints are not searched.
    EXPECT_TRUE(labels("inbox").empty());
    EXPECT_EQ(labels("kestrel kv"), (std::vector<std::string>{"KV  Kestrel|board"}));
    // Adds a Task whose reference starts with the one typed. The exact reference is still offered
    // first, followed by the longer match.
    m.tasks.push_back(m.tasks.front());
    m.tasks.back().identifier = "KV-120";
    EXPECT_EQ(labels("kv-12"), (std::vector<std::string>{"KV-12|open this Task", "KV-120  First|Backlog"}));
    // "kv 1" is no reference: both words anywhere in the label.
    EXPECT_EQ(labels("1 kv"), (std::vector<std::string>{"KV-1  First|Backlog", "KV-120  First|Backlog"}));
    // An empty query lists the entries in their fixed order, with New Task at the fourth place.
    EXPECT_EQ(labels("")[3], "New Task|capture in KV");
}

TEST_F(TUI, PaletteCursorStaysInItsMatchesAndEnterRunsTheEntry)
{
    tui& m = booted();
    m.openPalette();
    for (const char* name : {"o", "v", "e", "r"}) m.Update(KeyNamed(name));
    ASSERT_EQ(m.palette->matches().size(), 1u);
    // One match leaves nowhere to go, so the cursor stays at 0.
    m.Update(KeyNamed("down"));
    EXPECT_EQ(m.palette->cursor, 0);
    m.palette->input.SetValue("");
    m.Update(KeyNamed("down"));
    m.Update(KeyNamed("down"));
    EXPECT_EQ(m.palette->cursor, 2);
    // Capital K is text here and not a movement. Typing changes the matches, so the cursor returns
    // to the first one.
    m.Update(KeyNamed("K"));
    EXPECT_EQ(m.palette->cursor, 0);
    m.palette->input.SetValue("kv-3");
    m.current = cli::boardScreen;
    EXPECT_EQ(settle(m.Update(KeyNamed("enter"))), std::vector<std::string>{"loadTask"});
    EXPECT_EQ(m.current, cli::taskScreen);
    EXPECT_EQ(m.from, cli::boardScreen);
    ASSERT_TRUE(m.task);
    m.openPalette();
    m.palette->input.SetValue("zzz");
    // With no match there is no entry to run, and enter must not read one.
    EXPECT_EQ(m.Update(KeyNamed("enter")).names(), std::vector<std::string>{});
}

TEST(TUIHelpers, ClampAndWaitingKey)
{
    // The second argument is a count, so the largest valid index is one less: 5 in a list of 3
    // becomes 2. An empty list gives 0, which callers must not use as an index.
    EXPECT_EQ(cli::clamp(5, 3), 2);
    EXPECT_EQ(cli::clamp(2, 0), 0);
    EXPECT_EQ(cli::clamp(-1, 4), 0);
    cli::waiting transcript;
    transcript.transcript = api::Transcript{};
    // Transcripts have no key of their own in the answer, so one is made from the id.
    transcript.transcript->id = 42;
    EXPECT_EQ(cli::waitingKey(transcript), "transcript-42");
}

// ---- Drawing ----

TEST_F(TUI, ScreenIsAlwaysExactlyTheWindowOrAskForRoom)
{
    tui& m = booted();
    // Each size misses the minimum of 40 by 10 by one, once in width and once in height.
    for (auto [w, h] : {std::pair{39, 40}, std::pair{120, 9}}) {
        m.Update(cli::sizeMsg{w, h});
        EXPECT_EQ(screenText(), "Kestrove needs a little more room. Make the window larger.");
    }
    for (auto screen : {cli::overviewScreen, cli::inboxScreen, cli::boardScreen, cli::taskScreen}) {
        m.current = screen;
        for (auto [w, h] : {std::pair{40, 10}, std::pair{100, 30}, std::pair{200, 12}}) {
            m.Update(cli::sizeMsg{w, h});
            const auto block = m.View();
            // The screen has to fill the window exactly: a missing line or a short one could leave
            // old text standing, and an extra one would scroll the terminal.
            ASSERT_EQ(static_cast<int>(block.size()), h);
            for (const auto& line : block) EXPECT_EQ(ui::LineWidth(line), w) << ui::Plain(line);
        }
    }
}

TEST_F(TUI, HeaderShowsTabsCountsAndLiveState)
{
    tui& m = start();
    // The left part takes 56 columns and the live sign 11, so 33 spaces fill the line to 100.
    EXPECT_EQ(ui::Plain(m.header()),
              " K  KESTROVE      1 Overview  2 Waiting on you  3 Board " + std::string(33, ' ') + "○ Not live ");
    m.busy = 1;
    m.live = true;
    // A running load hides the live sign even though live is set.
    EXPECT_NE(ui::Plain(m.header()).find("◌ Reading "), std::string::npos);
    m.busy = 0;
    EXPECT_NE(ui::Plain(m.header()).find("● Live "), std::string::npos);
    // Blank entries are enough here, as the header uses just their number.
    m.inbox.resize(3, cli::waiting{api::InboxItem{}, std::nullopt});
    m.projectKey = "KV";
    // The Task page has no tab, so the tab of the screen it was opened from is marked instead.
    m.current = cli::taskScreen;
    m.from = cli::inboxScreen;
    const auto header = m.header();
    EXPECT_NE(ui::Plain(header).find(" 2 Waiting on you 3 "), std::string::npos);
    EXPECT_NE(ui::Plain(header).find(" 3 Board KV "), std::string::npos);
    for (const auto& run : header)
        if (run.text == " 2 Waiting on you 3 ") { EXPECT_EQ(run.style, cli::styles().barAccent); }
    // Too narrow: the mark alone, then cut.
    m.width = 40;
    m.inbox.clear();
    const std::string narrow = ui::Plain(m.header());
    EXPECT_EQ(narrow.rfind(" K   1 Overview ", 0), 0u) << narrow;
    EXPECT_EQ(ui::TextWidth(narrow), 40);
    // The ellipsis takes three bytes in UTF-8, hence the cut of three from the end, while the
    // width check above counts it as one column.
    EXPECT_EQ(narrow.substr(narrow.size() - 3), "…");
}

TEST_F(TUI, FooterShowsToneMarksAndHints)
{
    tui& m = start();
    struct Case {
        std::string tone, first;
    };
    // The mark in front repeats the tone, so the notice can be told apart without colour. An empty
    // tone adds no mark.
    for (const auto& c : std::vector<Case>{{"error", "× Hm"}, {"positive", "✓ Hm"}, {"attention", "! Hm"}, {"", "Hm"}}) {
        m.notice = "Hm";
        m.noticeTone = c.tone;
        EXPECT_EQ(platform::trimmed(ui::Plain(m.footer().front())), c.first);
    }
    m.current = cli::boardScreen;
    // Widened so that the board's long row of hints fits without being cut.
    m.width = 120;
    EXPECT_EQ(platform::trimmed(ui::Plain(m.footer().back())),
              "←↓↑→ move  ·  enter open  ·  n new  ·  m move to  ·  < > stage  ·  J K priority  ·  f mine  ·  ? keys");
    // A prompt takes over both footer lines: its label replaces the notice, and its two keys
    // replace the screen's hints.
    m.ask("Who", false, [](const std::string&) { return cli::Cmd{}; });
    EXPECT_EQ(ui::Plain(m.footer().front()).rfind("Who: ", 0), 0u);
    EXPECT_EQ(platform::trimmed(ui::Plain(m.footer().back())), "enter confirm  ·  esc cancel");
}

TEST_F(TUI, PaletteRowsFollowTheWindow)
{
    tui& m = booted();
    // More Tasks than the tallest palette can list, so the line that counts the remaining matches
    // is drawn at each size.
    for (int i = 0; i < 6; ++i) m.tasks.push_back(m.tasks.front());
    struct Case {
        int width, height, rows, rowWidth;
    };
    // The row count follows the height between a floor of 3 and a ceiling of 12, and 20 lines give
    // 9.
    for (const auto& c : std::vector<Case>{{100, 30, 12, 70}, {100, 20, 9, 70}, {40, 12, 3, 30}}) {
        m.width = c.width;
        m.height = c.height;
        m.openPalette();
        const auto view = m.paletteView();
        // Box top, padding, query, blank, rows, "more", padding, box bottom.
        EXPECT_EQ(static_cast<int>(view.size()), c.rows + 7);
        const int matches = static_cast<int>(m.palette->matches().size());
        EXPECT_NE(ui::Plain(view).find(std::to_string(matches - c.rows) + " more. Keep typing to narrow it."),
                  std::string::npos);
        for (const auto& run : view[4]) {
            if (run.style.bg == cli::styles().selection.bg) { EXPECT_EQ(ui::TextWidth(run.text), c.rowWidth); }
        }
    }
}

TEST_F(TUI, KeysOverlayStandsSideBySideFromAHundredColumns)
{
    tui& m = start();
    m.width = 100;
    const auto wide = ui::Plain(m.helpView());
    EXPECT_NE(wide.find("EVERYWHERE"), std::string::npos);
    EXPECT_EQ(wide.find("EVERYWHERE") / 100, wide.find("BOARD") / 100);
    // One column less puts the groups under each other, so no line may hold both headings.
    m.width = 99;
    const auto narrow = m.helpView();
    bool sameLine = false;
    for (const auto& line : narrow) {
        const auto text = ui::Plain(line);
        sameLine = sameLine || (text.find("EVERYWHERE") != std::string::npos && text.find("BOARD") != std::string::npos);
    }
    EXPECT_FALSE(sameLine);
    EXPECT_NE(ui::Plain(narrow).find("1 2 3      Overview, Waiting on you, Board"), std::string::npos);
}

TEST(TUIHelpers, RouteBulletColours)
{
    // The text colour depends on the background: dark on lime, white on the grey of shuttle.
    EXPECT_EQ(cli::routeBullet("KV", "lime"),
              (ui::Line{{" KV ", ui::Style{}.Bold().Bg(ui::Hex("#72B054")).Fg(ui::Hex("#141414"))}}));
    EXPECT_EQ(cli::routeBullet("KV", "shuttle").front().style.bg, ui::Hex("#808183"));
    EXPECT_EQ(cli::routeBullet("KV", "shuttle").front().style.fg, ui::Hex("#FFFFFF"));
    // An unknown colour name falls back to a neutral grey, so a Project with a new colour can
    // still be drawn.
    EXPECT_EQ(cli::routeBullet("KV", "mauve").front().style.bg, ui::Hex("#A7A9AC"));
    EXPECT_EQ(cli::routeBullet("KV", "mauve").front().style.fg, ui::Hex("#FFFFFF"));
}

// ---- Overview ----

TEST_F(TUI, OverviewDrawsCountsRoutesAndNotes)
{
    tui& m = start();
    // Before the overview arrives the page says that it is reading, which is different from having
    // no Projects.
    EXPECT_EQ(ui::Plain(m.overviewView(27)), "\n  Reading where work stands.");
    settle(m.loadOverview());
    const auto body = m.overviewView(27);
    const std::string text = ui::Plain(body);
    EXPECT_NE(text.find("  WHERE WORK STANDS  ·  read 09:45Z"), std::string::npos);
    EXPECT_NE(text.find("  Two decisions wait on you. One Task is blocked"), std::string::npos);
    EXPECT_NE(text.find("  DECISIONS       IN REVIEW       BLOCKED         UNCONFIRMED     AGENTS ACTIVE"),
              std::string::npos);
    EXPECT_NE(text.find("› "), std::string::npos);
    EXPECT_NE(text.find("    ● Backlog 1 ━━ ○ Ready ━━ ● In progress 2 ━━ ○ Review ━━ ○ Complete"), std::string::npos);
    EXPECT_NE(text.find("    ·  2 blocked"), std::string::npos);
    EXPECT_NE(text.find("    Next: Approve two"), std::string::npos);
    // Count 0 is dim; count 3 is bold green.
    const auto& counts = body[5];
    for (const auto& run : counts) {
        if (platform::trimmed(run.text) == "0") { EXPECT_EQ(run.style, cli::styles().dim); }
        if (platform::trimmed(run.text) == "3") { EXPECT_EQ(run.style, ui::Overlay(cli::styles().green, cli::styles().bold)); }
    }
    // Twenty lines show three Projects; the cursor on the fifth starts the list at the third.
    api::OverviewProject extra = m.overview->projects.back();
    for (const char* key : {"P4", "P5"}) {
        extra.key = key;
        m.overview->projects.push_back(extra);
    }
    auto visible = [&](int height) {
        std::vector<std::string> keys;
        // A Project's first line has its coloured key as the second run. Looking for a background
        // there picks out one line per visible Project and gives the key.
        for (const auto& line : m.overviewView(height))
            if (line.size() > 1 && line[1].style.bg != ui::Colour{}) keys.push_back(platform::trimmed(line[1].text));
        return keys;
    };
    EXPECT_EQ(visible(20), (std::vector<std::string>{"KV", "AB", "ZZ"}));
    m.overviewCursor = 4;
    EXPECT_EQ(visible(20), (std::vector<std::string>{"ZZ", "P4", "P5"}));
}

TEST_F(TUI, OverviewDecisionsSentence)
{
    tui& m = start();
    settle(m.loadOverview());
    for (auto [count, text] : std::vector<std::pair<int, std::string>>{{0, "Nothing waits on you."},
                                                                         {1, "One decision waits on you."},
                                                                         {2, "Two decisions wait on you."},
                                                                         {12, "12 decisions wait on you."}}) {
        m.overview->board.decisions = count;
        // The third line of the page, second run, is the decisions sentence; the attention
        // sentence that follows is left out of the comparison.
        EXPECT_EQ(m.overviewView(27)[2][1].text, text);
    }
    m.overview->projects.clear();
    EXPECT_NE(ui::Plain(m.overviewView(27)).find("No Projects yet. Start one with: kestrove project create NAME --key KEY"),
              std::string::npos);
}

TEST_F(TUI, OverviewKeysMoveAndOpenTheBoard)
{
    tui& m = booted();
    m.current = cli::overviewScreen;
    // Three presses, but there are just three Projects, so the cursor stops at 2.
    press({"j", "j", "j"});
    EXPECT_EQ(m.overviewCursor, 2);
    press({"k"});
    server.on("GET", "/api/v1/projects/AB", json(R"({"project":{"id":2,"key":"AB","name":"Abacus"}})"));
    server.on("GET", "/api/v1/projects/AB/tasks", json(R"({"tasks":[]})"));
    // A column from the former board would make no sense on another one, so opening AB must set it
    // back to 0.
    m.col = 3;
    EXPECT_EQ(press({"enter"}), std::vector<std::string>{"loadBoard"});
    EXPECT_EQ(m.current, cli::boardScreen);
    EXPECT_EQ(m.projectKey, "AB");
    EXPECT_EQ(m.col, 0);
}

// ---- Waiting on you ----

TEST_F(TUI, InboxListGroupsEntriesAndShowsTheDetail)
{
    tui& m = start();
    EXPECT_EQ(ui::Plain(m.inboxView(20)), "\n  WAITING ON YOU\n  Nothing waits on you.");
    settle(m.loadInbox());
    m.width = 100;
    m.inboxCursor = 1;
    const auto body = m.inboxView(20);
    std::vector<std::string> list;
    // The list takes the left 45 columns and the detail the rest. Cutting there keeps the selected
    // entry's detail out of the comparison.
    for (std::size_t i = 1; i < body.size(); ++i) list.push_back(platform::trimmed(ui::Plain(body[i]).substr(0, 45)));
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 10),
              (std::vector<std::string>{"PROPOSALS TO DECIDE", "D3     Use Postgres", "", "ASKED OF YOU",
                                        "KV-2   Which port?", "", "ODD THING", "Mystery", "",
                                        "CALL TRANSCRIPTS TO PLACE"}));
    const std::string detail = ui::Plain(m.waitingDetail(m.currentWaiting(), 40));
    // At 40 columns the sentence about the others wraps after "Whoever". The answer already given
    // to the question appears above it.
    EXPECT_EQ(detail, "ASKED OF YOU\nKV-2 Which port?\n\n\n↳ Bo\n8080?\n\nAlso waiting on Bo and Cy. Whoever\n"
                      "settles it first clears it for everyone.\n\na answer  ·  v view the Task");
    // A kind the model doesn't know still gets a heading, made from its name, but no keys: the
    // detail sends the person elsewhere.
    m.inboxCursor = 2;
    EXPECT_NE(ui::Plain(m.waitingDetail(m.currentWaiting(), 40)).find("Settle this one in the Kestrove app or with a command."),
              std::string::npos);
    m.inboxCursor = 3;
    EXPECT_EQ(ui::Plain(m.waitingDetail(m.currentWaiting(), 40)),
              "CALL TRANSCRIPT TO PLACE\nMonday call\n\np say which Projects it is about  ·  n it belongs to no Project");
}

TEST_F(TUI, InboxWidthsAndScrolling)
{
    tui& m = start();
    settle(m.loadInbox());
    // 100 columns give the list 45, a narrow window still leaves it 30, and a wide one stops at
    // 64.
    for (auto [width, list] : std::vector<std::pair<int, int>>{{60, 30}, {100, 45}, {200, 64}}) {
        m.width = width;
        const auto body = m.inboxView(20);
        // The separator is one sign of three bytes between two spaces, so five bytes are compared.
        EXPECT_EQ(ui::Plain(body[1]).substr(static_cast<std::size_t>(list), 5), " │ ") << width;
    }
    // Ten lines: the selected row at list line 8 starts the list at line 1.
    m.width = 100;
    m.inboxCursor = 3;  // the transcript, at list line 10
    // A second copy of the unknown entry pushes the transcript to index 4 and makes the list long
    // enough to scroll.
    m.inbox.insert(m.inbox.begin() + 2, m.inbox[2]);
    m.inboxCursor = 3;  // the second Mystery, at list line 8
    const auto body = m.inboxView(10);
    EXPECT_EQ(platform::trimmed(ui::Plain(body[1]).substr(0, 45)), "D3     Use Postgres");
}

TEST_F(TUI, InboxActionsPromptConfirmAndRun)
{
    server.on("POST", "/api/v1/knowledge/items/5/reject", json(R"({})"));
    server.on("POST", "/api/v1/knowledge/items/5/accept", json(R"({})"));
    server.on("DELETE", "/api/v1/transcripts/4", json(R"({})"));
    tui& m = booted();
    m.current = cli::inboxScreen;
    m.inboxCursor = 0;  // the proposal
    // "r" is the proposal's reject, not reload.
    press({"r"});
    ASSERT_TRUE(m.prompt);
    EXPECT_EQ(m.prompt->label, "Why, if it helps (optional)");
    // The reason is optional, so enter alone goes through and sends an empty note.
    const auto jobs = press({"enter"});
    EXPECT_EQ(jobs.front(), "act");
    EXPECT_EQ(m.notice, "D3 rejected.");
    EXPECT_EQ(writes(), std::vector<std::string>{R"(POST /api/v1/knowledge/items/5/reject {"note":""})"});

    // The reload after the reject brought the same canned inbox back, so the transcript is still
    // at index 3.
    m.inboxCursor = 3;  // the transcript
    press({"enter"});
    // A transcript has no Task to open, so enter neither opens a page nor a prompt.
    EXPECT_FALSE(m.prompt);
    press({"n"});
    ASSERT_TRUE(m.prompt);
    EXPECT_EQ(m.prompt->label, "It belongs to no Project for this? Type y to confirm");
    press({"y", "enter"});
    EXPECT_EQ(writes().back(), "DELETE /api/v1/transcripts/4");
    EXPECT_EQ(m.notice, "Set aside. It belongs to no Project.");

    // "p" on a transcript asks for its Projects instead of opening the Project chooser.
    m.inboxCursor = 3;
    press({"p"});
    ASSERT_TRUE(m.prompt);
    EXPECT_EQ(m.prompt->label, "Project keys, separated by spaces");
    press({"esc"});
    // Elsewhere "r" still reloads.
    m.inboxCursor = 2;
    EXPECT_EQ(press({"r"}).front(), "loadOverview");
    // Enter on an item with a Task opens it.
    m.inboxCursor = 1;
    press({"enter"});
    EXPECT_EQ(m.current, cli::taskScreen);
    EXPECT_EQ(m.from, cli::inboxScreen);
}

// ---- Board ----

TEST_F(TUI, BoardColumnsFollowTheWidth)
{
    tui& m = booted();
    m.current = cli::boardScreen;
    m.width = 80;
    auto heading = [&] { return platform::trimmed(ui::Plain(m.boardView(27)[1])); };
    // 80 columns hold two stages: 1 + 38 + 2 + 38 = 79. The heading then says which of the five
    // are in view.
    EXPECT_EQ(heading(), "KV  Kestrel  4 Tasks  stages 1 to 2 of 5");
    EXPECT_EQ(ui::TextWidth(ui::Plain(m.boardView(27)[4])), 1 + 38 + 2 + 38);
    // The window moves just far enough to bring the fourth stage in as its last column, so the
    // third stays beside it.
    m.col = 3;
    EXPECT_EQ(heading(), "KV  Kestrel  4 Tasks  stages 3 to 4 of 5");
    m.width = 160;
    EXPECT_EQ(heading(), "KV  Kestrel  4 Tasks");
    // Five columns of 30 with four gaps of 2 and a margin of 1 make 159, so the stage range leaves
    // the heading.
    EXPECT_EQ(ui::TextWidth(ui::Plain(m.boardView(27)[4])), 1 + 5 * 30 + 4 * 2);
    m.project->stages.resize(3);
    // The cursor stood in column 3, which no longer exists after the cut to three stages, so it
    // has to be placed again before drawing.
    m.placeCursor();
    m.width = 300;
    // Columns stop growing at 46, so a very wide window stays partly empty.
    EXPECT_EQ(ui::TextWidth(ui::Plain(m.boardView(27)[4])), 1 + 46 + 2 + 46 + 2 + 46);
}

TEST_F(TUI, BoardCardsScrollAndMineFilters)
{
    tui& m = booted();
    m.current = cli::boardScreen;
    m.width = 160;
    auto backlog = m.tasks.front();
    m.tasks.clear();
    for (int i = 1; i <= 8; ++i) {
        backlog.id = i;
        backlog.identifier = "KV-" + std::to_string(i);
        m.tasks.push_back(backlog);
    }
    m.placeCursor();
    press({"j", "j", "j", "j", "j"});
    // selected holds the Task's id and not its row; five steps from KV-1 lead to the card with id
    // 6.
    EXPECT_EQ(m.selected, 6);
    const std::string text = ui::Plain(m.boardView(20));
    EXPECT_EQ(text.find("KV-2 First"), std::string::npos);
    EXPECT_NE(text.find("KV-3 First"), std::string::npos);
    EXPECT_NE(text.find("KV-6 First"), std::string::npos);
    EXPECT_EQ(text.find("KV-7 First"), std::string::npos);
    // Four cards fit, KV-3 to KV-6. The two above have scrolled away, and the count tells of KV-7
    // and KV-8 below.
    EXPECT_NE(text.find("+2 more"), std::string::npos);

    press({"f"});
    EXPECT_TRUE(m.mine);
    // None of the copied cards has an owner, so the filter hides them all and the selection falls
    // back to 0, meaning no card.
    EXPECT_EQ(m.selected, 0);
    const std::string mine = ui::Plain(m.boardView(20));
    EXPECT_NE(mine.find("0 Tasks  Mine"), std::string::npos);
    std::size_t nothing = 0;
    for (std::size_t at = mine.find("Nothing here."); at != std::string::npos; at = mine.find("Nothing here.", at + 1))
        ++nothing;
    // Each of the five stages keeps its column and says that it is empty.
    EXPECT_EQ(nothing, 5u);
    press({"f"});
    EXPECT_FALSE(m.mine);
}

TEST_F(TUI, BoardCardsShowNotesAndDimCompleteWork)
{
    tui& m = booted();
    m.width = 160;
    m.col = 2;
    m.placeCursor();
    const auto body = m.boardView(27);
    const std::string text = ui::Plain(body);
    EXPECT_NE(text.find("Bug · Bo via Claude"), std::string::npos);
    EXPECT_NE(text.find("DOING 1"), std::string::npos);
    for (const auto& line : body)
        for (const auto& run : line) {
            // Work in a complete stage is dimmed, while the card under the cursor, here in column
            // 2, is bold.
            if (run.text.find("KV-4 Fourth") != std::string::npos) { EXPECT_EQ(run.style, cli::styles().dim); }
            if (run.text.find("KV-3 Third") != std::string::npos) { EXPECT_TRUE(run.style.bold); }
        }
}

TEST_F(TUI, BoardRanksMovesStartsAndTakesOver)
{
    server.on("PATCH", "/api/v1/tasks/KV-1/priority", json("{}"));
    server.on("PATCH", "/api/v1/tasks/KV-2/priority", json("{}"));
    server.on("PUT", "/api/v1/tasks/KV-1/stage", json("{}"));
    server.on("PATCH", "/api/v1/tasks/KV-1", json("{}"));
    server.on("PUT", "/api/v1/tasks/KV-3/stage", json("{}"));
    server.on("PUT", "/api/v1/tasks/KV-4/stage", json("{}"));
    tui& m = booted();
    m.current = cli::boardScreen;
    // After each action the board is read again from the same canned list, so the cards keep their
    // places and every step below starts from the original order. Keys at an edge do nothing,
    // which the list of writes at the end confirms.
    press({"K"});  // first card: nothing
    // Ranking is sent relative to the neighbour: down gives after_task_id with KV-2's id 101, and
    // up, from KV-2, gives before_task_id with KV-1's id 100.
    press({"J"});
    EXPECT_EQ(m.notice, "KV-1 moved below KV-2 in priority.");
    press({"j", "J"});  // last card: nothing
    press({"K"});
    EXPECT_EQ(m.notice, "KV-2 moved above KV-1 in priority.");
    press({"k", "<"});  // first stage: nothing
    press({">"});
    EXPECT_EQ(m.notice, "KV-1 moved to Ready.");
    // Starting work takes two writes when the card has no Execution Owner: the move to the
    // in-progress stage, then the owner, who is the signed-in person, 7.
    press({"s"});
    EXPECT_EQ(m.notice, "KV-1 moved to Doing, with you as Execution Owner.");
    press({"l", "l", "s"});  // KV-3 already has an Execution Owner
    EXPECT_EQ(m.notice, "KV-3 moved to Doing.");
    // Taking over changes the owner alone, even though KV-3 already has one, and sends no stage.
    press({"t"});
    press({"l", "l", ">"});  // last stage: nothing
    press({"m"});
    ASSERT_TRUE(m.menu);
    EXPECT_EQ(m.menu->title, "Move KV-4 to");
    // The menu opens on the stage that the Task is in, the fifth.
    EXPECT_EQ(m.menu->cursor, 4);
    // Choosing a complete stage asks for confirmation first, since completion is recorded under
    // the person's name. The "no" typed below leaves no write behind.
    press({"5"});
    ASSERT_TRUE(m.prompt);
    EXPECT_EQ(m.prompt->label, "Confirm completion of KV-4, recorded under your name? Type y to confirm");
    press({"n", "o", "enter"});
    EXPECT_EQ(m.notice, "Not confirmed. Nothing was changed.");
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            R"(PATCH /api/v1/tasks/KV-1/priority {"after_task_id":101})",
                            R"(PATCH /api/v1/tasks/KV-2/priority {"before_task_id":100})",
                            R"(PUT /api/v1/tasks/KV-1/stage {"stage_id":11})",
                            R"(PUT /api/v1/tasks/KV-1/stage {"stage_id":12})",
                            R"(PATCH /api/v1/tasks/KV-1 {"task":{"execution_owner_id":7}})",
                            R"(PUT /api/v1/tasks/KV-3/stage {"stage_id":12})",
                            R"(PATCH /api/v1/tasks/KV-3 {"task":{"execution_owner_id":7}})",
                        }));
}

TEST_F(TUI, RefusedMoveShowsTheHintAndKeepsTheCard)
{
    server.on("PUT", "/api/v1/tasks/KV-1/stage",
              json(422, R"({"error":{"code":"readiness_required","message":"KV-1 needs readiness."}})"));
    tui& m = booted();
    m.current = cli::boardScreen;
    const auto jobs = press({">"});
    // A refused move starts no reload, so the card keeps its place and the cursor stays on it.
    EXPECT_EQ(jobs, std::vector<std::string>{"act"});
    EXPECT_EQ(m.notice, "KV-1 needs readiness. Press a to approve readiness.");
    EXPECT_EQ(m.noticeTone, "attention");
    EXPECT_EQ(m.selectedTask()->identifier, "KV-1");
}

TEST_F(TUI, NewTaskTakesTheLastDefaultLabelAndTheCursor)
{
    server.on("POST", "/api/v1/projects/KV/tasks",
              json(R"({"task":{"id":555,"identifier":"KV-9","title":"Fresh","stage":{"id":10,"name":"Backlog"}}})"));
    tui& m = booted();
    m.current = cli::boardScreen;
    press({"n"});
    ASSERT_TRUE(m.prompt);
    EXPECT_EQ(m.prompt->label, "New Task in KV");
    // The new list is registered after boot and before the Task is sent, so the reload after the
    // capture is the first to contain KV-9.
    server.on("GET", "/api/v1/projects/KV/tasks",
              json(R"({"tasks":[{"id":100,"identifier":"KV-1","title":"First","stage":{"id":10}},
                   {"id":555,"identifier":"KV-9","title":"Fresh","stage":{"id":10}}]})"));
    press({"F", "r", "e", "s", "h", "enter"});
    // Bug and Feature are both defaults and the later one wins, so the id is 2. The JSON library
    // sorts object keys, which puts label_id ahead of title.
    EXPECT_EQ(writes(), std::vector<std::string>{R"(POST /api/v1/projects/KV/tasks {"task":{"label_id":2,"title":"Fresh"}})"});
    EXPECT_EQ(m.notice, "Captured KV-9 in Backlog.");
    EXPECT_EQ(m.selected, 555);
    // The cursor goes to the new card, the second row of the first column, and doesn't stay on
    // KV-1.
    EXPECT_EQ(m.rows[0], 1);
}

TEST_F(TUI, BoardWithoutProjectOrStages)
{
    tui& m = start();
    m.current = cli::boardScreen;
    EXPECT_EQ(ui::Plain(m.boardView(27)), "\n  No Project to show. Start one with: kestrove project create NAME --key KEY");
    m.projectKey = "KV";
    EXPECT_EQ(ui::Plain(m.boardView(27)), "\n  Reading the board of KV.");
    // A Project without stages draws only its heading, and the movement keys must cope with having
    // no column to move to.
    m.project = api::Project{};
    m.project->key = "KV";
    m.project->name = "Kestrel";
    EXPECT_EQ(platform::trimmed(ui::Plain(m.boardView(27))), "KV  Kestrel  0 Tasks");
    press({"l", "j", "K"});
    EXPECT_EQ(m.col, 0);
}

// ---- Task screen ----

TEST_F(TUI, TaskPageIsTheCommandLinePageIndented)
{
    tui& m = booted();
    // The page is printed two columns narrower than the window, but never below 40, so a window of
    // 41 still gets 40 and not 39.
    for (auto [width, printed] : {std::pair{100, 98}, std::pair{41, 40}}) {
        m.Update(cli::sizeMsg{width, 30});
        settle(m.openTask("KV-3"));
        ASSERT_TRUE(m.task);
        std::ostringstream expected;
        {
            // Prints the Task through a second app into a string, with the same clock and time
            // zone, since a difference in either would change the text. The page must then match
            // it, moved in by one space.
            std::istringstream none;
            ui::IO io(none, expected, expected);
            io.FixedWidth = printed;
            io.Zulu = true;
            io.Now = app->IO.Now;
            cli::App printer(io);
            printer.printTask(*m.task);
        }
        EXPECT_EQ(ui::Plain(m.taskView.Content()), "\n" + ui::Indent(expected.str(), " "));
        // An empty history adds no heading; the single entry registered below brings it in.
        EXPECT_EQ(ui::Plain(m.taskView.Content()).find("Work History"), std::string::npos);
    }
    server.on("GET", "/api/v1/tasks/KV-3/history",
              json(R"({"entries":[{"id":1,"actor":{"name":"Ada"},"summary":"Moved it","occurred_at":"2026-11-20T09:00:00Z"}]})"));
    settle(m.openTask("KV-3"));
    EXPECT_NE(ui::Plain(m.taskView.Content()).find("\n Work History\n"), std::string::npos);
}

// The server's texts on the Task page are plain text: its escape codes neither style the page nor
// cut it, while the page's own styles still show.
TEST_F(TUI, TaskPageShowsTheServersTextsPlainly)
{
    const auto taskBody = [](const std::string& title, const std::string& description) {
        return R"({"task":{"id":102,"identifier":"KV-3","title":")" + title +
               R"(","stage":{"id":12,"name":"Doing","category":"in_progress"},"project":{"id":1,"key":"KV","name":"Kestrel"},"description":")" +
               description + R"("}})";
    };
    const auto historyBody = [](const std::string& summary) {
        return R"({"entries":[{"id":1,"actor":{"name":"Ada"},"summary":")" + summary +
               R"(","occurred_at":"2026-11-20T09:00:00Z"}]})";
    };
    server.on("GET", "/api/v1/tasks/KV-3", json(taskBody("Third", "Parse the file.")));
    tui& m = booted();
    m.Update(cli::sizeMsg{100, 30});
    // The expected page: the remains of the escape codes stand here as ordinary text, because only
    // the control characters themselves are to be dropped.
    server.on("GET", "/api/v1/tasks/KV-3", json(taskBody("Third[31m", "Parse the file.[1;9\\n]0;x")));
    server.on("GET", "/api/v1/tasks/KV-3/history", json(historyBody("Moved [2J it")));
    settle(m.openTask("KV-3"));
    // A copy, because the next openTask replaces the content of the view.
    const ui::Block clean = m.taskView.Content();

    server.on("GET", "/api/v1/tasks/KV-3", json(taskBody("Third\\u001b[31m", "Parse the file.\\u001b[1;9\\n\\u001b]0;x\\u0007")));
    server.on("GET", "/api/v1/tasks/KV-3/history", json(historyBody("Moved \\u001b[2J\\u009b it")));
    settle(m.openTask("KV-3"));
    EXPECT_EQ(ui::Plain(m.taskView.Content()), ui::Plain(clean));
    // Also compares the styles, which the plain text above can't show: a code for red must not
    // colour the page.
    EXPECT_EQ(m.taskView.Content(), clean);
    bool bold = false;
    for (const auto& line : clean)
        for (const auto& run : line) bold = bold || run.style.bold;
    EXPECT_TRUE(bold) << "the page's own styles show";
}

TEST_F(TUI, TaskScreenScrollsBacksOutAndKeepsItsPlaceOnReload)
{
    std::string longer = "Parse the file.";
    // Long enough to overflow the view, or there would be nothing to scroll. The doubled
    // backslashes become line breaks when the JSON is read.
    for (int i = 0; i < 60; ++i) longer += "\\n\\nline " + std::to_string(i);
    server.on("GET", "/api/v1/tasks/KV-3",
              json(R"({"task":{"id":102,"identifier":"KV-3","title":"Third","project":{"key":"KV"},"description":")" + longer +
                   R"("}})"));
    tui& m = booted();
    m.current = cli::boardScreen;
    // The returned jobs are left unrun on purpose, so the page is caught while it waits for the
    // Task.
    m.openTask("KV-3");
    EXPECT_EQ(ui::Plain(m.taskScreenView(27)), "\n  Reading the Task.");
    m.task.reset();
    settle(m.openTask("KV-3"));
    press({"j", "j", "f"});
    const int offset = m.taskView.YOffset();
    // Two single lines and then one full page, which f moves by.
    EXPECT_EQ(offset, 2 + m.taskView.Height);
    settle(m.reload());
    // A reload redraws the same Task, so the reader's place must survive it.
    EXPECT_EQ(m.taskView.YOffset(), offset);
    press({"G"});
    EXPECT_GT(m.taskView.YOffset(), offset);
    press({"g"});
    EXPECT_EQ(m.taskView.YOffset(), 0);
    press({"esc"});
    EXPECT_EQ(m.current, cli::boardScreen);
    // "esc" while reading goes back at once.
    m.openTask("KV-7");
    // Opening another Task drops the old one at once, so its text can't stand under the new
    // reference while that loads.
    EXPECT_FALSE(m.task);
    press({"backspace"});
    EXPECT_EQ(m.current, cli::boardScreen);
}

TEST_F(TUI, TaskScreenUpdatesBlockersQuestionsAndAnswers)
{
    server.on("GET", "/api/v1/tasks/KV-3",
              json(tuiTaskBody(R"([{"id":1,"body":"Closed","status":"answered","created_at":"2026-11-19T09:00:00Z"},{"id":2,"body":"Why?","status":"open","created_at":"2026-11-19T09:00:00Z"},
                   {"id":3,"body":"How?","status":"open","created_at":"2026-11-19T09:00:00Z"},{"id":4,"body":"When?","status":"open","created_at":"2026-11-19T09:00:00Z"}])")));
    // The names after @ are looked up among these members. The ids sent are those of the users, 21
    // and 22, and not the ids 1 and 2 of the memberships.
    server.on("GET", "/api/v1/projects/KV", json(R"({"project":{"id":1,"key":"KV","name":"Kestrel",
        "members":[{"id":1,"role":"member","user":{"id":21,"name":"Bo Lee"}},{"id":2,"role":"member","user":{"id":22,"name":"Cy Ng"}}]}})"));
    for (const char* path : {"/api/v1/tasks/KV-3/human_updates", "/api/v1/tasks/KV-3/blockers",
                             "/api/v1/tasks/KV-3/questions", "/api/v1/tasks/KV-3/questions/3/answers"})
        server.on("POST", path, json("{}"));
    tui& m = booted();
    settle(m.openTask("KV-3"));
    auto type = [&](const std::string& text) {
        // Presses one byte at a time, so it suits ASCII text only.
        for (const auto& c : text) press({std::string(1, c)});
        press({"enter"});
    };
    press({"u"});
    EXPECT_EQ(m.prompt->label, "Human Update on KV-3");
    type("Half done");
    EXPECT_EQ(m.notice, "Reported progress on KV-3, as human-reported.");
    press({"b"});
    EXPECT_EQ(m.prompt->label, "What blocks KV-3");
    type("Waiting on keys");
    EXPECT_EQ(m.notice, "Blocker raised on KV-3.");
    press({"Q"});
    EXPECT_EQ(m.prompt->label, "Ask on KV-3 (start with @Name to put it to someone)");
    // Leading names turn into mention_ids, matched without regard to case, and runs of spaces in
    // the rest become one: the body sent is "which one?".
    type("@bo @cy   which  one?");
    EXPECT_EQ(m.notice, "Asked on KV-3.");
    press({"Q"});
    // A name with no question after it is an error, and the list of writes shows that nothing was
    // sent.
    type("@bo");
    EXPECT_EQ(m.notice, "Type the question after the name.");
    EXPECT_EQ(m.noticeTone, "error");
    press({"Q"});
    // A lone @ names no one, so the text is sent as it is and without mention_ids.
    type("@ is fine");
    press({"A"});
    ASSERT_TRUE(m.menu);
    EXPECT_EQ(m.menu->title, "Answer which question");
    EXPECT_EQ(m.menu->options, (std::vector<std::string>{"Question 2: Why?", "Question 3: How?", "Question 4: When?"}));
    // The number picks a place in the menu and not a question: the second option is question 3.
    press({"2"});
    EXPECT_EQ(m.prompt->label, "Answer to question 3");
    type("Like so");
    EXPECT_EQ(m.notice, "Answered question 3 on KV-3.");
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            R"(POST /api/v1/tasks/KV-3/human_updates {"body":"Half done","kind":"progress"})",
                            R"(POST /api/v1/tasks/KV-3/blockers {"description":"Waiting on keys"})",
                            R"(POST /api/v1/tasks/KV-3/questions {"body":"which one?","mention_ids":[21,22]})",
                            R"(POST /api/v1/tasks/KV-3/questions {"body":"@ is fine"})",
                            R"(POST /api/v1/tasks/KV-3/questions/3/answers {"body":"Like so"})",
                        }));
}

TEST_F(TUI, AnsweringWithNoneOrOneOpenQuestion)
{
    tui& m = booted();
    settle(m.openTask("KV-3"));
    press({"A"});
    // Without an open question there is nothing to choose or to type, so a notice is all that
    // appears.
    EXPECT_EQ(m.notice, "KV-3 has no open questions.");
    EXPECT_FALSE(m.menu);
    EXPECT_FALSE(m.prompt);
    server.on("GET", "/api/v1/tasks/KV-3", json(tuiTaskBody(R"([{"id":2,"body":"Why?","status":"open","created_at":"2026-11-19T09:00:00Z"}])")));
    settle(m.openTask("KV-3"));
    press({"A"});
    ASSERT_TRUE(m.prompt);
    // A single open question is taken directly, with no menu in between.
    EXPECT_EQ(m.prompt->label, "Answer to question 2");
    // "m" opens the board's move menu from the Task's Project.
    press({"esc", "m"});
    ASSERT_TRUE(m.menu);
    EXPECT_EQ(m.menu->title, "Move KV-3 to");
    EXPECT_EQ(m.menu->options.size(), 5u);
}

// ---- The command ----

TEST_F(TUI, UiNeedsATerminal)
{
    terminals = false;
    const auto result = run({"ui"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "kestrove: The full-screen interface needs a terminal. In a script, use the commands: kestrove help\n");
    EXPECT_EQ(result.out, "");
    // The terminal is checked before anything is fetched.
    EXPECT_TRUE(server.requests().empty());
    // Without a command and without a terminal, the help.
    const auto help = run({});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("  ui "), std::string::npos);
}

} // namespace
