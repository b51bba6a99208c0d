/*
 * Checks the store's knowledge operations against an in-memory transport: searches, context packs,
 * source changes and decisions on items. A test starts an operation, compares the path and body of
 * its request, answers it, and then looks at which reloads are held. An operation that changes
 * something ends only after the reloads it waits for, so the order of the answers decides when its
 * result can be read. Bodies are compared as exact text, so the order of keys and the difference
 * between a null and an absent field both count.
 */
#include "tests/KestroveKit/Records/KnowledgeFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/KnowledgePassage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

using Paths = std::vector<std::string>;

// The project is a parameter so that an answer can name one the call never mentioned, such as 23
// for a change to source 61.
json sourceDetailJSON(std::int64_t id, std::int64_t projectId)
{
    return {{"id", id},
            {"reference", "S-" + std::to_string(id)},
            {"project_id", projectId},
            {"kind", "note"},
            {"title", "Lobby notes"},
            {"authority", "supporting"},
            {"ai_access", true},
            {"shareable", false},
            {"origin", "upload"},
            {"added_by", personJSON(7, "Ada Lovelace", "AL")},
            {"created_at", "2026-02-20T15:00:00Z"},
            {"updated_at", "2026-02-21T10:00:00Z"},
            {"versions", json::array()},
            {"passages", json::array()}};
}

// The budget comes back as budget_tokens, which lets a test tell which request a stored pack
// belongs to.
json packJSON(std::int64_t budget)
{
    return {{"context",
             {{"task", {{"id", 4201},
                        {"identifier", "KV-42"},
                        {"title", "Lobby board"},
                        {"stage", "Review"},
                        {"readiness", "Approved"},
                        {"primary_owner", "Ada Lovelace"},
                        {"prerequisites", json::array()},
                        {"open_blockers", json::array()},
                        {"checklist", json::array()}}},
              {"project", {{"name", "Kestrel Vista"}, {"key", "KV"}}},
              {"agreed", json::array()},
              {"open_questions", json::array()},
              {"passages", json::array()},
              {"proposals", json::array()},
              {"recent_history", json::array()},
              {"excluded_sources", 0},
              {"guidance", "Cite passages."},
              {"assembled_at", "2026-03-02T10:00:00Z"},
              {"budget_tokens", budget},
              {"estimated_tokens", 900}}},
            {"markdown", "# KV-42"}};
}

json itemAnswer()
{
    return {{"item", knowledgeItemJSON()}};
}

class KnowledgeOperationsTest : public OperationsTest {
protected:
    // The Project's knowledge reload that follows a change.
    void answerKnowledgeOf(std::int64_t projectId, int status)
    {
        // Both requests are out at the same time, so they can be answered in turn. A failure
        // status is enough to end the reload and saves building list bodies.
        const auto project = "projects/" + std::to_string(projectId) + "/knowledge/";
        answer(HTTPMethod::get, project + "sources", status);
        answer(HTTPMethod::get, project + "items", status);
    }
};

TEST_F(KnowledgeOperationsTest, ASearchSendsTheTrimmedQueryAndNeverFails)
{
    // The query is blank once trimmed, so the search gives an empty result without asking the
    // server.
    auto blank = start(store->searchKnowledge(17, " \n\t ", 5));
    run();
    ASSERT_TRUE(blank.done());
    EXPECT_TRUE(blank.result().empty());
    EXPECT_TRUE(transport->requests().empty());

    auto found = start(store->searchKnowledge(17, "  lobby \n", 5));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::get, "projects/17/knowledge/search");
    ASSERT_TRUE(sent);
    EXPECT_EQ(queryItems(*sent), (std::vector<QueryItem>{{"q", "lobby"}, {"limit", "5"}}));
    answer(HTTPMethod::get, "projects/17/knowledge/search", 200,
           json{{"query", "lobby"}, {"terms", json::array({"lobby"})}, {"results", json::array({passageJSON()})}});
    ASSERT_EQ(found.result().size(), 1u);
    EXPECT_EQ(found.result()[0].id, 904);

    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    auto offline = start(store->searchKnowledge(17, "lobby", std::nullopt));
    run();
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "projects/17/knowledge/search", "no connection"));
    run();
    // A lost connection gives an empty result instead of a failure; it shows only in the
    // connection state, which keeps the time of the last contact.
    EXPECT_TRUE(offline.result().empty());
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
}

