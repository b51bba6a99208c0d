/*
 * Takes the store into and out of a session and keeps token, account, current company and
 * snapshots in step. Sign-in, registration and password reset share one path: save the token, give
 * it to the client, apply the account, load the workspace. start takes up a saved token instead
 * and shows snapshots before loading. Whichever way an account arrives, applyAccount settles the
 * current company. The public methods pass shared_from_this() into the coroutines, so the store
 * must be owned by a shared_ptr and lives until they finish.
 */
#include "KestroveKit/Store/WorkspaceStoreSession.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/TokenStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

#include <exception>
#include <utility>

namespace kestrove {
namespace detail {

// The makers give a fresh task at each call, so companyData can run twice. With a company already
// chosen both loads run together; if the epoch moves meanwhile, the company data was asked for the
// old company and is loaded again. Example: company 3 is held and the account now lists 8 alone,
// so companyData runs for 3, then for 8.
Task<void> loadWorkspaceWith(std::shared_ptr<WorkspaceStore> store, LoadMaker account, LoadMaker companyData)
{
    if (store->currentCompany()) {
        const auto epoch = store->companyEpoch();
        std::vector<Task<void>> loads;
        loads.push_back(account());
        if (companyData) loads.push_back(companyData());
        co_await store->runTogether(std::move(loads));
        if (store->companyEpoch() == epoch) co_return;
    } else {
        co_await account();
    }
    // loadCached never throws, so a session that ended during the account load shows here in the
    // connection.
    if (store->connection().isSignedOut()) co_return;
    if (store->currentCompany() && companyData) co_await companyData();
}

// No snapshot is shown first; one is applied when the request fails offline. The loader applies
// the account before saving its body, so a folder removed by applyAccount still receives the new
// account's snapshot afterwards.
Task<void> loadAccountCached(std::shared_ptr<WorkspaceStore> store)
{
    co_await store->loadCached(cachedLoadInto(*store, API::account(), SnapshotKey::account(),
                                              [](WorkspaceStore& held, Account account) {
                                                  held.applyAccount(std::move(account));
                                              }));
}

} // namespace detail

namespace {

WorkspaceError sessionFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& refusal) {
        // Whatever its status: a refused sign-in is not an ended session.
        return WorkspaceError::api(refusal);
    } catch (...) {
        return WorkspaceError::from(std::current_exception());
    }
}

// Works on its own copy of the client, so the store's client never takes up the unsaved token.
// Errors are swallowed to let the caller report the failure that led here.
Task<void> endGrantedSession(APIClient client, std::string token)
{
    client.token = std::move(token);
    try {
        co_await client.send(API::signOut());
    } catch (...) {
    }
}

