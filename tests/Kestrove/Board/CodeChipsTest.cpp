/*
 * Checks two chips that carry code references: one copies a branch name, the other opens a pull
 * request's web address. The texts are checked first through plain functions, then the widgets are
 * pressed, hovered and photographed. The end of the "Copied" state depends on a manual executor,
 * while the hover is stepped by hand, so no test waits for real time. Opened addresses go into a
 * list instead of to the desktop, and a test can listen in on what is announced.
 */
#include "Kestrove/Board/CodeChips.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrove::test {
namespace {

TEST(CodeChipTexts, HelpAndSpokenLabels)
{
    EXPECT_EQ(app::branchChipHelp("kes-41-signs", false), "Copy branch name: kes-41-signs");
    EXPECT_EQ(app::branchChipHelp("kes-41-signs", true), "Copied");
    EXPECT_EQ(app::branchChipSpoken("kes-41-signs"), "Copy branch name, kes-41-signs");
    EXPECT_EQ(app::pullRequestChipHelp("https://github.com/t/k/pull/42"), "Open on GitHub: https://github.com/t/k/pull/42");
    struct Case {
        const char* address;
        const char* spoken;
    };
    // The number is spoken only when the last part of the path is all digits. A closing slash is
    // ignored, so "42/" still gives 42, while "42a" and "files" leave the number out and keep the
    // rest of the label.
    for (const auto& c : std::vector<Case>{{"https://github.com/t/k/pull/42", "Pull request 42, Open on GitHub"},
                                           {"https://github.com/t/k/pull/42/", "Pull request 42, Open on GitHub"},
                                           {"https://github.com/t/k/pull/42a", "Pull request, Open on GitHub"},
                                           {"https://github.com/t/k/pull/files", "Pull request, Open on GitHub"}})
        EXPECT_EQ(app::pullRequestChipSpoken(c.address), c.spoken) << c.address;
}

class CodeChipView : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QWidget host;
    QtMessageGuard guard;
    std::vector<QUrl> opened;
    // Stands in for the desktop while the fixture lives: addresses are recorded and reported as
    // opened, and paths are ignored. It is declared after the list it writes to, so it is
    // destroyed first.
    app::ScopedDesktopActions desktop{{[this](const QUrl& url) {
                                           opened.push_back(url);
                                           return true;
                                       },
                                       [](const std::filesystem::path&) {}}};

    void SetUp() override { app::setMotionExecutor(host, executor); }
    void TearDown() override { EXPECT_TRUE(guard.takeMessages().empty()); }
};

TEST_F(CodeChipView, BranchChipCopiesSaysSoAndKeepsItsWidth)
{
    std::vector<QString> heard;
    // The listener writes to the list above by reference and goes out of scope before it.
    app::ScopedAnnouncer listener([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    auto* chip = new app::BranchButton("kes-41-platform-signs", &host);
    host.show();
    // Measured before the press, to show below that swapping the name for the shorter "Copied"
    // does not change the space the chip asks for.
    const QSize before = chip->sizeHint();
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(app::Clipboard::plainText(), "kes-41-platform-signs");
    EXPECT_TRUE(chip->copied());
    EXPECT_EQ(chip->confirmation(), std::optional<std::string>("Copied"));
    // What the chip shows in place of its name is heard, its name staying what a press does.
    EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("Copied")});
    EXPECT_EQ(chip->accessibleName(), QStringLiteral("Copy branch name, kes-41-platform-signs"));
    EXPECT_EQ(chip->toolTip().toStdString(), "Copied");
    EXPECT_EQ(chip->sizeHint(), before);

    // 1500 ms after the first press, 100 ms before its wait ends.
    executor->advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(chip->copied());
    // A second copy starts its own 1.6 seconds; the first wait's end leaves it alone.
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    // Now at 1700 ms. The first wait would have ended at 1600, so a chip still obeying it would
    // have gone back by now.
    executor->advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(chip->copied());
    // Now at 3100 ms, which is the second press at 1500 plus its full 1600.
    executor->advance(std::chrono::milliseconds(1400));
    EXPECT_FALSE(chip->copied());
    EXPECT_EQ(chip->toolTip().toStdString(), "Copy branch name: kes-41-platform-signs");
}

// The hover eases on the settle motion (the short ease-in-out under Reduce Motion), and the pointer
// leaving midway turns it back from where it stood.
TEST_F(CodeChipView, TheHoverEasesOnTheSettleMotionAndTurnsBackFromWhereItStood)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Lives for one pass of the loop, so each pass runs under its own setting.
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* chip = new app::BranchButton("kes-41", &host);
        host.show();
        // The events are sent straight to the chip, so the test does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(chip, &enter);
        EXPECT_TRUE(chip->hovering());
        // Compares the whole list, so it checks both the duration and that nothing else is moving.
        EXPECT_EQ(runningDurations(*chip),
                  std::vector<int>{app::durationMs(app::motion(app::Animation::gentle(), reduced))});
        stepMotions(*chip, 0.5);
        const double midway = chip->hoverLevel();
        EXPECT_GT(midway, 0);
        EXPECT_LT(midway, 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chip, &leave);
        // Turning back replaces the running motion. Two at once would both write the same level.
        EXPECT_EQ(runningDurations(*chip).size(), 1u) << "one hover motion at a time";
        // A tenth of the way into the return the level is already under the midway value, so the
        // return starts from there and does not first run up to the full hover.
        stepMotions(*chip, 0.1);
        EXPECT_LT(chip->hoverLevel(), midway);
        stepMotions(*chip, 1);
        EXPECT_EQ(chip->hoverLevel(), 0);
        // The host lives on through both passes, so the chip is removed to let the next one start
        // unhovered and alone.
        delete chip;
    }
}

