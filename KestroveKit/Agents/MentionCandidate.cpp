/*
 * Works out who a question can mention, follows the "@" being typed at the end of a text, and
 * reads mentions back out of written text. build makes the lists, filter narrows them by the typed
 * query, and complete writes a name in the "@name" form that matches looks for. MentionPickerState
 * and complete both rely on MentionQuery::active, so they agree on which "@" is current. Positions
 * are byte offsets into UTF-8 text.
 */
#include "KestroveKit/Agents/MentionCandidate.h"

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "Platform/Text.h"

#include <algorithm>
#include <unordered_set>

namespace kestrove {

namespace {

using platform::decodeCharacter;
using platform::WhiteSpace;

constexpr std::size_t longestQuery = 30;

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhiteSpace(char32_t c) { return platform::isWhiteSpace(c, WhiteSpace::unicode); }

// The scalar that ends text[0, end).
char32_t scalarBefore(std::string_view text, std::size_t end)
{
    // end must be above 0, because the loop steps back before it tests. It passes over UTF-8
    // continuation bytes (binary 10xxxxxx) until it reaches the byte that starts the character.
    std::size_t start = end;
    do {
        --start;
    } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    return decodeCharacter(text, start).first;
}

MentionCandidate person(const Person& who, std::optional<std::string> role)
{
    return MentionCandidate{who.id, who.name, std::move(role), who.initials, std::nullopt, false};
}

std::string token(std::string_view name) { return "@" + std::string(name); }

} // namespace

const MentionCandidate& MentionCandidate::everyone()
{
    static const MentionCandidate candidate{0, "everyone", "Everyone on the Project, guests included", "@",
                                            std::nullopt, true};
    return candidate;
}

// An agent and the person it works for get different ids, "agent-7-Max" and "person-7", so both
// can stand in one list.
std::string MentionCandidate::id() const
{
    if (isEveryone) return "everyone";
    if (agentName) return "agent-" + std::to_string(personId) + "-" + *agentName;
    return "person-" + std::to_string(personId);
}

// Tries one occurrence after another until one stands as a word. For "@Ann" in "@Anna, @Ann!" the
// first is followed by "a" and passed over; the second is followed by "!" and counts.
bool MentionCandidate::matches(std::string_view token, std::string_view text)
{
    if (token.empty()) return false;
    for (std::size_t from = 0; from <= text.size();) {
        auto at = text.find(token, from);
        if (at == std::string_view::npos) return false;
        bool startsWord = at == 0 || isWhiteSpace(scalarBefore(text, at));
        auto end = at + token.size();
        bool endsWord = end == text.size() || !platform::isLetterOrNumber(decodeCharacter(text, end).first);
        if (startsWord && endsWord) return true;
        // Moves on by one whole character, not by the token's length, so an overlapping occurrence
        // is still tried and the search stays on a character boundary.
        from = at + decodeCharacter(text, at).second;
    }
    return false;
}

// Walks back from the end one character at a time, and the last "@" that starts a word decides.
// Blanks may be part of the query: "hi @Ann Le" gives position 3 and "Ann Le". An "@" inside a
// word, as in "a@b", is passed over.
std::optional<MentionQuery::Active> MentionQuery::active(std::string_view text)
{
    for (std::size_t end = text.size(); end > 0;) {
        std::size_t start = end;
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
        if (text[start] == '@' && (start == 0 || isWhiteSpace(scalarBefore(text, start)))) {
            auto after = text.substr(start + 1);
            // Giving up here loses nothing: the query of an earlier "@" would be longer still and
            // contain the same line break.
            if (platform::characterCount(after) > longestQuery) return std::nullopt;
            for (char32_t c : platform::toCodePoints(after))
                if (isLineBreak(c)) return std::nullopt;
            return Active{start, std::string(after)};
        }
        end = start;
    }
    return std::nullopt;
}

std::optional<std::string> MentionQuery::query(std::string_view text)
{
    auto found = active(text);
    if (!found) return std::nullopt;
    return std::move(found->query);
}

std::string MentionQuery::complete(std::string_view text, std::string_view name)
{
    auto found = active(text);
    if (!found) return std::string(text);
    // The query runs to the end of the text, so nothing after it needs keeping: "hi @an" completed
    // with "Ann" becomes "hi @Ann ".
    return std::string(text.substr(0, found->position)) + "@" + std::string(name) + " ";
}

MentionCandidates::Lists MentionCandidates::build(const TaskDetail& task, const std::vector<Person>& people,
                                                  const std::vector<Person>& guests, std::int64_t currentUserId)
{
    Lists lists;
    // Starting with the current user in the set keeps them out of every entry for a person below.
    std::unordered_set<std::int64_t> used{currentUserId};
    lists.lead.push_back(MentionCandidate::everyone());
    // The agent's entry neither checks nor fills the set, so its owner can still be listed as a
    // person as well.
    if (task.stage.category == StageCategory::inProgress && task.executionOwner && task.executionAgent &&
        !task.executionAgent->name.empty()) {
        auto agent = person(*task.executionOwner, "Execution Owner");
        agent.agentName = task.executionAgent->name;
        lists.lead.push_back(std::move(agent));
    }
    auto addLead = [&](const Person& who, const char* role) {
        // insert fails for an id already listed, so the first role wins: a primary owner who is
        // also a co-owner shows as "Primary Owner".
        if (used.insert(who.id).second) lists.lead.push_back(person(who, role));
    };
    addLead(task.primaryOwner, "Primary Owner");
    for (const auto& coOwner : task.coOwners) addLead(coOwner, "Co-owner");
    if (task.executionOwner) addLead(*task.executionOwner, "Execution Owner");

    // People go before guests, so someone in both lists appears without the "Guest" role.
    for (const auto& who : people)
        if (used.insert(who.id).second) lists.other.push_back(person(who, std::nullopt));
    for (const auto& who : guests)
        if (used.insert(who.id).second) lists.other.push_back(person(who, "Guest"));
    std::stable_sort(lists.other.begin(), lists.other.end(), [](const auto& a, const auto& b) {
        int order = platform::caseInsensitiveCompare(a.name, b.name);
        // Equal names fall back to the id, which keeps their order the same however the input was
        // ordered.
        return order != 0 ? order < 0 : a.personId < b.personId;
    });
    return lists;
}

std::vector<MentionCandidate> MentionCandidates::filter(const std::vector<MentionCandidate>& candidates,
                                                        std::string_view query)
{
    auto wanted = platform::folded(query);
    if (wanted.empty()) return candidates;
    std::vector<MentionCandidate> kept;
    for (const auto& candidate : candidates) {
        auto name = platform::folded(candidate.mentionName());
        bool found = name.starts_with(wanted);
        // Every word start: the text after each run of whitespace.
        for (std::size_t i = 0; !found && i < name.size();) {
            // Looks for a blank followed by a non-blank and compares from there to the end of the
            // name, so a query can span words: "ann l" finds "Mary Ann Lee".
            auto [c, length] = decodeCharacter(name, i);
            i += length;
            if (isWhiteSpace(c) && i < name.size() && !isWhiteSpace(decodeCharacter(name, i).first))
                found = std::string_view(name).substr(i).starts_with(wanted);
        }
        if (found) kept.push_back(candidate);
    }
    return kept;
}

std::vector<MentionCandidate> MentionCandidates::forQuestion(const TaskQuestion& question)
{
    std::vector<MentionCandidate> candidates;
    if (question.everyone) candidates.push_back(MentionCandidate::everyone());
    std::unordered_set<std::int64_t> seen;
    for (const auto& party : question.mentions) {
        // Mentions of agents, and those without a person, are not offered.
        if (!party.person || party.agentName) continue;
        if (seen.insert(party.person->id).second) candidates.push_back(person(*party.person, std::nullopt));
    }
    return candidates;
}

// The ids come in the order of the candidates, not of the text. Text holds names only, so one
// "@Ann" yields every candidate of that name.
std::vector<std::int64_t> MentionCandidates::mentionedPeople(std::string_view text,
                                                             const std::vector<MentionCandidate>& candidates)
{
    std::vector<std::int64_t> ids;
    for (const auto& candidate : candidates) {
        if (candidate.isEveryone || candidate.agentName) continue;
        if (std::find(ids.begin(), ids.end(), candidate.personId) != ids.end()) continue;
        if (MentionCandidate::matches(token(candidate.name), text)) ids.push_back(candidate.personId);
    }
    return ids;
}

bool MentionCandidates::mentionsAgent(std::string_view text, const std::vector<MentionCandidate>& candidates)
{
    return std::any_of(candidates.begin(), candidates.end(), [&](const MentionCandidate& candidate) {
        return candidate.agentName && MentionCandidate::matches(token(*candidate.agentName), text);
    });
}

bool MentionCandidates::mentionsEveryone(std::string_view text)
{
    // Must stay equal to "@" plus the name in everyone(); the match is case-sensitive, so
    // "@Everyone" does not count.
    return MentionCandidate::matches("@everyone", text);
}

bool MentionPickerState::isOpen(std::string_view text) const
{
    auto found = MentionQuery::active(text);
    if (!found) return false;
    // Typing on after the "@" leaves the text before it unchanged, so a closed picker stays closed
    // for that mention.
    return !(closedBefore && *closedBefore == text.substr(0, found->position));
}

int MentionPickerState::move(int step, int rowCount)
{
    // Stops at either end instead of wrapping. The outer max gives 0 when there are no rows, where
    // the upper bound would be -1.
    selection = std::max(0, std::min(selection + step, rowCount - 1));
    return selection;
}

void MentionPickerState::close(std::string_view text)
{
    auto found = MentionQuery::active(text);
    closedBefore = found ? std::optional<std::string>(text.substr(0, found->position)) : std::nullopt;
}

// Has to see each change of the text. Closed at "hi @a", the picker stays closed for "hi @an";
// once the "@" is deleted the memory is cleared, and a new one in the same place opens it again.
void MentionPickerState::textChanged(std::string_view text)
{
    selection = 0;
    auto found = MentionQuery::active(text);
    if (!(found && closedBefore && *closedBefore == text.substr(0, found->position))) closedBefore.reset();
}

} // namespace kestrove
