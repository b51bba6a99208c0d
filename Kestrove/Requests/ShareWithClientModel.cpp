/*
 * Decides what the share sheet sends, says and allows, from values passed in and without keeping
 * any state. The sheet asks shareSendPlan before a send and the text functions on each refresh, so
 * its widgets hold none of these rules.
 */
#include "Kestrove/Requests/ShareWithClientModel.h"

#include "KestroveKit/Copy/CopyConcourseShare.h"

namespace kestrove::app {

namespace SC = Copy::Concourse::Share;

ShareSendPlan shareSendPlan(ShareSendMode mode, const std::optional<ConcourseShareDraft>& draft,
                            const ConcourseShare* share, bool sending)
{
    // A second click during a send ends here, as does one before the share has come.
    if (!share || !draft || sending) return {};
    std::optional<ConcourseShareChange> change = draft->change(*share);
    if (mode == ShareSendMode::keepInternal) {
        if (!change) return {ShareSendStep::dismiss, {}};
        return {ShareSendStep::send, *change};
    }
    // Sharing and saving wait until the server has finished writing; keeping internal was answered
    // above and does not wait.
    if (share->writing) return {};
    ConcourseShareChange sent = change.value_or(ConcourseShareChange{});
    // Set even when the share is already shared, so the change is never empty on this path.
    sent.shared = true;
    return {ShareSendStep::send, sent};
}

ShareTitle shareTitle(const ConcourseShare& share)
{
    const std::string& company = share.client.companyName;
    if (share.shared) return {SC::canSeeThis(company), std::string(SC::savingChangesAtOnce)};
    return {SC::showThisTo(company), std::string(SC::seeNothingUntilShared)};
}

std::string shareSignText(const ConcourseShare& share) { return SC::completeSubtitle(share.identifier); }

std::string shareNote(const ConcourseShare& share)
{
    if (share.writing) return std::string(SC::claudeIsWriting);
    if (!share.wording) return std::string(SC::claudeDidntWrite);
    switch (*share.wording) {
    case ConcourseShare::Wording::claude: return std::string(SC::claudeWroteThis);
    case ConcourseShare::Wording::person: return std::string(SC::teamEditedThis);
    }
    // Reached only by a value outside the two named ones, which then reads as no wording at all.
    return std::string(SC::claudeDidntWrite);
}

std::optional<std::string> shareToast(ShareSendMode mode, const std::string& company)
{
    switch (mode) {
    case ShareSendMode::share: return SC::sharedWithToast(company);
    case ShareSendMode::save: return SC::savedSeesItNow(company);
    case ShareSendMode::keepInternal: break;
    }
    return std::nullopt;
}

bool shareBusy(bool sending, const ConcourseShare* share) { return sending || (share && share->writing); }

bool shareRefillsDraft(const std::optional<ConcourseShareDraft>& draft,
                       const std::optional<ConcourseShareDraft>& filled)
{
    // With "A" filled in and "AB" typed the two differ and the user's text stays; typed back to
    // "A" they are equal, and the next share from the server fills in again.
    return !draft || draft == filled;
}

bool shareShowsInPlace(const std::optional<ConcourseRefusal>& refusal)
{
    // The sheet's failed method relies on just these two fields passing: it sends the focus to the
    // try address whenever the field is not the headline.
    return refusal && (refusal->field == ConcourseRefusal::Field::headline ||
                       refusal->field == ConcourseRefusal::Field::tryURL);
}

} // namespace kestrove::app
