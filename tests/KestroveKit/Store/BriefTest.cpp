/*
 * Checks how the store loads, shows, caches and marks the daily brief, and how it reads and
 * changes the brief's settings, with a test answering the requests by hand. A load may show the
 * cached snapshot first, then takes the server's answer or falls back on the snapshot when there
 * is no connection. Brief answers are tied to the company that was open when they were asked for,
 * whereas settings are tied to the session: they outlive reset() but not resetSession(). The seen
 * mark and the notes that something is unavailable keep requests from being repeated.
 */
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Nothing but generatedAt varies, so tests tell briefs apart by that time, and two briefs built
// with the same time are equal.
json briefJSON(const std::string& generatedAt)
{
    const json counts = {{"backlog", 0}, {"ready", 0}, {"in_progress", 0}, {"review", 0}, {"complete", 0}};
    return {{"generated_at", generatedAt},
            {"since", "2026-02-28T08:00:00Z"},
            {"moved", {{"count", 0}, {"stage_counts", counts}, {"agent_stage_counts", counts}, {"people", json::array()}}},
            {"waiting", {{"count", 0}, {"decisions", json::array()}, {"questions", json::array()}, {"batches", json::array()}}},
            {"due", json::array()},
            {"stuck", json::array()},
            {"next", json::array()}};
}

// Without a zone the key is left out rather than sent as null, and the result still decodes into
// settings without a time zone.
json settingsJSON(std::optional<std::string> timeZone)
{
    json settings = {{"email", true}, {"time", "07:30"}, {"quiet", "short"}};
    if (timeZone) settings["time_zone"] = *timeZone;
    return settings;
}

class BriefTest : public OperationsTest {
protected:
    // Turns a missing brief into an empty optional, so a comparison with a time fails cleanly
    // instead of reading through an empty value.
    std::optional<platform::Instant> shownBriefAt() const
    {
        const auto& brief = store->brief();
        if (!brief) return std::nullopt;
        return brief->generatedAt;
    }

    void loadBrief(int status, const json& body)
    {
        auto loaded = start(store->loadBrief());
        run();
        answer(HTTPMethod::get, "brief", status, body);
        ASSERT_TRUE(loaded.done());
    }

    // Sets the settings directly, without a request, so the counts in the time zone test cover
    // just what the matching itself sends.
    void holdSettings(std::optional<std::string> timeZone)
    {
        store->setBriefSettings(decodeJSON<BriefSettings>(settingsJSON(std::move(timeZone)).dump()));
    }
};

TEST_F(BriefTest, TheSnapshotShowsFirstOnlyWhileNothingIsKnownOfTheBrief)
{
    cache.save(briefJSON("2026-03-01T06:00:00Z").dump(), SnapshotKey::brief(), at("2026-03-01T06:05:00Z"));
    auto first = start(store->loadBrief());
    run();
    EXPECT_EQ(shownBriefAt(), at("2026-03-01T06:00:00Z"));
    // The server has none for this user: shown as such, not as an error.
    answer(HTTPMethod::get, "brief", 404);
    // The snapshot was on screen until now; the 404 takes it away again.
    EXPECT_FALSE(store->brief());
    EXPECT_TRUE(store->briefUnavailable());
    EXPECT_FALSE(store->lastError());

    auto unavailable = start(store->loadBrief());
    run();
    // The brief is known to be unavailable at this point, so the load shows no snapshot while it
    // waits. A 200 then clears that note.
    EXPECT_FALSE(store->brief());
    answer(HTTPMethod::get, "brief", 200, briefJSON("2026-03-01T07:00:00Z"));
    EXPECT_EQ(shownBriefAt(), at("2026-03-01T07:00:00Z"));
    EXPECT_FALSE(store->briefUnavailable());

    // With a brief on screen the snapshot is not read first, and an equal answer tells nobody.
    NotificationRecorder recorder(store);
    auto shown = start(store->loadBrief());
    run();
    EXPECT_EQ(shownBriefAt(), at("2026-03-01T07:00:00Z"));
    answer(HTTPMethod::get, "brief", 200, briefJSON("2026-03-01T07:00:00Z"));
    EXPECT_EQ(recorder.count(StoreProperty::brief), 0u);
    // The sync time is taken from the clock when the answer comes, independent of the brief's own
    // generated_at.
    EXPECT_EQ(cache.load(SnapshotKey::brief(), API::brief())->syncedAt, wall->now());
}

