#pragma once

// Files chosen in the file chooser or dropped on a knowledge screen, read into pending sources:
// each with its text, format, guessed kind, a measure to show beside it, and the Project's source
// it would be a new version of. Files that cannot be read are named together in one toast.

#include "Kestrove/Knowledge/SourceTextReading.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class AppModel;

struct PendingSourceFile {
    // New for every file read; names the pending file in lists.
    std::string id;
    // The file's last path component, extension included.
    std::string fileName;
    SourceKind kind = SourceKind::reference;
    // The whole text read, not trimmed.
    std::string content;
    SourceFormat format = SourceFormat::text;
    std::string measure;
    // The Project's source this file is a new version of.
    std::optional<KnowledgeSource> replaces;

    friend bool operator==(const PendingSourceFile&, const PendingSourceFile&) = default;

    // The content types the file chooser offers (MIME names), in order; built once.
    static const QStringList& importableTypes();
    // The chooser's one name filter over those types and every accepted extension.
    static const QString& chooserFilter();

    // Reads the files one after another off the main thread and answers those that could be read,
    // in the order given; one toast through `model` names the ones that could not. Never fails.
    static Task<std::vector<PendingSourceFile>> load(std::vector<std::filesystem::path> files,
                                                     std::vector<KnowledgeSource> sources, QPointer<AppModel> model,
                                                     SourceReadingOptions options = {});

    // The drop handler of the screens that take files: each local file of the drop reaches
    // `handler` by itself, as a list of one, on a later turn of `executor`. False (the drop is
    // refused) when the drop holds no local file.
    static bool acceptDrop(const QMimeData& dropped, const std::shared_ptr<Executor>& executor,
                           std::function<void(std::vector<std::filesystem::path>)> handler);
    // Whether a drag carries a local file (a drop would be accepted).
    static bool carriesFiles(const QMimeData& dragged);
};

// The pending file of a file read; none when its text is empty or only white space.
std::optional<PendingSourceFile> pendingSourceFile(std::string fileName, SourceText read,
                                                   const std::vector<KnowledgeSource>& sources);

// "slides.key, scan.png: Kestrove can't read the text in this file."
std::string unreadableFilesMessage(const std::vector<std::string>& names);

// The pending files a Knowledge page lends its add-source sheet: both read and change one list,
// which outlives the sheet.
class PendingSourceFiles final : public QObject {
    Q_OBJECT

public:
    const std::vector<PendingSourceFile>& files() const noexcept { return files_; }
    const PendingSourceFile* file(const std::string& id) const;

    void append(std::vector<PendingSourceFile> files);
    // Every file with that id.
    void remove(const std::string& id);
    // Only a file still listed changes.
    void setKind(const std::string& id, SourceKind kind);
    void clear();

signals:
    void changed();

private:
    std::vector<PendingSourceFile> files_;
};

} // namespace kestrove::app
