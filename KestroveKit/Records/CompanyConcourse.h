#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectClient.h"
#include "KestroveKit/Records/URL.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// Closed: work signed some other way must not be shown as one of these.
KESTROVE_STRING_ENUM(ConcourseSignature, (people, "people"), (team, "team"));

struct ConcourseBrand {
    std::string name;
    // Normally "#RRGGBB"; the server decides what it takes.
    std::optional<std::string> colour;
    ConcourseSignature signsAs = ConcourseSignature::people;
    std::optional<URL> logoURL;
    std::optional<std::string> logoFilename;
    // Complete (a logo and a colour): the portal can be turned on only then.
    bool ready = false;

    bool hasLogo() const noexcept { return logoURL.has_value(); }
    // White text is readable on the stored colour.
    bool colourIsReadable() const;
    // The typed colour's normal form when it is a colour, else the stored colour.
    std::optional<std::string> shownColour(const std::optional<std::string>& typed) const;
};
KESTROVE_RECORD(ConcourseBrand, (name, colour, signsAs, logoURL, logoFilename, ready));
KESTROVE_FIELD_RULES(ConcourseBrand, {.field = "logoURL", .key = "logoUrl"});

struct ConcourseEmails {
    // The sender's display name.
    std::optional<std::string> from;
    std::optional<bool> weeklyOn;
    // 0 Sunday ... 6 Saturday.
    std::int64_t weeklyDay = 1;
    // "HH:MM" on the 24-hour clock, in `timeZone`.
    std::string weeklyTime;
    std::string timeZone;
};
KESTROVE_RECORD(ConcourseEmails, (from, weeklyOn, weeklyDay, weeklyTime, timeZone));

// One Project in the company's portal list.
struct ConcourseProject {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> clientCompanyName;
    std::optional<std::string> clientFacingName;
    bool open = false;
    std::int64_t clientPeopleCount = 0;
    std::optional<std::int64_t> requestsToRead;

    // The client-facing name when given, even empty; else the Project's own name.
    std::string shownName() const { return clientFacingName.value_or(name); }
};
KESTROVE_RECORD(ConcourseProject,
                (id, name, clientCompanyName, clientFacingName, open, clientPeopleCount, requestsToRead));

// The company's client portal.
struct CompanyConcourse {
    bool on = false;
    std::string address;
    ConcourseBrand brand;
    std::vector<ConcourseProject> projects;
    std::optional<ConcourseEmails> emails;

    std::int64_t openProjectCount() const noexcept;
};
KESTROVE_RECORD(CompanyConcourse, (on, address, brand, projects, emails));

// A person on the client's side of one Project.
struct ClientPerson {
    std::int64_t id = 0;
    std::string name;
    std::string emailAddress;
    std::optional<Instant> lastSeenAt;
    std::optional<bool> weeklyEmail;
    // The person turned the weekly e-mail off themselves.
    std::optional<bool> weeklyStopped;
    // Goes when the Project is opened to the client.
    std::optional<bool> inviteWaiting;

    // The first word of the name; the whole name when it has no word.
    std::string firstName() const;
    // The first letters of the first and last words, upper-cased.
    std::string initials() const;
    Person person() const;
};
KESTROVE_RECORD(ClientPerson, (id, name, emailAddress, lastSeenAt, weeklyEmail, weeklyStopped, inviteWaiting));

KESTROVE_ENVELOPE(ClientPersonEnvelope, clientPerson, ClientPerson);

// One Project's client settings.
struct ProjectConcourse {
    bool open = false;
    // The company's portal is on.
    bool concourseOn = false;
    std::optional<bool> weeklyOn;
    std::optional<std::string> clientCompanyName;
    std::optional<std::string> clientFacingName;
    std::optional<std::string> testSiteUrl;
    std::optional<ConcourseBrand> brand;
    std::vector<ClientPerson> clientPeople;
    std::optional<Person> requestReader;
    // When not true the requests go to the Project's lead.
    std::optional<bool> requestReaderChosen;
    std::optional<Person> requestLead;
    std::optional<std::int64_t> requestsToRead;

    std::string nameForClient(std::string_view projectName) const
    {
        return clientFacingName ? *clientFacingName : std::string(projectName);
    }
    bool visibleToClient() const noexcept { return open && concourseOn; }
};
KESTROVE_RECORD(ProjectConcourse, (open, concourseOn, weeklyOn, clientCompanyName, clientFacingName, testSiteUrl,
                                   brand, clientPeople, requestReader, requestReaderChosen, requestLead,
                                   requestsToRead));

struct ConcourseSample {
    // The address the sample went to (the signed-in user's own).
    std::string sentTo;
};
KESTROVE_RECORD(ConcourseSample, (sentTo));

// A link that opens the portal as one of the Project's client people sees it.
struct ConcoursePreviewLink {
    URL url;
    Person client;
};
KESTROVE_RECORD(ConcoursePreviewLink, (url, client));

// A change to the company's portal; only the members that are set are sent.
struct ConcourseBrandChange {
    std::optional<std::string> name = std::nullopt;
    std::optional<std::string> colour = std::nullopt;
    std::optional<ConcourseSignature> signsAs = std::nullopt;
    std::optional<bool> on = std::nullopt;
    std::optional<std::string> emailFrom = std::nullopt;
    std::optional<bool> weeklyOn = std::nullopt;
    std::optional<std::int64_t> weeklyDay = std::nullopt;
    std::optional<std::string> weeklyTime = std::nullopt;
    std::optional<std::string> timeZone = std::nullopt;

    JSONValue body() const;

    friend bool operator==(const ConcourseBrandChange&, const ConcourseBrandChange&) = default;
};

// A change to one Project's client settings. A reader choice of `lead` is sent as an explicit
// null; no choice leaves the reader alone.
struct ProjectConcourseChange {
    std::optional<std::string> clientCompanyName = std::nullopt;
    std::optional<std::string> clientFacingName = std::nullopt;
    std::optional<bool> open = std::nullopt;
    std::optional<std::string> testSiteURL = std::nullopt;
    std::optional<RequestReaderChoice> requestReader = std::nullopt;

    JSONValue body() const;

    friend bool operator==(const ProjectConcourseChange&, const ProjectConcourseChange&) = default;
};

struct NewClientPerson {
    std::string name;
    std::string emailAddress;

    friend bool operator==(const NewClientPerson&, const NewClientPerson&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::ConcourseBrandChange> {
    std::size_t operator()(const kestrove::ConcourseBrandChange& change) const noexcept;
};
template <>
struct std::hash<kestrove::ProjectConcourseChange> {
    std::size_t operator()(const kestrove::ProjectConcourseChange& change) const noexcept;
};
template <>
struct std::hash<kestrove::NewClientPerson> {
    std::size_t operator()(const kestrove::NewClientPerson& person) const noexcept;
};
