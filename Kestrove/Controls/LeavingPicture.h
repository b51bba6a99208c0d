#pragma once

// A part its owner draws itself (no view of its own) that goes: its picture fades out where it
// stood, as `fadeOutWhereItStood` leaves a view's.

#include <QSizeF>

class QPixmap;
class QRect;
class QWidget;

namespace kestrove::app {

struct Animation;

// `picture` fades out at `frame` of `host`, moving by `to` (which Reduce Motion leaves out).
QWidget* fadeOutPicture(const QPixmap& picture, const QRect& frame, QWidget& host, QSizeF to, const Animation& animation);

} // namespace kestrove::app
