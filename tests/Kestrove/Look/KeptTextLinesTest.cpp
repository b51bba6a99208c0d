#include "Kestrove/Look/KeptTextLines.h"

#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/ControlText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

// A widget's painter is set left to right; a picture's takes the direction of each text.
QImage keptTextTestPicture(double ratio, Qt::LayoutDirection direction, const std::function<void(QPainter&)>& draw)
{
    QImage picture(QSize(240, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setLayoutDirection(direction);
    painter.setPen(QColor(20, 30, 40));
    draw(painter);
    return picture;
}

// Whatever it keeps, a text is drawn pixel for pixel as QPainter draws it: placed, cut and clipped
// alike in each alignment, and passed on whole where it is no plain line.
TEST(KeptTextLines, DrawsEachTextAsThePainterWould)
{
    struct Case {
        std::string name;
        QString text;
        int flags;
        QRectF area;
        QFont font;
        bool kept = true;
    };
    const QFont body = systemFont(13);
    const QFont caption = systemFont(11.5, QFont::DemiBold);
    const QFont brand = brandFont("HaasGrotTextTrial-75Bold", 28);
    // Words no other test draws, so that what the others kept does not count here.
    const std::vector<Case> cases = {
        {"left, centred in height", QStringLiteral("Ready for a kept review"), Qt::AlignLeft | Qt::AlignVCenter,
         QRectF(4, 10, 200, 30), body},
        {"right, at the bottom", QStringLiteral("1207"), Qt::AlignRight | Qt::AlignBottom, QRectF(10.5, 3, 61, 40), caption},
        {"centred", QStringLiteral("KT-9104 \u00B7 2d"), Qt::AlignCenter, QRectF(0, 0, 240, 60), caption},
        {"clipped where it overflows", QStringLiteral("A title far too long for its room"),
         Qt::AlignLeft | Qt::AlignVCenter, QRectF(8, 8, 70, 12), body},
        {"drawn past its room without clipping", QStringLiteral("Overflowing"),
         Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, QRectF(30, 20, 20, 10), brand},
        {"trailing spaces", QStringLiteral("Kept done  "), Qt::AlignRight | Qt::AlignVCenter, QRectF(0, 0, 120, 40), body},
        {"a fraction of a point", QStringLiteral("Kept backlog"), Qt::AlignLeft | Qt::AlignTop, QRectF(3.25, 7.75, 90, 20), body},
        {"a mnemonic, passed on", QStringLiteral("&Open"), Qt::AlignLeft | Qt::TextShowMnemonic, QRectF(0, 0, 100, 30), body, false},
        {"two lines, passed on", QStringLiteral("First\nSecond"), Qt::AlignLeft, QRectF(0, 0, 100, 60), body, false},
        {"wrapped, passed on", QStringLiteral("Words that wrap onto lines"), Qt::AlignLeft | Qt::TextWordWrap,
         QRectF(0, 0, 80, 60), body, false},
        {"a mnemonic asked for in a text without one", QStringLiteral("Kept open"),
         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs, QRectF(0, 0, 100, 30), body},
        {"right to left, passed on", QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), Qt::AlignLeft, QRectF(0, 0, 100, 30), body, false},
    };
    for (const auto direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
        for (const double ratio : {1.0, 2.0}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name + (ratio == 1 ? "" : " at 2x") +
                             (direction == Qt::LeftToRight ? ", left to right" : ""));
                // Twice, so that the second draws from what the first kept.
                const std::size_t keptBefore = keptTextLineCount();
                for (int round = 0; round < 2; ++round) {
                    const QImage expected = keptTextTestPicture(ratio, direction, [&](QPainter& painter) {
                        painter.setFont(c.font);
                        painter.drawText(c.area, c.flags, c.text);
                    });
                    const QImage drawn = keptTextTestPicture(ratio, direction, [&](QPainter& painter) {
                        painter.setFont(c.font);
                        drawKeptText(painter, c.area, c.flags, c.text);
                    });
                    EXPECT_EQ(drawn, expected);
                }
                if (ratio == 1 && direction == Qt::LeftToRight)
                    EXPECT_EQ(keptTextLineCount(), keptBefore + (c.kept ? 1 : 0)) << "kept once, or passed on";
            }
        }
    }
}

} // namespace
} // namespace kestrove::app
