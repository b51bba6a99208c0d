/*
 * Filters a copy of an inbox by key, so the original keeps its items and transcripts.
 */
#include "KestroveKit/Records/Inbox.h"

namespace kestrove {

Inbox Inbox::removingKeys(const std::unordered_set<std::string>& keys) const
{
    Inbox kept = *this;
    if (keys.empty()) return kept;
    std::erase_if(kept.items, [&](const InboxItem& item) { return keys.contains(item.key); });
    // A missing list stays missing; filtering can leave one that is empty but present.
    if (kept.transcripts)
        std::erase_if(*kept.transcripts, [&](const CallTranscript& transcript) {
            return keys.contains("transcript-" + std::to_string(transcript.id));
        });
    return kept;
}

} // namespace kestrove
