#include "Kestrove/Look/AppStyle.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QStyleOption>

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

} // namespace
