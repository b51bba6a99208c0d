/*
 * Checks that ProjectClient decodes only with its three fields present, and that
 * RequestReaderChoice compares and hashes by case and id.
 */
#include "KestroveKit/Records/ProjectClient.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove::test {
namespace {

TEST(ProjectClientDecoding, EveryFieldRequired)
{
    const json client = {{"company_name", "Harbour Hotels"}, {"open", true}, {"requests_to_read", 2}};
    EXPECT_EQ(decodeJSON<ProjectClient>(client.dump()), (ProjectClient{"Harbour Hotels", true, 2}));
    checkPresenceRules<ProjectClient>(client, {{"/company_name", Presence::required},
                                               {"/open", Presence::required},
                                               {"/requests_to_read", Presence::required}});
}

TEST(RequestReaderChoiceEquality, CaseAndId)
{
    EXPECT_EQ(RequestReaderChoice::person(7), RequestReaderChoice::person(7));
    EXPECT_NE(RequestReaderChoice::person(7), RequestReaderChoice::person(8));
    EXPECT_EQ(RequestReaderChoice::lead(), RequestReaderChoice::lead());
    // Id 0 matters here: lead must stay distinct even from a person whose id is zero.
    for (std::int64_t id : {0, 1, 7})
        EXPECT_NE(RequestReaderChoice::lead(), RequestReaderChoice::person(id));
    // The set relies on hash and equality agreeing: the two person(0) entries collapse into one
    // and lead stays separate, which leaves 2.
    const std::unordered_set<RequestReaderChoice> set = {RequestReaderChoice::lead(), RequestReaderChoice::person(0),
                                                         RequestReaderChoice::person(0)};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace kestrove::test
