#pragma once

// The picture of a timeline entry in a box 340 points high across the entry, with its caption
// under it. It loads through the store, decodes at the shared cache's story size, outlines the box
// more strongly while the pointer is over a loaded picture and opens the image viewer when clicked.

#ifndef Q_MOC_RUN
#include "Kestrove/Images/TaskImageCache.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#endif

#include <QAbstractButton>
#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;
class HoverFade;
template <class K> class KeyedTask;

// Where a picture sits in its box.
struct TimelinePictureFit {
    double width = 0;
    double height = 0;
    double topInset = 0;
    // Runs past the bottom of the box, which cuts it: its bottom corners are square.
    bool overflows = false;
    friend bool operator==(const TimelinePictureFit&, const TimelinePictureFit&) = default;
};

class TimelinePictureView final : public QWidget {
    Q_OBJECT

public:
    TimelinePictureView(AppModel& model, TimelineEntry entry, TimelinePicture picture, QWidget* parent = nullptr);
    ~TimelinePictureView() override;

    // Never enlarged; 32 points free at each side and at the top; proportions kept.
    static TimelinePictureFit fit(QSizeF natural, QSizeF box);

    // Another picture starts over from the cache.
    void setPicture(TimelineEntry entry, TimelinePicture picture);
    const TimelinePicture& picture() const noexcept { return picture_; }

    const TaskImageCache::Picture& image() const noexcept { return image_; }
    bool failed() const noexcept { return failed_; }
    QAbstractButton* button() const noexcept { return button_; }
    // Null without a caption.
    QLabel* captionLabel() const noexcept { return caption_; }

    // Opens the full-window viewer on this picture.
    void openViewer();
    // The end of a load this view started; `fade` brings a new picture in on the quick curve.
    void loaded(std::int64_t imageId, TaskImageCache::Picture image, bool fade);

    static constexpr double boxHeight = 340;
    static constexpr double radius = 10;
    static constexpr TaskImageCache::Size size = TaskImageCache::Size::story;

private:
    static Task<void> load(QPointer<TimelinePictureView> view, std::weak_ptr<WorkspaceStore> store, std::string scope,
                           std::int64_t taskId, std::int64_t imageId);
    std::string scope() const;
    void applyPicture();

    AppModel& model_;
    TimelineEntry entry_;
    TimelinePicture picture_;
    TaskImageCache::Picture image_;
    bool failed_ = false;
    QAbstractButton* button_ = nullptr;
    QLabel* caption_ = nullptr;
    KeyedTask<std::int64_t>* load_ = nullptr;
};

} // namespace kestrove::app
