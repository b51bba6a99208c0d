#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// One image of a Task as the server lists it.
struct TaskImage {
    std::int64_t id = 0;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
    // Absent when the server does not say whether the image is design work.
    std::optional<bool> design;

    static constexpr std::int64_t maxCount = 10;
    static constexpr std::int64_t maxBytes = 20 * 1024 * 1024;
    static constexpr std::array<std::string_view, 9> fileExtensions{"png",  "jpg",  "jpeg", "gif", "webp",
                                                                     "heic", "heif", "tif",  "tiff"};

    // The extension of the name's last path component, lower-cased, is one of fileExtensions.
    static bool isImageFile(std::string_view fileName);
    static bool isSupportedFileName(std::string_view fileName) { return isImageFile(fileName); }
    static constexpr bool fitsSize(std::int64_t bytes) noexcept { return bytes <= maxBytes; }
    static constexpr std::int64_t slotsLeft(std::int64_t imageCount) noexcept
    {
        return imageCount >= maxCount ? 0 : maxCount - imageCount;
    }
};
KESTROVE_RECORD(TaskImage, (id, filename, contentType, byteSize, design));

// The server's answer to an image upload; a new Task lists `signedId` among its images.
struct UploadedTaskImage {
    std::string signedId;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
};
KESTROVE_RECORD(UploadedTaskImage, (signedId, filename, contentType, byteSize));

} // namespace kestrove
