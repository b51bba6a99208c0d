/*
 * Turns the typed texts and messages held in one state struct into what the sign-in form shows and
 * what it may send. An edit goes through the field lookup, so a changed field also loses the
 * message stored under its key. The titles, the submit check and the server check only read what
 * they are given, and nothing here sends a request.
 */
#include "Kestrove/Shell/SignInFormState.h"

#include "KestroveKit/Copy/CopySignUp.h"
#include "KestroveKit/Records/Account.h"
#include "Platform/Text.h"
#include "Platform/Url.h"

namespace kestrove::app {
namespace {

// Only horizontal white space is trimmed: "  " counts as empty and " Ann " as filled. The stored
// text keeps its blanks.
bool filledWithoutBlanks(std::string_view text)
{
    return !platform::trimmed(text, platform::WhiteSpace::horizontal).empty();
}

} // namespace

std::string& SignInFormState::text(SignInField field)
{
    switch (field) {
    case SignInField::name: return name;
    case SignInField::email: return email;
    case SignInField::password: return password;
    case SignInField::companyName: return companyName;
    case SignInField::invitationCode: return invitationCode;
    case SignInField::resetCode: return resetCode;
    case SignInField::newPassword: return newPassword;
    case SignInField::server: return server;
    }
    return server;
}

// The general error line and the note stay as they are. The company name and the server have no
// key, so editing them changes the text alone.
void SignInFormState::edit(SignInField field, std::string value)
{
    text(field) = std::move(value);
    if (const auto key = fieldKey(field)) fieldErrors.erase(std::string(*key));
}

void SignInFormState::clearMessages()
{
    error.reset();
    fieldErrors.clear();
    note.reset();
}

std::optional<std::string_view> fieldKey(SignInField field)
{
    switch (field) {
    case SignInField::name: return "name";
    case SignInField::email: return "email_address";
    // Both password fields share one key, so an edit of either drops a "password" message.
    case SignInField::password:
    case SignInField::newPassword: return "password";
    case SignInField::invitationCode: return "invitation_code";
    case SignInField::resetCode: return "code";
    case SignInField::companyName:
    case SignInField::server: return std::nullopt;
    }
    return std::nullopt;
}

std::string_view formTitle(SignInMode mode)
{
    switch (mode) {
    case SignInMode::signIn: return "Sign in";
    case SignInMode::createAccount: return Copy::SignUp::createAccountTitle;
    case SignInMode::forgotPassword: return Copy::PasswordReset::title;
    case SignInMode::resetPassword: return Copy::PasswordReset::enterCode;
    }
    return "Sign in";
}

std::string formSubtitle(SignInMode mode, std::string_view resetEmail)
{
    switch (mode) {
    case SignInMode::signIn: return "Use your Kestrove account to see where work stands.";
    case SignInMode::createAccount: return std::string(Copy::SignUp::createAccountDetail);
    case SignInMode::forgotPassword: return std::string(Copy::PasswordReset::explanation);
    case SignInMode::resetPassword: return Copy::PasswordReset::codeSent(resetEmail);
    }
    return {};
}

std::string_view submitTitle(SignInMode mode, bool working)
{
    switch (mode) {
    case SignInMode::signIn: return working ? "Signing in" : "Sign in";
    case SignInMode::createAccount:
        return working ? Copy::SignUp::creatingAccount : Copy::SignUp::createAccountButton;
    case SignInMode::forgotPassword: return working ? Copy::PasswordReset::sendingCode : Copy::PasswordReset::sendCode;
    case SignInMode::resetPassword:
        return working ? Copy::PasswordReset::settingPassword : Copy::PasswordReset::setNewPassword;
    }
    return {};
}

bool canSubmit(SignInMode mode, const SignInFormState& form)
{
    switch (mode) {
    // Neither text is trimmed here, so a password made of blanks alone still enables the button.
    case SignInMode::signIn: return !form.email.empty() && !form.password.empty();
    case SignInMode::createAccount:
        // Only the text for the chosen start counts: with an invitation chosen, an empty company
        // name does not hold the button back.
        return filledWithoutBlanks(form.name) && filledWithoutBlanks(form.email) && filledWithoutBlanks(form.password) &&
               filledWithoutBlanks(form.choice == StartChoice::invitation ? form.invitationCode : form.companyName);
    case SignInMode::forgotPassword: return !platform::trimmed(form.email).empty();
    case SignInMode::resetPassword: return !PasswordReset::normalizedCode(form.resetCode).empty() && !form.newPassword.empty();
    }
    return false;
}

// Sets exactly one member of the result: the address, trimmed but otherwise as typed, or the
// message. Text that parses without a scheme gets the message too.
TypedServer typedServerURL(std::string_view server, std::string_view defaultServerURL)
{
    const auto text = platform::trimmed(server, platform::WhiteSpace::horizontal);
    if (const auto parts = platform::UrlComponents::parse(text); parts && !parts->scheme.empty()) return {text, {}};
    return {{}, "Enter a server address such as " + std::string(defaultServerURL) + "."};
}

void SignInFormState::takeResetAddress(SignInMode mode, const std::optional<ResetRequest>& request)
{
    // Only a blank address is replaced, so one the person has typed wins over the pending
    // request's.
    if (mode == SignInMode::forgotPassword && request && platform::trimmed(email).empty())
        email = request->emailAddress;
}

std::string resetEmailAddress(const std::optional<ResetRequest>& request, std::string_view email)
{
    // A pending request wins even when another address has been typed since, because the code went
    // to the request's address.
    return request ? request->emailAddress : platform::trimmed(email);
}

} // namespace kestrove::app
