#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/SectionHeader.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::app {
namespace {

TEST(SectionHeader, ShowsTheCountOnlyWhenSet)
{
    SectionHeader header("Waiting on you", 3, new QPushButton("All"));
    ASSERT_NE(header.countLabel(), nullptr);
    EXPECT_EQ(header.countLabel()->text(), "3");
    EXPECT_EQ(header.titleLabel()->text(), "Waiting on you");
    EXPECT_NE(header.findChild<QPushButton*>(), nullptr);
    header.setCount(std::nullopt);
    EXPECT_EQ(header.countLabel(), nullptr);
    header.setCount(120);
    EXPECT_EQ(header.countLabel()->text(), "120");
}

TEST(SectionHeader, AChangedCountRollsOnTheQuickAnimation)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<ManualReduceMotion>(reduce, QApplication::instance());
        SectionHeader header("Waiting on you", 9);
        header.show();
        auto& count = *static_cast<RollingLabel*>(header.countLabel());
        EXPECT_EQ(count.progress(), 1) << "the first count is simply there";
        header.setCount(10);
        EXPECT_EQ(count.text(), "10");
        EXPECT_EQ(count.leavingText(), "9");
        EXPECT_EQ(test::runningDurations(header), std::vector<int>{reduce ? 120 : 160});
        test::stepMotions(header, 0.5);
        EXPECT_GT(count.progress(), 0);
        EXPECT_LT(count.progress(), 1);
        header.grab();
        test::stepMotions(header, 1);
        EXPECT_EQ(count.progress(), 1);
        EXPECT_EQ(count.leavingText(), "");
        header.setCount(10);
        EXPECT_EQ(test::runningDurations(header), std::vector<int>{}) << "an unchanged count stays still";
    }
}

// The first count and the last fade where they stand, as a number that changes rolls; the title
// says the count, or none, at once.
TEST(SectionHeader, ACountThatComesOrGoesFadesWhereItStands)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<ManualReduceMotion>(reduce, QApplication::instance());
        SectionHeader header("Checklist", 1);
        header.show();
        header.setCount(std::nullopt);
        EXPECT_EQ(header.countLabel(), nullptr);
        const QPointer<QWidget> leaving = header.findChild<QWidget*>(QStringLiteral("leavingPicture"));
        ASSERT_TRUE(leaving) << "the last count is seen fading";
        EXPECT_EQ(leaving->geometry(), header.findChild<QWidget*>(QStringLiteral("sectionCount"))->geometry());
        test::stepMotions(header, 0.5);
        ASSERT_TRUE(leaving);
        EXPECT_GT(motionLookOf(*leaving).opacity, 0);
        EXPECT_LT(motionLookOf(*leaving).opacity, 1);
        test::stepMotions(header, 1);
        EXPECT_TRUE(!leaving || !leaving->isVisible());

        header.setCount(1);
        ASSERT_NE(header.countLabel(), nullptr);
        EXPECT_EQ(header.countLabel()->text(), "1");
        EXPECT_EQ(test::runningDurations(header), std::vector<int>{reduce ? 120 : 160});
        test::stepMotions(header, 0.5);
        const double midway = motionLookOf(*header.countLabel()).opacity;
        EXPECT_GT(midway, 0);
        EXPECT_LT(midway, 1);
        test::stepMotions(header, 1);
        EXPECT_EQ(motionLookOf(*header.countLabel()).opacity, 1);
    }
}

