#pragma once

// The pieces the share-with-client sheet builds its form from: a labelled form row, the editor of
// the steps to try (one step on each line) and the small picture of a Task image.

#include "Kestrove/Images/TaskImageCache.h"
#include "KestroveKit/Records/TimelinePicture.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QVBoxLayout;
class QVariantAnimation;

namespace kestrove::app {

class AppModel;
class FieldFrame;
class SheetTextEditor;
class ThemedLabel;
template <class K> class KeyedTask;

// A label in a 120-point column and the row's controls beside it, 12 points above and below,
// with a hairline over its bottom edge when divided.
class ShareRow final : public QWidget {
public:
    ShareRow(const std::string& label, bool divided, QWidget* parent = nullptr);

    // The controls go here, stacked 6 points apart.
    QVBoxLayout* content() const noexcept { return content_; }
    ThemedLabel* label() const noexcept { return label_; }
    bool divided() const noexcept { return divided_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* label_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    bool divided_ = false;
};

// The steps text in a box 92 points tall that shows focus but never a refusal; its text is the
// sheet's, edited in place.
class StepsEditor final : public QWidget {
public:
    explicit StepsEditor(QWidget* parent = nullptr);

    SheetTextEditor* editor() const noexcept { return editor_; }
    FieldFrame* frame() const noexcept { return frame_; }
    QString text() const;
    void setText(const QString& text);

private:
    SheetTextEditor* editor_ = nullptr;
    FieldFrame* frame_ = nullptr;
};

// 44 by 28 points of the field well with the picture filling it, cropped, top-aligned; the picture
// comes from the shared cache at the strip size, else from the store, and fades in.
class ShareThumbnail final : public QWidget {
public:
    ShareThumbnail(AppModel& model, std::int64_t taskId, TimelinePicture picture, QWidget* parent = nullptr);
    ~ShareThumbnail() override;

    // Another picture of the share, shown in place: it fades in over the thumbnail's fill once loaded.
    void setPicture(TimelinePicture picture);
    // A dimmed thumbnail stands for a picture left out; it dims and brightens on the field motion.
    void setDimmed(bool dimmed);
    double shownOpacity() const noexcept { return dimmed_ ? 0.4 : 1.0; }
    const TaskImageCache::Picture& image() const noexcept { return image_; }
    // The end of a load; a picture of another id than the one shown now is dropped.
    void loaded(std::int64_t pictureId, TaskImageCache::Picture image);

    static constexpr TaskImageCache::Size size = TaskImageCache::Size::strip;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelinePicture picture_;
    TaskImageCache::Picture image_;
    // What is drawn over the fill: the picture, or the one that went while it fades out.
    TaskImageCache::Picture drawn_;
    bool dimmed_ = false;
    // The opacity drawn now, on its way to the shown one while a change runs.
    double drawnOpacity_ = 1;
    double fade_ = 0;
    QVariantAnimation* fadeIn_ = nullptr;
    KeyedTask<std::int64_t>* load_ = nullptr;
};

} // namespace kestrove::app
