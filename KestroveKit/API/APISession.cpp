// Builders of the session, the password reset, the signed-in person, the company's people, the
// overview and the inbox.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/Person.h"

namespace kestrove {

using namespace API::detail;

// POST on "session", the same path on which signOut sends DELETE.
Endpoint<SessionGrant> API::signIn(std::string_view emailAddress, std::string_view password)
{
    return Endpoint<SessionGrant>(HTTPMethod::post, "session", decodeWholeBody<SessionGrant>())
        .withBody(JSONValue::object({{"email_address", emailAddress}, {"password", password}}));
}

// Built on the first call and shared afterwards; C++ makes that initialization thread-safe. The
// reference is const and the with... builders need an rvalue, so a caller who wants a variant must
// copy the endpoint first.
const Endpoint<NoContent>& API::signOut()
{
    static const Endpoint<NoContent> endpoint(HTTPMethod::delete_, "session", decodeNoContent());
    return endpoint;
}

// The answer's body is ignored, so the code that resetPassword needs never reaches the caller
// through this call.
Endpoint<NoContent> API::requestPasswordReset(std::string_view emailAddress)
{
    return Endpoint<NoContent>(HTTPMethod::post, "password_reset", decodeNoContent())
        .withBody(JSONValue::object({{"email_address", emailAddress}}));
}

// PUT on the path that requestPasswordReset posts to. It answers with a SessionGrant just as
// signIn does, so a caller gets its grant without a second call.
Endpoint<SessionGrant> API::resetPassword(std::string_view emailAddress, std::string_view code,
                                          std::string_view password)
{
    return Endpoint<SessionGrant>(HTTPMethod::put, "password_reset", decodeWholeBody<SessionGrant>())
        .withBody(JSONValue::object({{"email_address", emailAddress}, {"code", code}, {"password", password}}));
}

const Endpoint<Account>& API::account()
{
    static const Endpoint<Account> endpoint(HTTPMethod::get, "me", decodeInEnvelope<AccountEnvelope>());
    return endpoint;
}

// The people come wrapped in an envelope, whereas overview and inbox below read the whole body as
// their record.
const Endpoint<std::vector<Person>>& API::people()
{
    static const Endpoint<std::vector<Person>> endpoint(HTTPMethod::get, "users", decodeInEnvelope<UsersEnvelope>());
    return endpoint;
}

const Endpoint<Overview>& API::overview()
{
    static const Endpoint<Overview> endpoint(HTTPMethod::get, "overview", decodeWholeBody<Overview>());
    return endpoint;
}

const Endpoint<Inbox>& API::inbox()
{
    static const Endpoint<Inbox> endpoint(HTTPMethod::get, "inbox", decodeWholeBody<Inbox>());
    return endpoint;
}

} // namespace kestrove
