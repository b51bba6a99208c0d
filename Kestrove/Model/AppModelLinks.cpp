/*
 * Receives links from outside the app and acts on them now or holds them until they can be used.
 * Connect links are routed by phase, sample state and server address; app links open a task or a
 * question once the workspace is free. One link of each kind can be held, and a newer one replaces
 * it. retryHeldLinks tries both again.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Agents/ConnectRoute.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Records/Inbox.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <variant>

namespace kestrove::app {

namespace {

using namespace std::chrono_literals;

// A held app link this old or older is stale when it is finally tried.
constexpr auto appLinkLifetime = 300s;
// Closing and reopening the sheet of the same request lets it start from its beginning.
constexpr auto reopenDelay = 100ms;

ConnectRoute::Standing standing(AppPhase phase)
{
    switch (phase) {
    case AppPhase::launching: return ConnectRoute::Standing::launching;
    case AppPhase::signedOut: return ConnectRoute::Standing::signedOut;
    case AppPhase::workspace: return ConnectRoute::Standing::signedIn;
    }
    // Reached only by a value outside the named phases, which is treated like launching.
    return ConnectRoute::Standing::launching;
}

// An inbox that is not loaded counts as lacking the key, which makes the caller reload it.
bool inboxHasKey(const WorkspaceStore& store, const std::string& key)
{
    const auto inbox = store.inbox();
    if (!inbox) return false;
    return std::any_of(inbox->items.begin(), inbox->items.end(), [&key](const InboxItem& item) { return item.key == key; });
}

// A Task page on top of the company overview.
void openLinkedTask(AppModel& model, std::int64_t taskId)
{
    model.setIsCommandBarPresented(false);
    const auto& path = model.path();
    // The task is already on top, so the path beneath it is kept instead of being rebuilt from the
    // overview.
    if (!path.empty() && path.back().id == taskId) return;
    model.navigate(Destination::overview());
    model.openTask(taskId);
}

void focusInDecisions(AppModel& model, std::string key)
{
    model.setIsCommandBarPresented(false);
    // Set before navigating, so the key is already in place when the destination changes.
    model.setFocusedInboxKey(std::move(key));
    model.navigate(Destination::decisions());
}

// The question's item may only be missing from an older inbox: reload once, then focus it, or
// open its Task when it is still not there.
Task<void> openQuestionAfterReload(QPointer<AppModel> model, std::shared_ptr<WorkspaceStore> store, std::string key,
                                   std::int64_t taskId)
{
    co_await store->loadInbox();
    // The user may have signed out or the model may be gone after the reload; the link is then
    // dropped.
    if (!model || model->phase() != AppPhase::workspace) co_return;
    if (inboxHasKey(*model->store(), key))
        focusInDecisions(*model, std::move(key));
    else
        openLinkedTask(*model, taskId);
}

void presentConnectSheet(AppModel& model, WorkspaceSheet sheet)
{
    // A different sheet, or none, can be replaced directly; only an equal one needs to be closed
    // and reopened.
    if (model.sheet() != sheet) {
        model.setSheet(std::move(sheet));
        return;
    }
    model.setSheet(std::nullopt);
    model.executor()->postAfter(reopenDelay, [model = QPointer<AppModel>(&model), sheet = std::move(sheet)] {
        // During the 100 ms another sheet may have opened or a new connect link may be waiting;
        // either takes precedence over reopening this one.
        if (model && !model->sheet() && !model->pendingConnect()) model->setSheet(sheet);
    });
}

} // namespace

void AppModel::handleURL(std::string_view url)
{
    // Connect links are tried first. A URL that neither parser accepts is ignored, without asking
    // for the app to come forward.
    if (auto link = ConnectLink::parse(url)) {
        emit activationRequested();
        handleConnect(std::move(*link));
        return;
    }
    if (auto link = AppLink::parse(url)) {
        emit activationRequested();
        // Stored even when it can be used at once, so that immediate and later handling share one
        // path. The time noted here is what its age is measured from.
        state_->pendingAppLink = PendingAppLink{std::move(*link), state_->environment.wallClock->now()};
        handlePendingAppLink();
    }
}

void AppModel::handleConnect(ConnectLink link)
{
    State& s = *state_;
    // Cleared first, so that a link is held afterwards only if the route below puts it back. Hold
    // and SignInFirst do; the other routes use it up.
    setPendingConnect(std::nullopt);
    // Decided before the visitor runs, because some branches move `link` away.
    const auto route = ConnectRoute::decide(link, standing(s.phase), s.isSample, s.serverURL);
    std::visit(
        [&](const auto& choice) {
            using Choice = std::decay_t<decltype(choice)>;
            if constexpr (std::is_same_v<Choice, ConnectRoute::Hold>) {
                setPendingConnect(std::move(link));
            } else if constexpr (std::is_same_v<Choice, ConnectRoute::SampleCannotConnect>) {
                showToast(std::string(Copy::Agents::sampleCannotConnect), Tone::neutral, "lock");
            } else if constexpr (std::is_same_v<Choice, ConnectRoute::SignInFirst>) {
                setPendingConnect(std::move(link));
                setSheet(std::nullopt);
            } else if constexpr (std::is_same_v<Choice, ConnectRoute::Approve>) {
                setIsCommandBarPresented(false);
                presentConnectSheet(*this, WorkspaceSheet{WorkspaceSheet::ConnectAgent{std::move(link)}});
            } else {
                setIsCommandBarPresented(false);
                setSheet(WorkspaceSheet{WorkspaceSheet::ConnectOtherServer{choice.host}});
            }
        },
        route.value);
}

void AppModel::handlePendingAppLink()
{
    State& s = *state_;
    // Returning here leaves the link held. An open sheet or a waiting connect link goes first, and
    // the app link waits for the next attempt.
    if (s.phase != AppPhase::workspace || s.sheet || s.pendingConnect || !s.pendingAppLink) return;
    // Used up from here on, whatever follows.
    const PendingAppLink held = std::move(*s.pendingAppLink);
    s.pendingAppLink.reset();

    if (s.isSample) return;
    // A link received 299 seconds ago still opens; at 300 it is dropped.
    if (s.environment.wallClock->now() - held.at >= appLinkLifetime) return;
    // A link that names no server is accepted; one that names a different server is dropped.
    if (const auto server = held.link.server(); server && !ConnectLink::isSameServer(*server, s.serverURL)) return;

    if (const auto* task = std::get_if<AppLink::Task>(&held.link.value)) {
        openLinkedTask(*this, task->id);
    } else if (const auto* question = std::get_if<AppLink::Question>(&held.link.value)) {
        // Relies on a question link having an inbox key; the optional is not tested.
        auto key = *held.link.inboxKey();
        // Guests go straight to the task, without the inbox being looked up.
        if (isGuest()) {
            openLinkedTask(*this, question->taskId);
        } else if (inboxHasKey(*s.store, key)) {
            focusInDecisions(*this, std::move(key));
        } else {
            spawn(executor(), openQuestionAfterReload(QPointer<AppModel>(this), s.store, std::move(key), question->taskId));
        }
    }
    // An open link only brings the app to the front.
}

void AppModel::retryHeldLinks()
{
    // Works on a copy, since handleConnect clears the held link. It runs first: if it opens a
    // sheet or holds the link again, handlePendingAppLink leaves the app link for later.
    if (auto link = state_->pendingConnect) handleConnect(std::move(*link));
    handlePendingAppLink();
}

} // namespace kestrove::app
