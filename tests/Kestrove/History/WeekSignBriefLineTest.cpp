/*
 * Drives the brief's week sign line through a model with a settable clock and a transport that
 * holds requests until a test answers them. Showing a line or storing a new brief makes it decide
 * whether to ask for the week, and the answer decides whether it is offered. Answers are kept in
 * WeekSignOffers, outside the line, so the tests count requests to tell a remembered answer from a
 * fresh one. The last test stands apart and checks the geometry of the drawn glyph.
 */
#include "Kestrove/History/WeekSignBriefLine.h"

#include "Kestrove/History/WeekSignOffers.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "tests/Kestrove/History/WeekSignTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QAbstractButton>

namespace kestrove::test {
namespace {

using app::WeekSignBriefLine;

class WeekSignBriefLineTest : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        // Remembered answers outlive the line that asked, so one test's yes or no would otherwise
        // suppress the next test's request.
        app::WeekSignOffers::forgetAll();
        // A Friday morning, in UTC as the model's calendar is.
        wall->set(at("2026-03-06T09:00:00Z"));
    }
    void TearDown() override
    {
        // The lines were built on *model, so they are destroyed before the base fixture is torn
        // down.
        lines.clear();
        app::WeekSignOffers::forgetAll();
        AppModelTest::TearDown();
    }

    // The reference stays good while more lines are added, since the vector moves only the owning
    // pointers. It dangles after lines.clear().
    WeekSignBriefLine& showLine()
    {
        lines.push_back(std::make_unique<WeekSignBriefLine>(*model));
        lines.back()->show();
        run();
        return *lines.back();
    }
    std::size_t weekRequests() const { return sent(HTTPMethod::get, "week"); }
    void answerWeek(const WeekFixture& week)
    {
        // A failed ASSERT here leaves only this helper. The calling test carries on.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 200, weekJSON(week)));
        run();
    }
    // Storing a brief is how the tests make a line that is already showing reconsider its offer.
    void newBrief(const char* generated)
    {
        DailyBrief brief;
        brief.generatedAt = at(generated);
        model->store()->setBrief(brief);
        run();
    }

    std::vector<std::unique_ptr<WeekSignBriefLine>> lines;
};

TEST_F(WeekSignBriefLineTest, GuestsAndOtherDaysNeverAsk)
{
    enterWorkspace(9, 3, CompanyRole::guest);
    EXPECT_FALSE(showLine().offered());
    enterWorkspace();
    // A Thursday, with a role that may ask, so only the day stands in the way.
    wall->set(at("2026-03-05T09:00:00Z"));
    EXPECT_FALSE(showLine().offered());
    EXPECT_EQ(weekRequests(), 0u);
}

TEST_F(WeekSignBriefLineTest, AYesIsAskedOnceADayAndShowsTheLine)
{
    enterWorkspace();
    auto& line = showLine();
    EXPECT_FALSE(line.offered());
    ASSERT_EQ(weekRequests(), 1u);
    const auto request = transport->heldRequest(HTTPMethod::get, "week");
    EXPECT_NE(request->url.find("time_zone=" + model->calendar().identifier()), std::string::npos) << request->url;
    // The request names the time zone but no day, so the day comes back in the answer.
    EXPECT_EQ(request->url.find("on="), std::string::npos);
    answerWeek({});
    EXPECT_TRUE(line.offered());
    EXPECT_TRUE(line.findChild<QWidget*>(QStringLiteral("weekSignOffer"))->isVisible());

    // Eight hours on, well past the half hour after which a no is asked again: a yes still holds,
    // for this line and for a second one.
    wall->set(at("2026-03-06T17:00:00Z"));
    newBrief("2026-03-06T17:00:00Z");
    EXPECT_TRUE(line.offered());
    EXPECT_TRUE(showLine().offered());
    EXPECT_EQ(weekRequests(), 1u);
}

TEST_F(WeekSignBriefLineTest, WeeksThatDoNotQualifyHideTheLine)
{
    struct Case {
        const char* name;
        WeekFixture week;
    };
    // The default WeekFixture qualifies, as the test above shows, so each case spoils just one
    // field.
    std::vector<Case> cases{{"nothing completed", {}}, {"an earlier week", {}}, {"the server's Thursday", {}}};
    cases[0].week.completed = 0;
    cases[1].week.weeksAgo = 1;
    // The clock says Friday, but the answer's own date has to agree.
    cases[2].week.today = "2026-03-05";
    enterWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first case's no would still stand, and the next line would send nothing
        // to answer.
        app::WeekSignOffers::forgetAll();
        auto& line = showLine();
        answerWeek(c.week);
        EXPECT_FALSE(line.offered());
    }
}

