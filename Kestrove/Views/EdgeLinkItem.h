#pragma once

// A borderless button at the start or end of a row whose words, not its hover wash, stand on the
// row's edge: it is laid out `inset` (its padding) further out than the room the row gives it. A
// leading one after `before` keeps in line while that widget shows. The row's parent must leave the
// inset free beyond the row: a layout never places a widget outside its parent.

#include <QLayoutItem>
#include <QPointer>

namespace kestrove::app {

class EdgeLinkItem final : public QWidgetItem {
public:
    enum class Edge { leading, trailing };
    EdgeLinkItem(QWidget* link, Edge edge, int inset, QWidget* before = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int currentInset() const;
    QSize shrunk(QSize size) const;

    Edge edge_;
    int inset_;
    QPointer<QWidget> before_;
};

} // namespace kestrove::app
