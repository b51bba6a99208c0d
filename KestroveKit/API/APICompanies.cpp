// Builders of registration, companies, their members and invitations, a Project's guests and the
// company's AI.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"

#include <type_traits>
#include <variant>

namespace kestrove {

using namespace API::detail;

namespace {

// Creating, renaming, changing the brief email and accepting an invitation all answer one company
// in the same envelope.
Endpoint<CompanyRef> answeringCompany(HTTPMethod method, std::string path)
{
    return Endpoint<CompanyRef>(method, std::move(path), decodeInEnvelope<CompanyEnvelope>());
}

// Always a POST, used for both company and guest invitations; the two differ in path and body.
Endpoint<Invitation> answeringInvitation(std::string path)
{
    return Endpoint<Invitation>(HTTPMethod::post, std::move(path), decodeInEnvelope<InvitationEnvelope>());
}

// For deletions whose answer carries nothing to decode: members, company invitations and guest
// invitations.
Endpoint<NoContent> removing(std::string path)
{
    return Endpoint<NoContent>(HTTPMethod::delete_, std::move(path), decodeNoContent());
}

// Reading, changing and removing the key share one path and differ by method, and each answers the
// CompanyAI, the DELETE included.
Endpoint<CompanyAI> answeringAI(HTTPMethod method, std::int64_t companyId)
{
    return Endpoint<CompanyAI>(method, sub(companyPath(companyId), "ai"), decodeInEnvelope<CompanyAIEnvelope>());
}

std::string guestInvitationsPath(std::string_view projectRef)
{
    return sub(projectPath(projectRef), "guest_invitations");
}

} // namespace

// The trailing underscore is needed because register is a reserved word in C++. The fields stand
// at the top level of the body, without an envelope.
Endpoint<SessionGrant> API::register_(const NewRegistration& registration)
{
    JSONObject body;
    body.set("name", JSONValue(registration.name));
    body.set("email_address", JSONValue(registration.emailAddress));
    body.set("password", JSONValue(registration.password));
    // Exactly one of "company_name" and "invitation_code" is written, depending on which
    // alternative the choice holds.
    std::visit(
        [&body](const auto& choice) {
            // The branch is picked at compile time, so each alternative needs only the member its
            // own branch reads. Any alternative other than NewCompany lands in the else branch and
            // must have a code to compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(choice)>, RegistrationChoice::NewCompany>)
                body.set("company_name", JSONValue(choice.name));
            else
                body.set("invitation_code", JSONValue(choice.code));
        },
        registration.choice.value);
    return Endpoint<SessionGrant>(HTTPMethod::post, "registration", decodeWholeBody<SessionGrant>())
        .withBody(JSONValue(std::move(body)));
}

const Endpoint<std::vector<CompanyRef>>& API::companies()
{
    // Built once, on the first call, and shared by all callers, which is possible because the list
    // takes no arguments.
    static const Endpoint<std::vector<CompanyRef>> endpoint(HTTPMethod::get, "companies",
                                                            decodeInEnvelope<CompaniesEnvelope>());
    return endpoint;
}

// The name is nested, as in {"company": {"name": "North"}}.
Endpoint<CompanyRef> API::createCompany(std::string_view name)
{
    return answeringCompany(HTTPMethod::post, "companies")
        .withBody(wrapped("company", JSONValue::object({{"name", name}})));
}

Endpoint<CompanyRef> API::renameCompany(std::int64_t companyId, std::string_view name)
{
    return answeringCompany(HTTPMethod::patch, companyPath(companyId))
        .withBody(wrapped("company", JSONValue::object({{"name", name}})));
}

// Patches the same path as renameCompany, but each sends only its own key, so switching the email
// does not resend a name that may be out of date.
Endpoint<CompanyRef> API::setCompanyBriefEmail(std::int64_t companyId, bool on)
{
    return answeringCompany(HTTPMethod::patch, companyPath(companyId))
        .withBody(wrapped("company", JSONValue::object({{"brief_email", on}})));
}

// The code travels in the body rather than the path, so it needs no path encoding, and it is not
// wrapped in "company" as the create and rename bodies are.
Endpoint<CompanyRef> API::acceptInvitation(std::string_view code)
{
    return answeringCompany(HTTPMethod::post, "invitations/accept").withBody(JSONValue::object({{"code", code}}));
}

Endpoint<std::vector<CompanyMember>> API::companyMembers(std::int64_t companyId)
{
    return Endpoint<std::vector<CompanyMember>>(HTTPMethod::get, sub(companyPath(companyId), "memberships"),
                                                decodeInEnvelope<CompanyMembershipsEnvelope>());
}

// The path takes the membership's id after the company's: company 4 and membership 9 give
// companies/4/memberships/9. The role stands at the top level, as its raw value.
Endpoint<CompanyMember> API::setMemberRole(std::int64_t companyId, std::int64_t membershipId, CompanyRole role)
{
    return Endpoint<CompanyMember>(HTTPMethod::patch, sub(companyPath(companyId), "memberships", membershipId),
                                   decodeInEnvelope<CompanyMembershipEnvelope>())
        .withBody(JSONValue::object({{"role", rawValue(role)}}));
}

Endpoint<NoContent> API::removeMember(std::int64_t companyId, std::int64_t membershipId)
{
    return removing(sub(companyPath(companyId), "memberships", membershipId));
}

Endpoint<std::vector<Invitation>> API::invitations(std::int64_t companyId)
{
    return Endpoint<std::vector<Invitation>>(HTTPMethod::get, sub(companyPath(companyId), "invitations"),
                                             decodeInEnvelope<InvitationsEnvelope>());
}

// Whatever the caller leaves out is absent from the body rather than sent as null. With no
// address, role or projects the body is still sent, as an empty object.
Endpoint<Invitation> API::createInvitation(std::int64_t companyId, const std::optional<std::string>& emailAddress,
                                           std::optional<CompanyRole> role,
                                           const std::vector<std::int64_t>& projectIds)
{
    JSONObject body;
    if (emailAddress) body.set("email_address", JSONValue(*emailAddress));
    if (role) body.set("role", JSONValue(rawValue(*role)));
    // The check also guards front(), which is undefined on an empty vector.
    if (!projectIds.empty()) {
        // The first id is sent on its own as well as in the list: {5, 9} gives "project_id" 5 and
        // "project_ids" [5, 9]. The order of projectIds therefore matters.
        body.set("project_id", JSONValue(projectIds.front()));
        body.set("project_ids", numbers(projectIds));
    }
    return answeringInvitation(sub(companyPath(companyId), "invitations")).withBody(JSONValue(std::move(body)));
}

Endpoint<NoContent> API::cancelInvitation(std::int64_t companyId, std::int64_t invitationId)
{
    return removing(sub(companyPath(companyId), "invitations", invitationId));
}

Endpoint<std::vector<Invitation>> API::guestInvitations(std::string_view projectRef)
{
    return Endpoint<std::vector<Invitation>>(HTTPMethod::get, guestInvitationsPath(projectRef),
                                             decodeInEnvelope<InvitationsEnvelope>());
}

// A guest invitation carries at most an address, with no role or project ids; the project is named
// by the path alone. Without an address the body is an empty object.
Endpoint<Invitation> API::createGuestInvitation(std::string_view projectRef,
                                                const std::optional<std::string>& emailAddress)
{
    JSONObject body;
    if (emailAddress) body.set("email_address", JSONValue(*emailAddress));
    return answeringInvitation(guestInvitationsPath(projectRef)).withBody(JSONValue(std::move(body)));
}

Endpoint<NoContent> API::cancelGuestInvitation(std::string_view projectRef, std::int64_t invitationId)
{
    // The id form of sub builds this path directly, so the "guest_invitations" segment must stay
    // the same as in guestInvitationsPath.
    return removing(sub(projectPath(projectRef), "guest_invitations", invitationId));
}

Endpoint<CompanyAI> API::companyAI(std::int64_t companyId) { return answeringAI(HTTPMethod::get, companyId); }

Endpoint<CompanyAI> API::updateCompanyAI(std::int64_t companyId, const CompanyAIChange& change)
{
    // The change's body already stands in its "ai" envelope.
    return answeringAI(HTTPMethod::patch, companyId).withBody(change.body());
}

// Sends no body; the company's id in the path is all that the request names.
Endpoint<CompanyAI> API::removeCompanyAIKey(std::int64_t companyId)
{
    return answeringAI(HTTPMethod::delete_, companyId);
}

} // namespace kestrove
