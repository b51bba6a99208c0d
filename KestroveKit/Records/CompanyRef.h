#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// Closed on purpose: a role the app does not know must not be mistaken for a weaker or
// stronger one, so it fails the whole answer.
KESTROVE_STRING_ENUM(CompanyRole, (admin, "admin"), (member, "member"), (guest, "guest"));

KESTROVE_STRING_ENUM(InvitationStatus, (pending, "pending"), (accepted, "accepted"), (expired, "expired"),
                     (cancelled, "cancelled"));

// A company as the signed-in user sees it.
struct CompanyRef {
    std::int64_t id = 0;
    std::string name;
    CompanyRole role = CompanyRole::member;
    std::optional<Person> invitedBy;
    std::optional<std::int64_t> membershipId;
    // Absent when the server does not report it.
    std::optional<bool> briefEmail;

    bool isGuest() const noexcept { return role == CompanyRole::guest; }
};
KESTROVE_RECORD(CompanyRef, (id, name, role, invitedBy, membershipId, briefEmail));

// One membership of a company; `id` is the membership's, not the person's.
struct CompanyMember {
    std::int64_t id = 0;
    Person user;
    std::optional<std::string> emailAddress;
    CompanyRole role = CompanyRole::member;
    Instant joinedAt{};
};
KESTROVE_RECORD(CompanyMember, (id, user, emailAddress, role, joinedAt));

struct InvitationInvitedProject {
    std::int64_t id = 0;
    std::string name;
    std::string key;
};
KESTROVE_RECORD(InvitationInvitedProject, (id, name, key));

// An invitation into a company, or as a guest into Projects. Without an address it is a shared
// code that anyone may use.
struct Invitation {
    using InvitedProject = InvitationInvitedProject;

    std::int64_t id = 0;
    std::optional<std::string> emailAddress;
    std::optional<CompanyRole> role;
    std::optional<InvitedProject> project;
    std::optional<std::vector<InvitedProject>> projects;
    Person invitedBy;
    InvitationStatus status = InvitationStatus::pending;
    Instant expiresAt{};
    std::optional<Instant> acceptedAt;
    std::optional<Person> acceptedBy;
    std::optional<std::string> code;
    std::optional<bool> emailSent;

    // `projects` when sent (even empty), else the single `project`, else nothing.
    std::vector<InvitedProject> invitedProjects() const;
    bool includesProject(std::int64_t projectId) const;
};
KESTROVE_RECORD(Invitation, (id, emailAddress, role, project, projects, invitedBy, status, expiresAt, acceptedAt,
                             acceptedBy, code, emailSent));

KESTROVE_ENVELOPE(CompaniesEnvelope, companies, std::vector<CompanyRef>);
KESTROVE_ENVELOPE(CompanyEnvelope, company, CompanyRef);
KESTROVE_ENVELOPE(CompanyMembershipsEnvelope, memberships, std::vector<CompanyMember>);
KESTROVE_ENVELOPE(CompanyMembershipEnvelope, membership, CompanyMember);
KESTROVE_ENVELOPE(InvitationsEnvelope, invitations, std::vector<Invitation>);
KESTROVE_ENVELOPE(InvitationEnvelope, invitation, Invitation);

} // namespace kestrove
