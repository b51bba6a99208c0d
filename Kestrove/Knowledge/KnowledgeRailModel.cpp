/*
 * Turns source records and counts into the plain strings and flags that the rail's widgets show,
 * with no widget involved. Source rows and in-flight cards take their tile from the same
 * sourceBadgeLabel, so a source keeps its badge when it moves from one to the other. The results
 * are values that compare with ==, which lets a caller skip work when nothing visible changed.
 */
#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/SourceIntake.h"
#include "KestroveKit/Records/KnowledgeSource.h"

namespace kestrove::app {

namespace K = Copy::Knowledge;

namespace {

// The facts line's parts that the row's name does not already say (the kind, the exclusion), one
// after another with a pause between them: told after the name, so that nothing is heard twice.
std::string railFactsAfterName(std::string_view facts)
{
    // Has to match the separator used in the facts line, since the line is split at exactly these
    // characters. \"A · B · C\" comes out as \"B, C\".
    static constexpr std::string_view dot = " \u00B7 ";
    std::string told;
    // True for the first part only, which is dropped whatever it says; a line without a separator
    // therefore gives an empty string.
    bool kind = true;
    for (std::size_t from = 0;;) {
        const std::size_t at = facts.find(dot, from);
        const std::string_view part = facts.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!kind && part != K::excludedFromAi) {
            if (!told.empty()) told += ", ";
            told += part;
        }
        kind = false;
        // The last part has no separator after it, so the loop ends here, once that part has been
        // handled.
        if (at == std::string_view::npos) return told;
        from = at + dot.size();
    }
}

} // namespace

// Without a current version the format stays empty, and the badge has the title and kind to go by.
std::string sourceBadgeLabel(const KnowledgeSource& source)
{
    std::optional<std::string_view> format;
    if (source.currentVersion) format = source.currentVersion->format;
    return SourceIntake::formatBadge(source.title, source.kind, format);
}

SourceRowContent sourceRowContent(const KnowledgeSource& source, int cited, int waiting, std::string_view locale,
                                  std::string_view zoneId)
{
    SourceRowContent content;
    content.badge = sourceBadgeLabel(source);
    content.title = source.title;
    std::optional<std::string> date;
    if (source.occurredAt) date = K::shortKnowledgeDate(*source.occurredAt, locale, zoneId);
    content.facts = K::sourceLine(Copy::sourceKindShortName(source.kind), date, cited, source.aiAccess);
    // Counts below 1 add nothing, so a row with nothing waiting shows no zero.
    if (waiting >= 1) content.facts += " \u00B7 " + K::waitingCount(waiting);
    content.locked = !source.aiAccess;
    content.accessibleName = joinSpoken({qt(source.title), qt(Copy::sourceKindName(source.kind)),
                                         source.aiAccess ? QString() : qt(K::excludedFromAi)},
                                        QStringLiteral(", "))
                                 .toStdString();
    // Derived from the finished facts line, so it has to come after the waiting count is appended
    // or that count would go unspoken.
    content.accessibleDescription = railFactsAfterName(content.facts);
    return content;
}

// The count alone decides the look: 0 or less means reading, with no review label; 1 or more gives
// a found status and a label. The label is thus present exactly when reading is false, which the
// card relies on when it makes its link.
InFlightCardContent inFlightCardContent(const KnowledgeSource& source, int proposals)
{
    InFlightCardContent content;
    content.badge = sourceBadgeLabel(source);
    content.title = source.title;
    content.reading = proposals < 1;
    if (content.reading) {
        content.status = std::string(K::claudeIsReading);
    } else {
        content.status = K::readFound(proposals);
        content.reviewLabel = K::reviewProposals(proposals);
    }
    return content;
}

std::string railDropZoneAccessibleName()
{
    return std::string(K::addSource) + ". " + std::string(K::sourceExamples);
}

} // namespace kestrove::app
