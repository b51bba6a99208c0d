#pragma once

// The sign-in form's decisions: which texts, which fields show which message, when the submit
// button is enabled and where requests go. The form widget draws this state.

#include "Kestrove/Model/AppModelTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// How a new account starts.
enum class StartChoice { newCompany, invitation };

// The fields a person types into.
enum class SignInField { name, email, password, companyName, invitationCode, resetCode, newPassword, server };

struct SignInFormState {
    std::string server;
    std::string name;
    std::string email;
    std::string password;
    StartChoice choice = StartChoice::newCompany;
    std::string companyName;
    std::string invitationCode;
    std::string resetCode;
    std::string newPassword;
    std::optional<std::string> error;
    std::map<std::string, std::string> fieldErrors;
    std::optional<std::string> note;
    bool working = false;
    bool resending = false;
    bool showsServer = false;

    std::string& text(SignInField field);
    // Writes a field; editing one with a message key drops that message.
    void edit(SignInField field, std::string value);
    // Clears the messages before another face shows.
    void clearMessages();
    // The forgot-password face that comes to a pending reset without a typed address offers that
    // request's address again.
    void takeResetAddress(SignInMode mode, const std::optional<ResetRequest>& request);
};

// The key under which the server reports a field's problem; none for fields without one.
std::optional<std::string_view> fieldKey(SignInField field);

std::string_view formTitle(SignInMode mode);
// `resetEmail`: the address the reset code went to.
std::string formSubtitle(SignInMode mode, std::string_view resetEmail);
std::string_view submitTitle(SignInMode mode, bool working);
bool canSubmit(SignInMode mode, const SignInFormState& form);

// The server typed, when it reads as a URL with a scheme; otherwise the message for the error
// line, which names `defaultServerURL`.
struct TypedServer {
    std::optional<std::string> url;
    std::optional<std::string> error;
};
TypedServer typedServerURL(std::string_view server, std::string_view defaultServerURL);

// The pending request's address, otherwise the typed one trimmed.
std::string resetEmailAddress(const std::optional<ResetRequest>& request, std::string_view email);

} // namespace kestrove::app
