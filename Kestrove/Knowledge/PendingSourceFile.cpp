/*
 * Turns local file paths into pending sources and keeps the list a page and its sheet share. A
 * drop is cut into single paths, each posted to the handler. Loading first turns away names of an
 * unreadable kind, reads the rest off the main thread, and builds a pending file from each text
 * that is not blank, while the other names gather for one toast. The list signals a change only
 * when its contents really changed, so a listener may call back into it without causing endless
 * rounds.
 */
#include "Kestrove/Knowledge/PendingSourceFile.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/SourceIntake.h"
#include "Platform/Text.h"
#include "Platform/Uuid.h"

#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

// Takes its arguments by value, so the read off the main thread works on its own copies.
std::optional<SourceText> readPendingFile(std::filesystem::path path, SourceReadingOptions options)
{
    return readSourceText(path, options);
}

// Keeps the drop's order and passes over URLs that are not local: a web link and one file give a
// single path.
std::vector<std::filesystem::path> droppedFiles(const QMimeData& dropped)
{
    std::vector<std::filesystem::path> files;
    if (!dropped.hasUrls()) return files;
    for (const QUrl& url : dropped.urls())
        if (url.isLocalFile()) files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

} // namespace

const QStringList& PendingSourceFile::importableTypes()
{
    static const QStringList types = [] {
        const QMimeDatabase database;
        QStringList names;
        const auto take = [&names](const QMimeType& type) {
            // Leaves out names the database does not know, its catch-all default type and repeats,
            // so the second "text/plain" below adds nothing.
            if (type.isValid() && !type.isDefault() && !names.contains(type.name())) names.append(type.name());
        };
        // Plain text, its UTF-8 form (the same type here), PDF, RTF, RTFD and HTML.
        for (const char* name : {"text/plain", "text/plain", "application/pdf", "application/rtf", "com.apple.rtfd",
                                 "text/html"})
            take(database.mimeTypeForName(QLatin1String(name)));
        for (const char* extension : {"md", "markdown", "vtt", "srt", "docx", "doc", "odt"}) {
            // Matched by name pattern alone: "file.md" need not exist. The first match is the one
            // taken.
            const auto declared = database.mimeTypesForFileName(QStringLiteral("file.") + QLatin1String(extension));
            if (!declared.isEmpty()) take(declared.front());
        }
        return names;
    }();
    return types;
}

const QString& PendingSourceFile::chooserFilter()
{
    static const QString filter = [] {
        QStringList patterns;
        // Extensions "md" and "pdf" end up as "(*.md *.pdf)" after the label.
        for (const std::string& extension : SourceIntake::readableExtensions())
            patterns.append(QStringLiteral("*.") + QString::fromStdString(extension));
        return QString::fromUtf8(Copy::Knowledge::acceptedFormats.data(),
                                 static_cast<qsizetype>(Copy::Knowledge::acceptedFormats.size())) +
               QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
    }();
    return filter;
}

std::optional<PendingSourceFile> pendingSourceFile(std::string fileName, SourceText read,
                                                   const std::vector<KnowledgeSource>& sources)
{
    // Trimming serves this test only; the content keeps its outer white space.
    if (platform::trimmed(read.text).empty()) return std::nullopt;
    PendingSourceFile file;
    file.id = platform::makeUuid();
    file.kind = SourceIntake::guessKind(fileName);
    // Held in a local because the view passed to sourceFormatForFile points into it. A name
    // without an extension passes none rather than an empty one.
    const std::string extension = SourceIntake::fileExtension(fileName);
    file.format = sourceFormatForFile(extension.empty() ? std::nullopt : std::optional<std::string_view>(extension),
                                      file.kind);
    file.content = std::move(read.text);
    file.measure = std::move(read.measure);
    file.replaces = SourceIntake::versionTarget(fileName, sources);
    // Moved last, as the kind, the extension and the version target are all worked out from the
    // name.
    file.fileName = std::move(fileName);
    return file;
}

std::string unreadableFilesMessage(const std::vector<std::string>& names)
{
    std::string message;
    for (const auto& name : names) message += (message.empty() ? "" : ", ") + name;
    return message + ": " + std::string(Copy::Knowledge::unreadableFile);
}

Task<std::vector<PendingSourceFile>> PendingSourceFile::load(std::vector<std::filesystem::path> files,
                                                             std::vector<KnowledgeSource> sources,
                                                             QPointer<AppModel> model, SourceReadingOptions options)
{
    // Settled once before the first read, so every file of the batch is read with the same locale.
    if (!options.locale) options.locale = QLocale().name().toStdString();
    std::vector<PendingSourceFile> read;
    std::vector<std::string> skipped;
    for (auto& path : files) {
        std::string name = sourceFileName(path);
        // A file of another kind is never opened.
        if (!SourceIntake::canRead(name)) {
            skipped.push_back(std::move(name));
            continue;
        }
        // One file at a time: the result keeps the order of the files.
        auto text = co_await offMain(&readPendingFile, path, options);
        // The name is copied here, since it is still needed for the skipped list when the text
        // proves blank.
        auto pending = text ? pendingSourceFile(name, std::move(*text), sources) : std::nullopt;
        if (pending)
            read.push_back(std::move(*pending));
        else
            skipped.push_back(std::move(name));
    }
    // The model may have gone while the reads were awaited; the toast is then dropped, but the
    // files read are still returned.
    if (!skipped.empty() && model)
        model->showToast(unreadableFilesMessage(skipped), Tone::attention, std::string("exclamationmark.circle"));
    co_return read;
}

bool PendingSourceFile::carriesFiles(const QMimeData& dragged)
{
    return !droppedFiles(dragged).empty();
}

bool PendingSourceFile::acceptDrop(const QMimeData& dropped, const std::shared_ptr<Executor>& executor,
                                   std::function<void(std::vector<std::filesystem::path>)> handler)
{
    const auto files = droppedFiles(dropped);
    // Without an executor nothing could be posted, so the drop is refused as well.
    if (files.empty() || !executor) return false;
    // Each post captures copies of the handler and the path, because the drop's data may be gone
    // when it runs. Three files make three calls with one path each.
    for (const auto& file : files)
        executor->post([handler, file] { handler({file}); });
    return true;
}

// ---- The lent list -------------------------------------------------------------------------------

const PendingSourceFile* PendingSourceFiles::file(const std::string& id) const
{
    // The pointer holds only until the list next changes, since adding or removing files can move
    // or destroy the entry.
    const auto found = std::find_if(files_.begin(), files_.end(), [&](const auto& each) { return each.id == id; });
    return found == files_.end() ? nullptr : &*found;
}

void PendingSourceFiles::append(std::vector<PendingSourceFile> files)
{
    if (files.empty()) return;
    files_.insert(files_.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    emit changed();
}

void PendingSourceFiles::remove(const std::string& id)
{
    if (std::erase_if(files_, [&](const auto& each) { return each.id == id; }) > 0) emit changed();
}

void PendingSourceFiles::setKind(const std::string& id, SourceKind kind)
{
    bool any = false;
    for (auto& each : files_)
        if (each.id == id && each.kind != kind) {
            each.kind = kind;
            any = true;
        }
    // Sent once and after the loop, so a listener that changes the list does not disturb the
    // iteration. Setting the kind a file already has sends nothing.
    if (any) emit changed();
}

void PendingSourceFiles::clear()
{
    if (files_.empty()) return;
    files_.clear();
    emit changed();
}

} // namespace kestrove::app
