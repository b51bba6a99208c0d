#pragma once

// The picture on a Task's board card: its cover at card size in a 1.6 frame, with a "+n" plate when
// the Task has more images. A drag preview shows only what the cache holds and starts no load.

#include "KestroveKit/Records/TaskImage.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {
struct TaskSummary;
}

namespace kestrove::app {

class AppModel;
class PictureFrame;

struct TaskCardImageFace {
    // None: the card shows no picture and leaves no room for one.
    std::optional<TaskImage> cover;
    // The plate's number: the images beyond the cover; none below two images.
    std::optional<std::int64_t> more;
    std::string spoken;
    friend bool operator==(const TaskCardImageFace&, const TaskCardImageFace&) = default;
};

TaskCardImageFace taskCardImageFace(const TaskSummary& task);

inline constexpr double taskCardImageAspect = 1.6;

// "+n" with the stacked-photos symbol on a black capsule, white in both appearances.
class MorePlate final : public QWidget {
public:
    explicit MorePlate(std::int64_t count, QWidget* parent = nullptr);
    std::int64_t count() const noexcept { return count_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t count_;
};

class TaskCardImage final : public QWidget {
    Q_OBJECT

public:
    TaskCardImage(AppModel& model, const TaskSummary& task, bool cachedOnly, QWidget* parent = nullptr);

    const TaskCardImageFace& face() const noexcept { return face_; }
    PictureFrame* frame() const noexcept { return frame_; }
    MorePlate* plate() const noexcept { return plate_; }

    bool hasHeightForWidth() const override { return face_.cover.has_value(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TaskCardImageFace face_;
    PictureFrame* frame_ = nullptr;
    MorePlate* plate_ = nullptr;
};

} // namespace kestrove::app
