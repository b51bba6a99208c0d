/*
 * Pins down the marks that stand for people and agents: their sizes, rings, wording, placement and
 * what a screen reader makes of them. Plain functions are checked by value first, then the widgets
 * are built to show the same results on screen. The numbers build on one another: a badge size of
 * 13 for a 24-point avatar goes into the badge's frame, the frame into the pair's layout, and the
 * layout into the widget's height and the pixel sampled at the end. A change to one ratio
 * therefore shows up in several tests.
 */
#include "Kestrove/Controls/Avatar.h"

#include "Kestrove/Look/Appearance.h"

#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TaskFacts.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/Kestrove/Platform/AccessibleReading.h"

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

// Passing this one person as both owners stands for somebody who does their own work; the second
// person, with another id, stands for work handed over.
const Person ada{1, "Ada Lovelace", "AL", ActorKind::unknown};
const Person ben{2, "Ben Ortiz", "BO", ActorKind::unknown};

TEST(Avatar, InitialsAndRingsByRole)
{
    // 24 × 0.4 = 9.6: the size stays fractional and is not rounded to a whole point.
    EXPECT_DOUBLE_EQ(avatarInitialsSize(24), 9.6);
    EXPECT_EQ(avatarRing(AvatarRole::plain), (AvatarRing{P::line, 1, false}));
    // The accountable and executing rings share colour and width, so the last field alone tells
    // them apart.
    EXPECT_EQ(avatarRing(AvatarRole::accountable), (AvatarRing{P::text2, 1.5, false}));
    EXPECT_EQ(avatarRing(AvatarRole::executing), (AvatarRing{P::text2, 1.5, true}));

    // The size is read with no layout and without showing the widget, so the constructor itself
    // has to set it.
    const Avatar avatar(ada, 24, AvatarRole::accountable);
    EXPECT_EQ(avatar.size(), QSize(24, 24));
    EXPECT_EQ(avatar.toolTip(), "Ada Lovelace");
    EXPECT_EQ(avatar.accessibleName(), "Ada Lovelace");
}

// A person's or an agent's mark is read as their name, and not at all beside their written name,
// alone or in a sentence.
TEST(Avatar, IsHeardAsTheNameOnceBesideIt)
{
    QWidget page;
    auto* column = new QHBoxLayout(&page);
    auto* row = new QWidget(&page);
    auto* line = new QHBoxLayout(row);
    // The mark is built before the label beside it exists, so whether it is hidden cannot be
    // settled in its constructor.
    auto* named = new Avatar(ada, 26, AvatarRole::plain, row);
    line->addWidget(named);
    line->addWidget(new QLabel(QStringLiteral("Ada Lovelace"), row));
    // An agent's row writes its name in a column of lines beside the mark.
    auto* agentRow = new QWidget(&page);
    auto* agentLine = new QHBoxLayout(agentRow);
    auto* besideName = new AgentMark("Codex", 20, agentRow);
    auto* lines = new QWidget(agentRow);
    (new QHBoxLayout(lines))->addWidget(new QLabel(QStringLiteral("Codex"), lines));
    agentLine->addWidget(besideName);
    agentLine->addWidget(lines);
    // A sentence that names the person beside the mark says the name as much.
    auto* sentenceRow = new QWidget(&page);
    auto* sentenceLine = new QHBoxLayout(sentenceRow);
    auto* inviter = new Avatar(ada, 20, AvatarRole::plain, sentenceRow);
    sentenceLine->addWidget(inviter);
    sentenceLine->addWidget(new QLabel(QStringLiteral("Ada Lovelace invited you. You are on one Project."), sentenceRow));
    // Ben's name is written nowhere on the page, so this mark has to speak for itself.
    auto* alone = new Avatar(ben, 26, AvatarRole::plain, &page);
    auto* agent = new AgentMark("Claude Code", 20, &page);
    column->addWidget(row);
    column->addWidget(agentRow);
    column->addWidget(sentenceRow);
    column->addWidget(alone);
    column->addWidget(agent);
    page.show();

    test::expectReadings({{named, "hidden"},
                          {besideName, "hidden"},
                          {inviter, "hidden"},
                          {alone, "text: Ben Ortiz"},
                          {agent, "text: Claude Code"}});
    // Qt falls back to the tooltip when a widget has no accessible description, and an avatar's
    // tooltip is its name: without an empty description the name would be heard twice.
    EXPECT_EQ(test::accessibleRead(*alone).description, "");
}

