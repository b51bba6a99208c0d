#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {

// The signed-in person's saved preferences.
struct PersonalSettings {
    bool clarifyTasks = true;
    std::optional<NewTaskPlacement> newTaskPlacement;
    std::optional<ProjectTab> projectTab;
};
KESTROVE_RECORD(PersonalSettings, (clarifyTasks, newTaskPlacement, projectTab));

// The signed-in user: the person's fields, the sign-in address, the companies in the server's
// order and the saved preferences.
struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    ActorKind kind = ActorKind::unknown;
    std::string emailAddress;
    std::vector<CompanyRef> companies;
    std::optional<PersonalSettings> settings;

    // Without saved settings the app clarifies captured Tasks.
    bool clarifyTasks() const noexcept;
    bool addsNewTasksAtBottom() const noexcept;
    // A tab the app does not know opens the overview.
    ProjectTab projectTab() const noexcept;
    // A company already listed (by id) stays as it is.
    Account addingCompany(const CompanyRef& company) const;
    // Every entry with the company's id takes the new value; nothing is appended.
    Account replacingCompany(const CompanyRef& company) const;
};
KESTROVE_RECORD(Account, (id, name, initials, kind, emailAddress, companies, settings));

KESTROVE_ENVELOPE(AccountEnvelope, user, Account);

// The answer of sign-in, registration and password reset. The token is a credential: it is never
// written out, shown or logged, so the grant has no JSON writing and no equality.
struct SessionGrant {
    std::string token;
    Account user;
};

template <>
struct JSONCoding<SessionGrant> {
    static SessionGrant decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const SessionGrant& grant);
};

// How a new account finds its company.
struct RegistrationChoice {
    struct NewCompany {
        std::string name;
        friend bool operator==(const NewCompany&, const NewCompany&) = default;
    };
    struct Invitation {
        std::string code;
        friend bool operator==(const Invitation&, const Invitation&) = default;
    };

    static RegistrationChoice newCompany(std::string name) { return {NewCompany{std::move(name)}}; }
    static RegistrationChoice invitation(std::string code) { return {Invitation{std::move(code)}}; }

    std::variant<NewCompany, Invitation> value;

    friend bool operator==(const RegistrationChoice&, const RegistrationChoice&) = default;
};

// What the user enters to create an account.
struct NewRegistration {
    std::string name;
    std::string emailAddress;
    std::string password;
    RegistrationChoice choice;

    friend bool operator==(const NewRegistration&, const NewRegistration&) = default;
};

// The rules of the password-reset screen.
namespace PasswordReset {

// Seconds before another code may be requested.
inline constexpr double resendInterval = 60.0;

// Whole seconds left before another code may be requested; never negative, 0 when none was sent.
int secondsUntilResend(std::optional<Instant> sentAt, Instant now);

// Upper-cased, then only ASCII letters and digits kept, so "ab-12 cd\n" reads as "AB12CD".
std::string normalizedCode(std::string_view code);

} // namespace PasswordReset

} // namespace kestrove

template <>
struct std::hash<kestrove::RegistrationChoice> {
    std::size_t operator()(const kestrove::RegistrationChoice& choice) const noexcept;
};

template <>
struct std::hash<kestrove::NewRegistration> {
    std::size_t operator()(const kestrove::NewRegistration& registration) const noexcept;
};
