/*
 * Works out when the next brief e-mail is due and turns a settings change into its request body.
 */
#include "KestroveKit/Records/BriefSettings.h"

#include "KestroveKit/Records/CompanyRef.h"

namespace kestrove {

std::optional<Instant> BriefSettings::nextEmailAt(const std::optional<CompanyRef>& company) const
{
    if (!email)
        return std::nullopt;
    // Only an explicit false from the company stops the mail; no company, or a company without the
    // setting, counts as on.
    if (!company || company->briefEmail.value_or(true))
        return nextAt;
    return std::nullopt;
}

JSONValue BriefSettingsChange::body() const
{
    std::vector<JSONObject::Member> members;
    // Presence is tested, not the value, so switching the e-mail off still sends false.
    if (email)
        members.emplace_back("email", JSONValue(*email));
    if (time)
        members.emplace_back("time", JSONValue(*time));
    if (quiet)
        members.emplace_back("quiet", JSONValue(rawValue(*quiet)));
    if (timeZone)
        members.emplace_back("time_zone", JSONValue(*timeZone));
    if (shippedInReview)
        members.emplace_back("shipped_in_review", JSONValue(*shippedInReview));
    if (shippedCompleted)
        members.emplace_back("shipped_completed", JSONValue(*shippedCompleted));
    return JSONValue::object(std::move(members));
}

} // namespace kestrove