TEST_F(WeekSignBriefLineTest, ANoOrAFailureIsAskedAgainOnlyAfterHalfAnHour)
{
    enterWorkspace();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed load" : "no completions");
        app::WeekSignOffers::forgetAll();
        wall->set(at("2026-03-06T09:00:00Z"));
        auto& line = showLine();
        // Counted after the line's first request, so any rise is a repeat.
        const auto before = weekRequests();
        if (fails) {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "week", 500));
            run();
        } else {
            WeekFixture week;
            week.completed = 0;
            answerWeek(week);
        }
        EXPECT_FALSE(line.offered());
        // The limit is inclusive: 29 minutes 59 seconds after the no nothing is sent, and at
        // exactly 30 minutes one request goes out.
        wall->set(at("2026-03-06T09:29:59Z"));
        newBrief(fails ? "2026-03-06T09:29:59Z" : "2026-03-06T09:29:58Z");
        EXPECT_EQ(weekRequests(), before);
        wall->set(at("2026-03-06T09:30:00Z"));
        newBrief(fails ? "2026-03-06T09:30:00Z" : "2026-03-06T09:30:01Z");
        EXPECT_EQ(weekRequests(), before + 1);
        answerWeek({});
        EXPECT_TRUE(line.offered());
        // Drops this round's line so that only the next round's line reacts to its briefs.
        lines.clear();
    }
}

TEST_F(WeekSignBriefLineTest, EachCompanyIsAskedForItselfAndAYesIsReusedOnReturn)
{
    enterWorkspace();
    auto& line = showLine();
    answerWeek({});
    ASSERT_TRUE(line.offered());

    CompanyRef other;
    other.id = 4;
    other.name = "Other";
    other.role = CompanyRole::member;
    // The clock stays at 09:00 throughout, so the second request comes from the change of company
    // and not from time passing.
    model->store()->setCurrentCompany(other);
    newBrief("2026-03-06T09:05:00Z");
    EXPECT_EQ(weekRequests(), 2u);
    WeekFixture none;
    none.completed = 0;
    answerWeek(none);
    EXPECT_FALSE(line.offered());

    // Back in the first company: its yes survived the other company's no, and the count stays at
    // two.
    signIn();
    newBrief("2026-03-06T09:10:00Z");
    EXPECT_TRUE(line.offered());
    EXPECT_EQ(weekRequests(), 2u);
}

TEST_F(WeekSignBriefLineTest, ALoadCutShortByTheLineGoingAwayIsRememberedAsANo)
{
    enterWorkspace();
    // Makes a cancelled request finish, so hiding the line ends the load without an answer.
    transport->setEndsOnCancel(true);
    auto& line = showLine();
    line.hide();
    run();
    // Shown again within the half hour: the cut-short load's no stands.
    line.show();
    run();
    EXPECT_EQ(weekRequests(), 1u);
    EXPECT_FALSE(line.offered());
}

TEST_F(WeekSignBriefLineTest, OpenPresentsTheSheetAndLeavesTheLineAsItWas)
{
    enterWorkspace();
    auto& line = showLine();
    answerWeek({});
    auto* open = line.findChild<QAbstractButton*>(QStringLiteral("open"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->accessibleName(), QStringLiteral("Open: Your week, as a sign"));
    open->click();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::WeekSign{}});
    model->setSheet(std::nullopt);
    EXPECT_TRUE(line.offered());
}

TEST(SignGlyphTest, DrawsItsBoardLinesAndPostOnTheGridOfTheSmallerSide)
{
    const QPainterPath square = app::signGlyphPath(QRectF(0, 0, 16, 16));
    const QRectF bounds = square.boundingRect();
    EXPECT_NEAR(bounds.left(), 2, 1e-9);
    // The glyph is laid out on a 24-unit grid scaled to the side, here 16/24 per unit. The top at
    // unit 4 gives 2.667, and the bottom at unit 20 gives 13.333.
    EXPECT_NEAR(bounds.top(), 4.0 * 16 / 24, 1e-6);
    EXPECT_NEAR(bounds.right(), 14, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 13 + 1.0 / 3, 1e-6);
    std::vector<QPointF> strokes;
    for (int i = 0; i < square.elementCount(); ++i) {
        const auto element = square.elementAt(i);
        // Each straight segment adds its start and its end, so the points come in pairs. A path
        // opens with a move, so i - 1 is valid here.
        if (element.isLineTo()) strokes.push_back(square.elementAt(i - 1));
        if (element.isLineTo()) strokes.push_back(element);
    }
    // The last three strokes: two lines of writing and the post.
    ASSERT_GE(strokes.size(), 6u);
    const std::vector<QPointF> writing(strokes.end() - 6, strokes.end());
    // In grid units the writing runs from 7 to 17 at height 9 and from 7 to 13 at height 12. The
    // post stands at 12, from 16 down to 20.
    const std::vector<QPointF> expected{{14.0 / 3, 6}, {34.0 / 3, 6}, {14.0 / 3, 8}, {26.0 / 3, 8}, {8, 32.0 / 3}, {8, 40.0 / 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(writing[i].x(), expected[i].x(), 1e-6) << i;
        EXPECT_NEAR(writing[i].y(), expected[i].y(), 1e-6) << i;
    }
    // Wider than tall: the same glyph at the minimum corner.
    EXPECT_EQ(app::signGlyphPath(QRectF(10, 20, 48, 16)).boundingRect(), bounds.translated(10, 20));
}

} // namespace
} // namespace kestrove::test
