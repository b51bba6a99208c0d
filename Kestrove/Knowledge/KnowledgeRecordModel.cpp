/*
 * Turns a Project's knowledge items and citations into the strings and flags its record rows show.
 * recordEntryContent gathers an entry and leaves the line on who acted to recordEntryProvenance,
 * which picks its wording by status and falls back to raisedByLine; openQuestionContent uses that
 * same line. Dates all go through K::shortKnowledgeDate with the caller's locale and zone, so
 * nothing here depends on the machine's own settings.
 */
#include "Kestrove/Knowledge/KnowledgeRecordModel.h"

#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace K = Copy::Knowledge;

namespace {

// An absent date stays absent, so the wording functions can tell it from a date.
std::optional<std::string> shortDate(const std::optional<Instant>& instant, std::string_view locale,
                                     std::string_view zoneId)
{
    if (!instant) return std::nullopt;
    return K::shortKnowledgeDate(*instant, locale, zoneId);
}

std::string raisedByLine(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId)
{
    return K::raisedBy(item.proposerName, K::shortKnowledgeDate(item.createdAt, locale, zoneId));
}

} // namespace

std::string recordEntryProvenance(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId)
{
    // An item with no recorded decider is credited to a project lead in general words.
    const std::string decider = item.decidedBy ? item.decidedBy->name : std::string(K::aProjectLead);
    switch (item.status) {
    case KnowledgeItemStatus::accepted: return K::acceptedBy(decider, shortDate(item.decidedAt, locale, zoneId));
    case KnowledgeItemStatus::rejected: return K::rejectedBy(decider, shortDate(item.decidedAt, locale, zoneId));
    case KnowledgeItemStatus::superseded: return std::string(K::replaced);
    // An answered question shows the decision note where the accepted and rejected lines show a
    // date.
    case KnowledgeItemStatus::resolved: return K::answeredBy(decider, item.decisionNote);
    // Nobody has decided these yet, or the status is not known, so the line tells who raised the
    // item. They are listed by name instead of under a default, so a compiler can warn when a new
    // status is left out.
    case KnowledgeItemStatus::proposed:
    case KnowledgeItemStatus::open:
    case KnowledgeItemStatus::unknown: break;
    }
    return raisedByLine(item, locale, zoneId);
}

RecordEntryContent recordEntryContent(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId)
{
    RecordEntryContent content;
    content.reference = item.reference;
    const std::string_view kind = Copy::knowledgeItemKindName(item.kind);
    content.kindLabel = std::string(kind);
    content.statement = item.statement;
    content.muted = item.isClosed();
    // Narrower than muted, which comes from isClosed(): a resolved item is not struck through.
    content.struckThrough =
        item.status == KnowledgeItemStatus::rejected || item.status == KnowledgeItemStatus::superseded;
    // An empty rationale counts as none, so a row need not check for blank text itself.
    if (item.rationale && !item.rationale->empty()) content.rationale = item.rationale;
    content.provenance = recordEntryProvenance(item, locale, zoneId);
    content.accessibleName = std::string(kind) + " " + item.reference + ", " +
                             std::string(Copy::knowledgeItemStatusName(item.status)) + ": " + item.statement;
    return content;
}

SourceCitationContent sourceCitationContent(const KnowledgeCitation& citation)
{
    SourceCitationContent content;
    content.label = citation.sourceTitle;
    // The locator is added just where it says something new: title \"Kickoff\" with \"p. 4\" reads
    // \"Kickoff · p. 4\", while an empty locator or another \"Kickoff\" leaves the title alone.
    if (citation.locator && !citation.locator->empty() && *citation.locator != citation.sourceTitle)
        content.label += " \u00B7 " + *citation.locator;
    content.help = citation.quote ? "\u201C" + *citation.quote + "\u201D" : citation.reference;
    // Built from the finished label, so the spoken name includes the locator when the visible one
    // does.
    content.accessibleName = K::citedSourceName(content.label);
    return content;
}

OpenQuestionContent openQuestionContent(const KnowledgeItem& item, std::string_view locale, std::string_view zoneId)
{
    // Filled by position: the four fields are all strings, so a change of their order in the
    // struct would compile and silently swap them.
    return {item.reference, item.statement, raisedByLine(item, locale, zoneId), K::answerTitle(item.reference)};
}

} // namespace kestrove::app
