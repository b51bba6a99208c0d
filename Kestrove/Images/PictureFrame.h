#pragma once

// The frame one Task picture is shown in: a well of a given aspect, the picture filling it (its
// top kept in view when it is taller than the frame), the "photo" mark when it failed, nothing
// while it loads; rounded and edged.

#include "Kestrove/Images/TaskImageCache.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace kestrove::app {

struct PictureFrameGeometry {
    // The frame of `aspect` fitted and centred in the space offered.
    QRectF frame;
    // Where the picture is drawn (it may overflow the frame, which clips it); empty without one.
    QRectF picture;
    friend bool operator==(const PictureFrameGeometry&, const PictureFrameGeometry&) = default;
};

// A picture relatively taller than the frame keeps its top in view; any other is centred.
PictureFrameGeometry pictureFrameGeometry(QSizeF offered, double aspect, QSizeF picture);

class PictureFrame : public QWidget {
    Q_OBJECT

public:
    PictureFrame(TaskImageCache::Picture picture, bool failed, double aspect, double radius,
                 QWidget* parent = nullptr);

    const TaskImageCache::Picture& picture() const noexcept { return picture_; }
    bool failed() const noexcept { return failed_; }
    // `animated` fades the change in on the quick curve.
    void setPicture(TaskImageCache::Picture picture, bool failed, bool animated);
    double aspect() const noexcept { return aspect_; }
    // What the frame draws of itself, in its own coordinates.
    void paintPicture(QPainter& painter) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskImageCache::Picture picture_;
    bool failed_ = false;
    double aspect_;
    double radius_;
    double opacity_ = 1;
    // How much of the mark of a picture that could not be loaded is drawn.
    double mark_ = 0;
};

} // namespace kestrove::app
