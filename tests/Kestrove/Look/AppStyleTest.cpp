#include "Kestrove/Look/AppStyle.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHoverEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace {

using kestrove::app::makeAppStyle;

QImage drawn(const QIcon& icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(AppStyle, OverflowArrowsAreReadWhenDrawnAndDrawAsTheDesktopStylesOwn)
{
    const std::unique_ptr<QStyle> style(makeAppStyle());
    auto* proxy = qobject_cast<QProxyStyle*>(style.get());
    ASSERT_NE(proxy, nullptr);
    QStyle* desktop = proxy->baseStyle();
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon deferred = style->standardIcon(which, &option);
            const QIcon own = desktop->standardIcon(which, &option);
            EXPECT_FALSE(deferred.isNull());
            EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
            for (const int side : {16, 24, 32}) EXPECT_EQ(drawn(deferred, side), drawn(own, side)) << which << side;
        }
    }
    // Each direction keeps its own arrow, however the first was asked for.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    EXPECT_NE(drawn(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft), 16),
              drawn(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
    // Any other icon is the desktop style's as it is.
    EXPECT_EQ(drawn(style->standardIcon(QStyle::SP_ArrowUp), 16), drawn(desktop->standardIcon(QStyle::SP_ArrowUp), 16));
}

// Whether anything is drawn over the trailing strip of `area` where its vertical bar stands, the
// rest of the view being a plain ground.
bool inkOverTheTrailingEdge(QScrollArea& area)
{
    const QImage shown = area.grab().toImage();
    const QRgb ground = shown.pixel(4, shown.height() / 2);
    const int from = area.verticalScrollBar()->mapTo(&area, QPoint()).x();
    for (int x = from; x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            if (shown.pixel(x, y) != ground) return true;
    return false;
}

// The app runs in its own style, as the tests do: a bar that comes as the content grows past its view,
// or goes as it gets shorter, lies over the content, which keeps its width in every frame, and so does
// what is laid out to it. The bar shows as it comes and fades; faded, it is still there for the
// pointer, and shows again under it.
TEST(AppStyle, AScrollBarThatComesOrGoesTakesNoRoomAndShowsUnderThePointer)
{
    using namespace std::chrono_literals;
    kestrove::ManualExecutor executor;
    kestrove::test::AnimationClock clock(executor);
    for (const bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "taller than the view" : "shorter again");
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* tall = new QWidget(content);
        tall->setMinimumHeight(grows ? 10 : 900);
        column->addWidget(tall);
        auto* trailing = new QLabel(QStringLiteral("Earlier"), content);
        column->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignTop);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
        kestrove::test::playFrame(executor, clock, 16ms);
        const int width = area.viewport()->width();
        const int labelAt = trailing->mapTo(&area, QPoint()).x();

        tall->setMinimumHeight(grows ? 900 : 10);
        // Long enough for the bar that came to fade out.
        for (int frame = 0; frame < 80; ++frame) {
            kestrove::test::playFrame(executor, clock, 16ms);
            ASSERT_EQ(area.viewport()->width(), width) << "frame " << frame;
            ASSERT_EQ(trailing->mapTo(&area, QPoint()).x(), labelAt) << "frame " << frame;
        }
        QScrollBar& bar = *area.verticalScrollBar();
        EXPECT_EQ(bar.maximum() > 0, grows);
        if (!grows) continue;
        ASSERT_TRUE(bar.isVisible());
        EXPECT_FALSE(inkOverTheTrailingEdge(area)) << "at rest the bar is drawn clear over the content";
        const QPointF over(bar.width() / 2.0, bar.height() / 2.0);
        QHoverEvent hover(QEvent::HoverMove, over, bar.mapToGlobal(over), QPointF(-1, -1));
        QApplication::sendEvent(&bar, &hover);
        kestrove::test::playFrame(executor, clock, 16ms);
        EXPECT_TRUE(inkOverTheTrailingEdge(area)) << "the bar shows under the pointer";
    }
}

} // namespace
