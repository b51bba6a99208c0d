/*
 * Checks the password reset texts: the resend button's countdown and the notice that a code was
 * sent.
 */
#include "KestroveKit/Copy/CopySignUp.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(CopyPasswordReset, ResendLabelCountsMinutesAndTwoDigitSeconds)
{
    // Seconds are split by 60 and padded to two digits: 61 gives 1 and 1, shown as 1:01. At zero
    // or below the countdown is dropped and the plain label remains.
    const std::pair<long long, const char*> cases[] = {
        {90, "Send a new code in 1:30"}, {59, "Send a new code in 0:59"}, {600, "Send a new code in 10:00"},
        {61, "Send a new code in 1:01"}, {1, "Send a new code in 0:01"},  {0, "Send a new code"},
        {-5, "Send a new code"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(Copy::PasswordReset::resendLabel(seconds), expected) << seconds;
    }
}

TEST(CopyPasswordReset, CodeSentNamesTheAddress)
{
    EXPECT_EQ(Copy::PasswordReset::codeSent("ada@example.com"),
              "If ada@example.com has a Kestrove account, a code is on its way to it. Codes work for 30 minutes.");
}

} // namespace
} // namespace kestrove::test
