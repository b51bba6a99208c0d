#pragma once

// The full-window image viewer over the model's ImageViewing: a dark backdrop, the header with the
// name, the Task and the place in the list, the shown image as large as it fits (a smaller cached
// picture at once, then the full one), previous and next beside it, a strip of thumbnails, the
// arrow keys and Escape, and opening the image with the desktop's image viewer. Made afresh each
// time the viewer opens; its decisions are imageViewerFace's.

#include "Kestrove/Controls/CoveringOverlay.h"
#include "Kestrove/Images/TaskImageCache.h"
#include "Kestrove/Model/TaskImageViewerModel.h"
#include "KestroveKit/Async/Task.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

struct Animation;
class AppModel;
class TaskImagePicture;

// Fetches the image's bytes through the model (its error toast when they cannot be had), writes
// them 0600 into "<root>/Task images/<image id>/" under the preview name with the extension of what
// the bytes are, replacing the file of an earlier opening, and opens that file with the desktop.
// Bytes that are no image are neither written nor opened.
Task<void> openTaskImageWithDesktop(QPointer<AppModel> model, std::int64_t taskId, TaskImage image,
                                    std::filesystem::path root);

// It covers the window: Tab goes round its own buttons and the page beneath is not read.
class TaskImageViewer final : public CoveringOverlay {
    Q_OBJECT

public:
    explicit TaskImageViewer(AppModel& model, QWidget* parent = nullptr);

    const ImageViewerFace& face() const noexcept { return face_; }
    const TaskImageCache::Picture& picture() const noexcept { return picture_; }
    bool failed() const noexcept { return failed_; }
    // A load for the shown image is on its way.
    bool loading() const noexcept { return loadingId_.has_value(); }
    // Fades in; fades out and deletes itself.
    void appear();
    void dismiss();

    // Its views, for tests.
    QAbstractButton* previousButton() const noexcept { return previous_; }
    QAbstractButton* nextButton() const noexcept { return next_; }
    QAbstractButton* closeButton() const noexcept { return close_; }
    QAbstractButton* previewButton() const noexcept { return preview_; }
    std::vector<QAbstractButton*> thumbnails() const { return thumbnails_; }
    QLabel* titleLabel() const noexcept { return title_; }
    QLabel* detailLabel() const noexcept { return detail_; }

    // Where images are written before the desktop opens them; the received-files folder by default.
    void setPreviewRoot(std::filesystem::path root) { previewRoot_ = std::move(root); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static Task<void> load(QPointer<TaskImageViewer> view, std::weak_ptr<WorkspaceStore> store, std::string scope,
                           std::int64_t taskId, std::int64_t imageId);
    void refresh();
    void startLoad();
    void applyLoaded(std::int64_t imageId, TaskImageCache::Picture picture);
    void layoutParts();
    void rebuildStrip(const Animation* moving);
    void showSpinner(bool shown);
    QRectF pictureBox() const;
    // Where the picture is drawn; empty without one.
    QRectF pictureTarget() const;
    // The painted picture and failure text, heard where they are drawn.
    void placeSpokenParts();
    std::string scope() const;

    AppModel& model_;
    std::optional<ImageViewing> viewing_;
    ImageViewerFace face_;
    TaskImageCache::Picture picture_;
    bool failed_ = false;
    std::optional<std::int64_t> loadingId_;
    std::optional<std::int64_t> shownId_;
    // The image stepped away from, fading out while the shown one fades in (`arriving_` of the way).
    TaskImageCache::Picture leavingPicture_;
    QRectF leavingTarget_;
    double arriving_ = 1;
    QObject* pictureFade_ = new QObject(this);
    // How much of the failure line is drawn: it fades in where the spinner stood.
    double failure_ = 0;
    QObject* failureFade_ = new QObject(this);
    bool leaving_ = false;
    std::filesystem::path previewRoot_;

    QWidget* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QAbstractButton* preview_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* spokenPicture_ = nullptr;
    QWidget* spokenFailure_ = nullptr;
    QWidget* strip_ = nullptr;
    std::vector<QAbstractButton*> thumbnails_;
    std::vector<std::int64_t> stripIds_;
};

} // namespace kestrove::app