TEST(AgentMark, OnlyExactAgentNamesHaveArtwork)
{
    struct Case {
        const char* name;
        std::optional<AgentAsset> asset;
    };
    // The whole name has to match, in whatever case: a leading space, a version or a suffix after
    // a known name leaves it without artwork, as does an empty name.
    for (const auto& c : {Case{"Claude", AgentAsset::claude}, Case{"CLAUDE CODE", AgentAsset::claude},
                          Case{"claude", AgentAsset::claude}, Case{"Codex", AgentAsset::codex},
                          Case{"OpenAI Codex", AgentAsset::codex}, Case{"Claude 3.5", std::nullopt},
                          Case{" claude", std::nullopt}, Case{"codex-cli", std::nullopt}, Case{"", std::nullopt},
                          Case{"OpenCode", std::nullopt}})
        EXPECT_EQ(agentAsset(c.name), c.asset) << c.name;
    EXPECT_DOUBLE_EQ(agentMarkRadius(20), 4.8);
    // The 0.24 share that gives 4.8 at 20 would give 1.92 at 8, so small marks are held at a lower
    // bound of 2.5.
    EXPECT_DOUBLE_EQ(agentMarkRadius(8), 2.5);
}

TEST(OwnershipPair, BadgeSizeRoundsAndHasAFloor)
{
    // The size is 0.55 of the avatar, rounded, and at least 11: 30 gives 16.5 and goes up to 17,
    // while 16 gives 8.8 and is raised to 11.
    for (const auto& [size, badge] : {std::pair{24.0, 13}, std::pair{16.0, 11}, std::pair{30.0, 17},
                                      std::pair{10.0, 11}, std::pair{21.0, 12}})
        EXPECT_EQ(ownershipBadgeSize(size), badge) << size; // 21 × 0.55 = 11.55
}

TEST(OwnershipPair, SummaryNamesBothOwners)
{
    EXPECT_EQ(ownershipSummary(ada, std::nullopt, std::nullopt), "Primary Owner: Ada Lovelace. No Execution Owner");
    EXPECT_EQ(ownershipSummary(ada, ben, std::nullopt),
              "Primary Owner: Ada Lovelace. Execution Owner: Ben Ortiz");
    // The text names the same person in both roles, even though the layout draws them once.
    EXPECT_EQ(ownershipSummary(ada, ada, ExecutionAgent{"Claude"}),
              "Primary Owner: Ada Lovelace. Execution Owner: Ada Lovelace via Claude");
    // An agent with an empty name counts as none, so no dangling "via" is left at the end.
    EXPECT_EQ(ownershipSummary(ada, ben, ExecutionAgent{""}),
              "Primary Owner: Ada Lovelace. Execution Owner: Ben Ortiz");
}

TEST(OwnershipPair, LayoutPlacesTheBadgeOnWhoeverWorksThroughTheAgent)
{
    // One owner doing the work through an agent: one avatar, badged, with room for the badge.
    const auto alone = ownershipPairLayout(ada, ada, true, 24);
    EXPECT_FALSE(alone.execution);
    EXPECT_FALSE(alone.arrow);
    ASSERT_TRUE(alone.badge);
    EXPECT_EQ(*alone.badge, agentBadgeFrame(QRectF(0, 0, 24, 24), 13));
    // The badge overhangs by 0.62 of its size: 24 + 8.06 = 32.06 wide.
    EXPECT_DOUBLE_EQ(alone.size.width(), 24 + 0.62 * 13);

    // The same person without an agent: one plain avatar.
    const auto unbadged = ownershipPairLayout(ada, ada, false, 24);
    EXPECT_FALSE(unbadged.badge);
    EXPECT_EQ(unbadged.size, QSizeF(24, 24));
    // With no Execution Owner the agent flag has nobody to sit on, so no room is kept for a badge.
    EXPECT_EQ(ownershipPairLayout(ada, std::nullopt, true, 24).size, QSizeF(24, 24));

    // Another person: an arrow, their avatar and the badge on it.
    const auto two = ownershipPairLayout(ada, ben, true, 20);
    ASSERT_TRUE(two.arrow && two.execution && two.badge);
    // A gap of 3 lies on either side of the arrow: it starts at 20 + 3 = 23, is 7.6 wide, and the
    // second avatar starts at 33.6.
    EXPECT_DOUBLE_EQ(two.arrow->left(), 23);
    EXPECT_DOUBLE_EQ(two.arrow->width(), 0.38 * 20);
    EXPECT_DOUBLE_EQ(two.execution->left(), 23 + 0.38 * 20 + 3);
    EXPECT_EQ(*two.badge, agentBadgeFrame(*two.execution, 11));
    EXPECT_DOUBLE_EQ(two.size.width(), two.execution->right() + 0.62 * 11);
}