TEST_F(BriefTest, ALateAnswerIsDroppedAndNoConnectionShowsTheSnapshot)
{
    const auto onScreen = decodeJSON<DailyBrief>(briefJSON("2026-03-01T07:00:00Z").dump());
    // The snapshot holds the older brief, 06:00 against 07:00, but was synced at 09:30. The two
    // times are set against each other on purpose for the offline part below.
    cache.save(briefJSON("2026-03-01T06:00:00Z").dump(), SnapshotKey::brief(), at("2026-03-01T09:30:00Z"));
    store->applyBrief(onScreen);
    auto late = start(store->loadBrief());
    run();
    store->reset();
    answer(HTTPMethod::get, "brief", 200, briefJSON("2026-03-01T08:00:00Z"));
    EXPECT_FALSE(store->brief());
    // The sync time is still 09:30, so the late answer was neither shown nor saved over the
    // existing snapshot.
    EXPECT_EQ(cache.load(SnapshotKey::brief(), API::brief())->syncedAt, at("2026-03-01T09:30:00Z"));

    // With a brief on screen the snapshot is not read first; without a connection it is shown.
    store->applyBrief(onScreen);
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    auto offline = start(store->loadBrief());
    run();
    EXPECT_EQ(shownBriefAt(), at("2026-03-01T07:00:00Z"));
    ASSERT_TRUE(transport->fail(HTTPMethod::get, "brief", "no connection"));
    run();
    // What counts is the sync time: 09:30 is later than the last contact at 09:00, so the snapshot
    // replaces the brief on screen although it was generated earlier. The offline state takes the
    // later time as well.
    EXPECT_EQ(shownBriefAt(), at("2026-03-01T06:00:00Z"));
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:30:00Z")));
}

TEST_F(BriefTest, TheSeenMarkGoesOncePerBriefWhateverItsOutcome)
{
    auto nothing = start(store->markBriefSeen());
    run();
    EXPECT_TRUE(nothing.done());
    EXPECT_TRUE(transport->requests().empty());

    loadBrief(200, briefJSON("2026-03-01T07:00:00.250Z"));
    auto first = start(store->markBriefSeen());
    auto second = start(store->markBriefSeen());
    run();
    // The second call ends while the first one's request is still out, so the mark is noted when
    // it is sent and not when it is answered. A failure later does not lead to another try.
    EXPECT_TRUE(second.done());
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief").size(), 1u);
    // The time goes back with its milliseconds. They are written even when zero, as the last check
    // of this test shows with .000Z.
    EXPECT_EQ(sentBody(HTTPMethod::patch, "brief"), R"({"seen_at":"2026-03-01T07:00:00.250Z"})");
    answer(HTTPMethod::patch, "brief", 500);
    EXPECT_FALSE(store->lastError());

    auto again = start(store->markBriefSeen());
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief").size(), 1u);

    // Another company's brief with the same time counts as marked already.
    store->reset();
    loadBrief(200, briefJSON("2026-03-01T07:00:00.250Z"));
    auto same = start(store->markBriefSeen());
    run();
    // The count stays at 1 because the remembered mark survives reset() and is compared by time
    // alone.
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief").size(), 1u);

    loadBrief(200, briefJSON("2026-03-02T07:00:00Z"));
    auto newer = start(store->markBriefSeen());
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "brief"), R"({"seen_at":"2026-03-02T07:00:00.000Z"})");
}

