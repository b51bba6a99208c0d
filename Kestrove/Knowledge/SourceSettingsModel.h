#pragma once

// The reader's side column as pure decisions: what it shows of the stored record, and the one
// partial edit (with its confirmation) that each of its actions sends.

#include "Kestrove/Knowledge/SourceLabels.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::Copy::Dates {
struct FormatStyle;
}

namespace kestrove::app {

struct SourceFact {
    std::string label;
    std::string value;

    friend bool operator==(const SourceFact&, const SourceFact&) = default;
};

// Where the source came from, when it names an address: a link that opens it when it is http or
// https with a host, else the address as plain text that nothing opens.
struct SourceOriginal {
    std::string address;
    bool openable = false;

    friend bool operator==(const SourceOriginal&, const SourceOriginal&) = default;
};

struct SourceVersionLine {
    SourceVersionSummary version;
    bool current = false;

    friend bool operator==(const SourceVersionLine&, const SourceVersionLine&) = default;
};

struct SourceSettingsFace {
    AuthorityPill authority;
    std::string authorityMeaning;
    bool aiAccess = false;
    bool shareable = false;
    std::string accessNote;
    // Added by, Added, Origin.
    std::vector<SourceFact> facts;
    std::optional<SourceOriginal> original;
    // Newest first.
    std::vector<SourceVersionLine> versions;
    // Archive when not archived, else restore.
    bool archives = true;
    std::string archiveTitle;

    friend bool operator==(const SourceSettingsFace&, const SourceSettingsFace&) = default;
};
SourceSettingsFace sourceSettingsFace(const KnowledgeSourceDetail& detail, const Copy::Dates::FormatStyle& dates);

// One action of the column: the single field it sends, the confirmation shown once the server
// took it, and whether the reader closes afterwards.
struct SourceSettingChange {
    SourceChanges changes;
    std::string message;
    bool closesReader = false;

    friend bool operator==(const SourceSettingChange&, const SourceSettingChange&) = default;
};
SourceSettingChange authorityChange(const KnowledgeSourceDetail& detail, SourceAuthority authority);
SourceSettingChange aiAccessChange(const KnowledgeSourceDetail& detail, bool aiAccess);
SourceSettingChange sharingChange(const KnowledgeSourceDetail& detail, bool shareable);
// Archives a source that is not archived, restores one that is.
SourceSettingChange archiveChange(const KnowledgeSourceDetail& detail);

} // namespace kestrove::app
