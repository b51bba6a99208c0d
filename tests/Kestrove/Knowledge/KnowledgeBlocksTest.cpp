/*
 * Checks the rules behind the small knowledge widgets: which symbol a source kind gets, which
 * scope an item shows, how a snippet splits into plain and emphasised runs, and how a source badge
 * is painted. The plain functions are run through tables of input and expected result. The widgets
 * are built without being shown and inspected through their named children, their text or an image
 * they are rendered into. The widget tests also collect Qt messages and end by requiring that
 * there were none.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/ItemScope.h"
#include "Kestrove/Knowledge/SnippetText.h"
#include "Kestrove/Knowledge/SourceBadge.h"
#include "Kestrove/Knowledge/SourceKindSymbol.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

TEST(SourceKindSymbol, EveryKindHasItsOwnSymbolThatTheViewsCanDraw)
{
    struct Case {
        SourceKind kind;
        std::string_view symbol;
    };
    // The expected names are spelled out, so a changed symbol fails here. The loop sees just these
    // rows: a new source kind has to be added by hand to be covered.
    const Case cases[] = {
        {SourceKind::brief, "doc.richtext"},
        {SourceKind::requirements, "doc.text"},
        {SourceKind::design, "paintpalette"},
        {SourceKind::brandGuidelines, "paintbrush.pointed"},
        {SourceKind::meetingTranscript, "waveform"},
        {SourceKind::decisionLog, "list.bullet.clipboard"},
        {SourceKind::companyDocument, "building.2"},
        {SourceKind::glossary, "character.book.closed"},
        {SourceKind::reference, "books.vertical"},
        {SourceKind::note, "note.text"},
        {SourceKind::link, "link"},
        {SourceKind::unknown, "doc"},
    };
    std::set<std::string_view> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol));
        EXPECT_EQ(symbol(c.kind), c.symbol);
        // insert() reports false in its second value when the symbol is already in the set, which
        // is how a duplicate is caught.
        EXPECT_TRUE(seen.insert(symbol(c.kind)).second) << "two kinds share a symbol";
        // A symbol that resolves to neither a theme icon nor drawn art would show as a dot.
        EXPECT_TRUE(!themeIconName(c.symbol).empty() || hasSymbolArt(c.symbol));
    }
}

// The id and statement are filler. The two optionals are what decide the scope, and an empty one
// means the item has no such link.
KnowledgeItem scopedItem(std::optional<TaskReference> task, std::optional<DeliverableReference> deliverable)
{
    KnowledgeItem item;
    item.id = 4;
    item.statement = "Arrivals board refreshes every 20 seconds";
    item.task = std::move(task);
    item.deliverable = std::move(deliverable);
    return item;
}

TEST(ItemScopeMark, ATaskWinsOverADeliverableAndNeitherDrawsNothing)
{
    const TaskReference task{7, "WEB-12", "Lobby board"};
    const DeliverableReference deliverable{3, "B", "Arrivals hall"};
    struct Case {
        std::optional<TaskReference> task;
        std::optional<DeliverableReference> deliverable;
        ItemScopeMark mark;
    };
    // The third row sets both scopes and expects exactly the mark of the first, so the deliverable
    // leaves no trace in the help text. The last row expects a default mark, which stands for
    // nothing to show. A task is named by its identifier alone, while a deliverable's letter gets
    // the word in front: "B" becomes "Deliverable B".
    const Case cases[] = {
        {task, std::nullopt, {ItemScopeKind::task, "WEB-12", "Applies to WEB-12 \u00B7 Lobby board"}},
        {std::nullopt, deliverable, {ItemScopeKind::deliverable, "B", "Applies to Deliverable B \u00B7 Arrivals hall"}},
        {task, deliverable, {ItemScopeKind::task, "WEB-12", "Applies to WEB-12 \u00B7 Lobby board"}},
        {std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.help);
        EXPECT_EQ(itemScopeMark(scopedItem(c.task, c.deliverable)), c.mark);
    }
}

TEST(ItemScopeView, DrawsTheTaskIdentifierOrTheDeliverableBulletAndTakesNoRoomForNeither)
{
    test::QtMessageGuard messages;
    const ItemScope both(scopedItem(TaskReference{7, "WEB-12", "Lobby board"}, DeliverableReference{3, "B", "Hall"}),
                         RouteColour::unknown);
    // Children are found by object name, so renaming them in the widget breaks these lookups even
    // if it looks the same.
    const auto* identifier = both.findChild<QLabel*>(QStringLiteral("itemScopeIdentifier"));
    ASSERT_TRUE(identifier);
    EXPECT_EQ(identifier->text(), QStringLiteral("WEB-12"));
    EXPECT_EQ(both.findChild<QWidget*>(QStringLiteral("itemScopeBullet")), nullptr) << "only the Task mark shows";
    EXPECT_EQ(both.toolTip(), QStringLiteral("Applies to WEB-12 \u00B7 Lobby board"));

    const ItemScope deliverable(scopedItem(std::nullopt, DeliverableReference{3, "B", "Hall"}), RouteColour::unknown);
    // The lookup goes by name and yields a plain widget. The cast then proves it is a LineBullet,
    // and gives null, stopping the test at the assertion, if it is missing or of another type.
    const auto* bullet = dynamic_cast<LineBullet*>(deliverable.findChild<QWidget*>(QStringLiteral("itemScopeBullet")));
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->letter(), "B");
    EXPECT_EQ(deliverable.findChild<QLabel*>(QStringLiteral("itemScopeIdentifier")), nullptr);

    const ItemScope neither(scopedItem(std::nullopt, std::nullopt), RouteColour::unknown);
    EXPECT_TRUE(neither.isHidden());
    EXPECT_TRUE(neither.toolTip().isEmpty());
    EXPECT_TRUE(messages.takeMessages().empty());
}

TEST(SnippetRuns, BracketsMarkTheMatchedWordsAndStrayBracketsFollowTheReadingRules)
{
    using Runs = std::vector<SnippetRun>;
    struct Case {
        std::string_view snippet;
        Runs runs;
    };
    // Runs are compared piece by piece, so where the text is split matters as well as what it
    // says. An unclosed bracket still splits: "see [the rest" gives two plain runs, not one joined
    // run. In "[a[b] c]" the first bracket opens, the second is ordinary text and the first
    // closing one ends the emphasis after "a[b"; the last closing one has no partner left and
    // stays in " c]". An empty pair adds no run, so "[]x" gives just "x".
    const Case cases[] = {
        {"the [arrivals] board", {{"the ", false}, {"arrivals", true}, {" board", false}}},
        {"[lobby] and [gate]", {{"lobby", true}, {" and ", false}, {"gate", true}}},
        // A closing bracket with no opening one stays visible.
        {"a] b", {{"a] b", false}}},
        // An opening bracket never closed disappears; the rest stays plain.
        {"see [the rest", {{"see ", false}, {"the rest", false}}},
        // An opening bracket inside stays; the first closing one ends the emphasis.
        {"[a[b] c]", {{"a[b", true}, {" c]", false}}},
        {"[]x", {{"x", false}}},
        {"", {}},
        // Read by user-perceived characters: a bracket carrying a combining mark is no bracket.
        {"[\u0301a] é", {{"[\u0301a] é", false}}},
        {"[café] <b>&", {{"café", true}, {" <b>&", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.snippet));
        EXPECT_EQ(snippetRuns(c.snippet), c.runs);
    }
}

TEST(SnippetTextView, ShowsTheRunsInTheirColoursWithMarkupEscapedAndWraps)
{
    test::QtMessageGuard messages;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget host;
        // Set before the snippet is created, so the snippet is built under a parent that already
        // has the appearance being tested.
        forceAppearance(host, appearance);
        // One input covers three rules: a matched word, markup characters outside the brackets,
        // and an opening bracket that is never closed and so disappears before "gate".
        auto* snippet = new SnippetText("a <i>[lobby]</i> & [gate", &host);
        const QString text = snippet->text();
        // The colours are resolved against the host, then written with the alpha first, as
        // #aarrggbb. The widget's text must contain this exact spelling.
        const QString ink = resolve(Tokens::Palette::text1, host).name(QColor::HexArgb);
        const QString secondary = resolve(Tokens::Palette::text2, host).name(QColor::HexArgb);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("<b style=\"color:%1\">lobby</b>").arg(ink)));
        EXPECT_TRUE(text.contains(QStringLiteral("color:%1").arg(secondary)));
        EXPECT_TRUE(text.contains(QStringLiteral("a &lt;i&gt;"))) << "the server's text is never markup";
        EXPECT_TRUE(text.contains(QStringLiteral("&lt;/i&gt; &amp; gate")));
        EXPECT_TRUE(snippet->wordWrap());
        // The accessible name is plain text, so here the angle brackets and ampersand stay as they
        // came, without the escaping that the rich text needs.
        EXPECT_EQ(snippet->accessibleName(), QStringLiteral("a <i>lobby</i> & gate")) << "heard as shown, no brackets";
    }
    EXPECT_TRUE(messages.takeMessages().empty());
}

TEST(SourceBadge, FourLettersFitTheTileAndItsFillAndOutlineFollowTheAppearance)
{
    test::QtMessageGuard messages;
    const QFontMetricsF metrics(sourceBadgeFont());
    for (const char* label : {"LINK", "DOCX", "RTFD", "HTML", "TEXT"}) {
        // The letters with their tracking, less the tracking after the last one.
        const double advance = metrics.horizontalAdvance(QString::fromLatin1(label)) - sourceBadgeFont().letterSpacing();
        // Strictly less, so even the widest of these labels must leave more than 4 pixels of the
        // width free, both sides together.
        EXPECT_LT(advance, SourceBadge::width - 4) << label;
    }
    struct Case {
        Appearance appearance;
        const char* fill;
        const char* surface;
    };
    // In light the fill and the surface are the same white, so a lighter fill can be required in
    // dark alone. There the lightness is about 51 for the fill against 40 for the surface.
    for (const Case& c : {Case{Appearance::light, "#ffffff", "#ffffff"}, Case{Appearance::dark, "#303136", "#26272b"}}) {
        SCOPED_TRACE(std::string(rawValue(c.appearance)));
        SourceBadge badge("");
        forceAppearance(badge, c.appearance);
        EXPECT_EQ(badge.sizeHint(), QSize(34, 40));
        QImage picture(badge.size(), QImage::Format_ARGB32);
        // A new image has undefined contents. Starting from transparent means a pixel with alpha 0
        // is one the badge did not paint.
        picture.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background, which is on by default and
        // would fill the corner that has to stay transparent.
        badge.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // An empty label still draws the tile: fill inside, nothing past the rounded corner.
        EXPECT_EQ(picture.pixelColor(17, 20).name(), QString::fromLatin1(c.fill));
        // Row 34 is the lowest one that the "MD" check further down lets letters reach, so a stray
        // letter could show here.
        EXPECT_EQ(picture.pixelColor(17, 34).name(), QString::fromLatin1(c.fill)) << "no letters";
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
        // The outline is the hairline at 60 % over the fill along the edge.
        const QColor edge = picture.pixelColor(17, 0);
        // Sampled halfway along the top edge, well away from the rounded corners.
        EXPECT_NE(edge.name(), QString::fromLatin1(c.fill));
        EXPECT_GT(edge.alpha(), 0);
        if (c.appearance == Appearance::dark) {
            EXPECT_GT(QColor::fromString(c.fill).lightness(), QColor::fromString(c.surface).lightness());
        }
    }
    // Letters are drawn near the bottom edge and centred.
    SourceBadge md("MD");
    forceAppearance(md, Appearance::light);
    QImage picture(md.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    md.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The bounds start inside out, with top at 40 and bottom at 0. If no letter pixel is found
    // they stay that way and the assertion after the loop fails.
    int top = 40, bottom = 0, left = 34, right = 0;
    // The outermost ring of pixels is skipped so that the outline is not taken for a letter.
    // Within it, a pixel counts when it is more than half opaque and clearly darker than the white
    // fill.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 33; ++x)
            if (picture.pixelColor(x, y).alpha() > 128 && picture.pixelColor(x, y).lightness() < 200) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(top, bottom) << "letters drawn";
    EXPECT_GT(top, 20) << "in the lower part of the tile";
    // With 40 rows counted from 0, a last letter row of 34 leaves at least five clear rows
    // beneath.
    EXPECT_LE(bottom, 40 - 6);
    // Compares the free columns on both sides. Letters in columns 9 to 24 leave 9 on the left and
    // 33 - 24 = 9 on the right; ending at 22 gives 11, a difference of 2 that still passes, while
    // 21 fails.
    EXPECT_LE(std::abs(left - (33 - right)), 2) << "centred: " << left << ".." << right;
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
