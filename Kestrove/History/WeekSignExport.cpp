/*
 * Turns the week sign into PNG bytes and sends them to a share copy, a chosen file or the
 * clipboard. pngData is the common first step, and an empty result ends each route without a
 * message. Failed writes differ: share and save show the error, while temporaryFile returns none.
 */
#include "Kestrove/History/WeekSignExport.h"

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/History/WeekSignView.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/Presentation.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Records/WeekSign.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/Uuid.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include <stdexcept>

namespace kestrove::app::WeekSignExport {
namespace {

namespace fs = std::filesystem;

// Takes both arguments by value, so the call has its own path and bytes while it runs off the main
// thread.
void writeOffMain(fs::path path, std::string png) { writeTo(path, png); }

} // namespace

std::optional<std::string> pngData(const WeekSignContent& content)
{
    const QImage image = renderWeekSign(content);
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

fs::path shareFolder() { return platform::cacheFolder() / "Kestrove" / "Kestrove-week-sign"; }

namespace {

// None when rendering failed; throws when the copy cannot be written.
std::optional<fs::path> writeShareCopy(const WeekSignContent& content, const fs::path& folder)
{
    // Rendering comes before the folder is made, so a failed picture leaves no empty folder
    // behind.
    const auto png = pngData(content);
    if (!png) return std::nullopt;
    // A folder for each copy lets the same file name be shared twice without one copy replacing
    // the other.
    const fs::path own = folder / platform::makeUuid();
    platform::ensurePrivateFolder(own);
    return writeReceivedFile(own, content.fileName, *png);
}

} // namespace

std::optional<fs::path> temporaryFile(const WeekSignContent& content, const fs::path& folder)
{
    try {
        return writeShareCopy(content, folder);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void share(QWidget* parent, const WeekSignContent& content, const fs::path& folder)
{
    std::optional<fs::path> file;
    try {
        file = writeShareCopy(content, folder);
    } catch (const std::exception& error) {
        // As a failed save is shown.
        showMessageSheet(parent, error.what(), "");
        return;
    }
    if (file) revealInFolder(*file);
}

void writeTo(const fs::path& path, const std::string& png) { writeChosenFile(path, png); }

// The content is taken by value because the coroutine can outlast the caller's own. The picture is
// rendered before the dialog opens, so a failed rendering never asks for a place.
Task<void> save(QWidget* parent, WeekSignContent content)
{
    auto png = pngData(content);
    if (!png) co_return;
    // Turns null if the parent is destroyed while the dialog is open or the file is being written.
    QPointer<QWidget> over(parent);
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("weekSignSavePanel"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PNG image (*.png)"));
    // A name typed without an ending gets one: "week" is saved as "week.png".
    dialog->setDefaultSuffix(QStringLiteral("png"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) dialog->setDirectory(pictures);
    dialog->selectFile(QString::fromStdString(content.fileName));
    Answer<QString> chosen;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& file) { chosen.give(file); });
    const std::optional<QString> file = co_await presentSheet(dialog, chosen);
    if (!file || file->isEmpty()) co_return;
    std::optional<std::string> failure;
    try {
        co_await offMain(&writeOffMain, fs::path(file->toStdString()), std::move(*png));
    } catch (const std::exception& error) {
        // Copied because the text from what() ends with the exception, and the message is shown
        // after the handler.
        failure = error.what();
    }
    if (failure) showMessageSheet(over, *failure, "");
}

bool copyImage(const WeekSignContent& content)
{
    const auto png = pngData(content);
    return png && Clipboard::copyPNGImage(*png);
}

} // namespace kestrove::app::WeekSignExport
