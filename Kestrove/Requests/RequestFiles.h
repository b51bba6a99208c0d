#pragma once

// A client request's files in its detail: pictures as small thumbnails, every other file as a
// link with its name, and opening one. A client's file is never opened by the type the client
// declared alone: its copy is written 0600 into the per-user folder of received files under the
// content type's own extension and opened through the safe file opener (pictures and documents
// only); anything else is offered for saving.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ConcourseRequest.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

class AppModel;

// ---- Thumbnails

// The drawn size of a thumbnail, in points.
inline constexpr int requestThumbnailWidth = 72;
inline constexpr int requestThumbnailHeight = 54;
// Decoded at three times the drawn size at most: sharp on any screen, small in memory.
inline constexpr int requestThumbnailPixelWidth = requestThumbnailWidth * 3;
inline constexpr int requestThumbnailPixelHeight = requestThumbnailHeight * 3;
// What a decode may allocate, in megabytes: a picture that claims more is no thumbnail.
inline constexpr int requestThumbnailAllocationLimitMB = 64;

// The first picture of `bytes` upright and scaled while decoding to cover the thumbnail's pixel
// size; nothing when the bytes are no picture or would take more than the allocation limit.
// Keeps no state: safe on any thread.
std::optional<QImage> decodeRequestThumbnail(std::string_view bytes);

// The app's one cache of decoded request thumbnails, by requestThumbnailKey. Bounded by cost (the
// pictures' bytes): the least recently used go first. Main thread only.
namespace RequestThumbnailCache {
inline constexpr std::size_t costLimitBytes = 24u * 1024u * 1024u;
std::optional<QImage> cached(const std::string& key);
void store(const std::string& key, const QImage& image);
std::size_t count();
std::size_t costBytes();
void clear();
} // namespace RequestThumbnailCache

// ---- Opening

// Where copies of request files go: "Request files" in the per-user folder of received files; each
// opening makes a new folder of its own in it.
std::filesystem::path requestFilesFolder();

enum class RequestFileOpened { opened, offeredForSaving, failed };

// Fetches the file, writes it as above and opens it; a kind the opener does not open is offered
// for saving over `anchor`'s window. Never throws, except when cancelled.
Task<RequestFileOpened> openRequestFile(QPointer<AppModel> model, std::int64_t requestId, ConcourseRequestFile file,
                                        QPointer<QWidget> anchor = {},
                                        std::filesystem::path base = requestFilesFolder());

// The click: opens it and shows "The file didn't open." when that failed. Outlives the view.
Task<void> openRequestFileReporting(QPointer<AppModel> model, std::int64_t requestId, ConcourseRequestFile file,
                                    QPointer<QWidget> anchor);

// ---- Views

class RequestThumbnail final : public QAbstractButton {
public:
    RequestThumbnail(AppModel& model, std::int64_t requestId, ConcourseRequestFile file, QWidget* parent = nullptr);

    const ConcourseRequestFile& file() const noexcept { return file_; }
    const QImage& image() const noexcept { return image_; }
    // The load's end: with `animated`, the picture fades in.
    void showImage(QImage image, bool animated);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t requestId_;
    ConcourseRequestFile file_;
    QImage image_;
    double imageOpacity_ = 1;
};

class RequestFiles final : public QWidget {
public:
    RequestFiles(AppModel& model, const ConcourseRequest& request, QWidget* parent = nullptr);

    const std::vector<RequestThumbnail*>& thumbnails() const noexcept { return thumbnails_; }
    const std::vector<QAbstractButton*>& fileRows() const noexcept { return fileRows_; }

private:
    std::vector<RequestThumbnail*> thumbnails_;
    std::vector<QAbstractButton*> fileRows_;
};

} // namespace kestrove::app
