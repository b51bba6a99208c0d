/*
 * Builds the store and carries the reads and writes of its state. Reading an observed value first
 * reports the access and then returns a reference into State; setting or editing one puts
 * willChange before the write and didChange after it. Two writes do more: a client with another
 * token raises sessionGeneration, and a set that takes the connection from offline to online
 * retries captures. Plain values skip all of this. Derived reads such as inbox() and
 * pollInterval() go through the observed getters, so tracking them tracks what they are made from.
 */
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include "Platform/Text.h"

#include <atomic>
#include <type_traits>

namespace kestrove {
namespace {

// The change test of each kind of value: equal values write silently. The client, the cache and
// the live timings have none: every write of them notifies.
template <class T>
bool unchanged(const T& stored, const T& value)
{
    return stored == value;
}
// For their exact types these plain functions win over the template, so no operator== is looked
// up. A new observed type without == needs an overload here, or its setter will not compile.
bool unchanged(const APIClient&, const APIClient&) { return false; }
bool unchanged(const std::optional<SnapshotCache>&, const std::optional<SnapshotCache>&) { return false; }
bool unchanged(const LiveTimings&, const LiveTimings&) { return false; }

platform::Instant systemNow()
{
    return std::chrono::system_clock::now();
}

} // namespace

// Numbers handles from 1 upwards: the first gets 1, the second 2. The counter serves the whole
// process and is atomic, so threads making handles at once still get different numbers.
JobHandle JobHandle::of(TaskHandle<void> handle)
{
    static std::atomic<std::uint64_t> nextId{1};
    return JobHandle{std::move(handle), nextId++};
}

// An empty clock is replaced by the system clock, so clock() can be called without a test. The
// other arguments are kept as given, null included.
WorkspaceStore::State::State(std::shared_ptr<Executor> executor, APIClient client,
                             std::shared_ptr<TokenStore> tokenStore, std::optional<SnapshotCache> cache, Clock clock,
                             std::shared_ptr<CompanyMemory> companyMemory,
                             std::shared_ptr<WebSocketTransport> liveTransport)
    : executor(std::move(executor)), tokenStore(std::move(tokenStore)), companyMemory(std::move(companyMemory)),
      clock(clock ? std::move(clock) : Clock(&systemNow)), liveTransport(std::move(liveTransport)),
      client(std::move(client)), cache(std::move(cache))
{
}

// The store has to be owned by a shared_ptr, because methods such as loadTaskCommits() call
// shared_from_this().
std::shared_ptr<WorkspaceStore> WorkspaceStore::make(std::shared_ptr<Executor> executor, APIClient client,
                                                     std::shared_ptr<TokenStore> tokenStore,
                                                     std::optional<SnapshotCache> cache, Clock clock,
                                                     std::shared_ptr<CompanyMemory> companyMemory,
                                                     std::shared_ptr<WebSocketTransport> liveTransport)
{
    return std::make_shared<WorkspaceStore>(Private{}, std::move(executor), std::move(client), std::move(tokenStore),
                                            std::move(cache), std::move(clock), std::move(companyMemory),
                                            std::move(liveTransport));
}

WorkspaceStore::WorkspaceStore(Private, std::shared_ptr<Executor> executor, APIClient client,
                               std::shared_ptr<TokenStore> tokenStore, std::optional<SnapshotCache> cache, Clock clock,
                               std::shared_ptr<CompanyMemory> companyMemory,
                               std::shared_ptr<WebSocketTransport> liveTransport)
    : state_(std::make_unique<State>(std::move(executor), std::move(client), std::move(tokenStore), std::move(cache),
                                     std::move(clock), std::move(companyMemory), std::move(liveTransport)))
{
}

// Defaulted here, where State is complete; a unique_ptr cannot delete a type that is only
// declared.
WorkspaceStore::~WorkspaceStore() = default;

// An equal value notifies nobody, yet it still replaces the stored one unless T is integral, so
// any part that == leaves out is kept current.
template <class T>
void WorkspaceStore::writeObserved(StoreProperty property, T& stored, T value)
{
    if (unchanged(stored, value)) {
        if constexpr (!std::is_integral_v<T>) stored = std::move(value);
        return;
    }
    observation_.willChange(property);
    if constexpr (std::is_same_v<T, ConnectionState>) {
        // Worked out before the move, which overwrites the old state. The retry then runs with the
        // new connection in place but ahead of didChange.
        const bool returned = stored.isOffline() && value.isOnline();
        stored = std::move(value);
        if (returned) retryCapturesOnReturn();
    } else if constexpr (std::is_same_v<T, APIClient>) {
        // A request answered for another token belongs to a session already left.
        if (stored.token != value.token) ++state_->sessionGeneration;
        // Has to follow the token comparison, as the old token is gone afterwards. A client with
        // the same token notifies but keeps the generation.
        stored = std::move(value);
    } else {
        stored = std::move(value);
    }
    observation_.didChange(property);
}

// Changes the value in place and compares nothing, so it notifies even when edit is empty or
// alters nothing. It does not look for a return from offline: only setConnection() retries the
// captures.
template <class T>
void WorkspaceStore::editObserved(StoreProperty property, T& stored, const std::function<void(T&)>& edit)
{
    observation_.willChange(property);
    if constexpr (std::is_same_v<T, APIClient>) {
        // A copy, since edit may change the client's token in place and the old one is needed for
        // the comparison.
        const auto token = stored.token;
        if (edit) edit(stored);
        if (stored.token != token) ++state_->sessionGeneration;
    } else {
        if (edit) edit(stored);
    }
    observation_.didChange(property);
}

// One name serves as getter, StoreProperty enumerator and State field, so all three must match.
// The type comes last as __VA_ARGS__ because a type such as a map may contain commas. The getter's
// reference shows later writes too; copy the value to keep it as it was.
#define KESTROVE_STORE_DEFINE_OBSERVED(name, Name, ...)                                                       \
    const __VA_ARGS__& WorkspaceStore::name() const                                                           \
    {                                                                                                         \
        observation_.access(StoreProperty::name);                                                             \
        return state_->name;                                                                                  \
    }                                                                                                         \
    void WorkspaceStore::set##Name(__VA_ARGS__ value)                                                         \
    {                                                                                                         \
        writeObserved<__VA_ARGS__>(StoreProperty::name, state_->name, std::move(value));                      \
    }                                                                                                         \
    void WorkspaceStore::edit##Name(const std::function<void(__VA_ARGS__&)>& edit)                            \
    {                                                                                                         \
        editObserved<__VA_ARGS__>(StoreProperty::name, state_->name, edit);                                   \
    }
// This expansion also instantiates writeObserved and editObserved for each observed type, which is
// why the templates can stay in a source file.
KESTROVE_STORE_OBSERVED(KESTROVE_STORE_DEFINE_OBSERVED)
#undef KESTROVE_STORE_DEFINE_OBSERVED

#define KESTROVE_STORE_DEFINE_PLAIN(name, ...)                                                                \
    __VA_ARGS__& WorkspaceStore::name() { return state_->name; }                                              \
    const __VA_ARGS__& WorkspaceStore::name() const { return state_->name; }
KESTROVE_STORE_PLAIN(KESTROVE_STORE_DEFINE_PLAIN)
#undef KESTROVE_STORE_DEFINE_PLAIN

const std::shared_ptr<Executor>& WorkspaceStore::executor() const noexcept { return state_->executor; }
const std::shared_ptr<TokenStore>& WorkspaceStore::tokenStore() const noexcept { return state_->tokenStore; }
const std::shared_ptr<CompanyMemory>& WorkspaceStore::companyMemory() const noexcept { return state_->companyMemory; }
const WorkspaceStore::Clock& WorkspaceStore::clock() const noexcept { return state_->clock; }
const std::shared_ptr<WebSocketTransport>& WorkspaceStore::liveTransport() const noexcept
{
    return state_->liveTransport;
}
std::int64_t WorkspaceStore::sessionGeneration() const noexcept { return state_->sessionGeneration; }

// The received inbox without the entries being sent or already answered. The filtered result is
// kept in inboxMade, so a reference to it holds only until a later call remakes or drops it.
const std::optional<Inbox>& WorkspaceStore::inbox() const
{
    // Read first, so that a caller's tracking notes all three.
    const auto& received = receivedInbox();
    const auto& sending = sendingInboxKeys();
    const auto& answered = answeredInboxKeys();
    // Nothing to leave out, as nearly always: the inbox as received, not a copy.
    if (!received || (sending.empty() && answered.empty())) {
        state_->inboxMade.reset();
        return received;
    }
    // Counts stand in for comparing contents. If the kept inbox was made from {4, 2, 1} and the
    // counts are still that, it is returned; once a new sending key makes them {4, 3, 1}, it is
    // made again.
    const std::array<std::uint64_t, 3> from{observation_.changeCount(StoreProperty::receivedInbox),
                                            observation_.changeCount(StoreProperty::sendingInboxKeys),
                                            observation_.changeCount(StoreProperty::answeredInboxKeys)};
    auto& made = state_->inboxMade;
    if (made && made->from == from) return made->inbox;
    // With a, b and c received, a being sent and b answered, settled holds a and b, and c is left.
    // A key in both tables counts once.
    KeySet settled = sending;
    for (const auto& [key, moment] : answered) settled.insert(key);
    made = State::InboxMade{from, received->removingKeys(settled)};
    return made->inbox;
}

// Counts what inbox() shows, so an entry being sent is already left out. Until an inbox is held,
// the overview's figure stands in, and without either the count is 0.
std::int64_t WorkspaceStore::inboxCount() const
{
    if (const auto& shown = inbox()) return shown->waitingCount();
    if (const auto& held = overview()) return held->board.decisions;
    return 0;
}

std::optional<platform::Instant> WorkspaceStore::lastSyncedAt() const
{
    return connection().lastSyncedAt();
}

Duration WorkspaceStore::pollInterval() const
{
    return liveTimings().pollWhileDown;
}

// Looks only at what is held and loads nothing; null means no detail for that project. The pointer
// leads into the store's own table, so don't keep it across a co_await or an edit.
const ProjectDetail* WorkspaceStore::projectDetail(const TaskDetail& task) const
{
    const auto& details = projectDetails();
    const auto found = details.find(task.projectId);
    return found == details.end() ? nullptr : &found->second;
}

// The table is keyed by id, so this walks all of it. Case is ignored: "abc" finds "ABC".
const ProjectDetail* WorkspaceStore::projectDetailByKey(std::string_view key) const
{
    for (const auto& [id, detail] : projectDetails())
        if (platform::caseInsensitiveCompare(detail.key, key) == 0) return &detail;
    return nullptr;
}

const TaskDetail* WorkspaceStore::taskDetailByIdentifier(std::string_view identifier) const
{
    for (const auto& [id, detail] : taskDetails())
        if (platform::caseInsensitiveCompare(detail.identifier, identifier) == 0) return &detail;
    return nullptr;
}

} // namespace kestrove
