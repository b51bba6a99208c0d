/*
 * Derives what is shown of a client person and a brand, and builds the bodies and hashes of the
 * changes a user makes to them. First name and initials both rest on one word splitter, and the
 * person record reuses those initials. In the change bodies a field that is not set leaves no key,
 * while a set field is sent even when it is false or empty. The hashes feed their fields in a
 * fixed order through shared helpers.
 */
#include "KestroveKit/Records/CompanyConcourse.h"

#include "KestroveKit/Records/ConcourseColour.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove {

namespace {

// The name's words, split at every Unicode white space, empty pieces dropped.
std::vector<std::string> words(std::string_view name)
{
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t i = 0; i < name.size();) {
        // Decoding whole characters lets white space of several bytes be recognised and keeps a
        // letter of several bytes in one piece.
        const auto [c, length] = platform::decodeCharacter(name, i);
        if (platform::isWhiteSpace(c, platform::WhiteSpace::unicode)) {
            // A run of spaces, or a leading one, finds nothing collected and adds no empty word.
            if (!current.empty())
                pieces.push_back(std::move(current));
            // A moved-from string has no defined content, so it must be cleared before the next
            // word is collected.
            current.clear();
        } else {
            current.append(name.substr(i, length));
        }
        // Steps over all bytes of the character; the loop needs a length of at least 1 to move on.
        i += length;
    }
    // The last word has no white space after it to close it, so it is added here.
    if (!current.empty())
        pieces.push_back(std::move(current));
    return pieces;
}

template <class T>
void feedOptional(Hasher& hasher, const std::optional<T>& value)
{
    coding::feedValue(hasher, value);
}

} // namespace

bool ConcourseBrand::colourIsReadable() const { return ConcourseColour::isReadable(colour); }

std::optional<std::string> ConcourseBrand::shownColour(const std::optional<std::string>& typed) const
{
    // Typed text wins only once it can be normalized; until then, as with a half-typed colour, the
    // stored one stays in view.
    if (auto normal = ConcourseColour::normalized(typed))
        return normal;
    return colour;
}

std::int64_t CompanyConcourse::openProjectCount() const noexcept
{
    return std::count_if(projects.begin(), projects.end(), [](const ConcourseProject& p) { return p.open; });
}

std::string ClientPerson::firstName() const
{
    const auto pieces = words(name);
    // A name that is empty or only white space has no words and comes back as it is.
    return pieces.empty() ? name : pieces.front();
}

std::string ClientPerson::initials() const
{
    const auto pieces = words(name);
    if (pieces.empty())
        return "";
    // Takes the first and last words and skips those between: "Ana Maria Lopez" gives "AL", and
    // "Ana" alone gives "A", not "AA".
    std::string result = platform::uppercased(platform::prefixCharacters(pieces.front(), 1));
    if (pieces.size() >= 2)
        result += platform::uppercased(platform::prefixCharacters(pieces.back(), 1));
    return result;
}

Person ClientPerson::person() const { return Person{id, name, initials(), ActorKind::human}; }

JSONValue ConcourseBrandChange::body() const
{
    std::vector<JSONValue::Member> members;
    if (name)
        members.emplace_back("name", *name);
    if (colour)
        members.emplace_back("colour", *colour);
    if (signsAs)
        members.emplace_back("signs_as", rawValue(*signsAs));
    // Tests whether a choice was made, so false is sent and can switch the setting off.
    if (on)
        members.emplace_back("on", *on);
    if (emailFrom)
        members.emplace_back("email_from", *emailFrom);
    if (weeklyOn)
        members.emplace_back("weekly_on", *weeklyOn);
    if (weeklyDay)
        members.emplace_back("weekly_day", *weeklyDay);
    if (weeklyTime)
        members.emplace_back("weekly_time", *weeklyTime);
    if (timeZone)
        members.emplace_back("time_zone", *timeZone);
    return JSONValue::object(std::move(members));
}

JSONValue ProjectConcourseChange::body() const
{
    std::vector<JSONValue::Member> members;
    if (clientCompanyName)
        members.emplace_back("client_company_name", *clientCompanyName);
    if (clientFacingName)
        members.emplace_back("client_facing_name", *clientFacingName);
    if (open)
        members.emplace_back("open", *open);
    if (testSiteURL)
        members.emplace_back("test_site_url", *testSiteURL);
    // The reader has three cases: no choice leaves the key out, a choice without a person sends
    // null, and a choice of person 7 sends 7. Dropping the null would make the second case look
    // like no change.
    if (requestReader) {
        const auto id = requestReader->personId();
        members.emplace_back("request_reader_id", id ? JSONValue(*id) : JSONValue());
    }
    return JSONValue::object(std::move(members));
}

} // namespace kestrove

std::size_t std::hash<kestrove::ConcourseBrandChange>::operator()(const kestrove::ConcourseBrandChange& c) const noexcept
{
    kestrove::Hasher hasher;
    // The order is part of the result: the same text as name or as colour is fed at a different
    // place.
    kestrove::feedOptional(hasher, c.name);
    kestrove::feedOptional(hasher, c.colour);
    kestrove::feedOptional(hasher, c.signsAs);
    kestrove::feedOptional(hasher, c.on);
    kestrove::feedOptional(hasher, c.emailFrom);
    kestrove::feedOptional(hasher, c.weeklyOn);
    kestrove::feedOptional(hasher, c.weeklyDay);
    kestrove::feedOptional(hasher, c.weeklyTime);
    kestrove::feedOptional(hasher, c.timeZone);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::ProjectConcourseChange>::operator()(const kestrove::ProjectConcourseChange& c) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::feedOptional(hasher, c.clientCompanyName);
    kestrove::feedOptional(hasher, c.clientFacingName);
    kestrove::feedOptional(hasher, c.open);
    kestrove::feedOptional(hasher, c.testSiteURL);
    // Presence is fed first, so no choice at all is told apart from a choice that names nobody.
    hasher.feedBool(c.requestReader.has_value());
    if (c.requestReader)
        hasher.feed(std::hash<kestrove::RequestReaderChoice>{}(*c.requestReader));
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::NewClientPerson>::operator()(const kestrove::NewClientPerson& person) const noexcept
{
    kestrove::Hasher hasher;
    // Both texts go in, so two people who share a name but not an address are told apart.
    kestrove::feedText(hasher, person.name);
    kestrove::feedText(hasher, person.emailAddress);
    return static_cast<std::size_t>(hasher.result());
}
