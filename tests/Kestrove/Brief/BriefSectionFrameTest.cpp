/*
 * Checks the parts that frame the brief: the section texts and numbers, the legend, the tier
 * label, the closing line and the link to the settings. The first two tests call plain functions
 * and need no model. The others lay out real widgets at a fixed size and compare positions, so
 * each is resized to the height it asks for at that width before it is shown. The link is the one
 * widget here that acts on the model, and it is checked through the model's change record and a
 * stand-alone action.
 */
#include "Kestrove/Brief/BriefSectionFrame.h"

#include "Kestrove/Brief/BriefText.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::BriefSection;

TEST(BriefSectionTexts, EverySectionHasItsTitleAndSummaryAndNumbersHaveTwoDigits)
{
    const std::tuple<BriefSection, const char*, const char*> cases[] = {
        {BriefSection::moved, "Moved", "Tasks that changed stage, by person. Agents sit under the person they work for."},
        {BriefSection::waiting, "Waiting on you",
         "The few decisions first, then questions someone asked you on a Task. Reviews and the rest come after, as "
         "one batch."},
        {BriefSection::due, "Due",
         "Your Tasks due today, and those past due that you do for someone else. Past due Tasks you answer for wait "
         "on you above."},
        {BriefSection::stuck, "Stuck", "Oldest first. Anything already waiting on you is not repeated here."},
        {BriefSection::next, "Next", "The first Ready Task on each Project\u2019s route."},
    };
    for (const auto& [section, title, summary] : cases) {
        EXPECT_EQ(app::briefSectionTitle(section), title);
        EXPECT_EQ(app::briefSectionSummary(section), summary);
    }
    // One digit gets a leading zero and two digits stay as they are: 5 becomes "05" and 12 stays
    // "12".
    EXPECT_EQ(app::briefSectionNumber(1), "01");
    EXPECT_EQ(app::briefSectionNumber(5), "05");
    EXPECT_EQ(app::briefSectionNumber(12), "12");
}

TEST(BriefLegendStops, FourStopsWithoutDueAndTheNeutralArrowInMutedInk)
{
    const auto stops = app::briefLegendStops();
    // Due has a section but no stop, so stops and sections do not match by position: stops[2] is
    // Stuck, which is fourth in the table of sections above. The ASSERT also guards the indexing
    // that follows.
    ASSERT_EQ(stops.size(), 4u);
    std::vector<std::string> titles;
    for (const auto& stop : stops) titles.push_back(stop.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Moved", "Waiting on you", "Stuck", "Next"}));
    EXPECT_EQ(stops[0], (app::BriefLegend::Stop{1, "Moved", "checkmark.circle", app::Tone::positive,
                                                 "Tasks that changed stage since you last looked, by person, with "
                                                 "their agents under them."}));
    EXPECT_EQ(stops[3].symbol, "arrow.right");
    // The addresses are compared, not the colours, so another palette entry that happens to hold
    // the same colour does not pass.
    EXPECT_EQ(&app::briefLegendSymbolColour(stops[3].tone), &Tokens::Palette::text2);
    EXPECT_EQ(&app::briefLegendSymbolColour(stops[2].tone), &app::toneColor(app::Tone::error));
}

class BriefFrameView : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    void TearDown() override
    {
        // Layout problems that Qt merely logs would otherwise go unnoticed, so any message left
        // over fails the test.
        EXPECT_TRUE(qtMessages.takeMessages().empty());
        AppModelTest::TearDown();
    }
};

TEST_F(BriefFrameView, TheSummaryWrapsInItsColumnAndTheContentStartsPastTheGap)
{
    auto* content = new QWidget;
    content->setMinimumHeight(10);
    app::BriefSectionFrame frame(3, BriefSection::waiting, content);
    // The summary wraps, so its height depends on the width. The frame is asked for its height at
    // 900 before it is given that width.
    frame.resize(900, frame.heightForWidth(900));
    frame.show();
    EXPECT_EQ(frame.numberLabel()->text(), "03");
    EXPECT_EQ(frame.titleLabel()->text(), "Waiting on you");
    EXPECT_TRUE(accessibleRead(*frame.numberLabel()).hidden) << "the figure is heard with its heading, not apart";
    EXPECT_EQ(accessibleRead(*frame.titleLabel()).name.toStdString(), "03 Waiting on you");
    // This makes sure the text really needs to wrap at 200, without which the height check below
    // would prove little.
    EXPECT_GT(frame.summary()->lineCount(200), 1) << "the summary is longer than its column";
    EXPECT_LE(frame.summary()->width(), 200);
    EXPECT_GE(frame.summary()->height(), frame.summary()->heightForWidth(frame.summary()->width()))
        << "no line of the summary is cut";
    // The summary's column of 200 and a gap of 40 put the content at 240.
    EXPECT_EQ(content->x(), 240);

    // Content that stands out of its column on the leading side starts that much earlier.
    auto* bleeding = new QWidget;
    // The property is set before the frame is built around the content. A bleed of 8 moves the
    // start from 240 to 232.
    bleeding->setProperty(app::briefContentBleedProperty, 8);
    app::BriefSectionFrame wide(1, BriefSection::due, bleeding);
    wide.resize(900, wide.heightForWidth(900));
    wide.show();
    EXPECT_EQ(bleeding->x(), 232);
}

