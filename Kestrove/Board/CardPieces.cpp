/*
 * Gives a paint callback a place in a Qt layout, with no widget behind it. A piece is fixed, fills
 * its row, or wraps with a height taken from its width, and that choice steers its size hint, its
 * limits and its placement. setGeometry stores the resulting frame and paint hands it to the
 * callback.
 */
#include "Kestrove/Board/CardPieces.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

CardPiece::CardPiece(QSize hint, bool fills, Paint paint, QString help)
    : hint_(hint), fills_(fills), paint_(std::move(paint)), help_(std::move(help))
{
}

CardPiece* CardPiece::fixed(QSize size, Paint paint, QString help)
{
    return new CardPiece(size, false, std::move(paint), std::move(help));
}

CardPiece* CardPiece::filling(int natural, int height, Paint paint, QString help)
{
    return new CardPiece(QSize(natural, height), true, std::move(paint), std::move(help));
}

// The callback is attached after construction, and its presence is what the other methods test to
// tell a wrapping piece from a filling one.
CardPiece* CardPiece::wrapping(int natural, std::function<int(int)> heightForWidth, Paint paint)
{
    auto* piece = new CardPiece(QSize(natural, 0), true, std::move(paint), {});
    piece->heightForWidth_ = std::move(heightForWidth);
    return piece;
}

int CardPiece::heightForWidth(int width) const
{
    // Qt's answer for an item whose height does not depend on its width.
    if (!heightForWidth_) return -1;
    // Layouts ask again and again for the same width while they settle.
    if (width != lastWidth_) {
        lastWidth_ = width;
        lastHeight_ = heightForWidth_(width);
    }
    return lastHeight_;
}

QSize CardPiece::sizeHint() const
{
    if (heightForWidth_) return {hint_.width(), heightForWidth(std::max(hint_.width(), 1))};
    return hint_;
}

QSize CardPiece::minimumSize() const
{
    if (!fills_) return hint_;
    // A filling piece can shrink to no width at all but holds its height; a wrapping one gives up
    // both, as its height is known only once the width is.
    return {0, heightForWidth_ ? 0 : hint_.height()};
}

QSize CardPiece::maximumSize() const
{
    if (!fills_) return hint_;
    return {QLAYOUTSIZE_MAX, heightForWidth_ ? QLAYOUTSIZE_MAX : hint_.height()};
}

Qt::Orientations CardPiece::expandingDirections() const
{
    return fills_ ? Qt::Horizontal : Qt::Orientations{};
}

void CardPiece::setGeometry(const QRect& cell)
{
    // As a widget's item places a widget that cannot take the whole cell.
    const int width = fills_ ? cell.width() : std::min(hint_.width(), cell.width());
    // Never taller than the cell: a text needing 48 in a cell of 32 gets a frame of 32.
    const int height = heightForWidth_ ? std::min(heightForWidth(width), cell.height())
                                       : std::min(hint_.height(), cell.height());
    const Qt::Alignment align = alignment();
    int x = cell.x();
    if (align & Qt::AlignRight) x = cell.right() + 1 - width;
    else if (align & Qt::AlignHCenter) x = cell.x() + (cell.width() - width) / 2;
    // Anything but bottom or vertical centre stays at the top: a piece 20 high in a cell of 50 at
    // y 0 starts at 30 for bottom and at 15 for centre.
    int y = cell.y();
    if (align & Qt::AlignBottom) y = cell.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter) y = cell.y() + (cell.height() - height) / 2;
    frame_ = QRect(x, y, width, height);
}

void CardPiece::paint(QPainter& painter, const QWidget& host) const
{
    if (!paint_ || frame_.isEmpty()) return;
    // Saved and restored so that a pen, font or clip the callback sets does not leak into the next
    // piece.
    painter.save();
    paint_(painter, QRectF(frame_), host);
    painter.restore();
}

} // namespace kestrove::app
