#pragma once

// An SVG that names a picture on this computer, and a test of whether its red shows.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

namespace kestrove::test {

inline QByteArray redPNG()
{
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png;
}

// An 8 by 8 drawing whose one picture is the one `reference` (an attribute, written out) names.
inline std::string svgDrawing(const std::string& reference)
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8" viewBox="0 0 8 8">)"
           "<image x=\"0\" y=\"0\" width=\"8\" height=\"8\" " +
           reference + "/></svg>";
}

inline bool drawsRed(const std::optional<QImage>& image)
{
    if (!image || image->isNull()) return false;
    const QRgb middle = image->pixel(image->width() / 2, image->height() / 2);
    return qAlpha(middle) > 200 && qRed(middle) > 200 && qGreen(middle) < 60 && qBlue(middle) < 60;
}

} // namespace kestrove::test
