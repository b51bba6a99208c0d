/*
 * Sends requests straight to a sample portal built from the bundled project_concourse file and
 * checks both the answers and what a later GET reads back. A change stays in the portal object, so
 * each test makes its own and the order of requests within a test matters. Refused input comes
 * back as a 422 with an error code, an unknown person as a 404, and a path the portal does not
 * handle as no response at all.
 */
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Store/SampleClientPortal.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using json = nlohmann::json;
using M = HTTPMethod;

SampleClientPortal portal()
{
    return SampleClientPortal(SampleData::files().fileData("project_concourse"));
}

// A missing response is recorded as a test failure and gives JSON null. The false argument turns
// off parse exceptions, so text that is not JSON gives a discarded value instead of a throw.
json body(const std::optional<HTTPResponse>& response)
{
    EXPECT_TRUE(response);
    return response ? json::parse(response->body, nullptr, false) : json();
}

TEST(SampleClientPortal, ChangesToTheSettingsAreKeptAndReadBack)
{
    auto sample = portal();
    const auto before = body(sample.answer(M::get, "projects/1/concourse", std::nullopt));
    EXPECT_EQ(before["client_company_name"], "Harbour Hotels");

    auto answer = sample.answer(M::patch, "projects/1/concourse",
                                R"({"client_facing_name":"","test_site_url":"https://try.example","open":false})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const auto kept = body(sample.answer(M::get, "projects/1/concourse", std::nullopt));
    EXPECT_TRUE(kept["client_facing_name"].is_null()) << "emptied: the Project's own name";
    EXPECT_EQ(kept["test_site_url"], "https://try.example");
    EXPECT_EQ(kept["open"], false);
    // The answer to the PATCH must itself decode as the client's record, not just carry the right
    // status.
    EXPECT_NO_THROW(decodeJSON<ProjectConcourse>(answer->body));

    // Project 1 was just closed, so an open Project 2 shows that settings are held by Project id.
    const auto other = body(sample.answer(M::get, "projects/2/concourse", std::nullopt));
    EXPECT_EQ(other["open"], true) << "each Project keeps its own";
}

TEST(SampleClientPortal, RefusesWhatTheServerRefuses)
{
    auto sample = portal();
    // A test site must be more than a bare word such as "staging", and a portal cannot be open
    // while its client company name is emptied in the same change.
    const struct {
        const char* change;
        const char* code;
    } cases[] = {
        {R"({"test_site_url":"staging"})", "test_site_invalid"},
        {R"({"client_company_name":"","open":true})", "client_company_missing"},
    };
    for (const auto& c : cases) {
        const auto answer = sample.answer(M::patch, "projects/1/concourse", std::string(c.change));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 422);
        EXPECT_EQ(body(answer)["error"]["code"], c.code);
    }
    EXPECT_EQ(body(sample.answer(M::get, "projects/1/concourse", std::nullopt))["open"], true) << "nothing kept";
}

TEST(SampleClientPortal, ClientPeopleAreAddedChangedAndRemoved)
{
    auto sample = portal();
    auto added = sample.answer(M::post, "projects/1/client_people",
                               R"({"name":"Cy Moss","email_address":"cy@harbourhotels.example"})");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 201);
    const auto person = body(added)["client_person"];
    EXPECT_EQ(person["name"], "Cy Moss");
    // The portal assigns the id, so the later paths are built from the answer rather than from a
    // fixed number.
    const auto id = std::to_string(person["id"].get<std::int64_t>());

    EXPECT_EQ(body(sample.answer(M::patch, "projects/1/client_people/" + id, R"({"weekly_email":false})"))
                  ["client_person"]["weekly_email"],
              false);
    EXPECT_EQ(sample.answer(M::delete_, "projects/1/client_people/" + id, std::nullopt)->status, 204);
    // The same request again: 404 now, because the first one really removed the person.
    EXPECT_EQ(sample.answer(M::delete_, "projects/1/client_people/" + id, std::nullopt)->status, 404);
    EXPECT_EQ(body(sample.answer(M::post, "projects/1/client_people", R"({"name":"","email_address":"x@y"})"))
                  ["error"]["code"],
              "name_missing");

    const auto preview = body(sample.answer(M::post, "projects/1/concourse_preview", std::nullopt));
    EXPECT_EQ(preview["url"], "https://concourse.example/preview/1");
    // No response differs from a 404: it tells the caller that the path belongs to somebody else
    // to answer.
    EXPECT_FALSE(sample.answer(M::get, "projects/1/tasks", std::nullopt)) << "not the portal's";
}

// A body is whatever the caller sent: members of another type are passed over, never thrown on.
TEST(SampleClientPortal, MembersOfTheWrongTypeAreIgnored)
{
    auto sample = portal();
    const auto before = body(sample.answer(M::get, "projects/1/concourse", std::nullopt));
    // Four members, each of a type the setting does not take. The change still succeeds with 200,
    // and the whole document must equal the one read before it.
    const auto changed = sample.answer(
        M::patch, "projects/1/concourse",
        R"({"client_company_name":7,"client_facing_name":[],"test_site_url":3,"request_reader_id":"x"})");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(body(sample.answer(M::get, "projects/1/concourse", std::nullopt)), before);

    // When a person is added, a required member of the wrong type counts as missing or invalid:
    // the number 5 as a name gives name_missing, and an object as an address gives email_invalid.
    const struct {
        const char* person;
        const char* code;
    } people[] = {
        {R"({"name":5,"email_address":"cy@harbourhotels.example"})", "name_missing"},
        {R"({"name":"Cy Moss","email_address":{"at":"x"}})", "email_invalid"},
    };
    for (const auto& c : people) {
        SCOPED_TRACE(c.person);
        const auto answer = sample.answer(M::post, "projects/1/client_people", std::string(c.person));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 422);
        EXPECT_EQ(body(answer)["error"]["code"], c.code);
    }

    const auto added = body(sample.answer(M::post, "projects/1/client_people",
                                          R"({"name":"Cy Moss","email_address":"cy@harbourhotels.example"})"));
    const auto id = std::to_string(added["client_person"]["id"].get<std::int64_t>());
    // The text "no" is not a boolean, so the flag keeps the true that a newly added person starts
    // with.
    const auto kept = body(sample.answer(M::patch, "projects/1/client_people/" + id, R"({"weekly_email":"no"})"));
    EXPECT_EQ(kept["client_person"]["weekly_email"], true);
}

} // namespace
} // namespace kestrove::test
