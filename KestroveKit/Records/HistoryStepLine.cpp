/*
 * Turns a work history entry into a line for display: an optional symbol and a list of typed parts
 * such as text, person or branch. The constructor picks a rule by the entry's action, and the rule
 * reads the entry's details, its English summary or both. A rule that cannot make sense of the
 * entry returns none, and the whole summary then becomes a single text part. The hashes at the end
 * walk the same parts through feedPart.
 */
#include "KestroveKit/Records/HistoryStepLine.h"

#include "KestroveKit/Records/HistoryStory.h"
#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Text.h"

namespace kestrove {
namespace {

using Part = HistoryStepLine::Part;
using Parts = std::vector<Part>;

Part text(std::string value) { return Part{Part::Text{std::move(value)}}; }

// Chosen from the action alone, so an entry keeps its symbol even when its rule gives up. Some
// actions, such as "task.created", have a symbol but no rule and show their summary as it is.
std::optional<std::string> symbolFor(std::string_view action)
{
    if (action == "task.stage_changed")
        return "arrow.right";
    if (action == "task.handed_off")
        return "square.and.arrow.up";
    if (action == "task.code_linked")
        return "link";
    if (action == "task.execution_owner_changed" || action == "task.primary_owner_changed")
        return "person";
    if (action == "readiness.approved")
        return "checkmark.circle";
    if (action == "task.created")
        return "plus";
    return std::nullopt;
}

std::optional<Parts> stageChanged(const WorkHistoryEntry& entry)
{
    auto names = stageNames(entry.summary);
    if (!names)
        return std::nullopt;
    Parts parts{text("Moved from"), Part{Part::StageMove{names->first, names->second}}};
    // Rebuilt from the two names to find where the move ends in the summary. If this wording does
    // not occur there, only the move itself is shown.
    const std::string sentence = "Moved from " + names->first + " to " + names->second;
    if (const std::size_t at = entry.summary.find(sentence); at != std::string::npos) {
        const std::string_view after = std::string_view(entry.summary).substr(at + sentence.size());
        const std::size_t first = after.find_first_not_of(" ,.");
        // Trims blanks, commas and full stops from both ends of the remainder: ", by Ann." has its
        // first kept character at 2 and its last at 7, so 6 characters remain, "by Ann". A
        // remainder of punctuation alone adds no part.
        if (first != std::string_view::npos)
            parts.push_back(text(std::string(after.substr(first, after.find_last_not_of(" ,.") + 1 - first))));
    }
    return parts;
}

std::optional<Parts> codeLinked(const WorkHistoryEntry& entry)
{
    const auto branch = entry.detailsText("branchName");
    // The address in the details comes first and the summary is searched only without it. A branch
    // is taken from the details alone.
    auto address = entry.detailsText("pullRequestUrl");
    if (!address)
        address = pullRequestFromSummary(entry.summary, "pull request ");
    // With neither, "Linked" would stand without an object, so the summary is used instead.
    if (!branch && !address)
        return std::nullopt;
    Parts parts{text("Linked")};
    if (branch)
        parts.push_back(Part{Part::Branch{*branch}});
    if (address) {
        if (branch)
            parts.push_back(text("and"));
        parts.push_back(Part{Part::PullRequest{*address}});
    }
    return parts;
}

// Reads the owners' names from the summary's wording and their ids from the details; an id that is
// missing leaves the person with a name only. "Execution Owner changed from Ann to Bo, working
// through Scout." gives the persons Ann and Bo and the agent Scout, with texts between them.
std::optional<Parts> executionOwnerChanged(const WorkHistoryEntry& entry)
{
    constexpr std::string_view workingThrough = ", working through ";
    constexpr std::string_view isWorkingThrough = " is working through ";
    constexpr std::string_view setTo = "Execution Owner set to ";
    constexpr std::string_view changedFrom = "Execution Owner changed from ";
    constexpr std::string_view to = " to ";

    const auto newOwner = entry.detailsInteger("executionOwnerId");
    std::string_view s = entry.summary;
    // The closing full stop would otherwise become part of the last name.
    if (s.ends_with('.'))
        s.remove_suffix(1);
    std::optional<std::string> working;
    // Cut off before the owner is read, since the owner's name runs to the end of what is left; in
    // the example "Bo" would otherwise take in the agent too.
    if (const std::size_t at = s.find(workingThrough); at != std::string_view::npos) {
        working = std::string(s.substr(at + workingThrough.size()));
        s = s.substr(0, at);
    }
    // This form names one person and one agent and is complete in itself, so it returns without
    // looking for the "set to" or "changed from" openings.
    if (const std::size_t at = s.find(isWorkingThrough); at != std::string_view::npos)
        return Parts{Part{Part::Person{std::string(s.substr(0, at)), newOwner}}, text("is working through"),
                     Part{Part::Agent{std::string(s.substr(at + isWorkingThrough.size()))}}};

    Parts parts;
    if (s.starts_with(setTo)) {
        parts = {text("Execution Owner set to"), Part{Part::Person{std::string(s.substr(setTo.size())), newOwner}}};
    } else if (s.starts_with(changedFrom)) {
        const std::string_view rest = s.substr(changedFrom.size());
        const std::size_t at = rest.find(to);
        if (at == std::string_view::npos)
            return std::nullopt;
        parts = {text("Execution Owner changed from"),
                 Part{Part::Person{std::string(rest.substr(0, at)), entry.detailsInteger("previousExecutionOwnerId")}},
                 text("to"), Part{Part::Person{std::string(rest.substr(at + to.size())), newOwner}}};
    } else {
        return std::nullopt;
    }
    if (working) {
        parts.push_back(text("working through"));
        parts.push_back(Part{Part::Agent{*working}});
    }
    return parts;
}

std::optional<Parts> readinessApproved(const WorkHistoryEntry& entry)
{
    // A flag that is missing or false falls back to the entry's own summary.
    if (entry.detailsFlag("automatic") != true)
        return std::nullopt;
    return Parts{Part{Part::Strong{"Readiness"}}, text("approved automatically so work could start.")};
}

void feedPart(Hasher& hasher, const Part& part) noexcept
{
    // The kind goes in first, so a Text and a Strong with the same words feed different input.
    hasher.feed(part.value.index());
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Part::Person>) {
                hasher.feedBytes(value.name);
                // Tells a person without an id from one with an id before the id itself is fed.
                hasher.feedBool(value.id.has_value());
                if (value.id)
                    hasher.feed(static_cast<std::uint64_t>(*value.id));
            } else if constexpr (std::is_same_v<Case, Part::StageMove>) {
                hasher.feedBytes(value.from);
                hasher.feedBytes(value.to);
            } else if constexpr (std::is_same_v<Case, Part::Text> || std::is_same_v<Case, Part::Strong>) {
                hasher.feedBytes(value.text);
            } else if constexpr (std::is_same_v<Case, Part::Agent> || std::is_same_v<Case, Part::Branch>) {
                hasher.feedBytes(value.name);
            } else {
                // A kind not named in the branches above must have a url member, or this does not
                // compile.
                hasher.feedBytes(value.url);
            }
        },
        part.value);
}

} // namespace

