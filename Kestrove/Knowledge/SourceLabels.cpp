/*
 * Turns a source's origin code and its authority into the words, symbol and tone shown for them.
 * The functions keep no state, and each has a fallback, so an unfamiliar value still gets
 * something to show.
 */
#include "Kestrove/Knowledge/SourceLabels.h"

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Records/KnowledgePassage.h"

#include <QString>

#include <array>
#include <utility>

namespace kestrove::app {

namespace SR = Copy::SourceReader;

std::string originLabel(std::string_view origin)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> known{{
        {"paste", SR::pasted},
        {"upload", SR::uploadedFile},
        {"url", SR::link},
        {"integration", SR::integration},
        {"import", SR::imported},
    }};
    // The match minds case: "url" takes its label from the table, while "URL" goes on to the
    // fallback and becomes "Url".
    for (const auto& [code, label] : known)
        if (code == origin) return std::string(label);
    // Each word capitalised, as the server's other codes read best ("google_drive" stays one word).
    const QString lower = QString::fromUtf8(origin.data(), static_cast<qsizetype>(origin.size())).toLower();
    // Built character by character from the lowered text: "shared-drive sync" becomes
    // "Shared-Drive Sync", and an empty code stays empty.
    QString shown;
    shown.reserve(lower.size());
    bool wordStart = true;
    for (const QChar character : lower) {
        shown += wordStart ? character.toUpper() : character;
        // A space or hyphen starts a new word; an underscore does not.
        wordStart = character.isSpace() || character == u'-';
    }
    return shown.toStdString();
}

AuthorityPill authorityPill(SourceAuthority authority)
{
    const std::string_view label = Copy::sourceAuthorityName(authority);
    switch (authority) {
    case SourceAuthority::authoritative: return {label, "checkmark.seal", Tone::positive};
    case SourceAuthority::supporting: return {label, "doc.on.doc", Tone::neutral};
    case SourceAuthority::reference: return {label, "books.vertical", Tone::neutral};
    case SourceAuthority::superseded: return {label, "clock.arrow.circlepath", Tone::attention};
    // Shares the neutral fallback with values outside the enum; the label still comes from
    // sourceAuthorityName().
    case SourceAuthority::unknown: break;
    }
    return {label, "circle.dashed", Tone::neutral};
}

std::string_view authorityMeaning(SourceAuthority authority)
{
    switch (authority) {
    case SourceAuthority::authoritative: return SR::authoritativeMeans;
    case SourceAuthority::supporting: return SR::supportingMeans;
    case SourceAuthority::reference: return SR::referenceMeans;
    case SourceAuthority::superseded: return SR::supersededMeans;
    case SourceAuthority::unknown: break;
    }
    // Reached for unknown and for values outside the enum.
    return SR::unratedMeans;
}

} // namespace kestrove::app
