/*
 * Works out which of an item's optional texts are worth showing. Each goes through nonBlank, so a
 * missing text and one of only white space read the same and what comes back is trimmed, while the
 * statement is returned exactly as stored.
 */
#include "KestroveKit/Records/KnowledgeItem.h"

#include "Platform/Text.h"

namespace kestrove {

namespace {

// Trimmed of white space and line breaks; none when nothing is left.
std::optional<std::string> nonBlank(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::string trimmed = platform::trimmed(*text, platform::WhiteSpace::unicode);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

} // namespace

bool KnowledgeItem::hasTitle() const { return nonBlank(title).has_value(); }

std::string KnowledgeItem::displayTitle() const { return nonBlank(title).value_or(statement); }

std::optional<std::string> KnowledgeItem::subtitle() const
{
    const auto shown = nonBlank(title);
    // The title " Ship it " over the statement "Ship it" gives none, because the title is trimmed
    // before the comparison.
    if (!shown || textEquals(*shown, statement))
        return std::nullopt;
    return statement;
}

std::optional<std::string> KnowledgeItem::acceptedOutcome() const { return nonBlank(ifAccepted); }

std::optional<std::string> KnowledgeItem::rejectedOutcome() const { return nonBlank(ifRejected); }

bool KnowledgeItem::hasOutcomes() const { return acceptedOutcome() || rejectedOutcome(); }

} // namespace kestrove
