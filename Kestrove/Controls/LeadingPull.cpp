/*
 * Tells the layout the widget is `points_` narrower than it is and gives those points back on the
 * leading side when it is placed, while geometry() takes them off again so the layout reads the
 * place it assigned.
 */
#include "Kestrove/Controls/LeadingPull.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

LeadingPullItem::LeadingPullItem(QWidget& widget, int points) : QWidgetItem(&widget), points_(points) {}

QSize LeadingPullItem::narrowed(QSize size) const
{
    // A width of QWIDGETSIZE_MAX means no limit and stays so; otherwise 100 less 8 gives 92, and 5
    // less 8 gives 0.
    if (size.width() < QWIDGETSIZE_MAX) size.setWidth(std::max(0, size.width() - points_));
    return size;
}

QSize LeadingPullItem::sizeHint() const { return narrowed(QWidgetItem::sizeHint()); }

QSize LeadingPullItem::minimumSize() const { return narrowed(QWidgetItem::minimumSize()); }

QSize LeadingPullItem::maximumSize() const { return narrowed(QWidgetItem::maximumSize()); }

void LeadingPullItem::setGeometry(const QRect& rect)
{
    const bool rightToLeft = widget()->isRightToLeft();
    QWidgetItem::setGeometry(rightToLeft ? rect.adjusted(0, 0, points_, 0) : rect.adjusted(-points_, 0, 0, 0));
}

QRect LeadingPullItem::geometry() const
{
    const QRect drawn = QWidgetItem::geometry();
    return widget()->isRightToLeft() ? drawn.adjusted(0, 0, -points_, 0) : drawn.adjusted(points_, 0, 0, 0);
}

void addPulledTowardsLeading(QBoxLayout& layout, QWidget& widget, int points, int stretch)
{
    // Added as any widget is (taken into the holder, shown with it), then laid out through the item.
    layout.addWidget(&widget, stretch);
    const int index = layout.indexOf(&widget);
    // Only the plain item goes, the widget stays; insertItem starts with no stretch, so it is set
    // again.
    delete layout.takeAt(index);
    layout.insertItem(index, new LeadingPullItem(widget, points));
    layout.setStretch(index, stretch);
}

} // namespace kestrove::app
