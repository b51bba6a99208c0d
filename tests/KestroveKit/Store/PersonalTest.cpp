/*
 * Checks how the store adds, places and dismisses call transcripts, changes account settings and
 * asks for the personal week. A test usually starts an operation, lets run() carry it to its
 * request, compares what was sent, then answers by hand and looks at both the caller's result and
 * what the store holds. Nothing is answered by itself, so a reload shows up as a newly held
 * request after the answer before it. A reset between request and answer plays the company switch.
 */
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/PersonalWeek.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Only the id and the status vary, so two transcripts built with the same arguments are equal. The
// check that an unchanged list notifies nobody relies on this.
json transcriptJSON(std::int64_t id, std::string status = "sorting")
{
    return {{"id", id},
            {"title", "Weekly call"},
            {"status", std::move(status)},
            {"characters", 1200},
            {"added_by", personJSON(7, "Ada Lovelace", "AL")},
            {"placements", json::array()},
            {"created_at", "2026-03-01T09:00:00Z"}};
}

json transcriptsJSON(std::vector<std::int64_t> ids)
{
    json list = json::array();
    for (auto id : ids) list.push_back(transcriptJSON(id));
    return {{"transcripts", list}};
}

json accountJSON(std::int64_t id, json settings)
{
    json account = personJSON(id, "Ada Lovelace", "AL");
    account["email_address"] = "ada@tovra.example";
    account["companies"] = json::array({{{"id", 7}, {"name", "Tovra"}, {"role", "admin"}}});
    // The settings go in as given, so an answer can leave some of them out.
    account["settings"] = std::move(settings);
    return account;
}

class PersonalTest : public OperationsTest {
protected:
    // Loads through the store itself, which gives later reloads a held list to be compared with. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void loadTranscripts(const json& list)
    {
        auto loaded = start(store->loadCallTranscripts());
        run();
        answer(HTTPMethod::get, "transcripts", 200, list);
        ASSERT_TRUE(loaded.done());
    }
};

TEST_F(PersonalTest, TranscriptsAreLoadedOnlyForTheCompanyThatAsked)
{
    // A list not loaded yet is no value at all, which differs from the loaded but empty list at
    // the end.
    EXPECT_FALSE(store->callTranscripts());
    auto late = start(store->loadCallTranscripts());
    run();
    // The reset comes while the request is held, so the answer with transcript 77 belongs to the
    // company left behind and must not fill the list.
    store->reset();
    answer(HTTPMethod::get, "transcripts", 200, transcriptsJSON({77}));
    EXPECT_FALSE(store->callTranscripts());

    loadTranscripts(transcriptsJSON({}));
    ASSERT_TRUE(store->callTranscripts());
    EXPECT_TRUE(store->callTranscripts()->empty());
}

TEST_F(PersonalTest, EachTranscriptChangeSendsItsRequestThenReloadsTheListThenTheInbox)
{
    struct Case {
        std::function<Task<CallTranscript>()> change;
        HTTPMethod method;
        std::string path;
        std::string body;
    };
    // The bodies are compared as text: parts given as nullopt are left out, and the project ids
    // keep the order 4, 2 instead of being sorted.
    const Case cases[] = {
        {[&] { return store->addCallTranscript(NewCallTranscript{std::nullopt, "Ada: hello", std::nullopt}); },
         HTTPMethod::post, "transcripts", R"({"content":"Ada: hello"})"},
        {[&] { return store->placeCallTranscript(77, {4, 2}); }, HTTPMethod::post, "transcripts/77/placement",
         R"({"project_ids":[4,2]})"},
        {[&] { return store->dismissCallTranscript(77); }, HTTPMethod::delete_, "transcripts/77", ""},
    };
    loadTranscripts(transcriptsJSON({77}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        NotificationRecorder recorder(store);
        auto changed = start(c.change());
        run();
        EXPECT_EQ(sentBody(c.method, c.path), c.body);
        // The list says "sorting" for 77 while this answer says "dismissed", so the status checked
        // below can only come from the answer to the change.
        answer(c.method, c.path, 200, json{{"transcript", transcriptJSON(77, "dismissed")}});
        EXPECT_EQ(heldPaths(), (std::vector<std::string>{"GET transcripts"}));
        // The same list again tells nobody.
        answer(HTTPMethod::get, "transcripts", 200, transcriptsJSON({77}));
        // The inbox is asked for only once the list is back. Its 503 does not reach the caller,
        // who still gets the changed transcript.
        EXPECT_EQ(heldPaths(), (std::vector<std::string>{"GET inbox"}));
        answer(HTTPMethod::get, "inbox", 503);
        ASSERT_TRUE(changed.done());
        EXPECT_EQ(changed.result().status, CallTranscriptStatus::dismissed);
        EXPECT_EQ(recorder.count(StoreProperty::callTranscripts), 0u);
    }

    // A refused change ends at once: with nothing held after the 422, neither the list nor the
    // inbox is reloaded.
    auto refused = start(store->addCallTranscript(NewCallTranscript{"Call", "", std::nullopt}));
    run();
    answer(HTTPMethod::post, "transcripts", 422);
    EXPECT_TRUE(failureOf(refused));
    EXPECT_EQ(transport->heldCount(), 0u);

    // A change answered after a company switch is returned without a reload.
    auto late = start(store->dismissCallTranscript(77));
    run();
    store->reset();
    answer(HTTPMethod::delete_, "transcripts/77", 200, json{{"transcript", transcriptJSON(77, "dismissed")}});
    EXPECT_EQ(late.result().id, 77);
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(PersonalTest, ARefusedPlacementOrDismissalIsThrownAndReloadsNothing)
{
    struct Case {
        std::function<Task<CallTranscript>()> change;
        HTTPMethod method;
        std::string path;
        int status;
    };
    const Case cases[] = {
        {[&] { return store->placeCallTranscript(77, {12, 3}); }, HTTPMethod::post, "transcripts/77/placement", 422},
        {[&] { return store->placeCallTranscript(77, {3}); }, HTTPMethod::post, "transcripts/77/placement", 500},
        {[&] { return store->dismissCallTranscript(77); }, HTTPMethod::delete_, "transcripts/77", 404},
    };
    loadTranscripts(transcriptsJSON({77}));
    // A copy taken before the loop, so every refusal is measured against the same loaded list.
    const auto before = store->callTranscripts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.status));
        auto refused = start(c.change());
        run();
        answer(c.method, c.path, c.status);
        ASSERT_TRUE(refused.done());
        EXPECT_TRUE(failureOf(refused));
        EXPECT_EQ(transport->heldCount(), 0u) << "no reload after a failure";
        EXPECT_EQ(store->callTranscripts(), before);
    }
}

