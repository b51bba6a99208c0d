/*
 * Takes the user from the sign-in screen into a workspace, by password, registration, reset code
 * or sample data. The form requests share one path: useServer points the model at the typed
 * address, the store of that moment is copied, the request runs through failureOf, and a QPointer
 * is checked before the model is touched again. They return a sentence to show under the form, or
 * nullopt; nullopt also comes back when the messages went to the form's fields or the model is
 * gone, so it is no proof of success. Success ends in enterWorkspace, except for sendResetCode,
 * which only switches the sign-in mode.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Copy/CopySignUp.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/CompanyMemory.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/TokenStore.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "Platform/Text.h"
#include "Platform/Url.h"

#include <QPointer>

#include <algorithm>

namespace kestrove::app {

namespace {

// Starts with a space because a host name or "The server" is put in front of it.
constexpr std::string_view unreachable = " could not be reached. Check the address and that the API is running.";

// The operation's failure, or none. A cancelled request was given up, not refused: it goes on up.
Task<std::exception_ptr> failureOf(Task<void> operation)
{
    try {
        co_await std::move(operation);
    } catch (const Cancelled&) {
        // The exception also passes through the awaiting method, so a cancelled sign-in neither
        // returns a sentence nor reaches enterWorkspace.
        throw;
    } catch (...) {
        // Handed back as a value, so that the caller can first check that the model still exists
        // and only then turn the failure into text.
        co_return std::current_exception();
    }
    co_return nullptr;
}

// `error` must not be null: std::rethrow_exception requires a real exception.
std::string describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "The operation could not be completed.";
    }
}

// An exception_ptr hides its type, so it is rethrown to find out; the returned copy stays valid
// after the handler ends. Null is not allowed here either.
std::optional<WorkspaceError> asWorkspaceError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WorkspaceError& failure) {
        return failure;
    } catch (...) {
        return std::nullopt;
    }
}

using FieldErrorsSetter = void (AppModel::*)(std::map<std::string, std::string>);

// The sentence under a form whose request failed; the messages of its fields go to `setFields`.
std::optional<std::string> refusedForm(AppModel& model, std::exception_ptr failure, const std::set<std::string>& keys,
                                       const std::string& serverURL, FieldErrorsSetter setFields)
{
    const auto error = asWorkspaceError(failure);
    if (!error) return describe(failure);
    auto [fields, message] = model.splitFieldErrors(*error, keys, serverURL);
    (model.*setFields)(std::move(fields));
    // nullopt when each message belongs to one of the form's own fields.
    return message;
}

} // namespace

// The keys the registration form has a field for. splitFieldErrors puts a message under any other
// key into the sentence below the form.
const std::set<std::string>& AppModel::registrationFieldKeys()
{
    static const std::set<std::string> keys{"name", "email_address", "password", "invitation_code"};
    return keys;
}

const std::set<std::string>& AppModel::resetFieldKeys()
{
    static const std::set<std::string> keys{"code", "password"};
    return keys;
}

void AppModel::useServer(const std::string& serverURL)
{
    State& s = *state_;
    // Entering sample data leaves serverURL unchanged, so the address alone is not enough: without
    // the isSample test, a sign-in from the sample to the same address would go to the sample
    // store.
    if (serverURL == s.serverURL && !s.isSample) return;
    setServerURL(serverURL);
    s.environment.defaults->setText(serverURLKey, serverURL);
    // Stopped explicitly before the swap, since a running request may still hold the old store and
    // keep it alive.
    s.store->stopLiveUpdates();
    setStore(makeStore(serverURL));
    setIsSample(false);
}

std::string AppModel::signInErrorMessage(std::exception_ptr error, const std::string& serverURL)
{
    const auto failure = asWorkspaceError(error);
    if (!failure) return describe(error);
    // Also clears the flag when the server did answer. An error that is not a WorkspaceError has
    // returned above and leaves the flag as it was.
    setServerUnreachable(failure->code() == "offline");
    if (!state_->serverUnreachable) return failure->message();
    const auto url = platform::UrlComponents::parse(serverURL);
    // With the host "localhost" the text begins "localhost could not be reached."; an address that
    // does not parse or has no host gives "The server could not be reached."
    const bool named = url && url->host && !url->host->empty();
    return (named ? *url->host : std::string("The server")) + std::string(unreachable);
}

// Returns all field messages, and a sentence made of those whose key the form does not have. With
// the keys "code" and "password", messages under "password" and "base" both stay in the map, and
// the "base" one also becomes the sentence.
std::pair<std::map<std::string, std::string>, std::optional<std::string>>
AppModel::splitFieldErrors(const WorkspaceError& error, const std::set<std::string>& keys, const std::string& serverURL)
{
    auto errors = error.fieldMessages();
    // Without field messages the error concerns the whole request, so it gets the general
    // sentence, which also updates the unreachable flag.
    if (errors.empty()) return {{}, signInErrorMessage(std::make_exception_ptr(error), serverURL)};
    std::vector<std::string> loose;
    for (const auto& [key, sentence] : errors)
        if (!keys.contains(key)) loose.push_back(sentence);
    if (loose.empty()) return {std::move(errors), std::nullopt};
    // Sorted by text, so the sentence follows the wording and not the order of the keys.
    std::sort(loose.begin(), loose.end());
    std::string message;
    for (const auto& sentence : loose) message += (message.empty() ? "" : " ") + sentence;
    return {std::move(errors), std::move(message)};
}

Task<std::optional<std::string>> AppModel::signIn(std::string emailAddress, std::string password,
                                                  std::string serverURL)
{
    // The model can be destroyed while the request is awaited; the QPointer then reads null, and
    // `this` must not be used any more.
    const QPointer<AppModel> alive(this);
    setServerUnreachable(false);
    useServer(serverURL);
    // A copy of its own, because state_->store may be replaced during the wait.
    const auto store = state_->store;
    auto signingIn = store->signIn(std::move(emailAddress), std::move(password));
    const auto failure = co_await failureOf(std::move(signingIn));
    if (!alive) co_return std::nullopt;
    if (failure) co_return signInErrorMessage(failure, serverURL);
    enterWorkspace();
    co_return std::nullopt;
}

Task<std::optional<std::string>> AppModel::register_(NewRegistration registration, std::string serverURL)
{
    const QPointer<AppModel> alive(this);
    setRegistrationFieldErrors({});
    setServerUnreachable(false);
    useServer(serverURL);
    // Read before the registration is moved into the store; afterwards its choice can't be relied
    // on.
    const bool joinedWithCode =
        std::holds_alternative<RegistrationChoice::Invitation>(registration.choice.value);
    const auto store = state_->store;
    auto registering = store->register_(std::move(registration));
    const auto failure = co_await failureOf(std::move(registering));
    if (!alive) co_return std::nullopt;
    if (!failure) {
        enterWorkspace();
        // Must follow enterWorkspace, which sets the setup from loadSetup and would overwrite the
        // progress begun here.
        beginSetup(joinedWithCode);
        co_return std::nullopt;
    }
    co_return refusedForm(*this, failure, registrationFieldKeys(), serverURL, &AppModel::setRegistrationFieldErrors);
}

void AppModel::beginSetup(bool joinedWithCode)
{
    const auto& company = state_->store->currentCompany();
    // The setup journey is only for a member of a real company: the sample, a session without a
    // company and a guest get none.
    if (state_->isSample || !company || isGuest()) return;
    const auto companyId = company->id;
    setSetup(SetupProgress(joinedWithCode ? SetupStart::joinedWithCode : SetupStart::createdCompany));
    saveSetup();
    setSetupCompanyId(companyId);
    // Reads the progress back from the state, so setSetup must have run before.
    setSetupStop(state_->setup->nextStop());
}

Task<std::optional<std::string>> AppModel::sendResetCode(std::string emailAddress, std::string serverURL)
{
    const QPointer<AppModel> alive(this);
    useServer(serverURL);
    const auto store = state_->store;
    // Not moved, because the address is needed again for the ResetRequest below.
    auto asking = store->requestPasswordReset(emailAddress);
    const auto failure = co_await failureOf(std::move(asking));
    if (!alive) co_return std::nullopt;
    if (failure) co_return signInErrorMessage(failure, serverURL);
    setResetRequest(ResetRequest{platform::trimmed(emailAddress), state_->environment.wallClock->now()});
    setSignInMode(SignInMode::resetPassword);
    co_return std::nullopt;
}

Task<std::optional<std::string>> AppModel::resetPassword(std::string emailAddress, std::string code,
                                                         std::string password, std::string serverURL)
{
    const QPointer<AppModel> alive(this);
    setResetFieldErrors({});
    useServer(serverURL);
    const auto store = state_->store;
    auto resetting = store->resetPassword(std::move(emailAddress), std::move(code), std::move(password));
    const auto failure = co_await failureOf(std::move(resetting));
    if (!alive) co_return std::nullopt;
    if (!failure) {
        setResetRequest(std::nullopt);
        // A successful reset counts as a sign-in: the workspace opens without asking for the new
        // password again.
        enterWorkspace();
        showToast(std::string(Copy::PasswordReset::passwordSet), Tone::positive, "checkmark.circle");
        co_return std::nullopt;
    }
    co_return refusedForm(*this, failure, resetFieldKeys(), serverURL, &AppModel::setResetFieldErrors);
}

// Not a coroutine: the store and the time zone are read at the call, not when the task later runs.
Task<void> AppModel::sendTimeZone()
{
    return state_->store->matchBriefTimeZone(state_->environment.calendar().identifier());
}

void AppModel::enterWorkspace()
{
    State& s = *state_;
    // Destination, path and setup are set before the phase, so that the workspace does not first
    // appear with those of an earlier session.
    setDestination(landingDestination());
    setPath({});
    setSetup(loadSetup());
    setPhase(Phase::workspace);
    beginWorkspace();
    retryHeldLinks();
    // Not kept and never cancelled; it holds the store of this moment.
    if (!s.isSample) spawn<void>(executor(), sendTimeZone());
}

Task<void> AppModel::enterSampleData(bool asGuest)
{
    const QPointer<AppModel> alive(this);
    State& s = *state_;
    const auto wall = s.environment.wallClock;
    // Captures the clock and not the model, since the store and transport that keep this function
    // may outlive the model.
    const auto clock = [wall] { return wall->now(); };
    auto transport = std::make_shared<SampleTransport>(asGuest, clock);
    APIClient client(std::string(sampleServerURL), std::nullopt,
                     s.sampleStaging ? s.sampleStaging(transport) : std::shared_ptr<HTTPTransport>(transport));
    // Tokens and company memory stay in memory, so the sample session does not touch those kept
    // for a real server.
    auto sample = WorkspaceStore::make(executor(), std::move(client), std::make_shared<InMemoryTokenStore>(),
                                       std::nullopt, clock, std::make_shared<InMemoryCompanyMemory>(), nullptr);
    s.store->stopLiveUpdates();
    // serverURL is left alone; signOut and useServer rely on it to get back to a real store.
    setStore(sample);
    setIsSample(true);
    auto signingIn = sample->signIn(std::string(sampleEmailAddress), std::string(samplePassword));
    const auto failure = co_await failureOf(std::move(signingIn));
    if (!alive) co_return;
    // If the sample sign-in fails, for instance through a staged transport, the store is filled
    // directly and the workspace opens all the same.
    if (failure) sample->seedSampleData();
    enterWorkspace();
}

void AppModel::setSampleStaging(SampleStaging staging)
{
    state_->sampleStaging = std::move(staging);
}

void AppModel::stageSignInScreen(SignInMode mode)
{
    // Has to come first: signOut sets the mode to signIn and would undo the mode asked for.
    signOut();
    setResetRequest(ResetRequest{std::string(sampleEmailAddress), state_->environment.wallClock->now()});
    setSignInMode(mode);
}

} // namespace kestrove::app