TEST_F(KnowledgeOperationsTest, OnlyAContextPackWithoutABudgetIsKeptOnDisk)
{
    for (std::optional<std::int64_t> budget : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{8000}}) {
        // Clears what an earlier round saved. Otherwise the round with 8000 would find the pack of
        // the round without a budget, and the last check would fail.
        cache.remove(SnapshotKey::context(4201));
        // Made anew in each round, so its count starts from zero.
        NotificationRecorder recorder(store);
        auto loaded = start(store->loadContextPack(4201, budget));
        run();
        const auto sent = transport->heldRequest(HTTPMethod::get, "tasks/4201/context");
        ASSERT_TRUE(sent);
        EXPECT_EQ(queryItems(*sent).size(), budget ? 1u : 0u);
        answer(HTTPMethod::get, "tasks/4201/context", 200, packJSON(budget.value_or(0)));
        EXPECT_TRUE(loaded.done());
        EXPECT_EQ(store->contextPacks().at(4201).context.budgetTokens, budget.value_or(0));
        EXPECT_EQ(recorder.count(StoreProperty::contextPacks), 1u);
        // The key names only the task, so a pack cut to 8000 tokens and saved under it would later
        // be read back as the one without a budget.
        EXPECT_EQ(cache.load(SnapshotKey::context(4201), API::contextPack("4201", std::nullopt)).has_value(), !budget);
    }
}

TEST_F(KnowledgeOperationsTest, SourceChangesSendTheirBodiesStoreTheAnswerAndReloadItsProject)
{
    struct Case {
        // A function rather than a task, so each operation is created in its own round and not
        // while the table is built.
        std::function<Task<KnowledgeSourceDetail>()> change;
        HTTPMethod method;
        std::string path;
        std::string body;
    };
    SourceChanges archive;
    archive.archived = true;
    SourceChanges restore;
    restore.archived = false;
    restore.title = "Notes";
    // Content goes out as typed, spaces included, while a note is trimmed and a blank one becomes
    // null. A format that isn't given has no key at all. Archiving sends the test clock's present
    // time and restoring sends an explicit null, so the flag itself never appears in the body. The
    // lambdas hold references to the changes above, which must outlive the loop.
    const Case cases[] = {
        {[&] { return store->reviseKnowledgeSource(61, " New text ", std::nullopt, " \n"); }, HTTPMethod::post,
         "knowledge/sources/61/revise", R"({"content":" New text ","note":null})"},
        {[&] { return store->reviseKnowledgeSource(61, "New", SourceFormat::markdown, " Second half "); },
         HTTPMethod::post, "knowledge/sources/61/revise",
         R"({"content":"New","format":"markdown","note":"Second half"})"},
        {[&] { return store->updateKnowledgeSource(61, archive); }, HTTPMethod::patch, "knowledge/sources/61",
         R"({"source":{"archived_at":"2026-03-01T10:00:00.000Z"}})"},
        {[&] { return store->updateKnowledgeSource(61, restore); }, HTTPMethod::patch, "knowledge/sources/61",
         R"({"source":{"archived_at":null,"title":"Notes"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto changed = start(c.change());
        run();
        EXPECT_EQ(sentBody(c.method, c.path), c.body);
        answer(c.method, c.path, 200, json{{"source", sourceDetailJSON(61, 23)}});
        // The Project is the answer's, not assumed.
        EXPECT_TRUE(store->sourceDetails().contains(61));
        EXPECT_EQ(heldPaths(), (Paths{"GET projects/23/knowledge/sources", "GET projects/23/knowledge/items"}));
        // The source is stored already, but the operation still waits for both reloads.
        EXPECT_FALSE(changed.done());
        answerKnowledgeOf(23, 503);
        ASSERT_TRUE(changed.done());
        // The failed reloads do not fail the change, since the server has already accepted it.
        EXPECT_EQ(changed.result().projectId, 23);
        // Without this, the next round's check for source 61 would pass on the detail left by this
        // one.
        store->setSourceDetails({});
    }
}

TEST_F(KnowledgeOperationsTest, ASourceAddedAcrossACompanySwitchIsReturnedOnly)
{
    NewSource source("Notes", SourceKind::note, SourceAuthority::supporting, true, false, std::nullopt,
                     std::nullopt, std::nullopt, std::nullopt, "We want a board.");
    auto added = start(store->addKnowledgeSource(17, source));
    run();
    // The company changes while the request is under way. The caller still gets source 62, but the
    // store keeps nothing and starts no reload, since both would mix the old company's data into
    // the new one's.
    store->reset();
    answer(HTTPMethod::post, "projects/17/knowledge/sources", 201, json{{"source", sourceDetailJSON(62, 17)}});
    ASSERT_TRUE(added.done());
    EXPECT_EQ(added.result().id, 62);
    EXPECT_TRUE(store->sourceDetails().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(KnowledgeOperationsTest, EveryWriteOfASourceListTellsBothTables)
{
    NotificationRecorder recorder(store);
    // The second round writes the same values as the first and must still notify, so writes are
    // not compared with what is held.
    for (int round = 0; round < 2; ++round) store->storeKnowledgeSources(KnowledgeSourceList{{}, 2}, 17);
    EXPECT_EQ(recorder.count(StoreProperty::knowledgeSources), 2u);
    EXPECT_EQ(recorder.count(StoreProperty::excludedSourceCounts), 2u);
}

TEST_F(KnowledgeOperationsTest, DecisionsSendTheirBodiesAndReloadTheKnowledgeBesideTheInbox)
{
    struct Case {
        std::function<Task<KnowledgeItem>()> decide;
        std::string path;
        std::string body;
    };
    // Notes are trimmed, and a blank or missing one becomes null. The answer of a resolve and the
    // statement of a supersede go out untouched, even an answer of only spaces, while an empty
    // rationale becomes null. Reopening has nothing to say but still sends an empty object.
    const Case cases[] = {
        {[&] { return store->acceptKnowledgeItem(301, "  Fine \n"); }, "knowledge/items/301/accept",
         R"({"note":"Fine"})"},
        {[&] { return store->acceptKnowledgeItem(301, " \n"); }, "knowledge/items/301/accept", R"({"note":null})"},
        {[&] { return store->rejectKnowledgeItem(301, std::nullopt); }, "knowledge/items/301/reject",
         R"({"note":null})"},
        {[&] { return store->reopenKnowledgeItem(301); }, "knowledge/items/301/reopen", "{}"},
        {[&] { return store->resolveKnowledgeItem(301, "  "); }, "knowledge/items/301/resolve",
         R"({"answer":"  "})"},
        {[&] { return store->supersedeKnowledgeItem(301, " Departures first ", ""); },
         "knowledge/items/301/supersede", R"({"rationale":null,"statement":" Departures first "})"},
    };
    // Follow-ups reload transcripts only when the store holds them, so an empty list is enough to
    // bring that request in.
    store->setCallTranscripts(std::vector<CallTranscript>{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto decided = start(c.decide());
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, c.path), c.body);
        answer(HTTPMethod::post, c.path, 200, itemAnswer());
        // The inbox once, at once; the overview and the transcripts by the follow-up pass.
        auto held = heldPaths();
        // The requests come from the operation and from the follow-up pass; sorting keeps the
        // check free of how the two interleave.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, (Paths{"GET inbox", "GET overview", "GET projects/17/knowledge/items",
                               "GET projects/17/knowledge/sources", "GET transcripts"}));
        answerKnowledgeOf(17, 503);
        // The knowledge alone is not enough: the decision also waits for its own inbox reload, but
        // not for the overview and the transcripts, which are still held when it ends.
        EXPECT_FALSE(decided.done());
        answer(HTTPMethod::get, "inbox", 503);
        ASSERT_TRUE(decided.done());
        EXPECT_EQ(decided.result().id, 301);
        // Ends the follow-up pass, so the next round starts with nothing held and gets a pass of
        // its own.
        answer(HTTPMethod::get, "overview", 503);
        answer(HTTPMethod::get, "transcripts", 503);
    }
}

