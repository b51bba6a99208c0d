/*
 * Puts text or a picture on the desktop clipboard as one new QMimeData per copy, and reads plain
 * text back.
 */
#include "Kestrove/Views/Clipboard.h"

#include <QBuffer>
#include <QImage>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kestrove::app::Clipboard {

void copyPlainText(std::string_view text)
{
    // A fresh container holding text/plain alone, so nothing of the earlier content is left beside it.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

bool copyPNGImage(const std::string& png)
{
    QImage image;
    // Decoding comes first: it rejects bytes that are no PNG before anything is replaced, and its
    // image is the source of the TIFF below.
    if (png.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
        return false;
    auto* data = new QMimeData;
    // The caller's own bytes are offered, not a re-encoding of the decoded image.
    data->setData(QStringLiteral("image/png"), QByteArray(png.data(), static_cast<qsizetype>(png.size())));
    QByteArray tiff;
    QBuffer buffer(&tiff);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "TIFF") && !tiff.isEmpty())
        data->setData(QStringLiteral("image/tiff"), tiff);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::string plainText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

} // namespace kestrove::app::Clipboard
