/*
 * Turns chosen files, drops and clipboard contents into named image bytes. The clipboard and drop
 * functions only sort what Qt's mime data holds: local files come out as URLs, and a bare picture
 * is encoded as PNG. The URLs are meant for readImageFiles, a coroutine that works in three
 * passes: it measures every path on a worker, reports the refusals, then reads the accepted files
 * one by one. Names, paths, sizes and facts run in parallel there, joined by index, so each list
 * must keep the order of the URLs.
 */
#include "Kestrove/Inspector/IncomingImage.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <set>
#include <utility>

namespace kestrove::app {

namespace {

std::vector<std::optional<std::int64_t>> measureImageFilesOffMain(std::vector<std::string> paths)
{
    // One entry for each path, in the same order, since readImageFiles pairs sizes with names by
    // index. A path that cannot be measured must still add an entry.
    std::vector<std::optional<std::int64_t>> sizes;
    sizes.reserve(paths.size());
    for (const auto& path : paths) {
        const QFileInfo info(QString::fromStdString(path));
        // A missing path or a directory gets no size rather than zero. acceptsImageFile lets an
        // unknown size through, so the read that follows is what finds the exact reason.
        if (info.exists() && info.isFile())
            sizes.emplace_back(info.size());
        else
            sizes.emplace_back(std::nullopt);
    }
    return sizes;
}

// The outcome of one read: `read` with the bytes, `tooLarge` alone, or neither with a `reason`. An
// empty file is a success, so callers must test `read` and not the bytes.
struct IncomingFileRead {
    bool read = false;
    bool tooLarge = false;
    std::string bytes;
    std::string reason;
};

IncomingFileRead readIncomingImageFileOffMain(std::string path)
{
    IncomingFileRead result;
    QFile file(QString::fromStdString(path));
    // A pipe or a device could block the reader for ever or never end.
    if (QFileInfo(file).exists() && !QFileInfo(file).isFile()) {
        result.reason = "It is not a regular file.";
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString().toStdString();
        return result;
    }
    // One byte past the limit tells a file that grew since it was measured.
    const QByteArray bytes = file.read(TaskImage::maxBytes + 1);
    // QFile::read gives back what it has when it fails, so the error is tested before the size.
    // Otherwise a partial file would pass for a whole one.
    if (file.error() != QFileDevice::NoError) {
        result.reason = file.errorString().toStdString();
        return result;
    }
    if (bytes.size() > TaskImage::maxBytes) {
        result.tooLarge = true;
        return result;
    }
    result.read = true;
    result.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return result;
}

std::string incomingLastPathComponent(const QUrl& url)
{
    return url.fileName().toStdString();
}

const QMimeData* incomingGeneralClipboard()
{
    auto* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace

const QStringList& imageContentTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList types{"image/png",  "image/jpeg", "image/gif", "image/webp",
                                   "image/heic", "image/heif", "image/tiff"};
    return types;
}

QString imageFileNameFilter()
{
    // With the extensions png and gif the filter would read "Images (*.png *.gif)".
    QStringList patterns;
    for (const auto extension : TaskImage::fileExtensions)
        patterns << QStringLiteral("*.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    return QStringLiteral("Images (") + patterns.join(' ') + QStringLiteral(")");
}

bool canPasteImages(const QMimeData* data)
{
    return data && (data->hasImage() || data->hasUrls());
}

bool canPasteImages()
{
    return canPasteImages(incomingGeneralClipboard());
}

PastedImages readPasteboardImages(const QMimeData* data)
{
    PastedImages pasted;
    if (!data) return pasted;
    // A web address is skipped, so a clipboard that holds a picture and its web address still
    // reaches the picture below.
    for (const auto& url : data->urls())
        if (url.isLocalFile()) pasted.files.push_back(url);
    if (!pasted.files.empty() || !data->hasImage()) return pasted;
    const auto image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return pasted;
    QByteArray png;
    QBuffer buffer(&png);
    // A picture that cannot be encoded gives empty lists, the same as a clipboard with nothing to
    // paste.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return pasted;
    pasted.images.push_back({std::string(Copy::Images::pastedImageName), png.toStdString()});
    return pasted;
}

PastedImages readPasteboardImages()
{
    return readPasteboardImages(incomingGeneralClipboard());
}

bool loadDroppedImageURLs(const QMimeData& data, const std::function<void(const QUrl&)>& handler)
{
    // Collected before the first call, so the handler runs on a list of this function's own.
    std::vector<QUrl> files;
    for (const auto& url : data.urls())
        if (url.isLocalFile()) files.push_back(url);
    for (const auto& url : files) handler(url);
    return !files.empty();
}

bool acceptsImageFile(const ImageFileFacts& file)
{
    return TaskImage::isSupportedFileName(file.filename) && (!file.size || TaskImage::fitsSize(*file.size));
}

std::vector<std::string> imageFileProblems(const std::vector<ImageFileFacts>& files)
{
    // The set gives the order and drops repeats: three files over the limit make one "too large"
    // text, while two wrong names make one text for each different text built from them.
    std::set<std::string> problems;
    for (const auto& file : files) {
        // The name is judged first, so a file with a wrong extension and too many bytes is refused
        // once, for its name.
        if (!TaskImage::isSupportedFileName(file.filename))
            problems.insert(Copy::Images::notAnImage(file.filename));
        else if (!acceptsImageFile(file))
            problems.insert(std::string(Copy::Images::tooLarge));
    }
    return {problems.begin(), problems.end()};
}

Task<std::vector<IncomingImage>> readImageFiles(std::vector<QUrl> urls, QPointer<AppModel> model)
{
    std::vector<std::string> paths;
    std::vector<std::string> names;
    for (const auto& url : urls) {
        paths.push_back(url.toLocalFile().toStdString());
        names.push_back(incomingLastPathComponent(url));
    }
    const auto sizes = co_await offMain(&measureImageFilesOffMain, paths);
    std::vector<ImageFileFacts> facts;
    for (std::size_t index = 0; index < paths.size(); ++index) facts.push_back({names[index], sizes[index]});
    // The model is held weakly and tested again at each use, because it may be destroyed while the
    // coroutine waits for a worker. The reading goes on without toasts then.
    for (auto& problem : imageFileProblems(facts))
        if (model) model->showToast(std::move(problem), Tone::attention, "exclamationmark.circle");

    std::vector<IncomingImage> images;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (!acceptsImageFile(facts[index])) continue;
        // The next read starts only after this one has ended, which keeps the images in the order
        // of `urls`.
        auto read = co_await offMain(&readIncomingImageFileOffMain, paths[index]);
        if (read.read) {
            images.push_back({names[index], std::move(read.bytes)});
        } else if (model) {
            // Reached by a file that was measured within the limit and has grown since, or whose
            // size was unknown.
            if (read.tooLarge)
                model->showToast(std::string(Copy::Images::tooLarge), Tone::attention, "exclamationmark.circle");
            else
                model->showToast(Copy::Images::couldNotRead(names[index], read.reason), Tone::error,
                                 "exclamationmark.octagon");
        }
    }
    co_return images;
}

} // namespace kestrove::app
