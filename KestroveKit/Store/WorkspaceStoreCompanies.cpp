/*
 * Creates, joins and changes companies, and keeps members, invitations and AI settings in step
 * with the server's answers. Two counters guard the writes that follow a wait: sessionGeneration()
 * protects the account from an answer meant for another sign-in, and companyEpoch() protects data
 * of the chosen company. Both are read before sending and compared afterwards. Lists are loaded
 * again after a change rather than edited in place. The public methods pass shared_from_this() to
 * the coroutines above them, which hold the store until they finish.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreSession.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

#include <string>
#include <utility>

namespace kestrove {
namespace {

// Creating and joining: the answered company joins the account and becomes the chosen one, even
// when another company was chosen meanwhile; but never for a person who signed in since.
Task<CompanyRef> enterCompany(std::shared_ptr<WorkspaceStore> store, Endpoint<CompanyRef> endpoint)
{
    // The session is compared instead of the company epoch, because a company chosen meanwhile
    // must not stop the new one from being entered.
    const auto session = store->sessionGeneration();
    auto company = (co_await store->send(std::move(endpoint))).value;
    // With another session the company is still returned, but neither the account nor the chosen
    // company is touched.
    if (store->sessionGeneration() != session) co_return company;
    // The account gains the company before it is chosen, so chooseCompany runs with an account
    // that already lists it.
    if (const auto& account = store->account()) store->setAccount(account->addingCompany(company));
    co_await store->chooseCompany(company.id);
    co_return company;
}

Task<CompanyRef> createCompanyIn(std::shared_ptr<WorkspaceStore> store, std::string name)
{
    // The name is trimmed before it is sent: "  Acme " becomes "Acme". The invitation code below
    // is treated the same way.
    co_return co_await enterCompany(store, API::createCompany(platform::trimmed(name)));
}

Task<CompanyRef> joinCompanyIn(std::shared_ptr<WorkspaceStore> store, std::string code)
{
    co_return co_await enterCompany(store, API::acceptInvitation(platform::trimmed(code)));
}

// Selects which of changeCompanyIn's last two arguments is used. The other is ignored, so callers
// pass an empty name or false for it.
enum class CompanyChange { rename, briefEmail };

// The account lists every company of the person, so its entry is refreshed whatever the epoch
// (though not in another person's account: the answer carries the asker's role); the chosen
// company only while it is still the one answered.
Task<CompanyRef> changeCompanyIn(std::shared_ptr<WorkspaceStore> store, CompanyChange change, std::string name,
                                 bool briefEmail)
{
    const auto company = store->requireCompany();
    const auto epoch = store->companyEpoch();
    const auto session = store->sessionGeneration();
    auto endpoint = change == CompanyChange::rename ? API::renameCompany(company.id, platform::trimmed(name))
                                                    : API::setCompanyBriefEmail(company.id, briefEmail);
    auto answer = (co_await store->send(std::move(endpoint))).value;
    // Read after the wait, so the entry is replaced in the account as it is now and not in one
    // remembered from before.
    const auto& account = store->account();
    if (account && store->sessionGeneration() == session) store->setAccount(account->replacingCompany(answer));
    const auto& current = store->currentCompany();
    // If company 4 is renamed and company 9 is chosen before the answer arrives, the account's
    // entry for 4 is updated while 9 stays current. The id test also keeps an answer for one
    // company from replacing another.
    if (store->companyEpoch() == epoch && current && current->id == answer.id) store->setCurrentCompany(answer);
    co_return answer;
}

Task<void> loadMemberships(std::shared_ptr<WorkspaceStore> store, std::int64_t companyId)
{
    // Without a second callback, this load names no action of its own for unavailable members. The
    // invitations load below is built the same way.
    return store->loadCached(cachedLoadInto(*store, API::companyMembers(companyId), std::nullopt,
                                            [](WorkspaceStore& held, std::vector<CompanyMember> members) {
                                                held.setCompanyMembers(std::move(members));
                                            }));
}

Task<void> loadInvitations(std::shared_ptr<WorkspaceStore> store, std::int64_t companyId)
{
    return store->loadCached(cachedLoadInto(*store, API::invitations(companyId), std::nullopt,
                                            [](WorkspaceStore& held, std::vector<Invitation> invitations) {
                                                held.setInvitations(std::move(invitations));
                                            }));
}

Task<void> companyMembersLoad(std::shared_ptr<WorkspaceStore> store)
{
    // A copy, not a reference: the id and role are needed after the first load, when the store's
    // current company may be another.
    const auto company = store->currentCompany();
    // Guests load neither members nor invitations, and what is held stays untouched.
    if (!company || company->role == CompanyRole::guest) co_return;
    const auto epoch = store->companyEpoch();
    co_await loadMemberships(store, company->id);
    // Stops a company change during the first load from requesting or clearing invitations on
    // behalf of the earlier company.
    if (store->companyEpoch() != epoch) co_return;
    // Only admins request invitations. For other roles the list is emptied, so invitations held
    // from an earlier load do not linger.
    if (company->role == CompanyRole::admin)
        co_await loadInvitations(store, company->id);
    else
        store->setInvitations({});
}

Task<Invitation> inviteIn(std::shared_ptr<WorkspaceStore> store, std::optional<std::string> emailAddress,
                          std::optional<CompanyRole> role, std::vector<std::int64_t> projectIds)
{
    const auto companyId = store->requireCompany().id;
    const auto epoch = store->companyEpoch();
    // An absent address stays absent; only a given one is trimmed.
    if (emailAddress) emailAddress = platform::trimmed(*emailAddress);
    auto invitation =
        (co_await store->send(API::createInvitation(companyId, emailAddress, role, projectIds))).value;
    // The list is loaded again rather than extended with the answer. companyId was taken before
    // the wait and still fits because the epoch is unchanged.
    if (store->companyEpoch() == epoch) co_await loadInvitations(store, companyId);
    co_return invitation;
}

Task<void> cancelInvitationIn(std::shared_ptr<WorkspaceStore> store, std::int64_t invitationId)
{
    const auto companyId = store->requireCompany().id;
    const auto epoch = store->companyEpoch();
    co_await store->send(API::cancelInvitation(companyId, invitationId));
    if (store->companyEpoch() == epoch) co_await loadInvitations(store, companyId);
}

Task<void> changeMemberRoleIn(std::shared_ptr<WorkspaceStore> store, std::int64_t membershipId, CompanyRole role)
{
    const auto companyId = store->requireCompany().id;
    const auto epoch = store->companyEpoch();
    co_await store->send(API::setMemberRole(companyId, membershipId, role));
    // Only the memberships are loaded; a role change does not reload the invitations.
    if (store->companyEpoch() == epoch) co_await loadMemberships(store, companyId);
}

// The account says which companies remain; the chosen one may have changed or gone with it.
Task<void> removeMemberIn(std::shared_ptr<WorkspaceStore> store, std::int64_t membershipId)
{
    const auto companyId = store->requireCompany().id;
    const auto epoch = store->companyEpoch();
    co_await store->send(API::removeMember(companyId, membershipId));
    if (store->companyEpoch() != epoch) co_return;
    // Must come before currentCompany() is read, because loading the account may change or clear
    // the choice.
    co_await detail::loadAccountCached(store);
    const auto& current = store->currentCompany();
    if (!current) co_return;
    // Removing a colleague from company 4 leaves 4 chosen, so only its members are loaded. If the
    // person left 4 and 9 is now chosen, the company lists are loaded instead.
    if (current->id == companyId)
        co_await store->loadCompanyMembers();
    else
        co_await store->loadCompanyLists();
}

Task<void> companyAILoad(std::shared_ptr<WorkspaceStore> store)
{
    const auto& company = store->currentCompany();
    if (!company) co_return;
    // The first callback stores the settings and clears the unavailable flag; the second removes
    // the settings and sets the flag.
    co_await store->loadCached(cachedLoadInto(
        *store, API::companyAI(company->id), std::nullopt,
        [](WorkspaceStore& held, CompanyAI settings) { held.applyCompanyAI(std::move(settings)); },
        [](WorkspaceStore& held) { held.applyCompanyAI(std::nullopt); }));
}

// The answer replaces the settings; whether they are available is left to the next load.
Task<CompanyAI> changeCompanyAI(std::shared_ptr<WorkspaceStore> store, Endpoint<CompanyAI> endpoint)
{
    const auto epoch = store->companyEpoch();
    auto settings = (co_await store->send(std::move(endpoint))).value;
    // Uses the plain setter, since applyCompanyAI would also write the unavailable flag.
    if (store->companyEpoch() == epoch) store->setCompanyAI(settings);
    co_return settings;
}

Task<CompanyAI> updateCompanyAIIn(std::shared_ptr<WorkspaceStore> store, CompanyAIChange change)
{
    auto endpoint = API::updateCompanyAI(store->requireCompany().id, change);
    co_return co_await changeCompanyAI(store, std::move(endpoint));
}

Task<void> removeCompanyAIKeyIn(std::shared_ptr<WorkspaceStore> store)
{
    auto endpoint = API::removeCompanyAIKey(store->requireCompany().id);
    // The answered settings are already in the store when this returns, so the result is dropped.
    co_await changeCompanyAI(store, std::move(endpoint));
}

Task<ProjectDetail> setProjectAIIn(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, bool enabled)
{
    ProjectChanges changes;
    changes.aiEnabled = enabled;
    auto detail = co_await store->updateProject(projectId, std::move(changes));
    // Runs after the Project's update has succeeded; a failed update throws first and skips it.
    // Company settings that are not held are not loaded just for this.
    if (store->companyAI()) co_await store->loadCompanyAI();
    co_return detail;
}

} // namespace

CompanyRef WorkspaceStore::requireCompany() const
{
    const auto& company = currentCompany();
    if (!company) throw WorkspaceError::companyRequired();
    // Returned by value, so callers can keep the company across a wait even if the store's choice
    // changes.
    return *company;
}

Task<CompanyRef> WorkspaceStore::createCompany(std::string name)
{
    return createCompanyIn(shared_from_this(), std::move(name));
}

Task<CompanyRef> WorkspaceStore::joinCompany(std::string code)
{
    return joinCompanyIn(shared_from_this(), std::move(code));
}

Task<CompanyRef> WorkspaceStore::renameCompany(std::string name)
{
    return changeCompanyIn(shared_from_this(), CompanyChange::rename, std::move(name), false);
}

Task<CompanyRef> WorkspaceStore::setBriefEmail(bool on)
{
    // The empty name is never read, because briefEmail selects the other endpoint.
    return changeCompanyIn(shared_from_this(), CompanyChange::briefEmail, {}, on);
}

Task<void> WorkspaceStore::loadCompanyMembers()
{
    return companyMembersLoad(shared_from_this());
}

Task<Invitation> WorkspaceStore::invite(std::optional<std::string> emailAddress, std::optional<CompanyRole> role,
                                        std::vector<std::int64_t> projectIds)
{
    return inviteIn(shared_from_this(), std::move(emailAddress), role, std::move(projectIds));
}

Task<void> WorkspaceStore::cancelInvitation(std::int64_t invitationId)
{
    return cancelInvitationIn(shared_from_this(), invitationId);
}

Task<void> WorkspaceStore::changeMemberRole(std::int64_t membershipId, CompanyRole role)
{
    return changeMemberRoleIn(shared_from_this(), membershipId, role);
}

Task<void> WorkspaceStore::removeMember(std::int64_t membershipId)
{
    return removeMemberIn(shared_from_this(), membershipId);
}

Task<void> WorkspaceStore::loadCompanyAI()
{
    return companyAILoad(shared_from_this());
}

void WorkspaceStore::applyCompanyAI(std::optional<CompanyAI> settings)
{
    // Taken before the move, so the flag rests on the argument as it was passed in. An empty
    // argument clears the settings and marks them unavailable in one call.
    const bool unavailable = !settings;
    setCompanyAI(std::move(settings));
    setCompanyAIUnavailable(unavailable);
}

Task<CompanyAI> WorkspaceStore::updateCompanyAI(CompanyAIChange change)
{
    return updateCompanyAIIn(shared_from_this(), std::move(change));
}

Task<void> WorkspaceStore::removeCompanyAIKey()
{
    return removeCompanyAIKeyIn(shared_from_this());
}

Task<ProjectDetail> WorkspaceStore::setProjectAI(std::int64_t projectId, bool enabled)
{
    return setProjectAIIn(shared_from_this(), projectId, enabled);
}

} // namespace kestrove
