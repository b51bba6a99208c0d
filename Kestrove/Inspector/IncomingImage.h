#pragma once

// Image bytes on their way to an upload, and how they come in: files chosen or dropped, and the
// clipboard (its file URLs, else a picture as PNG). Files are measured and read on workers; every
// refusal is the app model's toast, so a read never fails as a whole.

#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace kestrove::app {

class AppModel;

struct IncomingImage {
    std::string filename;
    std::string data;
    friend bool operator==(const IncomingImage&, const IncomingImage&) = default;
};

// What a file chooser offers, in order: PNG, JPEG, GIF, WebP, HEIC, HEIF, TIFF (MIME names).
const QStringList& imageContentTypes();
// The chooser's one name filter over the accepted extensions.
QString imageFileNameFilter();

// The clipboard can give an image or a URL.
bool canPasteImages(const QMimeData* data);
bool canPasteImages();

// What the clipboard gives: its file URLs when it has any, else one picture as PNG bytes named
// "Pasted image.png", else nothing. At most one list is non-empty.
struct PastedImages {
    std::vector<QUrl> files;
    std::vector<IncomingImage> images;
};
PastedImages readPasteboardImages(const QMimeData* data);
PastedImages readPasteboardImages();

// Hands each file URL of a drop to `handler`, one at a time and in order; false (the drop is
// refused) when it carries none.
bool loadDroppedImageURLs(const QMimeData& data, const std::function<void(const QUrl&)>& handler);

// A file as measured before it is read: its name and size (none when the size cannot be read).
struct ImageFileFacts {
    std::string filename;
    std::optional<std::int64_t> size;
    friend bool operator==(const ImageFileFacts&, const ImageFileFacts&) = default;
};
// Which files are read: those with an image extension and a size within the limit (or unknown).
bool acceptsImageFile(const ImageFileFacts& file);
// The refusals of a batch, each text once, in ascending order.
std::vector<std::string> imageFileProblems(const std::vector<ImageFileFacts>& files);

// The accepted files' bytes in the order of `urls`, named by their last path component; refusals
// and unreadable files become toasts of `model` (all refusals before any file is read).
Task<std::vector<IncomingImage>> readImageFiles(std::vector<QUrl> urls, QPointer<AppModel> model);

} // namespace kestrove::app