TEST_F(PersonalTest, ASettingChangeTakesOnlyTheAnsweredSettingsOfTheSamePerson)
{
    store->setAccount(decodeJSON<Account>(accountJSON(7, {{"clarify_tasks", true}}).dump()));
    // Copied, because the loop changes the held account and still needs the old name.
    const auto before = *store->account();
    struct Case {
        std::function<Task<void>()> change;
        std::string body;
    };
    const Case cases[] = {
        {[&] { return store->setClarifyTasks(false); }, R"({"clarify_tasks":false})"},
        {[&] { return store->setNewTaskPlacement(NewTaskPlacement::bottom); }, R"({"new_task_placement":"bottom"})"},
        {[&] { return store->setProjectTab(ProjectTab::knowledge); }, R"({"project_tab":"knowledge"})"},
    };
    for (const auto& c : cases) {
        auto changed = start(c.change());
        run();
        EXPECT_EQ(sentBody(HTTPMethod::patch, "me"), c.body);
        // Every round gets this same answer, whichever setting was sent. After the first round the
        // tab is already knowledge, though only clarify_tasks was sent, so the settings come from
        // the answer. The new name in it must be ignored.
        json answered = accountJSON(7, {{"clarify_tasks", false}, {"project_tab", "knowledge"}});
        answered["name"] = "Ada King";
        answer(HTTPMethod::patch, "me", 200, json{{"user", answered}});
        ASSERT_TRUE(changed.done());
        EXPECT_EQ(store->account()->name, before.name);
        EXPECT_FALSE(store->account()->settings->clarifyTasks);
        EXPECT_EQ(store->account()->settings->projectTab, ProjectTab::knowledge);
    }

    auto other = start(store->setClarifyTasks(true));
    run();
    // The answer is about person 8 while 7 is held. Taking its settings would turn clarifyTasks to
    // true, so false shows that the whole answer was dropped.
    answer(HTTPMethod::patch, "me", 200, json{{"user", accountJSON(8, {{"clarify_tasks", true}})}});
    EXPECT_FALSE(store->account()->settings->clarifyTasks);
    EXPECT_EQ(store->account()->id, 7);
}

TEST_F(PersonalTest, AnUnknownSettingValueIsNeverSent)
{
    auto placement = start(store->setNewTaskPlacement(NewTaskPlacement::unknown));
    auto tab = start(store->setProjectTab(ProjectTab::unknown));
    // One run() with no answer is enough to end both operations, so neither waits for a request.
    run();
    EXPECT_TRUE(placement.done());
    EXPECT_TRUE(tab.done());
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(PersonalTest, TheWeekAsksForTheZoneThenTheDay)
{
    for (auto day : {std::optional<CalendarDate>(CalendarDate{2027, 3, 5}), std::optional<CalendarDate>()}) {
        auto week = start(store->loadPersonalWeek(day, "Europe/Berlin"));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::get, "week");
        ASSERT_TRUE(sent);
        // Compared as a list, so the zone has to come before the day. Month and day are padded:
        // {2027, 3, 5} is sent as 2027-03-05, and without a day the zone stands alone.
        std::vector<QueryItem> expected{{"time_zone", "Europe/Berlin"}};
        if (day) expected.push_back({"on", "2027-03-05"});
        EXPECT_EQ(queryItems(*sent), expected);
        answer(HTTPMethod::get, "week", 503);
        EXPECT_EQ(refusalStatus(week), 503);
    }
}

} // namespace
} // namespace kestrove::test
