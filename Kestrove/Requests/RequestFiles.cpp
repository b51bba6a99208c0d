/*
 * Shows a request's pictures as thumbnails and its other files as links, and opens either on a
 * click. A thumbnail's load looks in the shared cache first, then fetches the bytes from the
 * workspace store, decodes them off the main thread, caches the result and hands it to the view. A
 * click takes a separate path: it fetches the bytes again, writes a copy and opens it or offers it
 * for saving, with a toast on failure. Both paths are coroutines that can outlast the widgets, so
 * they hold QPointers and take ids and files by value.
 */
#include "Kestrove/Requests/RequestFiles.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/OutsidePictures.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDetailParts.h"
#include "Kestrove/Requests/RequestsModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Uuid.h"

#include <QBuffer>
#include <QCache>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

namespace RfP = Tokens::Palette;

constexpr double requestThumbnailRadius = 6;

QCache<std::string, QImage>& requestThumbnails()
{
    static QCache<std::string, QImage> cache(static_cast<qsizetype>(RequestThumbnailCache::costLimitBytes));
    return cache;
}

// Takes the bytes by value because decodeRequestThumbnail only views them: the worker's own string
// keeps them alive for the whole decode.
std::optional<QImage> decodeRequestThumbnailOffMain(std::string bytes) { return decodeRequestThumbnail(bytes); }

Task<void> loadRequestThumbnail(QPointer<RequestThumbnail> view, QPointer<AppModel> model, std::int64_t requestId,
                                std::int64_t fileId)
{
    if (!view || !model) co_return;
    const std::string key = requestThumbnailKey(requestId, fileId);
    if (auto held = RequestThumbnailCache::cached(key)) {
        // A cached picture appears at once; only a freshly loaded one fades in.
        view->showImage(std::move(*held), false);
        co_return;
    }
    auto store = model->store();
    if (!store) co_return;
    std::string bytes;
    try {
        bytes = co_await store->concourseRequestFile(requestId, fileId);
    } catch (const Cancelled&) {
        // Cancellation must pass through, or the catch-all below would turn it into a normal end.
        throw;
    } catch (...) {
        // An empty well says it; the next showing tries again.
        co_return;
    }
    std::optional<QImage> image = co_await offMain(&decodeRequestThumbnailOffMain, std::move(bytes));
    if (!image) co_return;
    // Stored before the view is checked: if the view went away during the fetch or decode, its
    // successor still finds the picture.
    RequestThumbnailCache::store(key, *image);
    if (view) view->showImage(std::move(*image), true);
}

void startRequestFileOpening(AppModel& model, std::int64_t requestId, const ConcourseRequestFile& file,
                             QWidget* anchor)
{
    // Runs on the model's executor and is not tied to the button, so a detail that closes does not
    // stop an opening under way.
    spawn(model.executor(),
          openRequestFileReporting(QPointer<AppModel>(&model), requestId, file, QPointer<QWidget>(anchor)));
}

} // namespace

// ---- Thumbnails

