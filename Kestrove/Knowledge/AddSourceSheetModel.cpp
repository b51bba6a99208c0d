/*
 * Decides from the sheet's fields and pending files when an add is allowed, what the button and
 * rows read, and which requests go out. It keeps no state: the same fields and files give the same
 * answers. The mode picks the branch in addable, addLabel and addSourceSends alike, so a new mode
 * needs a place in each. addSourceSends checks nothing itself, so canAdd has to be asked first.
 */
#include "Kestrove/Knowledge/AddSourceSheetModel.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/SourceIntake.h"
#include "Platform/Text.h"

#include <QUrl>

namespace kestrove::app {

namespace KnowledgeWords = Copy::Knowledge;

namespace {

bool isBlank(std::string_view text)
{
    return platform::trimmed(text).empty();
}

// Any scheme is taken: the link is only kept, and opening it later goes through the safe opener.
bool isAddressWithScheme(std::string_view text)
{
    const QUrl url(QString::fromStdString(platform::trimmed(text)), QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

// Shared by pasted text and links. The title is sent trimmed, but the content goes exactly as
// typed, blank lines at its ends included.
NewSource typedSource(const AddSourceFields& fields, SourceKind kind, std::string_view origin,
                      std::optional<std::string> originUrl, std::optional<SourceFormat> format)
{
    return NewSource(platform::trimmed(fields.title), kind, SourceAuthority::supporting, fields.aiAccess, false,
                     std::nullopt, std::nullopt, std::string(origin), std::move(originUrl), fields.content, format);
}

} // namespace

std::string_view addSourceModeLabel(AddSourceMode mode)
{
    switch (mode) {
    case AddSourceMode::files: return KnowledgeWords::modeFiles;
    case AddSourceMode::paste: return KnowledgeWords::pasteText;
    case AddSourceMode::link: return KnowledgeWords::modeLink;
    }
    // Reached only by a value that is none of the enumerators; it falls back to the files label.
    return KnowledgeWords::modeFiles;
}

bool canAdd(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files)
{
    // The saving flag blocks a second add while the first is still sending, even when the fields
    // are complete.
    return !fields.saving && addable(fields, files);
}

bool addable(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files)
{
    switch (fields.mode) {
    case AddSourceMode::files: return !files.empty();
    // Title and content that hold only spaces count as missing.
    case AddSourceMode::paste: return !isBlank(fields.title) && !isBlank(fields.content);
    case AddSourceMode::link:
        return !isBlank(fields.title) && isAddressWithScheme(fields.link) && !isBlank(fields.content);
    }
    return false;
}

std::string addLabel(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files)
{
    if (fields.mode != AddSourceMode::files) return std::string(KnowledgeWords::addSource);
    int newSources = 0;
    int newVersions = 0;
    // The conditional yields one of the two counters itself, and the increment lands on it. Three
    // files of which one replaces a source give newSources 2 and newVersions 1.
    for (const auto& file : files) ++(file.replaces ? newVersions : newSources);
    return KnowledgeWords::addButton(newSources, newVersions);
}

std::string addButtonTitle(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files)
{
    return fields.saving ? std::string(KnowledgeWords::adding) : addLabel(fields, files);
}

std::string_view aiSwitchHelp(bool aiAccess)
{
    return aiAccess ? KnowledgeWords::aiMayRead : KnowledgeWords::aiNeverReads;
}

PendingFileRowFace pendingFileRowFace(const PendingSourceFile& file)
{
    PendingFileRowFace face;
    face.badge = SourceIntake::formatBadge(file.fileName, file.kind, rawValue(file.format));
    face.name = file.fileName;
    face.detail = file.measure;
    if (file.replaces) face.detail += std::string(Copy::dot) + KnowledgeWords::newVersionOf(file.replaces->title);
    // A new version's request carries no kind, so a choice here would have nowhere to go.
    face.offersKind = !file.replaces;
    face.kindLabel = std::string(Copy::sourceKindName(file.kind));
    face.removeLabel = KnowledgeWords::removeFile(file.fileName);
    return face;
}

NewSource fileSource(const PendingSourceFile& file, bool aiAccess)
{
    return NewSource(file.fileName, file.kind, SourceAuthority::supporting, aiAccess, false, std::nullopt,
                     std::nullopt, std::string("upload"), std::nullopt, file.content, file.format);
}

NewSource pastedSource(const AddSourceFields& fields)
{
    return typedSource(fields, fields.kind, "paste", std::nullopt, defaultFormat(fields.kind));
}

NewSource linkSource(const AddSourceFields& fields)
{
    // The kind is fixed here; whatever fields.kind still holds from paste mode is ignored, and no
    // format is given.
    return typedSource(fields, SourceKind::link, "link", platform::trimmed(fields.link), std::nullopt);
}

// Each send holds either a source or a reviseId, never both. Files keep their order, and an empty
// list gives no sends.
std::vector<AddSourceSend> addSourceSends(const AddSourceFields& fields, const std::vector<PendingSourceFile>& files)
{
    std::vector<AddSourceSend> sends;
    switch (fields.mode) {
    case AddSourceMode::paste: sends.push_back({std::nullopt, pastedSource(fields), std::nullopt, {}, {}, {}}); break;
    case AddSourceMode::link: sends.push_back({std::nullopt, linkSource(fields), std::nullopt, {}, {}, {}}); break;
    case AddSourceMode::files:
        for (const auto& file : files) {
            // A new version takes only content, format and a note, so the sheet's AI switch
            // affects new sources alone.
            if (file.replaces)
                sends.push_back({file.id, std::nullopt, file.replaces->id, file.content, file.format,
                                 KnowledgeWords::addedFrom(file.fileName)});
            else
                sends.push_back({file.id, fileSource(file, fields.aiAccess), std::nullopt, {}, {}, {}});
        }
        break;
    }
    return sends;
}

} // namespace kestrove::app
