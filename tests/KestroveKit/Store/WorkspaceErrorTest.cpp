/*
 * Checks how thrown errors become WorkspaceError values and what those values then offer.
 * Exceptions of several types go through `WorkspaceError::from`, and the resulting case, code,
 * message and reason are compared with fixed texts. Other tests build values with the named
 * factories and look at equality, hashing, the wrapped APIError and the per-field messages of a
 * refusal.
 */
#include "KestroveKit/Store/WorkspaceError.h"

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Async/Task.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove {
namespace {

// make_exception_ptr stores the error under its static type E, so a caller must pass the concrete
// type; a derived error passed through a base reference would be sliced before `from` could tell
// its case.
template <class E>
WorkspaceError converted(E error)
{
    return WorkspaceError::from(std::make_exception_ptr(std::move(error)));
}

TEST(WorkspaceErrorTest, EveryThrownErrorBecomesOneCaseWithItsCodeAndMessage)
{
    using Case = WorkspaceError::Case;
    struct Row {
        const char* what;
        WorkspaceError error;
        Case kind;
        std::string code;
        std::string message;
    };
    // A 401 loses its own code and message: token_expired and Expired come out as session_ended
    // and the fixed sign-in text. With 403 and 500 both are carried through unchanged. Cancelled
    // counts as offline, like a TransportError, while an unrelated std::runtime_error falls to
    // unreadableResponse.
    const Row rows[] = {
        {"401 whatever its code", converted(APIError(401, "token_expired", "Expired")), Case::sessionEnded,
         "session_ended", "Your session ended. Sign in to continue."},
        {"403 keeps its own", converted(APIError(403, "not_permitted", "No.")), Case::api, "not_permitted", "No."},
        {"500 keeps its own", converted(APIError(500, "server_error", "Broke.")), Case::api, "server_error", "Broke."},
        {"invalid address", converted(TransportError("The server address is not valid.")), Case::offline, "offline",
         "Offline. Changes need a connection, so nothing was changed."},
        {"cancelled transport wait", converted(Cancelled{}), Case::offline, "offline",
         "Offline. Changes need a connection, so nothing was changed."},
        {"undecodable answer", converted(DecodingFailure("bad key")), Case::unreadableResponse, "unreadable_response",
         "The server sent a response Kestrove could not read. Nothing was changed."},
        {"anything else", converted(std::runtime_error("odd")), Case::unreadableResponse, "unreadable_response",
         "The server sent a response Kestrove could not read. Nothing was changed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.error.kind(), row.kind);
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_STREQ(row.error.what(), row.message.c_str());
    }
    // Both errors share one fixed message, so the text that tells them apart is kept in reason().
    EXPECT_EQ(converted(DecodingFailure("bad key")).reason(), "bad key");
    EXPECT_EQ(converted(std::runtime_error("odd")).reason(), "odd");
}

TEST(WorkspaceErrorTest, ConvertingAWorkspaceErrorAgainKeepsIt)
{
    // Built directly by `api`, a 401 stays an api case. `from` must pass it through without
    // looking at the status again, or it would turn into sessionEnded here.
    const auto built401 = WorkspaceError::api(APIError(401, "x", "y"));
    EXPECT_EQ(converted(built401), built401);
    EXPECT_EQ(converted(built401).kind(), WorkspaceError::Case::api);
    EXPECT_EQ(converted(WorkspaceError::offline()), WorkspaceError::offline());
}

TEST(WorkspaceErrorTest, EqualityAndHashFollowTheCaseAndWhatItCarries)
{
    const auto details = JSONValue::object({{"a", 1}});
    EXPECT_EQ(WorkspaceError::api(APIError(422, "c", "m", details)), WorkspaceError::api(APIError(422, "c", "m", details)));
    EXPECT_NE(WorkspaceError::api(APIError(422, "c", "m", details)), WorkspaceError::api(APIError(422, "c", "m")));
    EXPECT_NE(WorkspaceError::unreadableResponse("a"), WorkspaceError::unreadableResponse("b"));
    EXPECT_EQ(WorkspaceError::unreadableResponse("a").message(), WorkspaceError::unreadableResponse("b").message());
    EXPECT_NE(WorkspaceError::offline(), WorkspaceError::sessionEnded());

    // Five entries give four elements: the second offline() equals the first, while the two
    // unreadableResponse values stay apart by their reasons.
    std::unordered_set<WorkspaceError> set{WorkspaceError::offline(), WorkspaceError::offline(),
                                           WorkspaceError::unreadableResponse("a"),
                                           WorkspaceError::unreadableResponse("b"), WorkspaceError::companyRequired()};
    EXPECT_EQ(set.size(), 4u);
}

TEST(WorkspaceErrorTest, CompanyRequiredHasTheServersForm)
{
    const auto error = WorkspaceError::companyRequired();
    ASSERT_NE(error.apiError(), nullptr);
    EXPECT_EQ(*error.apiError(), APIError(400, "company_required", "Choose a company to continue."));
}

TEST(WorkspaceErrorTest, FieldMessagesComeFromTheDetailsOfARefusal)
{
    using Messages = std::map<std::string, std::string>;
    const auto withDetails = [](std::string code, JSONValue details) {
        return WorkspaceError::api(APIError(422, std::move(code), "Refused.", std::move(details))).fieldMessages();
    };
    // Here the code picks the field: the message goes under invitation_code, and the `name` entry
    // in the details is ignored.
    EXPECT_EQ(withDetails("invalid_invitation", JSONValue::object({{"name", "x"}})),
              (Messages{{"invitation_code", "Refused."}}));
    EXPECT_EQ(withDetails("invalid_reset_code", JSONValue::object({})), (Messages{{"code", "Refused."}}));
    // The key is turned back to snake case for the field and into words for the text: emailAddress
    // gives email_address and "Email address". Only the first entry of the list is used, so
    // "twice" is dropped.
    EXPECT_EQ(withDetails("invalid", JSONValue::object({{"emailAddress", JSONValue::array({"is taken", "twice"})}})),
              (Messages{{"email_address", "Email address is taken."}}));
    // Entries that do not start with a text are left out one by one: a number, an empty array, and
    // an array that begins with 1 even though "x" follows. The password entry still comes through.
    EXPECT_EQ(withDetails("invalid", JSONValue::object({{"password", "is too short"},
                                                        {"emailAddress", 3},
                                                        {"name", JSONValue::array({})},
                                                        {"role", JSONValue::array({1, "x"})}})),
              (Messages{{"password", "Password is too short."}}));
    EXPECT_TRUE(withDetails("invalid", JSONValue::array({"x"})).empty());
    EXPECT_TRUE(WorkspaceError::api(APIError(422, "invalid", "m")).fieldMessages().empty());
    EXPECT_TRUE(WorkspaceError::offline().fieldMessages().empty());
    EXPECT_TRUE(WorkspaceError::sessionEnded().fieldMessages().empty());
}

} // namespace
} // namespace kestrove
