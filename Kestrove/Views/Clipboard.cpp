#include "Kestrove/Views/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kestrove::app::Clipboard {

void copyPlainText(std::string_view text)
{
    // A fresh container holding text/plain alone, so nothing of the earlier content is left beside it.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

std::string plainText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

} // namespace kestrove::app::Clipboard
