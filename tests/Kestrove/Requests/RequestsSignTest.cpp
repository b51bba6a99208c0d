#include "Kestrove/Requests/RequestsSign.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {


class RequestsSignTest : public AppModelTest {};

TEST_F(RequestsSignTest, TheWordsCountTheProjectUntilTheListLoadsThenTheList)
{
    enterWorkspace();
    app::RequestsSign sign(*model, requestsProject(3));
    EXPECT_EQ(sign.wordsText(), QStringLiteral("Three requests to read. None is on the board yet."));
    app::RequestsSign without(*model, requestsProject(0, false));
    EXPECT_EQ(without.wordsText(), QStringLiteral("No requests to read."));

    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                                                   requestFixture(2, ConcourseRequestState::asked, "2026-03-05T10:00:00Z"),
                                                                   requestFixture(3, ConcourseRequestState::asked, "2026-03-05T10:00:00Z")})}});
    run();
    EXPECT_EQ(sign.wordsText(), QStringLiteral("One request to read. It is not on the board yet."));
    std::vector<ConcourseRequest> twelve;
    for (int index = 0; index < 12; ++index) twelve.push_back(requestFixture(index, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"));
    model->store()->setConcourseRequests({{17, requestListFixture(twelve)}});
    run();
    EXPECT_EQ(sign.wordsText(), QStringLiteral("12 requests to read. None is on the board yet."));
}

// The label over the words stays the same widget whatever arrives, a new list, a new connection
// or a renamed Project, and takes the new name in place.
TEST_F(RequestsSignTest, TheLabelTakesANewProjectNameInPlace)
{
    enterWorkspace();
    app::RequestsSign sign(*model, requestsProject(3));
    const auto label = [&sign] { return sign.findChild<app::SignLabel*>(QStringLiteral("requestsSignLabel")); };
    const QPointer<app::SignLabel> first = label();
    ASSERT_NE(first, nullptr);
    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z")})}});
    run();
    auto renamed = requestsProject(3);
    renamed.name = "Terrace";
    sign.setProject(renamed);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(label(), first.data());
    const auto* words = first->findChild<QLabel*>();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->text().contains(QStringLiteral("TERRACE"))) << words->text().toStdString();
}

TEST(RequestsSignWordsFit, TheWordsShrinkToThreeQuartersBeforeTheyAreCut)
{
    QFont font = app::brandFont(app::BrandFace::bold, 34);
    const QString text = QStringLiteral("Requests");
    const double full = QFontMetricsF(font).horizontalAdvance(text);
    struct Case {
        double width;
        double low;
        double high;
    };
    for (const auto& [width, low, high] : {Case{full * 2, 1, 1}, Case{full * 0.9, 0.85, 0.9}, Case{full * 0.5, 0.75, 0.75}}) {
        const double scale = app::fittedTextScale(font, text, width, 1, 0.75);
        EXPECT_GE(scale, low) << width;
        EXPECT_LE(scale, high) << width;
    }
}

TEST_F(RequestsSignTest, TheWordsTakeTwoLinesAtMost)
{
    enterWorkspace();
    app::RequestsSign sign(*model, requestsProject(3));
    auto& words = *sign.words();
    words.resize(120, words.heightForWidth(120));
    EXPECT_DOUBLE_EQ(words.scale(), 0.75);
    QFont small = app::brandFont(app::BrandFace::bold, 34 * 0.75);
    EXPECT_LE(words.heightForWidth(120), std::ceil(2 * QFontMetricsF(small).lineSpacing()) + 1);
    words.resize(2000, words.heightForWidth(2000));
    EXPECT_DOUBLE_EQ(words.scale(), 1);
}

TEST_F(RequestsSignTest, ANewCountRollsInAndOnlyFadesUnderReduceMotion)
{
    enterWorkspace();
    app::RequestsSign sign(*model, requestsProject(3));
    auto& words = *sign.words();
    EXPECT_EQ(words.transition(), nullptr) << "the first words are drawn at rest";
    EXPECT_EQ(words.progress(), 1);

    sign.setProject(requestsProject(5));
    ASSERT_NE(words.transition(), nullptr);
    EXPECT_EQ(*words.transition(), app::Animation::standard());
    EXPECT_EQ(words.progress(), 0);
    stepMotions(words, 1);
    EXPECT_EQ(words.progress(), 1);
    EXPECT_EQ(sign.wordsText(), QStringLiteral("Five requests to read. None is on the board yet."));

    auto renamed = requestsProject(5);
    renamed.name = "Another name";
    sign.setProject(renamed);
    EXPECT_EQ(words.transition(), nullptr) << "the count did not change";

    app::ManualReduceMotion reduce(true, QCoreApplication::instance());
    sign.setProject(requestsProject(1));
    ASSERT_NE(words.transition(), nullptr);
    EXPECT_EQ(*words.transition(), app::Animation::reducedMotion());
}

// Only the count's words roll: a line the two counts share is drawn once, where it stands, all the
// way through the roll (under Reduce Motion too), never as two texts crossing.
TEST(RequestsSignWordsRoll, TheWordsBothCountsShareAreDrawnOnceThroughTheRoll)
{
    const QString rest = QStringLiteral(" requests to read. None is on the board yet.");
    QFont font = app::brandFont(app::BrandFace::bold, 34);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.36);
    // Wide enough for the first sentence alone: the second takes the next line, after either count.
    const int width = static_cast<int>(QFontMetricsF(font).horizontalAdvance(QStringLiteral("Three requests to read.")) + 30);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "moving");
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        app::RequestsSignWords words;
        words.setWords(QStringLiteral("Three") + rest, QStringLiteral("Three") + rest, 3);
        words.resize(width, words.heightForWidth(width));
        words.setWords(QStringLiteral("Eight") + rest, QStringLiteral("Eight") + rest, 8);
        ASSERT_EQ(words.progress(), 0);
        stepMotions(words, 0.5);
        const QImage rolling = words.grab().toImage();
        stepMotions(words, 1);
        ASSERT_EQ(words.progress(), 1);
        const QImage still = words.grab().toImage();
        // The second line, as the words end.
        const int from = rolling.height() * 6 / 10;
        const QRect line(0, from, rolling.width(), rolling.height() - from);
        EXPECT_EQ(rolling.copy(line), still.copy(line));
    }
}

} // namespace
} // namespace kestrove::test
