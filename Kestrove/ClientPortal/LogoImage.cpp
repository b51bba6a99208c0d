/*
 * Turns received bytes into an image of at most logoImageSide on a side, or into nothing. The
 * bytes first go through selfContainedPicture, and both branches decode only what it returns.
 * looksLikeSvg picks the branch from the bytes as received: Qt SVG draws onto a clear image, and
 * anything else goes to QImageReader.
 */
#include "Kestrove/ClientPortal/LogoImage.h"

#include "Kestrove/Platform/OutsidePictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cctype>

namespace kestrove::app {

namespace {

// A logo up to 1 MB never needs more to decode.
constexpr int logoAllocationLimitMB = 64;

} // namespace

bool looksLikeSvg(const std::string& bytes)
{
    std::size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start]))) ++start;
    // compare accepts a start equal to the size, so input of nothing but white space ends here.
    if (bytes.compare(start, 1, "<") != 0) return false;
    const std::string head = bytes.substr(start, 4096);
    return head.find("<svg") != std::string::npos;
}

std::optional<QImage> decodeLogo(const std::string& bytes)
{
    if (bytes.empty()) return std::nullopt;
    const auto safe = selfContainedPicture(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!safe) return std::nullopt;
    const QByteArray& data = *safe;
    if (looksLikeSvg(bytes)) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid()) return std::nullopt;
        QSizeF size = renderer.viewBoxF().size();
        if (size.isEmpty()) size = renderer.defaultSize();
        if (size.isEmpty()) return std::nullopt;
        // A drawing is scaled up as well as down: a 24 by 24 view box gives 512 by 512. One of
        // 10000 by 1 gives a height of 0.05, which rounds to 0 and is raised to 1.
        const QSize pixels = size.scaled(logoImageSide, logoImageSide, Qt::KeepAspectRatio).toSize().expandedTo({1, 1});
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(logoAllocationLimitMB);
    const QSize stored = reader.size();
    // Only larger images are scaled while reading: 2048 by 1024 comes out as 512 by 256. One whose
    // size isn't known beforehand is shrunk after the read.
    if (stored.isValid() && (stored.width() > logoImageSide || stored.height() > logoImageSide))
        reader.setScaledSize(stored.scaled(logoImageSide, logoImageSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    if (image.width() > logoImageSide || image.height() > logoImageSide)
        image = image.scaled(logoImageSide, logoImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace kestrove::app
