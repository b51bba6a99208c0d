/*
 * Wraps child items into rows and gives them their places. arrange() does the work for both
 * measuring and placing: heightForWidth() and sizeHint() run it without placing, setGeometry()
 * runs it with placing, so the measured size and the result agree. It works from the items' size
 * hints, the two spacings and the inside of the contents margins; callers add the margins back. A
 * setter or a change of the items invalidates the layout, which has it worked out again.
 */
#include "Kestrove/Views/FlowLayout.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

namespace kestrove::app {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int lineSpacing)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
    // Its children stand from the leading edge on in the order it holds them, and are read so.
    placesItemsInOrder(*this);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setSpacing(int spacing)
{
    spacing_ = spacing;
    invalidate();
}

int FlowLayout::spacing() const { return spacing_; }

void FlowLayout::setLineSpacing(int lineSpacing)
{
    lineSpacing_ = lineSpacing;
    invalidate();
}

// The alignment changes no size, only where arrange() places; the invalidation gets the children
// placed again.
void FlowLayout::setRowAlignment(Qt::Alignment alignment)
{
    rowAlignment_ = alignment;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const { return static_cast<int>(items_.size()); }

// value() gives null for an index out of range, which is how Qt's walks over a layout find the
// end.
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    // The null past the end also stops the destructor's loop. An item taken out belongs to the
    // caller.
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Margins wider than the width leave 0 rather than a negative room; each child with a width
    // then gets its own row.
    const int inner = std::max(0, width - margins.left() - margins.right());
    return arrange(QRect(0, 0, inner, 0), false).height() + margins.top() + margins.bottom();
}

QSize FlowLayout::minimumSize() const
{
    // The widest child: below that, a child could only overflow.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Ideally everything on one row.
    const QMargins margins = contentsMargins();
    // Half of INT_MAX is wider than any real row, yet leaves room for the sum of position and
    // width in arrange() to stay within an int.
    const QSize row = arrange(QRect(0, 0, INT_MAX / 2, 0), false);
    return row + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that contentsRect() reads, so it goes first.
    QLayout::setGeometry(rect);
    arrange(contentsRect(), true);
}

QSize FlowLayout::arrange(const QRect& area, bool place) const
{
    struct Placed {
        QLayoutItem* item;
        QSize size;
        int x;
    };
    struct Row {
        std::vector<Placed> children;
        int width = 0;
        int height = 0;
    };
    // With a width of 100 and spacing 8, children 40, 40 and 30 wide go to 0 and 48, ending at 88;
    // the third would run from 96 to 126, so it opens a second row.
    std::vector<Row> rows(1);
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize ideal = item->sizeHint();
        Row* row = &rows.back();
        const int x = row->children.empty() ? 0 : row->width + spacing_;
        // Only a row already advanced past its leading edge breaks: children of no width with no
        // gap leave the next one at the edge, where it stays even when it overflows.
        if (x > 0 && x + ideal.width() > area.width()) {
            rows.emplace_back();
            row = &rows.back();
        }
        // Worked out again because the child may now open a new row, where it starts at 0.
        const int start = row->children.empty() ? 0 : row->width + spacing_;
        row->children.push_back({item, ideal, start});
        row->width = start + ideal.width();
        row->height = std::max(row->height, ideal.height());
    }
    // A later row gets its child as soon as it is made, so only the first can be empty, when no
    // child is shown.
    if (rows.back().children.empty()) rows.pop_back();

    int widest = 0;
    int y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (r > 0) y += lineSpacing_;
        widest = std::max(widest, row.width);
        if (place) {
            int shift = 0;
            // A row wider than the area is not shifted, so it overflows on the trailing side only.
            // An 88 wide row in 100 shifts by 6 when centred, by 12 at the right.
            if (rowAlignment_ & Qt::AlignHCenter) shift = std::max(0, (area.width() - row.width) / 2);
            else if (rowAlignment_ & Qt::AlignRight) shift = std::max(0, area.width() - row.width);
            for (const Placed& child : row.children) {
                int top = 0;
                if (rowAlignment_ & Qt::AlignVCenter) top = (row.height - child.size.height()) / 2;
                else if (rowAlignment_ & Qt::AlignBottom) top = row.height - child.size.height();
                child.item->setGeometry(
                    QRect(QPoint(area.x() + shift + child.x, area.y() + y + top), child.size));
            }
        }
        y += row.height;
    }
    return {std::min(widest, area.width()), y};
}

} // namespace kestrove::app