std::optional<QImage> decodeRequestThumbnail(std::string_view bytes)
{
    // fromRawData copies nothing, so `bytes` must stay valid through the decode. `data`, `buffer`
    // and `reader` are declared in this order so that each outlives the one that reads from it.
    auto data = selfContainedPicture(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!data) return std::nullopt;
    QBuffer buffer(&*data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(requestThumbnailAllocationLimitMB);
    // Read from the header without decoding, and given before any turn is applied.
    const QSize stored = reader.size();
    const QSize target(requestThumbnailPixelWidth, requestThumbnailPixelHeight);
    QSize decoded = stored;
    if (stored.isValid()) {
        // An upright turn swaps the sides: fit against the turned frame.
        const bool turns = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        // The flag is part of both quarter turns, 90 and 270. A 4000 by 3000 picture that turns is
        // fitted to 162 by 216, which gives 288 by 216, and comes out upright as 216 by 288, still
        // covering the 216 by 162 target.
        const QSize frame = turns ? target.transposed() : target;
        if (stored.width() > frame.width() || stored.height() > frame.height()) {
            const QSize scaled = stored.scaled(frame, Qt::KeepAspectRatioByExpanding);
            reader.setScaledSize(scaled);
            // JPEG's reader scales while decoding and allocates only the scaled picture; the
            // others decode whole before they scale.
            // Qt's PNG reader names the option too, but it scales only after decoding whole.
            if (reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) decoded = scaled;
        }
    }
    // A picture whose decoding would take more than the limit is refused before anything is
    // allocated.
    constexpr qint64 limitBytes = qint64(requestThumbnailAllocationLimitMB) * 1024 * 1024;
    // Counts four bytes a pixel, in 64 bits so the product cannot overflow an int: 4096 by 4096 is
    // exactly 64 MB and passes, one more row is refused. When the header gives no size this check
    // is skipped and the reader's own limit remains.
    if (decoded.isValid() && qint64(decoded.width()) * decoded.height() * 4 > limitBytes) return std::nullopt;
    // The turn is already applied to what read() returns, so the sides compare with the unturned
    // target. Both must be more than double it: 433 by 325 is shrunk, while 1000 by 324 stays as
    // it is.
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A reader that cannot scale while decoding gave the whole picture; within the limit, shrink it.
    if (image.width() > target.width() * 2 && image.height() > target.height() * 2)
        image = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
}

namespace RequestThumbnailCache {

std::optional<QImage> cached(const std::string& key)
{
    // Returns a QImage of its own, sharing the pixels, because the cache may delete its object at
    // the next insert. The lookup also marks the entry as recently used.
    if (const QImage* image = requestThumbnails().object(key)) return *image;
    return std::nullopt;
}

void store(const std::string& key, const QImage& image)
{
    if (image.isNull()) return;
    // The cost is in bytes, the unit of the cache's limit. At four bytes a pixel a 216 by 162
    // picture costs 139,968, so about 179 of them fit.
    const auto cost = static_cast<qsizetype>(std::max<qsizetype>(image.sizeInBytes(), 1));
    // The cache takes ownership of the new image and replaces an entry under the same key. One
    // that costs more than the whole limit is deleted at once.
    requestThumbnails().insert(key, new QImage(image), cost);
}

std::size_t count() { return static_cast<std::size_t>(requestThumbnails().count()); }
std::size_t costBytes() { return static_cast<std::size_t>(requestThumbnails().totalCost()); }
void clear() { requestThumbnails().clear(); }

} // namespace RequestThumbnailCache

// ---- Opening

std::filesystem::path requestFilesFolder() { return receivedFilesFolder() / "Request files"; }

Task<RequestFileOpened> openRequestFile(QPointer<AppModel> model, std::int64_t requestId, ConcourseRequestFile file,
                                        QPointer<QWidget> anchor, std::filesystem::path base)
{
    if (!model) co_return RequestFileOpened::failed;
    auto store = model->store();
    if (!store) co_return RequestFileOpened::failed;
    std::string bytes;
    try {
        bytes = co_await store->concourseRequestFile(requestId, file.id);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        co_return RequestFileOpened::failed;
    }
    // Without a usable name it ends here, before anything is written.
    const auto name = requestFileName(file);
    if (!name) co_return RequestFileOpened::failed;
    // The fresh folder keeps two files of the same name from meeting. `bytes` is not moved, since
    // the save path below still needs it.
    const ReceivedFileOpening opening = co_await openReceivedFile(
        *name, file.contentType, bytes, OpenableKinds::imagesAndDocuments, base / platform::makeUuid());
    switch (opening.outcome) {
    case ReceivedFileOpening::Outcome::opened: co_return RequestFileOpened::opened;
    case ReceivedFileOpening::Outcome::saveOnly:
        // With the anchor gone there is no window to save over; the result is still
        // offeredForSaving, so the click shows no error toast.
        if (!anchor) co_return RequestFileOpened::offeredForSaving;
        try {
            co_await saveReceivedFileAs(anchor->window(), *name, std::move(bytes));
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            co_return RequestFileOpened::failed;
        }
        co_return RequestFileOpened::offeredForSaving;
    case ReceivedFileOpening::Outcome::writeFailed:
    case ReceivedFileOpening::Outcome::openFailed: break;
    }
    co_return RequestFileOpened::failed;
}

Task<void> openRequestFileReporting(QPointer<AppModel> model, std::int64_t requestId, ConcourseRequestFile file,
                                    QPointer<QWidget> anchor)
{
    const RequestFileOpened opened = co_await openRequestFile(model, requestId, std::move(file), anchor);
    // Saving instead of opening counts as no failure, and a cancelled opening leaves at the await
    // above without a toast. The model is checked again because it may have gone meanwhile.
    if (opened == RequestFileOpened::failed && model)
        model->showToast(std::string(Copy::Requests::fileDidNotOpen), Tone::error, std::string("exclamationmark.octagon"));
}

// ---- Views

RequestThumbnail::RequestThumbnail(AppModel& model, std::int64_t requestId, ConcourseRequestFile file, QWidget* parent)
    : QAbstractButton(parent), requestId_(requestId), file_(std::move(file))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("requestThumbnail"));
    setCursor(Qt::PointingHandCursor);
    // The parameter was moved into `file_`, so the constructor reads the member from here on.
    setToolTip(qt(file_.filename));
    setAccessibleName(qt(file_.filename));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Captures the model by reference: it must outlive the thumbnail.
    connect(this, &QAbstractButton::clicked, this,
            [this, &model] { startRequestFileOpening(model, requestId_, file_, this); });
    // The task uses the cache's own key. The ids are copied into the closure, so the load never
    // reads members of a thumbnail that is gone.
    new KeyedTask<std::string>(*this, model.executor(), requestThumbnailKey(requestId_, file_.id),
                               [view = QPointer<RequestThumbnail>(this), model = QPointer<AppModel>(&model),
                                requestId = requestId_, fileId = file_.id](const std::string&) {
                                   return loadRequestThumbnail(view, model, requestId, fileId);
                               });
}

