#include "Kestrove/Knowledge/SourceSettingsModel.h"

#include "Kestrove/Knowledge/VersionRow.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace SR = Copy::SourceReader;

SourceSettingsFace sourceSettingsFace(const KnowledgeSourceDetail& detail, const Copy::Dates::FormatStyle& dates)
{
    SourceSettingsFace face;
    face.authority = authorityPill(detail.authority);
    face.authorityMeaning = std::string(authorityMeaning(detail.authority));
    face.aiAccess = detail.aiAccess;
    face.shareable = detail.shareable;
    face.accessNote = std::string(detail.aiAccess ? SR::aiReads : SR::aiNeverReads);
    face.facts = {
        {std::string(SR::addedBy), detail.addedBy.name},
        {std::string(SR::added), dates.format(detail.createdAt, "yMMMd")},
        {std::string(SR::origin), originLabel(detail.origin)},
    };
    if (detail.originUrl) {
        const std::string address = platform::trimmed(*detail.originUrl);
        if (!address.empty()) face.original = SourceOriginal{address, isOpenableLink(address)};
    }
    for (auto& version : versionsNewestFirst(detail.versions)) {
        const bool current = detail.currentVersion && detail.currentVersion->number == version.number;
        face.versions.push_back({std::move(version), current});
    }
    face.archives = !detail.archivedAt.has_value();
    face.archiveTitle = std::string(face.archives ? SR::archiveSource : SR::restoreSource);
    return face;
}

SourceSettingChange authorityChange(const KnowledgeSourceDetail& detail, SourceAuthority authority)
{
    SourceSettingChange change;
    change.changes.authority = authority;
    change.message = SR::authoritySet(detail.reference, authorityPill(authority).label);
    return change;
}

SourceSettingChange aiAccessChange(const KnowledgeSourceDetail& detail, bool aiAccess)
{
    SourceSettingChange change;
    change.changes.aiAccess = aiAccess;
    change.message = SR::aiAccessSet(detail.reference, aiAccess);
    return change;
}

SourceSettingChange sharingChange(const KnowledgeSourceDetail& detail, bool shareable)
{
    SourceSettingChange change;
    change.changes.shareable = shareable;
    change.message = SR::sharingSet(detail.reference, shareable);
    return change;
}

SourceSettingChange archiveChange(const KnowledgeSourceDetail& detail)
{
    const bool archive = !detail.archivedAt.has_value();
    SourceSettingChange change;
    change.changes.archived = archive;
    change.message = SR::archiveSet(detail.reference, archive);
    change.closesReader = archive;
    return change;
}

} // namespace kestrove::app
