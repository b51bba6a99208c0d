#pragma once

// The app's one cache of decoded Task pictures and the decoding that fills it. Raw bytes are the
// store's; here only downsampled pictures live, one entry per image and size, under the scope they
// were fetched in (server, company and account), so a picture never shows to another session for
// an image id that happens to match. Main thread only, except thumbnail(), which runs on a worker.

#include "KestroveKit/Async/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QImage;

namespace kestrove {
class WorkspaceStore;
}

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
// Whose pictures the store fetches: its server, its company and its account.
std::string scopeOf(const WorkspaceStore& store);
// The picture kept for the image at that size in that scope (a use that keeps it longest).
Picture cached(const std::string& scope, std::int64_t imageId, Size size);
// Keeps a decoded picture; a null picture is never kept.
void store(const std::string& scope, std::int64_t imageId, Size size, Picture picture);
// How many pictures are kept.
std::size_t count();

// The first image of `bytes` upright, shrunk so its longer side is at most `maxPixelLength` (a
// smaller one keeps its own size); a null image when the bytes are no image. Blocking.
QImage thumbnail(const std::string& bytes, int maxPixelLength);
// The image type the bytes start like ("png", "jpeg", "gif", "webp", "tiff", "heic" ...), lower
// case; empty when no reader knows them.
std::string sniffedFormat(const std::string& bytes);
// thumbnail() on a worker, awaited; none when the bytes are no image. Stores nothing.
Task<Picture> picture(std::string bytes, Size size);
// The picture kept in `scope`, else the store's bytes decoded at `size` and kept there; none when
// the store is gone, its fetch fails or the bytes are no image. A cancelled wait ends with Cancelled.
Task<Picture> load(std::weak_ptr<WorkspaceStore> store, std::string scope, std::int64_t taskId,
                   std::int64_t imageId, Size size);

} // namespace kestrove::app::TaskImageCache
