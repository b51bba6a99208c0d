/*
 * Fills a store with sample records and builds a ready preview store around them. preview makes
 * the store over a sample transport, with token and company kept in memory, and seedSampleData
 * then puts the records in through the store's own setters and editors. The account goes in first
 * because applyAccount picks the current company and may reset the store; the connection is set
 * last.
 */
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/SampleContent.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <utility>

namespace kestrove {
namespace {

// Any address serves: the sample transport never reaches it.
constexpr const char* previewServer = "http://localhost:3000";

// Text that does not decode gives none, and the caller then seeds no hub; an exception of another
// type passes through.
std::optional<ProjectHub> sampleHub(const std::string& data)
{
    try {
        return decodeInEnvelope<ProjectHubEnvelope>()(data);
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

} // namespace

void WorkspaceStore::seedSampleData()
{
    applyAccount(SampleData::account());
    setCompanyMembers(SampleData::companyMembers());
    setInvitations(SampleData::invitations());
    setCompanyAI(SampleData::companyAI());
    setOverview(SampleData::overview());
    setReceivedInbox(SampleData::inbox());
    setBrief(SampleData::brief());
    setProjects(SampleData::projects());
    setCategories(SampleData::categories());
    setPeople(SampleData::people());

    // Held in a local because the first project's id is read from it after the table is filled.
    const auto projectList = SampleData::projectDetails(clock()());
    editProjectDetails([&](IdTable<ProjectDetail>& details) {
        for (const auto& project : projectList) details.insert_or_assign(project.id, project);
    });
    editTaskDetails([](IdTable<TaskDetail>& details) {
        for (const auto& task : SampleData::taskDetails()) details.insert_or_assign(task.id, task);
    });

    // The Project-scoped samples belong to the first sample Project alone.
    const std::optional<std::int64_t> first =
        projectList.empty() ? std::nullopt : std::optional<std::int64_t>(projectList.front().id);
    // With no sample projects there is no id to file these under, so the task list, the hub and,
    // further down, the knowledge tables stay untouched.
    if (first) {
        editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) {
            lists.insert_or_assign(*first, SampleData::tasks());
        });
        if (auto hub = sampleHub(SampleData::projectHubData(clock()())))
            editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(*first, std::move(*hub)); });
    }
    // The clock is read once, as the lambda is made, so all scopes share one moment.
    editHistories([now = clock()()](HistoryTable& histories) {
        for (auto& [scope, feed] : SampleData::histories(now)) histories.insert_or_assign(scope, std::move(feed));
    });
    if (first) {
        const auto& sources = SampleData::knowledgeSources();
        editKnowledgeSources([&](IdTable<std::vector<KnowledgeSource>>& table) {
            table.insert_or_assign(*first, sources.sources);
        });
        editExcludedSourceCounts(
            [&](IdTable<std::int64_t>& counts) { counts.insert_or_assign(*first, sources.excludedFromAi); });
        editKnowledgeItems([&](IdTable<std::vector<KnowledgeItem>>& items) {
            items.insert_or_assign(*first, SampleData::knowledgeItems());
        });
    }
    const auto& source = SampleData::knowledgeSource();
    editSourceDetails([&](IdTable<KnowledgeSourceDetail>& details) { details.insert_or_assign(source.id, source); });
    const auto& pack = SampleData::contextPack();
    editContextPacks([&](IdTable<ContextPack>& packs) { packs.insert_or_assign(pack.context.task.id, pack); });

    // Shows the samples as offline content last synced when the sample overview was generated, not
    // at the current clock time.
    setConnection(ConnectionState::offline(SampleData::overview().generatedAt));
}

std::shared_ptr<WorkspaceStore> WorkspaceStore::preview(std::shared_ptr<Executor> executor)
{
    APIClient client(previewServer, std::nullopt, std::make_shared<SampleTransport>(false));
    // The new company memory holds no choice yet, so applyAccount falls back on the first company
    // of the sample account.
    auto store = make(std::move(executor), std::move(client), std::make_shared<InMemoryTokenStore>(), std::nullopt,
                      nullptr, std::make_shared<InMemoryCompanyMemory>(), nullptr);
    store->seedSampleData();
    return store;
}

} // namespace kestrove
