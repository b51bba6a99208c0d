/*
 * Derives what the image viewer shows from an ImageViewing value and holds no state of its own.
 * The face and the steps both start from the clamped index of shownImageIndex(), and the arrow
 * keys and the step buttons both ask imageViewerStep(), so a button is enabled exactly when its
 * key has somewhere to go. The lower half names the file an image is opened from, going by the
 * sniffed format rather than by the extension in the given name.
 */
#include "Kestrove/Model/TaskImageViewerModel.h"

#include "Kestrove/Platform/SafeFileNames.h"

#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestrove::app {

namespace {

struct ImagePreviewType {
    std::string_view format;
    std::string_view extension;
};

// The sniffed types opened with the desktop, and the extension each is written with.
constexpr std::array<ImagePreviewType, 11> imagePreviewTypes{{{"png", "png"},
                                                              {"jpeg", "jpg"},
                                                              {"jpg", "jpg"},
                                                              {"gif", "gif"},
                                                              {"webp", "webp"},
                                                              {"tiff", "tiff"},
                                                              {"tif", "tiff"},
                                                              {"heic", "heic"},
                                                              {"heif", "heif"},
                                                              {"bmp", "bmp"},
                                                              {"avif", "avif"}}};

} // namespace

ImageViewing makeImageViewing(const TaskDetail& task, std::int64_t index)
{
    return ImageViewing{task.id, task.identifier, task.imageList(), index};
}

std::int64_t shownImageIndex(const ImageViewing& viewing)
{
    // Signed, so that the bounds can be compared with a negative index. For three images an index
    // of 9 becomes 2 and one of -4 becomes 0. The empty list returns first, since clamp needs a
    // low bound no greater than its high one.
    const auto count = static_cast<std::int64_t>(viewing.images.size());
    if (count == 0) return 0;
    return std::clamp<std::int64_t>(viewing.index, 0, count - 1);
}

ImageViewerFace imageViewerFace(const ImageViewing& viewing)
{
    ImageViewerFace face;
    const auto count = static_cast<std::int64_t>(viewing.images.size());
    const auto index = shownImageIndex(viewing);
    if (count > 0) face.shown = viewing.images[static_cast<std::size_t>(index)];
    face.identifier = viewing.identifier;
    face.spoken = Copy::Images::imageNamed(face.shown.filename);
    // With fewer than two images the position, both buttons and the strip keep their defaults,
    // none and empty. With no image at all, shown is still a default TaskImage, and the spoken
    // text is made from its filename.
    if (count < 2) return face;
    face.position = Copy::Images::position(static_cast<int>(index), static_cast<int>(count));
    const auto button = [&](int step, std::string_view help) {
        const bool enabled = imageViewerStep(viewing, step).has_value();
        return ImageViewerStepButton{enabled, enabled ? 1.0 : 0.3, std::string(help)};
    };
    face.previous = button(-1, Copy::Images::previous);
    face.next = button(+1, Copy::Images::next);
    for (std::int64_t i = 0; i < count; ++i) {
        const auto& image = viewing.images[static_cast<std::size_t>(i)];
        face.strip.push_back({image, i, i == index, i == index ? 1.0 : 0.6, Copy::Images::imageNamed(image.filename)});
    }
    return face;
}

std::optional<std::int64_t> imageViewerStep(const ImageViewing& viewing, int step)
{
    // From the image shown, so an index left out of range still steps back into the list.
    const auto target = shownImageIndex(viewing) + step;
    if (target < 0 || target >= static_cast<std::int64_t>(viewing.images.size())) return std::nullopt;
    return target;
}

ImageViewerKeyAction imageViewerKeyAction(const ImageViewing& viewing, ImageViewerKey key)
{
    switch (key) {
    case ImageViewerKey::escape:
        return {std::nullopt, true, true};
    case ImageViewerKey::left:
    case ImageViewerKey::right: {
        const auto target = imageViewerStep(viewing, key == ImageViewerKey::left ? -1 : +1);
        return {target, false, target.has_value()};
    }
    case ImageViewerKey::other:
        break;
    }
    return {};
}

std::string imagePreviewFileName(std::string_view name)
{
    // Only the part after the last slash counts: "scans/a:b.png" becomes "a:b.png" and then
    // "a-b.png" before safeFileName() sees it. A name that ends in a slash leaves an empty text,
    // which is handed over together with the fallback name.
    const auto slash = name.find_last_of('/');
    std::string last(slash == std::string_view::npos ? name : name.substr(slash + 1));
    std::replace(last.begin(), last.end(), ':', '-');
    return safeFileName(last, Copy::Images::unnamedImage);
}

std::optional<std::string> imagePreviewExtension(std::string_view sniffedFormat)
{
    for (const auto& type : imagePreviewTypes)
        if (type.format == sniffedFormat) return std::string(type.extension);
    return std::nullopt;
}

std::optional<std::string> imagePreviewFileNameFor(std::string_view name, std::string_view sniffedFormat)
{
    const auto extension = imagePreviewExtension(sniffedFormat);
    if (!extension) return std::nullopt;
    std::string base = imagePreviewFileName(name);
    // Only the last extension goes: a base of "plan.v2.png" sniffed as jpeg becomes "plan.v2.jpg".
    // A dot in first place stays, or a base such as ".png" would be left with no letters at all.
    if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
    return base + "." + *extension;
}

std::filesystem::path imagePreviewFolder(const std::filesystem::path& receivedFiles, std::int64_t imageId)
{
    return receivedFiles / "Task images" / std::to_string(imageId);
}

} // namespace kestrove::app
