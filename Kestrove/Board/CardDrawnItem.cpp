/*
 * Lets a drawing callback take part in a Qt layout as if it were a widget. The three factories
 * choose between a fixed size, a filled width and a height that depends on the width, and the size
 * methods answer accordingly. The layout then calls setGeometry, which settles the frame that
 * paint draws in, so an item not yet laid out draws nothing.
 */
#include "Kestrove/Board/CardDrawnItem.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

CardDrawnItem::CardDrawnItem(QSize hint, bool fills, Paint paint, QString help)
    : hint_(hint), fills_(fills), paint_(std::move(paint)), help_(std::move(help))
{
}

CardDrawnItem* CardDrawnItem::fixed(QSize size, Paint paint, QString help)
{
    return new CardDrawnItem(size, false, std::move(paint), std::move(help));
}

CardDrawnItem* CardDrawnItem::filling(int natural, int height, Paint paint, QString help)
{
    return new CardDrawnItem(QSize(natural, height), true, std::move(paint), std::move(help));
}

CardDrawnItem* CardDrawnItem::wrapping(int natural, std::function<int(int)> heightForWidth, Paint paint)
{
    // The height of 0 is only a placeholder: sizeHint and setGeometry ask the callback instead.
    auto* item = new CardDrawnItem(QSize(natural, 0), true, std::move(paint), {});
    item->heightForWidth_ = std::move(heightForWidth);
    return item;
}

// Remembers one width and its height, so the callback must give the same answer for the same
// width; a change in what it measures is not noticed until the width changes.
int CardDrawnItem::heightForWidth(int width) const
{
    if (!heightForWidth_) return -1;
    // Layouts ask again and again for the same width while they settle.
    if (width != lastWidth_) {
        lastWidth_ = width;
        lastHeight_ = heightForWidth_(width);
    }
    return lastHeight_;
}

QSize CardDrawnItem::sizeHint() const
{
    // At least 1, so the callback is not asked about an empty width here.
    if (heightForWidth_) return {hint_.width(), heightForWidth(std::max(hint_.width(), 1))};
    return hint_;
}

QSize CardDrawnItem::minimumSize() const
{
    if (!fills_) return hint_;
    return {0, heightForWidth_ ? 0 : hint_.height()};
}

QSize CardDrawnItem::maximumSize() const
{
    if (!fills_) return hint_;
    return {QLAYOUTSIZE_MAX, heightForWidth_ ? QLAYOUTSIZE_MAX : hint_.height()};
}

Qt::Orientations CardDrawnItem::expandingDirections() const
{
    return fills_ ? Qt::Horizontal : Qt::Orientations{};
}

void CardDrawnItem::setGeometry(const QRect& cell)
{
    // As a widget's item places a widget that cannot take the whole cell.
    const int width = fills_ ? cell.width() : std::min(hint_.width(), cell.width());
    const int height = heightForWidth_ ? std::min(heightForWidth(width), cell.height())
                                       : std::min(hint_.height(), cell.height());
    const Qt::Alignment align = alignment();
    int x = cell.x();
    // QRect::right() is the last pixel inside, hence the + 1: a cell at 10, 100 wide, has right()
    // 109, and an item 30 wide starts at 80. Centred, it starts at 45.
    if (align & Qt::AlignRight) x = cell.right() + 1 - width;
    else if (align & Qt::AlignHCenter) x = cell.x() + (cell.width() - width) / 2;
    int y = cell.y();
    if (align & Qt::AlignBottom) y = cell.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter) y = cell.y() + (cell.height() - height) / 2;
    frame_ = QRect(x, y, width, height);
}

void CardDrawnItem::paint(QPainter& painter, const QWidget& host) const
{
    if (!paint_ || frame_.isEmpty() || opacity_ <= 0) return;
    painter.save();
    // Multiplied with the painter's own opacity, so a half-seen item on a half-seen card is drawn
    // at a quarter.
    painter.setOpacity(painter.opacity() * opacity_);
    paint_(painter, drawnFrame(), host);
    painter.restore();
}

} // namespace kestrove::app
