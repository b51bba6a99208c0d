#include "Kestrove/Look/AppStyle.h"

#include "Kestrove/Look/ControlText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <memory>

namespace {

using kestrove::ThemedColor;
using kestrove::app::makeAppStyle;
using kestrove::app::ThemedLabel;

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

// Qt gives a frame the margins of its frame again as it is first polished when the margins it has
// do not fit in its size yet (a label made at Qt's first size, padded more than that): every label
// the app's style polishes keeps the margins it was given, however it is made.
TEST(AppStyle, ALabelKeepsItsMarginsThroughItsFirstPolish)
{
    ASSERT_NE(qobject_cast<QProxyStyle*>(QApplication::style()), nullptr) << "the app's style";
    const struct Case {
        const char* label;
        QSize size;
        QMargins margins;
    } cases[] = {
        {"taller than it is", {100, 30}, {0, 20, 0, 20}},
        {"wider than it is", {20, 30}, {14, 0, 14, 0}},
        {"of no size yet", {0, 0}, {2, 1, 2, 1}},
        {"fitting", {100, 30}, {4, 2, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget holder;
        QLabel plain(QStringLiteral("Nothing agreed yet."), &holder);
        ThemedLabel themed(QStringLiteral("Nothing agreed yet."), ThemedColor{}, &holder);
        for (QLabel* label : {&plain, static_cast<QLabel*>(&themed)}) {
            label->resize(c.size);
            label->setContentsMargins(c.margins);
        }
        holder.ensurePolished();
        EXPECT_EQ(plain.contentsMargins(), c.margins) << "a plain label";
        EXPECT_EQ(themed.contentsMargins(), c.margins) << "a themed label";
    }
}

} // namespace