// How much the chip's words and symbols stand out from its fill, inside its border.
double codeChipInk(QWidget& chip)
{
    const QImage picture = chip.grab().toImage();
    // The pixel at (3, 3) is taken as the fill, which holds only while nothing is drawn there. The
    // loops leave out the same 3 pixels on each side to keep the border from counting. With a fill
    // of grey 240, a text pixel of grey 100 adds 140 to the sum.
    const int fill = qGray(picture.pixel(3, 3));
    double ink = 0;
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 3; x < picture.width() - 3; ++x) ink += std::abs(qGray(picture.pixel(x, y)) - fill);
    return ink;
}

// Frame by frame, "Copied" fades back into the branch name: no frame shows the chip empty.
TEST_F(CodeChipView, TheConfirmationFadesOutAsTheNameFadesIn)
{
    AnimationClock clock{*executor};
    auto* chip = new app::BranchButton("kes-41-platform-signs", &host);
    host.show();
    QApplication::processEvents();
    const double named = codeChipInk(*chip);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    // 40 frames of 16 ms are 640 ms: long enough for "Copied" to stand fully, and well inside its
    // 1.6 seconds.
    for (int frame = 0; frame < 40; ++frame) playFrame(*executor, clock, std::chrono::milliseconds(16));
    const double confirmed = codeChipInk(*chip);
    ASSERT_GT(confirmed, 0);
    // The bound makes a chip that never changes back fail at the assertion below instead of
    // looping for ever. The 1.6 seconds are 100 frames, so about 60 are left here.
    for (int frame = 0; frame < 200 && chip->copied(); ++frame)
        playFrame(*executor, clock, std::chrono::milliseconds(16));
    ASSERT_FALSE(chip->copied());
    for (int frame = 0; frame < 24; ++frame) {
        // The floor is half of the fainter of the two resting pictures. With 1000 for the name and
        // 800 for "Copied", each frame must stay above 400, which a fade out followed by a fade in
        // would break in the middle.
        EXPECT_GT(codeChipInk(*chip), 0.5 * std::min(named, confirmed)) << "frame " << frame;
        playFrame(*executor, clock, std::chrono::milliseconds(16));
    }
    // After 24 frames, or 384 ms, the chip must look as it did before the press, to within one
    // percent.
    EXPECT_NEAR(codeChipInk(*chip), named, 0.01 * named);
}

TEST_F(CodeChipView, ALongBranchNameIsCutInTheMiddleAndTheHelpKeepsItWhole)
{
    const std::string name = "kes-41-replace-every-platform-sign-on-the-northern-line-with-the-new-wayfinding-set";
    auto* chip = new app::BranchButton(name, &host);
    // The name is longer than the chip allows, so the label takes exactly the maximum width.
    EXPECT_EQ(chip->labelWidth(), app::CodeChip::labelMaxWidth);
    const auto shown = chip->shownLabel().toStdString();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // label begins with "kes-".
    EXPECT_EQ(shown.rfind("kes-", 0), 0u);
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
    // The tail is plain ASCII, so cutting the last three bytes of the UTF-8 text gives three whole
    // characters.
    EXPECT_EQ(shown.substr(shown.size() - 3), "set");
    EXPECT_EQ(chip->toolTip().toStdString(), "Copy branch name: " + name);
}

TEST_F(CodeChipView, PullRequestChipOpensExactlyItsWebAddressAndNothingElse)
{
    auto* good = new app::PullRequestButton("https://github.com/tovra/kestrove/pull/42", &host);
    // Both addresses end in 42 like the good one, but the first has a scheme that is not a web one
    // and the second has no host between its slashes.
    auto* unsafe = new app::PullRequestButton("javascript:alert(1)/42", &host);
    auto* hostless = new app::PullRequestButton("https:///pull/42", &host);
    // The host has no layout, so the chips are moved apart by hand to keep them from lying on top
    // of each other.
    unsafe->move(0, 30);
    hostless->move(0, 60);
    host.show();
    EXPECT_EQ(good->label(), "Pull request 42");
    // It opens a page in the browser: heard as a link.
    EXPECT_EQ(accessibleReading(*good), "link: Pull request 42, Open on GitHub");
    QTest::mouseClick(good, Qt::LeftButton, {}, good->rect().center());
    QTest::mouseClick(unsafe, Qt::LeftButton, {}, unsafe->rect().center());
    QTest::mouseClick(hostless, Qt::LeftButton, {}, hostless->rect().center());
    // All three were pressed, so a single entry shows that the other two never reached the desktop
    // action.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), "https://github.com/tovra/kestrove/pull/42");
}

} // namespace
} // namespace kestrove::test