TEST_F(BriefFrameView, ATierLabelIsUpperCasedWithItsCountAndReadAsOne)
{
    app::TierLabel label("Ready to batch", 7);
    EXPECT_EQ(label.textLabel()->text(), "READY TO BATCH");
    EXPECT_EQ(label.countLabel()->text(), "7");
    // The accessible name keeps the words as they were given, since the capitals are for the eye,
    // and joins the count to them.
    EXPECT_EQ(label.accessibleName(), "Ready to batch, 7");
}

TEST_F(BriefFrameView, TheLegendLaysItsStopsInTwoColumnsWithTheirSymbols)
{
    app::BriefLegend legend(app::briefLegendStops());
    legend.resize(1000, legend.heightForWidth(1000));
    legend.show();
    const auto symbols = legend.findChildren<app::SymbolView*>(QStringLiteral("legendSymbol"));
    ASSERT_EQ(symbols.size(), 4);
    std::vector<QPoint> places;
    // A symbol's own position is relative to its parent, so each is mapped to the legend before
    // they are compared.
    for (auto* symbol : symbols) places.push_back(symbol->mapTo(&legend, QPoint(0, 0)));
    // The stops fill row by row: 0 and 1 stand side by side, and 2 starts the next row under 0.
    EXPECT_EQ(places[0].y(), places[1].y());
    EXPECT_LT(places[0].x(), places[1].x());
    EXPECT_EQ(places[0].x(), places[2].x());
    EXPECT_GT(places[2].y(), places[0].y());
}

TEST_F(BriefFrameView, TheClosingLineHoldsItsActionAtTheEnd)
{
    auto* action = new QLabel("Action");
    app::BriefEnd end("That is everything since Mon 09:05.", action);
    end.resize(800, end.sizeHint().height());
    end.show();
    EXPECT_EQ(end.textLabel()->text(), "That is everything since Mon 09:05.");
    EXPECT_EQ(action->geometry().right(), end.width() - 1);
    EXPECT_GE(action->y(), 23) << "below the rule and its gap";
    // The action is optional: given null, the line shows its text alone and reports no action.
    app::BriefEnd bare("Nothing else.", nullptr);
    EXPECT_EQ(bare.action(), nullptr);
}

TEST_F(BriefFrameView, BriefSettingsSelectsTheBriefTabOnlyWhenAnotherIsSelectedAndOpensSettings)
{
    QWidget window;
    int opened = 0;
    auto* openSettings = new QAction(&window);
    // The link is handed just the model and its parent, so it has to find this action by itself.
    // The action therefore sits in the same window under this object name.
    openSettings->setObjectName(QStringLiteral("openSettings"));
    QObject::connect(openSettings, &QAction::triggered, [&opened] { ++opened; });
    auto* link = new app::BriefSettingsLink(*model, &window);
    EXPECT_EQ(link->text(), "Brief settings");

    model->setSettingsTab(app::SettingsTab::account);
    // Recording starts after the account tab is set, so the one change counted below comes from
    // the click.
    AppChangeRecorder changes(*model);
    link->click();
    EXPECT_EQ(model->settingsTab(), app::SettingsTab::brief);
    EXPECT_EQ(changes.count(app::AppProperty::settingsTab), 1u);
    EXPECT_EQ(opened, 1);

    // Without this the change from the first click would still be in the record and hide whether
    // the second click made one.
    changes.clear();
    link->click();
    EXPECT_TRUE(changes.changes().empty()) << "the brief tab was selected already";
    EXPECT_EQ(opened, 2);
}

} // namespace
} // namespace kestrove::test
