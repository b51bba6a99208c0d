/*
 * Builds the Concourse settings texts that depend on a flag, a count or a name. The functions
 * share no state and can be called in any order; each result follows from the arguments alone.
 * Where several conditions could hold at once, the order of the tests decides which sentence wins.
 * Views are copied into a std::string before joining, because a literal and a view can't be added
 * with +.
 */
#include "KestroveKit/Copy/CopyConcourse.h"

#include <algorithm>

namespace kestrove::Copy::Concourse {

std::string pageTitle(std::string_view companyName) { return "Concourse · " + std::string(companyName); }

std::string headerLine(bool on, std::string_view brandName)
{
    if (on) {
        return "Clients see " + std::string(brandName) + ", not Kestrove.";
    }
    return "Show clients their work, in your name.";
}

std::string statusLine(bool on, bool brandReady, std::int64_t openCount, std::int64_t clientProjectCount)
{
    // While Concourse is off the counts aren't read; the brand alone picks the sentence.
    if (!on) {
        return brandReady ? "Your brand is ready. Turn it on when you are."
                          : "Add a logo and a colour, then turn it on.";
    }
    // Tested before the sentence with counts, so it never reads "0 of 0". With 1 open of 3 the
    // result is "1 of 3 client Projects are open.", with 1 of 1 it is "1 of 1 client Project is
    // open."
    if (clientProjectCount == 0) {
        return "No Project has a client yet.";
    }
    return std::to_string(openCount) + " of " + std::to_string(clientProjectCount) + " client Project" +
           (clientProjectCount == 1 ? " is" : "s are") + " open.";
}

std::string useColour(std::string_view colourText) { return "Use " + std::string(colourText); }

std::string signatureChoice(ConcourseSignature signature, std::string_view brandName)
{
    if (signature == ConcourseSignature::team) {
        return "The " + std::string(brandName) + " team";
    }
    return "People by name";
}

std::string signatureDetail(bool byName)
{
    if (byName) {
        // The name in the quotes is a fixed sample; byName carries no name to put there.
        return "Clients read \u201CBuilt by Maren Holloway\u201D on finished work. Choose the team to show no one's "
               "name.";
    }
    return "Whether clients see who did each piece of work, or only your team's name.";
}

std::optional<std::string> brandMissing(bool hasLogo, bool hasColour)
{
    if (hasLogo && hasColour) {
        return std::nullopt;
    }
    // Past the first test at least one part is missing, so having the logo means the colour is
    // what's left.
    if (hasLogo) {
        return "Needs a colour.";
    }
    if (hasColour) {
        return "Needs a logo.";
    }
    return "Needs a logo and a colour.";
}

std::string signInAddress(std::string_view address)
{
    return "Clients sign in at " + std::string(address) + " and see your brand, not Kestrove.";
}

std::string weekdayName(int index)
{
    static constexpr std::array<std::string_view, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
    // The check is made on the signed index, before the cast. Cast first, -1 would become a huge
    // std::size_t, and names[] doesn't check its bounds.
    if (index < 0 || index >= static_cast<int>(names.size())) {
        return {};
    }
    return std::string(names[static_cast<std::size_t>(index)]);
}

std::string timeLabel(std::string_view clockText)
{
    // The empty test has to come first, since front() on an empty view is undefined. "00:30"
    // becomes "0:30" and "10:05" stays as it is.
    if (!clockText.empty() && clockText.front() == '0') {
        clockText.remove_prefix(1);
    }
    return std::string(clockText);
}

std::string sentSample(std::string_view address) { return "Sent a sample to " + std::string(address) + "."; }

std::string timeZoneLabel(std::string_view zoneIdentifier)
{
    std::string label(zoneIdentifier);
    // "America/New_York" reads "America/New York"; the slash stays.
    std::replace(label.begin(), label.end(), '_', ' ');
    return label;
}

std::string turnedItOff(std::string_view name) { return std::string(name) + " turned it off"; }

std::string clientCell(std::string_view clientName, bool open, std::int64_t peopleCount)
{
    std::string cell(clientName);
    // A closed Project hides the people count, even when people are already there.
    if (!open) {
        return cell + " · not open";
    }
    if (peopleCount <= 0) {
        return cell + " · no one yet";
    }
    return cell + " · " + std::to_string(peopleCount) + (peopleCount == 1 ? " person" : " people");
}

std::string requestsToRead(std::int64_t count)
{
    if (count == 0) {
        return "Nothing";
    }
    return std::to_string(count) + (count == 1 ? " request" : " requests") + " to read";
}

} // namespace kestrove::Copy::Concourse
