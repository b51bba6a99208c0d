/*
 * Holds the account's preference fallbacks, its copy-and-change company edits, the JSON coding of
 * the session grant and the password-reset rules. The edits return a new Account and leave the
 * original untouched. The hashes at the end cover the same fields as the types' equality and must
 * change with it.
 */
#include "KestroveKit/Records/Account.h"

#include "Platform/Text.h"

#include <algorithm>
#include <cmath>
#include <chrono>

namespace kestrove {

namespace {

// The wire shape of a grant; the public type keeps the token out of every writing and comparison.
struct SessionGrantWire {
    std::string token;
    Account user;
};
KESTROVE_RECORD(SessionGrantWire, (token, user));

} // namespace

bool Account::clarifyTasks() const noexcept { return settings ? settings->clarifyTasks : true; }

// False without settings and also when the placement is unset, since an empty optional never
// equals a value.
bool Account::addsNewTasksAtBottom() const noexcept
{
    return settings && settings->newTaskPlacement == NewTaskPlacement::bottom;
}

ProjectTab Account::projectTab() const noexcept
{
    if (settings && settings->projectTab && *settings->projectTab != ProjectTab::unknown)
        return *settings->projectTab;
    return ProjectTab::overview;
}

Account Account::addingCompany(const CompanyRef& company) const
{
    Account result = *this;
    // Only ids are compared, so a listed company with an outdated name is not refreshed here;
    // replacingCompany() does that.
    const bool listed = std::any_of(companies.begin(), companies.end(),
                                    [&](const CompanyRef& c) { return c.id == company.id; });
    if (!listed)
        result.companies.push_back(company);
    return result;
}

Account Account::replacingCompany(const CompanyRef& company) const
{
    Account result = *this;
    for (CompanyRef& c : result.companies)
        if (c.id == company.id)
            c = company;
    return result;
}

// Decodes through the private wire record, then moves both fields into the public type.
SessionGrant JSONCoding<SessionGrant>::decode(const JSONValue& value, const CodingPath& path)
{
    SessionGrantWire wire = coding::decodeValue<SessionGrantWire>(value, path);
    return SessionGrant{std::move(wire.token), std::move(wire.user)};
}

JSONValue JSONCoding<SessionGrant>::encode(const SessionGrant& grant)
{
    // The token is a credential: whatever writes a grant out gets the account alone.
    return JSONValue::object({{"user", encodeRecord(grant.user)}});
}

namespace PasswordReset {

int secondsUntilResend(std::optional<Instant> sentAt, Instant now)
{
    if (!sentAt)
        return 0;
    const double elapsed = std::chrono::duration<double>(now - *sentAt).count();
    // Rounds up so that 0 appears only once the full interval has passed: 59.2 seconds after
    // sending, 0.8 is left and reads as 1.
    const double left = std::ceil(resendInterval - elapsed);
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string normalizedCode(std::string_view code)
{
    // Upper-casing has to come first, because the filter below would drop lower-case letters.
    const std::string upper = platform::uppercased(code);
    std::string kept;
    for (char c : upper)
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            kept.push_back(c);
    return kept;
}

} // namespace PasswordReset

} // namespace kestrove

std::size_t std::hash<kestrove::RegistrationChoice>::operator()(const kestrove::RegistrationChoice& choice) const noexcept
{
    kestrove::Hasher hasher;
    // The index separates the alternatives: a new company named "X" and an invitation with code
    // "X" feed different values.
    hasher.feed(choice.value.index());
    std::visit(
        [&](const auto& payload) {
            // Chosen at compile time by whether the payload has a `name`; a further alternative
            // needs a `name` or a `code` to compile.
            if constexpr (requires { payload.name; })
                hasher.feedBytes(payload.name);
            else
                hasher.feedBytes(payload.code);
        },
        choice.value);
    return static_cast<std::size_t>(hasher.result());
}

// The password is fed too because equality compares it. The choice goes in through its own hash.
std::size_t std::hash<kestrove::NewRegistration>::operator()(const kestrove::NewRegistration& registration) const noexcept
{
    kestrove::Hasher hasher;
    hasher.feedBytes(registration.name);
    hasher.feedBytes(registration.emailAddress);
    hasher.feedBytes(registration.password);
    hasher.feed(std::hash<kestrove::RegistrationChoice>{}(registration.choice));
    return static_cast<std::size_t>(hasher.result());
}
