/*
 * Checks the version lines and the texts about the daily brief email: the arrival times on offer,
 * the next brief, and the status and footer sentences. The fixture supplies settings for which a
 * next brief can be written, and each test spoils one field in its own copy to reach another
 * sentence. The company adds the admin's choice, which is weighed together with the user's own
 * settings.
 */
#include "KestroveKit/Copy/CopyUpdates.h"

#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using platform::Calendar;

TEST(CopyUpdates, VersionLines)
{
    EXPECT_EQ(Copy::Updates::version("2.4.1"), "Version 2.4.1");
    EXPECT_EQ(Copy::Updates::versionReady("2.4.1"), "Version 2.4.1 is ready.");
    EXPECT_EQ(Copy::Updates::updateReadyVersion("2.4.1"), "Update ready, version 2.4.1");
}

// The index is the number of quarter hours since midnight: 30 times 15 minutes is 450, which is
// 07:30. The list ends at 23:45, so midnight appears once, at the front.
TEST(CopyBriefSettings, ArrivalTimesEveryQuarterHour)
{
    const auto& times = Copy::BriefSettings::arrivalTimes();
    EXPECT_EQ(times.front(), "00:00");
    EXPECT_EQ(times[1], "00:15");
    EXPECT_EQ(times[4], "01:00");
    EXPECT_EQ(times[30], "07:30");
    EXPECT_EQ(times.back(), "23:45");
}

class CopyBriefSettingsStatus : public ::testing::Test {
protected:
    // Returns a fresh value on each call, so changes made by one case do not reach another.
    kestrove::BriefSettings settings()
    {
        kestrove::BriefSettings s;
        s.email = true;
        s.time = "07:30";
        s.timeZone = "Europe/London";
        // 07:30 in London on Monday 3 March 2025 (GMT).
        s.nextAt = Calendar::utc().instant(2025, 3, 3, 7, 30);
        return s;
    }
    // The flag has three states. Unset and true lead to the same texts, and false alone brings in
    // the admin's sentence.
    CompanyRef company(std::optional<bool> briefEmail)
    {
        CompanyRef c;
        c.name = "Acme";
        c.briefEmail = briefEmail;
        return c;
    }
};

// The clock in the sentence comes from nextAt shown in the settings' zone, not from the stored
// time: Tokyo gives 16:30 although time is still 07:30. An unknown zone, email turned off or no
// next instant each yield nullopt.
TEST_F(CopyBriefSettingsStatus, NextBriefIsWrittenInTheSettingsZone)
{
    EXPECT_EQ(Copy::BriefSettings::nextBrief(settings()), "Next brief: Mon 3 Mar at 07:30, Europe/London.");
    auto tokyo = settings();
    tokyo.timeZone = "Asia/Tokyo";
    EXPECT_EQ(Copy::BriefSettings::nextBrief(tokyo), "Next brief: Mon 3 Mar at 16:30, Asia/Tokyo.");

    auto unknownZone = settings();
    unknownZone.timeZone = "Mars/Olympus";
    EXPECT_EQ(Copy::BriefSettings::nextBrief(unknownZone), std::nullopt);
    auto off = settings();
    off.email = false;
    EXPECT_EQ(Copy::BriefSettings::nextBrief(off), std::nullopt);
    auto noInstant = settings();
    noInstant.nextAt.reset();
    EXPECT_EQ(Copy::BriefSettings::nextBrief(noInstant), std::nullopt);
}

// The admin's sentence comes first, and the next brief follows it if there is one. With the user's
// own email off as well, the admin's sentence stands alone, and the line about staying in the app
// is not added. A missing zone gets its own sentence while the email is on.
TEST_F(CopyBriefSettingsStatus, EmailStatusLine)
{
    const std::string next = "Next brief: Mon 3 Mar at 07:30, Europe/London.";
    EXPECT_EQ(Copy::BriefSettings::emailStatus(settings(), company(false)),
              "An admin turned the brief email off for everyone in Acme. " + next);
    auto off = settings();
    off.email = false;
    EXPECT_EQ(Copy::BriefSettings::emailStatus(off, company(false)),
              "An admin turned the brief email off for everyone in Acme.");
    EXPECT_EQ(Copy::BriefSettings::emailStatus(settings(), company(std::nullopt)), next);
    EXPECT_EQ(Copy::BriefSettings::emailStatus(settings(), company(true)), next);
    EXPECT_EQ(Copy::BriefSettings::emailStatus(settings(), std::nullopt), next);
    auto noZone = settings();
    noZone.timeZone.reset();
    EXPECT_EQ(Copy::BriefSettings::emailStatus(noZone, std::nullopt), "Kestrove sets your time zone from this computer.");
    EXPECT_EQ(Copy::BriefSettings::emailStatus(off, std::nullopt), "The brief stays in the app. No email is sent.");
    EXPECT_EQ(Copy::BriefSettings::emailStatus(off, company(std::nullopt)),
              "The brief stays in the app. No email is sent.");
}

// The pane's footer puts the next brief before the admin's sentence, which ends it.
TEST_F(CopyBriefSettingsStatus, EmailFooterEndsWithTheAdminsSentence)
{
    const std::string next = "Next brief: Mon 3 Mar at 07:30, Europe/London.";
    const std::string admin = "An admin turned the brief email off for everyone in Acme.";
    auto off = settings();
    off.email = false;
    auto noZone = settings();
    noZone.timeZone.reset();
    // Only the next brief is ever joined to the admin's sentence. With no zone there is no next
    // brief, so the admin's sentence replaces the hint about the time zone instead of following
    // it.
    const struct {
        kestrove::BriefSettings settings;
        std::optional<CompanyRef> company;
        std::string footer;
    } cases[] = {
        {settings(), company(false), next + " " + admin},
        {off, company(false), admin},
        {noZone, company(false), admin},
        {settings(), company(true), next},
        {settings(), company(std::nullopt), next},
        {settings(), std::nullopt, next},
        {noZone, std::nullopt, "Kestrove sets your time zone from this computer."},
        {off, company(true), "The brief stays in the app. No email is sent."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::BriefSettings::emailFooter(c.settings, c.company), c.footer);
}

} // namespace
} // namespace kestrove
