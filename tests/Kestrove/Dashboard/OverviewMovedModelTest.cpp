/*
 * Checks the pure functions behind the list of what moved: its heading, which body it shows, the
 * badge of each kind, and the words, target and spoken text of a row. Time is passed in as one
 * fixed instant, so the results do not depend on when the tests run. The hub decides most of it:
 * whether it is there, whether it holds the latest moves and whether it has lines.
 */
#include "Kestrove/Dashboard/OverviewMovedModel.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
namespace P = Tokens::Palette;
using app::MovedBody;

const platform::Instant movedNow = at("2026-03-05T10:00:00Z");

// The second instant is when the user last looked; the heading's note shows it as 08:15 under the
// UTC calendar. With `latest` set the heading becomes "Latest" and the note goes.
ProjectHub hubOf(bool latest, std::vector<HubLine> lines)
{
    return ProjectHub(movedNow, at("2026-03-05T08:15:00Z"), static_cast<std::int64_t>(lines.size()), latest,
                      std::move(lines), {}, std::nullopt, std::nullopt);
}

TEST(OverviewMovedModel, HeadingFollowsTheHub)
{
    const auto calendar = platform::Calendar::utc();
    EXPECT_EQ(app::movedHeading(std::nullopt, movedNow, calendar), (app::MovedHeading{"What moved", std::nullopt}));
    EXPECT_EQ(app::movedHeading(hubOf(true, {}), movedNow, calendar), (app::MovedHeading{"Latest", std::nullopt}));
    EXPECT_EQ(app::movedHeading(hubOf(false, {}), movedNow, calendar),
              (app::MovedHeading{"What moved", "Since you last looked \u00B7 08:15"}));
}

TEST(OverviewMovedModel, BodyByState)
{
    const ProjectHub empty = hubOf(false, {});
    const ProjectHub one = hubOf(false, {hubLine(HubLineKind::complete, "2026-03-05T09:00:00Z", 1)});
    struct Case {
        std::optional<ProjectHub> hub;
        bool unavailable;
        bool hasTasks;
        MovedBody body;
    };
    // The unavailable flag counts only while there is no hub. For a hub without lines, `hasTasks`
    // decides: with Tasks the panel says that nothing moved, without them it shows nothing.
    const Case cases[] = {
        {std::nullopt, true, true, MovedBody::unavailable},
        {std::nullopt, false, true, MovedBody::nothing},
        // A hub that arrived wins over an earlier word that there is none.
        {one, true, true, MovedBody::rows},
        {empty, false, true, MovedBody::nothingMoved},
        {empty, false, false, MovedBody::nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::movedBody(c.hub, c.unavailable, c.hasTasks), c.body)
            << c.hub.has_value() << c.unavailable << c.hasTasks;
}

TEST(OverviewMovedModel, KindBadges)
{
    struct Case {
        HubLineKind kind;
        app::MovedKindBadge badge;
    };
    // An unknown kind shares the icon and colour of a new Task but has an empty title, so no wrong
    // word is shown for it.
    const Case cases[] = {
        {HubLineKind::complete, {"checkmark.circle", "Complete", P::positive}},
        {HubLineKind::review, {"eye", "In review", P::info}},
        {HubLineKind::blocked, {"exclamationmark.octagon", "Blocked", P::error}},
        {HubLineKind::question, {"questionmark.circle", "Question", P::attention}},
        {HubLineKind::request, {"tray", "Request", P::accentInk}},
        {HubLineKind::newTask, {"plus.circle", "New", P::neutral}},
        {HubLineKind::unknown, {"plus.circle", "", P::neutral}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::movedKindBadge(c.kind), c.badge) << rawValue(c.kind);
}

TEST(OverviewMovedModel, TimeTextIsJustNowWithinAMinuteEitherWay)
{
    // The date given to hubLine is only a filler; each call puts its own instant in its place.
    const auto timeAt = [](platform::Instant when) {
        HubLine line = hubLine(HubLineKind::review, "2026-03-05T10:00:00Z", 1);
        line.occurredAt = when;
        return app::movedRowContent(line, false, movedNow, "en_GB").timeText;
    };
    EXPECT_EQ(timeAt(movedNow - 59s), "just now");
    EXPECT_EQ(timeAt(movedNow + 59s), "just now");
    // The limit is exclusive: 59 seconds is still "just now", 60 is not. The exact wording depends
    // on the locale, so the next check asks only for the digit 1 in it.
    EXPECT_NE(timeAt(movedNow - 60s), "just now");
    EXPECT_NE(timeAt(movedNow - 60s).find('1'), std::string::npos) << timeAt(movedNow - 60s);
}

TEST(OverviewMovedModel, WhatARowOpensAndSays)
{
    struct Case {
        HubLine line;
        app::MovedTarget target;
        bool enabled;
    };
    const Case cases[] = {
        // Both named: the Task.
        {hubLine(HubLineKind::request, "2026-03-05T09:00:00Z", 4, 12), {4, std::nullopt}, true},
        {hubLine(HubLineKind::request, "2026-03-05T09:00:00Z", std::nullopt, 12), {std::nullopt, 12}, true},
        {hubLine(HubLineKind::newTask, "2026-03-05T09:00:00Z"), {}, false},
    };
    for (const auto& c : cases) {
        // A line that names Task 4 and request 12 opens the Task, and its target leaves the
        // request empty. A line that names neither has an empty target, and its row is disabled.
        EXPECT_EQ(app::movedTarget(c.line), c.target);
        EXPECT_EQ(app::movedRowContent(c.line, false, movedNow, "en_GB").enabled, c.enabled);
    }

    // Dated 30 seconds before movedNow, so its time reads "just now". Its text is only spaces,
    // which counts as no text, and the headline falls back to the Task's title.
    HubLine question = hubLine(HubLineKind::question, "2026-03-05T09:59:30Z", 3);
    question.text = "   ";
    const auto content = app::movedRowContent(question, true, movedNow, "en_GB");
    EXPECT_EQ(content.headline, "Task 3");
    EXPECT_TRUE(content.quiet);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix; the message prints the whole text when it fails.
    EXPECT_EQ(content.spoken.rfind("Question. Task 3. GD-3", 0), 0u) << content.spoken;
    EXPECT_TRUE(content.spoken.ends_with(". just now.")) << content.spoken;

    // The empty badge title is left out of the spoken text, which starts straight with the
    // headline instead of a stray full stop.
    HubLine unknown = hubLine(HubLineKind::unknown, "2026-03-05T09:59:30Z", 3);
    EXPECT_EQ(app::movedRowContent(unknown, false, movedNow, "en_GB").spoken.rfind("Task 3.", 0), 0u);
}

} // namespace
} // namespace kestrove::test
