/*
 * Decodes image bytes into pictures of a limited size and keeps up to countLimit of them in
 * memory, dropping the least recently used first. A caller asks cached() first, on a miss awaits
 * picture(), which decodes on a worker, and then hands the result to store() itself. The kept
 * pictures live in one static store without a lock, so cached(), store() and count() belong to one
 * thread, while thumbnail() touches no shared state.
 */
#include "Kestrove/Inspector/TaskImageCache.h"

#include "KestroveKit/Async/OffMain.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <list>
#include <unordered_map>
#include <utility>

namespace kestrove::app::TaskImageCache {

namespace {

// Least recently used first.
struct TaskPictureStore {
    // The list owns the pictures and the map points into it. Splicing a list node keeps its
    // iterators valid, which lets an entry change its place in the order without an update of the
    // map.
    std::list<std::pair<std::string, Picture>> order;
    std::unordered_map<std::string, std::list<std::pair<std::string, Picture>>::iterator> byKey;
};

TaskPictureStore& taskPictureStore()
{
    static TaskPictureStore kept;
    return kept;
}

// Owns its bytes by value, so they live until the worker has finished with them.
QImage decodeTaskThumbnailOffMain(std::string bytes, int maxPixelLength)
{
    return thumbnail(bytes, maxPixelLength);
}

} // namespace

std::optional<Size> sizeOfRawValue(int rawValue)
{
    for (const auto size : {Size::card, Size::tile, Size::strip, Size::story, Size::full})
        if (pixelLength(size) == rawValue) return size;
    return std::nullopt;
}

std::string key(std::int64_t imageId, Size size)
{
    return std::to_string(imageId) + "-" + std::to_string(pixelLength(size));
}

Picture cached(std::int64_t imageId, Size size)
{
    auto& kept = taskPictureStore();
    const auto found = kept.byKey.find(key(imageId, size));
    if (found == kept.byKey.end()) return nullptr;
    // Moves the entry to the most recently used end without copying it.
    kept.order.splice(kept.order.end(), kept.order, found->second);
    return found->second->second;
}

void store(std::int64_t imageId, Size size, Picture picture)
{
    if (!picture || picture->isNull()) return;
    auto& kept = taskPictureStore();
    auto name = key(imageId, size);
    if (const auto found = kept.byKey.find(name); found != kept.byKey.end()) {
        found->second->second = std::move(picture);
        kept.order.splice(kept.order.end(), kept.order, found->second);
        return;
    }
    kept.order.emplace_back(name, std::move(picture));
    kept.byKey.emplace(std::move(name), std::prev(kept.order.end()));
    while (kept.order.size() > countLimit) {
        // The map entry goes first, because its key is read from the list node that the next line
        // destroys.
        kept.byKey.erase(kept.order.front().first);
        kept.order.pop_front();
    }
}

std::size_t count()
{
    return taskPictureStore().order.size();
}

QImage thumbnail(const std::string& bytes, int maxPixelLength)
{
    if (bytes.empty() || maxPixelLength <= 0) return {};
    // fromRawData() copies nothing: the array borrows from `bytes`, which outlives the reader in
    // this function.
    auto data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // A camera's rotated photo shows upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return {};
    // With a limit of 720, a picture of 4000 by 3000 becomes 720 by 540, and one of 600 by 400 is
    // left alone.
    if (image.width() > maxPixelLength || image.height() > maxPixelLength)
        image = image.scaled(maxPixelLength, maxPixelLength, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

Task<Picture> picture(std::string bytes, Size size)
{
    QImage decoded = co_await offMain(&decodeTaskThumbnailOffMain, std::move(bytes), pixelLength(size));
    if (decoded.isNull()) co_return nullptr;
    co_return std::make_shared<const QImage>(std::move(decoded));
}

} // namespace kestrove::app::TaskImageCache
