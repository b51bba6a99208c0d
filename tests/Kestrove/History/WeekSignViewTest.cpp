#include "Kestrove/History/WeekSignView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::WeekSignBody;
using app::WeekSignLine;
namespace M = app::WeekSignMeasure;

QFont headline()
{
    QFont font = app::brandFont(app::BrandFace::bold, M::headlineSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, M::headlineKern);
    return font;
}

TEST(WeekSignLinesTest, BreaksWhereTheLayoutSuggestsAndTrimsEveryLine)
{
    const std::vector<QString> texts{
        QStringLiteral("Done."),
        QStringLiteral("Twelve Tasks reached Complete and seven more are waiting in Review for a look."),
        QStringLiteral("  Spaces\tat both ends  "),
        QStringLiteral("Averyveryverylongwordthatcannotfitononelineatallwhateverhappens"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const auto lines = app::signLines(text, headline(), M::headlineKern, M::contentWidth);
        ASSERT_FALSE(lines.empty());
        QString joined;
        for (const QString& line : lines) {
            EXPECT_FALSE(line.isEmpty());
            EXPECT_FALSE(line.startsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char(' ')));
            EXPECT_FALSE(line.startsWith(QLatin1Char('\t')) || line.endsWith(QLatin1Char('\t')));
            EXPECT_LE(QFontMetricsF(headline()).horizontalAdvance(line), M::contentWidth + 1);
            joined += line;
        }
        // Nothing but the blanks at the breaks is lost.
        QString compact = text;
        compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        EXPECT_EQ(joined.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')), compact);
    }
    EXPECT_EQ(app::signLines(texts[0], headline(), M::headlineKern, M::contentWidth).size(), 1u);
    EXPECT_GE(app::signLines(texts[1], headline(), M::headlineKern, M::contentWidth).size(), 3u);
    EXPECT_GE(app::signLines(texts[3], headline(), M::headlineKern, M::contentWidth).size(), 2u);
    EXPECT_EQ(app::signLines(QString(), headline(), M::headlineKern, M::contentWidth), std::vector<QString>{QString()});
}

TEST(WeekSignBodyTest, HeadlineAndSublineLinesInOrder)
{
    auto content = signContent(0);
    content.headline = "";
    EXPECT_EQ(app::fitWeekSignBody(content).lines, (std::vector<WeekSignLine>{{QString(), false}}));
    content.headline = "Done.";
    content.subline = "One more in Review.";
    EXPECT_EQ(app::fitWeekSignBody(content).lines,
              (std::vector<WeekSignLine>{{QStringLiteral("Done."), false}, {QStringLiteral("One more in Review."), true}}));
}

TEST(WeekSignBodyTest, TheFirstRowLimitThatFitsIsDrawn)
{
    struct Case {
        int rows;
        bool credit;
        std::int64_t limit;
        std::size_t shown;
        std::optional<std::string> more;
    };
    const std::vector<Case> cases{
        {0, false, 1, 0, std::nullopt},
        {1, false, 1, 1, std::nullopt},
        {3, true, 3, 3, std::nullopt},
        {8, true, 8, 8, std::nullopt},
        // Twelve rows overflow the box: ten and a line for the other two.
        {12, false, 11, 10, "and two more"},
        // Twenty: eleven and "nine more" do not fit either; ten and "10 more" do.
        {20, false, 11, 10, "and 10 more"},
        // A credit line takes room of its own: one row fewer.
        {20, true, 10, 9, "and 11 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, credit " << c.credit);
        // A headline of one line, so that the heights are the sign's own.
        auto content = signContent(c.rows, c.credit);
        content.headline = "Done.";
        const WeekSignBody body = app::fitWeekSignBody(content);
        ASSERT_EQ(body.lines.size(), 1u);
        EXPECT_EQ(body.limit, c.limit);
        EXPECT_EQ(body.rows.size(), c.shown);
        EXPECT_EQ(body.more, c.more);
        EXPECT_LE(body.height, M::bodyHeight);
    }
}

TEST(WeekSignBodyTest, ContentThatCannotFitKeepsTheLastCandidate)
{
    auto content = signContent(20);
    content.headline = std::string(400, 'W');
    const WeekSignBody body = app::fitWeekSignBody(content);
    EXPECT_EQ(body.limit, 3);
    EXPECT_EQ(body.rows.size(), 2u);
    EXPECT_EQ(body.more, "and 18 more");
    EXPECT_GT(body.height, M::bodyHeight);
}

TEST(WeekSignRouteTest, TheLastStopIsNarrowAndTheOthersShareTheRest)
{
    EXPECT_EQ(app::stopCellWidths(0), std::vector<double>{});
    EXPECT_EQ(app::stopCellWidths(1), std::vector<double>{120});
    EXPECT_EQ(app::stopCellWidths(5), (std::vector<double>{204, 204, 204, 204, 120}));
    EXPECT_EQ(app::stopCellWidths(2, 100), (std::vector<double>{0, 100}));
}

// Qt's FreeType faces keep the sub-pixel offset of the last glyph they rendered, and text above 64 px
// is filled from outlines that take that offset on: the headline would move by a fraction of a pixel
// with whatever text of its face was drawn last, here or in an earlier test. A font added and removed
// again drops every face, so each picture is painted from fresh ones.
void freshFontFaces()
{
    const int added = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Bold.otf"));
    ASSERT_GE(added, 0) << "fonts-inter is installed by scripts/setup";
    QFontDatabase::removeApplicationFont(added);
}

QImage exported(const WeekSignContent& content)
{
    freshFontFaces();
    return app::renderWeekSign(content);
}

// The sign painted by its widget as an appearance shows it.
QImage grabbed(const WeekSignContent& content, Appearance appearance, bool countsShown)
{
    freshFontFaces();
    QWidget holder;
    app::forceAppearance(holder, appearance);
    app::setFlapMotionEnabled(holder, false);
    auto* view = new app::WeekSignView(content, countsShown, 1, &holder);
    QImage image(M::width, M::height, QImage::Format_RGB32);
    QPainter painter(&image);
    view->render(&painter);
    return image;
}

TEST(WeekSignPictureTest, TheExportIsOpaqueFullSizeWithCountsAndTheSameInEitherAppearance)
{
    const auto content = signContent(4, true);
    const QImage picture = exported(content);
    EXPECT_EQ(picture.size(), QSize(1080, 1350));
    EXPECT_FALSE(picture.hasAlphaChannel());

    const QImage light = grabbed(content, Appearance::light, true);
    EXPECT_EQ(light, grabbed(content, Appearance::dark, true));
    // The preview at rest is the exported picture.
    EXPECT_EQ(light, picture);
    // Blank counts differ from the export only where the count tiles stand.
    const QImage blank = grabbed(content, Appearance::light, false);
    EXPECT_NE(blank, picture);
    const QRect tiles(0, 0, M::width, 600);
    EXPECT_EQ(blank.copy(QRect(0, tiles.bottom() + 1, M::width, M::height - 601)),
              picture.copy(QRect(0, tiles.bottom() + 1, M::width, M::height - 601)));
}

TEST(WeekSignPictureTest, CountsFlipInOnTheAnimationFramesOrShowAtOnceWithoutMotion)
{
    ManualExecutor executor;
    AnimationClock clock{executor};
    QWidget holder;
    auto* view = new app::WeekSignView(signContent(1), false, 0.36, &holder);
    EXPECT_EQ(view->size(), QSize(389, 486));
    EXPECT_EQ(view->revealed(), std::nullopt);
    view->setCountsShown(true);
    ASSERT_TRUE(view->revealed());
    EXPECT_DOUBLE_EQ(*view->revealed(), 0);
    playFrame(executor, clock, std::chrono::milliseconds(100));
    EXPECT_NEAR(*view->revealed(), 0.1, 1e-9);
    playFrame(executor, clock, std::chrono::seconds(5));
    EXPECT_GT(*view->revealed(), 60) << "every count rests once the last has landed";
    view->setCountsShown(false);
    EXPECT_EQ(view->revealed(), std::nullopt);

    app::setFlapMotionEnabled(holder, false);
    view->setCountsShown(true);
    EXPECT_GT(*view->revealed(), 60);
}

TEST(WeekSignPictureTest, TheWidgetSpeaksEveryRow)
{
    const auto content = signContent(20);
    app::WeekSignView view(content, true);
    EXPECT_EQ(view.accessibleName().toStdString(), content.accessibilityText());
    EXPECT_NE(view.accessibleName().indexOf(QStringLiteral("KV-119")), -1);
}

} // namespace
} // namespace kestrove::test
