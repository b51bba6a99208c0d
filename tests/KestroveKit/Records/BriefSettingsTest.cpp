/*
 * Checks the settings for a brief email: reading them from JSON, deciding when the next email is
 * due, and writing a partial change back. Reading is tested by bending one full fixture key by
 * key. The due time depends on the user's own switch, the company's switch and the stored nextAt
 * together. Writing goes the other way, from optional members to a JSON body that leaves out
 * whatever is unset.
 */
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/CompanyRef.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Every optional key is filled, so a decoded copy has no empty optional and each test can take
// away just what it needs.
json settingsFixture()
{
    return json::parse(R"({"email": true, "time": "07:30", "quiet": "short", "time_zone": "Europe/Berlin",
                           "next_at": "2026-03-03T06:30:00Z", "shipped_in_review": true, "shipped_completed": false})");
}

TEST(BriefSettingsDecoding, PresenceOfEachKey)
{
    const auto read = decodeJSON<BriefSettings>(settingsFixture().dump());
    EXPECT_EQ(emptyOptionals(read), std::vector<std::string>{});
    // The enumerator ends in an underscore because `short` is a C++ keyword; the JSON text has
    // none.
    EXPECT_EQ(read.quiet, BriefQuietDay::short_);
    checkPresenceRules<BriefSettings>(settingsFixture(), {
                                                             {"/email", Presence::required},
                                                             {"/time", Presence::required},
                                                             {"/quiet", Presence::required},
                                                             {"/time_zone", Presence::optional},
                                                             {"/next_at", Presence::optional},
                                                             {"/shipped_in_review", Presence::optional},
                                                             {"/shipped_completed", Presence::optional},
                                                         });
    checkUnknownEnumTexts<BriefSettings>(settingsFixture(), {"/quiet"});
    // The JSON text for `nothing` is "none". The enumerator's own name is not accepted as text and
    // reads as unknown.
    EXPECT_EQ(decodeJSON<BriefSettings>(replaced(settingsFixture(), "/quiet", "none").dump()).quiet,
              BriefQuietDay::nothing);
    EXPECT_EQ(decodeJSON<BriefSettings>(replaced(settingsFixture(), "/quiet", "nothing").dump()).quiet,
              BriefQuietDay::unknown);
    // next_at may be missing, but a text that is no time fails the whole decode instead of
    // counting as missing.
    EXPECT_FALSE(decoded<BriefSettings>(replaced(settingsFixture(), "/next_at", "tomorrow")));
}

TEST(BriefSettings, ShippedChoicesNeedBothKeys)
{
    json both = settingsFixture();
    // Both choices are now false, which shows that hasShippedChoices() asks whether the keys are
    // present and not what they say.
    both["shipped_in_review"] = false;
    EXPECT_TRUE(decodeJSON<BriefSettings>(both.dump()).hasShippedChoices());
    // One absent key is enough to lose the choices, and an explicit null counts as absent too.
    EXPECT_FALSE(decodeJSON<BriefSettings>(bent(both, "/shipped_completed", Bend::drop).dump()).hasShippedChoices());
    EXPECT_FALSE(decodeJSON<BriefSettings>(bent(both, "/shipped_in_review", Bend::null).dump()).hasShippedChoices());
}

TEST(BriefSettings, NextEmailAtFollowsBothSwitches)
{
    const auto settings = decodeJSON<BriefSettings>(settingsFixture().dump());
    const auto company = [](std::optional<bool> briefEmail) {
        CompanyRef c;
        c.id = 3;
        c.name = "Tovra";
        c.briefEmail = briefEmail;
        return std::optional<CompanyRef>(c);
    };
    EXPECT_EQ(settings.nextEmailAt(std::nullopt), settings.nextAt);
    // A company that has not stated briefEmail does not hold the email back; an explicit false
    // does.
    EXPECT_EQ(settings.nextEmailAt(company(std::nullopt)), settings.nextAt);
    EXPECT_EQ(settings.nextEmailAt(company(true)), settings.nextAt);
    EXPECT_EQ(settings.nextEmailAt(company(false)), std::nullopt);
    BriefSettings off = settings;
    // The user's own switch wins even though nextAt is still filled in.
    off.email = false;
    EXPECT_EQ(off.nextEmailAt(std::nullopt), std::nullopt);
    BriefSettings unscheduled = settings;
    // With both switches allowing the email, an empty nextAt still gives no time.
    unscheduled.nextAt.reset();
    EXPECT_EQ(unscheduled.nextEmailAt(std::nullopt), std::nullopt);
}

TEST(BriefSettingsChange, BodyHoldsOnlyPresentFields)
{
    BriefSettingsChange time, quiet, emailAndCompleted, zoneAndReview;
    time.time = "07:30";
    quiet.quiet = BriefQuietDay::nothing;
    // False is a value to send, not an unset member, so it has to appear in the body.
    emailAndCompleted.email = false;
    emailAndCompleted.shippedCompleted = true;
    zoneAndReview.timeZone = "Europe/Berlin";
    zoneAndReview.shippedInReview = false;
    const struct {
        BriefSettingsChange change;
        json body;
    } cases[] = {
        {BriefSettingsChange{}, json::object()},
        {time, {{"time", "07:30"}}},
        {quiet, {{"quiet", "none"}}},
        {emailAndCompleted, {{"email", false}, {"shipped_completed", true}}},
        {zoneAndReview, {{"time_zone", "Europe/Berlin"}, {"shipped_in_review", false}}},
    };
    // Comparing parsed JSON leaves spacing and key order out of the check.
    for (const auto& c : cases)
        EXPECT_EQ(json::parse(writeJSON(c.change.body())), c.body) << c.body.dump();
    EXPECT_NE(emailAndCompleted, BriefSettingsChange{});
}

} // namespace
} // namespace kestrove::test
