/*
 * Checks the parts the setup screens are built from: the margin and font rules as plain functions,
 * then the copy button, the choice card and the page itself as live widgets. Two clocks are at
 * work in the widget tests. advance() moves the test's executor, which ends a button's copied
 * state, while stepMotions() moves the animations, which carry the drawn level. A state such as
 * copied() can therefore change at once while its level still stands at its old value. The page
 * tests let the event loop run before they read geometry, Tab order or reading order, because Qt
 * posts its layout work.
 */
#include "Kestrove/Setup/SetupPage.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

TEST(SetupPageRules, MarginFollowsTheWidthBetweenItsBounds)
{
    // The cases fit (width - 820) / 2 held between 40 and 96. A width of 1000 gives 90, 900 and
    // 1012 land exactly on the two bounds, and 600 would come out negative, so it stays at 40.
    const std::vector<std::pair<double, double>> cases = {{600, 40}, {900, 40}, {1000, 90}, {1012, 96}, {1100, 96}, {1600, 96}};
    for (const auto& [width, margin] : cases) EXPECT_EQ(app::setupPageMargin(width), margin) << width;
}

TEST(SetupPageRules, KeyBulletTextShrinksFromThreeCharacters)
{
    // Two letters take 0.36 of the bullet's size, 14.4 for 40. From three letters on the share is
    // 0.30, so five letters get no smaller share than three.
    EXPECT_DOUBLE_EQ(app::projectKeyFontSize("AB", 40), 0.36 * 40);
    EXPECT_DOUBLE_EQ(app::projectKeyFontSize("ABC", 40), 0.30 * 40);
    EXPECT_DOUBLE_EQ(app::projectKeyFontSize("KESTR", 20), 0.30 * 20);
}

class SetupPageTest : public AppModelTest {};

TEST_F(SetupPageTest, CopyButtonShowsCopiedForItsOwnWaitEachTime)
{
    QWidget host;
    // Set on the host before the button is made under it, so that the button's wait runs on the
    // executor advance() moves and the test spends no real time.
    app::setMotionExecutor(host, executor);
    auto* button = new app::SetupCopyButton("claude mcp add kestrove", std::string("Copy command"), &host);
    EXPECT_EQ(button->toolTip(), "Copy");
    EXPECT_EQ(button->accessibleName(), "Copy command");

    button->click();
    EXPECT_EQ(app::Clipboard::plainText(), "claude mcp add kestrove");
    EXPECT_TRUE(button->copied());
    EXPECT_EQ(button->accessibleName(), "Copied");
    advance(1s);
    // A second copy does not lengthen the first wait.
    button->click();
    // This is 1.6 s after the first press but only 0.6 s after the second. A wait started again by
    // the second press would have just those 600 ms behind it.
    advance(600ms);
    EXPECT_FALSE(button->copied());
    EXPECT_EQ(button->accessibleName(), "Copy command");

    // Without a label the name falls back to "Copy". The width has only a lower bound, while the
    // height is fixed.
    auto* bare = new app::SetupCopyButton("x", std::nullopt, &host);
    EXPECT_GE(bare->sizeHint().width(), 30);
    EXPECT_EQ(bare->sizeHint().height(), 26);
    EXPECT_EQ(bare->accessibleName(), "Copy");
}

// While copied, a screen reader hears "Copied" alone: the help that names the press is not told
// after it as a second state; once the look goes, the help is told again where the name leaves it.
TEST_F(SetupPageTest, ACopiedButtonIsHeardInOneState)
{
    // The label goes in; the name and description are what must be heard at rest, both before the
    // press and after the copied look has gone.
    struct Case {
        std::optional<std::string> label;
        std::string name;
        std::string description;
    };
    // In the first two cases the name already says "Copy", so no description is added. In the
    // third the name is only the text "KV-ABC123", so the help "Copy" has to be told as the
    // description.
    for (const Case& button : {Case{std::nullopt, "Copy", ""}, Case{std::string("Copy command"), "Copy command", ""},
                               Case{std::string("KV-ABC123"), "KV-ABC123", "Copy"}}) {
        SCOPED_TRACE(button.name);
        QWidget host;
        app::setMotionExecutor(host, executor);
        auto* copy = new app::SetupCopyButton("KV-ABC123", button.label, &host);
        // Reads the button afresh on each call, since the same widget is heard before, during and
        // after its copied state.
        const auto heard = [copy] {
            const test::AccessibleRead read = test::accessibleRead(*copy);
            return std::pair{read.name.toStdString(), read.description.toStdString()};
        };
        EXPECT_EQ(heard(), std::pair(button.name, button.description));
        copy->click();
        EXPECT_EQ(heard(), std::pair(std::string("Copied"), std::string()));
        advance(1600ms);
        EXPECT_EQ(heard(), std::pair(button.name, button.description));
    }
}

