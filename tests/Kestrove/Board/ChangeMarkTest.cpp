/*
 * Checks the mark that shows a board change, from its plain text through to the live widget. The
 * text cases call a function with a fixed now and calendar, so no widget or clock takes part. The
 * widget cases share a manual executor that is bound to the host, so a cascade moves on only when
 * a test advances it. A record of landed changes links the two ends: it decides whether a new mark
 * cascades, and the mark's callback writes to it.
 */
#include "Kestrove/Board/ChangeMark.h"

#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

// Every change built here has the same first field and the same time, 09:05 UTC, so the cases
// differ only in word, origin and actor.
BoardChange markChange(BoardChangeWord word, std::optional<std::string> from = std::nullopt,
                       std::optional<BoardChangeActor> by = std::nullopt)
{
    return BoardChange{41, word, at("2026-03-05T09:05:00Z"), std::move(from), std::move(by), std::nullopt};
}

TEST(ChangeMarkContent, WordTilesSentenceAndDetail)
{
    // Later on the same day as the change, and read in UTC, so the expected texts hold whatever
    // the machine's time zone is.
    const auto now = at("2026-03-05T10:00:00Z");
    const auto utc = platform::Calendar::utc();
    auto content = app::changeMarkContent(markChange(BoardChangeWord::moved, "Ready"), now, utc);
    EXPECT_EQ(content.word, "MOVED");
    // Five letters at 13 each plus 4 gives 69. The 41 for NEW fits the same sum, 3 * 13 + 2, so
    // the extra is 1 between neighbouring tiles.
    EXPECT_EQ(content.tileWidth, 13 * 5 + 4);
    EXPECT_EQ(content.sentence, "Moved from Ready at 09:05.");
    EXPECT_EQ(content.byLine, "from Ready");
    EXPECT_EQ(content.time, "09:05");

    // Without an origin the line under the word is empty, while the word and its tiles stay.
    content = app::changeMarkContent(markChange(BoardChangeWord::new_), now, utc);
    EXPECT_EQ(content.word, "NEW");
    EXPECT_EQ(content.tileWidth, 41);
    EXPECT_EQ(content.byLine, "");

    // A word the app does not know has no tiles and says nothing.
    content = app::changeMarkContent(markChange(BoardChangeWord::unknown), now, utc);
    EXPECT_EQ(content.word, "");
    EXPECT_EQ(content.tileWidth, 0);
    EXPECT_EQ(content.sentence, "");
}

TEST(LandedMarks, AChangeCascadesOnceAndANewChangeOfTheSameTaskAgain)
{
    app::LandedMarks landed;
    const auto first = markChange(BoardChangeWord::moved, "Ready");
    // Asking does not record anything: the change counts as shown only after land() is called with
    // it.
    EXPECT_TRUE(landed.cascades(first));
    landed.land(first);
    EXPECT_FALSE(landed.cascades(first));
    auto later = first;
    // Only the time differs, and that is enough for the record to treat it as another change.
    later.occurredAt = at("2026-03-05T09:30:00Z");
    EXPECT_TRUE(landed.cascades(later));
}

class ChangeMarkView : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QWidget host;
    QtMessageGuard guard;

    void SetUp() override
    {
        // Bound before any mark is made, so the marks created under this host run on the executor
        // and not on real time.
        app::setMotionExecutor(host, executor);
        // mark() adds to this layout, and host.layout() would be null without it.
        new QVBoxLayout(&host);
    }
    // Any message the guard collected during the test makes it fail, even when its own checks
    // pass.
    void TearDown() override { EXPECT_TRUE(guard.takeMessages().empty()); }

    app::ChangeMark* mark(const BoardChange& change, bool cascades, app::LandedMarks& landed)
    {
        // The callback holds its own copy of the change but only a reference to the record, so the
        // record must be alive whenever the mark lands. The host is the parent and deletes marks
        // that a test leaves behind.
        auto* made = new app::ChangeMark(change, cascades, [&landed, change] { landed.land(change); },
                                         at("2026-03-05T10:00:00Z"), platform::Calendar::utc(), &host);
        host.layout()->addWidget(made);
        return made;
    }
};

