/*
 * Moves the user between companies and resets what belonged to the previous one. Starting and
 * joining share enterCompany, which runs the request through perform and then names the company in
 * a toast; leaving follows the same pattern with a membership id. companyChanged clears sheets,
 * drafts and requests and returns to the overview, with a flag raised meanwhile that
 * isChangingCompany exposes. The coroutines hold the model by QPointer and check it again after
 * each wait before using it.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>

#include <utility>

namespace kestrove::app {

namespace {

using CompanyAnswer = std::shared_ptr<std::optional<CompanyRef>>;

// Sheets of company work; a change of company leaves the connect sheets, the work places and the
// company sheets themselves open.
bool closesOnCompanyChange(const WorkspaceSheet& sheet)
{
    return !std::holds_alternative<WorkspaceSheet::ConnectAgent>(sheet.value) &&
           !std::holds_alternative<WorkspaceSheet::ConnectOtherServer>(sheet.value) &&
           !std::holds_alternative<WorkspaceSheet::WhereWorkHappens>(sheet.value) &&
           !std::holds_alternative<WorkspaceSheet::StartCompany>(sheet.value) &&
           !std::holds_alternative<WorkspaceSheet::JoinCompany>(sheet.value);
}

// The answer is filled only when the request succeeds; an exception leaves it empty.
Task<void> noteCompany(Task<CompanyRef> request, CompanyAnswer answer)
{
    *answer = co_await std::move(request);
}

// The toast needs the company's name, which is known only from the answer. So perform gets no
// message, and the toast is shown here afterwards.
Task<bool> enterCompany(QPointer<AppModel> model, std::function<Task<CompanyRef>()> request,
                        std::function<std::string(const CompanyRef&)> toast)
{
    if (!model) co_return false;
    // Shared between the operation, which fills it, and this coroutine, which reads it after
    // perform is done.
    auto answer = std::make_shared<std::optional<CompanyRef>>();
    AppModel::Operation operation = [request, answer] { return noteCompany(request(), answer); };
    auto performing = model->perform(std::nullopt, std::move(operation));
    const bool entered = co_await std::move(performing);
    // The model may have been destroyed during the wait. An empty answer means no company came
    // back, so there is nothing to name.
    if (model && *answer) model->showToast(toast(**answer), Tone::positive, "checkmark.circle");
    co_return entered;
}

// Takes the name by value, because the current company may be a different one by the time the
// toast is shown.
Task<void> leave(QPointer<AppModel> model, std::int64_t membershipId, std::string companyName)
{
    if (!model) co_return;
    const auto store = model->store();
    AppModel::Operation operation = [store, membershipId] { return store->removeMember(membershipId); };
    auto performing = model->perform(std::nullopt, std::move(operation));
    const bool left = co_await std::move(performing);
    if (left && model) model->showToast(Copy::Company::leftToast(companyName), Tone::positive, "checkmark.circle");
}

} // namespace

Task<void> AppModel::switchCompany(std::int64_t companyId)
{
    const QPointer<AppModel> alive(this);
    const auto store = state_->store;
    if (const auto& current = store->currentCompany(); current && current->id == companyId) co_return;
    if (state_->destination == Destination::brief()) {
        // Must finish before chooseCompany, while the store is still on the company whose brief
        // was read.
        co_await store->markBriefSeen();
        if (!alive) co_return;
    }
    navigate(Destination::overview());
    co_await store->chooseCompany(companyId);
}

void AppModel::companyChanged()
{
    State& s = *state_;
    if (s.phase != Phase::workspace) return;
    // The previous value is put back at the end, so a nested call does not lower the flag while an
    // outer one is still working.
    const bool wasChanging = std::exchange(s.changingCompany, true);
    if (s.sheet && closesOnCompanyChange(*s.sheet)) setSheet(std::nullopt);
    setShareRequest(std::nullopt);
    setFocusedInboxKey(std::nullopt);
    setReviewRun(nullptr);
    setInjectedHold(std::nullopt);
    setProjectSettingsRequest(std::nullopt);
    setCategoryDraft(std::nullopt);
    setDeletingCategory(std::nullopt);
    setRenamingProject(std::nullopt);
    // A journey shown for another company goes; its progress stays saved under that company.
    const auto& current = s.store->currentCompany();
    // The stop survives only when both ids exist and match: with setup for company 7 it stays if 7
    // is current, and goes if 9 is current or there is none.
    if (!(s.setupCompanyId && current && *s.setupCompanyId == current->id)) setSetupStop(std::nullopt);
    setSetup(loadSetup());
    loadRecordingMemory();
    askForCatchUp(true);
    navigate(Destination::overview());
    s.changingCompany = wasChanging;
}

bool AppModel::isChangingCompany() const
{
    return state_->changingCompany;
}

Task<bool> AppModel::startCompany(std::string name)
{
    // The name is captured by value and passed on each call, so the request can be made again.
    return enterCompany(QPointer<AppModel>(this),
                        [store = state_->store, name] { return store->createCompany(name); },
                        [](const CompanyRef& company) { return Copy::Company::startedToast(company.name); });
}

Task<bool> AppModel::joinCompany(std::string code)
{
    return enterCompany(QPointer<AppModel>(this), [store = state_->store, code] { return store->joinCompany(code); },
                        [](const CompanyRef& company) {
                            return company.isGuest() ? Copy::Company::guestToast(company.name)
                                                     : Copy::Company::joinedToast(company.name);
                        });
}

Task<void> AppModel::leaveCompany(std::int64_t membershipId)
{
    const auto& current = state_->store->currentCompany();
    if (!current) return nothingToDo();
    // Copies the name out of the store's record before the membership is removed.
    return leave(QPointer<AppModel>(this), membershipId, current->name);
}

} // namespace kestrove::app