// Failures are kept in an exception_ptr because a catch handler cannot contain co_await, and
// ending the granted session has to await.
Task<void> establishSessionIn(std::shared_ptr<WorkspaceStore> store, Endpoint<SessionGrant> request)
{
    store->setConnection(ConnectionState::connecting());
    std::optional<SessionGrant> grant;
    std::exception_ptr failure;
    try {
        // request, not send: send would read a 401 as the end of a session, while here it is a
        // refused sign-in.
        grant.emplace(std::move((co_await store->request(std::move(request))).value));
    } catch (...) {
        failure = std::current_exception();
    }
    if (grant) {
        try {
            store->tokenStore()->save(grant->token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The server's session would otherwise live on with nobody holding its token.
            co_await endGrantedSession(store->client(), grant->token);
        }
    }
    if (failure) {
        store->setConnection(ConnectionState::signedOut());
        throw sessionFailure(failure);
    }
    const auto token = grant->token;
    // Requests copy the client as they start, so the token must be in place before loadWorkspace
    // sends any.
    store->editClient([&token](APIClient& client) { client.token = token; });
    store->applyAccount(std::move(grant->user));
    store->markOnline();
    co_await store->loadWorkspace();
}

Task<void> requestPasswordResetIn(std::shared_ptr<WorkspaceStore> store, std::string emailAddress)
{
    std::exception_ptr failure;
    try {
        co_await store->request(API::requestPasswordReset(platform::trimmed(emailAddress)));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) throw sessionFailure(failure);
}

Task<void> startIn(std::shared_ptr<WorkspaceStore> store)
{
    if (!store->tokenStore()->load()) {
        store->setConnection(ConnectionState::signedOut());
        co_return;
    }
    store->restoreFromCache();
    co_await store->loadWorkspace();
}

Task<void> signOutIn(std::shared_ptr<WorkspaceStore> store)
{
    if (store->client().token) {
        try {
            const APIClient client = store->client();
            co_await client.send(API::signOut());
        } catch (...) {
            // The local session is forgotten all the same.
        }
    }
    store->resetSession();
}

Task<void> switchServerIn(std::shared_ptr<WorkspaceStore> store, std::string baseURL,
                          std::optional<SnapshotCache> cache, std::shared_ptr<TokenStore> tokenStore)
{
    // Signing out comes first because its request has to reach the old server with the old token.
    // A null tokenStore keeps the present one, whereas an empty cache leaves the store without a
    // cache.
    co_await store->signOut();
    store->companyMemory()->write(std::nullopt);
    store->editClient([&baseURL](APIClient& client) { client.baseURL = baseURL; });
    store->setCache(std::move(cache));
    if (tokenStore) store->replaceTokenStore(std::move(tokenStore));
}

// An id the account does not list changes nothing; the id already current still goes through the
// reset and reload.
Task<void> chooseCompanyIn(std::shared_ptr<WorkspaceStore> store, std::int64_t companyId)
{
    if (!store->account()) co_return;
    std::optional<CompanyRef> chosen;
    for (const auto& company : store->account()->companies) {
        if (company.id == companyId) {
            chosen = company;
            break;
        }
    }
    if (!chosen) co_return;
    store->reset();
    if (const auto& held = store->cache()) held->removeFolder();
    store->setCurrentCompany(chosen);
    store->editClient([companyId](APIClient& client) { client.companyId = companyId; });
    // Written before the reload, since applyAccount reads it when the account arrives. With
    // companies 3 and 8 and 8 chosen here, an empty memory would send the store back to 3.
    store->companyMemory()->write(companyId);
    store->restartLiveUpdates();
    co_await store->loadWorkspace();
}

template <class Value, class Apply>
void showSnapshot(const SnapshotCache& cache, const SnapshotKey& key, const Endpoint<Value>& endpoint, Apply apply)
{
    if (auto snapshot = cache.load(key, endpoint)) apply(std::move(snapshot->value));
}

} // namespace

// True means the account snapshot was applied, even if it names no company. False covers no token,
// no cache and no account snapshot; in the last two the client has the token and the connection is
// left connecting.
bool WorkspaceStore::restoreFromCache()
{
    const auto token = state_->tokenStore->load();
    if (!token) {
        setConnection(ConnectionState::signedOut());
        return false;
    }
    editClient([&token](APIClient& client) { client.token = token; });
    setConnection(ConnectionState::connecting());
    const auto& held = cache();
    if (!held) return false;
    // Without it nothing is shown, but the other snapshots stay for the loads to fall back on,
    // each for the company it names.
    auto snapshot = held->load(SnapshotKey::account(), API::account());
    if (!snapshot) {
        // The snapshots that name no company were cached for the company chosen from it.
        setCache(held->doubtingUnnamed());
        return false;
    }
    applyAccount(std::move(snapshot->value));
    if (!currentCompany()) return true;
    // applyAccount may have emptied the folder; read through the cache as it now stands.
    const SnapshotCache snapshots = *detail::companySnapshots(*this);
    // Each resource is filled only while the store holds nothing of it, so a snapshot does not
    // replace what is already there; an empty project or category list counts as nothing held.
    if (!overview()) {
        showSnapshot(snapshots, SnapshotKey::overview(), API::overview(),
                     [this](Overview value) { setOverview(std::move(value)); });
    }
    if (!receivedInbox()) {
        showSnapshot(snapshots, SnapshotKey::inbox(), API::inbox(),
                     [this](Inbox value) { setReceivedInbox(std::move(value)); });
    }
    if (projects().empty()) {
        showSnapshot(snapshots, SnapshotKey::projects(), API::projects(false),
                     [this](std::vector<ProjectSummary> value) { setProjects(std::move(value)); });
    }
    if (categories().empty()) {
        showSnapshot(snapshots, SnapshotKey::projectCategories(), API::projectCategories(),
                     [this](std::vector<ProjectCategory> value) { setCategories(std::move(value)); });
    }
    return true;
}