TEST_F(KnowledgeOperationsTest, AnAddedItemReloadsOnlyTheKnowledgeAndAFailedDecisionNothing)
{
    NewKnowledgeItem item;
    item.kind = KnowledgeItemKind::decision;
    item.statement = "Departures first";
    item.agreed = true;
    auto added = start(store->addKnowledgeItem(17, item));
    run();
    // Fields left unset in the item have no key, while citations are sent even when there are
    // none. The agreed flag stands beside the item, not in it.
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects/17/knowledge/items"),
              R"({"agreed":true,"citations":[],"item":{"kind":"decision","statement":"Departures first"}})");
    answer(HTTPMethod::post, "projects/17/knowledge/items", 201, itemAnswer());
    EXPECT_EQ(heldPaths(), (Paths{"GET projects/17/knowledge/sources", "GET projects/17/knowledge/items"}));
    answerKnowledgeOf(17, 503);
    EXPECT_TRUE(added.done());
    // Adding an item schedules no follow-ups, unlike the decisions above, so neither the overview
    // nor the inbox is asked for.
    EXPECT_TRUE(store->followUps().empty());

    // Holds an empty list for project 17, so the last checks can show that the failed decision put
    // nothing into it.
    store->editKnowledgeItems([](IdTable<std::vector<KnowledgeItem>>& table) { table[17] = {}; });
    auto offline = start(store->acceptKnowledgeItem(301, std::nullopt));
    run();
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "knowledge/items/301/accept", "no connection"));
    run();
    ASSERT_TRUE(offline.done());
    // Unlike a search, a decision passes the lost connection on to its caller, who has to know
    // that it was not confirmed.
    EXPECT_EQ(failureCase(offline), WorkspaceError::Case::offline);
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_TRUE(store->knowledgeItems().at(17).empty());
    EXPECT_TRUE(store->followUps().empty());
}

} // namespace
} // namespace kestrove::test
