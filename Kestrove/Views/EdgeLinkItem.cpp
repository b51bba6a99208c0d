/*
 * Reports a link's width to the layout less its inset, then adds the inset back on the chosen edge
 * when placed. With an inset of 6, a link 56 wide asks for 50 and, if leading, starts 6 to the
 * left of its room at its full 56.
 */
#include "Kestrove/Views/EdgeLinkItem.h"

#include <QWidget>

#include <algorithm>

namespace kestrove::app {

EdgeLinkItem::EdgeLinkItem(QWidget* link, Edge edge, int inset, QWidget* before)
    : QWidgetItem(link), edge_(edge), inset_(inset), before_(before)
{
}

QSize EdgeLinkItem::sizeHint() const
{
    return shrunk(QWidgetItem::sizeHint());
}

QSize EdgeLinkItem::minimumSize() const
{
    return shrunk(QWidgetItem::minimumSize());
}

QSize EdgeLinkItem::maximumSize() const
{
    // A fixed-width link's maximum follows its (shrunk) ideal width; the body it is given back needs
    // the inset again.
    const QSize most = QWidgetItem::maximumSize();
    return {std::min(QWIDGETSIZE_MAX, most.width() + currentInset()), most.height()};
}

void EdgeLinkItem::setGeometry(const QRect& rect)
{
    const int out = currentInset();
    QWidgetItem::setGeometry(edge_ == Edge::leading ? rect.adjusted(-out, 0, 0, 0) : rect.adjusted(0, 0, out, 0));
}

int EdgeLinkItem::currentInset() const
{
    // isHidden() rather than isVisible(), so a `before` whose window is not yet shown still
    // counts; a deleted one reads as null.
    return before_ && !before_->isHidden() ? 0 : inset_;
}

QSize EdgeLinkItem::shrunk(QSize size) const
{
    return {std::max(0, size.width() - currentInset()), size.height()};
}

} // namespace kestrove::app