// A header given a taller accessory before it is first shown (a Task page's Brief takes its "Add"
// menu as the page is built) is laid out at the accessory's height in the pass that shows it, and so
// is what stands below: measured short, the header would take its height a turn later, one more turn
// for each box that holds it, and what follows move down 3 points under the user's eyes.
TEST(SectionHeader, AnAccessoryGivenBeforeItShowsIsLaidOutInTheFirstPass)
{
    QWidget box;
    auto* column = new QVBoxLayout(&box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SectionHeader("Brief", std::nullopt, nullptr, &box);
    column->addWidget(header);
    auto* below = new QWidget(&box);
    below->setFixedHeight(20);
    column->addWidget(below);
    column->addStretch(1);
    box.resize(400, 200);
    // Measured as it was built.
    column->activate();
    const int bare = header->sizeHint().height();
    auto* tall = new QWidget;
    tall->setFixedSize(90, bare + 3);
    header->setAccessory(tall);

    // As the box shows, with no later turn: a page draws its first frame from this pass.
    box.show();
    EXPECT_EQ(header->height(), bare + 3);
    EXPECT_EQ(below->y(), bare + 3);
}

TEST(IdentifierText, IsSelectableOnceThePointerOrTheFocusReachesIt)
{
    IdentifierText pointed("WEB-42", Tokens::Palette::text3);
    EXPECT_EQ(pointed.text(), "WEB-42");
    EXPECT_EQ(pointed.colour(), Tokens::Palette::text3);
    // Laid out and drawn, it carries no text document until it is pointed at.
    pointed.ensurePolished();
    pointed.resize(pointed.sizeHint());
    pointed.grab();
    EXPECT_TRUE(pointed.findChildren<QTextDocument*>().isEmpty());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&pointed, &enter);
    EXPECT_EQ(pointed.textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    EXPECT_EQ(pointed.focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(pointed.findChildren<QTextDocument*>().isEmpty());

    IdentifierText focused("WEB-43", Tokens::Palette::text3);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&focused, &focusIn);
    EXPECT_TRUE(focused.textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

TEST(EmptyState, TextsTakeTheColoursOfTheAppearanceTheyAreDrawnIn)
{
    EmptyState state("No Tasks", std::string("Capture one to start."));
    state.resize(400, 200);
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        forceAppearance(state, appearance);
        QImage image(state.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        state.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The bullet's disc, beside its letter, in text3 at 60 %.
        const QPoint disc = state.glyph()->geometry().topLeft() + QPoint(24, 14);
        const QColor bullet = image.pixelColor(disc);
        const QColor text3 = toQColor(Tokens::Palette::text3.resolved(appearance));
        EXPECT_NEAR(bullet.alpha(), 153, 2);
        EXPECT_NEAR(bullet.red(), text3.red(), 2);
        EXPECT_NEAR(bullet.blue(), text3.blue(), 2);
        EXPECT_EQ(state.titleLabel()->palette().color(QPalette::WindowText),
                  toQColor(Tokens::Palette::text1.resolved(appearance)));
        EXPECT_EQ(state.messageLabel()->palette().color(QPalette::WindowText),
                  toQColor(Tokens::Palette::text2.resolved(appearance)));
    }
}

// The glyph only decorates: what the state says is its title and message.
TEST(EmptyState, OnlyItsWordsAreHeard)
{
    using Symbol = std::optional<std::string>;
    for (const Symbol& symbol : {Symbol(), Symbol("checkmark")}) {
        SCOPED_TRACE(symbol.value_or("the brand bullet"));
        EmptyState state("No Tasks", std::string("Capture one to start."), symbol);
        state.show(); // a view not on screen reads as invisible whatever it is
        EXPECT_TRUE(test::accessibleRead(*state.glyph()).hidden);
        EXPECT_EQ(test::accessibleRead(*state.titleLabel()).name, "No Tasks");
        EXPECT_EQ(test::accessibleRead(*state.messageLabel()).name, "Capture one to start.");
    }
}

TEST(EmptyState, BrandBulletWithoutASymbolAndNoMessageLine)
{
    const EmptyState bare("Nothing here");
    EXPECT_EQ(dynamic_cast<SymbolView*>(bare.glyph()), nullptr);
    EXPECT_EQ(bare.glyph()->size(), QSize(28, 28));
    EXPECT_EQ(bare.messageLabel(), nullptr);
    EXPECT_EQ(bare.titleLabel()->text(), "Nothing here");

    const EmptyState full("No Tasks", std::string("Capture one to start."), std::string("checkmark"));
    const auto* symbol = dynamic_cast<SymbolView*>(full.glyph());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->name(), "checkmark");
    EXPECT_EQ(symbol->sizeHint(), QSize(22, 22));
    ASSERT_NE(full.messageLabel(), nullptr);
    EXPECT_LE(full.messageLabel()->width(), 320);
    EXPECT_TRUE(full.messageLabel()->wordWrap());
    // A long message wraps at 320 points and keeps every line (a centred wrapping label used to
    // get one line's height).
    const EmptyState wordy("No Tasks", std::string(40, 'w').append(" ").append(std::string(40, 'w')));
    const auto* message = wordy.messageLabel();
    EXPECT_EQ(message->width(), 320);
    EXPECT_GE(message->height(), 2 * QFontMetrics(message->font()).height());
    EXPECT_EQ(full.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

} // namespace
} // namespace kestrove::app
