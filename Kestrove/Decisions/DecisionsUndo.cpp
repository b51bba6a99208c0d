/*
 * Takes back accepted proposals by reopening them one at a time, then unmarks, focuses and
 * announces only those that did reopen.
 */
#include "Kestrove/Decisions/DecisionsView.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove::app {

namespace {

// The coroutine holds its own share of the store, keeping it alive until the reopening ends.
Task<void> reopenProposal(std::shared_ptr<WorkspaceStore> store, std::int64_t knowledgeId)
{
    co_await store->reopenKnowledgeItem(knowledgeId);
}

} // namespace

Task<void> DecisionsView::undoAccepted(QPointer<AppModel> model, std::vector<SettledProposal> proposals,
                                       std::string closingMessage)
{
    if (!model) co_return;
    const auto store = model->store();
    std::vector<std::string> reopened;
    for (const SettledProposal& proposal : proposals) {
        // The model may have gone during the previous wait, so it is checked again before each
        // use.
        if (!model) co_return;
        // perform reports a failure the way every answer does; the loop goes on.
        AppModel::Operation reopen = [store, id = proposal.knowledgeId] { return reopenProposal(store, id); };
        const bool ok = co_await model->perform(std::nullopt, std::move(reopen));
        if (ok) reopened.push_back(proposal.key);
    }
    if (!model || reopened.empty()) co_return;
    model->editSettledInboxKeys([&reopened](std::set<std::string>& keys) {
        for (const std::string& key : reopened) keys.erase(key);
    });
    // With a, b, c where a failed, this is b; the check above guarantees at least one key.
    model->setFocusedInboxKey(reopened.front());
    model->showToast(std::move(closingMessage), Tone::neutral, "circle.dashed");
}

} // namespace kestrove::app