TEST(OwnershipPair, BadgeHangsOffTheBottomTrailingCorner)
{
    // The avatar starts at x = 10 to show that the frame follows the avatar's position and not
    // just its size. The frame is 3 wider than the badge of 13, and its right edge lands at 34 +
    // 8.06 = 42.06.
    const auto frame = agentBadgeFrame(QRectF(10, 0, 24, 24), 13);
    EXPECT_DOUBLE_EQ(frame.width(), 16);
    EXPECT_DOUBLE_EQ(frame.right(), 34 + 0.62 * 13);
    EXPECT_DOUBLE_EQ(frame.bottom(), 24 + 0.42 * 13);
}

// The controls carry no meta-object of their own, so Qt's child search cannot tell them apart.
template <class View> int countOf(const QWidget& parent)
{
    // The search goes through all depths below the parent but leaves out the parent itself.
    int count = 0;
    for (auto* child : parent.findChildren<QWidget*>())
        if (dynamic_cast<View*>(child)) ++count;
    return count;
}

TEST(OwnershipPair, ShowsTheAvatarsItsLayoutNames)
{
    const OwnershipPair same(ada, ada, ExecutionAgent{"Codex"}, 24);
    // One person in both roles collapses to a single avatar, while the tooltip still spells out
    // both.
    EXPECT_EQ(countOf<Avatar>(same), 1);
    EXPECT_NE(same.findChild<QWidget*>("agentBadge"), nullptr);
    EXPECT_EQ(same.toolTip(), "Primary Owner: Ada Lovelace. Execution Owner: Ada Lovelace via Codex");

    const OwnershipPair pair(ada, ben, std::nullopt, 24);
    EXPECT_EQ(countOf<Avatar>(pair), 2);
    const auto* second = dynamic_cast<Avatar*>(pair.findChild<QWidget*>("executionAvatar"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role(), AvatarRole::executing);
    EXPECT_EQ(dynamic_cast<Avatar*>(pair.findChild<QWidget*>("primaryAvatar"))->role(), AvatarRole::accountable);
    EXPECT_EQ(pair.findChild<QWidget*>("agentBadge"), nullptr);
}

TEST(OwnershipPair, DrawsTheBadgePlateBelowAndBesideTheAvatar)
{
    OwnershipPair pair(ada, ada, ExecutionAgent{"Claude"}, 24);
    // Forced before rendering, so the colour expected below does not depend on the system's
    // setting.
    forceAppearance(pair, Appearance::dark);
    // The pair is in no layout, so it has to be given its size by hand before it is drawn.
    pair.resize(pair.sizeHint());
    // The badge ends at 24 + 0.42 × 13 = 29.46, which takes 30 whole pixels.
    EXPECT_EQ(pair.height(), 30) << "the hanging badge stays inside the pair";
    EXPECT_TRUE(pair.toolTip().startsWith("Primary Owner: "));
    // Qt passes a tooltip request on to the parent when a child has no tooltip, so hovering over
    // the avatar brings up the summary of both owners.
    EXPECT_TRUE(pair.findChild<QWidget*>("primaryAvatar")->toolTip().isEmpty());
    QImage image(pair.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the pair's own background, which could otherwise supply the
    // sampled colour. The badge's frame runs from about x = 16.06 to 32.06 and y = 13.46 to 29.46,
    // so the pixel at (16, 21) lies at its left edge, halfway down.
    pair.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The plate's padding, left of the mark, halfway down the badge.
    EXPECT_EQ(image.pixelColor(16, 21), toQColor(P::surface.dark));
}

} // namespace
} // namespace kestrove::app
