/*
 * Builds one fixed source detail in memory and picks a citing item out of a store's inbox. The
 * small builders for a person, a version and a passage feed readerDetail, which joins their
 * results into one record and derives the current version and the full text from the lists it has
 * just filled. The reference S-12 is written out separately in the version, passage and detail
 * builders, so a change to one must be made in all three.
 */
#pragma once

// A knowledge source as the reader's tests and gallery use it: a call transcript in its third
// version, with passages, three versions and an address it came from.

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/support/TestTime.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kestrove::test {

inline Person readerPerson(std::int64_t id, std::string name)
{
    Person person;
    person.id = id;
    person.name = std::move(name);
    return person;
}

// The reference follows the number, so 3 gives "S-12 v3", while format and adder are the same for
// every version. The passage count is only a stated number: nothing here checks it against real
// passages.
inline SourceVersionSummary readerVersion(std::int64_t number, std::string createdAt,
                                          std::optional<std::string> note = std::nullopt,
                                          std::optional<std::string> fileName = std::nullopt,
                                          std::int64_t passageCount = 4)
{
    SourceVersionSummary version;
    version.number = number;
    version.reference = "S-12 v" + std::to_string(number);
    version.format = "transcript";
    version.passageCount = passageCount;
    version.note = std::move(note);
    version.addedBy = readerPerson(3, "Priya Nair");
    version.fileName = std::move(fileName);
    version.createdAt = at(createdAt.c_str());
    return version;
}

// The version in the reference is fixed at v3, so position 2 gives "S-12 v3 · ¶2". Passages for
// another version would need that text changed. The id plays no part in the reference.
inline KnowledgePassage readerPassage(std::int64_t id, std::int64_t position, std::string content,
                                      std::optional<std::string> locator = std::nullopt,
                                      std::optional<std::string> speaker = std::nullopt,
                                      std::optional<std::string> heading = std::nullopt)
{
    KnowledgePassage passage;
    passage.id = id;
    passage.position = position;
    passage.reference = "S-12 v3 \u00B7 \u00B6" + std::to_string(position);
    passage.content = std::move(content);
    passage.locator = std::move(locator);
    passage.speaker = std::move(speaker);
    passage.heading = std::move(heading);
    return passage;
}

inline KnowledgeSourceDetail readerDetail()
{
    KnowledgeSourceDetail detail;
    detail.id = 12;
    detail.reference = "S-12";
    detail.projectId = 1;
    detail.kind = SourceKind::meetingTranscript;
    detail.title = "Kickoff call with Harbour Air";
    detail.summary = "Gate screens, the arrivals feed and who signs off the brand rules.";
    detail.authority = SourceAuthority::authoritative;
    detail.aiAccess = true;
    detail.shareable = false;
    detail.origin = "upload";
    detail.originUrl = "https://drive.example.com/calls/kickoff";
    detail.occurredAt = at("2026-02-24T09:30:00Z");
    detail.addedBy = readerPerson(3, "Priya Nair");
    detail.createdAt = at("2026-02-24T11:00:00Z");
    // The order is 1, 3, 2, sorted neither by number nor by date, so code that shows these
    // versions in order has to sort them itself.
    detail.versions = {
        readerVersion(1, "2026-02-24T11:00:00Z", std::nullopt, "kickoff.vtt", 3),
        readerVersion(3, "2026-03-02T15:00:00Z", "Names corrected after the client read it", "kickoff-v3.vtt", 4),
        readerVersion(2, "2026-02-26T10:00:00Z", "Second half of the call", std::nullopt, 1),
    };
    // Index 1 is version 3, the highest number, whose count of 4 matches the passages below.
    // Reordering the list above would silently change the current version.
    detail.currentVersion = detail.versions[1];
    detail.passages = {
        readerPassage(121, 1, "Boards refresh every twenty seconds, and the gate screens follow the same feed.",
                      "00:04:10", "Elena Marsh"),
        readerPassage(122, 2, "Departures stay in yellow on black. Nobody sets the clock in italics.", "00:07:45",
                      "Theo Lindqvist"),
        readerPassage(123, 3, "The brand rules are signed off by the Harbour Air design lead, nobody else.",
                      "00:12:30", "Elena Marsh"),
        readerPassage(124, 4, "We start with the arrivals hall in March and the piers after Easter.", "00:16:05",
                      "Priya Nair"),
    };
    std::string content;
    // The inner parentheses matter: without them the plus would bind to the second branch alone
    // and the first passage would be lost. Four passages get three blank lines between them and
    // none at either end.
    for (const auto& passage : detail.passages) content += (content.empty() ? "" : "\n\n") + passage.content;
    detail.content = content;
    return detail;
}

// The first inbox item whose first citation names a passage.
inline std::optional<InboxItem> citingInboxItem(const WorkspaceStore& store)
{
    const auto inbox = store.inbox();
    if (!inbox) return std::nullopt;
    // The checks run in this order because front() needs a non-empty list and the list needs a
    // knowledge item. An item whose second citation alone names a passage does not match.
    const auto found = std::find_if(inbox->items.begin(), inbox->items.end(), [](const InboxItem& item) {
        return item.knowledgeItem && !item.knowledgeItem->citations.empty() &&
               item.knowledgeItem->citations.front().passageId;
    });
    if (found == inbox->items.end()) return std::nullopt;
    return *found;
}

} // namespace kestrove::test
