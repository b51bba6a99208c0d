/*
 * Runs an invitation through the model's `perform` and brings the created Invitation back to the
 * awaiting caller. `perform` gives back a success flag, so the operation writes the store's answer
 * into a shared optional that the waiting coroutine reads afterwards. Both request functions pair
 * with a small coroutine that makes the store call.
 */
#include "Kestrove/Company/InviteRequests.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <memory>

namespace kestrove::app {

namespace {

// The parameters are taken by value so that the coroutine's frame owns them across the suspension;
// the shared `store` also stays alive until it has answered.
Task<void> inviteRequestsCompany(std::shared_ptr<WorkspaceStore> store, std::optional<std::string> emailAddress,
                                 std::optional<CompanyRole> role, std::vector<std::int64_t> projectIds,
                                 std::shared_ptr<std::optional<Invitation>> answer)
{
    *answer = co_await store->invite(std::move(emailAddress), role, std::move(projectIds));
}

Task<void> inviteRequestsGuest(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, std::string emailAddress,
                               std::shared_ptr<std::optional<Invitation>> answer)
{
    *answer = co_await store->inviteGuest(projectId, std::move(emailAddress));
}

} // namespace

Task<std::optional<Invitation>> performInvite(QPointer<AppModel> model, std::optional<std::string> emailAddress,
                                              std::optional<CompanyRole> role, std::vector<std::int64_t> projectIds)
{
    // Without a model or a store the caller gets none, and `perform` is not reached.
    if (!model || !model->store()) co_return std::nullopt;
    auto answer = std::make_shared<std::optional<Invitation>>();
    // Made apart from the co_await: GCC 12 destroys a capturing lambda inside one twice.
    AppModel::Operation operation = [store = model->store(), emailAddress = std::move(emailAddress), role,
                                     projectIds = std::move(projectIds), answer] {
        // The coroutine gets its own copies, so it does not depend on this lambda's captures
        // staying alive.
        return inviteRequestsCompany(store, emailAddress, role, projectIds, answer);
    };
    const bool succeeded = co_await model->perform(std::nullopt, std::move(operation));
    if (!succeeded) co_return std::nullopt;
    co_return std::move(*answer);
}

Task<std::optional<Invitation>> performGuestInvite(QPointer<AppModel> model, std::int64_t projectId,
                                                   std::string emailAddress)
{
    if (!model || !model->store()) co_return std::nullopt;
    auto answer = std::make_shared<std::optional<Invitation>>();
    AppModel::Operation operation = [store = model->store(), projectId, emailAddress = std::move(emailAddress),
                                     answer] {
        return inviteRequestsGuest(store, projectId, emailAddress, answer);
    };
    const bool succeeded = co_await model->perform(std::nullopt, std::move(operation));
    // After the await only `succeeded` and `answer` are read, not `model`, which may have gone
    // meanwhile.
    if (!succeeded) co_return std::nullopt;
    co_return std::move(*answer);
}

} // namespace kestrove::app
