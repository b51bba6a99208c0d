/*
 * Holds drawKeptText to QPainter::drawText by drawing the same text through each into its own
 * picture and comparing the two images. keptTextTestPicture sets both pictures up alike, so a
 * difference can come only from the drawing call. The first test also reads keptTextLineCount to
 * tell texts that were kept from those passed on. What is kept outlasts a single draw, so the
 * order of the draws and the choice of words matter in both tests.
 */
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
    // The picture is 240 by 60 in painter coordinates at either ratio; at 2 it has 480 by 120
    // pixels. The ratio is set before the painter opens, since a painter takes its scale from the
    // device when it begins.
    QImage picture(QSize(240, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so without the fill two pictures could differ where
    // nothing was drawn.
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
        // Whether drawing the text should add an entry to what is kept. Each kept case needs a
        // text and font of its own, since one drawn by an earlier case could be answered from that
        // entry and add nothing.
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
        {"on a single line, as a button's label", QStringLiteral("Kept dismiss"),
         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QRectF(2.5, 0, 80, 28), caption},
        {"a mnemonic, passed on", QStringLiteral("&Open"), Qt::AlignLeft | Qt::TextShowMnemonic, QRectF(0, 0, 100, 30), body, false},
        {"two lines, passed on", QStringLiteral("First\nSecond"), Qt::AlignLeft, QRectF(0, 0, 100, 60), body, false},
        {"wrapped", QStringLiteral("Kept words that wrap onto lines"), Qt::AlignLeft | Qt::TextWordWrap,
         QRectF(0, 0, 80, 60), body},
        {"wrapped, each line right", QStringLiteral("Kept right words that wrap onto lines"),
         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextForceLeftToRight, QRectF(6.5, 2, 101, 56), caption},
        {"wrapped, each line centred, at the bottom", QStringLiteral("Kept centred words wrapping under each other"),
         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, QRectF(0, 0, 90, 60), body},
        {"wrapped past the bottom, clipped", QStringLiteral("Kept words far too many for the room they are given"),
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QRectF(2, 3, 70, 25), body},
        {"wrapped past the bottom, centred, unclipped", QStringLiteral("Kept overflowing words in a brand face"),
         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip, QRectF(10, 20, 60, 20), brand},
        {"a word longer than its room", QStringLiteral("Kept Unbreakablelongwordhere ends"),
         Qt::AlignLeft | Qt::TextWordWrap, QRectF(0, 0, 60, 60), caption},
        {"wrapping anywhere, passed on", QStringLiteral("Words that wrap anywhere"), Qt::AlignLeft | Qt::TextWrapAnywhere,
         QRectF(0, 0, 80, 60), body, false},
        {"wrapped with a line break, passed on", QStringLiteral("Words that wrap\nand break"),
         Qt::AlignLeft | Qt::TextWordWrap, QRectF(0, 0, 80, 60), body, false},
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
                    // A mismatch in the first round points at how the text was laid out; one in
                    // the second round alone points at what was kept from the first.
                    EXPECT_EQ(drawn, expected);
                }
                // Counted only in the first of the four passes, when a case's text is new; later
                // passes may or may not find its entry there. With 5 entries before, a kept case
                // must leave 6 after both rounds, even when it wraps onto several lines, and one
                // passed on must leave 5.
                if (ratio == 1 && direction == Qt::LeftToRight)
                    EXPECT_EQ(keptTextLineCount(), keptBefore + (c.kept ? 1 : 0)) << "kept once, or passed on";
            }
        }
    }
}

// A kept layout answers only for what it was laid out for: drawn again at another width, in another
// face, pen or text, each draw is what QPainter draws for that one, before and after the kept one.
TEST(KeptTextLines, DrawsAChangedWidthFontPenOrTextAfresh)
{
    // Up to the last, each step changes one thing from the step before, so the first failing name
    // tells which property was overlooked. The last repeats the first, to show that the layouts
    // kept in between did not disturb it.
    struct Step {
        std::string name;
        QString text;
        QFont font;
        QColor pen;
        // In points, fractions included: 90 and 90.5 are separate steps because a layout kept
        // under a width cut to whole points would answer for both.
        double width;
    };
    const QString words = QStringLiteral("Kept notes that change width, face and colour as they are drawn");
    const QFont body = systemFont(13);
    const std::vector<Step> steps = {
        {"first", words, body, QColor(20, 30, 40), 120},
        {"narrower", words, body, QColor(20, 30, 40), 90},
        {"a fraction wider", words, body, QColor(20, 30, 40), 90.5},
        {"bolder", words, systemFont(13, QFont::Bold), QColor(20, 30, 40), 90.5},
        {"another colour", words, systemFont(13, QFont::Bold), QColor(200, 40, 40), 90.5},
        {"another text", QStringLiteral("Kept notes that changed their words"), systemFont(13, QFont::Bold),
         QColor(200, 40, 40), 90.5},
        {"back to the first", words, body, QColor(20, 30, 40), 120},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QRectF area(4, 2, step.width, 56);
        // Draws the step by one route or the other with the same font, pen, area and flags. The
        // pen set here replaces the one keptTextTestPicture gives the painter.
        const auto drawing = [&](bool kept) {
            return keptTextTestPicture(1, Qt::LeftToRight, [&](QPainter& painter) {
                painter.setFont(step.font);
                painter.setPen(step.pen);
                const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
                kept ? drawKeptText(painter, area, flags, step.text) : painter.drawText(area, flags, step.text);
                // One line on a baseline, as a limited text draws each of its lines.
                const QPointF baseline(130.25, 20);
                // The wrapped area ends at x = 4 + 120 = 124 at its widest, so this line at 130.25
                // starts clear of it. Its first 12 characters are "Kept notes t" in each step,
                // even where the text changes, so here only the font and pen vary, and a line kept
                // in an earlier face or colour would show.
                kept ? drawKeptText(painter, baseline, step.text.left(12)) : painter.drawText(baseline, step.text.left(12));
            });
        };
        EXPECT_EQ(drawing(true), drawing(false));
    }
}

} // namespace
} // namespace kestrove::app
