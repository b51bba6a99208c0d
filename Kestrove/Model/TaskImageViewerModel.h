#pragma once

// What the full-window image viewer shows of the model's ImageViewing: the shown image (its index
// clamped into the list), the header's words, the previous and next buttons, the strip; which
// index a step or an arrow key goes to; and the name and place of the file an image is opened
// from with the desktop's image viewer.

#include "Kestrove/Model/AppModelTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct TaskDetail;
}

namespace kestrove::app {

// The value openImageViewer stores: the Task's id, identifier and images, and the index as given.
ImageViewing makeImageViewing(const TaskDetail& task, std::int64_t index);

// The index clamped into the list (0 for an empty one).
std::int64_t shownImageIndex(const ImageViewing& viewing);

struct ImageViewerStepButton {
    bool enabled = false;
    // 30 % while it has nowhere to go.
    double opacity = 1;
    std::string help;
    friend bool operator==(const ImageViewerStepButton&, const ImageViewerStepButton&) = default;
};

struct ImageViewerThumbnail {
    TaskImage image;
    std::int64_t index = 0;
    bool selected = false;
    double opacity = 1;
    std::string spoken;
    friend bool operator==(const ImageViewerThumbnail&, const ImageViewerThumbnail&) = default;
};

struct ImageViewerFace {
    TaskImage shown;
    std::string identifier;
    // "3 of 7"; none for a single image.
    std::optional<std::string> position;
    // Both exist from two images on.
    std::optional<ImageViewerStepButton> previous;
    std::optional<ImageViewerStepButton> next;
    // Empty for a single image.
    std::vector<ImageViewerThumbnail> strip;
    std::string spoken;
    friend bool operator==(const ImageViewerFace&, const ImageViewerFace&) = default;
};

ImageViewerFace imageViewerFace(const ImageViewing& viewing);

// The index a step of −1 or +1 from the shown image goes to; none outside the list (no wrapping).
std::optional<std::int64_t> imageViewerStep(const ImageViewing& viewing, int step);

enum class ImageViewerKey { left, right, escape, other };
struct ImageViewerKeyAction {
    std::optional<std::int64_t> goTo;
    bool closes = false;
    // The key is taken; an arrow with nowhere to go is left to others.
    bool consumed = false;
    friend bool operator==(const ImageViewerKeyAction&, const ImageViewerKeyAction&) = default;
};
ImageViewerKeyAction imageViewerKeyAction(const ImageViewing& viewing, ImageViewerKey key);

// The last path component, ":" made "-", made a safe file name (safeFileName); "Image" when
// nothing is left.
std::string imagePreviewFileName(std::string_view name);
// The extension for an image of that sniffed type, among those the desktop is asked to open;
// none for bytes that are no such image.
std::optional<std::string> imagePreviewExtension(std::string_view sniffedFormat);
// The name the file is written under: the preview name with the extension of what the bytes are,
// whatever the uploader called it; none when the bytes are no image that is opened.
std::optional<std::string> imagePreviewFileNameFor(std::string_view name, std::string_view sniffedFormat);
// "Task images/<image id>" in the per-user folder of received files.
std::filesystem::path imagePreviewFolder(const std::filesystem::path& receivedFiles, std::int64_t imageId);

} // namespace kestrove::app