TEST_F(ChangeMarkView, TheWordCascadesOnceThenShowsAtOnce)
{
    app::LandedMarks landed;
    const auto change = markChange(BoardChangeWord::blocked, std::nullopt, BoardChangeActor{"Lee", std::nullopt});
    auto* first = mark(change, landed.cascades(change), landed);
    // The first function returns the low end of whatever range it is given, which makes those
    // draws the same on each run. It is set before the host is shown.
    first->tiles().setRandom([](double low, double) { return low; }, app::Cascade::drawIndex);
    host.resize(400, 80);
    host.show();
    // Showing the mark does not land it. The callback comes only once the executor has moved, and
    // five seconds are enough for the whole cascade.
    EXPECT_FALSE(landed.ids.contains(change.id()));
    executor->advance(std::chrono::seconds(5));
    EXPECT_TRUE(landed.ids.contains(change.id()));
    EXPECT_EQ(first->toolTip().toStdString(), "Blocked by Lee at 09:05.");

    // The card comes back: the mark no longer cascades and shows its letters at once.
    delete first;
    // The record now holds this change, so cascades() gives false and the tiles start at rest.
    auto* again = mark(change, landed.cascades(change), landed);
    EXPECT_FALSE(again->tiles().running());
    QApplication::processEvents();
    EXPECT_EQ(again->tiles().shown(), characters("BLOCKED"));
}

// A mark is heard as its sentence alone, whatever its line under the word shows.
TEST_F(ChangeMarkView, AMarkIsHeardAsItsSentenceAlone)
{
    app::LandedMarks landed;
    // With the second field set, the sentence names that one first and the person after "for";
    // with it empty, as in the next case, the person follows "by".
    const BoardChangeActor maya{"Maya Okafor", std::string("Claude Code")};
    struct Case {
        BoardChange change;
        const char* heard;
    };
    const Case cases[] = {
        {markChange(BoardChangeWord::review, std::nullopt, maya), "For your review, from Claude Code for Maya Okafor at 09:05."},
        {markChange(BoardChangeWord::blocked, std::nullopt, BoardChangeActor{"Lee", std::nullopt}), "Blocked by Lee at 09:05."},
        {markChange(BoardChangeWord::moved, "Ready"), "Moved from Ready at 09:05."},
    };
    host.resize(600, 80);
    host.show();
    for (const Case& c : cases) {
        auto* made = mark(c.change, false, landed);
        QApplication::processEvents();
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(made);
        // Stops here on a null interface, because the checks below read through it.
        ASSERT_TRUE(told);
        EXPECT_EQ(told->text(QAccessible::Name).toStdString(), c.heard);
        // No children means the word and the line under it are not offered as further items, so
        // nothing is heard twice.
        EXPECT_EQ(told->childCount(), 0) << c.heard;
        // Removed before the next case, so each mark is laid out and queried on its own.
        delete made;
    }
}

TEST_F(ChangeMarkView, ANarrowCardPutsTheDetailUnderTheWord)
{
    app::LandedMarks landed;
    // The long origin is what makes the width matter: it fits beside the word at 600 but not at
    // 150.
    auto* made = mark(markChange(BoardChangeWord::moved, "Waiting for the supplier's answer"), false, landed);
    host.resize(600, 80);
    host.show();
    // The arrangement is settled during layout, so pending events must run after each resize
    // before it is read.
    QApplication::processEvents();
    EXPECT_EQ(made->arrangement(), 0);
    host.resize(150, 120);
    QApplication::processEvents();
    EXPECT_EQ(made->arrangement(), 1);
}

} // namespace
} // namespace kestrove::test
