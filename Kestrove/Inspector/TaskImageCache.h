#pragma once

// The app's one cache of decoded Task pictures and the decoding that fills it. Raw bytes are the
// store's; here only downsampled pictures live, one entry per image and size. Main thread only,
// except thumbnail(), which runs on a worker.

#include "KestroveKit/Async/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QImage;

namespace kestrove::app::TaskImageCache {

// The longest side of a decoded picture, in pixels.
enum class Size : int { card = 720, tile = 520, strip = 160, story = 1440, full = 2800 };

// Only one of the five lengths makes a size.
std::optional<Size> sizeOfRawValue(int rawValue);
constexpr int pixelLength(Size size) noexcept { return static_cast<int>(size); }

using Picture = std::shared_ptr<const QImage>;

// Entries kept before the least recently used ones go.
inline constexpr std::size_t countLimit = 200;

// "42-720": the image's id and the size's length.
std::string key(std::int64_t imageId, Size size);
// The picture kept for the image at that size (a use that keeps it longest).
Picture cached(std::int64_t imageId, Size size);
// Keeps a decoded picture; a null picture is never kept.
void store(std::int64_t imageId, Size size, Picture picture);
// How many pictures are kept.
std::size_t count();

// The first image of `bytes` upright, shrunk so its longer side is at most `maxPixelLength` (a
// smaller one keeps its own size); a null image when the bytes are no image. Blocking.
QImage thumbnail(const std::string& bytes, int maxPixelLength);
// thumbnail() on a worker, awaited; none when the bytes are no image. Stores nothing.
Task<Picture> picture(std::string bytes, Size size);

} // namespace kestrove::app::TaskImageCache
