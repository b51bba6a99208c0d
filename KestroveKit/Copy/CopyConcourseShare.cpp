/*
 * Builds the texts for sharing finished work and for inviting a client's people. Simple sentences
 * go through affix, which wraps one name in fixed words; the rest choose a form by count, date or
 * signature. Sharing times take two steps: when turns an instant into a phrase, and sharedWithWhen
 * sets such a phrase after the client's name. The functions share no state.
 */
#include "KestroveKit/Copy/CopyConcourseShare.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

namespace kestrove::Copy {

// Adds no spaces of its own, so callers put them in the prefix or suffix: "Show this to " and "?"
// around "Larkfield Ltd" give "Show this to Larkfield Ltd?".
std::string affix(std::string_view text, std::string_view prefix, std::string_view suffix)
{
    std::string result(prefix);
    result += text;
    result += suffix;
    return result;
}

namespace Concourse::Share {

std::string completeSubtitle(std::string_view taskTitle) { return std::string(taskTitle) + " · Complete · Concourse"; }

std::string showThisTo(std::string_view clientName) { return affix(clientName, "Show this to ", "?"); }

std::string canSeeThis(std::string_view clientName) { return std::string(clientName) + " can see this."; }

std::string shareWith(std::string_view clientName) { return "Share with " + std::string(clientName); }

std::string sharedWithToast(std::string_view clientName) { return affix(clientName, "Shared with ", "."); }

std::string savedSeesItNow(std::string_view clientName) { return affix(clientName, "Saved. ", " sees it now."); }

std::string askedForIt(const std::vector<std::string>& names) { return nameList(names) + " asked for it"; }

std::string stoppedSharing(std::string_view clientName) { return affix(clientName, "Stopped sharing with ", "."); }

std::string sharedWithWhen(std::string_view clientName, std::string_view whenText)
{
    // The phrase follows a single space, so it has to read on from the name, as "at noon" or
    // "yesterday" do.
    return "Shared with " + std::string(clientName) + " " + std::string(whenText);
}

std::string when(platform::Instant date, platform::Instant now, const platform::Calendar& calendar)
{
    const int days = calendar.daysBetween(date, now);
    // 0 days gives a time and 1 gives "yesterday"; other values, negative ones included, fall
    // through to the date.
    if (days == 0) {
        const platform::LocalDateTime local = calendar.local(date);
        // Only the hour and minute are compared, so the whole minute from 12:00 reads "at noon".
        if (local.hour == 12 && local.minute == 0) {
            return "at noon";
        }
        // The remainder is 0 at midnight and at noon, where a 12-hour clock shows 12. So 0:07
        // gives "at 12:07 AM", and 15:05 gives "at 3:05 PM" with the minute padded to two digits.
        const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
        return "at " + std::to_string(hour12) + ":" + (local.minute < 10 ? "0" : "") + std::to_string(local.minute) +
               (local.hour < 12 ? " AM" : " PM");
    }
    if (days == 1) {
        return "yesterday";
    }
    // The locale is fixed, so the wording doesn't follow the user's own. The calendar's identifier
    // is passed so that the date is taken in the same zone as the time above. The skeleton has no
    // year.
    return "on " + platform::formatDateSkeleton(date, "dMMM", "en_GB", calendar.identifier());
}

std::string seenBy(const std::vector<std::string>& names)
{
    switch (names.size()) {
    case 0:
        return "Not seen yet";
    case 1:
        return names[0] + " has seen it";
    case 2:
        return names[0] + " and " + names[1] + " have seen it";
    default:
        // Reached with three names or more, so the rest are at least two and "others" is right:
        // three names give the first "and 2 others".
        return names[0] + " and " + std::to_string(names.size() - 1) + " others have seen it";
    }
}

// The parameter hides the constant of the same name, so Share:: is needed to reach the text
// instead of the bool.
std::string writtenNote(bool edited) { return std::string(edited ? Share::edited : Share::writtenWithEntry); }

} // namespace Concourse::Share

namespace Concourse::Invite {

std::string titleWithDetail(std::string_view title, std::string_view detail)
{
    // The trimmed detail is both tested and shown; the title is used as passed.
    const std::string trimmed = platform::trimmed(detail, platform::WhiteSpace::unicode);
    if (trimmed.empty()) {
        return std::string(title);
    }
    return std::string(title) + " · " + trimmed;
}

std::string whoCanSee(std::int64_t peopleCount, std::string_view clientName)
{
    if (peopleCount > 0) {
        return std::to_string(peopleCount) + (peopleCount == 1 ? " person" : " people") + " from " +
               std::string(clientName) + " can see it now.";
    }
    return "No one from " + std::string(clientName) + " can see it yet.";
}

std::string signature(ConcourseSignature signature, const std::optional<std::string>& personName,
                      std::string_view brandName)
{
    // The team form ignores the person. In the other form a missing name gives an empty text, not
    // the brand.
    if (signature == ConcourseSignature::team) {
        return "The " + std::string(brandName) + " team";
    }
    return personName.value_or("");
}

std::string seeWhatWeAreDoing(std::string_view projectName)
{
    return affix(projectName, "See what we are doing on ", ".");
}

std::string invitedYou(std::string_view inviter)
{
    return std::string(inviter) +
           " invited you. You will see finished work as it arrives, what is on the way, and you can ask for more.";
}

std::string openButton(std::string_view projectName) { return "Open " + std::string(projectName); }

std::string invitedToast(std::string_view nameOrAddress) { return affix(nameOrAddress, "Invited ", "."); }

std::string emailGoesWhenOpen(std::string_view projectName)
{
    return affix(projectName, "Their email goes when you open ", ".");
}

std::string addedWaits(std::string_view nameOrAddress)
{
    // The suffix starts with the full stop that ends the first sentence, so the name has to come
    // without one.
    return affix(nameOrAddress, "Added ", ". Their invite goes when you open it.");
}

} // namespace Concourse::Invite

} // namespace kestrove::Copy
