/*
 * Puts together the sentences of the knowledge page and the record sheet from names, counts and
 * dates. Where the wording differs between one and many, 1 gets a sentence of its own and other
 * counts go through std::to_string, without digit grouping. contextCopied and shortKnowledgeDate
 * instead hand their values to the platform layer with a locale. The functions keep no state, so
 * they can be called in any order.
 */
#include "KestroveKit/Copy/CopyKnowledge.h"

#include "Platform/DateFormatting.h"

namespace kestrove::Copy::Knowledge {

namespace {

// A middle dot with a space on each side. Several functions below write the same characters inside
// their own literals, so a new separator has to be changed there too.
constexpr std::string_view separator = " \u00B7 ";

} // namespace

std::string addTo(std::string_view projectName)
{
    return "Add to " + std::string(projectName);
}

std::string addButton(int newSources, int newVersions)
{
    // The single cases come before the counted ones: if the test for sources alone ran first, one
    // source would read "Add 1 sources".
    if (newVersions == 0 && (newSources == 0 || newSources == 1))
        return std::string(addSource);
    if (newSources == 0 && newVersions == 1)
        return "Add new version";
    if (newVersions == 0)
        return "Add " + std::to_string(newSources) + " sources";
    // Reached when both kinds are present or there are several versions: 1 source and 1 version
    // give "Add 2 files". Widening one operand first makes the sum a long long, so two large ints
    // cannot overflow.
    return "Add " + std::to_string(static_cast<long long>(newSources) + newVersions) + " files";
}

std::string agreedCount(int count)
{
    if (count == 1)
        return "1 thing agreed.";
    return std::to_string(count) + " things agreed.";
}

std::optional<std::string> openCount(int count)
{
    if (count == 0)
        return std::nullopt;
    return std::to_string(count) + " still open.";
}

std::string proposalsWaiting(int count)
{
    if (count == 1)
        return "1 proposal waits for a decision";
    return std::to_string(count) + " proposals wait for a decision";
}

std::string sourceLine(std::string_view kindWord, std::optional<std::string_view> dateText, int citations,
                       bool aiMayRead)
{
    std::string line(kindWord);
    if (dateText)
        line += std::string(separator) + std::string(*dateText);
    // Added with or without a date, because one of the three endings below follows in either case.
    line += separator;
    // Exclusion is tested first, so an excluded source shows no citation count even when citations
    // is above 0.
    if (!aiMayRead)
        line += excludedFromAi;
    else if (citations == 0)
        line += "not cited yet";
    else
        line += "cited by " + std::to_string(citations);
    return line;
}

std::string readFound(int count)
{
    if (count == 1)
        return "Read \u00B7 1 possible decision found";
    return "Read \u00B7 " + std::to_string(count) + " possible decisions found";
}

std::string reviewProposals(int count)
{
    if (count == 1)
        return "Review 1 proposal";
    return "Review " + std::to_string(count) + " proposals";
}

std::string byLine(std::string_view prefix, std::string_view name, std::optional<std::string_view> further)
{
    std::string line = std::string(prefix) + std::string(name);
    if (further)
        line += std::string(separator) + std::string(*further);
    return line;
}

std::string acceptedBy(std::string_view name, std::optional<std::string_view> further)
{
    return byLine("Accepted by ", name, further);
}

std::string raisedBy(std::string_view name, std::optional<std::string_view> further)
{
    return byLine("Raised by ", name, further);
}

std::string rejectedBy(std::string_view name, std::optional<std::string_view> further)
{
    return byLine("Rejected by ", name, further);
}

std::string answeredBy(std::string_view name, std::optional<std::string_view> answer)
{
    return "Answered by " + std::string(name) + ": " + std::string(answer.value_or(""));
}

std::string waitingCount(int count)
{
    return std::to_string(count) + " waiting";
}

std::string answerTitle(std::string_view reference)
{
    return "Answer " + std::string(reference);
}

std::string citedSourceName(std::string_view label)
{
    return "Source: " + std::string(label);
}

std::string shortKnowledgeDate(platform::Instant instant, std::string_view locale, std::string_view zoneId)
{
    // "dMMM" names the wanted fields, day and short month. It does not fix their order, which
    // follows the locale.
    return platform::formatDateSkeleton(instant, "dMMM", locale, zoneId);
}

std::string newVersionOf(std::string_view sourceTitle)
{
    return "new version of " + std::string(sourceTitle);
}

std::string addedCount(int count)
{
    if (count == 1)
        return "Added. Claude will suggest what was agreed.";
    return std::to_string(count) + " sources added. Claude will suggest what was agreed.";
}

std::string addedFrom(std::string_view fileName)
{
    return "Added from " + std::string(fileName);
}

std::string removeFile(std::string_view fileName)
{
    return "Remove " + std::string(fileName);
}

std::string filesNotOpened(std::string_view description)
{
    return "Those files could not be opened. " + std::string(description);
}

std::string contextCopied(std::int64_t estimatedTokens, std::string_view locale)
{
    // A double holds whole numbers exactly up to 2 to the power 53; the cast could round an
    // estimate beyond that.
    return "Context copied" + std::string(separator) + "~" +
           platform::formatNumber(static_cast<double>(estimatedTokens), locale) + " tokens";
}

std::string appliesToTask(std::string_view identifier, std::string_view title)
{
    return "Applies to " + std::string(identifier) + " \u00B7 " + std::string(title);
}

std::string appliesToDeliverable(std::string_view letter, std::string_view title)
{
    return "Applies to Deliverable " + std::string(letter) + " \u00B7 " + std::string(title);
}

} // namespace kestrove::Copy::Knowledge

namespace kestrove::Copy::RecordItem {

std::string recordFor(std::string_view projectName)
{
    return "Record for " + std::string(projectName);
}

std::string taskChoice(std::string_view identifier, std::string_view title)
{
    return std::string(identifier) + " \u00B7 " + std::string(title);
}

} // namespace kestrove::Copy::RecordItem
