/*
 * Holds the fixed texts for creating an account and for resetting a password, in one namespace
 * each. The reset part also declares two functions, for the texts that depend on an address or on
 * the time left. The constants only inform the user: the rules they mention have to be kept by the
 * code that applies them.
 */
#pragma once

#include <string>
#include <string_view>

// Creating an account and resetting a forgotten password on the sign-in screen.
namespace kestrove::Copy::SignUp {

// The form, as a screen reader hears it whichever face it shows.
inline constexpr std::string_view form = "Sign-in form";

inline constexpr std::string_view createAccountTitle = "Create account";
inline constexpr std::string_view createAccountDetail = "Start a company, or join one with an invitation code.";
inline constexpr std::string_view createAccountButton = "Create account";
inline constexpr std::string_view creatingAccount = "Creating account";
inline constexpr std::string_view startNewCompany = "Start a new company";
inline constexpr std::string_view joinWithCode = "Join with a code";
// Only states the minimum length; changing the number here doesn't change what is accepted.
inline constexpr std::string_view passwordRule = "At least 10 characters";
// Shows two groups of four letters, unlike the reset code's placeholder of three letters and three
// digits, so the two codes are easy to tell apart.
inline constexpr std::string_view invitationCodePlaceholder = "ABCD-EFGH";
inline constexpr std::string_view newHere = "New to Kestrove?";
inline constexpr std::string_view createAnAccount = "Create an account";
inline constexpr std::string_view alreadyHaveAccount = "Already have an account?";
inline constexpr std::string_view signIn = "Sign in";
inline constexpr std::string_view showPassword = "Show password";
inline constexpr std::string_view hidePassword = "Hide password";
inline constexpr std::string_view forgotPassword = "Forgot password?";

} // namespace kestrove::Copy::SignUp

namespace kestrove::Copy::PasswordReset {

inline constexpr std::string_view title = "Reset your password";
inline constexpr std::string_view explanation =
    "Enter the email address you sign in with. Kestrove emails you a code to choose a new password.";
inline constexpr std::string_view sendCode = "Send code";
inline constexpr std::string_view sendingCode = "Sending code";
inline constexpr std::string_view rememberedPassword = "Remembered your password?";
inline constexpr std::string_view enterCode = "Enter your code";
inline constexpr std::string_view resetCode = "Reset code";
inline constexpr std::string_view codePlaceholder = "ABC-123";
inline constexpr std::string_view newPassword = "New password";
inline constexpr std::string_view signsOutElsewhere = "Setting a new password signs you out everywhere else.";
inline constexpr std::string_view setNewPassword = "Set new password";
inline constexpr std::string_view settingPassword = "Setting password";
inline constexpr std::string_view noCode = "No code?";
// True only as long as sending a new code cancels the ones before it.
inline constexpr std::string_view newCodeOnItsWay = "A new code is on its way. Earlier codes no longer work.";
inline constexpr std::string_view useAnotherAddress = "Use another address";
inline constexpr std::string_view passwordSet = "Your new password is set.";

// Worded with "If", so it holds whether or not the address has an account. It also names the
// codes' lifetime of 30 minutes, which must match the real one.
std::string codeSent(std::string_view address);
// The sign-in screen counts the wait down and passes the seconds left.
std::string resendLabel(long long secondsLeft);

} // namespace kestrove::Copy::PasswordReset
