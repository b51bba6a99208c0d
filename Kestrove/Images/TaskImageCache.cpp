/*
 * Decodes image bytes into bounded pictures and keeps the most recently used of them in one
 * process-wide store. A load looks in the store, fetches the bytes, looks again, decodes on a
 * worker and then keeps the result. Lookup and eviction share a list in order of use and a map
 * into it, which must change together. Neither is locked, so they belong to one thread; the
 * decoding functions do not touch them.
 */
#include "Kestrove/Images/TaskImageCache.h"

#include "Kestrove/Platform/OutsidePictures.h"
#include "Kestrove/Platform/FileReaders.h"
#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <list>
#include <unordered_map>
#include <utility>

namespace kestrove::app::TaskImageCache {

namespace {

// Least recently used first.
struct TaskPictureStore {
    // The front is the next to go, the back the latest used. The map holds iterators into this
    // list, which stay valid when a node is moved by splice, so a use needs no change to the map.
    std::list<std::pair<std::string, Picture>> order;
    std::unordered_map<std::string, std::list<std::pair<std::string, Picture>>::iterator> byKey;
};

TaskPictureStore& taskPictureStore()
{
    // Made on first use and shared by all the functions here.
    static TaskPictureStore kept;
    return kept;
}

// Enough for a 10,000 × 10,000 picture at four bytes a pixel; anything larger is refused rather
// than allowed to exhaust memory.
constexpr int taskPictureAllocationLimitMB = 400;

std::string scopedTaskPictureKey(const std::string& scope, std::int64_t imageId, Size size)
{
    // The same image at another size, or under another scope, is a separate entry: image 42 at
    // card size ends in "42-720", at strip size in "42-160".
    return scope + "\n" + key(imageId, size);
}

bool looksLikeHeif(const std::string& bytes)
{
    return FileReaders::standard().looksLikeHEIF(bytes);
}

// HEIC and HEIF, upright (their transformations applied), as RGBA.
QImage decodeHeifTaskImage(const std::string& bytes)
{
    // The same bound as the reader's allocation limit: at most 10,000 points a side.
    return FileReaders::standard().decodeHEIF(bytes, 10000);
}

QImage decodeTaskThumbnailOffMain(std::string bytes, int maxPixelLength)
{
    // The bytes come in by value, so the worker does not depend on the caller's string.
    return thumbnail(bytes, maxPixelLength);
}

} // namespace

std::optional<Size> sizeOfRawValue(int rawValue)
{
    // An exact match only: 520 gives the tile size, 521 gives none.
    for (const auto size : {Size::card, Size::tile, Size::strip, Size::story, Size::full})
        if (pixelLength(size) == rawValue) return size;
    return std::nullopt;
}

std::string key(std::int64_t imageId, Size size)
{
    return std::to_string(imageId) + "-" + std::to_string(pixelLength(size));
}

std::string scopeOf(const WorkspaceStore& store)
{
    const auto& company = store.currentCompany();
    const auto& account = store.account();
    // A missing company or account is written as "-", so that state has a scope of its own and
    // cannot match one with an id.
    return store.client().baseURL + "\n" + (company ? std::to_string(company->id) : std::string("-")) + "\n" +
           (account ? std::to_string(account->id) : std::string("-"));
}

Picture cached(const std::string& scope, std::int64_t imageId, Size size)
{
    auto& kept = taskPictureStore();
    const auto found = kept.byKey.find(scopedTaskPictureKey(scope, imageId, size));
    if (found == kept.byKey.end()) return nullptr;
    // A hit moves the entry to the back, so even a read changes the order of eviction.
    kept.order.splice(kept.order.end(), kept.order, found->second);
    return found->second->second;
}

void store(const std::string& scope, std::int64_t imageId, Size size, Picture picture)
{
    // Refused here, so a failed decode can be passed in and a hit is never a null image.
    if (!picture || picture->isNull()) return;
    auto& kept = taskPictureStore();
    auto name = scopedTaskPictureKey(scope, imageId, size);
    // Replacing an entry adds none, so nothing has to be evicted on this path.
    if (const auto found = kept.byKey.find(name); found != kept.byKey.end()) {
        found->second->second = std::move(picture);
        kept.order.splice(kept.order.end(), kept.order, found->second);
        return;
    }
    kept.order.emplace_back(name, std::move(picture));
    kept.byKey.emplace(std::move(name), std::prev(kept.order.end()));
    // The map entry goes first, because its key is read from the list node that pop_front()
    // destroys.
    while (kept.order.size() > countLimit) {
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
    // fromRawData() copies nothing: the array points into the caller's string, which must live
    // until the decoding is done.
    auto data = selfContainedPicture(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!data) return {};
    QBuffer buffer(&*data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(taskPictureAllocationLimitMB);
    // A camera's rotated photo shows upright.
    reader.setAutoTransform(true);
    // Decoded at the size asked where the format can (JPEG), so a large photo is never held whole.
    // The longer side is the same before and after the orientation is applied.
    const QSize stored = reader.size();
    // A 4000 × 3000 picture at 720 is read as 720 × 540. One of 10000 × 5 at 160 would come to 160
    // × 0, so each side is kept at 1 or more.
    if (stored.isValid() && (stored.width() > maxPixelLength || stored.height() > maxPixelLength))
        reader.setScaledSize(stored.scaled(maxPixelLength, maxPixelLength, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    // The HEIF decoder is tried only after Qt's own reader has given nothing.
    if (image.isNull() && looksLikeHeif(bytes)) image = decodeHeifTaskImage(bytes);
    if (image.isNull()) return {};
    // Still needed after the scaled read: the reader may not have known the size beforehand, and
    // the HEIF decoder is given a bound of 10000, not this one.
    if (image.width() > maxPixelLength || image.height() > maxPixelLength)
        image = image.scaled(maxPixelLength, maxPixelLength, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::string sniffedFormat(const std::string& bytes)
{
    if (bytes.empty()) return {};
    // Asked before Qt, so HEIF is named even where Qt has no reader for it.
    if (looksLikeHeif(bytes)) return "heic";
    auto data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return QImageReader::imageFormat(&buffer).toLower().toStdString();
}

Task<Picture> picture(std::string bytes, Size size)
{
    QImage decoded = co_await offMain(&decodeTaskThumbnailOffMain, std::move(bytes), pixelLength(size));
    if (decoded.isNull()) co_return nullptr;
    co_return std::make_shared<const QImage>(std::move(decoded));
}

Task<Picture> load(std::weak_ptr<WorkspaceStore> weakStore, std::string scope, std::int64_t taskId,
                   std::int64_t imageId, Size size)
{
    if (Picture kept = cached(scope, imageId, size)) co_return kept;
    std::optional<std::string> bytes;
    // The strong reference ends with this block, so decoding does not hold the workspace store;
    // below it, the name store means the cache function again.
    if (auto store = weakStore.lock()) {
        try {
            bytes = co_await store->taskImage(taskId, imageId);
        } catch (const Cancelled&) {
            // Caught ahead of the general handler, which would turn a cancelled wait into "no
            // picture".
            throw;
        } catch (...) {
            // No picture; the next load asks the store again.
        }
    }
    if (!bytes) co_return nullptr;
    // Decoded meanwhile for another view.
    if (Picture kept = cached(scope, imageId, size)) co_return kept;
    Picture decoded = co_await picture(std::move(*bytes), size);
    store(scope, imageId, size, decoded);
    co_return decoded;
}

} // namespace kestrove::app::TaskImageCache
