/*
 * Turns a picture's bytes into an image of at most 420 pixels a side, shrinking it while it is
 * decoded when the reader knows the size beforehand, and afterwards when it did not.
 */
#include "Kestrove/Decisions/QuestionFiles.h"

#include "Kestrove/Platform/OutsidePictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace kestrove::app {

std::optional<QImage> makeQuestionFileThumbnail(std::string_view bytes)
{
    constexpr int largestSide = 420;
    // fromRawData copies nothing, so the caller's bytes must stay alive while this array is used.
    auto data = selfContainedPicture(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!data) return std::nullopt;
    QBuffer buffer(&*data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A stored size of 4200 by 2100 is decoded straight to 420 by 210.
    const QSize stored = reader.size();
    // Turning the picture upright swaps its sides, not their lengths, so fitting before is fitting after.
    if (stored.isValid() && std::max(stored.width(), stored.height()) > largestSide)
        reader.setScaledSize(stored.scaled(largestSide, largestSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    if (std::max(image.width(), image.height()) > largestSide)
        image = image.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace kestrove::app