std::optional<std::pair<std::string, std::string>> stageNames(std::string_view summary)
{
    return StageMove::sentence(summary);
}

std::optional<std::string> pullRequestFromSummary(std::string_view summary, std::string_view marker)
{
    // "http" is part of the search but not of the marker's length, so the address taken below
    // begins with it. A marker followed by other words is passed over.
    const std::size_t at = summary.find(std::string(marker) + "http");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = summary.substr(at + marker.size());
    std::size_t end = 0;
    while (end < rest.size()) {
        // Steps by whole decoded characters, so white space outside ASCII also ends the address
        // and no character is split.
        const auto [character, length] = platform::decodeCharacter(rest, end);
        if (platform::isWhiteSpace(character, platform::WhiteSpace::unicode))
            break;
        end += length;
    }
    std::string address(rest.substr(0, end));
    // Takes off one full stop, the one that ends the sentence when the address comes last.
    if (address.ends_with('.'))
        address.pop_back();
    return address;
}

HistoryStepLine::HistoryStepLine(const WorkHistoryEntry& entry) : symbol(symbolFor(entry.action))
{
    std::optional<Parts> ruled;
    if (entry.action == "task.stage_changed")
        ruled = stageChanged(entry);
    else if (entry.action == "task.code_linked")
        ruled = codeLinked(entry);
    else if (entry.action == "task.execution_owner_changed")
        ruled = executionOwnerChanged(entry);
    else if (entry.action == "readiness.approved")
        ruled = readinessApproved(entry);
    parts = ruled ? std::move(*ruled) : Parts{text(entry.summary)};
}

// Builds the full line for each entry, so the addresses are exactly those the lines show. The set
// drops repeats and orders them by text, not by time.
std::set<std::string> HistoryStepLine::pullRequestURLs(const std::vector<WorkHistoryEntry>& entries)
{
    std::set<std::string> urls;
    for (const WorkHistoryEntry& entry : entries)
        for (const Part& part : HistoryStepLine(entry).parts)
            if (const auto* pullRequest = std::get_if<Part::PullRequest>(&part.value))
                urls.insert(pullRequest->url);
    return urls;
}

} // namespace kestrove

std::size_t std::hash<kestrove::HistoryStepLine::Part>::operator()(const kestrove::HistoryStepLine::Part& part) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::feedPart(hasher, part);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::HistoryStepLine>::operator()(const kestrove::HistoryStepLine& line) const noexcept
{
    kestrove::Hasher hasher;
    // Separates a line without a symbol from one whose symbol is an empty text.
    hasher.feedBool(line.symbol.has_value());
    if (line.symbol)
        hasher.feedBytes(*line.symbol);
    hasher.feed(line.parts.size());
    for (const auto& part : line.parts)
        kestrove::feedPart(hasher, part);
    return static_cast<std::size_t>(hasher.result());
}