TEST_F(SetupPageTest, TheCopiedLookComesBriskGoesQuickAndEasesInOutUnderReduceMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        EXPECT_EQ(app::setupCopyMotion(true, reduce), reduce ? app::Animation::reducedMotion() : app::Animation::brisk());
        EXPECT_EQ(app::setupCopyMotion(false, reduce), reduce ? app::Animation::reducedMotion() : app::Animation::quick());

        // Declared before the host, so it is destroyed after the host and its button, and the
        // setting holds for the button's whole life in this pass.
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        QWidget host;
        app::setMotionExecutor(host, executor);
        auto* button = new app::SetupCopyButton("x", std::string("Copy"), &host);
        // Expects exactly one animation under the button, then compares its duration and curve
        // with those of the wanted motion.
        const auto runsOn = [&](const app::Animation& animation) {
            const auto animations = button->findChildren<QVariantAnimation*>();
            ASSERT_EQ(animations.size(), 1);
            EXPECT_EQ(animations.front()->duration(), app::durationMs(animation));
            EXPECT_EQ(animations.front()->easingCurve(), app::easingCurve(animation));
        };
        button->click();
        // The press sets copied() at once, but the level starts from 0 and moves only as the
        // animation is stepped.
        EXPECT_EQ(button->copiedLevel(), 0);
        runsOn(app::setupCopyMotion(true, reduce));
        stepMotions(*button, 0.5);
        EXPECT_GT(button->copiedLevel(), 0);
        EXPECT_LT(button->copiedLevel(), 1);
        stepMotions(*button, 1);
        EXPECT_EQ(button->copiedLevel(), 1);
        // Carries out pending deferred deletions before the look goes again, because the second
        // runsOn allows just one animation under the button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        advance(1600ms);
        EXPECT_FALSE(button->copied());
        runsOn(app::setupCopyMotion(false, reduce));
        stepMotions(*button, 1);
        EXPECT_EQ(button->copiedLevel(), 0);
    }
}

TEST_F(SetupPageTest, AChoiceCardsHoverWashEasesInAndOut)
{
    app::SetupChoiceCard card({"Design", std::nullopt}, [] {});
    card.show();
    // Sent straight to the card, so the hover does not depend on where the real pointer is.
    // sendEvent returns after the card has handled it, which is why hovered() can be read on the
    // next line.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.hovered());
    EXPECT_EQ(card.hoverLevel(), 0);
    stepMotions(card, 0.5);
    // Half the time must give more than half the wash: an ease-out is ahead of a straight line
    // there, which would give exactly 0.5.
    EXPECT_GT(card.hoverLevel(), 0.5) << "on the quick ease-out";
    EXPECT_LT(card.hoverLevel(), 1);
    stepMotions(card, 1);
    EXPECT_EQ(card.hoverLevel(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.hovered());
    stepMotions(card, 1);
    EXPECT_EQ(card.hoverLevel(), 0);
}

TEST_F(SetupPageTest, PageShowsItsFootnoteOrPushesButtonsToTheEnd)
{
    signIn(9, 3, CompanyRole::admin);
    app::SetupPage page(*model, {SetupStop::yourProjects, "Title.", "Statement.", std::nullopt});
    page.buttons()->addWidget(app::setupQuietButton("Back", [] {}, &page));
    bool pressed = false;
    // With true as its second argument the button is shown but does not act: the click below must
    // leave pressed false.
    auto* primary = app::setupPrimaryButton("Continue", true, [&] { pressed = true; }, &page);
    page.buttons()->addWidget(primary);
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.margin(), 90);
    // The label exists even when the page was given no footnote; it is only hidden. setHeading
    // later fills and shows this same label, so the pointer stays good.
    auto* footnote = page.findChild<QLabel*>("footnote");
    ASSERT_NE(footnote, nullptr);
    EXPECT_FALSE(footnote->isVisibleTo(&page));
    primary->click();
    EXPECT_FALSE(pressed);

    page.setHeading("Title.", "Statement.", std::string("A footnote."));
    EXPECT_TRUE(footnote->isVisibleTo(&page));
    EXPECT_EQ(footnote->text(), "A footnote.");

    // Content taller than the page scrolls while the footer stays at the bottom.
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    page.content()->addWidget(tall);
    // Layout requests are posted and handling one can post another, so a few turns are run before
    // geometry is read.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto* scroll = page.findChild<QScrollArea*>("setupPageScroll");
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // QRect::bottom() is top + height - 1, so a footer that touches the end of a 700 high page has
    // its bottom at 699.
    EXPECT_EQ(page.findChild<QWidget*>("setupFooter")->geometry().bottom(), page.height() - 1);
}

