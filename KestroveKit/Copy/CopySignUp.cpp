/*
 * Builds the two password reset texts that vary: the notice after a code request and the resend
 * button's countdown.
 */
#include "KestroveKit/Copy/CopySignUp.h"

#include <cstdio>

namespace kestrove::Copy::PasswordReset {

std::string codeSent(std::string_view address)
{
    std::string text = "If ";
    text += address;
    text += " has a Kestrove account, a code is on its way to it. Codes work for 30 minutes.";
    return text;
}

std::string resendLabel(long long secondsLeft)
{
    if (secondsLeft < 1) {
        return "Send a new code";
    }
    char seconds[8];
    // Pads the seconds to two digits, so 65 gives "1:05". The remainder is at most 59, which fits
    // the buffer.
    std::snprintf(seconds, sizeof seconds, "%02lld", secondsLeft % 60);
    return "Send a new code in " + std::to_string(secondsLeft / 60) + ":" + seconds;
}

} // namespace kestrove::Copy::PasswordReset
