#pragma once

// Qt drops the picture of every view drawn through an effect above a widget (a fading workspace's
// whole picture) on each setGeometry or resize of it, even one that changes nothing: these
// leave a widget that already stands there alone.

#include <QRect>
#include <QSize>
#include <QWidget>

namespace kestrove::app {

// A widget never placed is placed all the same: Qt gives one never sized its size hint when shown.
inline void setGeometryIfChanged(QWidget& widget, const QRect& frame)
{
    if (widget.geometry() == frame && widget.testAttribute(Qt::WA_Resized) && widget.testAttribute(Qt::WA_Moved))
        return;
    widget.setGeometry(frame);
}

inline void resizeIfChanged(QWidget& widget, const QSize& size)
{
    if (widget.size() == size && widget.testAttribute(Qt::WA_Resized)) return;
    widget.resize(size);
}

} // namespace kestrove::app