void RequestThumbnail::showImage(QImage image, bool animated)
{
    image_ = std::move(image);
    if (!animated) {
        imageOpacity_ = 1;
        update();
        return;
    }
    // Set before the animation starts, so the new picture cannot flash at full strength first.
    imageOpacity_ = 0;
    animate(this, motion(Animation::quick(), reducesMotion()), 0, 0, 1, [this](double opacity) {
        imageOpacity_ = opacity;
        update();
    });
}

QSize RequestThumbnail::sizeHint() const { return {requestThumbnailWidth, requestThumbnailHeight}; }

void RequestThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, requestThumbnailWidth, requestThumbnailHeight);
    QPainterPath shape;
    shape.addRoundedRect(box, requestThumbnailRadius, requestThumbnailRadius);
    // Painted whether or not there is a picture: this is the empty well while loading or after a
    // failure, and what the picture fades in over.
    painter.fillPath(shape, resolve(RfP::sunken, *this));
    if (!image_.isNull()) {
        painter.save();
        painter.setClipPath(shape);
        painter.setOpacity(imageOpacity_);
        // Covers the box and lets the clip cut the excess: a 486 by 162 picture is drawn 162 by
        // 54, centred, losing 45 points on each side.
        const QSizeF filled = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), filled);
        target.moveCenter(box.center());
        painter.drawImage(target, image_);
        // Drops the clip and the opacity, so the border is drawn whole and does not fade with the
        // picture.
        painter.restore();
    }
    painter.setPen(QPen(resolve(RfP::line, *this), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset puts the one-point line fully inside the box instead of half beyond its
    // edge; the radius shrinks by the same amount to keep the corners parallel.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), requestThumbnailRadius - 0.5,
                            requestThumbnailRadius - 0.5);
}

RequestFiles::RequestFiles(AppModel& model, const ConcourseRequest& request, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("requestFiles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto groups = requestFileGroups(request.files);
    if (!groups.images.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        for (const auto& file : groups.images) {
            // Qt's parent owns the thumbnail; `thumbnails_` only points at it.
            auto* thumbnail = new RequestThumbnail(model, request.id, file, this);
            thumbnails_.push_back(thumbnail);
            row->addWidget(thumbnail, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    // Copied for the click handlers, which run long after the `request` reference may have ended.
    const std::int64_t requestId = request.id;
    for (const auto& file : groups.others) {
        auto* link = new RequestLinkButton(this);
        link->setObjectName(QStringLiteral("requestFileRow"));
        link->setAccessibleName(qt(file.filename));
        link->addToRow(new SymbolView("doc", 13, RfP::text2, link));
        auto* name = new ThemedLabel(qt(file.filename), RfP::text2, link);
        name->setFont(systemFont(13));
        name->setElided(true);
        link->addToRow(name);
        // The link is also the connection's context, and the file is captured by value, so the
        // handler needs nothing from this widget.
        connect(link, &QAbstractButton::clicked, link,
                [link, &model, requestId, file] { startRequestFileOpening(model, requestId, file, link); });
        fileRows_.push_back(link);
        // Moves the link into a holder, which becomes its parent; the pointer kept in `fileRows_`
        // stays valid.
        column->addWidget(pulledBack(link, this));
    }
}

} // namespace kestrove::app
