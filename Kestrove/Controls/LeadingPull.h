#pragma once

// A control that stands out past the leading edge of its place by a few points, so that the text
// inside its padding lines up with plain text above and below it (an inline value field, whose
// hover outline and focus ring lie around its text). The holder lays it out through this item:
// the room stays its place, the control is drawn that much further towards the leading side,
// inside the holder.

#include <QWidgetItem>

class QBoxLayout;

namespace kestrove::app {

class LeadingPullItem final : public QWidgetItem {
public:
    LeadingPullItem(QWidget& widget, int points);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override;

private:
    QSize narrowed(QSize size) const;

    int points_;
};

// Adds `widget` to `layout` pulled `points` towards the leading side, with `stretch`.
void addPulledTowardsLeading(QBoxLayout& layout, QWidget& widget, int points, int stretch = 0);

} // namespace kestrove::app