Task<void> WorkspaceStore::start()
{
    return startIn(shared_from_this());
}

Task<void> WorkspaceStore::loadWorkspace()
{
    auto store = shared_from_this();
    // The lock is not checked: the makers are called inside loadWorkspaceWith, whose own shared
    // pointer keeps the store alive.
    detail::LoadMaker account = [weak = std::weak_ptr<WorkspaceStore>(store)]() -> Task<void> {
        return detail::loadAccountCached(weak.lock());
    };
    detail::LoadMaker companyData = [weak = std::weak_ptr<WorkspaceStore>(store)]() -> Task<void> {
        return weak.lock()->loadCompanyData();
    };
    return detail::loadWorkspaceWith(std::move(store), std::move(account), std::move(companyData));
}

// Picks the remembered company if the account lists it, else the first, else none. With companies
// 3 and 8, a remembered 8 gives 8 and a remembered 5 gives 3. The fallback is not written to
// companyMemory here.
void WorkspaceStore::applyAccount(Account account)
{
    const auto remembered = state_->companyMemory->read();
    std::optional<CompanyRef> chosen;
    for (const auto& company : account.companies) {
        if (remembered && company.id == *remembered) {
            chosen = company;
            break;
        }
    }
    if (!chosen && !account.companies.empty()) chosen = account.companies.front();
    setAccount(std::move(account));

    const auto& before = currentCompany();
    // A first company, with none held before, resets nothing, and the same id keeps the data. The
    // reset comes before the new company is set.
    if (before && (!chosen || chosen->id != before->id)) {
        reset();
        if (const auto& held = cache()) held->removeFolder();
    }
    setCurrentCompany(chosen);
    const auto companyId = chosen ? std::optional<std::int64_t>(chosen->id) : std::nullopt;
    editClient([companyId](APIClient& client) { client.companyId = companyId; });
    if (wantsLiveUpdates() && liveCompanyId() != companyId) restartLiveUpdates();
}

Task<void> WorkspaceStore::signIn(std::string emailAddress, std::string password)
{
    return establishSession(API::signIn(emailAddress, password));
}

Task<void> WorkspaceStore::register_(NewRegistration registration)
{
    registration.name = platform::trimmed(registration.name);
    registration.emailAddress = platform::trimmed(registration.emailAddress);
    // The else branch takes every alternative but NewCompany, so each of those needs a `code`
    // field.
    std::visit([](auto& choice) {
        if constexpr (std::is_same_v<std::decay_t<decltype(choice)>, RegistrationChoice::NewCompany>) {
            choice.name = platform::trimmed(choice.name);
        } else {
            choice.code = platform::trimmed(choice.code);
        }
    }, registration.choice.value);
    return establishSession(API::register_(registration));
}

Task<void> WorkspaceStore::requestPasswordReset(std::string emailAddress)
{
    return requestPasswordResetIn(shared_from_this(), std::move(emailAddress));
}

// A successful reset also signs in: the answer is a session grant and takes the sign-in path.
Task<void> WorkspaceStore::resetPassword(std::string emailAddress, std::string code, std::string password)
{
    return establishSession(
        API::resetPassword(platform::trimmed(emailAddress), PasswordReset::normalizedCode(code), password));
}

Task<void> WorkspaceStore::establishSession(Endpoint<SessionGrant> request)
{
    return establishSessionIn(shared_from_this(), std::move(request));
}

Task<void> WorkspaceStore::signOut()
{
    return signOutIn(shared_from_this());
}

Task<void> WorkspaceStore::switchServer(std::string baseURL, std::optional<SnapshotCache> cache,
                                        std::shared_ptr<TokenStore> tokenStore)
{
    return switchServerIn(shared_from_this(), std::move(baseURL), std::move(cache), std::move(tokenStore));
}

Task<void> WorkspaceStore::chooseCompany(std::int64_t companyId)
{
    return chooseCompanyIn(shared_from_this(), companyId);
}

// Carries no token over from the old store. The pointer must not be null, since the methods here
// use it unchecked.
void WorkspaceStore::replaceTokenStore(std::shared_ptr<TokenStore> tokenStore)
{
    state_->tokenStore = std::move(tokenStore);
}

} // namespace kestrove
