/*
 * Puts a task's cover on its board card. A plain value is worked out from the task first (cover,
 * number for the plate, spoken line), and the constructor builds its child widgets from that value
 * once. With a cover, the picture widget fills the card and a small plate may lie over its lower
 * right corner, placed again on each resize. Without a cover both child pointers stay null and the
 * widget takes no height, so code that uses them has to test them.
 */
#include "Kestrove/Images/TaskCardImage.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Images/PictureFrame.h"
#include "Kestrove/Images/TaskImagePicture.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Copy/CopyBoardChanges.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {

TaskCardImageFace taskCardImageFace(const TaskSummary& task)
{
    TaskCardImageFace face;
    face.cover = task.coverImage();
    if (!face.cover) return face;
    // The count includes the cover: three images give a plate of 2, a single image gives no plate,
    // and the spoken line still gets the full count.
    const auto count = static_cast<std::int64_t>(task.imageList().size());
    if (count >= 2) face.more = count - 1;
    face.spoken = Copy::Images::countLine(static_cast<int>(count), face.cover->filename);
    return face;
}

// ---- The plate

MorePlate::MorePlate(std::int64_t count, QWidget* parent) : QWidget(parent), count_(count)
{
    // The plate lies over the picture, so clicks on it must go through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize MorePlate::sizeHint() const
{
    const QFont digits = systemFont(10, QFont::DemiBold, FontDesign::monospaced);
    const double text = QFontMetricsF(digits).horizontalAdvance(qt(Copy::BoardChanges::plusCount(count_)));
    // Margin 6, symbol 10, gap 3, the text, margin 6. The text therefore starts at 19, the inset
    // paintEvent() uses; change the two together.
    return {static_cast<int>(std::ceil(6 + 10 + 3 + text + 6)), 18};
}

void MorePlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    painter.setPen(QPen(QColor(255, 255, 255, 36), 1));
    painter.setBrush(QColor(0x14, 0x14, 0x14));
    // Half a pixel in on each side, so the one-pixel edge falls on whole pixels and is not cut off
    // by the widget's bounds.
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    drawSymbol(painter, "photo.on.rectangle", QRectF(6, (body.height() - 10) / 2, 10, 10), Qt::white, 1.3);
    painter.setPen(Qt::white);
    painter.setFont(systemFont(10, QFont::DemiBold, FontDesign::monospaced));
    painter.drawText(body.adjusted(19, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     qt(Copy::BoardChanges::plusCount(count_)));
}

// ---- The card picture

TaskCardImage::TaskCardImage(AppModel& model, const TaskSummary& task, bool cachedOnly, QWidget* parent)
    : QWidget(parent), face_(taskCardImageFace(task))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Returning here leaves the frame and the plate null; resizeEvent() relies on that to do
    // nothing.
    if (!face_.cover) {
        setFixedHeight(0);
        hide();
        return;
    }
    setAccessibleName(qt(face_.spoken));
    // A cache miss gives a null picture with failed false, so the frame stays empty and shows no
    // failure mark.
    if (cachedOnly)
        frame_ = new PictureFrame(TaskImageCache::cached(model.store() ? TaskImageCache::scopeOf(*model.store())
                                                                       : std::string(),
                                                         face_.cover->id, TaskImageCache::Size::card),
                                  false, taskCardImageAspect, 6, this);
    else
        frame_ = new TaskImagePicture(model, task.id, *face_.cover, taskCardImageAspect, 6,
                                      TaskImageCache::Size::card, this);
    if (face_.more) plate_ = new MorePlate(*face_.more, this);
}

int TaskCardImage::heightForWidth(int width) const
{
    // Width 240 gives 240 / 1.6 = 150.
    return face_.cover ? static_cast<int>(std::lround(width / taskCardImageAspect)) : 0;
}

QSize TaskCardImage::sizeHint() const
{
    return face_.cover ? QSize(240, heightForWidth(240)) : QSize(0, 0);
}

void TaskCardImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!frame_) return;
    frame_->setGeometry(rect());
    if (plate_) {
        // Only the frame's corner is wanted, so no picture size is passed. The plate then stands 6
        // in from the corner of the fitted frame, even when the widget has another shape.
        const auto geometry = pictureFrameGeometry(QSizeF(size()), taskCardImageAspect, {});
        const auto corner = geometry.frame.bottomRight().toPoint();
        plate_->move(corner.x() - 6 - plate_->width(), corner.y() - 6 - plate_->height());
        plate_->raise();
    }
}

} // namespace kestrove::app