TEST_F(BriefTest, TheTimeZoneIsMatchedWithAsFewRequestsAsNeeded)
{
    struct Case {
        // The outer optional says whether settings are held, the inner one whether they name a
        // zone. The third row below is therefore settings held without a zone, which need a PATCH.
        std::optional<std::optional<std::string>> held; // none: nothing held
        std::optional<std::optional<std::string>> loaded;
        bool patches;
    };
    const Case cases[] = {
        {std::optional<std::string>("Europe/Berlin"), std::nullopt, false},
        {std::optional<std::string>("Europe/London"), std::nullopt, true},
        {std::optional<std::string>(), std::nullopt, true},
        {std::nullopt, std::optional<std::string>("Europe/Berlin"), false},
        {std::nullopt, std::optional<std::string>("Asia/Tokyo"), true},
    };
    for (const auto& c : cases) {
        // Clears what the round before left; otherwise the rows with nothing held would find
        // settings and skip their GET.
        store->setBriefSettings(std::nullopt);
        if (c.held) holdSettings(*c.held);
        auto matched = start(store->matchBriefTimeZone("Europe/Berlin"));
        run();
        if (c.loaded) answer(HTTPMethod::get, "brief/settings", 200, settingsJSON(*c.loaded));
        EXPECT_EQ(transport->isHeld(HTTPMethod::patch, "brief/settings"), c.patches);
        if (c.patches) {
            // The JSON writer escapes the slash, so the body has to be compared in that form.
            EXPECT_EQ(sentBody(HTTPMethod::patch, "brief/settings"), R"({"time_zone":"Europe\/Berlin"})");
            answer(HTTPMethod::patch, "brief/settings", 500);
        }
        EXPECT_TRUE(matched.done());
        EXPECT_FALSE(store->lastError());
        // The PATCH was answered with 500, so the zone from before must still be there: the new
        // zone is not stored ahead of the server's consent.
        const auto kept = c.held ? *c.held : *c.loaded;
        EXPECT_EQ(store->briefSettings()->timeZone, kept);
    }
    // Two of the five rows start with nothing held, and those alone had to load the settings.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "brief/settings").size(), 2u);

    // No settings on the server: noted, and never asked again.
    store->setBriefSettings(std::nullopt);
    auto missing = start(store->matchBriefTimeZone("Europe/Berlin"));
    run();
    answer(HTTPMethod::get, "brief/settings", 404);
    EXPECT_TRUE(store->briefSettingsUnavailable());
    auto again = start(store->matchBriefTimeZone("Europe/Berlin"));
    run();
    EXPECT_TRUE(again.done());
    // Two requests from the rows and one from the 404 make three; the repeated call added none.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "brief/settings").size(), 3u);
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(BriefTest, AChangeSendsOnlyItsFieldsAndItsAnswerClearsTheMissingFlag)
{
    auto missing = start(store->loadBriefSettings());
    run();
    answer(HTTPMethod::get, "brief/settings", 404);
    EXPECT_TRUE(store->briefSettingsUnavailable());
    EXPECT_FALSE(store->lastError());

    BriefSettingsChange change;
    change.quiet = BriefQuietDay::nothing;
    auto changed = start(store->updateBriefSettings(change));
    run();
    // The change set one member, and the others stay out of the body, so the server keeps their
    // values. The enumerator nothing is sent as none.
    EXPECT_EQ(sentBody(HTTPMethod::patch, "brief/settings"), R"({"quiet":"none"})");
    answer(HTTPMethod::patch, "brief/settings", 200, settingsJSON("Europe/Berlin"));
    EXPECT_EQ(changed.result().timeZone, "Europe/Berlin");
    EXPECT_EQ(store->briefSettings(), changed.result());
    // A successful answer to the change shows that the settings exist, so the note left by the 404
    // is withdrawn.
    EXPECT_FALSE(store->briefSettingsUnavailable());

    auto refused = start(store->updateBriefSettings(change));
    run();
    answer(HTTPMethod::patch, "brief/settings", 422,
           json{{"error", {{"code", "sample_read_only"}, {"message", "Sample data is read-only."}}}});
    // A refused change reaches the caller through its task. It leaves lastError empty and the held
    // settings as they were.
    const auto error = failureOf(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->apiError()->code(), "sample_read_only");
    EXPECT_EQ(store->briefSettings()->timeZone, "Europe/Berlin");
    EXPECT_FALSE(store->lastError());
}

TEST_F(BriefTest, SettingsAnsweredForASessionAlreadyLeftAreDroppedButACompanySwitchKeepsThem)
{
    auto switched = start(store->updateBriefSettings(BriefSettingsChange{}));
    run();
    store->reset();
    // The company changed while this was out, but the settings are not the company's, so the
    // answer is stored. The second reset below does not empty them either.
    answer(HTTPMethod::patch, "brief/settings", 200, settingsJSON("Europe/Berlin"));
    ASSERT_TRUE(switched.done());
    ASSERT_TRUE(store->briefSettings());
    store->reset();
    EXPECT_TRUE(store->briefSettings());

    store->setBriefSettings(std::nullopt);
    auto signedOut = start(store->updateBriefSettings(BriefSettingsChange{}));
    run();
    store->resetSession();
    answer(HTTPMethod::patch, "brief/settings", 200, settingsJSON("Europe/Berlin"));
    ASSERT_TRUE(signedOut.done());
    // The caller still gets the decoded answer after the sign-out; what is held back is storing
    // it, as it belongs to the user who left.
    EXPECT_EQ(signedOut.result().timeZone, "Europe/Berlin");
    EXPECT_FALSE(store->briefSettings());

    // The time-zone match stops there too: nothing stored, nothing sent for the next user.
    store->editClient([](APIClient& client) { client.token = "token-2"; });
    auto matched = start(store->matchBriefTimeZone("Asia/Tokyo"));
    run();
    store->resetSession();
    answer(HTTPMethod::get, "brief/settings", 200, settingsJSON("Europe/Berlin"));
    EXPECT_TRUE(matched.done());
    EXPECT_FALSE(store->briefSettings());
    // Both are the updates sent earlier in this test. The zones differ here, Berlin against Tokyo,
    // so without the session check a third PATCH would have gone out.
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "brief/settings").size(), 2u);
}

} // namespace
} // namespace kestrove::test