// The page's pane is a Tab stop only while its body is taller than the page, when its keys scroll
// it: where the body fits, Tab goes straight to the stop's controls, where it stopped on a pane
// heard as "Setup" that did nothing.
TEST_F(SetupPageTest, ThePaneIsATabStopOnlyWhileItsBodyScrolls)
{
    signIn(9, 3, CompanyRole::admin);
    app::SetupPage page(*model, {SetupStop::yourProjects, "Title.", "Statement.", std::nullopt});
    auto* field = new QLineEdit;
    page.content()->addWidget(field);
    auto* primary = app::setupPrimaryButton("Continue", false, [] {}, &page);
    page.buttons()->addWidget(primary);
    page.resize(1000, 700);
    page.show();
    auto* pane = page.findChild<QScrollArea*>("setupPageScroll");
    ASSERT_NE(pane, nullptr);
    // Lets the layout settle first, because whether the pane is a stop depends on the body's
    // height after layout.
    const auto stops = [&] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return tabStopsIn(page);
    };
    EXPECT_EQ(stops(), (std::vector<QWidget*>{field, primary})) << "the body fits";
    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    page.content()->addWidget(tall);
    EXPECT_EQ(stops(), (std::vector<QWidget*>{pane, field, primary})) << "the body scrolls";
    // Deleting a widget also takes it out of its layout, so the body shrinks to what it was.
    delete tall;
    EXPECT_EQ(stops(), (std::vector<QWidget*>{field, primary})) << "the body fits again";
}

// A stop that changes its heading (the first Task's, once an agent is known) still has it read
// first, before the content under it, and its buttons after.
TEST_F(SetupPageTest, AHeadingMadeAgainIsStillReadBeforeTheContentUnderIt)
{
    signIn(9, 3, CompanyRole::admin);
    app::SetupPage page(*model, {SetupStop::firstTask, "Put your first Task on the board.", "Name one thing.",
                                 std::nullopt});
    auto* field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("Task"));
    page.content()->addWidget(field);
    page.buttons()->addWidget(app::setupPrimaryButton("Add to the backlog", true, [] {}, &page));
    page.resize(1000, 700);
    page.show();
    page.setHeading("Give Claude a Task.", "Watch it land on your board.", std::nullopt);
    QApplication::processEvents();
    // A replaced heading may be waiting for deferred deletion. It has to be gone before the
    // reading order is taken, or its old words could still be found.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QStringList heard = heardInOrder(page);
    // Gives the place of the first text with this beginning, or -1. "Task" finds the field and not
    // the heading, which only ends in that word.
    const auto at = [&heard](const QString& start) {
        for (qsizetype index = 0; index < heard.size(); ++index)
            if (heard[index].startsWith(start)) return index;
        return qsizetype(-1);
    };
    EXPECT_EQ(at(QStringLiteral("Put your first")), -1) << heard.join(" | ").toStdString();
    // A heading that is not found gives -1, which would pass the less-than check that follows, so
    // its presence is checked first.
    EXPECT_GE(at(QStringLiteral("Give Claude a Task.")), 0) << heard.join(" | ").toStdString();
    EXPECT_LT(at(QStringLiteral("Give Claude a Task.")), at(QStringLiteral("Task"))) << heard.join(" | ").toStdString();
    EXPECT_LT(at(QStringLiteral("Task")), at(QStringLiteral("Add to the backlog"))) << heard.join(" | ").toStdString();
}

TEST_F(SetupPageTest, FooterStandsUnderTheColumnAtEveryWidth)
{
    signIn(9, 3, CompanyRole::admin);
    // By the margin rule these widths give 90, 96 and 96, so both the growing margin and its upper
    // bound are covered.
    for (const int width : {1000, 1040, 1400}) {
        SCOPED_TRACE(width);
        app::SetupPage page(*model, {SetupStop::yourProjects, "Title.", "Statement.", std::nullopt});
        auto* primary = app::setupPrimaryButton("Continue", false, [] {}, &page);
        page.buttons()->addWidget(primary);
        page.resize(width, 700);
        page.show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        auto* sign = page.findChild<QWidget*>("setupSign");
        auto* footer = page.findChild<QWidget*>("setupFooter");
        ASSERT_NE(sign, nullptr);
        const int margin = static_cast<int>(page.margin());
        const int columnLeft = sign->mapTo(&page, QPoint(0, 0)).x();
        EXPECT_EQ(columnLeft, margin);
        EXPECT_EQ(footer->geometry().left() + margin, columnLeft);
        // Maps the point just past the button's right side, x = width, so that it compares
        // directly with the column's left plus its width.
        EXPECT_EQ(primary->mapTo(&page, QPoint(primary->width(), 0)).x(), columnLeft + sign->width());
    }
}

} // namespace
} // namespace kestrove::test
