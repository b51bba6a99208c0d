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
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// How many pixels of two pictures of one size differ by more than a quarter of the grey scale:
// none where the same words are drawn, a glyph's edge aside.
int clearlyDiffering(const QImage& one, const QImage& other)
{
    int differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) differing += std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y))) > 64;
    return differing;
}

// The count's words are on the screen all through the roll: its first frame shows the old words as
// they stood, and halfway the words of the first line that change are drawn, leaving and arriving.
TEST(RequestsSignWordsRoll, TheWordsThatChangeAreDrawnThroughTheRoll)
{
    struct Case {
        const char* from;
        std::int64_t fromCount;
        const char* to;
        std::int64_t toCount;
    };
    const Case cases[] = {
        {"Three requests to read. None is on the board yet.", 3, "Five requests to read. None is on the board yet.", 5},
        {"Five requests to read. None is on the board yet.", 5, "One request to read. It is not on the board yet.", 1},
        {"21 requests to read. None is on the board yet.", 21, "No requests to read.", 0},
    };
    const int width = 600;
    // Pixels inked in the first line's first 40 points, where every count's word stands.
    const auto inkAtStart = [](const QImage& image, int lineHeight) {
        int inked = 0;
        for (int y = 0; y < lineHeight; ++y)
            for (int x = 0; x < 40; ++x) inked += qGray(image.pixel(x, y)) < 200;
        return inked;
    };
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        for (const auto& [from, fromCount, to, toCount] : cases) {
            SCOPED_TRACE(std::string(reduced ? "reduced, " : "moving, ") + to);
            const QString was = QString::fromUtf8(from);
            const QString now = QString::fromUtf8(to);
            app::RequestsSignWords stood;
            stood.setWords(was, was, fromCount);
            stood.resize(width, stood.heightForWidth(width));
            app::RequestsSignWords words;
            words.setWords(was, was, fromCount);
            words.resize(stood.size());
            words.setWords(now, now, toCount);
            ASSERT_EQ(words.progress(), 0);
            const QImage first = words.grab().toImage();
            EXPECT_EQ(clearlyDiffering(first, stood.grab().toImage()), 0);
            stepMotions(words, 0.5);
            const QImage halfway = words.grab().toImage();
            EXPECT_GT(inkAtStart(halfway, words.height() / 2), inkAtStart(first, words.height() / 2) / 4);
        }
    }
}

// As the count's words take another number of lines, the sign's height follows the roll's curve:
// the header stands where it is and what lies below glides with the sign's edge.
TEST_F(RequestsSignTest, TheSignsHeightFollowsTheRoll)
{
    enterWorkspace();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        window.resize(640, 260);
        auto* sign = new app::RequestsSign(*model, requestsProject(21), &window);
        withNeighbourBelow(window, *sign, 20);
        window.show();
        QApplication::processEvents();
        for (const std::int64_t count : {0, 3})
            EXPECT_EQ(watchChange(window, *executor, [&] { sign->setProject(requestsProject(count, count != 0)); }, {},
                                  reduced),
                      std::vector<std::string>{})
                << count;
    }
}

} // namespace
} // namespace kestrove::test
