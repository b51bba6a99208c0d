#pragma once

// What the share-with-client sheet shows and sends, as plain functions of its state.

#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Records/ConcourseShare.h"

#include <optional>
#include <string>

namespace kestrove::app {

enum class ShareSendMode { keepInternal, share, save };

enum class ShareSendStep {
    // Nothing happens: no share or draft, a send on its way, or the server still writing.
    nothing,
    // Kept internal with nothing changed: the sheet closes without sending.
    dismiss,
    send,
};

struct ShareSendPlan {
    ShareSendStep step = ShareSendStep::nothing;
    ConcourseShareChange change;

    friend bool operator==(const ShareSendPlan&, const ShareSendPlan&) = default;
};

// Keeping internal sends only what changed and never "shared"; sharing and saving send what
// changed with "shared": true, so an unedited share sends that alone.
ShareSendPlan shareSendPlan(ShareSendMode mode, const std::optional<ConcourseShareDraft>& draft,
                            const ConcourseShare* share, bool sending);

// The two sentences of the sheet's title: the first in ink, the second in quiet text.
struct ShareTitle {
    std::string lead;
    std::string rest;

    friend bool operator==(const ShareTitle&, const ShareTitle&) = default;
};
ShareTitle shareTitle(const ConcourseShare& share);
std::string shareSignText(const ConcourseShare& share);
// Who wrote the text, or that Claude is writing it now.
std::string shareNote(const ConcourseShare& share);
// The toast of a send that went through; keeping internal has none.
std::optional<std::string> shareToast(ShareSendMode mode, const std::string& company);
// Fields and rows are off while sending or while the server writes.
bool shareBusy(bool sending, const ConcourseShare* share);
// A share from the server replaces the text only while the user has not edited it.
bool shareRefillsDraft(const std::optional<ConcourseShareDraft>& draft,
                       const std::optional<ConcourseShareDraft>& filled);
// The refusals the sheet shows beside a field: the headline's and the try address's.
bool shareShowsInPlace(const std::optional<ConcourseRefusal>& refusal);

} // namespace kestrove::app
